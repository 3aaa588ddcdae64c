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

// The start or end a problem of the load leaves out, if any.
bool LeavesOutStart(const vcal::TvLoadProblem& p) { return p.Property == "DTSTART"; }
bool LeavesOutTime(const vcal::TvLoadProblem& p) {
  return p.Event >= 0 && (LeavesOutStart(p) || p.Property == "DTEND");
}

// The warnings of the lines the load read past, on standard error unless
// quiet; a warning says when it leaves a time out of an event of `events`.
void WarnOfProblems(const std::string& input, const vcal::TvCalendar& calendar,
                    const std::vector<vcal::TvLoadProblem>& problems,
                    const std::vector<const vcal::TvEvent*>& events, bool quiet) {
  if (quiet) return;
  const TSheetPositions positions = SheetPositions(events);
  for (const vcal::TvLoadProblem& p : problems) {
    std::string text = LineNotRead(InputName(input), p.Line, p.Message);
    if (LeavesOutTime(p) && positions.contains(&calendar.vEvents()[p.Event]))
      text.append(" ").append(ShownWithout(p.Event + 1, LeavesOutStart(p) ? "start" : "end"));
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

// A message of a run without a window, as one line on standard error unless
// the run is quiet.
void Complain(const TRunOptions& options, std::string_view message) {
  if (options.Quiet) return;
  std::string line(message);
  for (char& c : line) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  std::fprintf(stderr, "%s\n", line.c_str());
}

// "-List:Yes": the event list on standard output, or the stop's or error's
// message on standard error unless quiet.
int ListEvents(const std::string& input, const TRunOptions& options) {
  vcal::TvCalendar calendar(nullptr);
  try {
    std::vector<vcal::TvLoadProblem> problems;
    if (const std::optional<TStop> stop = LoadCalendar(input, calendar, problems)) {
      Complain(options, stop->Message);
      return stop->ExitCode;
    }
    WarnOfProblems(input, calendar, problems, {}, options.Quiet);
    WriteStandardOutput(EventList(calendar, LocaleDateFormats(), options.LocalTime));
    return kExitOk;
  } catch (const std::exception& e) {
    Complain(options, gui::ErrorReportText(e.what()));
    return kExitFailed;
  }
}

constexpr std::string_view kHeader = "BEGIN:VCALENDAR";

// The first line of a calendar: BEGIN:VCALENDAR in any letter case, as the
// reader takes it ("BEGIN:vCalendar").
bool IsCalendarHeader(std::string_view line) { return classlib::EqualsNoCase(line, kHeader); }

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
// chosen, the problems of the load warned of; the times they leave out of
// each event of the calendar, and of each event shown (`left_out`).
std::optional<TStop> ReadEvents(const std::string& input, const TRunOptions& options,
                                vcal::TvCalendar& calendar,
                                std::vector<const vcal::TvEvent*>& events,
                                std::vector<TLeftOut>& left_out_of_events,
                                std::vector<TLeftOut>& left_out) {
  std::vector<vcal::TvLoadProblem> problems;
  if (std::optional<TStop> stop = LoadCalendar(input, calendar, problems)) return stop;
  if (std::optional<TStop> stop = ChooseEvents(input, options, calendar, events)) return stop;
  WarnOfProblems(input, calendar, problems, events, options.Quiet);
  left_out_of_events = LeftOutOfEvents(calendar, problems);
  left_out = ShownLeftOut(ChooseEvent(options), left_out_of_events);
  return std::nullopt;
}

}  // namespace

std::vector<TLeftOut> LeftOutOfEvents(const vcal::TvCalendar& calendar,
                                      const std::vector<vcal::TvLoadProblem>& problems) {
  std::vector<TLeftOut> left_out(static_cast<std::size_t>(calendar.vEvents().Count()));
  for (const vcal::TvLoadProblem& p : problems) {
    if (!LeavesOutTime(p) || static_cast<std::size_t>(p.Event) >= left_out.size()) continue;
    TLeftOut& times = left_out[static_cast<std::size_t>(p.Event)];
    (LeavesOutStart(p) ? times.Start : times.End) = true;
  }
  return left_out;
}

std::vector<TLeftOut> ShownLeftOut(const TEventChoice& choice,
                                   const std::vector<TLeftOut>& left_out_of_events) {
  if (choice.All) return left_out_of_events;
  const auto i = static_cast<std::size_t>(choice.Number - 1);
  return {i < left_out_of_events.size() ? left_out_of_events[i] : TLeftOut{}};
}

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
                             const TDateFormats& formats,
                             std::vector<TLeftOut>* left_out_of_events) {
  std::vector<const vcal::TvEvent*> events;
  std::vector<TLeftOut> all_left_out, left_out;
  if (std::optional<TStop> stop =
          ReadEvents(input, options, calendar, events, all_left_out, left_out))
    return stop;
  if (left_out_of_events) *left_out_of_events = std::move(all_left_out);
  RenderEventSheets(document, events, formats, options.NoCredit, options.LocalTime, options.Details,
                    left_out);
  return SaveOutput(document, options);
}

int ConvertQuietly(const std::string& input, const TRunOptions& options, vcal::TvCalendar& calendar,
                   gui::TRichEdit& document, const TDateFormats& formats) {
  try {
    std::vector<const vcal::TvEvent*> events;
    std::vector<TLeftOut> all_left_out, left_out;
    if (std::optional<TStop> stop =
            ReadEvents(input, options, calendar, events, all_left_out, left_out)) {
      Complain(options, stop->Message);
      return stop->ExitCode;
    }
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
      Complain(options, stop->Message);
      return stop->ExitCode;
    } else {
      classlib::SaveFileAtomic(output, write_sheet);
    }
    return kExitOk;
  } catch (const std::exception& e) {
    Complain(options, gui::ErrorReportText(e.what()));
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
  // A run whose result goes to a terminal or a pipe: no window and no
  // message box, whether or not a display is there.
  const bool no_window = options.Quiet || options.List || options.OutputPath == kStandardStream;
  if (no_window && !input) {
    // The usage goes where the errors go, and nothing waits for a person.
    for (const std::string& line : HelpLines()) std::fprintf(stderr, "%s\n", line.c_str());
    return kExitNoUsableInput;
  }
  if (options.List) return ListEvents(*input, options);
  if (no_window) {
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
