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

// A description line as the sheet shows it: every backslash-n (either case)
// becomes CR LF and two spaces, the result is trimmed, and every
// backslash-comma becomes a comma. Other escapes stay as written.
std::string PrepareDescription(std::string_view line);

// Replaces the control's content with the sheet of `event`: "Tittel: ",
// the description block, "Hvor: ", "Start: ", "Slutt: " in 13 points with
// bold labels, and unless no_credit the 8-point credit line.
void RenderEventSheet(gui::TRichEdit& edit, const vcal::TvEvent& event, const TDateFormats& formats,
                      bool no_credit);

}  // namespace evlora
