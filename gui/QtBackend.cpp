// The Qt backend's loader: checks that a display can really be opened, finds
// the window module beside the executable (build tree) or in the library
// folder (installed), loads it with dlopen and hands it the form as plain
// data. Nothing here includes or links Qt.
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gui/Backend.h"
#include "gui/Forms.h"
#include "gui/QtAbi.h"
#include "gui/QtFormData.h"

#ifndef EVLORA_QT_MODULE_NAME
#define EVLORA_QT_MODULE_NAME "evlora-qt.so"
#endif
#ifndef EVLORA_QT_MODULE_INSTALL_DIR
#define EVLORA_QT_MODULE_INSTALL_DIR "../lib/evlora"
#endif

namespace gui {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Opens and closes a connection to the X display as Qt's xcb platform does,
// through libxcb loaded for the check only, so that a stale DISPLAY is found
// before Qt would abort on it.
bool CanOpenX(const std::string& display) {
  void* xcb = ::dlopen("libxcb.so.1", RTLD_NOW | RTLD_LOCAL);
  if (!xcb) return false;
  using Connect = void* (*)(const char*, int*);
  using HasError = int (*)(void*);
  using Disconnect = void (*)(void*);
  auto connect = reinterpret_cast<Connect>(::dlsym(xcb, "xcb_connect"));
  auto has_error = reinterpret_cast<HasError>(::dlsym(xcb, "xcb_connection_has_error"));
  auto disconnect = reinterpret_cast<Disconnect>(::dlsym(xcb, "xcb_disconnect"));
  bool opened = false;
  if (connect && has_error && disconnect) {
    void* connection = connect(display.c_str(), nullptr);
    opened = has_error(connection) == 0;
    disconnect(connection);  // also frees a failed connection
  }
  ::dlclose(xcb);
  return opened;
}

// Connects to the Wayland compositor's socket where the Wayland client
// library looks for it: WAYLAND_DISPLAY as a path, or inside XDG_RUNTIME_DIR.
bool CanOpenWayland(const std::string& display) {
  if (!Env("WAYLAND_SOCKET").empty()) return true;  // a connection handed down
  std::string path = display.empty() ? "wayland-0" : display;
  if (path.front() != '/') {
    const std::string dir = Env("XDG_RUNTIME_DIR");
    if (dir.empty()) return false;
    path = dir + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool opened =
      ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return opened;
}

// Which Qt platforms can show a window. Qt tries the platforms of its list in
// turn and aborts the process when none starts, so each display is opened
// once here first.
class TDisplayCheck {
 public:
  // The list for QT_QPA_PLATFORM: the user's own when set and one of its
  // platforms can start (empty text: leave it as it is); otherwise the named
  // displays that open, Wayland first in a Wayland session. Nothing when no
  // display opens.
  std::optional<std::string> Platforms() {
    if (const std::string requested = Env("QT_QPA_PLATFORM"); !requested.empty()) {
      for (std::size_t start = 0; start < requested.size();) {
        const std::size_t end = std::min(requested.find(';', start), requested.size());
        const std::string entry = requested.substr(start, end - start);
        if (!entry.empty() && Opens(entry.substr(0, entry.find(':')))) return "";
        start = end + 1;
      }
      return std::nullopt;
    }
    std::vector<std::string> order;
    if (!Env("WAYLAND_DISPLAY").empty()) order.emplace_back("wayland");
    if (!Env("DISPLAY").empty()) {
      const bool wayland_session = Env("XDG_SESSION_TYPE") == "wayland";
      order.emplace(wayland_session ? order.end() : order.begin(), "xcb");
    }
    std::string platforms;
    for (const std::string& name : order) {
      if (Opens(name)) platforms += (platforms.empty() ? "" : ";") + name;
    }
    if (platforms.empty()) return std::nullopt;
    return platforms;
  }

  // The displays that could not be opened, as the user named them.
  [[nodiscard]] const std::string& Unopened() const { return unopened_; }

 private:
  // Whether the platform `name` can start; platforms that need no display
  // (offscreen, minimal, ...) are taken on trust.
  bool Opens(const std::string& name) {
    if (name == "xcb") {
      if (!x_) x_ = Check(CanOpenX(Env("DISPLAY")), "X", "DISPLAY");
      return *x_;
    }
    if (name.starts_with("wayland")) {
      if (!wayland_)
        wayland_ = Check(CanOpenWayland(Env("WAYLAND_DISPLAY")), "Wayland", "WAYLAND_DISPLAY");
      return *wayland_;
    }
    return true;
  }

  bool Check(bool opened, const char* kind, const char* variable) {
    if (!opened) {
      const std::string value = Env(variable);
      unopened_ +=
          std::string(unopened_.empty() ? "" : " or ") + kind + " display " +
          (value.empty() ? std::string("(") + variable + " is not set)" : "\"" + value + "\"");
    }
    return opened;
  }

  std::optional<bool> x_, wayland_;
  std::string unopened_;
};

std::string ExecutableDir() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0) return ".";
  path.resize(static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

// The form while its window shows: the window's events reach its handlers.
// No exception may cross the module's C frames, so none leaves here.
struct TShownForm {
  TForm& form;
  std::unique_ptr<TQtFormData> data;

  static void Update(void* context, int index, const EvloraParagraph* paragraphs, int count) {
    auto& shown = *static_cast<TShownForm*>(context);
    const auto& controls = shown.form.Controls();
    if (index < 0 || static_cast<std::size_t>(index) >= controls.size()) return;
    try {
      controls[static_cast<std::size_t>(index)]->SetParagraphs(ParagraphsFromQt(paragraphs, count));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "evlora: %s\n", e.what());
    }
  }

  static void Save(void* context) {
    auto& shown = *static_cast<TShownForm*>(context);
    try {
      if (shown.form.OnSave) shown.form.OnSave(&shown.form);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "evlora: %s\n", e.what());
    }
  }

