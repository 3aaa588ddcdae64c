#include "sheet/DetailSheet.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "sheet/EventSheet.h"
#include "sheet/JoinLink.h"
#include "sheet/LocalTime.h"
#include "sheet/RepeatRule.h"
#include "sheet/RichEdit.h"
#include "sheet/ZoneRules.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

using namespace std::string_view_literals;
using classlib::EqualsNoCase;

// A text on one line: line breaks and other control characters give blanks.
std::string OneLine(std::string_view text) {
  std::string out(classlib::Trim(text));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return out;
}

// The address without its "mailto:" (any letter case).
std::string_view AddressOf(std::string_view address) {
  address = classlib::Trim(address);
  if (classlib::StartsWithNoCase(address, "mailto:"sv)) address.remove_prefix(7);
  return address;
}

// "a", "a og b", "a, b og c".
std::string Join(const std::vector<std::string>& parts, std::string_view last = " og ") {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += i + 1 == parts.size() ? last : ", "sv;
    out += parts[i];
  }
  return out;
}

std::string Count(std::int64_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

// A length of time in words: "1 dag", "2 uker", "1 time og 30 minutter".
std::string Amount(std::int64_t days, std::int64_t seconds) {
  std::vector<std::string> parts;
  if (days > 0 && days % 7 == 0 && seconds == 0) return Count(days / 7, "uke", "uker");
  if (days > 0) parts.push_back(Count(days, "dag", "dager"));
  if (seconds >= 3600) parts.push_back(Count(seconds / 3600, "time", "timer"));
  if (seconds % 3600 >= 60) parts.push_back(Count(seconds % 3600 / 60, "minutt", "minutter"));
  if (seconds % 60 > 0) parts.push_back(Count(seconds % 60, "sekund", "sekunder"));
  return Join(parts);
}

std::string ReplyText(const vcal::TvAttendee& a) {
  switch (vcal::ReplyOf(a.PartStat)) {
    case vcal::rpNeedsAction:
      return "ikke svart";
    case vcal::rpAccepted:
      return "godtatt";
    case vcal::rpDeclined:
      return "avslått";
    case vcal::rpTentative:
      return "kanskje";
    case vcal::rpDelegated:
      return "delegert";
    case vcal::rpOther:
      break;
  }
  return OneLine(a.PartStat);
}

// An attachment's name: its file name, else the last part of its link.
std::string AttachmentName(const vcal::TvAttachment& a) {
  if (!classlib::Trim(a.FileName).empty()) return OneLine(a.FileName);
  std::string_view uri = a.Uri;
  uri = uri.substr(0, uri.find_first_of("?#"));
  const std::size_t slash = uri.rfind('/');
  const std::string_view last =
      slash == std::string_view::npos ? std::string_view{} : uri.substr(slash + 1);
  return last.empty() ? std::string("vedlegg") : OneLine(last);
}

// How the sheet names a zone: the TZID's text, an IANA name by its place
// ("Asia/Kuala_Lumpur" gives "Kuala Lumpur").
std::string ZoneName(std::string_view zone) {
  std::string name = vcal::NormalTZID(zone);
  if (const std::size_t slash = name.rfind('/');
      slash != std::string::npos && slash + 1 < name.size()) {
    name.erase(0, slash + 1);
    for (char& c : name)
      if (c == '_') c = ' ';
  }
  return OneLine(name);
}

// "yyyymmddThhmmss", with "Z" for UTC.
bool IsDateTimeText(std::string_view text) {
  if (text.ends_with('Z') || text.ends_with('z')) text.remove_suffix(1);
  if (text.size() != 15 || (text[8] != 'T' && text[8] != 't')) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 8 && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

std::string OffsetText(std::int64_t minutes) {
  const std::int64_t m = minutes < 0 ? -minutes : minutes;
  std::string out = minutes < 0 ? "(UTC-" : "(UTC+";
  out += std::to_string(m / 60 / 10) + std::to_string(m / 60 % 10) + ":";
  out += std::to_string(m % 60 / 10) + std::to_string(m % 60 % 10) + ")";
  return out;
}

// "09:30–09:40 Kuala Lumpur, Singapore (UTC+08:00)": start and end in the
// event's own zone, where that zone's offset at the start differs from the
// reader's; empty otherwise.
std::string ZoneLine(const vcal::TvEvent& event, const TDateFormats& formats) {
  const std::string_view zone = event.DTStartZone();
  if (zone.empty() || zone == "UTC"sv || event.DTStartIsDate() || event.DTStart() == 0) return {};
  const std::optional<std::int64_t> local = WallMilliseconds(event.DTStart());
  if (!local) return {};
  const std::optional<TZoneReading> reading = ZoneReading(zone, *local, FileZones(event));
  if (!reading) return {};
  const std::int64_t own = (*local - reading->Utc) / 60000;
  if (own == (reading->Reader - reading->Utc) / 60000) return {};
  const SheetTimes t = EventTimes(event);
  std::string text = ShortTimeText(t.Start, formats);
  if (t.HasEnd && (t.EndZone.empty() || vcal::SameTZID(t.EndZone, zone))) {
    const classlib::TDateTime end = t.End + static_cast<double>(t.EndAfterMs) / 86400000.0;
    const classlib::DateTimeParts a = classlib::DecodeDateTime(t.Start);
    const classlib::DateTimeParts b = classlib::DecodeDateTime(end);
    if (end == t.Start) {
      // an event that ends when it starts: its start alone
    } else if (a.day_count == b.day_count) {
      text += "–" + ShortTimeText(end, formats);
    } else {
      text = DateTimeText(t.Start, formats) + "–" + DateTimeText(end, formats);
    }
  }
  return text + " " + ZoneName(zone) + " " + OffsetText(own);
}

}  // namespace

bool IsCancelled(const vcal::TvEvent& event) {
  if (event.Cancelled()) return true;
  const auto* events = dynamic_cast<const vcal::TvEventCollection*>(event.Collection());
  const vcal::TvCalendar* calendar = events ? events->Calendar() : nullptr;
  return calendar && EqualsNoCase(classlib::Trim(calendar->Method()), "CANCEL"sv);
}

void AppendCancelledLine(gui::TRichEdit& edit, const vcal::TvEvent& event) {
  if (!IsCancelled(event)) return;
  edit.SelAttributes().Size = 16;
  edit.SelAttributes().Style = gui::fsBold;
  edit.SetSelText("AVLYST\r\n");
}

std::string PersonText(const vcal::TvAttendee& person) {
  std::string name = OneLine(person.CommonName);
  std::string address = OneLine(AddressOf(person.Address));
  // Some writers give the address as the name.
  if (name.empty() || EqualsNoCase(name, address)) return address;
  if (address.empty()) return name;
  return name + " <" + address + ">";
}

std::string AlarmText(const vcal::TvAlarm& alarm,
                      const std::function<std::string(classlib::TDateTime, bool)>& time_text) {
  const std::string_view trigger = classlib::Trim(alarm.Trigger);
  if (alarm.Absolute) {
    if (!IsDateTimeText(trigger)) return OneLine(trigger);
    try {
      return time_text(vcal::VDateToDateTime(trigger),
                       trigger.ends_with('Z') || trigger.ends_with('z'));
    } catch (const std::exception&) {
      return OneLine(trigger);
    }
  }
  const std::string signed_trigger = vcal::SignedDuration(trigger);
  std::string_view d = signed_trigger;
  const bool before = d.starts_with('-');
  if (before || d.starts_with('+')) d.remove_prefix(1);
  vcal::TDuration duration;
  const bool zero = d == "PT0S"sv || d == "PT0M"sv || d == "PT0H"sv || d == "P0D"sv;
  if (!zero && !vcal::ParseDuration(d, duration)) return OneLine(trigger);
  const std::string_view edge = alarm.RelatedEnd ? "slutt"sv : "start"sv;
  if (zero || (duration.Days == 0 && duration.Seconds == 0)) return "ved " + std::string(edge);
  const std::string amount = Amount(duration.Days, duration.Seconds);
  if (before) return alarm.RelatedEnd ? amount + " før slutt" : amount + " før";
  return amount + " etter " + std::string(edge);
}

namespace {

using TimeText = std::function<std::string(classlib::TDateTime, bool)>;

void Insert(gui::TRichEdit& edit, gui::TFontStyles style, const std::string& text) {
  edit.SelAttributes().Size = 13;
  edit.SelAttributes().Style = style;
  edit.SetSelText(text);
}

// "Label: value", the label in bold.
void Line(gui::TRichEdit& edit, std::string_view label, const std::string& value) {
  Insert(edit, gui::fsBold, std::string(label));
  Insert(edit, 0, value + "\r\n");
}

// The organizer, then every other person on a line of their own with their
// reply, whether they may stay away, and whether they are a room.
void AppendPeopleLines(gui::TRichEdit& edit, const vcal::TvEventDetails& d) {
  if (!d.Organizer.empty()) Line(edit, "Arrangør: ", PersonText(d.Organizer));
  const std::string organizer(AddressOf(d.Organizer.Address));
  std::vector<std::string> people;
  for (const vcal::TvAttendee& a : d.Attendees) {
    if (a.empty() || (!organizer.empty() && EqualsNoCase(AddressOf(a.Address), organizer)))
      continue;
    std::string text = PersonText(a) + " (" + ReplyText(a);
    if (EqualsNoCase(classlib::Trim(a.Role), "OPT-PARTICIPANT"sv)) text += ", valgfri";
    const std::string_view kind = classlib::Trim(a.CuType);
    if (EqualsNoCase(kind, "ROOM"sv) || EqualsNoCase(kind, "RESOURCE"sv)) text += ", rom";
    people.push_back(text + ")");
  }
  if (!people.empty()) {
    Line(edit, "Deltakere:", "");
    for (const std::string& p : people) Insert(edit, 0, "  " + p + "\r\n");
  }
}

// The meeting's link, one that can be followed as a link, any other as text.
void AppendJoinLinkLine(gui::TRichEdit& edit, const vcal::TvEvent& event) {
  const std::string link = JoinLinkOf(event);
  if (link.empty()) return;
  Insert(edit, gui::fsBold, "Møtelenke: ");
  if (IsFollowableLink(link)) {
    edit.SelAttributes().Style = 0;
    edit.SetSelLink(link, link);
    Insert(edit, 0, "\r\n");
  } else {
    Insert(edit, 0, OneLine(link) + "\r\n");
  }
}

// The reminders that are switched on, each different text once.
void AppendAlarmLine(gui::TRichEdit& edit, const vcal::TvEventDetails& d,
                     const TimeText& time_text) {
  std::vector<std::string> alarms;
  for (const vcal::TvAlarm& a : d.Alarms) {
    // ACTION:NONE is a reminder switched off (RFC 9074).
    if (EqualsNoCase(classlib::Trim(a.Action), "NONE"sv)) continue;
    std::string text = AlarmText(a, time_text);
    if (!text.empty() && std::find(alarms.begin(), alarms.end(), text) == alarms.end())
      alarms.push_back(std::move(text));
  }
  if (!alarms.empty()) Line(edit, "Påminnelse: ", Join(alarms, ", "));
}

void AppendAttachmentLine(gui::TRichEdit& edit, const vcal::TvEventDetails& d) {
  std::vector<std::string> attachments;
  for (const vcal::TvAttachment& a : d.Attachments) attachments.push_back(AttachmentName(a));
  if (!attachments.empty()) Line(edit, "Vedlegg: ", Join(attachments, ", "));
}

// How an excluded or added date is named: in the reader's zone where its
// own is known, its date alone when its time of day is the start's.
ListedDateText ListedDates(const vcal::TvEvent& event, const TDateFormats& formats,
                           bool local_time) {
  return [&event, &formats, local_time](const vcal::TvExDate& date) {
    const std::string_view text = std::string_view(date.Value).substr(0, date.Value.find('/'));
    classlib::TDateTime values[2] = {event.DTStart(), 0};
    try {
      values[1] = vcal::VDateToDateTime(text);
    } catch (const std::exception&) {
      return std::string(text);
    }
    if (local_time) {
      const std::string_view zones[] = {event.DTStartZone(), date.Zone};
      const std::vector<const vcal::TvTimeZone*> file_zones = FileZones(event);
      ToLocalTimes(values, zones, file_zones, {});
    }
    const auto time_of_day = [](classlib::TDateTime v) { return v - std::floor(v); };
    if (std::abs(time_of_day(values[0]) - time_of_day(values[1])) < 1e-7)
      values[1] = std::floor(values[1]);
    return DateTimeText(values[1], formats);
  };
}

}  // namespace

// The reader's clock: the time now, in UTC.
classlib::TDateTime SystemNow() {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count();
  return FromWallMilliseconds(ms);
}

namespace {

// `now` (UTC) as the clock of the event's start zone reads it: the reader's
// clock for a floating time or an unknown zone.
classlib::TDateTime NowInStartZone(const vcal::TvEvent& event, classlib::TDateTime now) {
  const std::string_view zone = event.DTStartZone();
  if (zone == "UTC"sv) return now;
  const std::optional<std::int64_t> utc = WallMilliseconds(now);
  const std::vector<const vcal::TvTimeZone*> file_zones = FileZones(event);
  if (utc && !zone.empty()) {
    // The zone's offset at now, then at the wall-clock time it gives, so
    // that a change of offset between the two is taken into account.
    std::int64_t local = *utc;
    for (int i = 0; i < 2; ++i) {
      const std::optional<TZoneReading> r = ZoneReading(zone, local, file_zones);
      if (!r) break;
      if (r->Utc == *utc) return FromWallMilliseconds(local);
      local += *utc - r->Utc;
      if (i == 1) return FromWallMilliseconds(local);
    }
  }
  return ToLocalTime(now, "UTC"sv, event.vTimeZone());
}

// The next start at or after now, as the Start line shows it, when the event
// started before now and occurs again; "" otherwise.
std::string NextTimeText(const vcal::TvEvent& event, const TDateFormats& formats, bool local_time,
                         const SheetClock& clock) {
  if (event.DTStart() == 0) return {};
  classlib::TDateTime from = NowInStartZone(event, clock());
  // A day counts as long as it lasts.
  if (event.DTStartIsDate()) from = std::floor(from);
  if (!(event.DTStart() < from)) return {};
  const std::vector<classlib::TDateTime> next =
      vcal::Occurrences(event, from, classlib::EncodeDate(9999, 12, 31), 1);
  if (next.empty()) return {};
  classlib::TDateTime value[] = {next.front()};
  if (local_time) {
    const std::string_view zones[] = {event.DTStartZone()};
    const std::vector<const vcal::TvTimeZone*> file_zones = FileZones(event);
    ToLocalTimes(value, zones, file_zones, {});
  }
  return DateTimeText(value[0], formats);
}

}  // namespace

void AppendDetailLines(gui::TRichEdit& edit, const vcal::TvEvent& event,
                       const TDateFormats& formats, bool local_time, const SheetClock& clock) {
  // A time written in UTC at the reader's hour; any other as written.
  const TimeText time_text = [&](classlib::TDateTime value, bool utc) {
    if (utc && local_time) value = ToLocalTime(value, "UTC", event.vTimeZone());
    return DateTimeText(value, formats);
  };
  // A rule's UNTIL: in UTC, or a time of day in the start's zone, at the
  // reader's hour; a date as written.
  const TimeText until_text = [&](classlib::TDateTime value, bool utc) {
    if (local_time && (utc || value != std::floor(value))) {
      classlib::TDateTime values[] = {value};
      const std::string_view zones[] = {utc ? std::string_view("UTC") : event.DTStartZone()};
      ToLocalTimes(values, zones, FileZones(event), {});
      value = values[0];
    }
    return DateTimeText(value, formats);
  };
  const vcal::TvEventDetails& d = event.Details();
  AppendPeopleLines(edit, d);
  AppendJoinLinkLine(edit, event);
  if (!classlib::Trim(event.Recurrency()).empty() || !d.ExtraRRules.empty() || !d.RDates.empty()) {
    Line(edit, "Gjentas: ",
         OneLine(RepeatWords(event, until_text, ListedDates(event, formats, local_time))));
    if (const std::string next = NextTimeText(event, formats, local_time, clock); !next.empty())
      Line(edit, "Neste gang: ", next);
  }
  AppendAlarmLine(edit, d, time_text);
  AppendAttachmentLine(edit, d);
  if (local_time) {
    if (const std::string zone = ZoneLine(event, formats); !zone.empty()) {
      Line(edit, "Tidssone: ", zone);
    }
  }
}

}  // namespace evlora
