#include "vCal/Codecs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "TestSupport.h"
#include "classlib/DateTime.h"
#include "classlib/Exceptions.h"
#include "classlib/Utf8.h"
#include "vCal/CodecsInternal.h"

using namespace vcal;
using classlib::EConvertError;

TEST(TextToInt, ReadsLikeTheFormat) {
  struct Case {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {"42", 42},
      {"  42", 42},
      {"-7", -7},
      {"+7", 7},
      {"010", 10},
      {"$1F", 31},
      {"x1f", 31},
      {"0x1F", 31},
      {"X1f", 31},
      {"-$10", -16},
      {"-12a", 12},
      {"abc", 0},
      {"-", 0},
      {"", 0},
      {"\t5", 0},
      {"   ", 0},
      {"12 ", 12},
      {"-12 ", 12},
      {"0x", 0},
      {"$", 0},
      {"2147483647", 2147483647},
      {"2147483648", INT32_MIN},
      {"-2147483648", INT32_MIN},
      {"21474836470", 2147483647},  // stops before the digit that would overflow
      {"$FFFFFFFF", -1},
      {"$1FFFFFFFF", 0x1FFFFFFF},
      {"0", 0},
      {"-0", 0},
      {"999", 999},
      {"1a", 1},
      {"OPAQUE", 0},
      {"X5", 5},
      {"\xC3\xB8"
       "5",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToInt(c.text), c.value);
  }
}

TEST(ZeroPad, PadsToWidth) {
  EXPECT_EQ(ZeroPad(7, 2), "07");
  EXPECT_EQ(ZeroPad(0, 2), "00");
  EXPECT_EQ(ZeroPad(2013, 2), "2013");
  EXPECT_EQ(ZeroPad(1, 4), "0001");
}

TEST(OffsetToMinutes, SignHoursMinutes) {
  struct Case {
    const char* text;
    std::int32_t minutes;
  } cases[] = {{"+0100", 60},   {"-0500", -300}, {"-0130", -90}, {"0530", 330},
               {"+013045", 90}, {"+01:30", 60},  {"", 0},        {"-+0100", 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(OffsetToMinutes(c.text), c.minutes);
  }
}

TEST(VDateToDateTime, ReadsFixedPositions) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"20130105T120000", 41279.5},
      {"20130105", 41279.0},
      {"20130105T120000Z", 41279.5},
      {"20130105 120000", 41279.5},
      {"20130105T1200", 41279.5},
      {"20000229T000000", 36585.0},
      {"18991230T000000", 0.0},
      // UTF-16 positions: a character outside ASCII before the time moves it.
      {"20130105T120000\xC3\xA9", 41279.5},
      {"20130105\xC3\xA9"
       "120000",
       41279.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_DOUBLE_EQ(VDateToDateTime(c.text), c.value);
  }
}

TEST(VDateToDateTime, RejectsImpossibleDatesBeforeTimes) {
  for (const char* t : {"19000229T000000", "20130230T000000", "", "2013-01-05T12:00:00",
                        "20131305T000000", "00000105T000000", "20130132T250000"}) {
    SCOPED_TRACE(t);
    EXPECT_THROW_MSG(VDateToDateTime(t), EConvertError, "Invalid argument to date encode");
  }
  for (const char* t : {"20130105T240000", "20130105T126000", "20130105T120060"}) {
    SCOPED_TRACE(t);
    EXPECT_THROW_MSG(VDateToDateTime(t), EConvertError, "Invalid argument to time encode");
  }
}

namespace {

// What the encoders make of the parts: the value, or the message they throw.
std::string Encoded(int year, int month, int day, int hour, int minute, int second) {
  try {
    const double date = classlib::EncodeDate(year, month, day);
    const double value = date + classlib::EncodeTime(hour, minute, second);
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
  } catch (const EConvertError& e) {
    return e.what();
  }
}

std::string Read(const std::string& text) {
  try {
    char out[40];
    std::snprintf(out, sizeof out, "%.17g", VDateToDateTime(text));
    return out;
  } catch (const EConvertError& e) {
    return e.what();
  }
}

}  // namespace

