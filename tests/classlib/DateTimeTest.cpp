/*
 * Checks the encoding of dates and times as a double: whole days counted from 1899-12-30, with the
 * time of day as the fraction. It covers rejection of impossible parts with EConvertError and
 * agreement with std::chrono's calendar on every day of years 0..10000. It also covers round trips
 * through DecodeDateTime, and decoding of negative, nearly whole and non-finite values.
 * TryEncodeDate and TryEncodeTime report the same invalid parts as an empty optional.
 */
#include "classlib/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "TestSupport.h"
#include "classlib/Exceptions.h"

using namespace classlib;

TEST(DateTime, EncodesDaysFrom18991230) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
  EXPECT_EQ(EncodeDate(2013, 1, 5), 41279.0);
  // Day one of year 1 lies 693593 days before the epoch, so every earlier date encodes as a
  // negative whole number, as the day before the epoch does.
  EXPECT_EQ(EncodeDate(1, 1, 1), -693593.0);
  EXPECT_EQ(EncodeDate(1899, 12, 29), -1.0);
  // Noon is half a day: 12 * 3600 / 86400 = 0.5.
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0), 0.5);
}

TEST(DateTime, RejectsImpossibleParts) {
  // Years 0 and 10000 fall outside 1..9999. 2013 is not a leap year, and 1900 is a century year
  // not divisible by 400, so neither has 29 February. Negative parts are refused like zero.
  const int bad_dates[][3] = {{0, 1, 1},    {10000, 1, 1}, {2013, 0, 1},  {2013, 13, 1},
                              {2013, 1, 0}, {2013, 1, 32}, {2013, 2, 29}, {1900, 2, 29},
                              {-1, 1, 1},   {2013, -1, 1}};
  for (const auto& d : bad_dates) {
    SCOPED_TRACE(std::to_string(d[0]) + "-" + std::to_string(d[1]) + "-" + std::to_string(d[2]));
    EXPECT_THROW_MSG(EncodeDate(d[0], d[1], d[2]), EConvertError,
                     "Invalid argument to date encode");
  }
  // 2000 is divisible by 400, so its 29 February is valid.
  EXPECT_NO_THROW(EncodeDate(2000, 2, 29));
  // Hour 24, minute 60 and second 60 are each one past their range, and a negative hour is refused
  // too.
  const int bad_times[][3] = {{24, 0, 0}, {0, 60, 0}, {0, 0, 60}, {-1, 0, 0}};
  for (const auto& t : bad_times)
    EXPECT_THROW_MSG(EncodeTime(t[0], t[1], t[2]), EConvertError,
                     "Invalid argument to time encode");
}

// The day arithmetic against the standard library's calendar: every day of
// every year 0..10000, with the impossible days 0, 29..32 and months 0, 13.
TEST(DateTime, EncodesEveryDateAsTheStandardCalendarCounts) {
  using namespace std::chrono;
  // sys_days counts days from 1970-01-01, so subtracting this epoch gives the day number
  // EncodeDate must return.
  constexpr sys_days kEpoch = 1899y / December / 30;
  for (int y = 0; y <= 10000; ++y) {
    for (int m = 0; m <= 13; ++m) {
      for (int d = 0; d <= 32; ++d) {
        const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)},
                                 day{static_cast<unsigned>(d)}};
        // year_month_day::ok accepts years 0 and 10000, so the 1..9999 bounds are checked apart
        // from it. ok alone rejects month 0 or 13, day 0 or 32, and days past the month's end.
        const bool valid = y >= 1 && y <= 9999 && ymd.ok();
        const std::optional<TDateTime> value = TryEncodeDate(y, m, d);
        ASSERT_EQ(value.has_value(), valid) << y << "-" << m << "-" << d;
        if (valid) {
          ASSERT_EQ(*value, (sys_days{ymd} - kEpoch).count()) << y << "-" << m << "-" << d;
        }
        // IsLeapYear is also checked outside 1..9999, including year 0, which is_leap counts as
        // leap.
        ASSERT_EQ(IsLeapYear(y), year{y}.is_leap()) << y;
      }
    }
  }
}

// Whole milliseconds give the same double as summing the parts in doubles.
TEST(DateTime, EncodesEveryTimeAsTheSumOfItsParts) {
  for (int h = 0; h <= 24; ++h) {
    for (int mi = 0; mi <= 60; ++mi) {
      for (int s = 0; s <= 60; ++s) {
        // 1000 ms is one past the range and must be refused like the other one-past values.
        for (const int ms : {0, 1, 499, 999, 1000}) {
          const std::optional<TDateTime> value = TryEncodeTime(h, mi, s, ms);
          ASSERT_EQ(value.has_value(), h < 24 && mi < 60 && s < 60 && ms < 1000);
          if (value) {
            // Exact equality, not a tolerance: whole milliseconds are summed in doubles and
            // divided once by 86400000, the milliseconds in a day. For example, 12:00:00.000 gives
            // 43200000 / 86400000 = 0.5.
            ASSERT_EQ(*value, (h * 3600000.0 + mi * 60000.0 + s * 1000.0 + ms) / 86400000.0);
          }
        }
      }
    }
  }
}

TEST(DateTime, EncodeAndDecodeAreInversesOverEveryMonth) {
  // Every seventh year mixes leap and common years, and day 28 exists in every month, so only the
  // year and month vary.
  for (int y = 1; y <= 9999; y += 7) {
    for (int m = 1; m <= 12; ++m) {
      const TDateTime v = EncodeDate(y, m, 28) + EncodeTime(13, 14, 15);
      const DateTimeParts p = DecodeDateTime(v);
      ASSERT_TRUE(p.valid);
      ASSERT_EQ(p.year, y);
      ASSERT_EQ(p.month, m);
      ASSERT_EQ(p.day, 28);
      ASSERT_EQ(p.hour, 13);
      ASSERT_EQ(p.minute, 14);
      ASSERT_EQ(p.second, 15);
    }
  }
}

TEST(DateTime, DecodesOnTheContinuousTimeLine) {
  // The whole part -1 is 1899-12-29, and the -0.25 fraction counts back from it. The result is
  // therefore 18:00 on the 28th, not 06:00 on the 29th as the fraction's magnitude alone would
  // give.
  const DateTimeParts p = DecodeDateTime(-1.25);  // a quarter day before 1899-12-29
  EXPECT_EQ(p.year, 1899);
  EXPECT_EQ(p.month, 12);
  EXPECT_EQ(p.day, 28);
  EXPECT_EQ(p.hour, 18);
  // 41279 is 2013-01-05. The value falls 0.000000001 day (86.4 microseconds) short of the next
  // day, and decoding rounds it up to midnight of the 6th instead of truncating.
  const DateTimeParts m = DecodeDateTime(41279.999999999);  // rounds to the next midnight
  EXPECT_EQ(m.day, 6);
  EXPECT_EQ(m.hour, 0);
  // NaN and values far past year 9999 decode with valid false instead of yielding parts.
  EXPECT_FALSE(DecodeDateTime(std::nan("")).valid);
  EXPECT_FALSE(DecodeDateTime(1e300).valid);
}
