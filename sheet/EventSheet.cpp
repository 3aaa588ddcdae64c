#include "sheet/EventSheet.h"

#include <algorithm>
#include <vector>

#include "classlib/StringList.h"
#include "sheet/DetailSheet.h"
#include "sheet/LocalTime.h"
#include "sheet/RichEdit.h"
#include "sheet/Rtf.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

// Appends `text` to `out` with the text escapes of calendar values resolved
// in one pass from left to right: backslash-n (either case) gives
// line_break, backslash-comma a comma, backslash-semicolon a semicolon, two
// backslashes one. Any other backslash stays as written.
void AppendResolved(std::string& out, std::string_view text, std::string_view line_break) {
  for (std::size_t i = 0; i < text.size();) {
    // The text up to the next backslash goes over in one piece.
    const std::size_t slash = std::min(text.find('\\', i), text.size());
    out.append(text.data() + i, slash - i);
    if (slash == text.size()) break;
    const char next = slash + 1 < text.size() ? text[slash + 1] : '\0';
    if (next == 'n' || next == 'N') {
      out += line_break;
      i = slash + 2;
    } else if (next == ',' || next == ';' || next == '\\') {
      out += next;
      i = slash + 2;
    } else {
      out += '\\';
      i = slash + 1;
    }
  }
}

// Appends a description line as the sheet shows it (PrepareDescription)
// to `out`, resolved and trimmed in place.
void AppendDescription(std::string& out, std::string_view line) {
  const std::size_t from = out.size();
  AppendResolved(out, line, "\r\n  ");
  const std::string_view added = classlib::Trim(std::string_view(out).substr(from));
  const std::size_t begin = static_cast<std::size_t>(added.data() - out.data());
  out.erase(begin + added.size());
  out.erase(from, begin - from);
}

// Appends FileZones(event) to `zones`.
void AppendFileZones(std::vector<const vcal::TvTimeZone*>& zones, const vcal::TvEvent& event) {
  const auto* events = dynamic_cast<const vcal::TvEventCollection*>(event.Collection());
  if (const vcal::TvCalendar* calendar = events ? events->Calendar() : nullptr) {
    for (int i = calendar->vTimeZoneCount() - 1; i >= 0; --i)
      zones.push_back(&calendar->vTimeZones(i));
  }
  zones.push_back(&event.vTimeZone());
}

}  // namespace

std::vector<const vcal::TvTimeZone*> FileZones(const vcal::TvEvent& event) {
  std::vector<const vcal::TvTimeZone*> zones;
  AppendFileZones(zones, event);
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
  std::string out;
  out.reserve(line.size());
  AppendDescription(out, line);
  return out;
}

std::string PrepareInline(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendResolved(out, text, " ");
  // Most titles and places hold no line break.
  if (out.find('\r') == std::string::npos && out.find('\n') == std::string::npos) return out;
  std::size_t to = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
    out[to++] = out[i] == '\r' || out[i] == '\n' ? ' ' : out[i];
  }
  out.resize(to);
  return out;
}

namespace {

// Every event's start, and with `ends` its end, at the reader's clock: all
// together, so that a zone they share is looked up once. Without local times
// the zones are left out, and a duration's exact time is added on the clock.
// values holds `per_event` entries for each event, its start first.
struct TConvertedTimes {
  std::vector<SheetTimes> times;
  std::vector<classlib::TDateTime> values;
};
TConvertedTimes ConvertTimes(std::span<const vcal::TvEvent* const> events, bool local_time,
                             bool ends) {
  const std::size_t n = events.size();
  const std::size_t per_event = ends ? 2 : 1;
  TConvertedTimes c{std::vector<SheetTimes>(n), std::vector<classlib::TDateTime>(per_event * n)};
  // Every event's FileZones one after another, event i's from last[i - 1].
  std::vector<const vcal::TvTimeZone*> file_zones;
  std::vector<std::size_t> last(n);
  std::vector<std::string_view> zones(per_event * n);
  std::vector<std::int64_t> after(per_event * n);
  std::vector<std::span<const vcal::TvTimeZone* const>> zones_of(per_event * n);
  for (std::size_t i = 0; i < n; ++i) {
    const SheetTimes& t = c.times[i] = EventTimes(*events[i]);
    AppendFileZones(file_zones, *events[i]);
    last[i] = file_zones.size();
    c.values[per_event * i] = t.Start;
    if (local_time) zones[per_event * i] = t.StartZone;
    if (ends) {
      c.values[2 * i + 1] = t.End;
      if (local_time) zones[2 * i + 1] = t.EndZone;
      after[2 * i + 1] = t.EndAfterMs;
    }
  }
  for (std::size_t i = 0, begin = 0; i < n; begin = last[i++]) {
    const auto own = std::span(file_zones).subspan(begin, last[i] - begin);
    for (std::size_t k = 0; k < per_event; ++k) zones_of[per_event * i + k] = own;
  }
  ToLocalTimes(c.values, zones, zones_of, after);
  return c;
}

}  // namespace