// Each part read from its digits: every year with days around its leap day,
// every month and day (00..13, 00..32) of a leap and a common year, every
// hour, minute and second (00..24, 00..60), to the bit or the error the
// encoders give.
TEST(VDateToDateTime, ReadsEveryPartAsTheEncodersDo) {
  char text[32];
  const auto check = [&text](int y, int mo, int d, int h, int mi, int s) {
    std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02d", y, mo, d, h, mi, s);
    ASSERT_EQ(Read(text), Encoded(y, mo, d, h, mi, s)) << text;
  };
  for (int y = 0; y <= 9999; ++y)
    for (const int md : {101, 228, 229, 230, 301, 1231, 1232})
      check(y, md / 100, md % 100, 7, 8, 9);
  for (const int y : {1900, 2000, 2024, 2025})
    for (int mo = 0; mo <= 13; ++mo)
      for (int d = 0; d <= 32; ++d) check(y, mo, d, 23, 59, 59);
  for (int h = 0; h <= 24; ++h)
    for (int mi = 0; mi <= 60; ++mi)
      for (int s = 0; s <= 60; ++s) check(2025, 10, 16, h, mi, s);
  check(0, 0, 0, 99, 99, 99);  // every part bad: the date's error
}

TEST(DateTimeToVDate, WritesOnTheContinuousTimeLine) {
  using classlib::EncodeDate;
  using classlib::EncodeTime;
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {41279.5, "20130105T120000"},
      {0, "18991230T000000"},
      {41279 + EncodeTime(12, 34, 56, 789), "20130105T123456"},  // milliseconds dropped
      {41279.999999999, "20130106T000000"},                      // rounds to midnight
      {-1.25, "18991228T180000"},
      {EncodeDate(999, 3, 4), "09990304T000000"},  // four-digit year
      {EncodeDate(1, 1, 1), "00010101T000000"},
      {EncodeDate(1, 1, 1) - 1, "00000000T000000"},  // before 0001-01-01
      {EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59), "99991231T235959"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DateTimeToVDate(c.value), c.text);
  }
  EXPECT_EQ(DateTimeToVDate(std::nan("")), "00000000T000000");
}

TEST(DateTimeCodecs, AreInversesOverTheWholeRange) {
  // Every written date-time reads back to the same second, before 1899 too.
  for (int y = 1; y <= 9999; y += 37) {
    for (int m = 1; m <= 12; m += 5) {
      const double v = classlib::EncodeDate(y, m, 28) + classlib::EncodeTime(2, 0, 0);
      const std::string text = DateTimeToVDate(v);
      ASSERT_EQ(DateTimeToVDate(VDateToDateTime(text)), text);
      ASSERT_NEAR(VDateToDateTime(text), v, 1e-6);
    }
  }
  EXPECT_EQ(DateTimeToVDate(VDateToDateTime("16010101T020000")), "16010101T020000");
}

TEST(Keywords, StatusClassCategories) {
  // Keywords of one length and first letter: CONFIRMED, COMPLETED, CANCELLED.
  struct Status {
    const char* text;
    TvEventStatus status;
  } statuses[] = {{"tentative", esTentative},      {"Confirmed", esConfirmed},
                  {"COMPLETEd", esCompleted},      {"sent", esSent},
                  {"CANCELLED", esNeedsAction},    {"DELEGATE", esNeedsAction},
                  {"CONFIRMED ", esNeedsAction},   {"C\xCFNFIRMED", esNeedsAction},
                  {"NEEDS ACTION", esNeedsAction}, {"NEEDS-ACTION", esNeedsAction},
                  {"needs action", esNeedsAction}, {"", esNeedsAction},
                  {" SENT", esNeedsAction}};
  for (const auto& c : statuses) EXPECT_EQ(StrToStatus(c.text), c.status) << c.text;
  for (int s = esAccepted; s <= esDelegated; ++s)
    EXPECT_EQ(StrToStatus(StatusToStr(TvEventStatus(s))), TvEventStatus(s));
  EXPECT_EQ(StatusToStr(esNeedsAction), "NEEDS ACTION");

  EXPECT_EQ(StrToClass("confidential"), ecConfidential);
  EXPECT_EQ(StrToClass("Private"), ecPrivate);
  EXPECT_EQ(StrToClass("secret"), ecPublic);
  EXPECT_EQ(StrToClass(""), ecPublic);
  EXPECT_EQ(ClassToStr(ecConfidential), "CONFIDENTIAL");

  EXPECT_EQ(StrToCategories("Business;Meeting"), (TvEventCategories{caBusiness, caMeeting}));
  EXPECT_EQ(StrToCategories("business travel"), (TvEventCategories{caBusiness, caTravel}));
  EXPECT_EQ(StrToCategories("MEETINGS"), (TvEventCategories{caMeeting}));
  EXPECT_EQ(StrToCategories("PHONECALL"), TvEventCategories{});
  EXPECT_EQ(StrToCategories("phone call"), (TvEventCategories{caPhonecall}));
  EXPECT_EQ(StrToCategories(""), TvEventCategories{});
  EXPECT_EQ(StrToCategories("TravelVACATIONtravel"), (TvEventCategories{caTravel, caVacation}));
  EXPECT_EQ(StrToCategories("sick day;special occasion;vacation").Mask(), 0x0B00);
}

