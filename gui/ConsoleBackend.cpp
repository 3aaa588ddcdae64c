// The backend for machines without a display: what a message box would show
// goes to standard error as one line, what the window would show to standard
// output. It writes through C streams: C++ streams would bring the C++
// library's locale machinery into the program, doubling its size and the
// time it takes to start.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gui/Backend.h"
#include "gui/Forms.h"

namespace gui {
namespace {

void Write(std::FILE* file, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), file);
}

class TConsoleBackend final : public TBackend {
 public:
  TConsoleBackend(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

  void MessageBox(std::string_view, std::string_view text, bool) override {
    std::string line(text);
    for (char& c : line) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    line += '\n';
    Write(err_, line);
    std::fflush(err_);
  }

  void ShowForm(TForm& form) override {
    for (const TRichEdit* control : form.Controls()) Write(out_, control->Lines().Text());
    std::fflush(out_);
  }

 private:
  std::FILE* out_;
  std::FILE* err_;
};

}  // namespace

std::unique_ptr<TBackend> MakeStandardConsoleBackend() {
  return MakeConsoleBackend(stdout, stderr);
}

#ifndef _WIN32
// The Windows build's is in WindowsBackend.cpp.
bool HasDisplay() noexcept {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}
#endif

std::unique_ptr<TBackend> MakeConsoleBackend(std::FILE* out, std::FILE* err) {
  return std::make_unique<TConsoleBackend>(out, err);
}

}  // namespace gui
