#include "Unit1/RunFlow.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "Unit1/FileNames.h"
#include "Unit1/Texts.h"
#include "Unit1/Unit1.h"
#include "classlib/Ascii.h"
#include "classlib/Files.h"
#include "classlib/Streams.h"
#include "classlib/StringList.h"
#include "gui/Forms.h"
#include "sheet/DetailSheet.h"
#include "sheet/EventSheet.h"
#include "sheet/RichEdit.h"
#include "sheet/Rtf.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

// How messages name the input.
std::string_view InputName(const std::string& input) {
  return input == kStandardStream ? kStandardInputName : std::string_view(input);
}

// The events the sheet shows, as "-Event:" chooses them; the stop when the
// calendar holds no such event.
std::optional<TStop> ChooseEvents(const std::string& input, const TRunOptions& options,
                                  const vcal::TvCalendar& calendar,
                                  std::vector<const vcal::TvEvent*>& events) {
  const TEventChoice choice = ChooseEvent(options);
  const int count = calendar.vEvents().Count();
  if (choice.All) {
    for (int i = 0; i < count; ++i) events.push_back(&calendar.vEvents()[i]);
    return std::nullopt;
  }
  if (choice.Number < 1 || choice.Number > count) {
    return TStop{kExitBadInput, NoSuchEvent(InputName(input), options.Event, count)};
  }
  events.push_back(&calendar.vEvents()[choice.Number - 1]);
  return std::nullopt;
}

// Where each event the sheet shows stands on it, by the event.
using TSheetPositions = std::unordered_map<const vcal::TvEvent*, std::size_t>;
TSheetPositions SheetPositions(const std::vector<const vcal::TvEvent*>& events) {
  TSheetPositions positions;
  for (std::size_t i = 0; i < events.size(); ++i) positions.emplace(events[i], i);
  return positions;
}

// The warnings of the lines the load read past, on standard error, and the
// times they leave out of the events the sheet shows (`left_out`, one
// entry for each of `events`); a warning says when it left out one.
void WarnOfProblems(const std::string& input, const vcal::TvCalendar& calendar,
                    const std::vector<vcal::TvLoadProblem>& problems,
                    const std::vector<const vcal::TvEvent*>& events, bool quiet,
                    std::vector<TLeftOut>& left_out) {
  const TSheetPositions positions = SheetPositions(events);
  left_out.assign(events.size(), {});
  for (const vcal::TvLoadProblem& p : problems) {
    std::string text = LineNotRead(InputName(input), p.Line, p.Message);
    const bool start = p.Property == "DTSTART", end = p.Property == "DTEND";
    const auto at = p.Event >= 0 ? positions.find(&calendar.vEvents()[p.Event]) : positions.end();
    if (at != positions.end() && (start || end)) {
      TLeftOut& times = left_out[at->second];
      (start ? times.Start : times.End) = true;
      text += " " + ShownWithout(p.Event + 1, start ? "start" : "end");
    }
    if (!quiet) std::fprintf(stderr, "%s\n", text.c_str());
  }
}

// "-List:Yes": the event list on standard output, or the stop's or error's
// message unless quiet.
int ListEvents(const std::string& input, const TRunOptions& options,
               gui::TApplication& Application) {
  vcal::TvCalendar calendar(nullptr);
  try {
    std::vector<vcal::TvLoadProblem> problems;
    if (const std::optional<TStop> stop = LoadCalendar(input, calendar, problems)) {
      if (!options.Quiet) Application.MessageBox(stop->Message);
      return stop->ExitCode;
    }
    std::vector<TLeftOut> left_out;
    WarnOfProblems(input, calendar, problems, {}, options.Quiet, left_out);
    WriteStandardOutput(EventList(calendar, LocaleDateFormats(), options.LocalTime));
    return kExitOk;
  } catch (const std::exception& e) {
    if (!options.Quiet) Application.ShowException(e);
    return kExitFailed;
  }
}

constexpr std::string_view kHeader = "BEGIN:VCALENDAR";

// The first line of a calendar: the name BEGIN in any letter case, and the
// block's name VCALENDAR as written.
bool IsCalendarHeader(std::string_view line) {
  return line.size() == kHeader.size() && classlib::StartsWithNoCase(line, "BEGIN:") &&
         line.ends_with("VCALENDAR");
}

}  // namespace

std::optional<std::string> InputFile(const TRunOptions& options) {
  if (!options.InputPath.empty()) return options.InputPath;
  // The bare-file-name form: without "-From:", all parameters joined again.
  std::string joined(classlib::Trim(options.Joined));
  if (!classlib::FileExists(joined)) return std::nullopt;
  return joined;
}

std::optional<TStop> LoadCalendar(const std::string& input, vcal::TvCalendar& calendar,
                                  std::vector<vcal::TvLoadProblem>& problems) {
  if (input == kStandardStream) {
    classlib::TMemoryStream stream(ReadStandardInput());
    if (!IsCalendarHeader(ReadFirstLine(stream, kHeader.size() + 1))) {
      return TStop{kExitBadInput, NotAVCalendarFile(kStandardInputName)};
    }
    stream.SetPosition(0);
    calendar.LoadFromStream(stream, problems);
  } else {
    if (!classlib::FileExists(input)) return TStop{kExitBadInput, CantFindInputFile(input)};
    if (!IsCalendarHeader(ReadFirstLine(input, kHeader.size() + 1))) {
      return TStop{kExitBadInput, NotAVCalendarFile(input)};
    }
    calendar.LoadFromFile(input, problems);
  }
  if (calendar.vEvents().Count() == 0)
    return TStop{kExitBadInput, NoEventsInFile(InputName(input))};
  return std::nullopt;
}

