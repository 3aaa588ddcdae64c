#include "vCal/ZoneRules.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <limits>
#include <string>

#include "classlib/Ascii.h"
#include "vCal/Calendar.h"
#include "vCal/Codecs.h"

namespace vcal {
namespace {

using namespace std::chrono;

constexpr std::int64_t kDayMs = 86'400'000;
constexpr std::int64_t kUnixEpochDay = 25569;  // 1970-01-01 counted from 1899-12-30

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b != 0 && a < 0); }

// A decimal number with an optional sign, within min..max.
std::optional<int> Number(std::string_view text, int min, int max) {
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.size() > 5) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < min || value > max) return std::nullopt;
  return value;
}

// Calls take(item) for each item of a list split at `separator`; false as
// soon as one call is.
template <class F>
bool EachItem(std::string_view list, char separator, F&& take) {
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t end = std::min(list.find(separator, start), list.size());
    if (!take(list.substr(start, end - start))) return false;
    start = end + 1;
  }
  return true;
}

template <class T>
auto Collect(std::vector<T>& into, std::optional<T> (*parse)(std::string_view)) {
  return [&into, parse](std::string_view item) {
    const std::optional<T> value = parse(item);
    if (value) into.push_back(*value);
    return value.has_value();
  };
}

std::optional<int> MonthItem(std::string_view item) { return Number(item, 1, 12); }

std::optional<int> MonthDayItem(std::string_view item) {
  const std::optional<int> n = Number(item, -31, 31);
  return n && *n != 0 ? n : std::nullopt;
}

