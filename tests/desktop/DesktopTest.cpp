// Runs the built evlora executable on a real X server (Xvfb) under a window
// manager (twm) and closes each of its windows as a user does, through the
// window manager's close request (WM_DELETE_WINDOW); then checks the exit
// code and that the process ended on its own, without a crash. Also runs it
// where the named display cannot be opened.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
extern char** environ;

namespace {

// Generous: a loaded two-core machine runs the sanitizer build of Qt slowly.
constexpr auto kStartTimeout = 60s;
constexpr auto kWindowTimeout = 90s;

// A child process, ended and reaped when this object goes, and also when the
// test process dies (parent-death signal), so no server is left behind.
class TChild {
 public:
  TChild(std::vector<std::string> argv, std::vector<std::string> env, const std::string& dir = ".",
         const std::string& out = "/dev/null", const std::string& err = "/dev/null",
         int keep_fd = -1) {
    std::vector<char*> args, envp;
    for (std::string& a : argv) args.push_back(a.data());
    for (std::string& e : env) envp.push_back(e.data());
    args.push_back(nullptr);
    envp.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      if (::chdir(dir.c_str()) != 0) ::_exit(126);
      ::dup2(::open("/dev/null", O_RDONLY), 0);
      ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      for (int fd = 3; fd < 256; ++fd) {
        if (fd != keep_fd) ::close(fd);
      }
      ::execvpe(args[0], args.data(), envp.data());
      ::_exit(127);
    }
  }
  ~TChild() {
    if (status_ || pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    if (!Wait(5s)) {
      ::kill(pid_, SIGKILL);
      Wait(60s);
    }
  }
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;

  [[nodiscard]] pid_t Pid() const { return pid_; }

  // The wait status once the process has ended, waiting up to `timeout`.
  std::optional<int> Wait(Clock::duration timeout = 0s) {
    const auto deadline = Clock::now() + timeout;
    while (!status_) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
      } else if (Clock::now() >= deadline) {
        break;
      } else {
        std::this_thread::sleep_for(20ms);
      }
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

std::string Describe(int status) {
  if (WIFEXITED(status)) return "exit code " + std::to_string(WEXITSTATUS(status));
  if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
  return "status " + std::to_string(status);
}

// The test's environment without any display or Qt platform setting, in the
// locale `locale`.
std::vector<std::string> CleanEnvironment(const std::string& locale = "C.UTF-8") {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string_view v = *e;
    if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_") || v.starts_with("QT_") ||
        v.starts_with("XDG_") || v.starts_with("LC_") || v.starts_with("LANG")) {
      continue;
    }
    env.emplace_back(v);
  }
  env.push_back("LC_ALL=" + locale);
  return env;
}

// A client connection to the test's X server, to find evlora's windows and
// ask them to close.
class TXClient {
 public:
  explicit TXClient(const std::string& display)
      : connection_(xcb_connect(display.c_str(), nullptr)) {}
  ~TXClient() { xcb_disconnect(connection_); }
  TXClient(const TXClient&) = delete;
  TXClient& operator=(const TXClient&) = delete;

  [[nodiscard]] bool Ok() const { return xcb_connection_has_error(connection_) == 0; }

