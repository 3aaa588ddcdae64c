// The recurrence rule reader and the occurrences of an event on arbitrary
// text: the first line is the rule (either grammar), the second DTSTART's
// value, the third EXDATE's. None may crash or take long; a rule read back
// from its RRULE text is the same rule; the occurrences come oldest first,
// each once, at most as many as asked for, DTSTART first.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "vCal/Recurrence.h"
#include "vCal/vCal.h"

namespace {

std::string_view Line(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

// Text that stays on one line of the calendar.
bool Printable(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view rule_text = Line(text), start = Line(text), excluded = Line(text);
  if (const auto rule = vcal::ReadRecurrenceRule(rule_text)) {
    const std::string written = vcal::RecurrenceRuleText(*rule);
    const auto again = vcal::ReadRecurrenceRule(written);
    FUZZ_CHECK(again && *again == *rule, fuzz::Quote(rule_text) + " -> " + fuzz::Quote(written));
  }
  if (!Printable(rule_text) || !Printable(start) || !Printable(excluded)) return 0;
  std::string calendar = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:";
  calendar += std::string(start) + "\r\nRRULE:" + std::string(rule_text) + "\r\n";
  if (!excluded.empty()) calendar += "EXDATE:" + std::string(excluded) + "\r\n";
  calendar += "END:VEVENT\r\nEND:VCALENDAR\r\n";
  vcal::TvCalendar cal(nullptr);
  classlib::TMemoryStream stream(calendar);
  try {
    cal.LoadFromStream(stream);
  } catch (const std::exception&) {
    return 0;
  }
  if (cal.vEvents().Count() == 0) return 0;
  const vcal::TvEvent& event = cal.vEvents()[0];
  constexpr std::size_t kMax = 64;
  const auto times = vcal::Occurrences(event, 0, classlib::EncodeDate(9999, 12, 31), kMax);
  FUZZ_CHECK(times.size() <= kMax, fuzz::Quote(rule_text));
  for (std::size_t i = 1; i < times.size(); ++i)
    FUZZ_CHECK(times[i - 1] < times[i], fuzz::Quote(rule_text) + " " + fuzz::Quote(start));
  return 0;
}