std::vector<SheetTimeTexts> EventTimeTexts(std::span<const vcal::TvEvent* const> events,
                                           const TDateFormats& formats, bool local_time) {
  const TConvertedTimes c = ConvertTimes(events, local_time, true);
  std::vector<SheetTimeTexts> texts(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (c.times[i].HasStart) texts[i].Start = DateTimeText(c.values[2 * i], formats);
    if (c.times[i].HasEnd) texts[i].End = DateTimeText(c.values[2 * i + 1], formats);
  }
  return texts;
}

std::vector<SheetStart> EventStarts(std::span<const vcal::TvEvent* const> events,
                                    const TDateFormats& formats, bool local_time) {
  const TConvertedTimes c = ConvertTimes(events, local_time, false);
  std::vector<SheetStart> starts(events.size());
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (!c.times[i].HasStart) continue;
    starts[i] = {c.values[i], DateTimeText(c.values[i], formats), true};
  }
  return starts;
}

SheetTimeTexts EventTimeTexts(const vcal::TvEvent& event, const TDateFormats& formats,
                              bool local_time) {
  const vcal::TvEvent* const events[] = {&event};
  return std::move(EventTimeTexts(events, formats, local_time).front());
}

namespace {

// Appends the lines of one event at the end of the control. Each value and
// its line break are inserted one after the other, never joined first.
void AppendEventLines(gui::TRichEdit& edit, const vcal::TvEvent& event, const SheetTimeTexts& times,
                      TLeftOut left_out, bool details, const TDateFormats& formats,
                      bool local_time) {
  using gui::fsBold;
  const auto label = [&edit](std::string_view text) {
    edit.SelAttributes().Size = 13;
    edit.SelAttributes().Style = fsBold;
    edit.SetSelText(text);
  };
  const auto line = [&edit](std::string_view text) {
    edit.SelAttributes().Size = 13;
    edit.SelAttributes().Style = 0;
    edit.SetSelText(text);
    edit.SetSelText("\r\n");
  };
  if (details) AppendCancelledLine(edit, event);
  label("Tittel: ");
  line(PrepareInline(event.Summary()));
  // Every description line, or one empty paragraph when there is none.
  const auto& description = event.Description().Lines();
  if (description.empty()) edit.Lines().Add("  ");
  std::string indented;
  for (const std::string& text : description) {
    indented.assign("  ");
    AppendDescription(indented, text);
    edit.Lines().Add(indented);
  }
  label("Hvor: ");
  line(PrepareInline(event.Location()));
  label("Start: ");
  line(left_out.Start ? std::string_view() : times.Start);
  label("Slutt: ");
  line(left_out.End ? std::string_view() : times.End);
  if (details) AppendDetailLines(edit, event, formats, local_time);
}

}  // namespace

namespace {

// RenderEventSheets, calling after_event() once each event's lines are in.
template <class AfterEvent>
void RenderEvents(gui::TRichEdit& edit, std::span<const vcal::TvEvent* const> events,
                  const TDateFormats& formats, bool no_credit, bool local_time, bool details,
                  std::span<const TLeftOut> left_out, AfterEvent&& after_event) {
  edit.Clear();
  edit.SetSelStart(edit.GetTextLen());
  const std::vector<SheetTimeTexts> times = EventTimeTexts(events, formats, local_time);
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (i > 0) edit.AddPageBreak();
    AppendEventLines(edit, *events[i], times[i], i < left_out.size() ? left_out[i] : TLeftOut{},
                     details, formats, local_time);
    after_event();
  }
  if (!no_credit) {
    edit.SelAttributes().Size = 8;
    edit.SetSelText("\r\n\r\nvCal converter - from " + std::string(kMakerUrl));
  }
}

}  // namespace

void RenderEventSheets(gui::TRichEdit& edit, std::span<const vcal::TvEvent* const> events,
                       const TDateFormats& formats, bool no_credit, bool local_time, bool details,
                       std::span<const TLeftOut> left_out) {
  // Each event's paragraphs: title, description lines (one at least), place,
  // start, end, and the page break before every event but the first.
  std::size_t paragraphs = 4;
  for (const vcal::TvEvent* event : events)
    paragraphs += 5 + std::max<std::size_t>(event->Description().Lines().size(), 1);
  // A description line may break into more: twice the count leaves room for
  // them, and room never written to costs no memory.
  edit.ReserveParagraphs(2 * paragraphs);
  RenderEvents(edit, events, formats, no_credit, local_time, details, left_out, [] {});
}

void WriteEventSheets(gui::TRichEdit& edit, const classlib::TWriteSink& write,
                      std::span<const vcal::TvEvent* const> events, const TDateFormats& formats,
                      bool no_credit, bool local_time, bool details,
                      std::span<const TLeftOut> left_out) {
  gui::TRtfWriter rtf(edit.Font.Name);
  std::vector<gui::TParagraph> done;
  RenderEvents(edit, events, formats, no_credit, local_time, details, left_out, [&] {
    edit.TakeParagraphs(done);
    rtf.Add(done);
    rtf.Flush(write);
  });
  rtf.End(edit.Paragraphs());
  rtf.Flush(write, /*all=*/true);
}

void RenderEventSheet(gui::TRichEdit& edit, const vcal::TvEvent& event, const TDateFormats& formats,
                      bool no_credit, bool local_time, bool details) {
  const vcal::TvEvent* const events[] = {&event};
  RenderEventSheets(edit, events, formats, no_credit, local_time, details);
}

}  // namespace evlora
