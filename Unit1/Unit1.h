// The main window: a rich-text control that shows the usage text until the
// event sheet replaces it, and the calendar component into which the input
// file is loaded. FormShow runs the conversion (RunFlow.h) before the window
// shows.
#pragma once

#include <string>

#include "gui/Forms.h"
#include "sheet/DateText.h"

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

  // The run: options, input file, conversion. An input or output problem
  // ends the run with its exit code (after a message unless quiet) and no
  // window; so does a quiet run; otherwise the window shows.
  void FormShow(classlib::TComponent* Sender);

  // Ctrl+S: saves RichEdit1 as shown, edits included, as RTF to the output
  // path, else to where a save dialog says (and there from then on). A file
  // this run did not write is replaced only with "-OverWrite:Yes"; problems
  // are shown in a message box and the window stays.
  void FormSave(classlib::TComponent* Sender);

  // A calendar dropped on the window: converted with the run's options as if
  // it were the input, shown and not saved (Ctrl+S saves it, through the
  // save dialog). A problem is shown in a message box and leaves the sheet
  // as it was.
  void FormDropFile(classlib::TComponent* Sender, const std::string& FileName);

  // Whether FileName may name the output file: Windows rules when built for
  // Windows, Linux rules otherwise.
  [[nodiscard]] bool IsValidFilename(const std::string& FileName) const;

 private:
  TDateFormats date_formats_;
  std::string save_path_;                     // where Ctrl+S saves; empty: ask
  bool may_replace_ = false;                  // save_path_ may name an existing file
  std::string suggested_name_ = "sheet.rtf";  // what the save dialog proposes
};

}  // namespace evlora
