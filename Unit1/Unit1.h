// The main window: a rich-text control that shows the usage text until the
// event sheet replaces it, and the calendar component into which the input
// file is loaded. FormShow runs the whole conversion before the window shows.
#pragma once

#include <string>

#include "Unit1/RunOptions.h"
#include "gui/Forms.h"
#include "sheet/EventSheet.h"

namespace vcal {
class TvCalendar;
}

namespace evlora {

class TForm1 : public gui::TForm {
 public:
  // The window as designed; dates on the sheet use `formats`.
  explicit TForm1(gui::TApplication& Application, TDateFormats formats = LocaleDateFormats());
  [[nodiscard]] std::string ClassName() const override { return "TForm1"; }

  gui::TRichEdit* RichEdit1;     // owned by the form
  vcal::TvCalendar* vCalendar1;  // owned by the form

  // The run: options, input checks, load, event sheet, output step, quiet
  // end. Failures end the process with their exit code (after a message
  // unless quiet); returning shows the window.
  void FormShow(classlib::TComponent* Sender);

  // Whether FileName may name the output file: Windows rules when built for
  // Windows, Linux rules otherwise.
  [[nodiscard]] bool IsValidFilename(const std::string& FileName) const;

 private:
  void Convert(const std::string& input, const TRunOptions& options);
  void SaveSheet(const TRunOptions& options);
  // Shows `message` unless quiet, then ends the process with `code`.
  [[noreturn]] void Stop(int code, const std::string& message, bool quiet);

  TDateFormats date_formats_;
};

}  // namespace evlora
