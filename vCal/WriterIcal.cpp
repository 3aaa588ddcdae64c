// The writer of iCalendar 2.0 (RFC 5545): every content line folded at 75
// octets, text values with the backslash escapes of 2.0, times with the zone
// they were read in and the VTIMEZONE blocks those zones need.

#include "vCal/WriterIcal.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "classlib/Ascii.h"
#include "classlib/DateTime.h"
#include "classlib/Exceptions.h"
#include "classlib/StringList.h"
#include "vCal/Codecs.h"
#include "vCal/CodecsInternal.h"
#include "vCal/Recurrence.h"
#include "vCal/SystemZones.h"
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

// A zone the events name that no block of the calendar defines, with the
// years of the times written in it.
struct NamedZone {
  std::string TZID;
  int First = 0, Last = 0;
};

// The year of a time; 0 for none.
int YearOf(TDateTime value) {
  const classlib::DateTimeParts p = classlib::DecodeDateTime(value);
  return p.valid && value != 0 ? p.year : 0;
}

// The year of an excluded date as written ("20240115T090000"); 0 for none.
int YearOf(std::string_view value) {
  if (value.size() < 8 ||
      value.substr(0, 4).find_first_not_of("0123456789") != std::string_view::npos)
    return 0;
  return (value[0] - '0') * 1000 + (value[1] - '0') * 100 + (value[2] - '0') * 10 +
         (value[3] - '0');
}

// Counts `year` as one of the years of the zone `tzid` in `named`.
void AddNamedZone(std::vector<NamedZone>& named, std::string_view tzid, int year) {
  if (year <= 0) return;
  for (NamedZone& z : named) {
    if (!SameTZID(z.TZID, tzid)) continue;
    z.First = std::min(z.First, year);
    z.Last = std::max(z.Last, year);
    return;
  }
  named.push_back({std::string(tzid), year, year});
}

// The zones to write: every VTIMEZONE block the calendar holds (the last one
// of each TZID, as the events' TZIDs find them), then the zones the events
// name that only the calendar's or an event's vTimeZone defines; the zones
// they name without rules in `named`.
std::vector<const TvTimeZone*> ZonesToWrite(const TvCalendar& calendar,
                                            std::vector<NamedZone>& named) {
  std::vector<const TvTimeZone*> zones;
  for (int i = 0; i < calendar.vTimeZoneCount(); ++i) {
    const TvTimeZone* zone = &calendar.vTimeZones(i);
    if (!zone->ID().empty() && calendar.FindvTimeZone(zone->ID()) == zone) zones.push_back(zone);
  }
  const auto add = [&](const TvEvent& e, std::string_view tzid, int year) {
    if (tzid.empty() || tzid == "UTC"sv) return;
    const TvTimeZone* zone = ZoneRulesOf(calendar, e, tzid);
    if (!zone) {
      AddNamedZone(named, tzid, year);
      return;
    }
    for (const TvTimeZone* z : zones)
      if (SameTZID(z->ID(), zone->ID())) return;
    zones.push_back(zone);
  };
  const TvEventCollection& events = calendar.vEvents();
  for (int i = 0; i < events.Count(); ++i) {
    const TvEvent& e = events[i];
    add(e, e.DTStartZone(), YearOf(e.DTStart()));
    add(e, e.DTEndZone(), YearOf(e.DTEnd()));
    for (const TvExDate& x : e.Details().ExDates) add(e, x.Zone, YearOf(x.Value));
    for (const TvExDate& x : e.Details().RDates) add(e, x.Zone, YearOf(x.Value));
  }
  return zones;
}

// An offset in seconds as TZOFFSETFROM and TZOFFSETTO write it: "+0100", and
// "+004308" where it has seconds (the local mean time of old years).
void AppendOffsetSeconds(std::int32_t seconds, std::string& out) {
  AppendOffset(seconds / 60, out);
  if (seconds % 60 == 0) return;
  const int s = seconds < 0 ? -(seconds % 60) : seconds % 60;
  out.push_back(static_cast<char>('0' + s / 10));
  out.push_back(static_cast<char>('0' + s % 10));
}

