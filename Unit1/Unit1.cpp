#include "Unit1/Unit1.h"

#include "Unit1/FileNames.h"
#include "Unit1/Texts.h"
#include "classlib/Files.h"
#include "classlib/StringList.h"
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
  RichEdit1->SetFont({"Tahoma", 8});
  RichEdit1->ReadOnly = false;
  RichEdit1->WordWrap = true;
  RichEdit1->PlainText = false;
  RichEdit1->ScrollBars = false;
  for (const std::string& line : UsageLines()) RichEdit1->Lines().Add(line);
  InsertControl(RichEdit1);

  vCalendar1 = new vcal::TvCalendar(this);

  OnShow = [this](classlib::TComponent* Sender) { FormShow(Sender); };
}

void TForm1::FormShow(classlib::TComponent*) {
  const TRunOptions options = ParseOptions(Application.Params());

  // The bare-file-name form: without "-From:", all parameters joined again.
  std::string input = options.InputPath;
  if (input.empty()) {
    input = classlib::Trim(options.Joined);
    if (!classlib::FileExists(input)) {
      Application.ExitCode = options.Joined.empty() ? kExitOk : kExitNoUsableInput;
      return;  // the window opens on the usage text
    }
  }

  // An error that escapes the conversion ends the run with kExitFailed; outside
  // quiet mode the error report is shown first.
  Application.ExitCode = kExitFailed;
  if (options.Quiet) {
    try {
      Convert(input, options);
    } catch (const std::exception&) {
      Application.Halt(kExitFailed);
    }
    Application.ExitCode = kExitOk;
    Application.Terminate();  // done: no window, and nothing to unwind
    return;
  }
  Convert(input, options);
  Application.ExitCode = kExitOk;
}

void TForm1::Convert(const std::string& input, const TRunOptions& options) {
  if (!classlib::FileExists(input)) Stop(kExitBadInput, CantFindInputFile(input), options.Quiet);
  constexpr std::string_view kHeader = "BEGIN:VCALENDAR";
  if (ReadFirstLine(input, kHeader.size() + 1) != kHeader) {
    Stop(kExitBadInput, NotAVCalendarFile(input), options.Quiet);
  }
  vCalendar1->LoadFromFile(input);
  if (vCalendar1->vEvents().Count() == 0) {
    Stop(kExitBadInput, NoEventsInFile(input), options.Quiet);
  }
  RenderEventSheet(*RichEdit1, vCalendar1->vEvents()[0], date_formats_, options.NoCredit,
                   options.LocalTime);
  if (!options.OutputPath.empty()) SaveSheet(options);
}

void TForm1::SaveSheet(const TRunOptions& options) {
  const std::string& output = options.OutputPath;
  if (classlib::FileExists(output) && !options.OverWrite) {
    Stop(kExitBadOutput, OutputFileExists(output), options.Quiet);
  }
  if (!IsValidFilename(output)) Stop(kExitBadOutput, OutputFileNotValid(output), options.Quiet);
  RichEdit1->Lines().SaveToFile(output);
}

void TForm1::Stop(int code, const std::string& message, bool quiet) {
  if (!quiet) Application.MessageBox(message);
  Application.Halt(code);
}

bool TForm1::IsValidFilename(const std::string& FileName) const {
#ifdef _WIN32
  // A bare name ("out.rtf") names a file in the current folder, as on Linux.
  const bool bare = FileName.find_first_of("\\:") == std::string::npos;
  return IsValidFilenameWindows(bare ? ".\\" + FileName : FileName, classlib::DirectoryExists);
#else
  return IsValidFilenamePosix(FileName, classlib::DirectoryExists);
#endif
}

}  // namespace evlora