namespace {

// The stop for a file SaveOutput must not write: one that exists without
// OverWrite, or a name that is not valid.
std::optional<TStop> CheckOutputFile(const TRunOptions& options) {
  const std::string& output = options.OutputPath;
  if (classlib::FileExists(output) && !options.OverWrite) {
    return TStop{kExitBadOutput, OutputFileExists(output)};
  }
  if (!IsValidOutputName(output)) return TStop{kExitBadOutput, OutputFileNotValid(output)};
  return std::nullopt;
}

// Convert up to the sheet: the calendar loaded, the events the sheet shows
// chosen, the problems of the load warned of (left_out for each event).
std::optional<TStop> ReadEvents(const std::string& input, const TRunOptions& options,
                                vcal::TvCalendar& calendar,
                                std::vector<const vcal::TvEvent*>& events,
                                std::vector<TLeftOut>& left_out) {
  std::vector<vcal::TvLoadProblem> problems;
  if (std::optional<TStop> stop = LoadCalendar(input, calendar, problems)) return stop;
  if (std::optional<TStop> stop = ChooseEvents(input, options, calendar, events)) return stop;
  WarnOfProblems(input, calendar, problems, events, options.Quiet, left_out);
  return std::nullopt;
}

}  // namespace

std::optional<TStop> SaveOutput(const gui::TRichEdit& document, const TRunOptions& options) {
  const std::string& output = options.OutputPath;
  if (output.empty()) return std::nullopt;
  if (output == kStandardStream) {
    WriteStandardOutput(gui::WriteRtf(document.Paragraphs(), document.Font.Name));
    return std::nullopt;
  }
  if (std::optional<TStop> stop = CheckOutputFile(options)) return stop;
  document.Lines().SaveToFile(output);
  return std::nullopt;
}

std::optional<TStop> Convert(const std::string& input, const TRunOptions& options,
                             vcal::TvCalendar& calendar, gui::TRichEdit& document,
                             const TDateFormats& formats) {
  std::vector<const vcal::TvEvent*> events;
  std::vector<TLeftOut> left_out;
  if (std::optional<TStop> stop = ReadEvents(input, options, calendar, events, left_out))
    return stop;
  RenderEventSheets(document, events, formats, options.NoCredit, options.LocalTime, options.Details,
                    left_out);
  return SaveOutput(document, options);
}

int ConvertQuietly(const std::string& input, const TRunOptions& options, vcal::TvCalendar& calendar,
                   gui::TRichEdit& document, const TDateFormats& formats) {
  try {
    std::vector<const vcal::TvEvent*> events;
    std::vector<TLeftOut> left_out;
    if (std::optional<TStop> stop = ReadEvents(input, options, calendar, events, left_out))
      return stop->ExitCode;
    const std::string& output = options.OutputPath;
    if (output.empty()) {
      RenderEventSheets(document, events, formats, options.NoCredit, options.LocalTime,
                        options.Details, left_out);
      return kExitOk;
    }
    // Nobody sees the sheet: it goes to its output as it is rendered.
    const auto write_sheet = [&](const classlib::TWriteSink& write) {
      WriteEventSheets(document, write, events, formats, options.NoCredit, options.LocalTime,
                       options.Details, left_out);
    };
    if (output == kStandardStream) {
      write_sheet(WriteStandardOutput);
    } else if (std::optional<TStop> stop = CheckOutputFile(options)) {
      return stop->ExitCode;
    } else {
      classlib::SaveFileAtomic(output, write_sheet);
    }
    return kExitOk;
  } catch (const std::exception&) {
    return kExitFailed;
  }
}

std::string EventList(const vcal::TvCalendar& calendar, const TDateFormats& formats,
                      bool local_time) {
  std::vector<const vcal::TvEvent*> events;
  events.reserve(static_cast<std::size_t>(calendar.vEvents().Count()));
  for (int i = 0; i < calendar.vEvents().Count(); ++i) events.push_back(&calendar.vEvents()[i]);
  const std::vector<SheetTimeTexts> times = EventTimeTexts(events, formats, local_time);
  std::string list;
  for (std::size_t i = 0; i < events.size(); ++i) {
    list += std::to_string(i + 1) + '\t' + times[i].Start + '\t' +
            PrepareInline(events[i]->Summary()) + (IsCancelled(*events[i]) ? " AVLYST\n" : "\n");
  }
  return list;
}

int Run(gui::TApplication& Application) {
  const TRunOptions options = ParseOptions(Application.Params());
  if (!options.Quiet) {
    for (const std::string& p : options.Unknown)
      std::fprintf(stderr, "%s\n", UnknownOption(p).c_str());
  }
  const std::optional<std::string> input = InputFile(options);
  if (input && options.List) return ListEvents(*input, options, Application);
  if (options.Quiet && !input) {
    // A script asked for no window: the usage goes where its errors go, and
    // nothing waits for a person.
    for (const std::string& line : HelpLines()) std::fprintf(stderr, "%s\n", line.c_str());
    return kExitNoUsableInput;
  }
  if (options.Quiet) {
    // A calendar and a document of its own: no window is built.
    vcal::TvCalendar calendar(nullptr);
    gui::TRichEdit document(nullptr);
    document.SetFont(kSheetFont);
    return ConvertQuietly(*input, options, calendar, document, LocaleDateFormats());
  }
  Application.CreateForm<TForm1>();
  return Application.Run();
}

}  // namespace evlora
