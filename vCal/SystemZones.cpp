// What the system's zone databases share: CLDR's Windows zone names, the
// names a Windows display text stands for, and a zone's observances for a
// VTIMEZONE block, found from the database's offsets.
#include "vCal/SystemZones.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "vCal/Codecs.h"

namespace vcal {
namespace {

struct ZoneRow {
  std::uint16_t windows, iana;
};

#include "WindowsZones.inc"

std::string_view Text(std::uint16_t offset) { return std::string_view(kText + offset); }

template <std::size_t N>
const ZoneRow* Find(const ZoneRow (&rows)[N], std::uint16_t ZoneRow::*key, std::string_view name) {
  const ZoneRow* end = rows + N;
  const ZoneRow* found = std::lower_bound(
      rows, end, name,
      [key](const ZoneRow& row, std::string_view n) { return Text(row.*key) < n; });
  return found != end && Text(found->*key) == name ? found : nullptr;
}

bool Knows(std::string_view name) {
  return system_zones::WithZone(name, [](const auto&) {});
}

// The offset of "(UTC+01:00)", "(GMT-05.00)" or "(UTC)" in seconds east of
// UTC, the text after it in *rest; nullopt for a text without one.
std::optional<std::int32_t> OffsetPrefix(std::string_view text, std::string_view* rest) {
  if (!classlib::StartsWithNoCase(text, "(UTC") && !classlib::StartsWithNoCase(text, "(GMT"))
    return std::nullopt;
  const std::size_t close = text.find(')');
  if (close == std::string_view::npos) return std::nullopt;
  const std::string_view offset = text.substr(4, close - 4);
  *rest = classlib::Trim(text.substr(close + 1));
  if (offset.empty()) return 0;
  const auto digit = [&](std::size_t i) {
    return i < offset.size() && offset[i] >= '0' && offset[i] <= '9' ? offset[i] - '0' : -1;
  };
  if ((offset[0] != '+' && offset[0] != '-') || offset.size() != 6 ||
      (offset[3] != ':' && offset[3] != '.') || digit(1) < 0 || digit(2) < 0 || digit(4) < 0 ||
      digit(5) < 0)
    return std::nullopt;
  const int seconds = ((digit(1) * 10 + digit(2)) * 60 + digit(4) * 10 + digit(5)) * 60;
  return offset[0] == '-' ? -seconds : seconds;
}

// Whether the zone keeps `offset` as its standard time today: a display
// text names the offset of the zone's standard time.
bool HasStandardOffset(std::string_view zone, std::int32_t offset) {
  const auto now = std::chrono::system_clock::now();
  const std::int64_t t =
      std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  bool found = false;
  system_zones::WithZone(zone, [&](const auto& at) {
    for (const std::int64_t half_year : {0LL, 182LL * 86400}) {
      const system_zones::TZoneState state = at(t + half_year);
      if (!state.Daylight && state.Offset == offset) found = true;
    }
  });
  return found;
}

// The zone a place of a display text names: an IANA zone or alias whose
// last part is the place ("Kuala Lumpur" -> Asia/Kuala_Lumpur,
// "Canberra" -> Australia/Canberra), as CLDR's zone for its Windows zone.
std::string_view PlaceZone(std::string_view place) {
  std::string name(classlib::Trim(place));
  if (name.size() < 3) return {};
  std::replace(name.begin(), name.end(), ' ', '_');
  for (const ZoneRow& row : kIanaZones) {
    const std::string_view iana = Text(row.iana);
    const std::size_t slash = iana.rfind('/');
    if (slash == std::string_view::npos || !classlib::EqualsNoCase(iana.substr(slash + 1), name))
      continue;
    const std::string_view world = system_zones::WindowsZoneToIana(Text(row.windows));
    return world.empty() ? iana : world;
  }
  return {};
}

constexpr std::int64_t kDay = 86400;

std::int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
  using namespace std::chrono;
  return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}}
      .time_since_epoch()
      .count();
}

bool SameState(const system_zones::TZoneState& a, const system_zones::TZoneState& b) {
  return a.Offset == b.Offset && a.Daylight == b.Daylight && a.Name == b.Name;
}

struct Change {
  std::int64_t utc = 0;
  system_zones::TZoneState before, after;
  [[nodiscard]] std::int64_t Local() const { return utc + before.Offset; }
};

// The zone's changes between the UTC instants from and to: the state at
// the start of each day, each change found to the second.
std::vector<Change> Changes(const std::function<system_zones::TZoneState(std::int64_t)>& at,
                            std::int64_t from, std::int64_t to, system_zones::TZoneState& initial) {
  std::vector<Change> changes;
  initial = at(from);
  system_zones::TZoneState state = initial;
  for (std::int64_t day = from; day < to; day += kDay) {
    system_zones::TZoneState next = at(day + kDay);
    if (SameState(next, state)) continue;
    std::int64_t lo = day, hi = day + kDay;  // state at lo, another at hi
    while (hi - lo > 1) {
      const std::int64_t mid = lo + (hi - lo) / 2;
      (SameState(at(mid), state) ? lo : hi) = mid;
    }
    changes.push_back({hi, state, next});
    state = std::move(next);
  }
  return changes;
}