// A zone the calendar only names, as the system's database has it.
void WriteSystemZone(Lines& lines, std::string_view tzid,
                     const std::vector<TZoneObservance>& observances) {
  lines.Short("BEGIN:VTIMEZONE"sv);
  lines.Text("TZID"sv, NormalTZID(tzid));
  const auto wall = [](std::int64_t seconds, std::string& out) {
    AppendDate(FromWallMilliseconds(seconds * 1000), out);
  };
  for (const TZoneObservance& o : observances) {
    const std::string_view kind = o.Daylight ? "DAYLIGHT"sv : "STANDARD"sv;
    lines.Begin("BEGIN:"sv).append(kind);
    lines.End();
    wall(o.Start, lines.Begin("DTSTART:"sv));
    lines.End();
    if (!o.RRule.empty()) lines.Raw("RRULE"sv, o.RRule);
    if (!o.RDates.empty()) {
      std::string& line = lines.Begin("RDATE:"sv);
      for (std::size_t i = 0; i < o.RDates.size(); ++i) {
        if (i != 0) line.push_back(',');
        wall(o.RDates[i], line);
      }
      lines.End();
    }
    AppendOffsetSeconds(o.OffsetFrom, lines.Begin("TZOFFSETFROM:"sv));
    lines.End();
    AppendOffsetSeconds(o.OffsetTo, lines.Begin("TZOFFSETTO:"sv));
    lines.End();
    if (!o.Name.empty()) lines.Text("TZNAME"sv, o.Name);
    lines.Begin("END:"sv).append(kind);
    lines.End();
  }
  lines.Short("END:VTIMEZONE"sv);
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

// One rule of the event as 2.0 wants it: a vCalendar 1.0 rule (one that
// names no part with "=") in 2.0's grammar where it can be read; an UNTIL in
// local time under a start in a zone in UTC at the same instant, where the
// zone is known. Any other rule as written.
std::string RuleText(const TvCalendar& calendar, const TvEvent& e, std::string rule) {
  if (rule.find('=') == std::string::npos) {
    if (const auto read = ReadRecurrenceRule(rule)) rule = RecurrenceRuleText(*read);
  }
  const std::string_view zone = e.DTStartZone();
  if (zone.empty() || zone == "UTC"sv) return rule;
  std::size_t at = 0;
  while (at < rule.size() &&
         !classlib::StartsWithNoCase(std::string_view(rule).substr(at), "UNTIL="))
    at = std::min(rule.find(';', at), rule.size() - 1) + 1;
  if (at >= rule.size()) return rule;
  at += 6;
  const std::size_t end = std::min(rule.find(';', at), rule.size());
  const std::string_view until = std::string_view(rule).substr(at, end - at);
  if (until.size() != 15 || (until[8] != 'T' && until[8] != 't') ||
      until.find_first_not_of("0123456789Tt") != std::string_view::npos)
    return rule;
  TDateTime local = 0;
  try {
    local = VDateToDateTime(until);
  } catch (const std::exception&) {
    return rule;  // not a time: kept as written
  }
  std::optional<TDateTime> utc = TimeToUtc(calendar, e, local, zone);
  if (const std::optional<std::int64_t> wall = WallMilliseconds(local);
      !utc && wall && !ZoneRulesOf(calendar, e, zone)) {
    if (const std::optional<std::int64_t> ms = SystemZoneToUtc(zone, *wall))
      utc = FromWallMilliseconds(*ms);
  }
  if (!utc) return rule;
  std::string text;
  AppendDate(*utc, text);
  rule.replace(at, until.size(), text + 'Z');
  return rule;
}

void WriteEvent(Lines& lines, const TvCalendar& calendar, const TvEvent& e,
                std::string_view stamp) {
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
    if (!rule.empty()) lines.Raw("RRULE"sv, RuleText(calendar, e, rule));
  if (!e.Recurrency().empty()) lines.Raw("RRULE"sv, RuleText(calendar, e, e.Recurrency()));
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
  std::vector<NamedZone> named;
  for (const TvTimeZone* zone : ZonesToWrite(calendar, named)) WriteZone(lines, *zone);
  // A zone the events only name is written from the system's database,
  // under the TZID they name it by; one no database knows stays as named.
  for (const NamedZone& zone : named) {
    const std::vector<TZoneObservance> observances =
        SystemZoneObservances(zone.TZID, zone.First, zone.Last);
    if (!observances.empty()) WriteSystemZone(lines, zone.TZID, observances);
  }
  const std::string stamp = UtcNow();
  const TvEventCollection& events = calendar.vEvents();
  for (int i = 0; i < events.Count(); ++i) WriteEvent(lines, calendar, events[i], stamp);
}

}  // namespace vcal::writer
