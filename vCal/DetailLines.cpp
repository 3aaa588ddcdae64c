/*
 * Gathers the current event's invitation details from its property lines and nested VALARM blocks
 * into one reused TvEventDetails, then hands them to the event on Flush. Gathering binds details_
 * to the current event on first use, starting from that event's existing details when it has any.
 * Line, NestedLine and the block calls add to that copy. Flush closes an unfinished alarm, stores
 * the details with SetDetails and empties the containers for the next event. SetEvent must come
 * first: Line, ExtraRRule and BeginBlock do nothing while event_ is null.
 */
#include "vCal/DetailLines.h"

#include "classlib/Ascii.h"

namespace vcal::reader {
namespace {

using namespace std::string_view_literals;
using classlib::EqualsNoCase;

// The person an ORGANIZER or ATTENDEE line names.
TvAttendee AttendeeOf(std::string_view text, std::string_view value) {
  TvAttendee a;
  a.Address = value;
  std::string_view status;  // vCalendar 1.0's reply
  ForEachParam(text, [&](std::string_view name, std::string_view v) {
    if (EqualsNoCase(name, "CN"sv)) a.CommonName = CommonNameOf(v);
    if (EqualsNoCase(name, "ROLE"sv)) a.Role = v;
    if (EqualsNoCase(name, "PARTSTAT"sv)) a.PartStat = v;
    if (EqualsNoCase(name, "STATUS"sv)) status = v;
    if (EqualsNoCase(name, "CUTYPE"sv)) a.CuType = v;
    if (EqualsNoCase(name, "RSVP"sv)) a.Rsvp = v;
  });
  // STATUS is used only when no PARTSTAT was given: "STATUS=ACCEPTED" alone yields PartStat
  // "ACCEPTED", but with PARTSTAT=DECLINED also present the result is "DECLINED".
  if (a.PartStat.empty()) a.PartStat = status;
  return a;
}

// The zone of a date-time value as the event's start records it.
std::string_view ZoneOf(std::string_view value, std::string_view tzid) noexcept {
  // Only a value with a time part, at least "yyyymmddThhmmss", has a zone; a date-only value such
  // as "yyyymmdd" gets an empty zone.
  if (value.size() < 15 || value[8] != 'T') return {};
  if (value.back() == 'Z' || value.back() == 'z') return "UTC"sv;
  return tzid;
}

// The n-th of the parts of a value between ";" (empty when there are fewer).
std::string_view Part(std::string_view value, std::size_t n) noexcept {
  // Skips n separators: Part("a;b;c", 1) gives "b", and Part("a", 2) gives empty once no ';' is
  // left.
  for (; n > 0; --n) {
    const std::size_t semi = value.find(';');
    if (semi == std::string_view::npos) return {};
    value.remove_prefix(semi + 1);
  }
  return classlib::Trim(value.substr(0, value.find(';')));
}

void AddExDates(std::vector<TvExDate>& dates, std::string_view value, std::string_view tzid) {
  // iCalendar separates the dates of one line with ",", vCalendar 1.0 with ";".
  while (!value.empty()) {
    // When neither separator remains, both finds give npos, so the rest is one date and the loop
    // stops at the break below.
    const std::size_t end = std::min(value.find(','), value.find(';'));
    const std::string_view date = classlib::Trim(value.substr(0, end));
    // A period ("start/end" or "start/duration") has the zone of its start.
    if (!date.empty())
      dates.push_back(
          {std::string(date), std::string(ZoneOf(date.substr(0, date.find('/')), tzid))});
    if (end == std::string_view::npos) break;
    value.remove_prefix(end + 1);
  }
}

TvAttachment AttachmentOf(std::string_view text, std::string_view value) {
  TvAttachment a;
  std::string_view x_filename;
  ForEachParam(text, [&](std::string_view name, std::string_view v) {
    if (EqualsNoCase(name, "FILENAME"sv)) a.FileName = v;
    if (EqualsNoCase(name, "X-FILENAME"sv)) x_filename = v;
    if (EqualsNoCase(name, "FMTTYPE"sv)) a.FmtType = v;
    // A base64 encoding, a BINARY value or vCalendar's bare BASE64 parameter marks the value as
    // inline data; only a non-inline value is kept as the URI.
    if ((EqualsNoCase(name, "ENCODING"sv) && EqualsNoCase(v, "BASE64"sv)) ||
        (EqualsNoCase(name, "VALUE"sv) && EqualsNoCase(v, "BINARY"sv)) ||
        (name.empty() && EqualsNoCase(v, "BASE64"sv)))
      a.Inline = true;
  });
  if (a.FileName.empty()) a.FileName = x_filename;
  if (!a.Inline) a.Uri = value;
  return a;
}

void ReadTrigger(TvAlarm& alarm, std::string_view text, std::string_view value) {
  alarm.Trigger = value;
  // A date-time starts with a digit; a duration with a sign or "P".
  alarm.Absolute = !value.empty() && value.front() >= '0' && value.front() <= '9';
  ForEachParam(text, [&](std::string_view name, std::string_view v) {
    // An explicit VALUE parameter overrides the guess from the first character.
    if (EqualsNoCase(name, "VALUE"sv)) alarm.Absolute = EqualsNoCase(v, "DATE-TIME"sv);
    if (EqualsNoCase(name, "RELATED"sv)) alarm.RelatedEnd = EqualsNoCase(v, "END"sv);
  });
}

// The name of a property line, which starts with the keyword of key, is
// exactly that keyword.
bool NamesExactly(std::string_view text, Key key) noexcept {
  // The text is expected to start with the keyword, so the byte after it decides:
  // "ATTENDEE;CN=x:..." matches the attendee key, while "ATTENDEES:..." does not.
  const std::size_t end = kKeywords[static_cast<std::size_t>(key)].size();
  return end < text.size() && (text[end] == ':' || text[end] == ';');
}

}  // namespace

std::string CommonNameOf(std::string_view cn) {
  std::string out;
  out.reserve(cn.size());
  for (std::size_t i = 0; i < cn.size(); ++i) {
    const char c = cn[i];
    const char next = i + 1 < cn.size() ? cn[i + 1] : '\0';
    // Only ^n, ^N, ^' and ^^ are escapes; any other '^' is copied unchanged. A trailing '^' or '\'
    // is also copied, because next is then '\0'.
    if (c == '^' && (next == 'n' || next == 'N' || next == '\'' || next == '^')) {
      out += next == '\'' ? '"' : next == '^' ? '^' : '\n';
      ++i;
    } else if (c == '\\' && (next == ',' || next == ';' || next == '\\' || next == '"')) {
      out += next;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

TvEventDetails& DetailLines::Gathering() {
  if (!gathered_for_) {
    gathered_for_ = event_;
    // Lines read after an earlier Flush add to the details stored then instead of replacing them.
    if (!event_->Details().empty()) details_ = event_->Details();
  }
  return details_;
}

void DetailLines::Line(Key key, std::string_view text, std::string_view value,
                       std::string_view tzid) {
  if (!event_ || !NamesExactly(text, key)) return;
  switch (key) {
    case Key::Organizer: {
      TvEventDetails& d = Gathering();
      // The first organizer is kept; later ORGANIZER lines and ORGANIZER-role attendees of this
      // event are ignored.
      if (!d.Organizer.empty()) break;
      // The events of a calendar mostly name one organizer, in one line.
      if (text != organizer_text_) {
        organizer_ = AttendeeOf(text, value);
        organizer_text_ = text;
      }
      d.Organizer = organizer_;
      break;
    }
    case Key::Attendee: {
      TvEventDetails& d = Gathering();
      TvAttendee a = AttendeeOf(text, value);
      // vCalendar 1.0 names the organizer among the attendees.
      if (EqualsNoCase(a.Role, "ORGANIZER"sv) && d.Organizer.empty()) {
        d.Organizer = std::move(a);
      } else {
        d.Attendees.push_back(std::move(a));
      }
      break;
    }
    case Key::Conference:
    case Key::GoogleConference:
    case Key::TeamsMeetingUrl: {
      if (value.empty()) break;
      TvJoinLink link{
          std::string(kKeywords[static_cast<std::size_t>(key)]), std::string(value), {}, {}};
      ForEachParam(text, [&](std::string_view name, std::string_view v) {
        if (EqualsNoCase(name, "FEATURE"sv)) link.Feature = v;
        if (EqualsNoCase(name, "LABEL"sv)) link.Label = v;
      });
      Gathering().JoinLinks.push_back(std::move(link));
      break;
    }
    case Key::ExDate:
      AddExDates(Gathering().ExDates, value, tzid);
      break;
    case Key::RDate:
      AddExDates(Gathering().RDates, value, tzid);
      break;
    case Key::Attach:
      Gathering().Attachments.push_back(AttachmentOf(text, value));
      break;
    case Key::AAlarm:
    case Key::DAlarm: {
      // runTime;snoozeTime;repeatCount;audio content or display string
      const std::string_view when = Part(value, 0);
      // A vCalendar alarm without a run time is dropped; its whole value is kept in Value1.
      if (when.empty()) break;
      TvAlarm alarm;
      alarm.Action = key == Key::AAlarm ? "AUDIO" : "DISPLAY";
      alarm.Trigger = when;
      alarm.Absolute = true;
      if (key == Key::DAlarm) alarm.Description = Part(value, 3);
      alarm.Property1 = kKeywords[static_cast<std::size_t>(key)];
      alarm.Value1 = value;
      Gathering().Alarms.push_back(std::move(alarm));
      break;
    }
    default:
      break;
  }
}

void DetailLines::ExtraRRule(std::string_view value) {
  if (event_) Gathering().ExtraRRules.emplace_back(value);
}

void DetailLines::ClearExtraRRules() {
  if (event_) Gathering().ExtraRRules.clear();
}

void DetailLines::BeginBlock(std::string_view name, std::size_t depth) {
  // Gathering is called here so the event is bound even when the alarm block holds no lines.
  if (event_ && depth == 0 && EqualsNoCase(name, "VALARM"sv)) {
    Gathering();
    alarm_ = TvAlarm{};
    in_alarm_ = true;
  }
}

void DetailLines::EndBlock(std::string_view, std::size_t depth) {
  if (in_alarm_ && depth == 0) {
    Gathering().Alarms.push_back(std::move(alarm_));
    in_alarm_ = false;
  }
}

void DetailLines::NestedLine(Key key, std::string_view text, std::string_view value,
                             std::size_t depth) {
  // Lines in blocks nested deeper inside the alarm are ignored.
  if (!in_alarm_ || depth != 1) return;
  if (key == Key::Description && NamesExactly(text, key)) alarm_.Description = value;
  if (key == Key::Action && NamesExactly(text, key)) alarm_.Action = value;
  if (key == Key::Trigger && NamesExactly(text, key)) ReadTrigger(alarm_, text, value);
}

void DetailLines::Flush() {
  if (in_alarm_) {  // an alarm block the event ended without closing
    Gathering().Alarms.push_back(std::move(alarm_));
    in_alarm_ = false;
  }
  if (!gathered_for_) return;
  gathered_for_->SetDetails(details_);
  gathered_for_ = nullptr;
  // Emptied with their room kept for the next event's.
  for (std::string* text :
       {&details_.Organizer.CommonName, &details_.Organizer.Address, &details_.Organizer.Role,
        &details_.Organizer.PartStat, &details_.Organizer.CuType, &details_.Organizer.Rsvp})
    text->clear();
  details_.Attendees.clear();
  details_.JoinLinks.clear();
  details_.ExDates.clear();
  details_.RDates.clear();
  details_.ExtraRRules.clear();
  details_.Alarms.clear();
  details_.Attachments.clear();
}

}  // namespace vcal::reader
