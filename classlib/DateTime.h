// Date-time values: a double counting days since 1899-12-30 00:00, whose
// fraction is the time of day. No time zone is attached.
#pragma once

#include <cstdint>

namespace classlib {

using TDateTime = double;

// The value of a calendar date (proleptic Gregorian). Throws EConvertError
// "Invalid argument to date encode" unless year is 1..9999, month 1..12 and
// day 1..days of that month.
TDateTime EncodeDate(int year, int month, int day);

// The fraction of a day for a time. Throws EConvertError "Invalid argument to
// time encode" unless hour is 0..23, minute and second 0..59, msec 0..999.
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);

// A value taken apart on the continuous time line: the day is the floor of
// the value (after rounding to whole milliseconds, ties to even), the time of
// day is what remains. valid is false when the value is not finite or its
// date lies outside the years -32767..32767; then every part is 0.
struct DateTimeParts {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, msec = 0;
  std::int64_t day_count = 0;  // whole days since 1899-12-30
  bool valid = false;
};
DateTimeParts DecodeDateTime(TDateTime value) noexcept;

// Day count of 0001-01-01 relative to 1899-12-30.
inline constexpr std::int64_t kFirstDayCount = -693593;

}  // namespace classlib
