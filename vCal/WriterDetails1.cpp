// The details of an invitation written as vCalendar 1.0 writes them: every
// person as an ATTENDEE line (the organizer with ROLE=ORGANIZER) whose value
// is the name and the mail address, excluded and added dates in one EXDATE and one RDATE list, and
// reminders as AALARM and DALARM lines.

#include <cmath>
#include <utility>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "vCal/Codecs.h"
#include "vCal/CodecsInternal.h"
#include "vCal/WriterIcal.h"
#include "vCal/WriterText.h"

namespace vcal::writer {
namespace {

using namespace std::string_view_literals;
using classlib::EqualsNoCase;

// 1.0's role for a role of either version.
std::string_view Role1(std::string_view role) {
  for (const std::string_view r : {"ATTENDEE"sv, "ORGANIZER"sv, "OWNER"sv, "DELEGATE"sv})
    if (EqualsNoCase(role, r)) return r;
  if (EqualsNoCase(role, "CHAIR"sv)) return "OWNER";
  constexpr std::string_view kParticipant = "-PARTICIPANT";
  if (role.size() > kParticipant.size() &&
      EqualsNoCase(role.substr(role.size() - kParticipant.size()), kParticipant))
    return "ATTENDEE";
  return {};
}

// 1.0's status of a person for a reply of either version.
std::string_view Status1(std::string_view partstat) {
  if (EqualsNoCase(partstat, "NEEDS-ACTION"sv)) return "NEEDS ACTION";
  for (const std::string_view s : {"ACCEPTED"sv, "NEEDS ACTION"sv, "SENT"sv, "TENTATIVE"sv,
                                   "CONFIRMED"sv, "DECLINED"sv, "COMPLETED"sv, "DELEGATED"sv})
    if (EqualsNoCase(partstat, s)) return s;
  return {};
}

std::string_view Rsvp1(std::string_view rsvp) {
  if (EqualsNoCase(rsvp, "YES"sv) || EqualsNoCase(rsvp, "TRUE"sv)) return "YES";
  if (EqualsNoCase(rsvp, "NO"sv) || EqualsNoCase(rsvp, "FALSE"sv)) return "NO";
  return {};
}

void AppendParam1(std::string_view name, std::string_view value, std::string& out) {
  if (value.empty()) return;
  out.append(name);
  out.append(value);
}

// "Kari Nordmann <kari@example.no>", or the address or the name alone.
void WritePerson1(const TvAttendee& person, bool organizer, std::string& out) {
  out.append("ATTENDEE");
  AppendParam1(";ROLE=", organizer ? "ORGANIZER"sv : Role1(person.Role), out);
  AppendParam1(";STATUS=", Status1(person.PartStat), out);
  AppendParam1(";RSVP=", Rsvp1(person.Rsvp), out);
  out.push_back(':');
  std::string_view email = EmailPart(person.Address);
  if (const std::size_t scheme = SchemeEnd(email);
      scheme != 0 && EqualsNoCase(email.substr(0, scheme), "mailto:"sv))
    email.remove_prefix(scheme);
  const std::string_view name = NameOf(person);
  if (name.empty() || email.empty()) {
    AppendRaw(name.empty() ? email : name, out);
  } else {
    AppendRaw(name, out);
    out.append(" <");
    AppendRaw(email, out);
    out.push_back('>');
  }
  out.append("\r\n");
}

// A moment of the details written as text ("20240105T090000", with "Z" or
// a TZID's zone) as 1.0 writes it; false for text that is no moment.
bool AppendMoment1(const TvCalendar& calendar, const TvEvent& e, std::string_view value,
                   std::string_view zone, std::string& out) {
  if (value.size() == 8) {  // a date
    AppendRaw(value, out);
    return true;
  }
  try {
    AppendTime1(calendar, e, VDateToDateTime(value),
                value.ends_with('Z') || value.ends_with('z') ? "UTC"sv : zone, out);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A VALARM as 1.0's AALARM or DALARM: its moment, no snooze, its text.
void WriteAlarm1(const TvCalendar& calendar, const TvEvent& e, const TvAlarm& alarm,
                 std::string& out) {
  std::string line = EqualsNoCase(alarm.Action, "AUDIO"sv) ? "AALARM:" : "DALARM:";
  if (alarm.Absolute) {
    if (!AppendMoment1(calendar, e, alarm.Trigger, e.DTStartZone(), line)) return;
  } else {
    double days = 0;
    const TDateTime base = alarm.RelatedEnd ? e.DTEnd() : e.DTStart();
    if (base == 0 || !SignedDays(alarm.Trigger, days)) return;
    AppendTime1(calendar, e, base + days, alarm.RelatedEnd ? e.DTEndZone() : e.DTStartZone(), line);
  }
  line.append(";;;");
  if (line.starts_with("DALARM"sv)) AppendEncodedQP(alarm.Description, line);
  out.append(line).append("\r\n");
}

// Each join link under its own property, with its FEATURE and LABEL.
void WriteJoinLinks1(const TvEventDetails& d, std::string& out) {
  for (const TvJoinLink& link : d.JoinLinks) {
    out.append(link.Property);
    for (const auto& [name, value] : {std::pair{";FEATURE="sv, std::string_view(link.Feature)},
                                      std::pair{";LABEL="sv, std::string_view(link.Label)}}) {
      if (value.empty()) continue;
      out.append(name);
      AppendParamValue(value, out);
    }
    out.push_back(':');
    AppendRaw(link.Uri, out);
    out.append("\r\n");
  }
}

// Excluded or added dates in one list (EXDATE, RDATE); dates that are no
// moment are left out, and a period, which 1.0 has not, by its start.
void WriteDates1(const TvCalendar& calendar, const TvEvent& e, std::string_view name,
                 const std::vector<TvExDate>& dates, std::string& out) {
  if (dates.empty()) return;
  std::string line(name);
  line.push_back(':');
  bool first = true;
  for (const TvExDate& x : dates) {
    const std::size_t size = line.size();
    if (!first) line.push_back(';');
    const std::string_view value = std::string_view(x.Value).substr(0, x.Value.find('/'));
    if (AppendMoment1(calendar, e, value, x.Zone, line)) {
      first = false;
    } else {
      line.resize(size);
    }
  }
  if (!first) out.append(line).append("\r\n");
}

void WriteAttachments1(const TvEventDetails& d, std::string& out) {
  for (const TvAttachment& a : d.Attachments) {
    if (a.Uri.empty()) continue;  // inline content is not kept
    out.append("ATTACH;VALUE=URL:");
    AppendRaw(a.Uri, out);
    out.append("\r\n");
  }
}

void WriteAlarms1(const TvCalendar& calendar, const TvEvent& e, const TvEventDetails& d,
                  std::string& out) {
  for (const TvAlarm& alarm : d.Alarms) {
    if (EqualsNoCase(alarm.Action, "NONE"sv)) continue;  // switched off: 1.0 has no such alarm
    if (alarm.Property1.empty()) {
      WriteAlarm1(calendar, e, alarm, out);
    } else {  // a 1.0 alarm, as it was written
      out.append(alarm.Property1).push_back(':');
      AppendRaw(alarm.Value1, out);
      out.append("\r\n");
    }
  }
}

}  // namespace

void WriteDetails1(const TvCalendar& calendar, const TvEvent& e, std::string& out) {
  const TvEventDetails& d = e.Details();
  if (d.empty()) return;
  if (!d.Organizer.empty()) WritePerson1(d.Organizer, true, out);
  for (const TvAttendee& a : d.Attendees)
    if (!a.empty()) WritePerson1(a, false, out);
  WriteJoinLinks1(d, out);
  WriteDates1(calendar, e, "EXDATE"sv, d.ExDates, out);
  WriteDates1(calendar, e, "RDATE"sv, d.RDates, out);
  WriteAttachments1(d, out);
  WriteAlarms1(calendar, e, d, out);
}

}  // namespace vcal::writer