// "SU", "2SU", "-1SU": the ordinal (0 for every such day) and the weekday.
std::optional<std::pair<int, int>> WeekdayItem(std::string_view item) {
  static constexpr std::string_view kDays[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
  if (item.size() < 2) return std::nullopt;
  const std::string_view ordinal = item.substr(0, item.size() - 2);
  int n = 0;
  if (!ordinal.empty()) {
    const std::optional<int> value = Number(ordinal, -5, 5);
    if (!value || *value == 0) return std::nullopt;
    n = *value;
  }
  for (int d = 0; d < 7; ++d) {
    if (classlib::EqualsNoCase(item.substr(item.size() - 2), kDays[d])) return std::pair{n, d};
  }
  return std::nullopt;
}

// "YYYYMMDD" or "YYYYMMDDTHHMMSS", with an optional trailing "Z".
std::optional<std::int64_t> RuleDateTime(std::string_view text, bool& utc) {
  utc = !text.empty() && classlib::UpperAscii(text.back()) == 'Z';
  if (utc) text.remove_suffix(1);
  if (text.size() != 8 && !(text.size() == 15 && classlib::UpperAscii(text[8]) == 'T'))
    return std::nullopt;
  const auto y = Number(text.substr(0, 4), 1, 9999), m = Number(text.substr(4, 2), 1, 12),
             d = Number(text.substr(6, 2), 1, 31);
  if (!y || !m || !d) return std::nullopt;
  const year_month_day date{year{*y}, month{static_cast<unsigned>(*m)},
                            day{static_cast<unsigned>(*d)}};
  if (!date.ok()) return std::nullopt;
  std::int64_t ms = sys_days{date}.time_since_epoch().count() * kDayMs;
  if (text.size() == 15) {
    const auto h = Number(text.substr(9, 2), 0, 23), mi = Number(text.substr(11, 2), 0, 59),
               s = Number(text.substr(13, 2), 0, 60);
    if (!h || !mi || !s) return std::nullopt;
    ms += ((*h * 60 + *mi) * 60 + *s) * std::int64_t{1000};
  }
  return ms;
}

sys_days DayOf(const year_month& ym, int d) { return sys_days{ym / day{static_cast<unsigned>(d)}}; }

// A BYMONTHDAY value as a day of a month of `last` days (0 when the month is
// shorter).
int MonthDay(int md, int last) { return md > 0 ? (md <= last ? md : 0) : last + 1 + md; }

// The days of one month that the rule's BYDAY gives, appended to `days`;
// BYMONTHDAY, where the rule has it, limits them.
void AppendWeekdays(const TYearlyRule& rule, const year_month& ym, int last,
                    std::vector<sys_days>& days) {
  const auto allowed = [&](int d) {
    return rule.MonthDays.empty() || std::any_of(rule.MonthDays.begin(), rule.MonthDays.end(),
                                                 [&](int md) { return MonthDay(md, last) == d; });
  };
  for (const auto& [ordinal, wd] : rule.Weekdays) {
    std::vector<int> matching;
    for (int d = 1; d <= last; ++d) {
      if (weekday{DayOf(ym, d)}.c_encoding() == static_cast<unsigned>(wd)) matching.push_back(d);
    }
    const int count = static_cast<int>(matching.size());
    for (int i = 0; i < count; ++i) {
      const int d = matching[static_cast<std::size_t>(i)];
      const bool wanted = ordinal == 0 || ordinal == i + 1 || ordinal == i - count;
      if (wanted && allowed(d)) days.push_back(DayOf(ym, d));
    }
  }
}

// The days of one month that the rule gives, appended to `days`; `start_day`
// is the day of a rule without BYDAY or BYMONTHDAY.
void AppendDaysOfMonth(const TYearlyRule& rule, const year_month& ym, int start_day,
                       std::vector<sys_days>& days) {
  const int last = static_cast<int>(static_cast<unsigned>((ym / std::chrono::last).day()));
  if (!rule.Weekdays.empty()) {
    AppendWeekdays(rule, ym, last, days);
  } else if (!rule.MonthDays.empty()) {
    for (int md : rule.MonthDays) {
      if (const int d = MonthDay(md, last); d >= 1) days.push_back(DayOf(ym, d));
    }
  } else if (start_day <= last) {
    days.push_back(DayOf(ym, start_day));
  }
}

// The days of year y the rule gives, in order; `start` gives the month, and
// the day of a rule without BYDAY or BYMONTHDAY.
std::vector<sys_days> DaysInYear(const TYearlyRule& rule, int y, const year_month_day& start) {
  std::vector<sys_days> days;
  std::vector<int> months = rule.Months;
  if (months.empty()) months.push_back(static_cast<int>(static_cast<unsigned>(start.month())));
  const int start_day = static_cast<int>(static_cast<unsigned>(start.day()));
  for (int m : months) {
    AppendDaysOfMonth(rule, year_month{year{y}, month{static_cast<unsigned>(m)}}, start_day, days);
  }
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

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

namespace {

// Reads one KEY=value part of a rule into `rule`; FREQ sets `yearly`. False
// for a part that is not allowed or whose value is malformed.
bool ReadRulePart(std::string_view key, std::string_view value, TYearlyRule& rule, bool& yearly) {
  if (classlib::EqualsNoCase(key, "FREQ")) {
    yearly = classlib::EqualsNoCase(value, "YEARLY");
    return true;
  }
  if (classlib::EqualsNoCase(key, "INTERVAL")) {
    rule.Interval = Number(value, 1, 10000).value_or(0);
    return rule.Interval != 0;
  }
  if (classlib::EqualsNoCase(key, "COUNT")) {
    rule.Count = Number(value, 1, 10000).value_or(0);
    return rule.Count != 0;
  }
  if (classlib::EqualsNoCase(key, "UNTIL")) {
    rule.Until = RuleDateTime(value, rule.UntilIsUtc);
    return rule.Until.has_value();
  }
  if (classlib::EqualsNoCase(key, "BYMONTH"))
    return EachItem(value, ',', Collect(rule.Months, MonthItem));
  if (classlib::EqualsNoCase(key, "BYMONTHDAY")) {
    return EachItem(value, ',', Collect(rule.MonthDays, MonthDayItem));
  }
  if (classlib::EqualsNoCase(key, "BYDAY"))
    return EachItem(value, ',', Collect(rule.Weekdays, WeekdayItem));
  const std::pair<std::string_view, std::optional<int>&> times[] = {
      {"BYHOUR", rule.Hour}, {"BYMINUTE", rule.Minute}, {"BYSECOND", rule.Second}};
  for (const auto& [name, field] : times) {
    if (classlib::EqualsNoCase(key, name)) {
      field = Number(value, 0, name == "BYHOUR" ? 23 : 59);
      return field.has_value();
    }
  }
  return classlib::EqualsNoCase(key, "WKST");
}

}  // namespace

std::optional<TYearlyRule> ParseYearlyRule(std::string_view text) {
  TYearlyRule rule;
  bool yearly = false;
  const bool parsed = EachItem(text, ';', [&](std::string_view part) {
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) return part.empty();
    return ReadRulePart(part.substr(0, eq), part.substr(eq + 1), rule, yearly);
  });
  if (!parsed || !yearly) return std::nullopt;
  return rule;
}

std::vector<std::int64_t> RuleOnsets(const TYearlyRule& rule, std::int64_t start,
                                     std::int32_t offset_from, int first, int last) {
  const std::int64_t start_day = FloorDiv(start, kDayMs);
  const std::int64_t start_time = start - start_day * kDayMs;
  const std::int64_t time_of_day =
      ((rule.Hour.value_or(static_cast<int>(start_time / 3'600'000)) * 60 +
        rule.Minute.value_or(static_cast<int>(start_time / 60'000 % 60))) *
           60 +
       rule.Second.value_or(static_cast<int>(start_time / 1000 % 60))) *
          std::int64_t{1000} +
      start_time % 1000;
  const year_month_day start_date{sys_days{days{start_day}}};
  const int start_year = static_cast<int>(start_date.year());
  std::vector<std::int64_t> onsets;
  int counted = 0;
  // With COUNT every onset from the start counts, so the years are walked from there.
  for (int y = rule.Count ? start_year : std::max(first, start_year); y <= last; ++y) {
    if ((y - start_year) % rule.Interval != 0) continue;
    for (const sys_days d : DaysInYear(rule, y, start_date)) {
      const std::int64_t onset = d.time_since_epoch().count() * kDayMs + time_of_day;
      if (onset < start) continue;
      const std::int64_t compared = rule.UntilIsUtc ? onset - offset_from * 60'000LL : onset;
      if (rule.Until && compared > *rule.Until) return onsets;
      if (rule.Count && ++counted > rule.Count) return onsets;
      if (y >= first) onsets.push_back(onset);
    }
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
    const std::optional<TYearlyRule> rule = ParseYearlyRule(o->RRule());
    if (!rule) return std::nullopt;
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
