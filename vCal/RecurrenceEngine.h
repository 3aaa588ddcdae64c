// The expansion of one recurrence rule into its starts, in wall-clock
// seconds since 1970-01-01 (a reading counted as if it were UTC): what
// Occurrences and the rules of a file's time zones both walk.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "vCal/Recurrence.h"

namespace vcal {

// The UTC seconds of a wall-clock reading in the zone the rule's start is
// written in; nullopt where the zone cannot place it.
using TWallToUtc = std::function<std::optional<std::int64_t>(std::int64_t)>;

// The starts of a rule from Start (its DTSTART, wall-clock seconds), oldest
// first: Start itself, counted by COUNT whether or not the rule gives it,
// then each start the rule gives after it, RFC 5545's way. A UTC UNTIL is
// compared through ToUtc, else as a wall-clock time; a date UNTIL takes in
// its whole day. Work is bounded: the walk ends after the year 9999, and
// once so many periods gave nothing that none ever will.
class TRecurrenceExpansion {
 public:
  TRecurrenceExpansion(const TvRecurrenceRule& Rule, std::int64_t Start, TWallToUtc ToUtc = {});

  // The next start; nullopt after the last.
  std::optional<std::int64_t> Next();
  // Before the first Next: leaves out the periods that end before From,
  // where a COUNT does not need them counted; Start still comes first.
  void SkipTo(std::int64_t From);

 private:
  // Where the weeks of a year begin (WKST), for BYWEEKNO.
  struct YearInfo {
    int year = 0;
    bool set = false;
    std::int64_t prev_week1 = 0, week1 = 0, next_week1 = 0, after_week1 = 0;
  };
  void Prepare();
  void ApplyDefaults();
  void PrepareMasks();
  void PrepareWalk();
  void FillPeriod();
  void FillSubDaily();
  void AddDays(std::int64_t first, std::int64_t end);
  void AddMonth(int y, unsigned m);
  void AddTimes();
  void AddPeriodOf(std::int64_t p);
  void WalkLevel(int level, std::int64_t base);
  [[nodiscard]] bool DayMatches(std::int64_t day, int y, unsigned m, int dom, int dim, int yday);
  [[nodiscard]] bool PastUntil(std::int64_t t) const;
  [[nodiscard]] bool Aligned(std::int64_t p) const;
  [[nodiscard]] int WeekNumber(std::int64_t day, int y, int& weeks);

  TvRecurrenceRule rule_;
  std::int64_t start_;
  TWallToUtc to_utc_;
  std::int64_t until_ = 0;  // inclusive: wall clock, or UTC with until_utc_
  bool has_until_ = false, until_utc_ = false;
  bool started_ = false, done_ = false;
  std::uint64_t count_ = 0;
  std::int64_t cur_ = 0;       // the period walked next: a year, a month index, a day
  std::int64_t sub_step_ = 0;  // sub-daily: seconds between periods
  std::int64_t sub_origin_ = 0;
  std::uint64_t empty_ = 0, empty_limit_ = 0, work_ = 0;
  std::uint16_t month_mask_ = 0;   // bit m: month m allowed (all when BYMONTH is empty)
  std::uint8_t weekday_mask_ = 0;  // BYDAY without ordinal, bit 0 = Monday
  bool ordinals_ = false, ordinal_in_month_ = false;
  std::vector<int> times_;      // seconds of the day, for DAILY and longer
  std::vector<int> in_period_;  // sub-daily: seconds after a period's start
  std::vector<std::int64_t> days_, buffer_;
  std::size_t pos_ = 0;
  std::size_t product_ = 0;  // without BYSETPOS: the period is days_ times times_
  YearInfo year_;
};

}  // namespace vcal
