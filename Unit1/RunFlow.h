// The run flow of the converter: which file a command line names, the checks
// on its input and output, the conversion and the quiet run's end. The main
// window's show handler and the quiet path without a window both go through
// here; the conversion itself is sheet/'s.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Unit1/RunOptions.h"
#include "sheet/DateText.h"
#include "sheet/EventSheet.h"

namespace gui {
class TApplication;
class TRichEdit;
}  // namespace gui
namespace vcal {
class TvCalendar;
struct TvLoadProblem;
}  // namespace vcal

namespace evlora {

// The file a run converts: the "-From:" path, else every parameter joined
// and trimmed when that names an existing file. nullopt when there is none:
// the window then shows the usage text.
std::optional<std::string> InputFile(const TRunOptions& options);

// An expected problem that ends a run early: its exit code and the message
// shown unless quiet.
struct TStop {
  int ExitCode;
  std::string Message;
};

// Checks that `input` ("-": standard input, read whole) exists and is a
// calendar, and loads it into `calendar`, reading on past lines that cannot
// be read (an impossible date): each is added to `problems`. Returns the
// stop for a missing file, a first line that is not "BEGIN:VCALENDAR" and a
// calendar without events; errors while reading propagate.
std::optional<TStop> LoadCalendar(const std::string& input, vcal::TvCalendar& calendar,
                                  std::vector<vcal::TvLoadProblem>& problems);

// The output step: saves the document as RTF to the output path ("-":
// standard output, unchecked), unless the path is empty. Returns the stop
// for an existing file without OverWrite and for a name that is not valid.
std::optional<TStop> SaveOutput(const gui::TRichEdit& document, const TRunOptions& options);

// The times a load's problems leave out of each event of the calendar (one
// entry per event): a start or end that could not be read, which no sheet
// of the event shows.
std::vector<TLeftOut> LeftOutOfEvents(const vcal::TvCalendar& calendar,
                                      const std::vector<vcal::TvLoadProblem>& problems);
// Those of the events `choice` shows, in the order the sheet shows them.
std::vector<TLeftOut> ShownLeftOut(const TEventChoice& choice,
                                   const std::vector<TLeftOut>& left_out_of_events);

// Converts `input`: loads it (LoadCalendar), renders the sheet of the event
// "-Event:" chooses (the first by default, every one for All) into
// `document` and saves that (SaveOutput). Unless quiet, each line the load
// read past is a warning on standard error (LineNotRead), which says when
// a sheet leaves out the start or end that line held (ShownWithout).
// `left_out_of_events`, when given, receives LeftOutOfEvents, for sheets of
// other events of the calendar rendered later. Returns the stop for an
// input, event or output problem; errors while reading, loading, rendering
// or saving propagate as the exceptions their code raises.
std::optional<TStop> Convert(const std::string& input, const TRunOptions& options,
                             vcal::TvCalendar& calendar, gui::TRichEdit& document,
                             const TDateFormats& formats,
                             std::vector<TLeftOut>* left_out_of_events = nullptr);

// Convert for a run without a window: the exit code, kExitFailed for any
// error, whose message (as that of a stop) goes to standard error unless
// the run is quiet. The sheet goes to its output while it is rendered
// (WriteEventSheets), so that `document` is left holding only its end when
// there is an output.
int ConvertQuietly(const std::string& input, const TRunOptions& options, vcal::TvCalendar& calendar,
                   gui::TRichEdit& document, const TDateFormats& formats);

// One line per event of the calendar, in file order: its number from 1, its
// start as the sheet shows it and its title, separated by tabs.
std::string EventList(const vcal::TvCalendar& calendar, const TDateFormats& formats,
                      bool local_time);

// The whole program after --help and --version: unknown options are reported
// on standard error unless quiet. The runs for a terminal or a script
// ("-List:Yes", "-Quiet:Yes", "-To:-") never build the window nor show a
// message box: without an input file they print the usage on standard error
// and end with kExitNoUsableInput; "-List:Yes" prints the EventList to
// standard output; the others convert (ConvertQuietly). Their messages go to
// standard error unless quiet. Every other run creates the main window,
// whose show handler runs the conversion. Returns the exit code.
int Run(gui::TApplication& Application);

}  // namespace evlora
