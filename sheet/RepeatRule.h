// A repeat rule in Norwegian words, for both grammars of the calendar text:
// iCalendar's RRULE ("FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE") and vCalendar
// 1.0's ("W2 MO WE #10").
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "classlib/DateTime.h"

namespace evlora {

// How the words write the date a rule runs until: the value as written, and
// whether it was written in UTC (ending in "Z").
using UntilText = std::function<std::string(classlib::TDateTime until, bool utc)>;

// The rule in words, such as "hver dag", "hver uke på fredag", "hver 2. uke
// på mandag og onsdag til 30.06.2024", "hver måned den første mandagen",
// "hvert år 17. mai" or "hver dag, 10 ganger". A rule that names no day
// takes the day of `start` (the event's start as written) when has_start.
// A rule the words cannot say exactly (BYSETPOS, BYHOUR, several ordinal
// days, ...) is given as written. excluded > 0 adds "(unntatt n datoer)".
std::string RepeatRuleWords(std::string_view rule, classlib::TDateTime start, bool has_start,
                            std::size_t excluded, const UntilText& until);

}  // namespace evlora
