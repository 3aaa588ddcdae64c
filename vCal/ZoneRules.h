// Time zones as a calendar file defines them (VTIMEZONE): a standard and a
// daylight observance, each in force from its DTSTART and again from every
// onset its yearly rule (RRULE) gives. Times here are milliseconds since
// 1970-01-01, a wall-clock reading counted as if it were UTC.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "classlib/DateTime.h"
#include "vCal/Recurrence.h"

namespace vcal {

class TvCalendar;
class TvEvent;
class TvTimeZone;
class TvTimeZoneOffset;

// The reading of a date-time value in milliseconds since 1970-01-01;
// nullopt for a value that cannot be taken apart.
std::optional<std::int64_t> WallMilliseconds(classlib::TDateTime value);
// The date-time value of such a reading.
classlib::TDateTime FromWallMilliseconds(std::int64_t ms);

// The onsets of an observance whose rule is `rule` (a recurrence rule, as
// any event's) in the years first..last, in order, for an observance that
// starts at `start` (wall clock; the start is the first onset);
// `offset_from` (minutes) turns an onset into UTC for a UTC UNTIL.
std::vector<std::int64_t> RuleOnsets(const TvRecurrenceRule& rule, std::int64_t start,
                                     std::int32_t offset_from, int first, int last);

// Whether a zone's observance was given any value: one left as a new zone
// has it (all 0, no rule) plays no part.
bool IsObservanceSet(const TvTimeZoneOffset& observance) noexcept;

// The UTC time of the wall-clock time `local` in `zone`. A time that occurs
// twice is the earlier; a time skipped by a change takes the offset in force
// before it. nullopt when neither observance is set, or a rule or a DTSTART
// cannot be evaluated.
std::optional<std::int64_t> FileZoneToUtc(const TvTimeZone& zone, std::int64_t local);

// Whether either of the zone's observances is set.
bool HasObservance(const TvTimeZone& zone) noexcept;

// The zone whose rules a TZID of the event names: the calendar's last
// VTIMEZONE block of that TZID, else the calendar's own vTimeZone, else the
// event's copy of it, when its ID names that zone and it has an observance;
// nullptr when the calendar does not hold the zone's rules.
const TvTimeZone* ZoneRulesOf(const TvCalendar& calendar, const TvEvent& event,
                              std::string_view tzid);

// A time of the event written in zone ("UTC", a TZID, or empty, as
// DTStartZone() gives it) as a UTC time; nullopt for a floating time and for
// a zone whose rules the calendar does not hold (an IANA or Windows name
// without its VTIMEZONE block, which only a zone database can place).
std::optional<classlib::TDateTime> TimeToUtc(const TvCalendar& calendar, const TvEvent& event,
                                             classlib::TDateTime value, std::string_view zone);

}  // namespace vcal
