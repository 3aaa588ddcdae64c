#include "classlib/DateTime.h"

#include <chrono>
#include <cmath>

#include "classlib/Exceptions.h"

namespace classlib {
namespace {

using namespace std::chrono;

constexpr sys_days kEpoch = year{1899} / December / 30;
constexpr std::int64_t kMsPerDay = 86'400'000;

// Rounds to the nearest integer, ties to even (the default rounding mode),
// without calling into libm: adding and removing 2^52 leaves no fraction.
// Larger magnitudes hold no fraction to begin with.
double RoundHalfEven(double x) noexcept {
  constexpr double k2p52 = 4503599627370496.0;
  if (!(std::fabs(x) < k2p52)) return x;
  const double big = std::copysign(k2p52, x);
  return (x + big) - big;
}

}  // namespace

TDateTime EncodeDate(int y, int m, int d) {
  if (const std::optional<TDateTime> date = TryEncodeDate(y, m, d)) return *date;
  throw EConvertError(msg::kInvalidDate);
}

TDateTime EncodeTime(int h, int mi, int s, int ms) {
  if (const std::optional<TDateTime> time = TryEncodeTime(h, mi, s, ms)) return *time;
  throw EConvertError(msg::kInvalidTime);
}

DateTimeParts DecodeDateTime(TDateTime value) noexcept {
  DateTimeParts r;
  // Beyond about 4e10 days the millisecond count leaves the exact range of a
  // double and chrono's year range anyway.
  if (!std::isfinite(value) || std::fabs(value) > 4e10) return r;
  const auto ms = static_cast<std::int64_t>(RoundHalfEven(value * static_cast<double>(kMsPerDay)));
  std::int64_t days = ms / kMsPerDay;
  std::int64_t rest = ms % kMsPerDay;
  if (rest < 0) {
    rest += kMsPerDay;
    --days;
  }
  if (days < -12'000'000 || days > 12'000'000) return r;  // outside chrono's years
  const year_month_day ymd{kEpoch + sys_days::duration{days}};
  if (!ymd.ok()) return r;
  r.year = static_cast<int>(ymd.year());
  r.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  r.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  r.hour = static_cast<int>(rest / 3'600'000);
  r.minute = static_cast<int>(rest / 60'000 % 60);
  r.second = static_cast<int>(rest / 1000 % 60);
  r.msec = static_cast<int>(rest % 1000);
  r.day_count = days;
  r.valid = true;
  return r;
}

}  // namespace classlib