  // Whether a window manager has taken over the root window.
  bool HasWindowManager() {
    auto* reply = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, Root()), nullptr);
    const bool managed =
        reply && (reply->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT) != 0;
    std::free(reply);
    return managed;
  }

  // The client windows of process `pid` that the window manager shows.
  std::vector<xcb_window_t> ShownWindows(pid_t pid) {
    std::vector<xcb_window_t> found;
    Collect(Root(), pid, 0, found);
    return found;
  }

  // The window's place on the screen and its size.
  struct Box {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Box Geometry(xcb_window_t window) {
    Box box;
    auto* geometry =
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
    auto* origin = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, Root(), 0, 0), nullptr);
    if (geometry && origin) box = {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
    std::free(geometry);
    std::free(origin);
    return box;
  }

  // How many pixels of the screen inside `box` are not white.
  int NonWhitePixels(const Box& box) {
    return CountPixels(box, [](const std::uint8_t* bgr) {
      return bgr[0] < 0xF0 || bgr[1] < 0xF0 || bgr[2] < 0xF0;
    });
  }

  // How many pixels of the screen inside `box` are blue, as a link is.
  int BluePixels(const Box& box) {
    return CountPixels(
        box, [](const std::uint8_t* bgr) { return bgr[0] > 0x90 && bgr[0] > bgr[2] + 0x40; });
  }

  // How many pixels of the screen inside `box` are `wanted`, which is given
  // each pixel's blue, green and red bytes; -1 when the screen cannot be read.
  template <class Wanted>
  int CountPixels(const Box& box, Wanted wanted) {
    auto* image = xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, Root(), static_cast<int16_t>(box.x),
                      static_cast<int16_t>(box.y), static_cast<uint16_t>(box.width),
                      static_cast<uint16_t>(box.height), ~0u),
        nullptr);
    if (!image) return -1;
    const auto* data = xcb_get_image_data(image);
    const int length = xcb_get_image_data_length(image);  // 4 bytes a pixel at depth 24
    int count = 0;
    for (int i = 0; i + 3 < length; i += 4) {
      if (wanted(data + i)) ++count;
    }
    std::free(image);
    return count;
  }

  // The windows of process `pid` that no window manager frames: its open
  // menus and other popups.
  std::vector<xcb_window_t> Popups(pid_t pid) {
    std::vector<xcb_window_t> found;
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, Root()), nullptr);
    if (!tree) return found;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
      auto* attributes = xcb_get_window_attributes_reply(
          connection_, xcb_get_window_attributes(connection_, children[i]), nullptr);
      const bool popup = attributes && attributes->override_redirect &&
                         attributes->map_state == XCB_MAP_STATE_VIEWABLE;
      std::free(attributes);
      if (popup && Cardinal(children[i], "_NET_WM_PID", XCB_ATOM_CARDINAL) ==
                       static_cast<std::uint32_t>(pid)) {
        found.push_back(children[i]);
      }
    }
    std::free(tree);
    return found;
  }

  std::string Title(xcb_window_t window) {
    return Property(window, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"));
  }

  // What the window manager sends when the user clicks the close button.
  void Close(xcb_window_t window) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom("WM_PROTOCOLS");
    event.data.data32[0] = Atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
  }

 private:
  xcb_window_t Root() { return xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root; }

  xcb_atom_t Atom(const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
  }

  std::string Property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) {
    auto* reply = xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, name, type, 0, 1024), nullptr);
    std::string value;
    if (reply) {
      value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   xcb_get_property_value_length(reply));  // in bytes
    }
    std::free(reply);
    return value;
  }

  std::optional<std::uint32_t> Cardinal(xcb_window_t window, const char* name, xcb_atom_t type) {
    const std::string value = Property(window, Atom(name), type);
    if (value.size() < 4) return std::nullopt;
    std::uint32_t n;
    std::memcpy(&n, value.data(), 4);
    return n;
  }

  // Frames of the window manager hold the clients, so two levels suffice;
  // a third covers managers that nest deeper.
  void Collect(xcb_window_t parent, pid_t pid, int depth, std::vector<xcb_window_t>& found) {
    auto* tree = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, parent), nullptr);
    if (!tree) return;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    const int count = xcb_query_tree_children_length(tree);
    for (int i = 0; i < count; ++i) {
      const xcb_window_t w = children[i];
      constexpr std::uint32_t kNormalState = 1;
      if (Cardinal(w, "_NET_WM_PID", XCB_ATOM_CARDINAL) == static_cast<std::uint32_t>(pid) &&
          Cardinal(w, "WM_STATE", Atom("WM_STATE")) == kNormalState && Viewable(w)) {
        found.push_back(w);
      } else if (depth < 2) {
        Collect(w, pid, depth + 1, found);
      }
    }
    std::free(tree);
  }

  bool Viewable(xcb_window_t window) {
    auto* reply = xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr);
    const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
  }

  xcb_connection_t* connection_;
};

