// The event sheet: events of a calendar rendered into the rich-text
// control, with its dates in the user's formats at the reader's local time.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/Files.h"
#include "sheet/DateText.h"

namespace gui {
class TRichEdit;
}
namespace vcal {
class TvEvent;
class TvTimeZone;
}  // namespace vcal

namespace evlora {

// The maker's web address, in the credit line and the usage text.
inline constexpr std::string_view kMakerUrl = "https://www.quorvik.example";

// A description line as the sheet shows it, trimmed, with its text escapes
// resolved in one pass from left to right: backslash-n (either case) becomes
// CR LF and two spaces, backslash-comma a comma, backslash-semicolon a
// semicolon, two backslashes one. Other backslashes stay as written.
std::string PrepareDescription(std::string_view line);

// A title or place as the sheet shows it on one line: the same escapes
// resolved, but backslash-n and every line break (CR LF, CR or LF) give one
// space.
std::string PrepareInline(std::string_view text);

// Start and end of an event as the sheet shows them, as written (before any
// zone conversion). Without DTEND the end is the one iCalendar defines:
// DTSTART + DURATION (its days on the clock; EndAfterMs, its exact time, is
// added on the time line), else the next day for a date and the start itself
// for a date-time, in the start's zone. An unset DTSTART (0) gives neither a
// start nor, unless DTEND is written, an end.
struct SheetTimes {
  classlib::TDateTime Start = 0, End = 0;
  std::string_view StartZone, EndZone;
  std::int64_t EndAfterMs = 0;
  bool HasStart = false, HasEnd = false;
};
SheetTimes EventTimes(const vcal::TvEvent& event);

// The zones a TZID of the event can name, the first match winning: the
// VTIMEZONE blocks of its calendar, the last one first, then the event's own
// copy of the calendar's merged vTimeZone.
std::vector<const vcal::TvTimeZone*> FileZones(const vcal::TvEvent& event);

// Replaces the control's content with the sheet of `event`: "Tittel: ",
// every description line as a paragraph of its own after two spaces (one
// such paragraph when there is none), "Hvor: ", "Start: ", "Slutt: " in 13
// points with bold labels, and unless no_credit the 8-point credit line.
// Start and end (EventTimes) are shown in the local time zone unless
// local_time is false; each TZID converts through the zone it names (the
// calendar's VTIMEZONE blocks, see ToLocalTimes). An unset start or end
// shows no date. With details, "AVLYST" comes first for an event called off
// and the lines of AppendDetailLines (sheet/DetailSheet.h) follow "Slutt: ".
void RenderEventSheet(gui::TRichEdit& edit, const vcal::TvEvent& event, const TDateFormats& formats,
                      bool no_credit, bool local_time = true, bool details = false);

// The times of an event that the sheet leaves out: those its file wrote in a
// form that could not be read. Nothing is shown for them, not even an end
// made from the start.
struct TLeftOut {
  bool Start = false, End = false;
};

// The same for several events in one sheet: each event's lines as above, a
// page break (an empty paragraph whose break begins a new page) between two
// events, the credit line once at the end. left_out is empty, or holds one
// entry for each event.
void RenderEventSheets(gui::TRichEdit& edit, std::span<const vcal::TvEvent* const> events,
                       const TDateFormats& formats, bool no_credit, bool local_time = true,
                       bool details = false, std::span<const TLeftOut> left_out = {});

// The sheet RenderEventSheets renders, written as RTF (gui::WriteRtf) to
// `write` while it is rendered: `edit` holds a few paragraphs at a time, so
// that memory does not grow with the number of events, and is left holding
// the sheet's last paragraphs.
void WriteEventSheets(gui::TRichEdit& edit, const classlib::TWriteSink& write,
                      std::span<const vcal::TvEvent* const> events, const TDateFormats& formats,
                      bool no_credit, bool local_time = true, bool details = false,
                      std::span<const TLeftOut> left_out = {});

// Start and end as the sheet shows them after "Start: " and "Slutt: ".
struct SheetTimeTexts {
  std::string Start, End;
};
SheetTimeTexts EventTimeTexts(const vcal::TvEvent& event, const TDateFormats& formats,
                              bool local_time);
// The same for many events at once (texts[i] for events[i]): each zone is
// then read once for all of them.
std::vector<SheetTimeTexts> EventTimeTexts(std::span<const vcal::TvEvent* const> events,
                                           const TDateFormats& formats, bool local_time);

// The start alone, for many events at once: its value at the reader's clock
// (as written without local_time), for putting events in order, and its text
// after "Start: ". Value and text are unset for an event without a start.
struct SheetStart {
  classlib::TDateTime Value = 0;
  std::string Text;
  bool HasStart = false;
};
std::vector<SheetStart> EventStarts(std::span<const vcal::TvEvent* const> events,
                                    const TDateFormats& formats, bool local_time);

}  // namespace evlora