  static const EvloraForm* DropFile(void* context, const char* path, int modified) {
    auto& shown = *static_cast<TShownForm*>(context);
    if (!shown.form.OnDropFile) return nullptr;
    const std::string file = path;
    return shown.Run([&shown, &file] { shown.form.OnDropFile(&shown.form, file); }, modified != 0);
  }

  static const EvloraForm* Command(void* context, int id, int modified) {
    auto& shown = *static_cast<TShownForm*>(context);
    if (id < 0 || static_cast<std::size_t>(id) >= shown.data->actions.size()) return nullptr;
    // A copy: the command may build the menus anew.
    const std::function<void()> action = shown.data->actions[static_cast<std::size_t>(id)];
    return shown.Run(action, modified != 0);
  }

  static int CloseQuery(void* context, int modified) {
    auto& shown = *static_cast<TShownForm*>(context);
    if (!shown.form.OnCloseQuery) return 1;
    bool close = true;
    shown.Run([&shown, &close] { close = shown.form.OnCloseQuery(&shown.form); }, modified != 0);
    return close ? 1 : 0;
  }

  // Runs a command of the form and gives its state afterwards.
  const EvloraForm* Run(const std::function<void()>& action, bool modified) {
    if (modified) form.Modified = true;
    try {
      if (action) action();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "evlora: %s\n", e.what());
    }
    data = std::make_unique<TQtFormData>(form);
    return &data->form;
  }
};

class TQtBackend final : public TBackend {
 public:
  // The module stays loaded for the life of the process: Qt's libraries,
  // loaded with it, keep exit handlers of their own.
  explicit TQtBackend(const EvloraQtModule& module) : module_(module) {}
  ~TQtBackend() override { module_.stop(); }
  TQtBackend(const TQtBackend&) = delete;
  TQtBackend& operator=(const TQtBackend&) = delete;

