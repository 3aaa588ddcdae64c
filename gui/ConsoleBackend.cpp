// The backend for machines without a display: what a message box would show
// goes to standard error as one line, what the window would show to standard
// output.
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <string>

#include "gui/Backend.h"
#include "gui/Forms.h"

namespace gui {
namespace {

class TConsoleBackend final : public TBackend {
 public:
  TConsoleBackend(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  void MessageBox(std::string_view, std::string_view Text, bool) override {
    std::string line(Text);
    for (char& c : line) {
      if (c == '\r' || c == '\n') c = ' ';
    }
    err_ << line << '\n' << std::flush;
  }

  void ShowForm(const TForm& Form) override {
    for (const TRichEdit* control : Form.Controls()) out_ << control->Lines().Text();
    out_ << std::flush;
  }

 private:
  std::ostream& out_;
  std::ostream& err_;
};

// A stream buffer that writes to a C stream.
class TStdioBuffer final : public std::streambuf {
 public:
  explicit TStdioBuffer(std::FILE* file) : file_(file) {}

 protected:
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    return std::fputc(c, file_) == EOF ? traits_type::eof() : c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<std::size_t>(n), file_));
  }
  int sync() override { return std::fflush(file_) == 0 ? 0 : -1; }

 private:
  std::FILE* file_;
};

}  // namespace

std::unique_ptr<TBackend> MakeStandardConsoleBackend() {
  // Built on first use rather than through <iostream>, whose set-up every
  // run would pay for, a quiet one too.
  static TStdioBuffer out_buffer(stdout), err_buffer(stderr);
  static std::ostream out(&out_buffer), err(&err_buffer);
  return MakeConsoleBackend(out, err);
}

bool HasDisplay() noexcept {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

std::unique_ptr<TBackend> MakeConsoleBackend(std::ostream& out, std::ostream& err) {
  return std::make_unique<TConsoleBackend>(out, err);
}

}  // namespace gui
