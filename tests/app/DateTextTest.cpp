// Dates in the user's locale: the table generated from ICU, the locale names
// of the environment, and the pattern formatter, checked against ICU itself.
#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>

#include "ScopedEnvironment.h"
#include "sheet/DateText.h"
#include "sheet/RegionalData.h"

namespace evlora {
namespace {

using classlib::EncodeDate;
using classlib::EncodeTime;

// No glibc locale is needed: the names only select rows of the table.
TEST(DateFormatsFor, GivesCldrShortDateAndMediumTime) {
  // A morning time checks leading zeros and AM, while a leap-day evening checks the 12-hour PM
  // form.
  const classlib::TDateTime morning = EncodeDate(2013, 12, 10) + EncodeTime(9, 30, 0);
  const classlib::TDateTime evening = EncodeDate(2024, 2, 29) + EncodeTime(21, 5, 9);
  struct Case {
    const char* locale;
    const char* morning;
    const char* evening;
  } cases[] = {
      {"nb_NO.UTF-8", "10.12.2013 09:30:00", "29.02.2024 21:05:09"},
      {"de_DE.UTF-8", "10.12.13 09:30:00", "29.02.24 21:05:09"},
      // CLDR puts a narrow no-break space before AM/PM; the sheet a plain one.
      {"en_US.UTF-8", "12/10/13 9:30:00 AM", "2/29/24 9:05:09 PM"},
      {"en_GB.UTF-8", "10/12/2013 09:30:00", "29/02/2024 21:05:09"},
      {"C", "12/10/13 09:30:00", "02/29/24 21:05:09"},
      {"C.UTF-8", "12/10/13 09:30:00", "02/29/24 21:05:09"},
      {"POSIX", "12/10/13 09:30:00", "02/29/24 21:05:09"},
      {"", "12/10/13 09:30:00", "02/29/24 21:05:09"},
      {"xx_YY.UTF-8", "12/10/13 09:30:00", "02/29/24 21:05:09"},  // unknown: as C
      {"haw_US", "10/xii/13 9:30:00 AM", "29/ii/24 9:05:09 PM"},
      {"zh_TW.UTF-8",
       "2013/12/10 \xE4\xB8\x8A\xE5\x8D\x88"
       "9:30:00",
       "2024/2/29 \xE6\x99\x9A\xE4\xB8\x8A"
       "9:05:09"},
      {"ar_EG.UTF-8",
       "\xD9\xA1\xD9\xA0\xE2\x80\x8F/\xD9\xA1\xD9\xA2\xE2\x80\x8F/\xD9\xA2\xD9\xA0\xD9\xA1\xD9\xA3 "
       "\xD9\xA9:\xD9\xA3\xD9\xA0:\xD9\xA0\xD9\xA0 \xD8\xB5",
       "\xD9\xA2\xD9\xA9\xE2\x80\x8F/\xD9\xA2\xE2\x80\x8F/\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4 "
       "\xD9\xA9:\xD9\xA0\xD9\xA5:\xD9\xA0\xD9\xA9 \xD9\x85"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    // Only the name is looked up in the table; unknown names and empty, C or POSIX names all give
    // the C formats.
    const TDateFormats formats = DateFormatsFor(c.locale);
    EXPECT_EQ(DateTimeText(morning, formats), c.morning);
    EXPECT_EQ(DateTimeText(evening, formats), c.evening);
  }
}

// A POSIX locale name selects the row of the ICU locale it names.
TEST(DateFormatsFor, ReadsPosixLocaleNames) {
  const std::pair<const char*, const char*> cases[] = {
      {"nb_XX", "nb"},  // an unknown region: the language's
      {"no_NO", "nb_NO"},
      {"en-gb", "en_GB"},
      {"de_AT.ISO-8859-1@euro", "de_AT"},
      {"zh_TW.UTF-8", "zh_Hant_TW"},
      {"sr_ME@latin", "sr_Latn_ME"},
      {"ks_IN@devanagari", "ks_Deva_IN"},
      {"ks_IN", "ks_Arab_IN"},
  };
  const classlib::TDateTime value = EncodeDate(2024, 2, 29) + EncodeTime(21, 5, 9);
  for (const auto& [posix, icu] : cases) {
    SCOPED_TRACE(posix);
    // The ICU row must exist; otherwise both sides could fall back to the same C formats and the
    // equality would prove nothing.
    ASSERT_TRUE(FindLocalePatterns(icu));
    EXPECT_EQ(DateTimeText(value, DateFormatsFor(posix)), DateTimeText(value, DateFormatsFor(icu)));
  }
  // The script modifier has to change the result, or the devanagari and arab rows above would be
  // no real test.
  EXPECT_NE(DateTimeText(value, DateFormatsFor("ks_IN@devanagari")),
            DateTimeText(value, DateFormatsFor("ks_IN")));
}

TEST(DateTimeText, FollowsThePatternLetters) {
  TDateFormats formats;
  // There are 24 texts, one per hour, plus a 25th at index 24 for noon. 12:00 gives "noon", while
  // 12:00:01 is back to "day".
  formats.DayPeriods.assign(24, "night");
  for (int h = 6; h < 18; ++h) formats.DayPeriods[static_cast<std::size_t>(h)] = "day";
  formats.DayPeriods.push_back("noon");
  const auto at = [](int h, int m, int s) { return EncodeDate(2005, 7, 4) + EncodeTime(h, m, s); };
  struct Case {
    const char* time_pattern;
    classlib::TDateTime value;
    const char* time;
  } cases[] = {
      {"H:m:s", at(7, 5, 9), "7:5:9"},
      {"HH:mm:ss", at(7, 5, 9), "07:05:09"},
      {"h:mm B", at(0, 30, 0), "12:30 night"},
      {"hh:mm B", at(12, 0, 0), "12:00 noon"},
      {"hh:mm:ss B", at(12, 0, 1), "12:00:01 day"},
      {"K:mm a", at(12, 30, 0), "0:30 day"},  // a, b and B share the texts
      {"k:mm", at(0, 30, 0), "24:30"},
      {"'h' h 'o''clock' ''", at(18, 0, 0), "h 6 o'clock '"},
      {"HH.mm.ss 'Uhr'", at(23, 59, 59), "23.59.59 Uhr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time_pattern);
    formats.LongTime = c.time_pattern;
    // The default ShortDate writes 4 July 2005 as "04.07.2005", followed by a space and the time.
    EXPECT_EQ(DateTimeText(c.value, formats), std::string("04.07.2005 ") + c.time);
  }
  formats.ShortDate = "y|yy|yyyy|M|MM|L|d|dd";
  // y writes the year unpadded, yy two digits and yyyy four; M and L are the month, d the day, and
  // a doubled letter pads to two.
  EXPECT_EQ(DateTimeText(EncodeDate(7, 3, 2), formats), "7|07|0007|3|03|3|2|02");
  // Year, month and day are those of the era: 1 BC prints as year 1, with no sign.
  EXPECT_EQ(DateTimeText(-693594.0, formats), "1|01|0001|12|12|12|31|31");  // 1 BC: year of era
  formats.Digits = {"o", "i", "ii", "iii", "iv", "v", "vi", "vii", "viii", "ix"};
  // Digits replace 0 to 9 digit by digit: 2019 becomes "ii","o","i","ix", yy gives "iix" from 19,
  // and dd gives "ov" from 05.
  EXPECT_EQ(DateTimeText(EncodeDate(2019, 1, 5), formats), "iioiix|iix|iioiix|i|oi|i|v|ov");
}

TEST(LocaleDateFormats, TakesLcAllThenLcTimeThenLang) {
  struct Case {
    const char *lc_all, *lc_time, *lang, *date;
  } cases[] = {
      {"de_DE", "en_GB", "nb_NO", "10.12.13"},
      {"", "en_GB", "nb_NO", "10/12/2013"},
      {nullptr, nullptr, "nb_NO", "10.12.2013"},
      {nullptr, nullptr, nullptr, "12/10/13"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.date);
    // In each case the first name given wins. An empty LC_ALL is passed over for LC_TIME (second
    // case), and with none of the three the C format applies.
    ScopedEnvironment lc_all("LC_ALL", c.lc_all), lc_time("LC_TIME", c.lc_time),
        lang("LANG", c.lang);
    EXPECT_EQ(DateTimeText(EncodeDate(2013, 12, 10), LocaleDateFormats()), c.date);
  }
}

// ICU's own text for a UTC instant in milliseconds, made with udat_open's time style first and
// date style second.
std::string Icu(UDateFormatStyle time, UDateFormatStyle date, const std::string& locale, UDate at) {
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = udat_open(time, date, locale.c_str(), u"UTC", -1, nullptr, 0, &status);
  UChar text[256];
  const int32_t n = udat_format(format, at, text, 256, nullptr, &status);
  udat_close(format);
  EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
  char utf8[1024];
  int32_t length = 0;
  u_strToUTF8(utf8, sizeof utf8, &length, text, n, &status);
  std::string out;
  for (std::string_view rest(utf8, static_cast<std::size_t>(length)); !rest.empty();) {
    // U+202F, the narrow no-break space (UTF-8 E2 80 AF), becomes a plain space, as the sheet
    // writes it; every other byte is copied.
    const bool narrow_space = rest.starts_with("\xE2\x80\xAF");
    out += narrow_space ? ' ' : rest.front();
    rest.remove_prefix(narrow_space ? 3 : 1);
  }
  return out;
}

// Every locale of the table formats as ICU does on the Gregorian calendar,
// with U+202F shown as a plain space.
TEST(DateTimeText, MatchesIcuForEveryLocale) {
  const classlib::TDateTime moments[] = {
      EncodeDate(2013, 12, 10),
      EncodeDate(2013, 12, 10) + EncodeTime(9, 30, 0),
      EncodeDate(2024, 2, 29) + EncodeTime(0, 0, 1),
      EncodeDate(1999, 1, 5) + EncodeTime(12, 0, 0),
      EncodeDate(2005, 7, 4) + EncodeTime(12, 0, 1),
      EncodeDate(1987, 3, 8) + EncodeTime(5, 59, 59),
      EncodeDate(2020, 6, 1) + EncodeTime(13, 5, 9),
      EncodeDate(2001, 11, 23) + EncodeTime(23, 59, 59, 999),
      EncodeDate(9999, 12, 31) + EncodeTime(18, 45, 30),
  };
  const std::vector<std::string_view> locales = KnownLocales();
  // A lower bound on the table's size, so that a table cut short fails here instead of passing
  // with few locales.
  ASSERT_GT(locales.size(), 700u);
  for (const std::string_view id : locales) {
    SCOPED_TRACE(id);
    // Forces the Gregorian calendar, which is the one DateTimeText formats, even for locales whose
    // default calendar differs.
    const std::string icu_locale = std::string(id) + "@calendar=gregorian";
    const TDateFormats formats = DateFormatsFor(id);
    for (const classlib::TDateTime moment : moments) {
      // TDateTime counts days from 1899-12-30, and 25569 of them reach 1970-01-01, the start of
      // ICU's millisecond UDate.
      const UDate at = std::round((moment - 25569.0) * 86'400'000.0);
      std::string expected = Icu(UDAT_NONE, UDAT_SHORT, icu_locale, at);
      // A whole serial is midnight and is expected as a short date alone; any other moment adds a
      // space and the medium time.
      if (moment != static_cast<double>(static_cast<long long>(moment))) {
        expected += ' ';
        expected += Icu(UDAT_MEDIUM, UDAT_NONE, icu_locale, at);
      }
      // ASSERT stops at the first mismatch, so one wrong pattern does not flood the output across
      // hundreds of locales.
      ASSERT_EQ(DateTimeText(moment, formats), expected);
    }
  }
}

}  // namespace
}  // namespace evlora