// One Xvfb with twm for the suite; the server picks a free display number
// itself (-displayfd), so parallel runs never collide.
class Desktop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    int pipe_fds[2];
    ASSERT_EQ(::pipe(pipe_fds), 0);
    server_ = std::make_unique<TChild>(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                                 "1280x800x24", "-nolisten", "tcp", "-fp", "built-ins"},
        CleanEnvironment(), ".", "/dev/null", "/dev/null", pipe_fds[1]);
    ::close(pipe_fds[1]);
    std::string number;
    pollfd reader{pipe_fds[0], POLLIN, 0};
    const auto deadline = Clock::now() + kStartTimeout;
    char c = 0;
    while (Clock::now() < deadline && ::poll(&reader, 1, 100) >= 0) {
      if (!(reader.revents & (POLLIN | POLLHUP))) continue;
      if (::read(pipe_fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    ::close(pipe_fds[0]);
    ASSERT_FALSE(number.empty()) << "Xvfb did not start (installed by scripts/setup)";
    display_ = ":" + number;

    std::vector<std::string> env = CleanEnvironment("C");  // as the built-in fonts are
    env.push_back("DISPLAY=" + display_);
    manager_ = std::make_unique<TChild>(
        std::vector<std::string>{"twm", "-f", EVLORA_DESKTOP_DIR "/twmrc"}, env);
    TXClient x(display_);
    ASSERT_TRUE(x.Ok()) << display_;
    const auto wm_deadline = Clock::now() + kStartTimeout;
    while (!x.HasWindowManager() && !manager_->Wait() && Clock::now() < wm_deadline) {
      std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(x.HasWindowManager()) << "twm did not start (installed by scripts/setup)";
    ready_ = true;
  }

  void SetUp() override { ASSERT_TRUE(ready_) << "no X server with a window manager"; }

  static void TearDownTestSuite() {
    ready_ = false;
    manager_.reset();
    server_.reset();
  }

  struct Result {
    std::string status;
    std::vector<std::string> titles;  // of the windows closed, in order
    std::string err;
  };

  // Runs evlora in the source folder on the test's display and closes each
  // window it shows once the window manager has mapped it.
  Result RunAndClose(const std::vector<std::string>& args,
                     const std::vector<std::string>& extra_env = {}) {
    std::vector<std::string> argv{EVLORA_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = CleanEnvironment();
    env.push_back("DISPLAY=" + display_);
    env.push_back("XDG_RUNTIME_DIR=" + runtime_.path());
    env.emplace_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" EVLORA_DESKTOP_DIR
                     "/lsan.supp");
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    const std::string err = runtime_ / "stderr";
    TChild evlora(argv, env, EVLORA_SOURCE_DIR, "/dev/null", err);

    Result result;
    TXClient x(display_);
    std::set<xcb_window_t> closed;
    const auto deadline = Clock::now() + kWindowTimeout;
    std::optional<int> status;
    while (!(status = evlora.Wait()) && Clock::now() < deadline) {
      for (const xcb_window_t w : x.ShownWindows(evlora.Pid())) {
        if (!closed.insert(w).second) continue;
        result.titles.push_back(x.Title(w));
        x.Close(w);
      }
      std::this_thread::sleep_for(50ms);
    }
    result.status = status ? Describe(*status) : "still running after every window was closed";
    result.err = ReadFile(err);
    return result;
  }

  static inline std::unique_ptr<TChild> server_, manager_;
  static inline std::string display_;
  static inline bool ready_ = false;
  TempDir runtime_;
};

// evlora's window as a user works with it: started on `args` in the source
// folder, found once mapped, given keys and dropped files, closed at the end.
class TWorkedWindow {
 public:
  TWorkedWindow(const std::string& display, const std::vector<std::string>& args,
                const std::string& dir, const std::vector<std::string>& extra_env = {})
      : display_(display), err_(dir + "/stderr"), x_(display) {
    std::vector<std::string> argv{EVLORA_EXE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = CleanEnvironment();
    env.push_back("DISPLAY=" + display);
    env.push_back("XDG_RUNTIME_DIR=" + dir);
    env.emplace_back("LSAN_OPTIONS=print_suppressions=0:suppressions=" EVLORA_DESKTOP_DIR
                     "/lsan.supp");
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    evlora_ = std::make_unique<TChild>(argv, env, EVLORA_SOURCE_DIR, "/dev/null", err_);
  }

  // The windows evlora shows, waiting until there are `count` of them.
  std::vector<xcb_window_t> Windows(std::size_t count) {
    std::vector<xcb_window_t> shown;
    for (const auto deadline = Clock::now() + kWindowTimeout;
         (shown = x_.ShownWindows(evlora_->Pid())).size() < count && Clock::now() < deadline &&
         !evlora_->Wait();) {
      std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(500ms);  // drawn once mapped
    return shown;
  }

  // Keys as xdotool names them ("ctrl+s"), or text typed, into `window`.
  void Keys(xcb_window_t window, const std::vector<std::string>& keys, bool type = false) {
    Xdotool({"mousemove", "--window", std::to_string(window), "40", "40"});
    Xdotool({"windowfocus", "--sync", std::to_string(window)});
    std::vector<std::string> args{type ? "type" : "key", "--delay", "30"};
    args.insert(args.end(), keys.begin(), keys.end());
    Xdotool(args);
  }

  // A left click at (x, y) of `window`.
  void Click(xcb_window_t window, int x, int y) {
    Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x), std::to_string(y),
             "click", "1"});
  }

  // The popups evlora shows, waiting until there is one.
  std::vector<xcb_window_t> Popups() {
    std::vector<xcb_window_t> shown;
    for (const auto deadline = Clock::now() + kWindowTimeout;
         (shown = x_.Popups(evlora_->Pid())).empty() && Clock::now() < deadline &&
         !evlora_->Wait();) {
      std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(300ms);
    return shown;
  }

  TXClient& X() { return x_; }

  // Closes every window and returns how the process ended, followed by its
  // standard error when a sanitizer reported there.
  std::string Close() {
    for (const auto deadline = Clock::now() + kWindowTimeout;
         !evlora_->Wait() && Clock::now() < deadline;) {
      for (const xcb_window_t w : x_.ShownWindows(evlora_->Pid())) x_.Close(w);
      std::this_thread::sleep_for(200ms);
    }
    const std::optional<int> status = evlora_->Wait();
    const std::string err = ReadFile(err_);
    const bool reported = err.find("Sanitizer") != std::string::npos ||
                          err.find("runtime error") != std::string::npos;
    return (status ? Describe(*status) : "still running") + (reported ? "\n" + err : "");
  }

 private:
  void Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::vector<std::string> env = CleanEnvironment("C");
    env.push_back("DISPLAY=" + display_);
    TChild tool(args, env);
    tool.Wait(30s);
  }

  std::string display_;
  std::string err_;
  TXClient x_;
  std::unique_ptr<TChild> evlora_;
};

// Waits until `path` holds `text`; returns what it holds then.
std::string WaitForText(const std::string& path, const std::string& text) {
  std::string content;
  for (const auto deadline = Clock::now() + kWindowTimeout; Clock::now() < deadline;
       std::this_thread::sleep_for(100ms)) {
    if (fs::exists(path) && (content = ReadFile(path)).find(text) != std::string::npos) break;
  }
  return content;
}

// Each way a windowed run ends: the windows shown, in order, and the code the
// process ends with once the last one is closed.
TEST_F(Desktop, ClosingTheWindowsEndsTheProcessWithItsExitCode) {
  const char* const kMain = "Quorvik Evlora";
  const char* const kBox = "evlora";  // message boxes carry the program's name
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::vector<std::string> titles;
    int code;
  } cases[] = {
      {{"examples/meeting.ics"}, {}, {kMain}, 0},
      {{}, {}, {kMain}, 0},                                 // the usage text
      {{"-From:missing.ics"}, {}, {kBox}, 1},               // the message box
      {{"-From:tests/data/bad-date.ics"}, {}, {kMain}, 0},  // a warning, then the sheet
      // The error report, then the sheet: a folder cannot be replaced by the file.
      {{"-From:examples/meeting.ics", "-To:tests/data", "-OverWrite:Yes"}, {}, {kBox, kMain}, 4},
      {{"-From:examples/meeting.ics", "-Event:All"}, {}, {kMain}, 0},
      {{"-From:examples/meeting.ics", "-Event:2"}, {}, {kBox}, 1},  // no second event
      {{"-From:examples/meeting.ics", "-List:Yes"}, {}, {}, 0},     // the list, no window
      // Standard input is empty, not a calendar: said on standard error alone.
      {{"-From:-", "-To:-"}, {}, {}, 1},
      // A stale Wayland display beside a working X display: X is used.
      {{"examples/meeting.ics"},
       {"WAYLAND_DISPLAY=evlora-no-such-display", "XDG_SESSION_TYPE=wayland"},
       {kMain},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args) + ::testing::PrintToString(c.env));
    const Result r = RunAndClose(c.args, c.env);
    EXPECT_EQ(r.status, "exit code " + std::to_string(c.code)) << r.err;
    EXPECT_EQ(r.titles, c.titles);
    EXPECT_EQ(r.err.find("Sanitizer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
  }
}

// A description longer than the window brings a vertical scroll bar at the
// window's right edge, so that Start and Slutt stay within reach; a short
// sheet has none.
TEST_F(Desktop, ALongDescriptionBringsAScrollBar) {
  std::string description = "DESCRIPTION:";
  for (int i = 1; i <= 40; ++i) description += "Line " + std::to_string(i) + "\\n";
  WriteFile(runtime_ / "long.ics",
            "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Long\r\n" + description +
                "\r\nDTSTART:20131210T093000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  int pixels[2] = {};
  const std::string files[] = {EVLORA_SOURCE_DIR "/examples/meeting.ics", runtime_ / "long.ics"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(files[i]);
    TWorkedWindow window(display_, {files[i]}, runtime_.path());
    const std::vector<xcb_window_t> shown = window.Windows(1);
    ASSERT_EQ(shown.size(), 1u);
    // The strip beside the right edge, within the text area's frame: below
    // the menu bar, above the status bar.
    TXClient::Box strip = window.X().Geometry(shown[0]);
    strip.x += strip.width - 16;
    strip.width = 12;
    strip.y += 30;
    strip.height -= 60;
    pixels[i] = window.X().NonWhitePixels(strip);
    if (const char* shots = std::getenv("EVLORA_SCREENSHOTS")) {
      std::system(("DISPLAY=" + display_ + " import -window root " + shots + "/scroll-" +
                   std::to_string(i) + ".png")
                      .c_str());
    }
    EXPECT_EQ(window.Close(), "exit code 0");
  }
  EXPECT_EQ(pixels[0], 0);
  EXPECT_GT(pixels[1], 100);
}

// Ctrl+S saves the sheet as shown, the user's typing included, to the -To:
// path, which the run has already written.
TEST_F(Desktop, CtrlSSavesTheEditedSheet) {
  const std::string out = runtime_ / "out.rtf";
  TWorkedWindow window(display_, {"-From:examples/meeting.ics", "-To:" + out}, runtime_.path());
  const std::vector<xcb_window_t> shown = window.Windows(1);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(WaitForText(out, "Project review").find("Typed"), std::string::npos);
  window.Keys(shown[0], {"ctrl+Home"});
  window.Keys(shown[0], {"Typed "}, true);
  window.Keys(shown[0], {"ctrl+s"});
  EXPECT_NE(WaitForText(out, "Typed").find("Typed Tittel: "), std::string::npos) << ReadFile(out);
  EXPECT_EQ(window.Close(), "exit code 0");
}

// A calendar dropped on the window is converted and shown; Ctrl+S then asks
// where to save it, and saves the dropped calendar's sheet there.
TEST_F(Desktop, ADroppedCalendarIsShownAndSavedThroughTheDialog) {
  std::string dropped = ReadFile(EVLORA_SOURCE_DIR "/examples/meeting.ics");
  dropped.replace(dropped.find("Project review"), 14, "Dropped event");
  WriteFile(runtime_ / "dropped.ics", dropped);
  const std::string out = runtime_ / "saved.rtf";
  TWorkedWindow window(display_, {}, runtime_.path());  // the usage text
  const std::vector<xcb_window_t> shown = window.Windows(1);
  ASSERT_EQ(shown.size(), 1u);
  // Dragged from another X client and dropped, as a file manager does.
  const std::string drop = "DISPLAY=" + display_ + " " XDND_DROP " " + std::to_string(shown[0]) +
                           " '" + std::string(runtime_ / "dropped.ics") + "'";
  ASSERT_EQ(std::system(drop.c_str()), 0);
  std::this_thread::sleep_for(500ms);
  window.Keys(shown[0], {"ctrl+s"});
  const std::vector<xcb_window_t> with_dialog = window.Windows(2);
  ASSERT_EQ(with_dialog.size(), 2u);
  const xcb_window_t dialog = with_dialog[0] == shown[0] ? with_dialog[1] : with_dialog[0];
  window.Keys(dialog, {"ctrl+a"});
  window.Keys(dialog, {out}, true);
  window.Keys(dialog, {"Return"});
  EXPECT_NE(WaitForText(out, "Dropped event").find("Tittel: \\b0 Dropped event"),
            std::string::npos);
  EXPECT_EQ(window.Close(), "exit code 0");
}

// The window other than `main` among `shown`.
xcb_window_t Other(const std::vector<xcb_window_t>& shown, xcb_window_t main) {
  for (const xcb_window_t w : shown) {
    if (w != main) return w;
  }
  return 0;
}

void Screenshot(const std::string& display, const std::string& name) {
  if (const char* shots = std::getenv("EVLORA_SCREENSHOTS")) {
    std::system(
        ("DISPLAY=" + display + " import -window root " + shots + "/" + name + ".png").c_str());
  }
}

// Ctrl+O opens a typed name with the run's options; Ctrl+PgDn moves to the
// next event; Ctrl+P opens the print dialog; Save proposes the calendar's
// name in its folder.
TEST_F(Desktop, CtrlOOpensATypedNameAndCtrlPgDnMovesToTheNextEvent) {
  std::string calendar = "BEGIN:VCALENDAR\r\n";
  for (const char* title : {"First talk", "Second talk", "Third talk"}) {
    calendar += "BEGIN:VEVENT\r\nSUMMARY:" + std::string(title) +
                "\r\nDTSTART:20131210T093000\r\nEND:VEVENT\r\n";
  }
  WriteFile(runtime_ / "three.ics", calendar + "END:VCALENDAR\r\n");
  TWorkedWindow window(display_, {}, runtime_.path());  // the usage text
  const std::vector<xcb_window_t> shown = window.Windows(1);
  ASSERT_EQ(shown.size(), 1u);
  window.Keys(shown[0], {"ctrl+o"});
  xcb_window_t dialog = Other(window.Windows(2), shown[0]);
  ASSERT_NE(dialog, 0u) << "no open dialog";
  Screenshot(display_, "open-dialog");
  window.Keys(dialog, {"ctrl+a"});
  window.Keys(dialog, {runtime_ / "three.ics"}, true);
  window.Keys(dialog, {"Return"});
  std::this_thread::sleep_for(1s);
  window.Keys(shown[0], {"ctrl+Next"});
  std::this_thread::sleep_for(500ms);
  Screenshot(display_, "second-event");
  window.Keys(shown[0], {"ctrl+p"});
  dialog = Other(window.Windows(2), shown[0]);
  EXPECT_NE(dialog, 0u) << "no print dialog";
  Screenshot(display_, "print-dialog");
  if (dialog) window.Keys(dialog, {"Escape"});
  std::this_thread::sleep_for(500ms);
  window.Keys(shown[0], {"ctrl+s"});
  dialog = Other(window.Windows(2), shown[0]);
  ASSERT_NE(dialog, 0u) << "no save dialog";
  window.Keys(dialog, {"Return"});
  const std::string saved = WaitForText(runtime_ / "three.rtf", "talk");
  EXPECT_NE(saved.find("Second talk"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("First talk"), std::string::npos) << saved;
  EXPECT_EQ(window.Close(), "exit code 0");
}

// Closing the window after typing asks "Save changes to the sheet?": Cancel
// keeps the window and the edit, No closes it without saving, Yes saves to
// the -To: path.
TEST_F(Desktop, ClosingWithEditsAsksWhetherToSaveThem) {
  for (const char* answer : {"Escape", "alt+n", "Return"}) {
    SCOPED_TRACE(answer);
    const std::string out = runtime_ / (std::string("asked-") + answer + ".rtf");
    TWorkedWindow window(display_, {"-From:examples/meeting.ics", "-To:" + out}, runtime_.path());
    const std::vector<xcb_window_t> shown = window.Windows(1);
    ASSERT_EQ(shown.size(), 1u);
    WaitForText(out, "Project review");
    window.Keys(shown[0], {"ctrl+Home"});
    window.Keys(shown[0], {"Typed "}, true);
    window.X().Close(shown[0]);
    xcb_window_t question = Other(window.Windows(2), shown[0]);
    ASSERT_NE(question, 0u) << "no question";
    if (std::string(answer) == "Return") Screenshot(display_, "save-changes");
    window.Keys(question, {answer});
    std::this_thread::sleep_for(1s);
    if (std::string(answer) == "Escape") {
      // The window stays, with the edit, which Ctrl+S then saves.
      EXPECT_EQ(window.Windows(1).size(), 1u) << "the window closed";
      window.Keys(shown[0], {"ctrl+s"});
      WaitForText(out, "Typed");
    }
    EXPECT_EQ(window.Close(), "exit code 0");
    const bool saved = ReadFile(out).find("Typed") != std::string::npos;
    EXPECT_EQ(saved, std::string(answer) != "alt+n");
  }
}

// A timetable of a semester, 212 events in the order a timetable program
// writes them (course by course), one exam among them.
std::string Timetable() {
  const char* const courses[] = {"Forelesning INF1000", "Gruppetime MAT1100", "Lab FYS1120",
                                 "Seminar EXPHIL03"};
  const char* const rooms[] = {"Store auditorium", "Seminarrom 3", "Lab 2", "Aud. 1"};
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  int uid = 0;
  const auto add = [&](const std::string& title, const std::string& room, int day, int hour) {
    char start[32];
    std::snprintf(start, sizeof start, "2026%02d%02dT%02d1500", 8 + day / 30, 1 + day % 30, hour);
    text += "BEGIN:VEVENT\r\nUID:t" + std::to_string(++uid) + "\r\nSUMMARY:" + title +
            "\r\nLOCATION:" + room + "\r\nDTSTART:" + start + "\r\nEND:VEVENT\r\n";
  };
  for (int course = 0; course < 4; ++course) {
    for (int week = 0; week < 53; ++week) {
      if (course == 3 && week >= 51) continue;  // 4 x 53 - 2, and two more below
      add(courses[course], rooms[course], 16 + (week * 7 + course * 2) % 120, 8 + 2 * course);
    }
  }
  add("Eksamen Kjemi", "Silurveien 2", 118, 9);
  add("Semesterstart", "Universitetsplassen", 15, 10);  // the earliest, last in the file
  return text + "END:VCALENDAR\r\n";
}

// A timetable of 212 events: the Event menu fits the screen; Choose... finds
// an event by a few letters of its title, and Enter without typing shows the
// earliest one. Ctrl+S saves the event shown to the -To: file.
TEST_F(Desktop, TheChooserFindsAnEventOfALargeTimetableByTyping) {
  const std::string calendar = Timetable();
  std::size_t events = 0;
  for (std::size_t at = 0; (at = calendar.find("BEGIN:VEVENT", at)) != std::string::npos; ++at)
    ++events;
  ASSERT_EQ(events, 212u);
  WriteFile(runtime_ / "timetable.ics", calendar);
  const std::string out = runtime_ / "timetable.rtf";
  TWorkedWindow window(display_, {"-From:" + (runtime_ / "timetable.ics"), "-To:" + out},
                       runtime_.path());
  const std::vector<xcb_window_t> shown = window.Windows(1);
  ASSERT_EQ(shown.size(), 1u);
  WaitForText(out, "Tittel");
  window.Keys(shown[0], {"alt+e"});
  const std::vector<xcb_window_t> menus = window.Popups();
  ASSERT_EQ(menus.size(), 1u) << "no Event menu";
  const TXClient::Box menu = window.X().Geometry(menus[0]);
  Screenshot(display_, "event-menu");
  EXPECT_LE(menu.y + menu.height, 800);
  EXPECT_LE(menu.x + menu.width, 1280);
  // Previous, Next, All, twenty events, Choose...: four separators at most.
  EXPECT_LT(menu.height, 27 * 40) << menu.height;
  window.Keys(menus[0], {"Escape"});
  std::this_thread::sleep_for(300ms);

  for (const auto& [typed, title] :
       {std::pair<std::string, std::string>{"kjemi", "Eksamen Kjemi"}, {"", "Semesterstart"}}) {
    SCOPED_TRACE(title);
    window.Keys(shown[0], {"ctrl+e"});
    const xcb_window_t chooser = Other(window.Windows(2), shown[0]);
    ASSERT_NE(chooser, 0u) << "no chooser";
    if (!typed.empty()) window.Keys(chooser, {typed}, true);
    Screenshot(display_, typed.empty() ? "chooser" : "chooser-typed");
    window.Keys(chooser, {"Return"});
    std::this_thread::sleep_for(500ms);
    window.Keys(shown[0], {"ctrl+s"});
    EXPECT_NE(WaitForText(out, title).find("Tittel: \\b0 " + title), std::string::npos);
  }
  Screenshot(display_, "chosen-sheet");
  EXPECT_EQ(window.Close(), "exit code 0");
}

// Addresses in the sheet are blue in the window; a click on one where no
// browser can be started (xdg-open fails, as it does without one) says so in
// a message box over the window.
TEST_F(Desktop, ALinkLooksLikeALinkAndSaysWhenItCannotOpen) {
  WriteFile(runtime_ / "link.ics",
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n"
            "SUMMARY:https://example.org/agenda\r\nDTSTART:20260901T100000\r\n"
            "END:VEVENT\r\nEND:VCALENDAR\r\n");
  fs::create_directories(runtime_ / "bin");
  WriteFile(runtime_ / "bin/xdg-open", "#!/bin/sh\nexit 3\n");
  fs::permissions(runtime_ / "bin/xdg-open", fs::perms::owner_all);
  TWorkedWindow window(display_, {"-From:" + (runtime_ / "link.ics"), "-NoCredit:Yes"},
                       runtime_.path(), {"PATH=" + (runtime_ / "bin") + ":/usr/bin:/bin"});
  const std::vector<xcb_window_t> shown = window.Windows(1);
  ASSERT_EQ(shown.size(), 1u);
  const TXClient::Box box = window.X().Geometry(shown[0]);
  Screenshot(display_, "link");
  EXPECT_GT(window.X().BluePixels(box), 50) << "no blue link";
  // The title's line, right of "Tittel: ", under the menu bar.
  window.Click(shown[0], 140, 38);
  const xcb_window_t message = Other(window.Windows(2), shown[0]);
  ASSERT_NE(message, 0u) << "no message";
  Screenshot(display_, "link-message");
  EXPECT_EQ(window.X().Title(message), "Quorvik Evlora");
  window.Keys(message, {"Return"});
  EXPECT_EQ(window.Close(), "exit code 0");
}

// "-List:Yes" on a file that is no calendar ends at once with its message on
// standard error, even with a display: no message box waits for a click.
TEST_F(Desktop, ListingABrokenFileShowsNoMessageBox) {
  WriteFile(runtime_ / "notes.txt", "NOT:A CALENDAR\r\n");
  const auto start = Clock::now();
  const Result r = RunAndClose({"-From:" + (runtime_ / "notes.txt"), "-List:Yes"});
  EXPECT_EQ(r.status, "exit code 1");
  EXPECT_TRUE(r.titles.empty());
  EXPECT_EQ(r.err, "File: " + (runtime_ / "notes.txt") + " is not a valid VCALENDAR file.\n");
  EXPECT_LT(Clock::now() - start, 10s);
}

// A quiet run without an input file ends at once with the usage on standard
// error, and shows no window.
TEST_F(Desktop, AQuietRunWithoutInputShowsNoWindow) {
  const auto start = Clock::now();
  const Result r = RunAndClose({"-Quiet:Yes"});
  EXPECT_EQ(r.status, "exit code 2");
  EXPECT_TRUE(r.titles.empty());
  EXPECT_NE(r.err.find("Usage: evlora"), std::string::npos) << r.err;
  EXPECT_LT(Clock::now() - start, 10s);
}

// A quiet conversion opens no display and loads neither Qt nor the X client
// library, even with a working display named.
TEST_F(Desktop, QuietConversionLeavesTheDisplayAlone) {
  std::vector<std::string> env = CleanEnvironment();
  env.push_back("DISPLAY=" + display_);
  env.emplace_back("LD_DEBUG=files");
  const std::string err = runtime_ / "stderr";
  TChild evlora(
      {EVLORA_EXE, "-From:examples/meeting.ics", "-To:" + (runtime_ / "out.rtf"), "-Quiet:Yes"},
      env, EVLORA_SOURCE_DIR, "/dev/null", err);
  const std::optional<int> status = evlora.Wait(kWindowTimeout);
  ASSERT_TRUE(status);
  EXPECT_EQ(Describe(*status), "exit code 0");
  const std::string trace = ReadFile(err);
  EXPECT_NE(trace.find("calling init"), std::string::npos) << "no loader trace";
  for (const char* library : {"libxcb", "Qt6", "evlora-qt"}) {
    EXPECT_EQ(trace.find(library), std::string::npos) << library << " in\n" << trace;
  }
  EXPECT_TRUE(fs::exists(runtime_ / "out.rtf"));
}

// Where no named display can be opened, the window's text and the messages go
// to the console after one line that names the display.
TEST(NoDisplay, AStaleDisplayFallsBackToTheConsole) {
  // No server answers here: display numbers are taken from 0 upwards.
  const std::string x = ":4711";
  TempDir dir;
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string err;
    int code;
  } cases[] = {
      {{"examples/meeting.ics"},
       {"DISPLAY=" + x},
       "evlora: cannot open X display \"" + x + "\", using the console\n",
       0},
      {{"examples/meeting.ics"},
       {"WAYLAND_DISPLAY=evlora-no-such-display", "XDG_RUNTIME_DIR=" + dir.path()},
       "evlora: cannot open Wayland display \"evlora-no-such-display\", using the console\n",
       0},
      {{"examples/meeting.ics"},
       {"DISPLAY=" + x, "WAYLAND_DISPLAY=/nonexistent/wayland-0"},
       "evlora: cannot open X display \"" + x +
           "\" or Wayland display \"/nonexistent/wayland-0\", using the console\n",
       0},
      {{"examples/meeting.ics"},
       {"QT_QPA_PLATFORM=xcb"},
       "evlora: cannot open X display (DISPLAY is not set), using the console\n",
       0},
      {{"-From:missing.ics"},
       {"DISPLAY=" + x},
       "evlora: cannot open X display \"" + x +
           "\", using the console\nCan't find inputfile: missing.ics\n",
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.env));
    std::vector<std::string> argv{EVLORA_EXE};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::vector<std::string> env = CleanEnvironment();
    env.insert(env.end(), c.env.begin(), c.env.end());
    TChild evlora(argv, env, EVLORA_SOURCE_DIR, dir / "stdout", dir / "stderr");
    const std::optional<int> status = evlora.Wait(kWindowTimeout);
    ASSERT_TRUE(status);
    EXPECT_EQ(Describe(*status), "exit code " + std::to_string(c.code));
    EXPECT_EQ(ReadFile(dir / "stderr"), c.err);
    EXPECT_TRUE(
        ReadFile(dir / "stdout").starts_with(c.code == 0 ? "Tittel: Project review\n" : ""));
  }
}

}  // namespace
