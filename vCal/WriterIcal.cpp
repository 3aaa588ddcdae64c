// The writer of iCalendar 2.0 (RFC 5545): every content line folded at 75
// octets, text values with the backslash escapes of 2.0, times with the zone
// they were read in and the VTIMEZONE blocks those zones need.

#include "vCal/WriterIcal.h"

#include <cmath>
#include <vector>

#include "classlib/DateTime.h"
#include "classlib/Exceptions.h"
#include "classlib/StringList.h"
#include "vCal/Codecs.h"
#include "vCal/CodecsInternal.h"
#include "vCal/Recurrence.h"
#include "vCal/WriterText.h"
#include "vCal/ZoneRules.h"

namespace vcal::writer {
namespace {

using namespace std::string_view_literals;

// Builds one content line at a time and appends it folded.
class Lines {
 public:
  explicit Lines(std::string& out) : out_(out) {}

  // A line that is never longer than the fold width, as it stands.
  void Short(std::string_view line) { out_.append(line).append("\r\n"); }
  // Starts a line with the property's name; End appends it.
  std::string& Begin(std::string_view name) {
    line_.assign(name);
    return line_;
  }
  void End() { AppendFolded(line_, out_); }
  // The text to append whole lines to.
  std::string& Out() { return out_; }
  void Text(std::string_view name, std::string_view text) {
    Begin(name).push_back(':');
    AppendText(text, line_);
    End();
  }
  void Raw(std::string_view name, std::string_view value) {
    Begin(name).push_back(':');
    AppendRaw(value, line_);
    End();
  }

