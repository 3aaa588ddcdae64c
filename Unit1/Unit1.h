// The main window: a rich-text control that shows the usage text until the
// event sheet replaces it, and the calendar component into which the input
// file is loaded. FormShow runs the conversion (RunFlow.h) before the window
// shows.
#pragma once

#include <string>
#include <vector>

#include "Unit1/EventRows.h"
#include "Unit1/RunOptions.h"
#include "gui/Forms.h"
#include "sheet/DateText.h"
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

  // File, Open: the open dialog, then as FormDropFile.
  void FormOpen(classlib::TComponent* Sender);
  // File, Save As: always the save dialog, and there from then on.
  void FormSaveAs(classlib::TComponent* Sender);
  // Event, Previous, Next, a number (from 1) or All (0): the sheet of that
  // event of the calendar shown, rendered with the run's options.
  void FormGoToEvent(classlib::TComponent* Sender, int Number);
  // Event, Choose...: the event chooser over every event of the calendar
  // shown, in order of start, then the sheet of the event chosen.
  void FormChooseEvent(classlib::TComponent* Sender);
  // Before the window closes: true when it may (edits saved or given up).
  bool FormCloseQuery(classlib::TComponent* Sender);

  // Whether FileName may name the output file: Windows rules when built for
  // Windows, Linux rules otherwise.
  [[nodiscard]] bool IsValidFilename(const std::string& FileName) const;

 private:
  TDateFormats date_formats_;
  std::string save_path_;       // where Ctrl+S saves; empty: ask
  bool may_replace_ = false;    // save_path_ may name an existing file
  std::string suggested_name_;  // what the save dialog proposes
  TRunOptions options_;         // the run's, for every sheet shown
  std::string input_;           // the calendar shown; empty: none
  int event_ = 1;               // the event shown, from 1; 0: all
  std::string saved_to_;        // where the sheet shown was saved
  // The times the load left out of each event of vCalendar1 (its lines
  // could not be read), for the sheets of other events.
  std::vector<TLeftOut> left_out_;
  // The rows of the chooser and the Event menu, made once for each calendar
  // loaded.
  TEventRows rows_;

  // Unsaved edits: asks whether to save them. False when the user cancels
  // or the save does not happen.
  bool KeepEdits();
  // Shows `document` as the sheet of `input`, event `event`.
  void ShowSheet(const gui::TRichEdit& document, const std::string& input, int event);
  bool SaveTo(bool ask);  // Save and Save As; true when saved
  void UpdateMenus();     // the event list, after a calendar was loaded
  void UpdateStatus();
};

}  // namespace evlora
