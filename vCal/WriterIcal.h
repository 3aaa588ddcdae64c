// What the writers of both versions share, and the writer of iCalendar 2.0.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vCal/Calendar.h"
#include "vCal/ZoneRules.h"

namespace vcal::writer {

// A date as the reader can read it back. The text form has four digits for
// the year, so a date after 9999-12-31 is refused (EConvertError) rather
// than written in a form that fails to load.
void AppendDate(TDateTime value, std::string& out);

// Whether the event's start and end are written as dates without a time: a
// start read as a date, and both whole days.
bool WrittenAsDate(const TvEvent& event);

// A time as 1.0 writes it: in UTC with "Z" when it was written in UTC or in
// a zone whose rules the calendar holds (1.0 has no TZID), else as written.
void AppendTime1(const TvCalendar& calendar, const TvEvent& event, TDateTime value,
                 std::string_view zone, std::string& out);

// A duration of whole seconds as 2.0 writes it: "-PT15M", "P1DT2H0M5S".
std::string DurationText(std::int64_t seconds);
// A duration with a sign ("-PT15M", also a producer's "PT-15M") in days;
// false for text that is none.
bool SignedDays(std::string_view text, double& days);

// The person's mail address: the part of a 1.0 address in angle brackets
// ("Kari Nordmann <kari@example.no>"), else the whole address, trimmed.
std::string_view EmailPart(std::string_view address);
// Where a URI's scheme ("mailto:") ends; 0 when the text starts with none.
std::size_t SchemeEnd(std::string_view text);
// The person's name: CN, else the name a 1.0 address carries.
std::string_view NameOf(const TvAttendee& person);

// The event's details (vCal/Details.h), appended as lines of 2.0 or 1.0.
void WriteDetails2(const TvEvent& event, std::string& out);
void WriteDetails1(const TvCalendar& calendar, const TvEvent& event, std::string& out);

// Everything between BEGIN:VCALENDAR and END:VCALENDAR as iCalendar 2.0
// (RFC 5545): version, product, the zones, then the events.
void WriteCalendar2(const TvCalendar& calendar, std::string& out);

}  // namespace vcal::writer
