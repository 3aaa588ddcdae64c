// Start and end shown at the reader's hour: a time written in a known zone is
// converted to the machine's local time zone (the C library's: TZ, else the
// system's).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "classlib/DateTime.h"
#include "vCal/SystemZones.h"

namespace vcal {
class TvTimeZone;
}

namespace evlora {

// The zone database the conversion asks (vCal/SystemZones.h): the system's
// own, or another that a test gives.
using vcal::LocalToUtc;
using vcal::SystemLocalToUtc;
inline LocalToUtc SystemZoneDatabase() { return SystemLocalToUtc; }

// `value`, written in `zone`, as the local time zone reads it. The zone is
// "UTC"; an IANA name, also behind a prefix ("/example.org/Tzfile/Europe/Oslo");
// a Windows zone ID, through CLDR's mapping to IANA names; a name that
// `file_zone` (the event's copy of the file's VTIMEZONE) defines; or, where
// the file defines none, a Windows display name ("(UTC+10:00) Canberra,
// Melbourne, Sydney") through the zone it stands for. Any other
// zone, an empty one (floating time, date without time) and a value that
// cannot be taken apart give `value` unchanged. `database` is called only
// when the zone is neither empty nor "UTC".
classlib::TDateTime ToLocalTime(classlib::TDateTime value, std::string_view zone,
                                const vcal::TvTimeZone& file_zone,
                                LocalToUtc (*database)() = SystemZoneDatabase);
// ToLocalTime for several values at once, each in its zone (zones[i] for
// values[i]), converted in place. The system database then reads each zone's
// file once for all values, and the local zone once after them.
void ToLocalTimes(std::span<classlib::TDateTime> values, std::span<const std::string_view> zones,
                  const vcal::TvTimeZone& file_zone, LocalToUtc (*database)() = SystemZoneDatabase);
// The same with several zones of the file (a file defines one VTIMEZONE per
// zone it uses): a TZID converts through the first of `file_zones` whose ID
// names the same zone (vcal::SameTZID). `after[i]`, where given, is exact
// time in milliseconds added to values[i] once it is on the time line (a
// DURATION's hours, minutes and seconds), or on the clock when the value's
// zone is empty or unknown.
void ToLocalTimes(std::span<classlib::TDateTime> values, std::span<const std::string_view> zones,
                  std::span<const vcal::TvTimeZone* const> file_zones,
                  std::span<const std::int64_t> after,
                  LocalToUtc (*database)() = SystemZoneDatabase);
// The same for the values of many events at once, each with the file zones
// of its own event (file_zones[i] for values[i]). Values are taken zone by
// zone, so that the system database reads each zone once for all of them,
// and the local zone once after them.
void ToLocalTimes(std::span<classlib::TDateTime> values, std::span<const std::string_view> zones,
                  std::span<const std::span<const vcal::TvTimeZone* const>> file_zones,
                  std::span<const std::int64_t> after,
                  LocalToUtc (*database)() = SystemZoneDatabase);

// The UTC reading (milliseconds since 1970-01-01) of the wall-clock reading
// `local` written in `zone`, found as ToLocalTimes finds it, and the
// reader's wall-clock reading of that instant; nullopt for an empty or
// unknown zone.
struct TZoneReading {
  std::int64_t Utc = 0, Reader = 0;
};
std::optional<TZoneReading> ZoneReading(std::string_view zone, std::int64_t local,
                                        std::span<const vcal::TvTimeZone* const> file_zones,
                                        LocalToUtc (*database)() = SystemZoneDatabase);

}  // namespace evlora
