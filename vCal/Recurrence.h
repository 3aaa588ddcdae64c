// Repeating events: one model of a recurrence rule, read from both grammars
// of the calendar text (iCalendar's RRULE "FREQ=WEEKLY;BYDAY=MO,WE" and
// vCalendar 1.0's "W1 MO WE #10"), and the dates an event occurs on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/DateTime.h"

namespace vcal {

class TvEvent;

// How often a rule repeats: the unit its INTERVAL counts.
enum TvFrequency : std::uint8_t {
  rfSecondly,
  rfMinutely,
  rfHourly,
  rfDaily,
  rfWeekly,
  rfMonthly,
  rfYearly
};

// A weekday of BYDAY: every such day of the period (Ordinal 0), or the nth
// of them (1..53), or the nth from the period's end (-1..-53).
struct TvWeekdayNum {
  int Ordinal = 0;
  std::uint8_t Weekday = 0;  // 0 = Monday ... 6 = Sunday
  bool operator==(const TvWeekdayNum&) const = default;
};

// One recurrence rule, with RFC 5545's meaning whichever grammar it was read
// from. An empty BY list does not limit the rule.
struct TvRecurrenceRule {
  TvFrequency Freq = rfDaily;
  int Interval = 1;         // 1..
  std::uint32_t Count = 0;  // 0: no limit
  // UNTIL, inclusive, as written: a date (UntilIsDate), a wall-clock time in
  // the start's zone, or a UTC time (UntilIsUtc).
  std::optional<classlib::TDateTime> Until;
  bool UntilIsUtc = false;
  bool UntilIsDate = false;
  std::vector<int> BySecond;  // 0..60
  std::vector<int> ByMinute;  // 0..59
  std::vector<int> ByHour;    // 0..23
  std::vector<TvWeekdayNum> ByDay;
  std::vector<int> ByMonthDay;  // 1..31 or -31..-1
  std::vector<int> ByYearDay;   // 1..366 or -366..-1
  std::vector<int> ByWeekNo;    // 1..53 or -53..-1
  std::vector<int> ByMonth;     // 1..12
  std::vector<int> BySetPos;    // 1..366 or -366..-1
  std::uint8_t WeekStart = 0;   // WKST, 0 = Monday
  bool operator==(const TvRecurrenceRule&) const = default;
};

// A rule as either grammar writes it; the grammar is told by its text: an
// iCalendar rule names its parts ("FREQ=..."), a vCalendar 1.0 rule starts
// with its letter code ("D", "W", "MP", "MD", "YM", "YD", "M").
//
// iCalendar: parts in any order and letter case, an empty part ignored, X-
// parts ignored; FREQ is required. vCalendar 1.0: the code with its
// interval, modifiers (weekdays, "1+ MO", "2-", "LD", days, months, times of
// day "0900"), and an end: "#n" (n times, "#0" forever) or an end date or
// date-time; without one the rule repeats twice, as that grammar defines.
//
// nullopt for a text the model cannot hold exactly: an unknown part or
// code, a value out of its range, a part given twice, COUNT with UNTIL, a
// BY part the frequency does not allow (RFC 5545's table), or 1.0 times of
// day that are no product of hours and minutes.
std::optional<TvRecurrenceRule> ReadRecurrenceRule(std::string_view Text);

// The rule as an RFC 5545 RRULE value, its parts in a fixed order: FREQ,
// UNTIL, COUNT, INTERVAL, BYSECOND, BYMINUTE, BYHOUR, BYDAY, BYMONTHDAY,
// BYYEARDAY, BYWEEKNO, BYMONTH, BYSETPOS, WKST; INTERVAL=1 and WKST=MO are
// left out. UNTIL is written as held (a date, a local time or UTC with Z).
std::string RecurrenceRuleText(const TvRecurrenceRule& Rule);

// The starts of the event from From to To inclusive, oldest first, at most
// Max, as wall-clock times in the zone the start is written in (an event at
// 09:00 stays at 09:00 across a change of daylight-saving time). DTSTART is
// the first occurrence and counts towards COUNT; every RRULE of the event
// adds its starts, RDATE adds its dates, EXDATE removes its dates; UNTIL is
// inclusive, and a UTC UNTIL is compared at its instant where the start's
// zone is known. An event without a rule gives its start when it lies in the
// range; a rule that cannot be read gives no more than the start. Work is
// bounded: a rule that never matches ends promptly.
std::vector<classlib::TDateTime> Occurrences(const TvEvent& Event, classlib::TDateTime From,
                                             classlib::TDateTime To, std::size_t Max);

}  // namespace vcal