// A word is found wherever it starts, at the text's first or last possible
// position or anywhere between, in texts of many lengths.
TEST(Keywords, CategoriesAtEveryPosition) {
  for (std::size_t before = 0; before <= 13; ++before) {
    for (std::size_t after = 0; after <= 5; ++after) {
      const std::string text = std::string(before, 'x') + "travel" + std::string(after, 'y');
      SCOPED_TRACE(text);
      EXPECT_EQ(StrToCategories(text), TvEventCategories{caTravel});
      EXPECT_EQ(StrToCategories(text.substr(0, before + 5) + std::string(after, 'y')),
                TvEventCategories{});
    }
  }
}

// Every category's word in every case of its first two letters, among other
// text, also the words that share their first letter (MEETING and
// MISCELLANEOUS, PERSONAL and PHONE CALL, SICK DAY and SPECIAL OCCASION);
// the word cut short by one letter is no category.
TEST(Keywords, CategoriesInAnyCase) {
  for (int c = 0; c < kCategoryCount; ++c) {
    const std::string word(CategoryToStr(TvEventCategory(c)));
    for (const unsigned lower : {0u, 1u, 2u, 3u}) {  // bit 0: first letter, bit 1: second
      std::string w = word;
      for (const std::size_t i : {std::size_t{0}, std::size_t{1}})
        if ((lower >> i) & 1u) w[i] = static_cast<char>(w[i] - 'A' + 'a');
      SCOPED_TRACE(w);
      EXPECT_EQ(StrToCategories("x;" + w + "-y"), TvEventCategories{TvEventCategory(c)});
      EXPECT_EQ(StrToCategories("x;" + w.substr(0, w.size() - 1)), TvEventCategories{});
    }
  }
}

TEST(QuotedPrintable, DecodeEncodeOrder) {
  EXPECT_EQ(DecodeQP("a=3D0Ab"), "a=0Ab");
  EXPECT_EQ(DecodeQP("x=0D=0Ay"), "x\r\ny");
  EXPECT_EQ(DecodeQP("=0a"), "=0a");
  EXPECT_EQ(DecodeQP("a=\r=3"), "a=\r=3");
  EXPECT_EQ(EncodeQP("a=b\r\n"), "a=3Db=0D=0A");
  for (std::string_view x : {"", "=", "=0A", "=3D=0D", "a\r\n=\n\r==", "==0D0A", "\xC3\xA6=3d"})
    EXPECT_EQ(DecodeQP(EncodeQP(x)), x) << x;
}

