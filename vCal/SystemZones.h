// The system's zone database, one lookup for the component's writer and the
// event sheet: the zone files under TZDIR (else /usr/share/zoneinfo) through
// the C library on Linux, the registry's time-zone keys on Windows
// (SystemZonesPosix.cpp, SystemZonesWin32.cpp); the names a database does
// not know (Windows IDs on Linux, IANA names on Windows, Windows display
// names) mapped by CLDR's table (SystemZones.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/DateTime.h"

namespace vcal {

// Converts the wall-clock time `local` (seconds since 1970-01-01, read as if
// it were UTC) in the zone `name` to UTC seconds. A time that occurs twice is
// the earlier one; a time skipped by a change takes the offset in force
// before it. Returns 0, leaving *utc alone, when the zone is unknown.
using LocalToUtc = int (*)(const char* name, long long local, long long* utc);

// The system's database: on Linux the zone's file under TZDIR, else
// /usr/share/zoneinfo, for names made of letters, digits and "/_+-." without
// "." or ".." parts; on Windows the registry's zone of that ID, or of the
// Windows ID CLDR maps an IANA name to.
int SystemLocalToUtc(const char* name, long long local, long long* utc);

// The name the system's database knows the zone a TZID names by: the TZID
// itself, the longest known tail of a prefixed name, the zone CLDR maps a
// Windows ID or an alias to, the zone a Windows display name stands for
// (system_zones::DisplayNameZone); empty for a zone no database knows.
std::string SystemZoneName(std::string_view tzid);

// The UTC reading (milliseconds since 1970-01-01) of the wall-clock reading
// `local` in the zone a TZID names, as SystemZoneName finds it and
// SystemLocalToUtc places it; nullopt for a zone no database knows.
std::optional<std::int64_t> SystemZoneToUtc(std::string_view tzid, std::int64_t local);

// One observance of a zone as a VTIMEZONE block writes it: in force from
// Start (wall clock in OffsetFrom, seconds since 1970-01-01) and from each
// onset of RRule or RDates.
struct TZoneObservance {
  bool Daylight = false;
  std::int64_t Start = 0;
  std::int32_t OffsetFrom = 0, OffsetTo = 0;  // seconds east of UTC
  std::string Name;                           // TZNAME; empty for none
  std::string RRule;                          // "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU"
  std::vector<std::int64_t> RDates;           // wall clock, as Start
};

// The observances of the zone a TZID names in the database, enough to place
// every time of the years first..last: the changes of those years (and of
// the year before), the changes that follow one rule to the end of them as
// a yearly rule. Empty when no database knows the name.
std::vector<TZoneObservance> SystemZoneObservances(std::string_view tzid, int first, int last);

namespace system_zones {

// Whether `name` can name a zone of the system's database: other TZIDs need
// not load it.
bool MayBeZoneName(std::string_view name);
// Another name the database may know `zone` by (the IANA zone that CLDR maps
// a Windows ID to, where the database knows IANA names only); empty for none.
std::string_view OtherName(std::string_view zone);
// The zone a Windows display name stands for, with or without its offset
// ("(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna",
// "Kuala Lumpur, Singapore", "(GMT-05:00) Eastern Time (US & Canada)"), or
// the IANA name in parentheses of "CET(Europe/Berlin)"; a name the database
// knows, or empty.
std::string DisplayNameZone(std::string_view tzid);
// Runs `work`, which asks the database about several values, so that each
// zone is read once for all of them.
void InBatch(const std::function<void()>& work);
// values[i] := the reader's wall-clock reading of the UTC instant utc[i]
// (milliseconds), where utc[i] holds one.
void ToReaderClock(std::span<classlib::TDateTime> values,
                   std::span<const std::optional<std::int64_t>> utc);

// CLDR's mapping of Windows zone IDs ("W. Europe Standard Time" ->
// "Europe/Berlin") and back ("Europe/Oslo" -> "W. Europe Standard Time");
// empty for a name it does not map.
std::string_view WindowsZoneToIana(std::string_view windows_id);
std::string_view IanaToWindowsZone(std::string_view iana_id);

// The state of a zone at one instant.
struct TZoneState {
  std::int32_t Offset = 0;  // seconds east of UTC
  bool Daylight = false;
  std::string Name;  // the abbreviation ("CEST"); empty where the system has none
};
// Calls `work` with the zone `name` of the database (as it is named there)
// and a function that tells its state at a UTC instant (seconds); false,
// without calling it, when the database does not know the name.
bool WithZone(std::string_view name,
              const std::function<void(const std::function<TZoneState(std::int64_t)>&)>& work);

}  // namespace system_zones
}  // namespace vcal
