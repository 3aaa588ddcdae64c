// Start and end at the reader's hour on Windows: zones are the system's
// (the registry's time-zone keys), never the C runtime's, which knows only
// TZ. A Windows zone ID is read from the key of that name, an IANA name
// through CLDR's mapping to a Windows ID, and the reader's zone is the one
// GetDynamicTimeZoneInformation names.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/WideText.h"
#include "vCal/SystemZones.h"
#include "vCal/ZoneRules.h"

namespace vcal {
namespace {

// A zone's rules for one year, as the registry stores them (REG_TZI_FORMAT).
struct ZoneYear {
  LONG Bias = 0;  // minutes: UTC = local + bias
  LONG StandardBias = 0;
  LONG DaylightBias = 0;
  SYSTEMTIME StandardDate{};  // when daylight time ends (month 0: never)
  SYSTEMTIME DaylightDate{};  // when it starts
};
static_assert(sizeof(ZoneYear) == 44);

constexpr wchar_t kZonesKey[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Time Zones\\";

bool ReadValue(HKEY key, const wchar_t* name, void* data, DWORD size) {
  DWORD got = size;
  return ::RegQueryValueExW(key, name, nullptr, nullptr, static_cast<BYTE*>(data), &got) ==
             ERROR_SUCCESS &&
         got == size;
}

// A zone of the registry, with its rules for every year it lists.
class RegistryZone {
 public:
  // The zone whose key is `id`; empty when there is none.
  static std::optional<RegistryZone> Open(std::string_view id) {
    if (id.empty() || id.find('\\') != std::string_view::npos) return std::nullopt;
    const std::wstring path = kZonesKey + classlib::Widen(id);
    HKEY key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
      return std::nullopt;
    RegistryZone zone;
    const bool ok = ReadValue(key, L"TZI", &zone.fixed_, sizeof zone.fixed_);
    HKEY dynamic;
    if (ok && ::RegOpenKeyExW(key, L"Dynamic DST", 0, KEY_READ, &dynamic) == ERROR_SUCCESS) {
      DWORD first = 0, last = 0;
      if (ReadValue(dynamic, L"FirstEntry", &first, sizeof first) &&
          ReadValue(dynamic, L"LastEntry", &last, sizeof last) && first <= last &&
          last - first < 500) {
        zone.first_year_ = static_cast<int>(first);
        for (DWORD y = first; y <= last; ++y) {
          ZoneYear year = zone.fixed_;
          ReadValue(dynamic, std::to_wstring(y).c_str(), &year, sizeof year);
          zone.years_.push_back(year);
        }
      }
      ::RegCloseKey(dynamic);
    }
    ::RegCloseKey(key);
    if (!ok) return std::nullopt;
    return zone;
  }

  // The reader's own zone; `open` reads a zone of the registry by its ID.
  static RegistryZone Local(const RegistryZone* (*open)(std::string_view)) {
    DYNAMIC_TIME_ZONE_INFORMATION info{};
    const DWORD id = ::GetDynamicTimeZoneInformation(&info);
    if (id != TIME_ZONE_ID_INVALID && !info.DynamicDaylightTimeDisabled &&
        info.TimeZoneKeyName[0]) {
      if (const RegistryZone* zone = open(classlib::Narrow(info.TimeZoneKeyName))) return *zone;
    }
    RegistryZone zone;
    zone.fixed_ = {info.Bias, info.StandardBias, info.DaylightBias, info.StandardDate,
                   info.DaylightDate};
    if (info.DynamicDaylightTimeDisabled) zone.fixed_.StandardDate.wMonth = 0;
    return zone;
  }

  // The standard time's offset, in seconds, in the year of the UTC instant t.
  long long StandardAt(long long t) const {
    const ZoneYear& rules = Year(YearOf(t - fixed_.Bias * 60LL));
    return -(rules.Bias + rules.StandardBias) * 60LL;
  }

  // Local time minus UTC, in seconds, at the UTC instant t.
  long long OffsetAt(long long t) const {
    // The year of the instant in the zone's standard time; near the turn of
    // a year a change never falls, so either year's rules serve.
    const ZoneYear& rules = Year(YearOf(t - fixed_.Bias * 60LL));
    const long long standard = -(rules.Bias + rules.StandardBias) * 60LL;
    const long long daylight = -(rules.Bias + rules.DaylightBias) * 60LL;
    if (rules.StandardDate.wMonth == 0 || rules.DaylightDate.wMonth == 0) return standard;
    const int year = YearOf(t + standard);
    // Each change at its wall-clock time, in the time in force before it.
    const long long to_daylight = Onset(rules.DaylightDate, year) - standard;
    const long long to_standard = Onset(rules.StandardDate, year) - daylight;
    const bool in_daylight = to_daylight < to_standard ? t >= to_daylight && t < to_standard
                                                       : t >= to_daylight || t < to_standard;
    return in_daylight ? daylight : standard;
  }

 private:
  const ZoneYear& Year(int year) const {
    if (years_.empty()) return fixed_;
    const int i = std::clamp(year - first_year_, 0, static_cast<int>(years_.size()) - 1);
    return years_[static_cast<std::size_t>(i)];
  }

  static int YearOf(long long seconds) {
    using namespace std::chrono;
    const sys_days day{days{seconds / 86400 - (seconds % 86400 < 0)}};
    return static_cast<int>(year_month_day{day}.year());
  }

  // The wall-clock second of a change in `year`: the n-th (5: the last)
  // given weekday of the month, or a fixed date when the rule names a year.
  static long long Onset(const SYSTEMTIME& when, int year) {
    using namespace std::chrono;
    const std::chrono::month month{when.wMonth};
    sys_days day;
    if (when.wYear != 0) {
      day = sys_days{std::chrono::year{when.wYear} / month / std::chrono::day{when.wDay}};
    } else {
      const weekday wd{when.wDayOfWeek};
      const std::chrono::year y{year};
      day = when.wDay >= 5 ? sys_days{y / month / wd[last]}
                           : sys_days{y / month / wd[when.wDay == 0 ? 1u : when.wDay]};
      if (when.wDay < 5 && !year_month_day{day}.ok()) day = sys_days{y / month / wd[last]};
    }
    return day.time_since_epoch().count() * 86400LL + when.wHour * 3600LL + when.wMinute * 60LL +
           when.wSecond;
  }

  ZoneYear fixed_{};
  int first_year_ = 0;
  std::vector<ZoneYear> years_;  // from first_year_ on
};

// The zone `name` names (a Windows ID, else an IANA name through CLDR's
// mapping), read from the registry at its first use in the run and kept;
// none, also remembered, for a name the registry does not know.
const RegistryZone* OpenZone(std::string_view name) {
  thread_local std::map<std::string, std::optional<RegistryZone>, std::less<>> zones;
  auto known = zones.find(name);
  if (known == zones.end()) {
    std::optional<RegistryZone> zone = RegistryZone::Open(name);
    if (!zone) {
      const std::string_view windows = system_zones::IanaToWindowsZone(name);
      if (!windows.empty()) zone = RegistryZone::Open(windows);
    }
    known = zones.emplace(std::string(name), std::move(zone)).first;
  }
  return known->second ? &*known->second : nullptr;
}

}  // namespace

namespace system_zones {

// Whether `name` can be a zone name: a Windows ID (letters, digits, blanks,
// "._+-", parentheses after the first character: "Pacific Standard Time
// (Mexico)") or an IANA name (letters, digits, "/_+-."). Other TZIDs, such
// as "(GMT+01.00) Amsterdam", need not load the database.
bool MayBeZoneName(std::string_view name) {
  if (name.empty() || name.front() == '(') return false;
  for (const char c : name) {
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum && std::string_view("/_+-. ()").find(c) == std::string_view::npos) return false;
  }
  return true;
}

// The registry knows Windows IDs and, through CLDR's mapping, IANA names.
std::string_view OtherName(std::string_view) { return {}; }

bool WithZone(std::string_view name,
              const std::function<void(const std::function<TZoneState(std::int64_t)>&)>& work) {
  if (!MayBeZoneName(name)) return false;
  const RegistryZone* zone = OpenZone(name);
  if (!zone) return false;
  // The registry names a zone's standard and daylight time only in words
  // ("W. Europe Daylight Time"): the observances go without a TZNAME.
  work([zone](std::int64_t t) {
    const long long offset = zone->OffsetAt(t);
    return TZoneState{static_cast<std::int32_t>(offset), offset != zone->StandardAt(t), {}};
  });
  return true;
}

void InBatch(const std::function<void()>& work) { work(); }

void ToReaderClock(std::span<classlib::TDateTime> values,
                   std::span<const std::optional<std::int64_t>> utc) {
  const RegistryZone reader = RegistryZone::Local(OpenZone);
  for (std::size_t i = 0; i < values.size() && i < utc.size(); ++i) {
    if (!utc[i]) continue;
    const std::int64_t ms = *utc[i] % 1000 < 0 ? *utc[i] % 1000 + 1000 : *utc[i] % 1000;
    values[i] = FromWallMilliseconds(*utc[i] + reader.OffsetAt((*utc[i] - ms) / 1000) * 1000LL);
  }
}

}  // namespace system_zones

int SystemLocalToUtc(const char* name, long long local, long long* utc) {
  if (!system_zones::MayBeZoneName(name)) return 0;
  const RegistryZone* zone = OpenZone(name);
  if (!zone) return 0;
  // As on other systems: between the offsets a day before and a day after
  // lies at most one change. A time met twice is the earlier one; a skipped
  // time takes the offset in force before the change.
  const long long before = zone->OffsetAt(local - 86400);
  const long long after = zone->OffsetAt(local + 86400);
  *utc = local - before;
  if (before != after && zone->OffsetAt(local - before) != before &&
      zone->OffsetAt(local - after) == after)
    *utc = local - after;
  return 1;
}

}  // namespace vcal
