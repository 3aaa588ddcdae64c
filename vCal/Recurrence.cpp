// The starts a recurrence rule gives (RFC 5545's expansion: each period of
// the frequency expanded and limited by the BY parts, then BYSETPOS), and the
// occurrences of an event from its rules, added dates and excluded dates.
#include <algorithm>
#include <chrono>

#include "vCal/Calendar.h"
#include "vCal/Codecs.h"
#include "vCal/Details.h"
#include "vCal/RecurrenceEngine.h"
#include "vCal/SystemZones.h"
#include "vCal/ZoneRules.h"

namespace vcal {
namespace {

using namespace std::chrono;

constexpr std::int64_t kDay = 86'400;
// The last day a date value holds: 9999-12-31.
constexpr std::int64_t kLastDay = 2'932'896;
// Checks made without finding a start after which a sub-daily rule gives up.
constexpr std::uint64_t kWorkBudget = 20'000'000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

year_month_day Civil(std::int64_t day) { return year_month_day{sys_days{days{day}}}; }

std::int64_t DayNumber(int y, unsigned m, unsigned d) {
  return sys_days{year{y} / month{m} / day{d}}.time_since_epoch().count();
}

// 0 = Monday; 1970-01-01 was a Thursday.
int WeekdayOf(std::int64_t day) { return static_cast<int>(((day + 3) % 7 + 7) % 7); }

int DaysInMonth(int y, unsigned m) {
  return static_cast<int>(static_cast<unsigned>((year{y} / month{m} / last).day()));
}

// The first day of week 1 of year y: the week (from weekday wkst) that holds
// 4 January, the first with at least four days of the year.
std::int64_t Week1(int y, int wkst) {
  const std::int64_t jan4 = DayNumber(y, 1, 4);
  return jan4 - (WeekdayOf(jan4) - wkst + 7) % 7;
}

// Every hour, minute and second together, in seconds, in order.
std::vector<int> TimesOfDay(const std::vector<int>& hours, const std::vector<int>& minutes,
                            const std::vector<int>& seconds) {
  std::vector<int> out;
  out.reserve(hours.size() * minutes.size() * seconds.size());
  for (const int h : hours)
    for (const int mi : minutes)
      for (const int s : seconds) out.push_back((h * 60 + mi) * 60 + s);
  return out;
}

void SortUnique(std::vector<int>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

TRecurrenceExpansion::TRecurrenceExpansion(const TvRecurrenceRule& Rule, std::int64_t Start,
                                           TWallToUtc ToUtc)
    : rule_(Rule), start_(Start), to_utc_(std::move(ToUtc)) {
  Prepare();
}

void TRecurrenceExpansion::Prepare() {
  ApplyDefaults();
  PrepareMasks();
  PrepareWalk();
}

void TRecurrenceExpansion::ApplyDefaults() {
  TvRecurrenceRule& r = rule_;
  const std::int64_t start_day = FloorDiv(start_, kDay);
  const auto start_secs = static_cast<int>(start_ - start_day * kDay);
  const year_month_day ymd = Civil(start_day);
  const unsigned m = static_cast<unsigned>(ymd.month());
  const auto dom = static_cast<int>(static_cast<unsigned>(ymd.day()));

  // The start fills in what the rule leaves open: the day of the year, of
  // the month or of the week, and the time of day.
  const bool day_parts =
      !r.ByWeekNo.empty() || !r.ByYearDay.empty() || !r.ByMonthDay.empty() || !r.ByDay.empty();
  if (r.Freq == rfYearly && !day_parts) {
    if (r.ByMonth.empty()) r.ByMonth.push_back(static_cast<int>(m));
    r.ByMonthDay.push_back(dom);
  }
  if (r.Freq == rfMonthly && !day_parts) r.ByMonthDay.push_back(dom);
  if (r.Freq == rfWeekly && r.ByDay.empty())
    r.ByDay.push_back({0, static_cast<std::uint8_t>(WeekdayOf(start_day))});
  if (r.Freq >= rfDaily && r.ByHour.empty()) r.ByHour.push_back(start_secs / 3600);
  if (r.Freq >= rfHourly && r.ByMinute.empty()) r.ByMinute.push_back(start_secs / 60 % 60);
  if (r.Freq >= rfMinutely && r.BySecond.empty()) r.BySecond.push_back(start_secs % 60);
  const bool had_seconds = !r.BySecond.empty();
  // A leap second has no time of its own here.
  std::erase(r.BySecond, 60);
  if (had_seconds && r.BySecond.empty()) done_ = true;
  SortUnique(r.ByHour);
  SortUnique(r.ByMinute);
  SortUnique(r.BySecond);
}

void TRecurrenceExpansion::PrepareMasks() {
  const TvRecurrenceRule& r = rule_;
  for (int month = 1; month <= 12; ++month) {
    if (r.ByMonth.empty() ||
        std::find(r.ByMonth.begin(), r.ByMonth.end(), month) != r.ByMonth.end())
      month_mask_ |= static_cast<std::uint16_t>(1u << month);
  }
  for (const TvWeekdayNum& d : r.ByDay) {
    if (d.Ordinal == 0)
      weekday_mask_ |= static_cast<std::uint8_t>(1u << d.Weekday);
    else
      ordinals_ = true;
  }
  ordinal_in_month_ = r.Freq == rfMonthly || !r.ByMonth.empty();

  // The times a period expands to: of the day, or after a sub-daily
  // period's start (whose own units the walk limits instead).
  const std::vector<int> zero = {0};
  const bool daily = r.Freq >= rfDaily;
  (daily ? times_ : in_period_) =
      TimesOfDay(daily ? r.ByHour : zero, r.Freq >= rfHourly ? r.ByMinute : zero,
                 r.Freq >= rfMinutely ? r.BySecond : zero);
}

void TRecurrenceExpansion::PrepareWalk() {
  const TvRecurrenceRule& r = rule_;
  const std::int64_t start_day = FloorDiv(start_, kDay);
  const year_month_day ymd = Civil(start_day);
  const int y = static_cast<int>(ymd.year());
  const unsigned m = static_cast<unsigned>(ymd.month());
  if (r.Until) {
    const std::optional<std::int64_t> ms = WallMilliseconds(*r.Until);
    if (ms) {
      has_until_ = true;
      until_ = FloorDiv(*ms, 1000);
      if (r.UntilIsDate) until_ = FloorDiv(until_, kDay) * kDay + kDay - 1;
      until_utc_ = r.UntilIsUtc;
    }
  }

  const std::int64_t interval = r.Interval;
  switch (r.Freq) {
    case rfYearly:
      cur_ = y;
      empty_limit_ = 400;  // the calendar repeats every 400 years
      break;
    case rfMonthly:
      cur_ = std::int64_t{y} * 12 + m - 1;
      empty_limit_ = 4800;
      break;
    case rfWeekly:
      cur_ = start_day - (WeekdayOf(start_day) - r.WeekStart + 7) % 7;
      empty_limit_ = 20'871;  // the weeks of 400 years
      break;
    case rfDaily:
      cur_ = start_day;
      empty_limit_ = 146'097;  // the days of 400 years
      break;
    default: {
      const std::int64_t unit = r.Freq == rfHourly ? 3600 : r.Freq == rfMinutely ? 60 : 1;
      sub_step_ = interval * unit;
      sub_origin_ = start_ - (start_ % unit + unit) % unit;
      cur_ = start_day;
      break;
    }
  }
  empty_limit_ += 2;  // the start's period, cut short by the start
}

int TRecurrenceExpansion::WeekNumber(std::int64_t day, int y, int& weeks) {
  if (!year_.set || year_.year != y) {
    year_ = {y,
             true,
             Week1(y - 1, rule_.WeekStart),
             Week1(y, rule_.WeekStart),
             Week1(y + 1, rule_.WeekStart),
             Week1(y + 2, rule_.WeekStart)};
  }
  std::int64_t first = year_.week1, next = year_.next_week1;
  if (day < year_.week1) {
    first = year_.prev_week1;
    next = year_.week1;
  } else if (day >= year_.next_week1) {
    first = year_.next_week1;
    next = year_.after_week1;
  }
  weeks = static_cast<int>((next - first) / 7);
  return static_cast<int>((day - first) / 7 + 1);
}

bool TRecurrenceExpansion::DayMatches(std::int64_t day, int y, unsigned m, int dom, int dim,
                                      int yday) {
  const TvRecurrenceRule& r = rule_;
  if (!(month_mask_ & (1u << m))) return false;
  const int ylen = classlib::IsLeapYear(y) ? 366 : 365;
  if (!r.ByMonthDay.empty() && std::none_of(r.ByMonthDay.begin(), r.ByMonthDay.end(), [&](int v) {
        return v > 0 ? dom == v : dom == dim + 1 + v;
      }))
    return false;
  if (!r.ByYearDay.empty() && std::none_of(r.ByYearDay.begin(), r.ByYearDay.end(), [&](int v) {
        return v > 0 ? yday == v : yday == ylen + 1 + v;
      }))
    return false;
  if (!r.ByWeekNo.empty()) {
    int weeks = 0;
    const int n = WeekNumber(day, y, weeks);
    if (std::none_of(r.ByWeekNo.begin(), r.ByWeekNo.end(),
                     [&](int v) { return v > 0 ? n == v : n == weeks + 1 + v; }))
      return false;
  }
  if (r.ByDay.empty()) return true;
  const int wd = WeekdayOf(day);
  if (weekday_mask_ & (1u << wd)) return true;
  if (!ordinals_) return false;
  // The nth such weekday of the month (or of the year), from its start or end.
  const int at = ordinal_in_month_ ? dom : yday, len = ordinal_in_month_ ? dim : ylen;
  const int forward = (at - 1) / 7 + 1, backward = -((len - at) / 7 + 1);
  return std::any_of(r.ByDay.begin(), r.ByDay.end(), [&](const TvWeekdayNum& d) {
    return d.Weekday == wd && (d.Ordinal == forward || d.Ordinal == backward);
  });
}

void TRecurrenceExpansion::AddMonth(int y, unsigned m) {
  if (!(month_mask_ & (1u << m))) return;
  const int dim = DaysInMonth(y, m);
  const std::int64_t first = DayNumber(y, m, 1);
  const auto yday0 = static_cast<int>(first - DayNumber(y, 1, 1));
  for (int dom = 1; dom <= dim; ++dom) {
    if (DayMatches(first + dom - 1, y, m, dom, dim, yday0 + dom)) days_.push_back(first + dom - 1);
  }
}

void TRecurrenceExpansion::AddDays(std::int64_t first, std::int64_t end) {
  for (std::int64_t d = first; d < end; ++d) {
    const year_month_day ymd = Civil(d);
    const int y = static_cast<int>(ymd.year());
    const unsigned m = static_cast<unsigned>(ymd.month());
    if (!(month_mask_ & (1u << m))) continue;
    const auto dom = static_cast<int>(static_cast<unsigned>(ymd.day()));
    const auto yday = static_cast<int>(d - DayNumber(y, 1, 1) + 1);
    if (DayMatches(d, y, m, dom, DaysInMonth(y, m), yday)) days_.push_back(d);
  }
}

// The BYSETPOS positions of the period's set: every time of the day on
// every day of the period. Without BYSETPOS, Next walks that set as it is.
void TRecurrenceExpansion::AddTimes() {
  const std::size_t per_day = times_.size();
  const auto total = static_cast<std::int64_t>(days_.size() * per_day);
  for (const int p : rule_.BySetPos) {
    const std::int64_t i = p > 0 ? p - 1 : total + p;
    if (i < 0 || i >= total) continue;
    const auto at = static_cast<std::size_t>(i);
    buffer_.push_back(days_[at / per_day] * kDay + times_[at % per_day]);
  }
  std::sort(buffer_.begin(), buffer_.end());
  buffer_.erase(std::unique(buffer_.begin(), buffer_.end()), buffer_.end());
}

void TRecurrenceExpansion::FillPeriod() {
  buffer_.clear();
  days_.clear();
  pos_ = 0;
  product_ = 0;
  const std::int64_t interval = rule_.Interval;
  switch (rule_.Freq) {
    case rfYearly: {
      if (cur_ > 9999) {
        done_ = true;
        return;
      }
      const auto y = static_cast<int>(cur_);
      cur_ += interval;
      for (unsigned m = 1; m <= 12; ++m) AddMonth(y, m);
      break;
    }
    case rfMonthly: {
      const std::int64_t y = FloorDiv(cur_, 12);
      if (y > 9999) {
        done_ = true;
        return;
      }
      AddMonth(static_cast<int>(y), static_cast<unsigned>(cur_ - y * 12 + 1));
      cur_ += interval;
      break;
    }
    case rfWeekly:
    case rfDaily: {
      if (cur_ > kLastDay) {
        done_ = true;
        return;
      }
      const std::int64_t length = rule_.Freq == rfWeekly ? 7 : 1;
      AddDays(cur_, cur_ + length);
      cur_ += length * interval;
      break;
    }
    default:
      FillSubDaily();
      return;
  }
  if (times_.empty()) days_.clear();
  if (rule_.BySetPos.empty()) {
    product_ = days_.size() * times_.size();
  } else if (!days_.empty()) {
    AddTimes();
  }
  if (!buffer_.empty() || product_ > 0)
    empty_ = 0;
  else if (++empty_ > empty_limit_)
    done_ = true;
}

bool TRecurrenceExpansion::Aligned(std::int64_t p) const {
  return p >= sub_origin_ && (p - sub_origin_) % sub_step_ == 0;
}

// The starts of the sub-daily period beginning at p, where its hour, minute
// and second pass the rule's limits.
void TRecurrenceExpansion::AddPeriodOf(std::int64_t p) {
  const std::size_t n = in_period_.size();
  if (rule_.BySetPos.empty()) {
    for (const int s : in_period_) buffer_.push_back(p + s);
    return;
  }
  const std::size_t before = buffer_.size();
  for (const int pos : rule_.BySetPos) {
    const std::int64_t i = pos > 0 ? pos - 1 : static_cast<std::int64_t>(n) + pos;
    if (i >= 0 && i < static_cast<std::int64_t>(n))
      buffer_.push_back(p + in_period_[static_cast<std::size_t>(i)]);
  }
  std::sort(buffer_.begin() + static_cast<std::ptrdiff_t>(before), buffer_.end());
  buffer_.erase(std::unique(buffer_.begin() + static_cast<std::ptrdiff_t>(before), buffer_.end()),
                buffer_.end());
}

// The periods within [base, base + the level's span) that the limits of
// this level and the ones below it let through: level 0 is the hours of a
// day, 1 the minutes of an hour, 2 the seconds of a minute, down to the
// frequency's own unit.
void TRecurrenceExpansion::WalkLevel(int level, std::int64_t base) {
  static constexpr std::int64_t kUnit[] = {3600, 60, 1};
  static constexpr int kValues[] = {24, 60, 60};
  const int deepest = rule_.Freq == rfHourly ? 0 : rule_.Freq == rfMinutely ? 1 : 2;
  const std::vector<int>* lists[] = {&rule_.ByHour, &rule_.ByMinute, &rule_.BySecond};
  bool open_below = true;  // no limit from this level down
  for (int l = level; l <= deepest; ++l) open_below = open_below && lists[l]->empty();
  if (open_below) {
    // Step through the periods of the range.
    const std::int64_t end = base + kUnit[level] * kValues[level];
    std::int64_t p = base <= sub_origin_ ? sub_origin_
                                         : sub_origin_ + (base - sub_origin_ + sub_step_ - 1) /
                                                             sub_step_ * sub_step_;
    for (; p < end; p += sub_step_) {
      ++work_;
      AddPeriodOf(p);
    }
    return;
  }
  const std::vector<int>& list = *lists[level];
  const auto visit = [&](int v) {
    const std::int64_t at = base + v * kUnit[level];
    ++work_;
    if (level == deepest) {
      if (Aligned(at)) AddPeriodOf(at);
    } else {
      WalkLevel(level + 1, at);
    }
  };
  if (list.empty()) {
    for (int v = 0; v < kValues[level]; ++v) visit(v);
  } else {
    for (const int v : list) visit(v);
  }
}

void TRecurrenceExpansion::FillSubDaily() {
  buffer_.clear();
  pos_ = 0;
  product_ = 0;
  while (!done_) {
    const std::int64_t day = cur_;
    if (day > kLastDay || work_ > kWorkBudget) {
      done_ = true;
      return;
    }
    // The first period at or after the day's start; a day without one is
    // passed over to the day of the next.
    const std::int64_t ds = day * kDay;
    const std::int64_t p = ds <= sub_origin_ ? sub_origin_
                                             : sub_origin_ + (ds - sub_origin_ + sub_step_ - 1) /
                                                                 sub_step_ * sub_step_;
    if (p >= ds + kDay) {
      cur_ = FloorDiv(p, kDay);
      continue;
    }
    cur_ = day + 1;
    ++work_;
    const year_month_day ymd = Civil(day);
    const int y = static_cast<int>(ymd.year());
    const unsigned m = static_cast<unsigned>(ymd.month());
    const auto dom = static_cast<int>(static_cast<unsigned>(ymd.day()));
    if (!(month_mask_ & (1u << m)) || !DayMatches(day, y, m, dom, DaysInMonth(y, m),
                                                  static_cast<int>(day - DayNumber(y, 1, 1) + 1)))
      continue;
    WalkLevel(0, ds);
    if (!buffer_.empty()) {
      work_ = 0;
      return;
    }
  }
}

bool TRecurrenceExpansion::PastUntil(std::int64_t t) const {
  if (!has_until_) return false;
  if (!until_utc_ || !to_utc_) return t > until_;
  // Zones are at most a day and two hours from UTC: only a start near
  // UNTIL needs its instant.
  constexpr std::int64_t kNear = std::int64_t{26} * 3600;
  if (t < until_ - kNear) return false;
  if (t > until_ + kNear) return true;
  const std::optional<std::int64_t> utc = to_utc_(t);
  return (utc ? *utc : t) > until_;
}

std::optional<std::int64_t> TRecurrenceExpansion::Next() {
  if (!started_) {
    started_ = true;
    ++count_;
    return start_;
  }
  while (!done_) {
    if (pos_ < buffer_.size() || pos_ < product_) {
      const std::size_t at = pos_++;
      const std::int64_t t = product_ > 0
                                 ? days_[at / times_.size()] * kDay + times_[at % times_.size()]
                                 : buffer_[at];
      if (t <= start_) continue;
      if (PastUntil(t) || (rule_.Count > 0 && count_ >= rule_.Count)) {
        done_ = true;
        break;
      }
      ++count_;
      return t;
    }
    FillPeriod();
  }
  return std::nullopt;
}

void TRecurrenceExpansion::SkipTo(std::int64_t From) {
  if (rule_.Count > 0 || From <= start_ || started_) return;
  const std::int64_t interval = rule_.Interval;
  const std::int64_t day = FloorDiv(From, kDay);
  const auto step_to = [&](std::int64_t target, std::int64_t step) {
    if (target > cur_) cur_ += (target - cur_) / step * step;
  };
  switch (rule_.Freq) {
    case rfYearly:
      step_to(static_cast<int>(Civil(day).year()), interval);
      break;
    case rfMonthly: {
      const year_month_day ymd = Civil(day);
      step_to(
          std::int64_t{static_cast<int>(ymd.year())} * 12 + static_cast<unsigned>(ymd.month()) - 1,
          interval);
      break;
    }
    case rfWeekly:
      step_to(day - 6, 7 * interval);
      break;
    case rfDaily:
      step_to(day, interval);
      break;
    default:
      cur_ = std::max(cur_, day);
      break;
  }
}

// ---- the occurrences of an event ----

namespace {

// The UTC seconds of a wall-clock reading in a zone named by an IANA or
// Windows name, where no VTIMEZONE of the file gives its rules: the system's
// zone database.
std::optional<std::int64_t> ZoneDatabaseToUtc(std::string_view zone, std::int64_t wall) {
  const std::optional<std::int64_t> ms = SystemZoneToUtc(zone, wall * 1000);
  if (!ms) return std::nullopt;
  return FloorDiv(*ms, 1000);
}

// Converts between wall-clock readings in the zones an event's times are
// written in and UTC, through the file's VTIMEZONE blocks where it has them.
class TZoneClock {
 public:
  explicit TZoneClock(const TvEvent& event) : event_(event) {
    const auto* events = dynamic_cast<const TvEventCollection*>(event.Collection());
    calendar_ = events ? events->Calendar() : nullptr;
  }

  [[nodiscard]] std::optional<std::int64_t> ToUtc(std::string_view zone, std::int64_t wall) const {
    if (zone.empty()) return std::nullopt;
    if (zone == "UTC") return wall;
    if (calendar_) {
      if (const TvTimeZone* rules = ZoneRulesOf(*calendar_, event_, zone)) {
        const std::optional<std::int64_t> ms = FileZoneToUtc(*rules, wall * 1000);
        if (!ms) return std::nullopt;
        return FloorDiv(*ms, 1000);
      }
    }
    return ZoneDatabaseToUtc(zone, wall);
  }

  // The wall-clock reading of a UTC time in zone: the reading whose UTC time
  // it is, found from the offset at a first guess.
  [[nodiscard]] std::optional<std::int64_t> FromUtc(std::string_view zone, std::int64_t utc) const {
    std::int64_t wall = utc;
    for (int attempt = 0; attempt < 3; ++attempt) {
      const std::optional<std::int64_t> back = ToUtc(zone, wall);
      if (!back) return std::nullopt;
      if (*back == utc) return wall;
      wall += utc - *back;
    }
    return wall;
  }

 private:
  const TvEvent& event_;
  const TvCalendar* calendar_ = nullptr;
};

struct TDateValue {
  std::int64_t wall = 0;
  bool is_date = false;
};

// A date or date-time as written ("20240105", "20240105T090000Z"); the start
// of a period ("20240105T090000Z/PT1H").
std::optional<TDateValue> ReadDateValue(std::string_view text) {
  text = text.substr(0, text.find('/'));
  try {
    const std::optional<std::int64_t> ms = WallMilliseconds(VDateToDateTime(text));
    if (!ms) return std::nullopt;
    return TDateValue{FloorDiv(*ms, 1000), text.find_first_of("Tt") == std::string_view::npos};
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The reading of a listed date (EXDATE, RDATE) in the start's zone; a date
// stays a date; nullopt for a date-only value against a start with a time.
std::optional<std::int64_t> InStartZone(const TvExDate& value, const TvEvent& event,
                                        const TZoneClock& clock) {
  const std::optional<TDateValue> read = ReadDateValue(value.Value);
  if (!read) return std::nullopt;
  if (event.DTStartIsDate()) return FloorDiv(read->wall, kDay) * kDay;
  if (read->is_date) return std::nullopt;
  const std::string& zone = event.DTStartZone();
  if (value.Zone.empty() || zone.empty() || SameTZID(value.Zone, zone) ||
      (value.Zone == "UTC" && zone == "UTC"))
    return read->wall;
  const std::optional<std::int64_t> utc = clock.ToUtc(value.Zone, read->wall);
  if (!utc) return read->wall;
  return clock.FromUtc(zone, *utc).value_or(read->wall);
}

// The event's rules: the text of each RRULE it holds, in file order.
std::vector<std::string_view> RuleTexts(const TvEvent& event) {
  std::vector<std::string_view> texts;
  for (const std::string& extra : event.Details().ExtraRRules) texts.emplace_back(extra);
  if (!event.Recurrency().empty()) texts.emplace_back(event.Recurrency());
  return texts;
}

// The walks of the event's rules that can be read, from `from` where no
// COUNT needs the starts before it; the start alone without any.
std::vector<TRecurrenceExpansion> RulesOf(const TvEvent& event, std::int64_t start,
                                          std::int64_t from, const TWallToUtc& to_utc) {
  std::vector<TRecurrenceExpansion> rules;
  for (const std::string_view text : RuleTexts(event)) {
    if (const std::optional<TvRecurrenceRule> rule = ReadRecurrenceRule(text)) {
      rules.emplace_back(*rule, start, to_utc);
      rules.back().SkipTo(from);
    }
  }
  if (rules.empty()) {
    TvRecurrenceRule once;
    once.Count = 1;
    rules.emplace_back(once, start);
  }
  return rules;
}

// Listed dates (RDATE, EXDATE) as readings in the start's zone, in order.
std::vector<std::int64_t> ListedDates(const std::vector<TvExDate>& dates, const TvEvent& event,
                                      const TZoneClock& clock) {
  std::vector<std::int64_t> out;
  out.reserve(dates.size());
  for (const TvExDate& d : dates)
    if (const auto t = InStartZone(d, event, clock)) out.push_back(*t);
  std::sort(out.begin(), out.end());
  return out;
}

// The starts of several rules and the added dates, merged in order, each
// once; a date start gives dates.
class TMergedStarts {
 public:
  TMergedStarts(std::vector<TRecurrenceExpansion> rules, std::vector<std::int64_t> added,
                bool dates)
      : rules_(std::move(rules)), added_(std::move(added)), dates_(dates) {
    heads_.reserve(rules_.size());
    for (TRecurrenceExpansion& e : rules_) heads_.push_back(NextOf(e));
  }

  std::optional<std::int64_t> Next() {
    std::optional<std::int64_t> t;
    for (const auto& h : heads_)
      if (h && (!t || *h < *t)) t = h;
    if (added_at_ < added_.size() && (!t || added_[added_at_] < *t)) t = added_[added_at_];
    if (!t) return std::nullopt;
    for (std::size_t i = 0; i < heads_.size(); ++i)
      while (heads_[i] && *heads_[i] == *t) heads_[i] = NextOf(rules_[i]);
    while (added_at_ < added_.size() && added_[added_at_] == *t) ++added_at_;
    return t;
  }

 private:
  std::optional<std::int64_t> NextOf(TRecurrenceExpansion& e) const {
    std::optional<std::int64_t> t = e.Next();
    if (t && dates_) *t = FloorDiv(*t, kDay) * kDay;
    return t;
  }

  std::vector<TRecurrenceExpansion> rules_;
  std::vector<std::optional<std::int64_t>> heads_;
  std::vector<std::int64_t> added_;
  std::size_t added_at_ = 0;
  bool dates_;
};

}  // namespace

std::vector<TDateTime> Occurrences(const TvEvent& Event, TDateTime From, TDateTime To,
                                   std::size_t Max) {
  std::vector<TDateTime> out;
  const std::optional<std::int64_t> start_ms = WallMilliseconds(Event.DTStart());
  const std::optional<std::int64_t> from_ms = WallMilliseconds(From);
  const std::optional<std::int64_t> to_ms = WallMilliseconds(To);
  if (Max == 0 || !start_ms || !from_ms || !to_ms || *to_ms < *from_ms) return out;
  const bool is_date = Event.DTStartIsDate();
  std::int64_t start = FloorDiv(*start_ms, 1000);
  if (is_date) start = FloorDiv(start, kDay) * kDay;
  // Seconds from..to, taking in every start within the milliseconds given.
  const std::int64_t from = FloorDiv(*from_ms + 999, 1000), to = FloorDiv(*to_ms, 1000);

  const TZoneClock clock(Event);
  TWallToUtc to_utc;
  if (!Event.DTStartZone().empty()) {
    to_utc = [&clock, zone = Event.DTStartZone()](std::int64_t wall) {
      return clock.ToUtc(zone, wall);
    };
  }
  const std::vector<std::int64_t> excluded = ListedDates(Event.Details().ExDates, Event, clock);
  TMergedStarts starts(RulesOf(Event, start, from, to_utc),
                       ListedDates(Event.Details().RDates, Event, clock), is_date);
  while (out.size() < Max) {
    const std::optional<std::int64_t> t = starts.Next();
    if (!t || *t > to) break;
    if (*t >= from && !std::binary_search(excluded.begin(), excluded.end(), *t))
      out.push_back(FromWallMilliseconds(*t * 1000));
  }
  return out;
}

}  // namespace vcal
