// What the writers of both versions share, and the writer of iCalendar 2.0.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vCal/Calendar.h"

namespace vcal::writer {

// A date as the reader can read it back. The text form has four digits for
// the year, so a date after 9999-12-31 is refused (EConvertError) rather
// than written in a form that fails to load.
void AppendDate(TDateTime value, std::string& out);

// Whether the event's start and end are written as dates without a time: a
// start read as a date, and both whole days.
bool WrittenAsDate(const TvEvent& event);

// The zone whose rules a TZID of the event names: the calendar's last
// VTIMEZONE block of that TZID, else the calendar's own vTimeZone, else the
// event's copy of it, when its ID names that zone and it has an observance;
// nullptr when the component does not know the zone's rules.
const TvTimeZone* ZoneRulesOf(const TvCalendar& calendar, const TvEvent& event,
                              std::string_view tzid);

// A time written in zone ("UTC", a TZID, or empty) as a UTC time; nullopt
// for a floating time and for a zone whose rules the component does not know.
std::optional<TDateTime> ToUtc(const TvCalendar& calendar, const TvEvent& event, TDateTime value,
                               std::string_view zone);

// Everything between BEGIN:VCALENDAR and END:VCALENDAR as iCalendar 2.0
// (RFC 5545): version, product, the zones, then the events.
void WriteCalendar2(const TvCalendar& calendar, std::string& out);

}  // namespace vcal::writer
