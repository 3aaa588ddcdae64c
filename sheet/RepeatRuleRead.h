// A repeat rule read from either grammar of the calendar text into the terms
// both share, for RepeatRuleWords to put into words.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "classlib/DateTime.h"

namespace evlora::repeat_rule {

enum class Freq { Secondly, Minutely, Hourly, Daily, Weekly, Monthly, Yearly };

struct Rule {
  Freq freq = Freq::Daily;
  int interval = 1;
  int count = 0;  // 0: no limit
  std::optional<classlib::TDateTime> until;
  bool until_utc = false;
  std::vector<std::pair<int, int>> days;  // (ordinal, 0 for every; weekday, 0 = Monday)
  std::vector<int> month_days;            // 1..31, or -1.. from the month's end
  std::vector<int> months;                // 1..12
};

// An iCalendar RRULE value ("FREQ=WEEKLY;BYDAY=MO"); nullopt for a rule with
// parts the words cannot say (BYSETPOS, BYHOUR, ...) or that cannot be read.
std::optional<Rule> ReadICalendar(std::string_view text);

// A vCalendar 1.0 rule ("W2 MO WE #10"); nullopt as for ReadICalendar.
std::optional<Rule> ReadVCalendar(std::string_view text);

}  // namespace evlora::repeat_rule
