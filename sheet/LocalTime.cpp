// Start and end at the reader's hour, the same on every system: a value in
// a zone goes to UTC through the system's zone database (vCal/SystemZones.h) or
// the file's own VTIMEZONE, and from UTC to the reader's wall clock.
#include "sheet/LocalTime.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sheet/ZoneRules.h"
#include "vCal/SystemZones.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

namespace system_zones = vcal::system_zones;

// The UTC time of `local` in the zone `name` or, for a prefixed IANA name
// such as "/example.org/Tzfile/America/Chicago", in the longest tail of it
// that the database knows.
std::optional<std::int64_t> ZoneToUtc(std::string_view name, std::int64_t local,
                                      LocalToUtc (*database)()) {
  if (!system_zones::MayBeZoneName(name)) return std::nullopt;
  const LocalToUtc to_utc = database();
  if (!to_utc) return std::nullopt;
  const std::int64_t seconds = local / 1000 - (local % 1000 < 0);
  for (std::size_t start = name.front() == '/' ? 1 : 0; start < name.size();) {
    long long utc = 0;
    if (to_utc(std::string(name.substr(start)).c_str(), seconds, &utc)) {
      return local - (seconds - utc) * 1000;
    }
    const std::size_t slash = name.find('/', start);
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return std::nullopt;
}

std::optional<std::int64_t> ToUtc(std::string_view zone, std::int64_t local,
                                  std::span<const vcal::TvTimeZone* const> file_zones,
                                  LocalToUtc (*database)()) {
  if (zone == "UTC") return local;
  if (auto utc = ZoneToUtc(zone, local, database)) return utc;
  if (const std::string_view other = system_zones::OtherName(zone); !other.empty()) {
    if (auto utc = ZoneToUtc(other, local, database)) return utc;
  }
  // The first of the file's zones that the TZID names, compared as TZIDs are.
  for (const vcal::TvTimeZone* file_zone : file_zones) {
    if (file_zone && vcal::SameTZID(file_zone->ID(), zone)) return FileZoneToUtc(*file_zone, local);
  }
  // A Windows display name the file does not define.
  if (const std::string name = system_zones::DisplayNameZone(zone); !name.empty())
    return ZoneToUtc(name, local, database);
  return std::nullopt;
}

}  // namespace

void ToLocalTimes(std::span<classlib::TDateTime> values, std::span<const std::string_view> zones,
                  std::span<const std::span<const vcal::TvTimeZone* const>> file_zones,
                  std::span<const std::int64_t> after, LocalToUtc (*database)()) {
  const std::size_t count = std::min({values.size(), zones.size(), file_zones.size()});
  // Zone by zone: the database then selects each zone once.
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  const auto by_zone = [&zones](std::size_t a, std::size_t b) { return zones[a] < zones[b]; };
  if (!std::is_sorted(order.begin(), order.end(), by_zone))
    std::stable_sort(order.begin(), order.end(), by_zone);
  std::vector<std::optional<std::int64_t>> utc(values.size());
  system_zones::InBatch([&] {
    for (const std::size_t i : order) {
      if (zones[i].empty()) continue;
      if (const std::optional<std::int64_t> local = WallMilliseconds(values[i]))
        utc[i] = ToUtc(zones[i], *local, file_zones[i], database);
    }
  });
  // Exact time after a value: on the time line where the zone is known, on
  // the clock where it is not.
  for (std::size_t i = 0; i < values.size() && i < after.size(); ++i) {
    if (after[i] == 0) continue;
    if (utc[i]) {
      *utc[i] += after[i];
    } else if (const std::optional<std::int64_t> local = WallMilliseconds(values[i])) {
      values[i] = FromWallMilliseconds(*local + after[i]);
    }
  }
  if (std::none_of(utc.begin(), utc.end(), [](const auto& t) { return t.has_value(); })) return;
  system_zones::ToReaderClock(values, utc);
}

std::optional<TZoneReading> ZoneReading(std::string_view zone, std::int64_t local,
                                        std::span<const vcal::TvTimeZone* const> file_zones,
                                        LocalToUtc (*database)()) {
  if (zone.empty()) return std::nullopt;
  const std::optional<std::int64_t> utc = ToUtc(zone, local, file_zones, database);
  if (!utc) return std::nullopt;
  classlib::TDateTime reader[] = {0};
  system_zones::ToReaderClock(reader, std::span(&utc, 1));
  const std::optional<std::int64_t> wall = WallMilliseconds(reader[0]);
  if (!wall) return std::nullopt;
  return TZoneReading{*utc, *wall};
}

void ToLocalTimes(std::span<classlib::TDateTime> values, std::span<const std::string_view> zones,
                  std::span<const vcal::TvTimeZone* const> file_zones,
                  std::span<const std::int64_t> after, LocalToUtc (*database)()) {
  const std::vector<std::span<const vcal::TvTimeZone* const>> each(values.size(), file_zones);
  ToLocalTimes(values, zones, each, after, database);
}

void ToLocalTimes(std::span<classlib::TDateTime> values, std::span<const std::string_view> zones,
                  const vcal::TvTimeZone& file_zone, LocalToUtc (*database)()) {
  const vcal::TvTimeZone* const file_zones[] = {&file_zone};
  ToLocalTimes(values, zones, file_zones, {}, database);
}

classlib::TDateTime ToLocalTime(classlib::TDateTime value, std::string_view zone,
                                const vcal::TvTimeZone& file_zone, LocalToUtc (*database)()) {
  const std::string_view zones[] = {zone};
  ToLocalTimes(std::span(&value, 1), zones, file_zone, database);
  return value;
}

}  // namespace evlora
