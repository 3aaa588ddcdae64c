// The writer: the whole text is built in one string and handed to the stream
// in a single write. This file writes vCalendar 1.0; vCal/WriterIcal.cpp
// writes iCalendar 2.0.

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#include "classlib/DateTime.h"
#include "classlib/Exceptions.h"
#include "classlib/Files.h"
#include "classlib/Streams.h"
#include "classlib/StringList.h"
#include "vCal/Calendar.h"
#include "vCal/Codecs.h"
#include "vCal/CodecsInternal.h"
#include "vCal/WriterIcal.h"

namespace vcal {
namespace {

constexpr std::string_view kCrLf = "\r\n";

void AppendInt(int value, std::string& out) {
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, static_cast<std::size_t>(end - digits));
}

// A value that holds a line break or an escape would break the line
// structure or change on reading back; such values are written encoded.
bool NeedsEncoding(std::string_view value) noexcept {
  for (std::size_t i = FindQPSpecial(value, 0); i != std::string_view::npos;
       i = FindQPSpecial(value, i + 1)) {
    if (value[i] != '=') return true;  // CR or LF
    const std::string_view esc = value.substr(i + 1, 2);
    if (esc == "0D" || esc == "0A" || esc == "3D") return true;
  }
  return false;
}

// "NAME:" + value, or "NAME;ENCODING=QUOTED-PRINTABLE:" + the encoded value.
void PlainLine(std::string& out, std::string_view name, std::string_view value) {
  out.append(name);
  if (NeedsEncoding(value)) {
    out.append(";ENCODING=QUOTED-PRINTABLE:");
    AppendEncodedQP(value, out);
  } else {
    out.append(":").append(value);
  }
  out.append(kCrLf);
}

void EncodedLine(std::string& out, std::string_view name_and_colon, std::string_view value) {
  out.append(name_and_colon);
  AppendEncodedQP(value, out);
  out.append(kCrLf);
}

// The first line follows "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:", every
// other one stands on a line of its own after one space, and all but the
// last end in an encoded line break and a soft break. A reader joins a line
// after a soft break to the value, so no description line can end the event.
void WriteDescriptionLines(std::string& out, const std::vector<std::string>& lines) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    out.append(i == 0 ? "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:" : " ");
    AppendEncodedQP(lines[i], out);
    if (i + 1 < lines.size()) out.append("=0D=0A=");
    out.append(kCrLf);
  }
}

// A start or an end: a date read as a date without its time, any other
// time as AppendTime1 writes it.
void AppendTime(const TvCalendar& calendar, const TvEvent& e, TDateTime value,
                std::string_view zone, std::string& out) {
  if (writer::WrittenAsDate(e)) {
    writer::AppendDate(value, out);
    out.resize(out.size() - 7);  // "Thhmmss"
  } else {
    writer::AppendTime1(calendar, e, value, zone, out);
  }
}

// Every rule of the event as written, the one kept as its Recurrency last.
void WriteRules(std::string& out, const TvEvent& e) {
  for (const std::string& rule : e.Details().ExtraRRules)
    if (!rule.empty()) PlainLine(out, "RRULE", rule);
  if (!e.Recurrency().empty()) PlainLine(out, "RRULE", e.Recurrency());
}

