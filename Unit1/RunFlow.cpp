#include "Unit1/RunFlow.h"

#include "Unit1/FileNames.h"
#include "Unit1/Texts.h"
#include "Unit1/Unit1.h"
#include "classlib/Files.h"
#include "classlib/StringList.h"
#include "gui/Forms.h"
#include "sheet/EventSheet.h"
#include "sheet/RichEdit.h"
#include "vCal/vCal.h"

namespace evlora {

std::optional<std::string> InputFile(const TRunOptions& options) {
  if (!options.InputPath.empty()) return options.InputPath;
  // The bare-file-name form: without "-From:", all parameters joined again.
  std::string joined(classlib::Trim(options.Joined));
  if (!classlib::FileExists(joined)) return std::nullopt;
  return joined;
}

std::optional<TStop> Convert(const std::string& input, const TRunOptions& options,
                             vcal::TvCalendar& calendar, gui::TRichEdit& document,
                             const TDateFormats& formats) {
  if (!classlib::FileExists(input)) return TStop{kExitBadInput, CantFindInputFile(input)};
  constexpr std::string_view kHeader = "BEGIN:VCALENDAR";
  if (ReadFirstLine(input, kHeader.size() + 1) != kHeader) {
    return TStop{kExitBadInput, NotAVCalendarFile(input)};
  }
  calendar.LoadFromFile(input);
  if (calendar.vEvents().Count() == 0) return TStop{kExitBadInput, NoEventsInFile(input)};
  RenderEventSheet(document, calendar.vEvents()[0], formats, options.NoCredit, options.LocalTime);

  const std::string& output = options.OutputPath;
  if (output.empty()) return std::nullopt;
  if (classlib::FileExists(output) && !options.OverWrite) {
    return TStop{kExitBadOutput, OutputFileExists(output)};
  }
  if (!IsValidOutputName(output)) return TStop{kExitBadOutput, OutputFileNotValid(output)};
  document.Lines().SaveToFile(output);
  return std::nullopt;
}

int ConvertQuietly(const std::string& input, const TRunOptions& options, vcal::TvCalendar& calendar,
                   gui::TRichEdit& document, const TDateFormats& formats) {
  try {
    const std::optional<TStop> stop = Convert(input, options, calendar, document, formats);
    return stop ? stop->ExitCode : kExitOk;
  } catch (const std::exception&) {
    return kExitFailed;
  }
}

int Run(gui::TApplication& Application) {
  const TRunOptions options = ParseOptions(Application.Params());
  if (options.Quiet) {
    if (const std::optional<std::string> input = InputFile(options)) {
      // A calendar and a document of its own: no window is built.
      vcal::TvCalendar calendar(nullptr);
      gui::TRichEdit document(nullptr);
      document.SetFont(kSheetFont);
      return ConvertQuietly(*input, options, calendar, document, LocaleDateFormats());
    }
  }
  Application.CreateForm<TForm1>();
  return Application.Run();
}

}  // namespace evlora
