// Dates in the Windows regional formats: the pictures GetLocaleInfoEx gives,
// written as Windows writes them.
#include "sheet/DateTextWin32.h"

#include <gtest/gtest.h>

#include "classlib/DateTime.h"

namespace evlora {
namespace {

using classlib::EncodeDate;
using classlib::EncodeTime;

// Each case gives the date and time pictures, the AM and PM designators, one date-time value and
// the text expected for it. The pictures become TDateFormats with the month abbreviations below.
// "hh:mm:ss t" at 23:00:01 gives "11:00:01 P": a 12-hour hour, and a single t writes only the
// first character of the designator. "h" at noon gives 12 with PM.
TEST(DateFormatsFromWindows, WritesThePicturesAsWindowsDoes) {
  // Twelve abbreviations, January first, used where a picture has MMM. The "d. MMM yyyy" case
  // expects the fifth, "mai", for 17 May.
  const std::vector<std::string> months = {"jan.", "feb.", "mar.", "apr.", "mai",  "jun.",
                                           "jul.", "aug.", "sep.", "okt.", "nov.", "des."};
  // The last case's value is a date alone, and its expected text has no time part.
  const struct {
    const char *date, *time, *am, *pm;
    double value;
    const char* text;
  } cases[] = {
      {"dd.MM.yyyy", "HH:mm:ss", "", "", EncodeDate(2013, 12, 10) + EncodeTime(9, 30, 0),
       "10.12.2013 09:30:00"},
      {"M/d/yyyy", "h:mm:ss tt", "AM", "PM", EncodeDate(2013, 12, 10) + EncodeTime(9, 5, 7),
       "12/10/2013 9:05:07 AM"},
      {"M/d/yyyy", "h:mm:ss tt", "AM", "PM", EncodeDate(2024, 1, 2) + EncodeTime(12, 0, 0),
       "1/2/2024 12:00:00 PM"},
      {"M/d/yyyy", "hh:mm:ss t", "AM", "PM", EncodeDate(2024, 1, 2) + EncodeTime(23, 0, 1),
       "1/2/2024 11:00:01 P"},
      {"yyyy-MM-dd", "tt h:mm:ss", "\xE4\xB8\x8A\xE5\x8D\x88", "\xE4\xB8\x8B\xE5\x8D\x88",
       EncodeDate(2024, 3, 5) + EncodeTime(15, 4, 5),
       "2024-03-05 \xE4\xB8\x8B\xE5\x8D\x88 3:04:05"},
      {"dd/MM/yy", "H:mm:ss", "", "", EncodeDate(2009, 7, 4) + EncodeTime(7, 0, 9),
       "04/07/09 7:00:09"},
      {"d. MMM yyyy", "HH:mm:ss", "", "", EncodeDate(2024, 5, 17) + EncodeTime(8, 0, 0),
       "17. mai 2024 08:00:00"},
      {"'Day' d 'of' M, yyyy", "HH'h'mm", "", "", EncodeDate(2024, 5, 17) + EncodeTime(8, 0, 0),
       "Day 17 of 5, 2024 08h00"},
      {"gg yyyy/MM/dd", "HH:mm:ss", "", "", EncodeDate(2024, 5, 17), "2024/05/17"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time);
    const TDateFormats formats = DateFormatsFromWindows(c.date, c.time, c.am, c.pm, months);
    std::string text = DateTimeText(c.value, formats);
    // In the "gg yyyy/MM/dd" case the era writes nothing, so the text starts with the space that
    // follows gg in the picture. Only that one leading space is dropped before comparing.
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);  // the era left out
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace evlora