TEST(LineHelpers, ValueOfAndFriends) {
  EXPECT_EQ(RemoveSpaces("BEGIN : VEVENT"), "BEGIN:VEVENT");
  EXPECT_EQ(RemoveSpaces("a\tb c"), "a\tbc");
  struct Case {
    const char* line;
    const char* value;
  } cases[] = {
      {"SUMMARY: Lunch  ", "Lunch"},
      {"LOCATION:Room 1: east wing", "Room 1: east wing"},
      {"DTSTART;TZID=Europe/Oslo:20130105T120000", "20130105T120000"},
      {"DTSTART;TZID=\"GMT+01:00\":20130105T120000", "20130105T120000"},
      {"NO COLON", ""},
      {"DESCRIPTION:text\r\n", "text"},
      // Quotes in the value itself stay (the value starts at the first colon
      // outside quotes).
      {"SUMMARY:Say \"hi\"", "Say \"hi\""},
      {"SUMMARY:\"Quoted\" title: part", "\"Quoted\" title: part"},
      {"ORGANIZER;CN=\"A:B\":mailto:a@b", "mailto:a@b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ValueOf(c.line), c.value);
  }
  EXPECT_EQ(LastChar(""), u'\0');
  EXPECT_EQ(LastChar("ab="), u'=');
  EXPECT_EQ(DropSoftBreak("abc=="), "abc=");
  EXPECT_EQ(DropSoftBreak("abc"), "abc");
}

TEST(ParseDuration, WeeksDaysAndExactTime) {
  struct Case {
    const char* text;
    bool valid;
    std::int32_t days;
    std::int64_t seconds;
  } cases[] = {
      {"PT1H30M", true, 0, 5400},
      {"P1D", true, 1, 0},
      {"P2W", true, 14, 0},
      {"+P1DT12H", true, 1, 43200},
      {"P1DT2H3M4S", true, 1, 7384},
      {"PT90M", true, 0, 5400},
      {" pt15m ", true, 0, 900},
      {"PT0S", true, 0, 0},
      {"P1W2D", true, 9, 0},  // more lenient than RFC 5545, which has weeks alone
      // A negative or malformed duration counts as none.
      {"-PT1H", false, 0, 0},
      {"", false, 0, 0},
      {"P", false, 0, 0},
      {"PT", false, 0, 0},
      {"P1DT", false, 0, 0},
      {"P1H", false, 0, 0},
      {"PT1D", false, 0, 0},
      {"P1M", false, 0, 0},
      {"PT1H1H", false, 0, 0},
      {"PT1M1H", false, 0, 0},
      {"P1.5D", false, 0, 0},
      {"1H", false, 0, 0},
      {"PT1H ;x", false, 0, 0},
      {"P99999999999999999999D", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TDuration d{-1, -1};
    EXPECT_EQ(ParseDuration(c.text, d), c.valid);
    EXPECT_EQ(d.Days, c.valid ? c.days : -1);
    EXPECT_EQ(d.Seconds, c.valid ? c.seconds : -1);
  }
}

TEST(TZID, ComparedUnquotedAndUnescaped) {
  EXPECT_EQ(NormalTZID("Kuala Lumpur\\, Singapore"), "Kuala Lumpur, Singapore");
  EXPECT_EQ(NormalTZID(" \"Zone\\; A\\\\\" "), "Zone; A\\");
  EXPECT_EQ(NormalTZID("a\\nb\\"), "a\\nb\\");  // other escapes stay
  EXPECT_TRUE(SameTZID("Kuala Lumpur\\, Singapore", "\"Kuala Lumpur, Singapore\""));
  EXPECT_TRUE(SameTZID("Europe/Oslo", "Europe/Oslo"));
  EXPECT_FALSE(SameTZID("Europe/Oslo", "europe/oslo"));
  EXPECT_FALSE(SameTZID("Zone A", "Zone B"));
}

// A charset the system cannot read safely counts as unknown: glibc's UHC
// (CP949) converter crashes on A2 E8.
TEST(Charsets, UnsafeConvertersAreUnknown) {
  for (const char* name : {"CP949", "uhc", "MSCP949", "cp949//TRANSLIT",
                           "CP\xD3\xD3"
                           "949",
                           "C P949"}) {
    SCOPED_TRACE(name);
    Charsets charsets;
    std::string out;
    EXPECT_FALSE(charsets.ToUtf8("\xA2\xE8", name, out));
    EXPECT_EQ(out, "");
  }
}

// The text a converter gives is valid UTF-8 even where the converter itself
// writes forms above U+10FFFF (glibc's UCS-4 reads any 31-bit value).
TEST(Charsets, ConvertedTextIsValidUtf8) {
  Charsets charsets;
  std::string out = "x";
  const bool converted =
      charsets.ToUtf8(std::string_view("\0\0\0A\0\x17\x3C\x3C", 8), "UCS-4", out);
  EXPECT_TRUE(classlib::IsValidUtf8(out));
#ifndef _WIN32  // Windows has no UCS-4 code page: the charset is unknown there
  EXPECT_TRUE(converted);
  EXPECT_EQ(out, "xA\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
#else
  EXPECT_FALSE(converted);
#endif
}