  void MessageBox(std::string_view caption, std::string_view text, bool error_icon) override {
    module_.message_box(std::string(caption).c_str(), std::string(text).c_str(), error_icon);
  }

  void ShowForm(TForm& form) override {
    TShownForm shown{form, std::make_unique<TQtFormData>(form)};
    const EvloraFormEvents events{&shown,
                                  &TShownForm::Update,
                                  &TShownForm::Save,
                                  &TShownForm::DropFile,
                                  &TShownForm::Command,
                                  &TShownForm::CloseQuery};
    module_.show_form(&shown.data->form, &events);
  }

  std::optional<std::string> AskSaveFileName(std::string_view caption,
                                             std::string_view suggested) override {
    std::string path(4096, '\0');
    if (!module_.ask_save_file_name(std::string(caption).c_str(), std::string(suggested).c_str(),
                                    path.data(), static_cast<int>(path.size()))) {
      return std::nullopt;
    }
    path.resize(std::strlen(path.c_str()));
    return path;
  }

  std::optional<std::string> AskOpenFileName(std::string_view caption,
                                             std::string_view folder) override {
    std::string path(4096, '\0');
    if (!module_.ask_open_file_name(std::string(caption).c_str(), std::string(folder).c_str(),
                                    path.data(), static_cast<int>(path.size()))) {
      return std::nullopt;
    }
    path.resize(std::strlen(path.c_str()));
    return path;
  }

  TModalResult AskYesNoCancel(std::string_view caption, std::string_view text) override {
    switch (module_.ask_yes_no_cancel(std::string(caption).c_str(), std::string(text).c_str())) {
      case 0:
        return mrYes;
      case 1:
        return mrNo;
      default:
        return mrCancel;
    }
  }

  std::optional<std::size_t> AskEvent(std::string_view caption,
                                      const std::vector<TChoiceRow>& rows) override {
    std::vector<EvloraChoiceRow> plain;
    plain.reserve(rows.size());
    for (const TChoiceRow& row : rows) {
      plain.push_back(
          {row.When.c_str(), row.Title.c_str(), row.Place.c_str(), row.Organizer.c_str()});
    }
    const int chosen = module_.ask_event(std::string(caption).c_str(), plain.data(),
                                         static_cast<int>(plain.size()));
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= rows.size()) return std::nullopt;
    return static_cast<std::size_t>(chosen);
  }

  void PrintForm() override { module_.print_form(); }
  void CloseForm() override { module_.close_form(); }

 private:
  const EvloraQtModule& module_;
};

}  // namespace

std::unique_ptr<TBackend> LoadQtBackend(int& argc, char** argv) {
  TDisplayCheck check;
  const std::optional<std::string> platforms = check.Platforms();
  if (!platforms) {
    std::fprintf(stderr, "evlora: cannot open %s, using the console\n", check.Unopened().c_str());
    return nullptr;
  }
  const std::string dir = ExecutableDir();
  const std::string candidates[] = {
      dir + "/" EVLORA_QT_MODULE_NAME,
      dir + "/" EVLORA_QT_MODULE_INSTALL_DIR "/" EVLORA_QT_MODULE_NAME};
  std::string errors;
  for (const std::string& path : candidates) {
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      errors += std::string("; ") + ::dlerror();
      continue;
    }
    auto entry = reinterpret_cast<EvloraQtEntry>(::dlsym(handle, EVLORA_QT_ENTRY));
    const EvloraQtModule* module = entry ? entry() : nullptr;
    if (module && module->abi_version == EVLORA_QT_ABI_VERSION) {
      module->start(&argc, argv, platforms->empty() ? nullptr : platforms->c_str());
      return std::make_unique<TQtBackend>(*module);
    }
    errors += "; " + path + ": not a compatible window module";
    ::dlclose(handle);
  }
  std::fprintf(stderr, "evlora: cannot load the window module, using the console%s\n",
               errors.c_str());
  return nullptr;
}

}  // namespace gui
