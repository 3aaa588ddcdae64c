// The event sheet: the first event of a calendar rendered into the rich-text
// control, with its dates in the user's short date and long time formats.
#pragma once

#include <string>
#include <string_view>

#include "classlib/DateTime.h"

namespace gui {
class TRichEdit;
}
namespace vcal {
class TvEvent;
}

namespace evlora {

// strftime formats for the dates on the sheet.
struct TDateFormats {
  std::string ShortDate = "%d.%m.%Y";
  std::string LongTime = "%H:%M:%S";
};

// The C library's formats for LC_TIME as the process's locale has it
// (D_FMT and T_FMT), without any time-zone field.
TDateFormats LocaleDateFormats();

// The short date, and when the time of day is not exactly midnight one space
// and the long time. A value that cannot be taken apart gives "".
std::string DateTimeText(classlib::TDateTime value, const TDateFormats& formats);

// A description line as the sheet shows it, trimmed, with its text escapes
// resolved in one pass from left to right: backslash-n (either case) becomes
// CR LF and two spaces, backslash-comma a comma, backslash-semicolon a
// semicolon, two backslashes one. Other backslashes stay as written.
std::string PrepareDescription(std::string_view line);

// A title or place as the sheet shows it on one line: the same escapes
// resolved, but backslash-n and every line break (CR LF, CR or LF) give one
// space.
std::string PrepareInline(std::string_view text);

// Replaces the control's content with the sheet of `event`: "Tittel: ",
// every description line as a paragraph of its own after two spaces (one
// such paragraph when there is none), "Hvor: ", "Start: ", "Slutt: " in 13
// points with bold labels, and unless no_credit the 8-point credit line.
void RenderEventSheet(gui::TRichEdit& edit, const vcal::TvEvent& event, const TDateFormats& formats,
                      bool no_credit);

}  // namespace evlora
