// Repeat rules in Norwegian words, for both grammars of the calendar text:
// iCalendar's RRULE ("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE") and vCalendar
// 1.0's ("W2 MO WE #10"), both read into vcal::TvRecurrenceRule.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "classlib/DateTime.h"

namespace vcal {
class TvEvent;
struct TvExDate;
}  // namespace vcal

namespace evlora {

// How the words write the date a rule runs until: the value as written, and
// whether it was written in UTC (ending in "Z").
using UntilText = std::function<std::string(classlib::TDateTime until, bool utc)>;
// How the words write an excluded or added date (EXDATE, RDATE).
using ListedDateText = std::function<std::string(const vcal::TvExDate& date)>;

// One rule in words, such as "hver dag", "hver ukedag", "hver 2. uke på
// mandag og onsdag til 30.06.2024", "hver måned den siste ukedagen", "hvert
// år den fjerde torsdagen i november", "hver dag kl. 09:00 og 17:00" or "hver
// dag, 10 ganger". What the rule leaves open (the day, the time of day) is
// taken from `start`, the event's start as written, when has_start. A rule
// that cannot be read is given as written.
std::string RepeatRuleWords(std::string_view rule, classlib::TDateTime start, bool has_start,
                            const UntilText& until);

// Every rule of the event in words, joined with "og", then its added dates
// ("og 10.01.2024") and its excluded dates ("(unntatt 12.01.2024 og
// 19.01.2024)"), each named when they are few and counted when many.
std::string RepeatWords(const vcal::TvEvent& event, const UntilText& until,
                        const ListedDateText& date);

}  // namespace evlora