void WriteEvent(std::string& out, const TvCalendar& calendar, const TvEvent& e) {
  out.append("BEGIN:VEVENT\r\nDTSTART:");
  AppendTime(calendar, e, e.DTStart(), e.DTStartZone(), out);
  // An event without an end gets none: its DURATION as read, when it has
  // one (iCalendar allows one of the two), else no line at all.
  TDuration duration;
  if (e.DTEnd() != 0) {
    out.append("\r\nDTEND:");
    AppendTime(calendar, e, e.DTEnd(), e.DTEndZone(), out);
  } else if (ParseDuration(e.Duration(), duration)) {
    out.append("\r\nDURATION:").append(classlib::Trim(e.Duration()));
  }
  out.append("\r\nPRIORITY:");
  AppendInt(e.Priority(), out);
  // 1.0 has no keyword for a cancelled event; 2.0's is written for it.
  out.append("\r\nSTATUS:").append(e.Cancelled() ? "CANCELLED" : StatusToStr(e.Status()));
  out.append("\r\nCLASS:").append(ClassToStr(e.Classification())).append(kCrLf);
  EncodedLine(out, "SUMMARY:", e.Summary());
  out.append("TRANSP:");
  AppendInt(e.Transp(), out);
  out.append(kCrLf);
  if (!e.UID().empty()) PlainLine(out, "UID", e.UID());
  if (!e.URL().empty()) PlainLine(out, "URL", e.URL());
  if (!e.Location().empty()) PlainLine(out, "LOCATION", e.Location());
  WriteRules(out, e);
  if (!e.AlarmMessage().empty() && e.AlarmTime() != 0) {
    out.append("DALARM:");
    writer::AppendDate(e.AlarmTime(), out);
    out.append(";PT5M;2;");
    AppendEncodedQP(e.AlarmMessage(), out);
    out.append(kCrLf);
  }
  if (!e.Categories().Empty()) {
    out.append("CATEGORIES:");
    bool first = true;
    for (int c = 0; c < kCategoryCount; ++c) {
      const auto category = static_cast<TvEventCategory>(c);
      if (!e.Categories().Contains(category)) continue;
      if (!first) out.append(";");
      out.append(CategoryToStr(category));
      first = false;
    }
    out.append(kCrLf);
  }
  if (const auto& resources = e.Resources().Lines(); !resources.empty()) {
    // Empty lines are skipped while nothing has been gathered yet.
    std::string joined;
    for (const std::string& r : resources) {
      if (!joined.empty()) joined.append(";");
      joined.append(r);
    }
    PlainLine(out, "RESOURCES", joined);
  }
  WriteDescriptionLines(out, e.Description().Lines());
  writer::WriteDetails1(calendar, e, out);
  out.append("END:VEVENT\r\n");
}

std::size_t EstimateSize(const TvCalendar& calendar) {
  std::size_t size = 64 + calendar.ProdID().size() + calendar.TimeZone().size();
  const TvEventCollection& events = calendar.vEvents();
  for (int i = 0; i < events.Count(); ++i) {
    const TvEvent& e = events[i];
    size += 200 + e.Summary().size() + e.UID().size() + e.URL().size() + e.Location().size() +
            e.Recurrency().size() + e.AlarmMessage().size();
    for (const auto& l : e.Description().Lines()) size += l.size() + 12;
    for (const auto& r : e.Resources().Lines()) size += r.size() + 1;
  }
  return size + size / 16;  // room for escapes
}

}  // namespace

std::string TvCalendar::SaveToString() const {
  std::string out;
  out.reserve(EstimateSize(*this));
  out.append("BEGIN:VCALENDAR\r\n");
  if (FvCalendarVersion == vv2) {
    writer::WriteCalendar2(*this, out);
  } else {
    if (!FProdID.empty()) PlainLine(out, "PRODID", FProdID);
    if (!FTimeZone.empty()) PlainLine(out, "TZ", FTimeZone);
    out.append("VERSION:1.0\r\n");
    for (int i = 0; i < FvEvents.Count(); ++i) WriteEvent(out, *this, FvEvents[i]);
  }
  out.append("END:VCALENDAR\r\n");
  return out;
}

void TvCalendar::SaveToStream(classlib::TStream& Stream) const {
  std::string text = SaveToString();  // a date it cannot write leaves the stream alone
  Stream.SetSize(0);
  Stream.SetPosition(0);
  Stream.WriteOwned(std::move(text));
}

void TvCalendar::SaveToFile(const std::string& FileName) const {
  classlib::SaveFileAtomic(FileName, SaveToString());
}

}  // namespace vcal
