// The IANA database as date/tz reads it: the reference the sheet's own zone
// conversions are checked against.
#include "TzReference.h"

#include <date/tz.h>

#include <exception>

int ReferenceLocalToUtc(const char* name, long long local, long long* utc) noexcept {
  try {
    const date::time_zone* zone = date::locate_zone(name);
    const date::local_info info = zone->get_info(date::local_seconds{std::chrono::seconds{local}});
    // For an ambiguous or a skipped time, `first` is the period before the change.
    *utc = local - info.first.offset.count();
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}
