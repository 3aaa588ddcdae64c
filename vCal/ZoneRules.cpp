#include "vCal/ZoneRules.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <string>

#include "classlib/Ascii.h"
#include "vCal/Calendar.h"
#include "vCal/Codecs.h"
#include "vCal/RecurrenceEngine.h"

namespace vcal {
namespace {

using namespace std::chrono;

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kUnixEpochDay = 25569;  // 1970-01-01 counted from 1899-12-30

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && a < 0); }

struct Transition {
  std::int64_t at;             // UTC
  std::int64_t before, after;  // offsets in milliseconds
};

}  // namespace

bool IsObservanceSet(const TvTimeZoneOffset& o) noexcept {
  return o.DTStart() != 0 || o.OffsetFrom() != 0 || o.OffsetTo() != 0 || !o.RRule().empty();
}

std::optional<std::int64_t> WallMilliseconds(classlib::TDateTime value) {
  const classlib::DateTimeParts p = classlib::DecodeDateTime(value);
  if (!p.valid) return std::nullopt;
  return (p.day_count - kUnixEpochDay) * kDayMs +
         ((p.hour * 60 + p.minute) * 60 + p.second) * std::int64_t{1000} + p.msec;
}

classlib::TDateTime FromWallMilliseconds(std::int64_t ms) {
  const std::int64_t days = FloorDiv(ms, kDayMs);
  return static_cast<double>(days + kUnixEpochDay) +
         static_cast<double>(ms - days * kDayMs) / static_cast<double>(kDayMs);
}

