// The details of an invitation (vCal/Details.h) written back: organizer and
// attendees with their replies, join links, excluded dates, reminders and
// linked attachments, as iCalendar 2.0 and as vCalendar 1.0 write them.

#include <algorithm>
#include <cmath>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "vCal/Codecs.h"
#include "vCal/WriterIcal.h"
#include "vCal/WriterText.h"

namespace vcal::writer {
namespace {

using namespace std::string_view_literals;
using classlib::EqualsNoCase;

// A parameter value that is a name or an IANA token: letters, digits, "-".
bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// The person's address as a 2.0 CAL-ADDRESS: a URI as written, else a mail
// address made "mailto:"; "invalid:nomail" for a person without one.
std::string CalAddress(const TvAttendee& person) {
  const std::string_view email = EmailPart(person.Address);
  if (email.empty()) return "invalid:nomail";
  if (SchemeEnd(email) != 0) return std::string(email);
  return "mailto:" + std::string(email);
}

// A parameter value with RFC 6868's escapes (^^, ^', ^n), quoted as needed.
void AppendCaretParam(std::string_view value, std::string& out) {
  std::string escaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c == '^') {
      escaped.append("^^");
    } else if (c == '"') {
      escaped.append("^'");
    } else if (c == '\n' || c == '\r') {
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      escaped.append("^n");
    } else {
      escaped.push_back(c);
    }
  }
  AppendParamValue(escaped, out);
}

void AppendParam(std::string_view name, std::string_view value, std::string& out) {
  if (value.empty()) return;
  out.append(name);
  AppendParamValue(value, out);
}

void AppendTokenParam(std::string_view name, std::string_view value, std::string& out) {
  if (!IsToken(value)) return;
  out.append(name);
  out.append(value);
}

// 2.0's reply for a PartStat of either version.
std::string_view PartStat2(std::string_view partstat) {
  if (partstat.empty()) return {};
  switch (ReplyOf(partstat)) {
    case rpNeedsAction:
      return "NEEDS-ACTION";
    case rpAccepted:
      return "ACCEPTED";
    case rpDeclined:
      return "DECLINED";
    case rpTentative:
      return "TENTATIVE";
    case rpDelegated:
      return "DELEGATED";
    case rpOther:
      break;
  }
  return partstat;  // COMPLETED, IN-PROCESS, X-...: as written, if a token
}

std::string_view Rsvp2(std::string_view rsvp) {
  if (EqualsNoCase(rsvp, "YES"sv) || EqualsNoCase(rsvp, "TRUE"sv)) return "TRUE";
  if (EqualsNoCase(rsvp, "NO"sv) || EqualsNoCase(rsvp, "FALSE"sv)) return "FALSE";
  return {};
}

void WritePerson2(std::string_view property, const TvAttendee& person, std::string& out) {
  std::string line(property);
  if (const std::string_view name = NameOf(person); !name.empty()) {
    line.append(";CN=");
    AppendCaretParam(name, line);
  }
  AppendTokenParam(";CUTYPE=", person.CuType, line);
  // 1.0's roles: OWNER chairs, an ATTENDEE or DELEGATE takes part.
  std::string_view role = person.Role;
  if (EqualsNoCase(role, "OWNER"sv)) role = "CHAIR";
  if (EqualsNoCase(role, "ATTENDEE"sv) || EqualsNoCase(role, "DELEGATE"sv) ||
      EqualsNoCase(role, "ORGANIZER"sv))
    role = property == "ATTENDEE"sv ? "REQ-PARTICIPANT" : "";
  AppendTokenParam(";ROLE=", role, line);
  AppendTokenParam(";PARTSTAT=", PartStat2(person.PartStat), line);
  AppendTokenParam(";RSVP=", Rsvp2(person.Rsvp), line);
  line.push_back(':');
  AppendRaw(CalAddress(person), line);
  AppendFolded(line, out);
}

// A time of the details as 2.0 writes it, with VALUE=DATE or its TZID; a
// period with VALUE=PERIOD.
void AppendZonedValue(std::string_view value, std::string_view zone, std::string& line) {
  if (value.find('/') != std::string_view::npos) line.append(";VALUE=PERIOD");
  if (value.size() == 8) {
    line.append(";VALUE=DATE");
  } else if (!zone.empty() && zone != "UTC"sv) {
    line.append(";TZID=");
    AppendParamValue(NormalTZID(zone), line);
  }
  line.push_back(':');
  AppendRaw(value, line);
}

// A reminder's trigger as 2.0 writes it: a duration, or a moment in UTC; a
// 1.0 alarm's moment, written without a zone, counts from the event's start.
bool Trigger2(const TvAlarm& alarm, const TvEvent& e, std::string& line) {
  if (!alarm.Absolute) {
    if (alarm.RelatedEnd) line.append(";RELATED=END");
    line.push_back(':');
    AppendRaw(SignedDuration(alarm.Trigger), line);
    return true;
  }
  if (alarm.Trigger.ends_with('Z')) {
    line.append(";VALUE=DATE-TIME:");
    AppendRaw(alarm.Trigger, line);
    return true;
  }
  if (e.DTStart() == 0 || alarm.Trigger.size() < 8) return false;
  try {
    const double before = (VDateToDateTime(alarm.Trigger) - e.DTStart()) * 86400;
    line.push_back(':');
    line.append(DurationText(static_cast<std::int64_t>(std::llround(before))));
    return true;
  } catch (const std::exception&) {
    return false;  // not a moment: the reminder is left out
  }
}

