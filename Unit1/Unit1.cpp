#include "Unit1/Unit1.h"

#include <memory>

#include "Unit1/FileNames.h"
#include "Unit1/RunFlow.h"
#include "Unit1/RunOptions.h"
#include "Unit1/Texts.h"
#include "vCal/vCal.h"

namespace evlora {

TForm1::TForm1(gui::TApplication& Application, TDateFormats formats)
    : gui::TForm(Application), date_formats_(std::move(formats)) {
  Caption = kCaption;
  ClientWidth = 687;
  ClientHeight = 348;
  Sizeable = true;
  Font = {"Tahoma", 8};

  RichEdit1 = new gui::TRichEdit(this);
  RichEdit1->Left = 0;
  RichEdit1->Top = 0;
  RichEdit1->Width = 685;
  RichEdit1->Height = 353;
  RichEdit1->Anchors = gui::akLeft | gui::akTop | gui::akRight | gui::akBottom;
  RichEdit1->SetFont(kSheetFont);
  RichEdit1->ReadOnly = false;
  RichEdit1->WordWrap = true;
  RichEdit1->ScrollBars =
      gui::ssVertical;  // Start and Slutt stay reachable below a long description
  for (const std::string& line : WindowUsageLines()) RichEdit1->Lines().Add(line);
  InsertControl(RichEdit1);

  vCalendar1 = new vcal::TvCalendar(this);

  OnShow = [this](classlib::TComponent* Sender) { FormShow(Sender); };
  OnSave = [this](classlib::TComponent* Sender) { FormSave(Sender); };
  OnDropFile = [this](classlib::TComponent* Sender, const std::string& FileName) {
    FormDropFile(Sender, FileName);
  };
  OnCloseQuery = [this](classlib::TComponent* Sender) { return FormCloseQuery(Sender); };
  StatusBar = true;
  UpdateMenus();
  UpdateStatus();
}

void TForm1::FormShow(classlib::TComponent*) {
  options_ = ParseOptions(Application.Params());
  if (options_.OutputPath == kStandardStream) {
    Application.StandardOutputTaken = true;
  } else {
    save_path_ = options_.OutputPath;
    may_replace_ = options_.OverWrite;
  }
  const std::optional<std::string> input = InputFile(options_);
  if (!input) {
    Application.ExitCode = options_.Joined.empty() ? kExitOk : kExitNoUsableInput;
    return;  // the window opens on the usage text
  }
  if (options_.Quiet) {
    Application.ExitCode = ConvertQuietly(*input, options_, *vCalendar1, *RichEdit1, date_formats_);
    Application.Terminate();  // no window
    return;
  }
  // An error that leaves Convert goes to the standard error report, after
  // which the window opens on what RichEdit1 holds and the run ends failed.
  Application.ExitCode = kExitFailed;
  const std::optional<TStop> stop =
      Convert(*input, options_, *vCalendar1, *RichEdit1, date_formats_, &left_out_);
  if (stop) {
    Application.MessageBox(stop->Message);
    Application.ExitCode = stop->ExitCode;
    Application.Terminate();  // an early end shows no window
    return;
  }
  Application.ExitCode = kExitOk;
  const TEventChoice choice = ChooseEvent(options_);
  input_ = *input;
  event_ = choice.All ? 0 : choice.Number;
  suggested_name_ = ProposedSavePath(input_);
  if (!save_path_.empty()) {
    may_replace_ = true;  // the run wrote the file itself
    saved_to_ = save_path_;
  }
  UpdateMenus();
  UpdateStatus();
}

void TForm1::FormSave(classlib::TComponent*) { SaveTo(false); }

void TForm1::FormSaveAs(classlib::TComponent*) { SaveTo(true); }

bool TForm1::SaveTo(bool ask) {
  try {
    if (save_path_.empty() || ask) {
      if (suggested_name_.empty()) suggested_name_ = ProposedSavePath(input_);
      const std::string proposed = save_path_.empty() ? suggested_name_ : save_path_;
      const std::optional<std::string> chosen = Application.AskSaveFileName(proposed);
      if (!chosen) return false;
      save_path_ = *chosen;
      may_replace_ = true;  // the dialog asked
    }
    TRunOptions options;
    options.OutputPath = save_path_;
    options.OverWrite = may_replace_;
    if (const std::optional<TStop> stop = SaveOutput(*RichEdit1, options)) {
      Application.MessageBox(stop->Message);
      return false;
    }
    may_replace_ = true;
    Modified = false;
    saved_to_ = save_path_;
    UpdateStatus();
    return true;
  } catch (const std::exception& e) {
    Application.ShowException(e);
    return false;
  }
}

void TForm1::FormDropFile(classlib::TComponent*, const std::string& FileName) {
  if (!KeepEdits()) return;
  TRunOptions options = options_;
  options.OutputPath.clear();
  // Into a calendar and a document of their own first, so that a problem
  // leaves the sheet shown and the calendar its events come from.
  // The form owns the new calendar as it owns vCalendar1; unless its sheet
  // is shown, it is deleted again.
  std::unique_ptr<vcal::TvCalendar> calendar(new vcal::TvCalendar(this));
  gui::TRichEdit document(nullptr);
  document.SetFont(RichEdit1->Font);
  std::vector<TLeftOut> left_out;
  try {
    if (const std::optional<TStop> stop =
            Convert(FileName, options, *calendar, document, date_formats_, &left_out)) {
      Application.MessageBox(stop->Message);
      return;
    }
  } catch (const std::exception& e) {
    Application.ShowException(e);
    return;
  }
  const TEventChoice choice = ChooseEvent(options);
  delete vCalendar1;
  vCalendar1 = calendar.release();
  left_out_ = std::move(left_out);
  save_path_.clear();  // a sheet of another file: Ctrl+S asks where
  saved_to_.clear();
  suggested_name_ = ProposedSavePath(FileName);
  ShowSheet(document, FileName, choice.All ? 0 : choice.Number);
  UpdateMenus();
}

bool TForm1::IsValidFilename(const std::string& FileName) const {
  return IsValidOutputName(FileName);
}

}  // namespace evlora
