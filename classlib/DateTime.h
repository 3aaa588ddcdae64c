// Date-time values: a double counting days since 1899-12-30 00:00, whose
// fraction is the time of day. No time zone is attached.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace classlib {

using TDateTime = double;

// The value of a calendar date (proleptic Gregorian). Throws EConvertError
// "Invalid argument to date encode" unless year is 1..9999, month 1..12 and
// day 1..days of that month.
TDateTime EncodeDate(int year, int month, int day);

// The fraction of a day for a time. Throws EConvertError "Invalid argument to
// time encode" unless hour is 0..23, minute and second 0..59, msec 0..999.
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);

// Whether the year has a 29 February (proleptic Gregorian).
constexpr bool IsLeapYear(int year) noexcept {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

namespace detail {
// Per month (1..12): its most days, and the days from 1 March to its first,
// counting January and February as the end of the year before.
inline constexpr std::array<std::int8_t, 13> kMostDaysInMonth = {0,  31, 29, 31, 30, 31, 30,
                                                                 31, 31, 30, 31, 30, 31};
inline constexpr std::array<std::int16_t, 13> kDaysFromMarch = {0,   306, 337, 0,   31,  61, 92,
                                                                122, 153, 184, 214, 245, 275};
}  // namespace detail

// EncodeDate's value, or nothing for a date it rejects; inline, as readers
// call it for every value.
constexpr std::optional<TDateTime> TryEncodeDate(int year, int month, int day) noexcept {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > detail::kMostDaysInMonth[month]) [[unlikely]]
    return std::nullopt;
  if (month == 2 && day == 29 && !IsLeapYear(year)) [[unlikely]]
    return std::nullopt;
  // Years that begin on 1 March end with the leap day: whole years before the
  // date's own add 365 days each and one for each leap day in them.
  const auto years = static_cast<unsigned>(year - int{month <= 2});
  const unsigned centuries = years / 100;
  const auto days = static_cast<int>(years * 365 + years / 4 - centuries + centuries / 4) +
                    detail::kDaysFromMarch[month] + day;
  // Counted from 0000-03-01 as day 1, 1899-12-30 (the value 0) is day 693900.
  return static_cast<TDateTime>(days - 693900);
}

// EncodeTime's value, or nothing for a time it rejects.
constexpr std::optional<TDateTime> TryEncodeTime(int hour, int minute, int second,
                                                 int msec = 0) noexcept {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
      msec > 999)
    return std::nullopt;
  // Whole milliseconds stay exact: the same value as summing the parts in doubles.
  return static_cast<TDateTime>(((hour * 60 + minute) * 60 + second) * 1000 + msec) / 86'400'000.0;
}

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