// Where a change falls in its year as a yearly rule names it.
struct Onset {
  unsigned month = 0, weekday = 0, nth = 0;  // nth 1..5 in the month
  bool last = false;                         // the last such weekday of the month
  std::int64_t time = 0;                     // seconds into the day
};

Onset OnsetOf(std::int64_t local) {
  using namespace std::chrono;
  const std::int64_t days = local / kDay - (local % kDay < 0);
  const sys_days day{std::chrono::days{days}};
  const year_month_day ymd{day};
  Onset o;
  o.month = static_cast<unsigned>(ymd.month());
  o.weekday = weekday{day}.c_encoding();
  const unsigned d = static_cast<unsigned>(ymd.day());
  o.nth = (d - 1) / 7 + 1;
  o.last = !year_month_day{day + std::chrono::days{7}}.ok() ||
           year_month_day{day + std::chrono::days{7}}.month() != ymd.month();
  o.time = local - days * kDay;
  return o;
}

int YearOf(std::int64_t local) {
  using namespace std::chrono;
  const sys_days day{std::chrono::days{local / kDay - (local % kDay < 0)}};
  return static_cast<int>(year_month_day{day}.year());
}

// The yearly rule that gives every change of one kind among changes (their
// onsets in the same month, weekday, week and time, with the same offsets
// and name); empty when they do not follow one.
std::string YearlyRule(const std::vector<const Change*>& changes) {
  if (changes.empty()) return {};
  const Onset first = OnsetOf(changes.front()->Local());
  bool all_last = true, same_nth = true;
  for (const Change* c : changes) {
    const Onset o = OnsetOf(c->Local());
    if (o.month != first.month || o.weekday != first.weekday || o.time != first.time ||
        !SameState(c->before, changes.front()->before) ||
        !SameState(c->after, changes.front()->after))
      return {};
    all_last &= o.last;
    same_nth &= o.nth == first.nth && o.nth < 5;
  }
  if (!all_last && !same_nth) return {};
  static constexpr std::string_view kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  return "FREQ=YEARLY;BYMONTH=" + std::to_string(first.month) +
         ";BYDAY=" + (all_last ? std::string("-1") : std::to_string(first.nth)) +
         std::string(kDays[first.weekday]);
}

TZoneObservance ObservanceOf(const Change& c) {
  return {c.after.Daylight, c.Local(), c.before.Offset, c.after.Offset, c.after.Name, {}, {}};
}

// The observances of the changes between the starts of the years first and
// last + 1: the changes from the longest run to the end of them that two
// yearly rules give (one for each kind, both changing in the last year) as
// those rules; the changes before it one by one, those alike gathered in one
// observance with RDATEs; and where no change falls before the first
// year, the state at the start as an observance of its own. A reader then
// places every time of those years as the database does, also where a zone's
// rules changed between them; after them the rules go on as they stand.
std::vector<TZoneObservance> Observances(const std::vector<Change>& changes,
                                         const system_zones::TZoneState& initial,
                                         std::int64_t start, int first, int last) {
  // start: the first day's midnight, on the wall clock.
  std::vector<TZoneObservance> out;
  const std::int64_t first_local = DaysFromCivil(first, 1, 1) * kDay;
  if (changes.empty() || changes.front().Local() > first_local) {
    out.push_back({initial.Daylight, start, initial.Offset, initial.Offset, initial.Name, {}, {}});
  }
  // The longest run at the end that follows two yearly rules.
  std::size_t ruled = changes.size();
  std::string daylight_rule, standard_rule;
  for (std::size_t k = changes.size(); k-- > 0;) {
    std::vector<const Change*> daylight, standard;
    for (std::size_t i = k; i < changes.size(); ++i)
      (changes[i].after.Daylight ? daylight : standard).push_back(&changes[i]);
    if (daylight.empty() || standard.empty() || YearOf(daylight.back()->Local()) != last ||
        YearOf(standard.back()->Local()) != last)
      continue;
    std::string d = YearlyRule(daylight), s = YearlyRule(standard);
    if (d.empty() || s.empty()) break;
    ruled = k;
    daylight_rule = std::move(d);
    standard_rule = std::move(s);
  }
  std::map<std::tuple<bool, std::int32_t, std::int32_t, std::string>, std::size_t> alike;
  for (std::size_t i = 0; i < ruled; ++i) {
    const Change& c = changes[i];
    const auto key =
        std::make_tuple(c.after.Daylight, c.before.Offset, c.after.Offset, c.after.Name);
    if (const auto it = alike.find(key); it != alike.end()) {
      out[it->second].RDates.push_back(c.Local());
      continue;
    }
    alike.emplace(key, out.size());
    out.push_back(ObservanceOf(c));
  }
  for (const bool daylight : {false, true}) {
    const auto c = std::find_if(changes.begin() + static_cast<std::ptrdiff_t>(ruled), changes.end(),
                                [&](const Change& x) { return x.after.Daylight == daylight; });
    if (c == changes.end()) continue;
    out.push_back(ObservanceOf(*c));
    out.back().RRule = daylight ? daylight_rule : standard_rule;
  }
  return out;
}

