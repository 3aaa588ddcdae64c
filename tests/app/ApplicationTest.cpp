/*
 * Tests of how TApplication runs a form and reports to its backend. A recording backend turns each
 * message box and each shown window into a string in a log that the fixture owns. A test form
 * holds one rich-text control, whose text the recorder reads when the window is shown. Each
 * ApplicationRun test sets an OnShow handler, runs the application, and checks both the exit code
 * and the order of the log. The remaining tests cover the period added to error texts, the console
 * backend's two streams, and the title taken from argv[0].
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "gui/Backend.h"
#include "gui/Forms.h"

namespace gui {
namespace {

// Records what a backend was asked to show, and what the form held then.
struct TRecorder : TBackend {
  // The fixture owns the vector and the application owns the recorder, so the recorder only points
  // at the log; the test reads it after Run.
  std::vector<std::string>* log;
  explicit TRecorder(std::vector<std::string>* l) : log(l) {}
  // Each call adds one entry: "error " or "box ", the caption, ": ", then the text. For example,
  // MessageBox("stop") in an application titled evlora logs "box evlora: stop".
  void MessageBox(std::string_view Caption, std::string_view Text, bool ErrorIcon) override {
    log->push_back(std::string(ErrorIcon ? "error " : "box ") + std::string(Caption) + ": " +
                   std::string(Text));
  }
  // Logs the first control's lines, each followed by "\n", as they stand when the window is shown;
  // text inserted as "sheet" shows as "sheet\n".
  void ShowForm(TForm& Form) override {
    log->push_back("window: " + Form.Controls()[0]->Lines().Text());
  }
};

struct TTestForm : TForm {
  // The form is passed as the control's owner, and InsertControl makes the control Controls()[0],
  // which is the one the recorder reads.
  TRichEdit* Edit = new TRichEdit(this);
  explicit TTestForm(TApplication& App) : TForm(App) { InsertControl(Edit); }
};

struct ApplicationRun : ::testing::Test {
  std::vector<std::string> log;
  // log is declared before app, so it is built first and destroyed last; the recorder's pointer
  // stays valid for the application's whole life.
  TApplication app{{}, "evlora", std::make_unique<TRecorder>(&log)};
  TTestForm& form = app.CreateForm<TTestForm>();
};

TEST_F(ApplicationRun, ShowHandlerRunsBeforeTheWindowAndShapesIt) {
  form.OnShow = [this](classlib::TComponent* sender) {
    EXPECT_EQ(sender, &form);
    EXPECT_TRUE(log.empty());  // nothing shown yet
    form.Edit->SetSelText("sheet");
    app.ExitCode = 7;
  };
  // Run returns ExitCode as the handler left it, and the window shows the text the handler
  // inserted.
  EXPECT_EQ(app.Run(), 7);
  EXPECT_EQ(log, (std::vector<std::string>{"window: sheet\n"}));
}

TEST_F(ApplicationRun, HaltEndsTheRunWithoutShowingTheWindow) {
  form.OnShow = [this](classlib::TComponent*) {
    app.MessageBox("stop");
    app.Halt(3);
  };
  // Halt stops the handler at once: its message box is logged, but no window entry follows.
  EXPECT_EQ(app.Run(), 3);
  EXPECT_EQ(log, (std::vector<std::string>{"box evlora: stop"}));
}

TEST_F(ApplicationRun, TerminateEndsTheRunOnceTheShowHandlerReturns) {
  bool after = false;
  form.OnShow = [&](classlib::TComponent*) {
    app.ExitCode = 5;
    app.Terminate();
    after = true;  // unlike Halt, the handler goes on to its end
  };
  EXPECT_EQ(app.Run(), 5);
  EXPECT_TRUE(after);
  // Terminate opens no window either, yet the exit code set before it still comes back from Run.
  EXPECT_TRUE(log.empty());
}

TEST_F(ApplicationRun, AnErrorFromTheShowHandlerIsReportedAndTheWindowStillOpens) {
  form.OnShow = [this](classlib::TComponent*) {
    form.Edit->SetSelText("half");
    app.ExitCode = 4;
    throw std::runtime_error("Cannot open file \"x\". No such file or directory");
  };
  // The exit code set before the throw survives. The message gains a closing period and is logged
  // ahead of the window, and the window still holds "half", inserted before the throw.
  EXPECT_EQ(app.Run(), 4);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "error evlora: Cannot open file \"x\". No such file or directory.",
                     "window: half\n"}));
}

TEST(ErrorReport, AppendsAPeriodAfterACharacterAboveThePeriod) {
  // A period is added only after a last byte above '.' (0x2E). '/' is 0x2F and gets one, as do
  // digits, letters and the UTF-8 bytes of "ø". '.', '!' (0x21) and ')' (0x29) are left as they
  // are, and empty text stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "abc."}, {"abc.", "abc."}, {"abc!", "abc!"}, {"(1)", "(1)"},
      {"x/", "x/."},   {"", ""},         {"3", "3."},      {"\xC3\xB8", "\xC3\xB8."},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(ErrorReportText(in), out);
  }
}

// A C stream whose bytes the test reads back.
class MemoryFile {
 public:
  MemoryFile() : file_(std::tmpfile()) {}
  ~MemoryFile() { std::fclose(file_); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  std::FILE* get() const { return file_; }
  // ftell after the flush gives the count of bytes written so far, since nothing seeks. The read
  // then leaves the position at the end again, so later writes still append.
  std::string str() {
    std::fflush(file_);
    std::string bytes(static_cast<std::size_t>(std::ftell(file_)), '\0');
    std::rewind(file_);
    // Keeps only the bytes fread actually returned.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file_));
    return bytes;
  }

 private:
  std::FILE* file_;
};

TEST(ConsoleBackend, MessagesAreOneLineOnErrAndTheWindowTextGoesToOut) {
  MemoryFile out, err;
  TApplication app({}, "t", MakeConsoleBackend(out.get(), err.get()));
  auto& form = app.CreateForm<TTestForm>();
  form.Edit->Lines().Add("line 1");
  form.Edit->Lines().Add("line 2");
  form.OnShow = [&](classlib::TComponent*) { app.MessageBox("two\r\nparts"); };
  EXPECT_EQ(app.Run(), 0);
  // A message stays on one line: CR and LF each become a space, so "two\r\nparts" prints as "two
  // parts".
  EXPECT_EQ(err.str(), "two  parts\n");
  // The window's text goes to out, one line per paragraph. Run returns 0 because no handler set an
  // exit code.
  EXPECT_EQ(out.str(), "line 1\nline 2\n");
}

TEST(Application, TitleIsTheExecutablesFileName) {
  char arg0[] = "/usr/local/bin/evlora";
  char* argv[] = {arg0, nullptr};
  TApplication app(1, argv);
  EXPECT_EQ(app.Title, "evlora");
  // argv[0] is the only argument, so it is not counted among the parameters.
  EXPECT_TRUE(app.Params().empty());
}

#ifdef _WIN32
// Windows names the program with backslashes and its extension; the title
// is the name alone.
TEST(Application, TitleIsTheProgramFilesNameWithoutExe) {
  for (const char* path :
       {"C:\\Program Files\\Evlora\\evlora.exe", "Z:/tmp/evlora.EXE", "evlora"}) {
    // A copy is made because argv needs a writable char*, not the const literal.
    std::string arg0 = path;
    char* argv[] = {arg0.data(), nullptr};
    TApplication app(1, argv);
    // The directory is dropped whether it uses backslashes or slashes, and the extension in either
    // case; a bare name stays as it is.
    EXPECT_EQ(app.Title, "evlora") << path;
  }
}
#endif

}  // namespace
}  // namespace gui