 private:
  std::string& out_;
  std::string line_;
};

bool IsWholeDay(TDateTime value) { return value == std::floor(value); }

// A rule as an RRULE of 2.0: a vCalendar 1.0 rule (one that names no part
// with "=") in 2.0's grammar where it can be read, any other as written.
void WriteRule(Lines& lines, std::string_view rule) {
  if (rule.find('=') == std::string_view::npos) {
    if (const auto read = ReadRecurrenceRule(rule)) {
      lines.Raw("RRULE"sv, RecurrenceRuleText(*read));
      return;
    }
  }
  lines.Raw("RRULE"sv, rule);
}

// The zones to write: every VTIMEZONE block the calendar holds (the last one
// of each TZID, as the events' TZIDs find them), then the zones the events
// name that only the calendar's or an event's vTimeZone defines.
std::vector<const TvTimeZone*> ZonesToWrite(const TvCalendar& calendar) {
  std::vector<const TvTimeZone*> zones;
  for (int i = 0; i < calendar.vTimeZoneCount(); ++i) {
    const TvTimeZone* zone = &calendar.vTimeZones(i);
    if (!zone->ID().empty() && calendar.FindvTimeZone(zone->ID()) == zone) zones.push_back(zone);
  }
  const auto add = [&](const TvEvent& e, std::string_view tzid) {
    if (tzid.empty() || tzid == "UTC"sv) return;
    const TvTimeZone* zone = ZoneRulesOf(calendar, e, tzid);
    if (!zone) return;
    for (const TvTimeZone* z : zones)
      if (SameTZID(z->ID(), zone->ID())) return;
    zones.push_back(zone);
  };
  const TvEventCollection& events = calendar.vEvents();
  for (int i = 0; i < events.Count(); ++i) {
    add(events[i], events[i].DTStartZone());
    add(events[i], events[i].DTEndZone());
    for (const TvExDate& x : events[i].Details().ExDates) add(events[i], x.Zone);
    for (const TvExDate& x : events[i].Details().RDates) add(events[i], x.Zone);
  }
  return zones;
}

void WriteObservance(Lines& lines, std::string_view kind, const TvTimeZoneOffset& o) {
  std::string& begin = lines.Begin("BEGIN:"sv);
  begin.append(kind);
  lines.End();
  AppendDate(o.DTStart(), lines.Begin("DTSTART:"sv));
  lines.End();
  if (!o.RRule().empty()) lines.Raw("RRULE"sv, o.RRule());
  AppendOffset(o.OffsetFrom(), lines.Begin("TZOFFSETFROM:"sv));
  lines.End();
  AppendOffset(o.OffsetTo(), lines.Begin("TZOFFSETTO:"sv));
  lines.End();
  if (!o.Name().empty()) lines.Text("TZNAME"sv, o.Name());
  lines.Begin("END:"sv).append(kind);
  lines.End();
}

// A block as read: its TZID, URL and the observances it set (a block needs
// one, so a block that set none gets its standard observance as it stands).
void WriteZone(Lines& lines, const TvTimeZone& zone) {
  lines.Short("BEGIN:VTIMEZONE"sv);
  lines.Text("TZID"sv, zone.ID());
  if (!zone.URL().empty()) lines.Raw("TZURL"sv, zone.URL());
  const bool daylight = IsObservanceSet(zone.Daylight());
  if (IsObservanceSet(zone.Standard()) || !daylight)
    WriteObservance(lines, "STANDARD"sv, zone.Standard());
  if (daylight) WriteObservance(lines, "DAYLIGHT"sv, zone.Daylight());
  lines.Short("END:VTIMEZONE"sv);
}

// DTSTART or DTEND: a date as VALUE=DATE, a UTC time with "Z", a zoned time
// with its TZID, a floating time as it stands.
void WriteTime(Lines& lines, std::string_view name, TDateTime value, std::string_view zone,
               bool date) {
  std::string& line = lines.Begin(name);
  if (date) {
    line.append(";VALUE=DATE:");
    AppendDate(value, line);
    line.resize(line.size() - 7);  // "Thhmmss"
  } else if (zone == "UTC"sv) {
    line.push_back(':');
    AppendDate(value, line);
    line.push_back('Z');
  } else {
    if (!zone.empty()) {
      line.append(";TZID=");
      AppendParamValue(NormalTZID(zone), line);
    }
    line.push_back(':');
    AppendDate(value, line);
  }
  lines.End();
}

// The alarm of 1.0 (a moment, a snooze of five minutes twice, a text) as a
// display alarm that many minutes before the start.
void WriteAlarm(Lines& lines, const TvEvent& e) {
  if (e.AlarmMessage().empty() || e.AlarmTime() == 0 || e.DTStart() == 0) return;
  const auto before =
      static_cast<std::int64_t>(std::llround((e.AlarmTime() - e.DTStart()) * 86400));
  lines.Short("BEGIN:VALARM"sv);
  lines.Short("ACTION:DISPLAY"sv);
  lines.Text("DESCRIPTION"sv, e.AlarmMessage());
  lines.Raw("TRIGGER"sv, DurationText(before));
  lines.Short("DURATION:PT5M"sv);
  lines.Short("REPEAT:2"sv);
  lines.Short("END:VALARM"sv);
}

// DTSTART, then DTEND, or the DURATION as read for an event without an end.
void WriteTimes(Lines& lines, const TvEvent& e) {
  const bool date = WrittenAsDate(e);
  WriteTime(lines, "DTSTART"sv, e.DTStart(), e.DTStartZone(), date);
  TDuration duration;
  if (e.DTEnd() != 0) {
    WriteTime(lines, "DTEND"sv, e.DTEnd(), e.DTEndZone(), date);
  } else if (ParseDuration(e.Duration(), duration)) {
    lines.Raw("DURATION"sv, classlib::Trim(e.Duration()));
  }
}

void WriteCategories(Lines& lines, TvEventCategories categories) {
  std::string& line = lines.Begin("CATEGORIES:"sv);
  bool first = true;
  for (int c = 0; c < kCategoryCount; ++c) {
    const auto category = static_cast<TvEventCategory>(c);
    if (!categories.Contains(category)) continue;
    if (!first) line.push_back(',');
    line.append(CategoryToStr(category));
    first = false;
  }
  lines.End();
}

void WriteEvent(Lines& lines, const TvEvent& e, std::string_view stamp) {
  lines.Short("BEGIN:VEVENT"sv);
  if (e.UID().empty()) {
    lines.Raw("UID"sv, GeneratedUID(e));
  } else {
    lines.Text("UID"sv, e.UID());
  }
  lines.Begin("DTSTAMP:"sv).append(stamp);
  lines.End();
  WriteTimes(lines, e);
  if (e.Priority() >= 0 && e.Priority() <= 9) {
    lines.Begin("PRIORITY:"sv).append(std::to_string(e.Priority()));
    lines.End();
  }
  if (e.Cancelled()) {
    lines.Short("STATUS:CANCELLED"sv);
  } else if (const std::string_view status = StatusKeyword(e.Status()); !status.empty()) {
    lines.Begin("STATUS:"sv).append(status);
    lines.End();
  }
  lines.Begin("CLASS:"sv).append(ClassToStr(e.Classification()));
  lines.End();
  lines.Text("SUMMARY"sv, e.Summary());
  lines.Begin("TRANSP:"sv).append(TranspKeyword(e.Transp()));
  lines.End();
  if (!e.URL().empty()) lines.Raw("URL"sv, e.URL());
  if (!e.Location().empty()) lines.Text("LOCATION"sv, e.Location());
  for (const std::string& rule : e.Details().ExtraRRules)
    if (!rule.empty()) WriteRule(lines, rule);
  if (!e.Recurrency().empty()) WriteRule(lines, e.Recurrency());
  if (!e.Categories().Empty()) WriteCategories(lines, e.Categories());
  // One line per resource (the property may stand more than once), so that
  // a reader that splits a value at ";" gets each back as it was.
  for (const std::string& resource : e.Resources().Lines())
    if (!resource.empty()) lines.Text("RESOURCES"sv, resource);
  if (const auto& description = e.Description().Lines(); !description.empty()) {
    std::string& line = lines.Begin("DESCRIPTION:"sv);
    for (std::size_t i = 0; i < description.size(); ++i) {
      if (i != 0) line.append("\\n");
      AppendText(description[i], line);
    }
    lines.End();
  }
  WriteAlarm(lines, e);
  WriteDetails2(e, lines.Out());
  lines.Short("END:VEVENT"sv);
}

}  // namespace

void AppendDate(TDateTime value, std::string& out) {
  if (const classlib::DateTimeParts p = classlib::DecodeDateTime(value); p.valid && p.year > 9999)
    throw classlib::EConvertError(classlib::msg::kDateBeyond9999);
  AppendVDate(value, out);
}

bool WrittenAsDate(const TvEvent& e) {
  // An end written in a zone is a time, whatever its start: as a date it
  // would lose its instant.
  return e.DTStartIsDate() && IsWholeDay(e.DTStart()) &&
         (e.DTEnd() == 0 || (IsWholeDay(e.DTEnd()) && e.DTEndZone().empty()));
}

void AppendTime1(const TvCalendar& calendar, const TvEvent& event, TDateTime value,
                 std::string_view zone, std::string& out) {
  if (const std::optional<TDateTime> utc = TimeToUtc(calendar, event, value, zone)) {
    AppendDate(*utc, out);
    out.push_back('Z');
  } else {
    AppendDate(value, out);
  }
}

void WriteCalendar2(const TvCalendar& calendar, std::string& out) {
  Lines lines(out);
  lines.Short("VERSION:2.0"sv);
  lines.Text("PRODID"sv, calendar.ProdID().empty() ? ComponentProdID() : calendar.ProdID());
  if (!calendar.Method().empty()) lines.Raw("METHOD"sv, calendar.Method());
  for (const TvTimeZone* zone : ZonesToWrite(calendar)) WriteZone(lines, *zone);
  const std::string stamp = UtcNow();
  const TvEventCollection& events = calendar.vEvents();
  for (int i = 0; i < events.Count(); ++i) WriteEvent(lines, events[i], stamp);
}

}  // namespace vcal::writer
