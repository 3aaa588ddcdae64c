#include "sheet/EventSheet.h"

#include <vector>

#include "classlib/StringList.h"
#include "sheet/DetailSheet.h"
#include "sheet/LocalTime.h"
#include "sheet/RichEdit.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

// Resolves the text escapes of calendar values in one pass from left to
// right: backslash-n (either case) gives line_break, backslash-comma a comma,
// backslash-semicolon a semicolon, two backslashes one. Any other backslash
// stays as written.
std::string ResolveEscapes(std::string_view text, std::string_view line_break) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == '\\' && (next == 'n' || next == 'N')) {
      out += line_break;
      ++i;
    } else if (c == '\\' && (next == ',' || next == ';' || next == '\\')) {
      out += next;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::vector<const vcal::TvTimeZone*> FileZones(const vcal::TvEvent& event) {
  std::vector<const vcal::TvTimeZone*> zones;
  const auto* events = dynamic_cast<const vcal::TvEventCollection*>(event.Collection());
  if (const vcal::TvCalendar* calendar = events ? events->Calendar() : nullptr) {
    for (int i = calendar->vTimeZoneCount() - 1; i >= 0; --i)
      zones.push_back(&calendar->vTimeZones(i));
  }
  zones.push_back(&event.vTimeZone());
  return zones;
}

SheetTimes EventTimes(const vcal::TvEvent& event) {
  SheetTimes t;
  t.Start = event.DTStart();
  t.StartZone = event.DTStartZone();
  t.HasStart = t.Start != 0;
  t.End = event.DTEnd();
  t.EndZone = event.DTEndZone();
  t.HasEnd = t.End != 0;
  if (t.HasEnd || !t.HasStart) return t;
  // No DTEND: DTSTART + DURATION; else a date lasts one day and a date-time
  // ends when it starts (RFC 5545 3.6.1).
  t.HasEnd = true;
  t.EndZone = t.StartZone;
  vcal::TDuration duration;
  if (vcal::ParseDuration(event.Duration(), duration)) {
    t.End = t.Start + duration.Days;
    t.EndAfterMs = duration.Seconds * 1000;
  } else {
    t.End = t.Start + (event.DTStartIsDate() ? 1 : 0);
  }
  return t;
}

std::string PrepareDescription(std::string_view line) {
  return std::string(classlib::Trim(ResolveEscapes(line, "\r\n  ")));
}

std::string PrepareInline(std::string_view text) {
  std::string out = ResolveEscapes(text, " ");
  std::size_t to = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
    out[to++] = out[i] == '\r' || out[i] == '\n' ? ' ' : out[i];
  }
  out.resize(to);
  return out;
}

SheetTimeTexts EventTimeTexts(const vcal::TvEvent& event, const TDateFormats& formats,
                              bool local_time) {
  // Start and end together: a zone they share is looked up once. Without
  // local times the zones are left out, and a duration's exact time is
  // added on the clock.
  const SheetTimes t = EventTimes(event);
  classlib::TDateTime times[] = {t.Start, t.End};
  std::string_view zones[] = {t.StartZone, t.EndZone};
  if (!local_time) zones[0] = zones[1] = {};
  const std::int64_t after[] = {0, t.EndAfterMs};
  ToLocalTimes(times, zones, FileZones(event), after);
  return {t.HasStart ? DateTimeText(times[0], formats) : std::string(),
          t.HasEnd ? DateTimeText(times[1], formats) : std::string()};
}

namespace {

// Appends the lines of one event at the end of the control.
void AppendEventLines(gui::TRichEdit& edit, const vcal::TvEvent& event, const TDateFormats& formats,
                      bool local_time, bool details) {
  using gui::fsBold;
  const auto insert = [&edit](int size, gui::TFontStyles style, const std::string& text) {
    edit.SelAttributes().Size = size;
    edit.SelAttributes().Style = style;
    edit.SetSelText(text);
  };
  if (details) AppendCancelledLine(edit, event);
  insert(13, fsBold, "Tittel: ");
  insert(13, 0, PrepareInline(event.Summary()) + "\r\n");
  // Every description line, or one empty paragraph when there is none.
  const auto& description = event.Description().Lines();
  if (description.empty()) edit.Lines().Add("  ");
  for (const std::string& line : description) edit.Lines().Add("  " + PrepareDescription(line));
  insert(13, fsBold, "Hvor: ");
  insert(13, 0, PrepareInline(event.Location()) + "\r\n");
  const SheetTimeTexts times = EventTimeTexts(event, formats, local_time);
  insert(13, fsBold, "Start: ");
  insert(13, 0, times.Start + "\r\n");
  insert(13, fsBold, "Slutt: ");
  insert(13, 0, times.End + "\r\n");
  if (details) AppendDetailLines(edit, event, formats, local_time);
}

}  // namespace

void RenderEventSheets(gui::TRichEdit& edit, std::span<const vcal::TvEvent* const> events,
                       const TDateFormats& formats, bool no_credit, bool local_time, bool details) {
  edit.Clear();
  edit.SetSelStart(edit.GetTextLen());
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i > 0) edit.AddPageBreak();
    AppendEventLines(edit, *events[i], formats, local_time, details);
  }
  if (!no_credit) {
    edit.SelAttributes().Size = 8;
    edit.SetSelText("\r\n\r\nvCal converter - from " + std::string(kMakerUrl));
  }
}

void RenderEventSheet(gui::TRichEdit& edit, const vcal::TvEvent& event, const TDateFormats& formats,
                      bool no_credit, bool local_time, bool details) {
  const vcal::TvEvent* const events[] = {&event};
  RenderEventSheets(edit, events, formats, no_credit, local_time, details);
}

}  // namespace evlora