std::vector<std::int64_t> RuleOnsets(const TvRecurrenceRule& rule, std::int64_t start,
                                     std::int32_t offset_from, int first, int last) {
  const std::int64_t start_s = FloorDiv(start, 1000), start_ms = start - start_s * 1000;
  // A UTC UNTIL is met at the instant an onset has by the offset before it.
  TRecurrenceExpansion expansion(rule, start_s, [offset_from](std::int64_t wall) {
    return std::optional<std::int64_t>(wall - offset_from * std::int64_t{60});
  });
  expansion.SkipTo(sys_days{year{first} / January / 1}.time_since_epoch().count() * 86'400);
  std::vector<std::int64_t> onsets;
  // A zone's rule changes it a few times a year; one giving thousands of
  // onsets is cut short rather than walked to its end.
  constexpr int kMostOnsets = 1 << 16;
  for (int walked = 0; walked < kMostOnsets; ++walked) {
    const std::optional<std::int64_t> onset = expansion.Next();
    if (!onset) break;
    const int y = static_cast<int>(year_month_day{sys_days{days{FloorDiv(*onset, 86'400)}}}.year());
    if (y > last) break;
    if (y >= first) onsets.push_back(*onset * 1000 + start_ms);
  }
  return onsets;
}

namespace {

// The changes of offset the zone makes in the years around y, in order;
// nullopt when neither observance is set, or a rule or a DTSTART cannot be
// evaluated.
std::optional<std::vector<Transition>> TransitionsAround(const TvTimeZone& zone, int y) {
  std::vector<Transition> transitions;
  for (const TvTimeZoneOffset* o : {&zone.Standard(), &zone.Daylight()}) {
    if (!IsObservanceSet(*o)) continue;
    const std::optional<std::int64_t> start = WallMilliseconds(o->DTStart());
    if (!start) return std::nullopt;
    const std::int64_t before = o->OffsetFrom() * 60'000LL, after = o->OffsetTo() * 60'000LL;
    transitions.push_back({*start - before, before, after});
    if (o->RRule().empty()) continue;
    // A zone changes once or twice a year: its rules are yearly.
    const std::optional<TvRecurrenceRule> rule = ReadRecurrenceRule(o->RRule());
    if (!rule || rule->Freq != rfYearly) return std::nullopt;
    for (const std::int64_t onset : RuleOnsets(*rule, *start, o->OffsetFrom(), y - 1, y + 1)) {
      transitions.push_back({onset - before, before, after});
    }
  }
  if (transitions.empty()) return std::nullopt;
  std::sort(transitions.begin(), transitions.end(),
            [](const Transition& a, const Transition& b) { return a.at < b.at; });
  return transitions;
}

// What TransitionsAround reads of an observance.
struct ObservanceKey {
  TDateTime start = 0;
  std::int32_t from = 0, to = 0;
  std::string rule;
  ObservanceKey() = default;
  explicit ObservanceKey(const TvTimeZoneOffset& o)
      : start(o.DTStart()), from(o.OffsetFrom()), to(o.OffsetTo()), rule(o.RRule()) {}
  [[nodiscard]] bool Is(const TvTimeZoneOffset& o) const {
    return start == o.DTStart() && from == o.OffsetFrom() && to == o.OffsetTo() &&
           rule == o.RRule();
  }
};

// The changes of the last few zones and years asked for, known by what the
// zones say: the times of a calendar mostly fall in one zone and a few
// years, whose rules are then read once rather than for every time.
class TransitionsMemo {
 public:
  const std::optional<std::vector<Transition>>& Of(const TvTimeZone& zone, std::int64_t local) {
    const int y = static_cast<int>(year_month_day{sys_days{days{FloorDiv(local, kDayMs)}}}.year());
    for (const Entry& e : entries_) {
      if (e.year == y && e.standard.Is(zone.Standard()) && e.daylight.Is(zone.Daylight()))
        return e.transitions;
    }
    Entry& e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    e = {ObservanceKey(zone.Standard()), ObservanceKey(zone.Daylight()), y,
         TransitionsAround(zone, y)};
    return e.transitions;
  }

 private:
  struct Entry {
    ObservanceKey standard, daylight;
    int year = std::numeric_limits<int>::min();  // no year: an entry not yet used
    std::optional<std::vector<Transition>> transitions;
  };
  std::array<Entry, 4> entries_;
  std::size_t next_ = 0;
};

}  // namespace

std::optional<std::int64_t> FileZoneToUtc(const TvTimeZone& zone, std::int64_t local) {
  thread_local TransitionsMemo memo;
  const std::optional<std::vector<Transition>>& found_transitions = memo.Of(zone, local);
  if (!found_transitions) return std::nullopt;
  const std::vector<Transition>& transitions = *found_transitions;

  const auto offset_at = [&](std::int64_t utc) {
    std::int64_t offset = transitions.front().before;
    for (const Transition& t : transitions) {
      if (t.at <= utc) offset = t.after;
    }
    return offset;
  };
  // Each offset the zone uses gives one reading; it holds when that offset is
  // in force at the instant it gives. The earliest such instant wins.
  std::optional<std::int64_t> found;
  for (const Transition& t : transitions) {
    for (const std::int64_t offset : {t.before, t.after}) {
      const std::int64_t utc = local - offset;
      if (offset_at(utc) == offset && (!found || utc < *found)) found = utc;
    }
  }
  if (found) return found;
  // Skipped by a change forward: the offset before it.
  for (const Transition& t : transitions) {
    if (local >= t.at + t.before && local < t.at + t.after) return local - t.before;
  }
  return local - offset_at(local);
}

bool HasObservance(const TvTimeZone& zone) noexcept {
  return IsObservanceSet(zone.Standard()) || IsObservanceSet(zone.Daylight());
}

const TvTimeZone* ZoneRulesOf(const TvCalendar& calendar, const TvEvent& event,
                              std::string_view tzid) {
  if (tzid.empty()) return nullptr;
  if (const TvTimeZone* zone = calendar.FindvTimeZone(tzid)) return zone;
  for (const TvTimeZone* zone : {&calendar.vTimeZone(), &event.vTimeZone()}) {
    if (!zone->ID().empty() && SameTZID(zone->ID(), tzid) && HasObservance(*zone)) return zone;
  }
  return nullptr;
}

std::optional<TDateTime> TimeToUtc(const TvCalendar& calendar, const TvEvent& event,
                                   TDateTime value, std::string_view zone) {
  if (zone.empty()) return std::nullopt;
  if (zone == std::string_view("UTC")) return value;
  const TvTimeZone* rules = ZoneRulesOf(calendar, event, zone);
  const std::optional<std::int64_t> wall = WallMilliseconds(value);
  if (!rules || !wall) return std::nullopt;
  const std::optional<std::int64_t> utc = FileZoneToUtc(*rules, *wall);
  if (!utc) return std::nullopt;
  return FromWallMilliseconds(*utc);
}

}  // namespace vcal
