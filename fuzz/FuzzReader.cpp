// The reader on arbitrary bytes, then the writer, then the reader again. The
// second read must give the same events as the first for everything the
// writer writes, up to what the reader itself does to the text it reads back:
// - summary and resource values come back trimmed;
// - description lines come back as written, except that the description as a
//   whole is trimmed and a line that holds a line break comes back as two;
// - an empty last resource piece is not added, and leading empty resource
//   lines are not written;
// - a last resource piece that begins with "RRULE" is also read as the
//   recurrence rule (the RRULE test sees the working text the RESOURCES
//   step left).
// Starts and ends in UTC or in a zone the file defines come back in UTC, and
// an event without an end gets none. Writing the second calendar and reading
// that again must keep to the same rules.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "classlib/Exceptions.h"
#include "classlib/Streams.h"
#include "classlib/StringList.h"
#include "vCal/vCal.h"

namespace {

using classlib::Trim;

void Load(vcal::TvCalendar& calendar, std::string_view bytes) {
  classlib::TMemoryStream stream(bytes);
  calendar.LoadFromStream(stream);
}

std::vector<std::string> ExpectedDescription(const std::vector<std::string>& lines) {
  if (lines.empty()) return {};
  std::string joined;
  for (const auto& l : lines) {
    if (&l != &lines.front()) joined.append("\r\n");
    joined.append(l);
  }
  std::vector<std::string> out;
  std::string_view rest = Trim(joined);
  for (;;) {
    const std::size_t brk = rest.find_first_of("\r\n");
    out.emplace_back(rest.substr(0, brk));
    if (brk == std::string_view::npos) return out;
    rest.remove_prefix(brk + (rest.substr(brk, 2) == "\r\n" ? 2 : 1));
  }
}

// What reading "RESOURCES:" + the written resource text gives, and the piece
// the RRULE test then sees.
struct ExpectedResources {
  std::vector<std::string> lines;
  std::string_view rest;
};

ExpectedResources ReadBackResources(const std::vector<std::string>& lines, std::string& joined) {
  joined.clear();
  for (const auto& r : lines) {
    if (!joined.empty()) joined.append(";");
    joined.append(r);
  }
  ExpectedResources out;
  std::string_view w = Trim(joined);
  for (std::size_t semi; (semi = w.find(';')) != std::string_view::npos; w.remove_prefix(semi + 1))
    out.lines.emplace_back(w.substr(0, semi));
  if (!w.empty()) out.lines.emplace_back(w);
  out.rest = w;
  return out;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s.append(fuzz::Quote(l)).append(" ");
  return s;
}

// A start or an end read back: a time in UTC or in a zone whose rules the
// calendar holds comes back in UTC (to the second); any other as it was.
bool SameTime(const vcal::TvCalendar& calendar, const vcal::TvEvent& a, vcal::TDateTime value,
              const std::string& zone, vcal::TDateTime back, const std::string& back_zone) {
  const std::optional<vcal::TDateTime> utc = vcal::TimeToUtc(calendar, a, value, zone);
  if (!utc) return back == value;
  return back_zone == "UTC" && std::abs(back - *utc) < 1e-9;
}

void CompareEvent(const vcal::TvCalendar& calendar, const vcal::TvEvent& a, const vcal::TvEvent& b,
                  int index) {
  const std::string at = "event " + std::to_string(index) + " ";
  FUZZ_CHECK(SameTime(calendar, a, a.DTStart(), a.DTStartZone(), b.DTStart(), b.DTStartZone()),
             at + "DTStart");
  // An event without an end gets none.
  FUZZ_CHECK(a.DTEnd() == 0
                 ? b.DTEnd() == 0
                 : SameTime(calendar, a, a.DTEnd(), a.DTEndZone(), b.DTEnd(), b.DTEndZone()),
             at + "DTEnd");
  // A duration is written back only where it stands for a missing end.
  vcal::TDuration duration;
  const bool written = a.DTEnd() == 0 && vcal::ParseDuration(a.Duration(), duration);
  FUZZ_CHECK_EQ(written ? std::string(Trim(a.Duration())) : std::string(), b.Duration(),
                at + "Duration");
  FUZZ_CHECK(a.Priority() == b.Priority(), at + "Priority");
  FUZZ_CHECK(a.Status() == b.Status(), at + "Status");
  FUZZ_CHECK(a.Classification() == b.Classification(), at + "Class");
  FUZZ_CHECK(a.Transp() == b.Transp(), at + "Transp");
  FUZZ_CHECK(a.Categories() == b.Categories(), at + "Categories");
  FUZZ_CHECK_EQ(std::string(Trim(a.Summary())), b.Summary(), at + "Summary");
  FUZZ_CHECK_EQ(a.UID(), b.UID(), at + "UID");
  FUZZ_CHECK_EQ(a.URL(), b.URL(), at + "URL");
  FUZZ_CHECK_EQ(a.Location(), b.Location(), at + "Location");
  const auto description = ExpectedDescription(a.Description().Lines());
  FUZZ_CHECK(description == b.Description().Lines(),
             at + "Description: " + Join(description) + "!= " + Join(b.Description().Lines()));
  std::string joined;
  const ExpectedResources resources = ReadBackResources(a.Resources().Lines(), joined);
  FUZZ_CHECK(resources.lines == b.Resources().Lines(),
             at + "Resources: " + Join(resources.lines) + "!= " + Join(b.Resources().Lines()));
  const std::string rule =
      resources.rest.starts_with("RRULE") ? vcal::ValueOf(resources.rest) : a.Recurrency();
  FUZZ_CHECK_EQ(rule, b.Recurrency(), at + "RRULE");
}

// Writes the calendar, reads it back and checks the events, twice.
void CheckRoundTrip(const vcal::TvCalendar& first) {
  const std::string text = first.SaveToString();
  classlib::TMemoryStream saved("left over from an earlier write, longer than nothing at all");
  first.SaveToStream(saved);
  FUZZ_CHECK_EQ(saved.DataString(), text, "SaveToStream");

  vcal::TvCalendar second(nullptr);
  Load(second, text);  // the writer writes only dates that read back
  const auto& a = first.vEvents();
  const auto& b = second.vEvents();
  FUZZ_CHECK(a.Count() == b.Count(),
             "event count " + std::to_string(a.Count()) + " != " + std::to_string(b.Count()));
  for (int i = 0; i < a.Count(); ++i) CompareEvent(first, a[i], b[i], i);

  // Reading is not idempotent after one round (an empty last resource line
  // read from "a;;" is written as "a;" and then dropped), so the third read is
  // held to the same rules against the second.
  vcal::TvCalendar third(nullptr);
  Load(third, second.SaveToString());
  FUZZ_CHECK(third.vEvents().Count() == b.Count(), "event count, third read");
  for (int i = 0; i < b.Count(); ++i) CompareEvent(second, b[i], third.vEvents()[i], i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vcal::TvCalendar first(nullptr);
  bool stopped = false;
  try {
    Load(first, bytes);
  } catch (const classlib::Exception&) {
    // An impossible date ends the read; the events read before it stay and
    // must survive the round trip as well.
    stopped = true;
  }
  CheckRoundTrip(first);

  // Reading on past problems: never an error; a problem exactly when the
  // load above stopped, each on a later line than the one before, in an
  // event read or none; the same text when there is none.
  vcal::TvCalendar tolerant(nullptr);
  std::vector<vcal::TvLoadProblem> problems;
  classlib::TMemoryStream stream(bytes);
  tolerant.LoadFromStream(stream, problems);
  FUZZ_CHECK(problems.empty() == !stopped, "problems without an error, or none with one");
  FUZZ_CHECK(tolerant.vEvents().Count() >= first.vEvents().Count(), "events lost reading on");
  int line = 0;
  for (const vcal::TvLoadProblem& p : problems) {
    FUZZ_CHECK(p.Line > line, "problem lines out of order");
    FUZZ_CHECK(p.Event >= -1 && p.Event < tolerant.vEvents().Count(), "problem's event");
    line = p.Line;
  }
  if (!stopped) FUZZ_CHECK_EQ(tolerant.SaveToString(), first.SaveToString(), "reading on");
  CheckRoundTrip(tolerant);
  return 0;
}
