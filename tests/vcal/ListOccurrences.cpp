// Lists the occurrences of events given one a line on standard input, for a
// peer's expansion to compare (recurrence_check.py). Each line holds, between
// tabs: DTSTART's value, RRULE's value, EXDATE's values and RDATE's values
// (either list may be empty). Each output line holds the rule as an RFC 5545
// RRULE value ("-" when it cannot be read), a tab, and the first `max`
// occurrences as yyyymmddThhmmss (yyyymmdd for a date start).
//
//   vcal_list_occurrences MAX < CASES
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "classlib/Streams.h"
#include "vCal/Recurrence.h"
#include "vCal/vCal.h"

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == '\t')
      fields.emplace_back();
    else
      fields.back() += c;
  }
  fields.resize(4);
  return fields;
}

std::string Written(classlib::TDateTime t, bool date) {
  const classlib::DateTimeParts p = classlib::DecodeDateTime(t);
  char buffer[32];
  if (date)
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", p.year, p.month, p.day);
  else
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02dT%02d%02d%02d", p.year, p.month, p.day,
                  p.hour, p.minute, p.second);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t max = argc > 1 ? std::stoul(argv[1]) : 20;
  std::string line;
  while (std::getline(std::cin, line)) {
    const std::vector<std::string> f = Fields(line);
    const bool date = f[0].find('T') == std::string::npos;
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART";
    text += (date ? ";VALUE=DATE:" : ":") + f[0] + "\r\nRRULE:" + f[1] + "\r\n";
    if (!f[2].empty())
      text += std::string("EXDATE") + (date ? ";VALUE=DATE:" : ":") + f[2] + "\r\n";
    if (!f[3].empty()) text += std::string("RDATE") + (date ? ";VALUE=DATE:" : ":") + f[3] + "\r\n";
    text += "END:VEVENT\r\nEND:VCALENDAR\r\n";
    vcal::TvCalendar calendar(nullptr);
    classlib::TMemoryStream stream(text);
    calendar.LoadFromStream(stream);
    const auto rule = vcal::ReadRecurrenceRule(f[1]);
    std::cout << (rule ? vcal::RecurrenceRuleText(*rule) : "-") << '\t';
    const auto times =
        vcal::Occurrences(calendar.vEvents()[0], 0, classlib::EncodeDate(9999, 12, 31), max);
    for (std::size_t i = 0; i < times.size(); ++i)
      std::cout << (i ? " " : "") << Written(times[i], date);
    std::cout << '\n';
  }
  return 0;
}
