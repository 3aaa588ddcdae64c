// The time-zone module: IANA zones from the system's zoneinfo through date/tz.
#include <date/tz.h>

#include <exception>

#include "Unit1/TzAbi.h"

namespace {

int LocalToUtc(const char* name, long long local, long long* utc) noexcept {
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

constexpr EvloraTzModule kModule{EVLORA_TZ_ABI_VERSION, &LocalToUtc};

}  // namespace

extern "C" __attribute__((visibility("default"))) const EvloraTzModule* evlora_tz_module() {
  return &kModule;
}