// The zone a display text stands for (system_zones::DisplayNameZone).
std::string DisplayTextZone(std::string_view tzid);

}  // namespace

namespace system_zones {

std::string_view WindowsZoneToIana(std::string_view windows_id) {
  const ZoneRow* row = Find(kWindowsZones, &ZoneRow::windows, windows_id);
  return row ? Text(row->iana) : std::string_view();
}

std::string_view IanaToWindowsZone(std::string_view iana_id) {
  const ZoneRow* row = Find(kIanaZones, &ZoneRow::iana, iana_id);
  return row ? Text(row->windows) : std::string_view();
}

std::string DisplayNameZone(std::string_view tzid) {
  // Event after event names the same few zones: each is looked up once.
  thread_local std::map<std::string, std::string, std::less<>> known;
  if (const auto it = known.find(tzid); it != known.end()) return it->second;
  std::string zone = DisplayTextZone(tzid);
  if (known.size() > 64) known.clear();
  known.emplace(std::string(tzid), zone);
  return zone;
}

}  // namespace system_zones

namespace {

std::string DisplayTextZone(std::string_view tzid) {
  const std::string normal = NormalTZID(tzid);
  std::string_view text = normal;
  // "CET(Europe/Berlin)": the zone in parentheses.
  if (const std::size_t open = text.find('(');
      open != 0 && open != std::string_view::npos && text.ends_with(')')) {
    const std::string_view inner = text.substr(open + 1, text.size() - open - 2);
    if (inner.find('/') != std::string_view::npos && Knows(inner)) return std::string(inner);
    return {};
  }
  std::string_view rest = text;
  const std::optional<std::int32_t> offset = OffsetPrefix(text, &rest);
  // "Eastern Time (US & Canada)": the Windows zone "Eastern Standard Time".
  if (const std::size_t open = rest.find(" (");
      open != std::string_view::npos && rest.ends_with(')'))
    rest = rest.substr(0, open);
  std::vector<std::string> candidates;
  if (rest.ends_with(" Time")) {
    const std::string id = std::string(rest.substr(0, rest.size() - 5)) + " Standard Time";
    if (const std::string_view iana = system_zones::WindowsZoneToIana(id); !iana.empty())
      candidates.emplace_back(iana);
  }
  while (!rest.empty()) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    if (const std::string_view zone = PlaceZone(rest.substr(0, comma)); !zone.empty())
      candidates.emplace_back(zone);
    rest.remove_prefix(std::min(comma + 1, rest.size()));
  }
  for (const std::string& zone : candidates) {
    if (Knows(zone) && (!offset || HasStandardOffset(zone, *offset))) return zone;
  }
  return {};
}

}  // namespace

std::string SystemZoneName(std::string_view tzid) {
  const std::string normal = NormalTZID(tzid);
  if (normal.empty() || classlib::EqualsNoCase(normal, "UTC")) return {};
  // The name, the longest tail of a prefixed name ("/example.org/Tzfile/
  // Europe/Oslo"), a Windows ID's IANA zone, CLDR's zone for an alias the
  // system lacks ("US/Pacific"), a display text's zone.
  std::vector<std::string> names;
  for (std::size_t start = normal.front() == '/' ? 1 : 0; start < normal.size();) {
    names.push_back(normal.substr(start));
    const std::size_t slash = normal.find('/', start);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  names.emplace_back(system_zones::OtherName(normal));
  names.emplace_back(system_zones::WindowsZoneToIana(system_zones::IanaToWindowsZone(normal)));
  for (const std::string& name : names) {
    if (!name.empty() && Knows(name)) return name;
  }
  return system_zones::DisplayNameZone(normal);
}

std::optional<std::int64_t> SystemZoneToUtc(std::string_view tzid, std::int64_t local) {
  const std::string name = SystemZoneName(tzid);
  const std::int64_t ms = (local % 1000 + 1000) % 1000;
  long long utc = 0;
  if (name.empty() || !SystemLocalToUtc(name.c_str(), (local - ms) / 1000, &utc))
    return std::nullopt;
  return utc * 1000 + ms;
}

std::vector<TZoneObservance> SystemZoneObservances(std::string_view tzid, int first, int last) {
  const std::string name = SystemZoneName(tzid);
  if (name.empty()) return {};
  first = std::clamp(first, 1800, 2200);
  last = std::clamp(last, first, 2200);
  const std::int64_t from = DaysFromCivil(first - 1, 1, 1) * kDay;
  const std::int64_t to = DaysFromCivil(last + 1, 1, 1) * kDay;
  std::vector<TZoneObservance> out;
  system_zones::WithZone(name, [&](const auto& at) {
    system_zones::TZoneState initial;
    const std::vector<Change> changes = Changes(at, from, to, initial);
    out = Observances(changes, initial, from, first, last);
  });
  return out;
}

}  // namespace vcal
