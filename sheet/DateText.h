// Dates on the event sheet as the user's locale writes them: CLDR's short
// date and medium time (with seconds) patterns, chosen by LC_ALL, LC_TIME or
// LANG, always on the Gregorian calendar.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classlib/DateTime.h"

namespace evlora {

// How the sheet writes a date and a time. The patterns use CLDR's letters
// y, M, L, d, H, h, K, k, m, s and the day periods a, b, B; text in single
// quotes and every other character are copied.
struct TDateFormats {
  std::string ShortDate = "dd.MM.yyyy";
  std::string LongTime = "HH:mm:ss";
  // The day-period text for each hour 0..23, then for noon exactly; when
  // empty, "AM" before noon and "PM" from noon on.
  std::vector<std::string> DayPeriods;
  // The digits 0..9; when empty, ASCII digits.
  std::vector<std::string> Digits;
  // The months 1..12 for the fields M and L; when empty, their numbers.
  std::vector<std::string> Months;
};

// The formats for a POSIX locale name such as "nb_NO.UTF-8", "sr_RS@latin"
// or "de-AT": its language, script and region as an ICU locale, falling back
// to fewer parts. "C", "POSIX", "" and names the table does not know give
// the C library's C formats, MM/dd/yy and HH:mm:ss.
TDateFormats DateFormatsFor(std::string_view locale_name);

// The formats for the first of LC_ALL, LC_TIME and LANG that is set and not
// empty.
TDateFormats LocaleDateFormats();

// The short date, and when the time of day is not exactly midnight one space
// and the long time. A value that cannot be taken apart gives "".
std::string DateTimeText(classlib::TDateTime value, const TDateFormats& formats);

// The long time without its seconds ("09:30" for HH:mm:ss); "" for a value
// that cannot be taken apart.
std::string ShortTimeText(classlib::TDateTime value, const TDateFormats& formats);

}  // namespace evlora
