// The system's zones on Linux: the zone files of the IANA database as the C
// library reads them, one zone selected at a time through TZ.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "vCal/SystemZones.h"
#include "vCal/ZoneRules.h"

namespace vcal {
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

constexpr long long kDay = 86400;

// The start of the UTC day that holds t.
long long DayOf(long long t) { return t - ((t % kDay) + kDay) % kDay; }

// The UTC offset in seconds of the selected zone at the instant t.
long long OffsetAt(long long t) {
  const auto seconds = static_cast<std::time_t>(t);
  std::tm tm{};
  return ::localtime_r(&seconds, &tm) ? tm.tm_gmtoff : 0;
}

// The offsets of one zone at the starts of UTC days, each asked of the C
// library once. Where a day starts and ends with the same offset, that offset
// holds for all of it: no zone changes its offset and back within one day.
class DayOffsets {
 public:
  long long At(long long day) {
    const auto [it, added] = offsets_.try_emplace(day, 0);
    if (added) it->second = OffsetAt(day);
    return it->second;
  }
  // The offset at t when it is that of the whole day around it.
  std::optional<long long> Steady(long long t) {
    const long long day = DayOf(t);
    const long long offset = At(day);
    if (At(day + kDay) != offset) return std::nullopt;
    return offset;
  }
  void Clear() { offsets_.clear(); }

 private:
  std::unordered_map<long long, long long> offsets_;
};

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
    days_.Clear();
  }
  [[nodiscard]] const std::string& Selected() const noexcept { return selected_; }
  // The offsets of the selected zone at the starts of days.
  DayOffsets& Days() noexcept { return days_; }
  // The switch of the batch being converted, if any.
  static ZoneSwitch* OpenBatch() noexcept { return open_batch_; }

 private:
  static thread_local ZoneSwitch* open_batch_;
  const bool batch_;
  std::optional<std::string> old_;
  std::string selected_;
  DayOffsets days_;
};

thread_local ZoneSwitch* ZoneSwitch::open_batch_ = nullptr;

}  // namespace

namespace system_zones {

// Whether `name` can be an IANA zone name (letters, digits and "/_+-.", no
// blank): other TZIDs need not load the database.
bool MayBeZoneName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && std::string_view("/_+-.").find(c) == std::string_view::npos) return false;
  }
  return true;
}

std::string_view OtherName(std::string_view zone) {
  // Start and end, and event after event, usually name the same zone.
  thread_local std::string last_zone;
  thread_local std::string_view last_name;
  if (zone != last_zone) {
    last_name = WindowsZoneToIana(zone);
    last_zone = zone;
  }
  return last_name;
}

bool WithZone(std::string_view name,
              const std::function<void(const std::function<TZoneState(std::int64_t)>&)>& work) {
  if (!MayBeZoneName(name) || !IsZoneFile(name)) return false;
  ZoneSwitch* const batch = ZoneSwitch::OpenBatch();
  std::optional<ZoneSwitch> own;
  ZoneSwitch& zones = batch ? *batch : own.emplace(false);
  zones.Select(name);
  work([](std::int64_t t) {
    const auto seconds = static_cast<std::time_t>(t);
    std::tm tm{};
    TZoneState state;
    if (!::localtime_r(&seconds, &tm)) return state;
    state.Offset = static_cast<std::int32_t>(tm.tm_gmtoff);
    state.Daylight = tm.tm_isdst > 0;
    if (tm.tm_zone) state.Name = tm.tm_zone;
    return state;
  });
  return true;
}

void InBatch(const std::function<void()>& work) {
  const ZoneSwitch batch(true);
  work();
}

void ToReaderClock(std::span<classlib::TDateTime> values,
                   std::span<const std::optional<std::int64_t>> utc) {
  ::tzset();  // TZ as it stands now
  DayOffsets days;
  for (std::size_t i = 0; i < values.size() && i < utc.size(); ++i) {
    if (!utc[i]) continue;
    const std::int64_t ms = *utc[i] % 1000 < 0 ? *utc[i] % 1000 + 1000 : *utc[i] % 1000;
    const long long seconds = (*utc[i] - ms) / 1000;
    if (const std::optional<long long> offset = days.Steady(seconds)) {
      values[i] = FromWallMilliseconds(*utc[i] + *offset * 1000LL);
      continue;
    }
    const auto t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (::localtime_r(&t, &tm)) values[i] = FromWallMilliseconds(*utc[i] + tm.tm_gmtoff * 1000LL);
  }
}

}  // namespace system_zones

int SystemLocalToUtc(const char* name, long long local, long long* utc) {
  // The zone a batch has selected was found a zone file when it was selected.
  ZoneSwitch* const batch = ZoneSwitch::OpenBatch();
  if (!(batch && batch->Selected() == name)) {
    if (!system_zones::MayBeZoneName(name) || !IsZoneFile(name)) return 0;
  }
  std::optional<ZoneSwitch> own;
  ZoneSwitch& zones = batch ? *batch : own.emplace(false);
  zones.Select(name);
  // Most times lie in days without a change: the offset of the day before,
  // the day itself and the day after is the answer.
  const long long first = DayOf(local - kDay);
  const long long offset = zones.Days().At(first);
  if (zones.Days().At(first + kDay) == offset && zones.Days().At(first + 2 * kDay) == offset &&
      zones.Days().At(first + 3 * kDay) == offset) {
    *utc = local - offset;
    return 1;
  }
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

}  // namespace vcal
