#include "sheet/LocalTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sheet/RegionalData.h"
#include "sheet/ZoneRules.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

// The zone's compiled file, when `name` names one: a regular file that
// starts like a TZif file. Without this the C library would read an unknown
// name as UTC.
bool IsZoneFile(std::string_view name) {
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  const char* dir = std::getenv("TZDIR");
  const std::string path =
      std::string(dir && *dir ? dir : "/usr/share/zoneinfo") + "/" + std::string(name);
  // Start and end usually name the same zone: its file is looked at once.
  thread_local std::string last_found;
  if (path == last_found) return true;
  char magic[4] = {};
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (!file) return false;
  const bool tzif = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "TZif", 4) == 0;
  std::fclose(file);
  if (tzif) last_found = path;
  return tzif;
}

// Selects zones for the C library's local time, and puts TZ back as it was
// when it ends. Selecting the zone already selected costs nothing, so while
// one is open for a batch of times (see ToLocalTimes), every time in the same
// zone reads the zone's file once, and the local zone is read again once.
class ZoneSwitch {
 public:
  explicit ZoneSwitch(bool batch) : batch_(batch) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    if (batch_) open_batch_ = this;
  }
  ~ZoneSwitch() {
    if (batch_) open_batch_ = nullptr;
    if (selected_.empty()) return;
    if (old_) {
      ::setenv("TZ", old_->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  ZoneSwitch(const ZoneSwitch&) = delete;
  ZoneSwitch& operator=(const ZoneSwitch&) = delete;

  void Select(std::string_view name) {
    if (name == selected_) return;
    std::string value = ":";  // a leading colon: a zone file, never a rule text
    value.append(name);
    ::setenv("TZ", value.c_str(), 1);
    ::tzset();
    selected_ = name;
  }
  // The switch of the batch being converted, if any.
  static ZoneSwitch* OpenBatch() noexcept { return open_batch_; }

 private:
  static thread_local ZoneSwitch* open_batch_;
  const bool batch_;
  std::optional<std::string> old_;
  std::string selected_;
};

thread_local ZoneSwitch* ZoneSwitch::open_batch_ = nullptr;

// The UTC offset in seconds of the selected zone at the instant t.
long long OffsetAt(long long t) {
  const auto seconds = static_cast<std::time_t>(t);
  std::tm tm{};
  return ::localtime_r(&seconds, &tm) ? tm.tm_gmtoff : 0;
}

// Whether `name` can be an IANA zone name (letters, digits and "/_+-.", no
// blank): other TZIDs need not load the database.
bool MayBeIanaName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && std::string_view("/_+-.").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// The UTC time of `local` in the IANA zone `name` or, for a prefixed name such
// as "/example.org/Tzfile/America/Chicago", in the longest tail of it that
// the database knows.
std::optional<std::int64_t> IanaToUtc(std::string_view name, std::int64_t local,
                                      LocalToUtc (*database)()) {
  if (!MayBeIanaName(name)) return std::nullopt;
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
  if (auto utc = IanaToUtc(zone, local, database)) return utc;
  if (const std::string_view iana = WindowsZoneToIana(zone); !iana.empty()) {
    if (auto utc = IanaToUtc(iana, local, database)) return utc;
  }
  // The first of the file's zones that the TZID names, compared as TZIDs are.
  for (const vcal::TvTimeZone* file_zone : file_zones) {
    if (file_zone && vcal::SameTZID(file_zone->ID(), zone)) return FileZoneToUtc(*file_zone, local);
  }
  return std::nullopt;
}

}  // namespace

int SystemLocalToUtc(const char* name, long long local, long long* utc) {
  if (!MayBeIanaName(name) || !IsZoneFile(name)) return 0;
  std::optional<ZoneSwitch> own;
  ZoneSwitch& zones = ZoneSwitch::OpenBatch() ? *ZoneSwitch::OpenBatch() : own.emplace(false);
  zones.Select(name);
  // The offsets a day before and a day after: between them lies at most one
  // change. The time read with the earlier offset is the answer when that
  // offset is in force then (also when the time occurs twice) or when the
  // time was skipped; otherwise the later offset is.
  const long long before = OffsetAt(local - 86400);
  const long long after = OffsetAt(local + 86400);
  *utc = local - before;
  if (before != after && OffsetAt(local - before) != before && OffsetAt(local - after) == after)
    *utc = local - after;
  return 1;
}

void ToLocalTimes(std::span<classlib::TDateTime> values, std::span<const std::string_view> zones,
                  std::span<const vcal::TvTimeZone* const> file_zones,
                  std::span<const std::int64_t> after, LocalToUtc (*database)()) {
  std::vector<std::optional<std::int64_t>> utc(values.size());
  {
    const ZoneSwitch batch(true);
    for (std::size_t i = 0; i < values.size() && i < zones.size(); ++i) {
      if (zones[i].empty()) continue;
      if (const std::optional<std::int64_t> local = WallMilliseconds(values[i]))
        utc[i] = ToUtc(zones[i], *local, file_zones, database);
    }
  }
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
  ::tzset();  // TZ as it stands now
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!utc[i]) continue;
    const std::int64_t ms = *utc[i] % 1000 < 0 ? *utc[i] % 1000 + 1000 : *utc[i] % 1000;
    const std::time_t seconds = static_cast<std::time_t>((*utc[i] - ms) / 1000);
    std::tm tm{};
    if (::localtime_r(&seconds, &tm))
      values[i] = FromWallMilliseconds(*utc[i] + tm.tm_gmtoff * 1000LL);
  }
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
