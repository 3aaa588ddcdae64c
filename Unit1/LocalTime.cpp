#include "Unit1/LocalTime.h"

#include <dlfcn.h>
#include <unistd.h>

#include <ctime>
#include <optional>
#include <string>

#include "Unit1/RegionalData.h"
#include "Unit1/ZoneRules.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

// The module's entry, from beside the executable (build tree) or from the
// library folder (installed); EVLORA_TZ_MODULE_NAME and _INSTALL_DIR come from
// the build.
EvloraLocalToUtc LoadZoneModule() {
  char exe[4096];
  const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe);
  const std::string_view exe_path(exe, length > 0 ? static_cast<std::size_t>(length) : 0);
  const std::string dir(exe_path.substr(0, exe_path.rfind('/') + 1));
  for (const std::string& path : {dir + EVLORA_TZ_MODULE_NAME,
                                  dir + EVLORA_TZ_MODULE_INSTALL_DIR "/" EVLORA_TZ_MODULE_NAME}) {
    // Lazy binding: of the C++ runtime the module brings, only what it calls
    // is bound (a fifth fewer instructions for a conversion than RTLD_NOW).
    void* handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!handle) continue;
    const auto entry = reinterpret_cast<EvloraTzEntry>(::dlsym(handle, EVLORA_TZ_ENTRY));
    const EvloraTzModule* module = entry ? entry() : nullptr;
    if (module && module->abi_version == EVLORA_TZ_ABI_VERSION) return module->local_to_utc;
    ::dlclose(handle);
  }
  return nullptr;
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
                                      EvloraLocalToUtc (*database)()) {
  if (!MayBeIanaName(name)) return std::nullopt;
  const EvloraLocalToUtc to_utc = database();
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
                                  const vcal::TvTimeZone& file_zone,
                                  EvloraLocalToUtc (*database)()) {
  if (zone == "UTC") return local;
  if (auto utc = IanaToUtc(zone, local, database)) return utc;
  if (const std::string_view iana = WindowsZoneToIana(zone); !iana.empty()) {
    if (auto utc = IanaToUtc(iana, local, database)) return utc;
  }
  if (file_zone.ID() == zone) return FileZoneToUtc(file_zone, local);
  return std::nullopt;
}

}  // namespace

EvloraLocalToUtc SystemZoneDatabase() {
  static const EvloraLocalToUtc database = LoadZoneModule();
  return database;
}

classlib::TDateTime ToLocalTime(classlib::TDateTime value, std::string_view zone,
                                const vcal::TvTimeZone& file_zone, EvloraLocalToUtc (*database)()) {
  if (zone.empty()) return value;
  const std::optional<std::int64_t> local = WallMilliseconds(value);
  if (!local) return value;
  const std::optional<std::int64_t> utc = ToUtc(zone, *local, file_zone, database);
  if (!utc) return value;
  const std::int64_t ms = *utc % 1000 < 0 ? *utc % 1000 + 1000 : *utc % 1000;
  const std::time_t seconds = static_cast<std::time_t>((*utc - ms) / 1000);
  ::tzset();  // TZ as it stands now
  std::tm tm{};
  if (!::localtime_r(&seconds, &tm)) return value;
  return FromWallMilliseconds(*utc + tm.tm_gmtoff * 1000LL);
}

}  // namespace evlora
