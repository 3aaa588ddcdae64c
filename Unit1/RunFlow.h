// The run flow of the converter: which file a command line names, the checks
// on its input and output, the conversion and the quiet run's end. The main
// window's show handler and the quiet path without a window both go through
// here; the conversion itself is sheet/'s.
#pragma once

#include <optional>
#include <string>

#include "Unit1/RunOptions.h"
#include "sheet/DateText.h"

namespace gui {
class TApplication;
class TRichEdit;
}  // namespace gui
namespace vcal {
class TvCalendar;
}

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

// Converts `input`: checks that it is a calendar, loads it into `calendar`,
// renders the sheet of its first event into `document` and saves that to the
// output path when one is given. Returns the stop for an input or output
// problem; errors while reading, loading, rendering or saving propagate as
// the exceptions their code raises.
std::optional<TStop> Convert(const std::string& input, const TRunOptions& options,
                             vcal::TvCalendar& calendar, gui::TRichEdit& document,
                             const TDateFormats& formats);

// Convert for a quiet run: the exit code, kExitFailed for any error.
int ConvertQuietly(const std::string& input, const TRunOptions& options, vcal::TvCalendar& calendar,
                   gui::TRichEdit& document, const TDateFormats& formats);

// The whole program after --help and --version: a quiet run with an input
// file converts without building the window; every other run creates the
// main window, whose show handler runs the conversion. Returns the exit code.
int Run(gui::TApplication& Application);

}  // namespace evlora
