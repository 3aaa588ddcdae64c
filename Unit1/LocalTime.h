// Start and end shown at the reader's hour: a time written in a known zone is
// converted to the machine's local time zone (the C library's: TZ, else the
// system's).
#pragma once

#include <string_view>

#include "Unit1/TzAbi.h"
#include "classlib/DateTime.h"

namespace vcal {
class TvTimeZone;
}

namespace evlora {

// The IANA time-zone database, loaded on the first call from the time-zone
// module beside the executable or in the library folder; nullptr when the
// module cannot be loaded.
EvloraLocalToUtc SystemZoneDatabase();

// `value`, written in `zone`, as the local time zone reads it. The zone is
// "UTC"; an IANA name, also behind a prefix ("/example.org/Tzfile/Europe/Oslo");
// a Windows zone ID, through CLDR's mapping to IANA names; or a name that
// `file_zone` (the event's copy of the file's VTIMEZONE) defines. Any other
// zone, an empty one (floating time, date without time) and a value that
// cannot be taken apart give `value` unchanged. `database` is called only
// when the zone is neither empty nor "UTC".
classlib::TDateTime ToLocalTime(classlib::TDateTime value, std::string_view zone,
                                const vcal::TvTimeZone& file_zone,
                                EvloraLocalToUtc (*database)() = SystemZoneDatabase);

}  // namespace evlora
