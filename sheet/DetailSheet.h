// The detailed sheet's lines: what an invitation says beyond title, place,
// start and end, each only where the event has it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "sheet/DateText.h"

namespace gui {
class TRichEdit;
}
namespace vcal {
class TvEvent;
struct TvAttendee;
struct TvAlarm;
}  // namespace vcal

namespace evlora {

// Whether the event is called off: its STATUS is CANCELLED, or its
// calendar's METHOD is CANCEL.
bool IsCancelled(const vcal::TvEvent& event);

// Appends "AVLYST", bold and larger, as a line of its own at the end of the
// control when the event is called off.
void AppendCancelledLine(gui::TRichEdit& edit, const vcal::TvEvent& event);

// The time now in UTC, as the sheet asks for it.
using SheetClock = std::function<classlib::TDateTime()>;
// The system's clock.
classlib::TDateTime SystemNow();

// Appends, in this order, each where the event has it: "Arrangør: ",
// "Deltakere:" with one paragraph per attendee, "Møtelenke: " (a link field
// where the link may be followed), "Gjentas: ", "Neste gang: " (the next
// start at or after `clock`'s now, for a repeating event that began before
// it), "Påminnelse: ", "Vedlegg: " and "Tidssone: ". Times are in the
// reader's zone unless local_time is false. A reminder switched off
// (ACTION:NONE) is not shown.
void AppendDetailLines(gui::TRichEdit& edit, const vcal::TvEvent& event,
                       const TDateFormats& formats, bool local_time,
                       const SheetClock& clock = SystemNow);

// A person as the sheet names them: "Kari Nordmann <kari@example.no>", the
// address alone without a name, "mailto:" dropped in any letter case.
std::string PersonText(const vcal::TvAttendee& person);

// An alarm's trigger in words: "15 minutter før", "1 dag før", "ved start",
// "10 minutter etter slutt", or for a fixed time that time in the reader's
// zone: time_text writes a fixed time (its value, and whether it was
// written in UTC). A trigger the words cannot say is given as written.
std::string AlarmText(const vcal::TvAlarm& alarm,
                      const std::function<std::string(classlib::TDateTime, bool)>& time_text);

}  // namespace evlora
