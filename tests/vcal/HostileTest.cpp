// Hostile input for the calendar component: text that is not UTF-8, NUL
// bytes, huge lines, floods of events, runs of continuation and "=" lines,
// dates and numbers at and beyond their limits, control characters. Every
// input either loads with the outcome its row names or raises an error of the
// class library; none may crash or hang. The sizes are chosen so that work
// growing faster than linearly with the input would not finish.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>

#include "CalendarText.h"
#include "TestSupport.h"
#include "vCal/vCal.h"

using namespace vcal;
using classlib::EncodeDate;
using classlib::EncodeTime;
using classlib::TStringList;

namespace {

std::string Repeat(std::string_view piece, std::size_t times) {
  std::string s;
  s.reserve(piece.size() * times);
  for (std::size_t i = 0; i < times; ++i) s.append(piece);
  return s;
}

const std::string kEventText = InEvent("SUMMARY:Board meeting\r\nLOCATION:Room 1\r\n");

struct Row {
  const char* name;
  std::string text;
  int events;
  std::function<void(const TvCalendar&)> check = nullptr;
};

}  // namespace

TEST(Hostile, ReaderTable) {
  constexpr std::size_t kBig = 5u << 20;  // 5 MB
  constexpr std::size_t kMany = 200000;
  const auto summary = [](std::size_t size, char fill) {
    return [size, fill](const TvCalendar& cal) {
      const std::string& s = cal.vEvents()[0].Summary();
      EXPECT_EQ(s.size(), size);
      EXPECT_EQ(s.find_first_not_of(fill, 1), std::string::npos);
    };
  };
  const Row rows[] = {
      {"Latin-1", InEvent("SUMMARY:caf\xE9\r\n"), 1},
      {"UTF-16LE with BOM", Utf16(kEventText, true, true), 1},
      {"UTF-16BE with BOM", Utf16(kEventText, false, true), 1},
      // Without a mark, a first line BEGIN:VCALENDAR in UTF-16 makes the
      // text UTF-16; NUL bytes in any other text are left out.
      {"UTF-16LE without BOM", Utf16(kEventText, true, false), 1},
      {"UTF-16BE without BOM", Utf16(kEventText, false, false), 1},
      {"UTF-16LE without BOM, a cut last unit", Utf16(kEventText, true, false) + "x", 1},
      {"UTF-16 header alone", Utf16("BEGIN:VCALENDAR", true, false), 0},
      {"UTF-16 header, then a NUL unit",
       Utf16("BEGIN:VCALENDAR", false, false) + std::string(2, '\0') +
           Utf16(kEventText, false, false),
       1},
      {"a UTF-16 header with no break after it",
       Utf16("BEGIN:VCALENDARX\r\n", true, false) + Utf16(kEventText, true, false), 1},
      {"UTF-8 BOM only", "\xEF\xBB\xBF", 0},
      {"NUL inside a line is left out",
       InEvent(std::string("SUMMARY:ab\0cd\r\nLOCATION:kept\r\n", 29)), 1,
       [](const TvCalendar& cal) {
         EXPECT_EQ(cal.vEvents()[0].Summary(), "abcd");
         EXPECT_EQ(cal.vEvents()[0].Location(), "kept");
       }},
      {"a text of NUL bytes", std::string(kBig, '\0'), 0},
      {"NUL between every byte",
       [] {
         std::string text;
         for (const char c : kEventText) text.append({c, '\0', '\0'});
         return text;
       }(),
       1},
      {"one 5 MB line without a break", "BEGIN:VEVENT\r\nSUMMARY:" + std::string(kBig, 'x'), 1,
       summary(kBig, 'x')},
      {"a 5 MB line of '='", "BEGIN:VEVENT\r\nSUMMARY:" + std::string(kBig, '='), 1,
       summary(kBig - 1, '=')},  // the last "=" is a soft line break
      {"a 5 MB line of '=3D' escapes", "BEGIN:VEVENT\r\nSUMMARY:" + Repeat("=3D", kBig / 3), 1,
       summary(kBig / 3, '=')},
      {"only '=' lines after a summary",
       "BEGIN:VEVENT\r\nSUMMARY:s=\r\n" + Repeat("=\r\n", kBig / 3), 1,
       summary(kBig / 3 + 1, ' ')},  // "s" and one space per line
      {"only '=' lines", Repeat("=\r\n", kBig / 3), 0},
      {"200,000 empty time-zone blocks, each kept",
       Repeat("BEGIN:VTIMEZONE\r\nEND:VTIMEZONE\r\n", kMany) + kEventText, 1,
       [](const TvCalendar& cal) { EXPECT_EQ(cal.vTimeZoneCount(), static_cast<int>(kMany)); }},
      {"only continuation lines", Repeat(" x\r\n", kBig / 4), 0},
      {"continuation lines into one description line",
       "BEGIN:VEVENT\r\nDESCRIPTION:d\r\n" + Repeat(" y\r\n", kBig / 4), 1,
       [](const TvCalendar& cal) {
         const TStringList& d = cal.vEvents()[0].Description();
         ASSERT_EQ(d.Count(), 1);
         EXPECT_EQ(d[0].size(), kBig / 4 * 2 + 1);  // each fold's blank stands for a blank
       }},
      {"only CR", std::string(kBig, '\r'), 0},
      {"only spaces, then a keyword", std::string(kBig, ' ') + "BEGIN:VEVENT", 1},
      {"many tiny events", Repeat("BEGIN:VEVENT\r\nEND:VEVENT\r\n", kMany), kMany},
      {"many tiny events, CR line ends", Repeat("BEGIN:VEVENT\rSUMMARY:s\rEND:VEVENT\r", kMany),
       kMany},
      {"many tiny events without END", Repeat("BEGIN:VEVENT\n", kMany), kMany},
      // Names in any letter case; bytes that differ from a name's letters in
      // bit 5 alone, but are no letters, name nothing.
      {"names in mixed case, 200,000 events",
       Repeat("bEgIn:VEVENT\r\nsUmMaRy:s\r\nDtStArT:20240105T120000\r\neNd:VEVENT\r\n", kMany),
       kMany,
       [](const TvCalendar& cal) {
         EXPECT_EQ(cal.vEvents()[kMany - 1].Summary(), "s");
         EXPECT_EQ(cal.vEvents()[kMany - 1].DTStart(), EncodeDate(2024, 1, 5) + 0.5);
       }},
      {"bytes one bit from a name",
       InEvent("\x13UMMARY:a\r\n\xD3\xF5MMARY:b\r\n\x02\x05GIN:VEVENT\r\n"), 1,
       [](const TvCalendar& cal) { EXPECT_EQ(cal.vEvents()[0].Summary(), ""); }},
      {"many empty resources", InEvent("RESOURCES:" + std::string(kBig / 8, ';') + "\r\n"), 1,
       [](const TvCalendar& cal) {
         EXPECT_EQ(cal.vEvents()[0].Resources().Count(), int{kBig / 8});
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<TvCalendar> cal;
    ASSERT_NO_THROW(cal = Load(row.text));
    ASSERT_EQ(cal->vEvents().Count(), row.events);
    if (row.check) row.check(*cal);
  }
}

// Every event holds a copy of the time zone read so far. The copies share the
// zone's texts, so long texts and many events cost their sum, not their
// product (1 MB times 5,000 events would be 5 GB).
TEST(Hostile, LongTimeZoneTextsAndManyEvents) {
  const std::string id(1u << 20, 'z');
  const std::string text =
      "BEGIN:VTIMEZONE\r\nTZID:" + id + "\r\nTZURL:" + id + "\r\nBEGIN:STANDARD\r\nTZNAME:" + id +
      "\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n" + Repeat("BEGIN:VEVENT\r\nEND:VEVENT\r\n", 5000);
  const auto cal = Load(text);
  ASSERT_EQ(cal->vEvents().Count(), 5000);
  const TvTimeZone& first = cal->vEvents()[0].vTimeZone();
  const TvTimeZone& last = cal->vEvents()[4999].vTimeZone();
  EXPECT_EQ(last.ID(), id);
  EXPECT_EQ(&first.ID(), &last.ID());
  EXPECT_EQ(&first.URL(), &cal->vTimeZone().URL());
  EXPECT_EQ(&first.Standard().Name(), &last.Standard().Name());

  // A copy stays a copy: setting a text changes that zone only.
  cal->vEvents()[0].vTimeZone().SetID("own");
  EXPECT_EQ(last.ID(), id);
  EXPECT_EQ(cal->vTimeZone().ID(), id);
}

// Dates at and beyond every limit of their parts, in an event, in a time-zone
// block and in the XML form: a valid one reads and is written back unchanged,
// an impossible one raises the conversion error and keeps what came before.
TEST(Hostile, DatesAtAndBeyondTheirLimits) {
  constexpr const char* kDate = "Invalid argument to date encode";
  constexpr const char* kTime = "Invalid argument to time encode";
  const struct {
    const char* value;
    const char* error;  // nullptr: reads
    TDateTime expected;
  } rows[] = {
      {"00010101T000000", nullptr, EncodeDate(1, 1, 1)},
      {"99991231T235959", nullptr, EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 0)},
      {"20240229T000000", nullptr, EncodeDate(2024, 2, 29)},
      {"20131210T093000999999999999", nullptr, EncodeDate(2013, 12, 10) + EncodeTime(9, 30, 0, 0)},
      {"00001231T000000", kDate, 0},
      {"99991232T000000", kDate, 0},
      {"20230229T000000", kDate, 0},
      {"20131300T000000", kDate, 0},
      {"-0010101T000000", kDate, 0},
      {"99999999999999999999", kDate, 0},
      {"", kDate, 0},
      {"2013", kDate, 0},
      {"20131231T240000", kTime, 0},
      {"20131231T236000", kTime, 0},
      {"20131231T235960", kTime, 0},
      {"20131231T-10000", kTime, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    const std::string value = row.value;
    for (const std::string& text :
         {InEvent("SUMMARY:kept\r\nDTSTART:" + value + "\r\nDTEND:" + value + "\r\n"),
          "BEGIN:VEVENT\r\nSUMMARY:kept\r\nBEGIN:VTIMEZONE\r\nBEGIN:STANDARD\r\nDTSTART:" + value +
              "\r\n"}) {
      TvCalendar cal(nullptr);
      classlib::TMemoryStream stream(text);
      if (row.error) {
        EXPECT_THROW_MSG(cal.LoadFromStream(stream), classlib::EConvertError, row.error);
        ASSERT_EQ(cal.vEvents().Count(), 1);
        EXPECT_EQ(cal.vEvents()[0].Summary(), "kept");
        continue;
      }
      ASSERT_NO_THROW(cal.LoadFromStream(stream));
      const bool in_zone = text.find("VTIMEZONE") != std::string::npos;
      const TDateTime read =
          in_zone ? cal.vTimeZone().Standard().DTStart() : cal.vEvents()[0].DTEnd();
      EXPECT_EQ(read, row.expected);
      if (in_zone) continue;
      const auto again = Load(cal.SaveToString());
      EXPECT_EQ(again->vEvents()[0].DTStart(), row.expected);
      EXPECT_EQ(again->vEvents()[0].DTEnd(), row.expected);
    }

    TvTimeZone zone(nullptr);
    const std::string xml =
        "<a><vtimezone><id>kept</id><sdtstart>" + value + "</sdtstart></vtimezone></a>";
    if (row.error) {
      EXPECT_THROW_MSG(zone.LoadFromXml(xml), classlib::EConvertError, row.error);
      EXPECT_EQ(zone.ID(), "kept");
    } else {
      zone.LoadFromXml(xml);
      EXPECT_EQ(zone.Standard().DTStart(), row.expected);
    }
  }
}

// Reading on past impossible dates: each one a problem on its own line,
// in linear time however many there are, and every event read.
TEST(Hostile, ReadingOnPastManyImpossibleDates) {
  constexpr int kMany = 100000;
  const std::string text =
      Repeat("BEGIN:VEVENT\r\nDTSTART;TZID=\"open:20200609T090000\r\nSUMMARY:s\r\n", kMany) +
      Repeat("BEGIN:VTIMEZONE\r\nBEGIN:STANDARD\r\nDTSTART:99999999999999999999\r\n", 10);
  TvCalendar cal(nullptr);
  std::vector<TvLoadProblem> problems;
  classlib::TMemoryStream stream(text);
  ASSERT_NO_THROW(cal.LoadFromStream(stream, problems));
  ASSERT_EQ(cal.vEvents().Count(), kMany);
  EXPECT_EQ(cal.vEvents()[kMany - 1].Summary(), "s");
  ASSERT_EQ(problems.size(), std::size_t{kMany} + 10);
  EXPECT_EQ(problems[kMany - 1].Line, 3 * kMany - 1);
  EXPECT_EQ(problems[kMany - 1].Event, kMany - 1);
  EXPECT_EQ(problems[kMany].Event, -1);
  EXPECT_EQ(problems[kMany].Line, 3 * kMany + 3);
}

// Numbers beyond 32 bits: the reader never fails on them (reading stops
// before a digit that would overflow, or the value wraps); the XML form
// rejects them.
TEST(Hostile, NumbersBeyond32Bits) {
  const struct {
    const char* text;
    std::int32_t priority;
  } rows[] = {
      {"2147483647", INT32_MAX}, {"2147483648", INT32_MIN},           {"-2147483648", INT32_MIN},
      {"4294967296", 429496729}, {"99999999999999999999", 999999999}, {"0x100000000", 0x10000000},
      {"$FFFFFFFF", -1},         {"-0x80000000", INT32_MIN},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    const std::string value = row.text;
    const auto cal = Load(InEvent("PRIORITY:" + value + "\r\nTRANSP:" + value + "\r\n"));
    EXPECT_EQ(cal->vEvents()[0].Priority(), row.priority);
    EXPECT_EQ(cal->vEvents()[0].Transp(), etOther);
    EXPECT_EQ(Load(cal->SaveToString())->vEvents()[0].Priority(), row.priority);
  }
  for (const std::string value :
       {"2147483648", "4294967296", "-2147483649", "0x100000000", "99999999999999999999"}) {
    SCOPED_TRACE(value);
    TvTimeZone zone(nullptr);
    EXPECT_THROW_MSG(
        zone.LoadFromXml("<a><vtimezone><soffsetfrom>" + value + "</soffsetfrom></vtimezone></a>"),
        classlib::EConvertError, "'" + value + "' is not a valid integer value");
  }
  const auto offsets = Load(
      "BEGIN:VTIMEZONE\r\nBEGIN:DAYLIGHT\r\nTZOFFSETFROM:+99999999999\r\n"
      "TZOFFSETTO:-4294967296\r\n");
  EXPECT_EQ(offsets->vTimeZone().Daylight().OffsetFrom(), 99 * 60 + 99);
  EXPECT_EQ(offsets->vTimeZone().Daylight().OffsetTo(), -(42 * 60 + 94));
}

// Control characters, right-to-left and astral-plane text in every text
// property: read as written, and nothing lost when written and read again.
TEST(Hostile, UnusualCharactersSurviveWritingAndReading) {
  std::string controls;
  for (char c = 1; c < 0x20; ++c)
    if (c != '\r' && c != '\n') controls += c;
  for (const std::string& value :
       {"a" + controls + "b", std::string("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xE2\x80\x8F(rtl)"),
        std::string("\xF0\x9F\x98\x80\xF0\x90\x8D\x88 astral"),
        std::string("{\\rtf1 \\par} \x7F end"), std::string("x=0D=0A=3D=\"q:\";y")}) {
    SCOPED_TRACE(testing::PrintToString(value));
    TvCalendar cal(nullptr);
    TvEvent& e = cal.vEvents().Add();
    e.SetSummary(value);
    e.SetLocation(value);
    e.SetUID(value);
    e.SetURL(value);
    e.SetRecurrency(value);
    e.SetDescription(TStringList{value, value});
    const auto again = Load(cal.SaveToString());
    ASSERT_EQ(again->vEvents().Count(), 1);
    const TvEvent& r = again->vEvents()[0];
    EXPECT_EQ(r.Summary(), value);
    EXPECT_EQ(r.Location(), value);
    EXPECT_EQ(r.UID(), value);
    EXPECT_EQ(r.URL(), value);
    EXPECT_EQ(r.Recurrency(), value);
    EXPECT_EQ(r.Description().Lines(), (std::vector<std::string>{value, value}));
  }
}

// The XML form on hostile text: an error of the class library or values,
// never a crash (deep nesting included).
TEST(Hostile, TimeZoneXml) {
  const std::string big(5u << 20, 'v');
  const struct {
    const char* name;
    std::string xml;
    bool throws;
  } rows[] = {
      {"deeply nested, unclosed", Repeat("<a>", 200000), true},
      {"deeply nested", Repeat("<a>", 200000) + Repeat("</a>", 200000), false},
      {"UTF-16 with BOM", Utf16("<a><vtimezone><id>x</id></vtimezone></a>", true, true), true},
      {"NUL in a value", std::string("<a><vtimezone><id>x\0y</id></vtimezone></a>", 40), true},
      {"entity declarations",
       "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a><vtimezone><id>&e;</id></vtimezone></a>", false},
      {"a 5 MB value", "<a><vtimezone><id>" + big + "</id></vtimezone></a>", false},
      {"empty", "", true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    TvTimeZone zone(nullptr);
    if (row.throws) {
      EXPECT_THROW(zone.LoadFromXml(row.xml), classlib::Exception);
    } else {
      EXPECT_NO_THROW(zone.LoadFromXml(row.xml));
    }
  }
}