void WriteAlarm2(const TvAlarm& alarm, const TvEvent& e, std::string& out) {
  std::string trigger = "TRIGGER";
  if (!Trigger2(alarm, e, trigger)) return;
  // An e-mail reminder needs its recipients, which are not kept: it shows.
  // A reminder switched off (NONE) stays off.
  const bool audio = EqualsNoCase(alarm.Action, "AUDIO"sv);
  const bool off = EqualsNoCase(alarm.Action, "NONE"sv);
  out.append("BEGIN:VALARM\r\nACTION:")
      .append(audio ? "AUDIO"
              : off ? "NONE"
                    : "DISPLAY")
      .append("\r\n");
  AppendFolded(trigger, out);
  if (!audio && !off) {
    std::string line = "DESCRIPTION:";
    AppendText(alarm.Description.empty() ? std::string_view("Reminder") : alarm.Description, line);
    AppendFolded(line, out);
  }
  out.append("END:VALARM\r\n");
}

}  // namespace

std::string_view EmailPart(std::string_view address) {
  address = classlib::Trim(address);
  const std::size_t open = address.rfind('<');
  const std::size_t close = address.rfind('>');
  if (open != std::string_view::npos && close != std::string_view::npos && open < close)
    return classlib::Trim(address.substr(open + 1, close - open - 1));
  return address;
}

std::size_t SchemeEnd(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && ((text[i] | 0x20) >= 'a' && (text[i] | 0x20) <= 'z')) ++i;
  return i >= 2 && i < text.size() && text[i] == ':' ? i + 1 : 0;
}

std::string_view NameOf(const TvAttendee& person) {
  if (!person.CommonName.empty()) return person.CommonName;
  const std::size_t open = person.Address.rfind('<');
  if (open == std::string::npos) return {};
  std::string_view name = classlib::Trim(std::string_view(person.Address).substr(0, open));
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
    name = name.substr(1, name.size() - 2);
  return name;
}

bool SignedDays(std::string_view written, double& days) {
  const std::string signed_text = SignedDuration(written);
  std::string_view text = signed_text;
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  TDuration d;
  if (!ParseDuration(text, d)) return false;
  days = (d.Days + static_cast<double>(d.Seconds) / 86400) * (negative ? -1 : 1);
  return true;
}

std::string DurationText(std::int64_t seconds) {
  std::string text = seconds < 0 ? "-P" : "P";
  std::int64_t s = seconds < 0 ? -seconds : seconds;
  const std::int64_t d = s / 86400;
  s %= 86400;
  if (d != 0) text.append(std::to_string(d)).push_back('D');
  if (s == 0 && d != 0) return text;
  text.push_back('T');
  const std::int64_t h = s / 3600, m = s / 60 % 60, sec = s % 60;
  if (h != 0) text.append(std::to_string(h)).push_back('H');
  if (m != 0 || (h != 0 && sec != 0)) text.append(std::to_string(m)).push_back('M');
  if (sec != 0 || s == 0) text.append(std::to_string(sec)).push_back('S');
  return text;
}

void WriteDetails2(const TvEvent& e, std::string& out) {
  const TvEventDetails& d = e.Details();
  if (d.empty()) return;
  if (!d.Organizer.empty()) WritePerson2("ORGANIZER"sv, d.Organizer, out);
  for (const TvAttendee& a : d.Attendees)
    if (!a.empty()) WritePerson2("ATTENDEE"sv, a, out);
  for (const TvJoinLink& link : d.JoinLinks) {
    std::string line = link.Property;
    if (link.Property == "CONFERENCE"sv) {
      line.append(";VALUE=URI");
      AppendParam(";FEATURE=", link.Feature, line);
      AppendParam(";LABEL=", link.Label, line);
    }
    line.push_back(':');
    AppendRaw(link.Uri, line);
    AppendFolded(line, out);
  }
  for (const auto& [name, dates] : {std::pair{"EXDATE"sv, &d.ExDates}, {"RDATE"sv, &d.RDates}})
    for (const TvExDate& x : *dates) {
      std::string line(name);
      AppendZonedValue(x.Value, x.Zone, line);
      AppendFolded(line, out);
    }
  for (const TvAttachment& a : d.Attachments) {
    if (a.Uri.empty()) continue;  // inline content is not kept
    std::string line = "ATTACH";
    AppendParam(";FMTTYPE=", a.FmtType, line);
    AppendParam(";X-FILENAME=", a.FileName, line);
    line.push_back(':');
    AppendRaw(a.Uri, line);
    AppendFolded(line, out);
  }
  for (const TvAlarm& alarm : d.Alarms) WriteAlarm2(alarm, e, out);
}

}  // namespace vcal::writer
