// Start and end at the reader's hour on Linux: a file's zone comes from the
// system's IANA database (tzdata) through date/tz, each zone read once per run
// and kept; the reader's own zone stays the C library's (TZ as it reads it,
// else /etc/localtime), which it too reads once and keeps.
#include <date/tz.h>
// date 3.0.1's ptz.h names hh_mm_ss unqualified where std::chrono's is seen
// too, which C++20 finds ambiguous; it means date's, which its namespace then
// finds first.
namespace Posix {
using date::hh_mm_ss;
}
#include <date/ptz.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sheet/LocalTime.h"
#include "sheet/RegionalData.h"
#include "sheet/SystemZones.h"
#include "sheet/ZoneRules.h"

namespace evlora {
namespace {

// Where date/tz finds the system's compiled zones.
constexpr std::string_view kZoneDirectory = "/usr/share/zoneinfo";
// date/tz's end of a zone's last period, which has none.
constexpr date::sys_seconds kNoEnd = date::sys_days{date::year{10000} / 1 / 1};

// A zone of the database: its transitions as date/tz reads them, and the rule
// of its file's footer (a POSIX TZ text), which carries the zone past its last
// transition, where date/tz keeps the last offset.
struct Zone {
  const date::time_zone* transitions = nullptr;
  std::optional<Posix::time_zone> rule;
};

// The footer of the compiled zone file `name`, or none when `name` is not one:
// every part of the path a plain name, the file a regular one that starts
// like a TZif file. date/tz is asked only about those, since it takes any
// file of the directory for a zone. An empty text: the file has no footer.
std::optional<std::string> ReadZoneFile(std::string_view name) {
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t slash = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    start = slash + 1;
  }
  const std::string path = std::string(kZoneDirectory) + "/" + std::string(name);
  std::FILE* file = std::fopen(path.c_str(), "rbe");
  if (!file) return std::nullopt;
  char magic[4] = {};
  const bool tzif = std::fread(magic, 1, 4, file) == 4 && std::memcmp(magic, "TZif", 4) == 0;
  // The footer is the file's last line, after a newline of its own.
  char tail[128];
  std::size_t got = 0;
  if (tzif && std::fseek(file, -static_cast<long>(sizeof tail), SEEK_END) != 0) std::rewind(file);
  if (tzif) got = std::fread(tail, 1, sizeof tail, file);
  std::fclose(file);
  if (!tzif) return std::nullopt;
  const std::string_view text(tail, got);
  if (text.size() < 2 || text.back() != '\n') return std::string();
  const std::size_t open = text.rfind('\n', text.size() - 2);
  if (open == std::string_view::npos) return std::string();
  return std::string(text.substr(open + 1, text.size() - open - 2));
}

// The zone `name` names, read at its first use in the run; none, also
// remembered, for a name the database does not know.
const Zone* FindZone(std::string_view name) {
  thread_local std::map<std::string, std::optional<Zone>, std::less<>> zones;
  if (const auto known = zones.find(name); known != zones.end())
    return known->second ? &*known->second : nullptr;
  std::optional<Zone> zone;
  if (system_zones::MayBeZoneName(name)) {
    if (const std::optional<std::string> footer = ReadZoneFile(name)) {
      try {
        zone.emplace().transitions = date::locate_zone(name);
      } catch (const std::exception&) {
        zone.reset();
      }
      try {
        if (zone && !footer->empty()) zone->rule.emplace(*footer);
      } catch (const std::exception&) {
        // A rule date/tz cannot read: the last offset serves, as date/tz has it.
      }
    }
  }
  const auto& kept = zones.emplace(std::string(name), std::move(zone)).first->second;
  return kept ? &*kept : nullptr;
}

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

void ToReaderClock(std::span<classlib::TDateTime> values,
                   std::span<const std::optional<std::int64_t>> utc) {
  // TZ as it stands now: the C library reads the zone again only when TZ
  // has changed since it last did.
  ::tzset();
  for (std::size_t i = 0; i < values.size() && i < utc.size(); ++i) {
    if (!utc[i]) continue;
    const std::int64_t ms = *utc[i] % 1000 < 0 ? *utc[i] % 1000 + 1000 : *utc[i] % 1000;
    const std::time_t seconds = static_cast<std::time_t>((*utc[i] - ms) / 1000);
    std::tm tm{};
    if (::localtime_r(&seconds, &tm))
      values[i] = FromWallMilliseconds(*utc[i] + tm.tm_gmtoff * 1000LL);
  }
}

}  // namespace system_zones

int SystemLocalToUtc(const char* name, long long local, long long* utc) {
  const Zone* zone = FindZone(name);
  if (!zone) return 0;
  try {
    // For a time met twice or skipped, `first` is the period before the change.
    const date::local_seconds time{std::chrono::seconds{local}};
    date::local_info info = zone->transitions->get_info(time);
    if (zone->rule && info.result == date::local_info::unique && info.first.end >= kNoEnd)
      info = zone->rule->get_info(time);
    *utc = local - info.first.offset.count();
    return 1;
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace evlora
