// The backend for machines without a display: what a message box would show
// goes to standard error as one line, what the window would show to standard
// output.
#include <cstdlib>
#include <ostream>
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

}  // namespace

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
