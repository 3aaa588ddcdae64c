#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "vCal/vCal.h"

using namespace vcal;
using classlib::EncodeDate;
using classlib::EncodeTime;

namespace {

// The text wrapped in a calendar with one event, lines joined with CR LF.
std::string InEvent(std::initializer_list<std::string> lines) {
  std::string text = "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n";
  for (const auto& l : lines) text += l + "\r\n";
  return text + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

std::unique_ptr<TvCalendar> Load(const std::string& text) {
  auto cal = std::make_unique<TvCalendar>(nullptr);
  classlib::TMemoryStream stream(text);
  cal->LoadFromStream(stream);
  return cal;
}

const TvEvent& First(const std::unique_ptr<TvCalendar>& cal) { return cal->vEvents()[0]; }

}  // namespace

TEST(Reader, WorkedExample) {
  TvCalendar cal(nullptr);
  cal.LoadFromFile(TestData("project-review.ics"));
  ASSERT_EQ(cal.vEvents().Count(), 1);
  const TvEvent& e = cal.vEvents()[0];
  EXPECT_DOUBLE_EQ(e.DTStart(), EncodeDate(2013, 12, 10) + EncodeTime(9, 30, 0));
  EXPECT_DOUBLE_EQ(e.DTEnd(), EncodeDate(2013, 12, 10) + EncodeTime(10, 0, 0));
  EXPECT_EQ(e.Summary(), "Project review");
  EXPECT_EQ(e.Location(), "Room 4");
  EXPECT_EQ(e.Description().Lines(), std::vector<std::string>{"Agenda:\\nStatus\\, risks"});
  EXPECT_EQ(e.UID(), "abc-123");
  EXPECT_EQ(e.Status(), esNeedsAction);
  EXPECT_EQ(e.Recurrency(), "");
  for (const TvTimeZone* z :
       std::initializer_list<const TvTimeZone*>{&cal.vTimeZone(), &e.vTimeZone()}) {
    EXPECT_EQ(z->ID(), "W. Europe Standard Time");
    EXPECT_EQ(z->Standard().OffsetFrom(), 120);
    EXPECT_EQ(z->Standard().OffsetTo(), 60);
    EXPECT_DOUBLE_EQ(z->Standard().DTStart(), EncodeDate(1601, 10, 28) + EncodeTime(3, 0, 0));
    EXPECT_EQ(z->Daylight().OffsetFrom(), 60);
    EXPECT_EQ(z->Daylight().OffsetTo(), 120);
    EXPECT_DOUBLE_EQ(z->Daylight().DTStart(), EncodeDate(1601, 3, 25) + EncodeTime(2, 0, 0));
    EXPECT_EQ(z->Standard().Name(), "");
  }
  EXPECT_EQ(cal.ProdID(), "");
}

TEST(Reader, FileErrors) {
  TvCalendar cal(nullptr);
  cal.vEvents().Add();
  const std::string missing = TestData("no-such-file.ics");
  EXPECT_THROW_MSG(cal.LoadFromFile(missing), classlib::EFOpenError,
                   "Cannot open file \"" + missing + "\". No such file or directory");
  EXPECT_EQ(cal.vEvents().Count(), 0);  // cleared before the open failed
}

TEST(Reader, NothingFromEmptyOrInvalidText) {
  for (const std::string& text : {std::string(), std::string("BEGIN:VEVENT\r\nSUMMARY:caf\xE9\r\n"),
                                  std::string("\xFF\xFE"
                                              "B\0E\0",
                                              6),
                                  InEvent({"SUMMARY:ok"}) + "\xC3"}) {
    EXPECT_EQ(Load(text)->vEvents().Count(), 0) << testing::PrintToString(text);
  }
  // Invalid UTF-8 wins over an impossible date earlier in the text.
  EXPECT_NO_THROW(Load(InEvent({"DTSTART:20131310T000000", "SUMMARY:\xF8"})));
  classlib::TMemoryStream at_end(InEvent({"SUMMARY:x"}));
  at_end.SetPosition(at_end.Size());
  TvCalendar cal(nullptr);
  cal.LoadFromStream(at_end);
  EXPECT_EQ(cal.vEvents().Count(), 0);
}

TEST(Reader, DatesAndImpossibleDates) {
  EXPECT_DOUBLE_EQ(First(Load(InEvent({"DTSTART;VALUE=DATE:20130105"}))).DTStart(), 41279.0);
  EXPECT_DOUBLE_EQ(First(Load(InEvent({"DTSTART:20130105T120000Z"}))).DTStart(), 41279.5);
  EXPECT_DOUBLE_EQ(First(Load(InEvent({"DTSTART;TZID=Europe/Oslo:20130105T120000"}))).DTStart(),
                   41279.5);

  TvCalendar cal(nullptr);
  classlib::TMemoryStream bad(InEvent({"SUMMARY:kept", "DTEND:20131332T000000", "LOCATION:lost"}));
  EXPECT_THROW_MSG(cal.LoadFromStream(bad), classlib::EConvertError,
                   "Invalid argument to date encode");
  ASSERT_EQ(cal.vEvents().Count(), 1);
  EXPECT_EQ(cal.vEvents()[0].Summary(), "kept");
  EXPECT_EQ(cal.vEvents()[0].Location(), "");
  classlib::TMemoryStream bad_time(InEvent({"DTSTART:20131231T240000"}));
  EXPECT_THROW_MSG(cal.LoadFromStream(bad_time), classlib::EConvertError,
                   "Invalid argument to time encode");
}

TEST(Reader, TimeZoneBlocks) {
  const std::string text =
      "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:before\r\n"
      "BEGIN : VTIMEZONE\r\nTZID:Zone\r\nTZURL:http://z\r\n"
      "BEGIN:STANDARD\r\nTZOFFSETTO:+0100\r\nTZNAME:A\r\nEND:STANDARD\r\n"
      "BEGIN:STANDARD\r\nTZOFFSETTO:+0200\r\nDTSTART:16010101T020000\r\nEND:STANDARD\r\n"
      "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0130\r\nTZNAME:D\r\nEND:DAYLIGHT\r\n"
      "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\n";
  auto cal = Load(text);
  const TvTimeZone& z = cal->vTimeZone();
  EXPECT_EQ(z.ID(), "Zone");
  EXPECT_EQ(z.URL(), "http://z");
  EXPECT_EQ(z.Standard().OffsetTo(), 120);  // the second sub-block wins
  EXPECT_EQ(z.Standard().Name(), "A");      // not mentioned again: kept
  EXPECT_EQ(z.Daylight().OffsetFrom(), -90);
  EXPECT_EQ(z.Daylight().Name(), "D");
  EXPECT_DOUBLE_EQ(z.Standard().DTStart(), EncodeDate(1601, 1, 1) + EncodeTime(2, 0, 0));
  ASSERT_EQ(cal->vEvents().Count(), 2);
  EXPECT_EQ(cal->vEvents()[0].DTStart(), 0.0);        // the zone's DTSTART is not the event's
  EXPECT_EQ(cal->vEvents()[0].vTimeZone().ID(), "");  // copied when the event began
  EXPECT_EQ(cal->vEvents()[1].vTimeZone().ID(), "Zone");

  // A second load keeps time-zone values the new text does not set.
  classlib::TMemoryStream second(InEvent({"SUMMARY:x"}));
  cal->LoadFromStream(second);
  EXPECT_EQ(cal->vEvents().Count(), 1);
  EXPECT_EQ(cal->vTimeZone().ID(), "Zone");
  EXPECT_EQ(cal->vEvents()[0].vTimeZone().ID(), "Zone");
}

TEST(Reader, SummaryAndDescriptionContinuations) {
  struct Case {
    std::initializer_list<std::string> lines;
    std::string summary;
    std::vector<std::string> description;
  } cases[] = {
      {{"SUMMARY:Lunch with=", "the board"}, "Lunch with the board", {}},
      {{"SUMMARY:Planning", " meeting"}, "Planning meeting", {}},
      {{"DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Line one=0D=0A=", " Line two"},
       "",
       {"Line oneLine two"}},
      {{"DESCRIPTION:First", "UID:1", "DESCRIPTION:Second", " more"}, "", {"Firstmore", "Second"}},
      {{"DESCRIPTION:Call Bob", "X-ALT-DESC:text", " more"}, "", {"Call Bobmore"}},
      {{"BEGIN:VALARM", "DESCRIPTION:Reminder", "END:VALARM"}, "", {"Reminder"}},
      // An encoded "=" at the end of a value is text, not a soft break.
      {{"SUMMARY:a=3D", "TRANSP:1"}, "a=", {}},
      {{"SUMMARY:a=3D=", "b"}, "a= b", {}},
      {{"SUMMARY:x", "\tfolded with a tab"}, "x", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.lines.begin());
    auto cal = Load(InEvent(c.lines));
    ASSERT_EQ(cal->vEvents().Count(), 1);
    EXPECT_EQ(First(cal).Summary(), c.summary);
    EXPECT_EQ(First(cal).Description().Lines(), c.description);
  }
}

TEST(Reader, EventProperties) {
  auto cal =
      Load(InEvent({"STATUS:confirmed", "PRIORITY:-3", "TRANSP:1", "URL:http://x/?a=b", "UID:u-1",
                    "LOCATION:Room", " 101", "CLASS:private", "CATEGORIES:Business, Meeting",
                    "RESOURCES:Projector;;Screen;", "RESOURCES:Pen", "RRULE:FREQ=DAILY"}));
  const TvEvent& e = First(cal);
  EXPECT_EQ(e.Status(), esConfirmed);
  EXPECT_EQ(e.Priority(), -3);
  EXPECT_EQ(e.Transp(), etNotFree);
  EXPECT_EQ(e.URL(), "http://x/?a=b");
  EXPECT_EQ(e.UID(), "u-1");
  EXPECT_EQ(e.Location(), "Room");  // folded lines of other properties are lost
  EXPECT_EQ(e.Classification(), ecPrivate);
  EXPECT_EQ(e.Categories(), (TvEventCategories{caBusiness, caMeeting}));
  EXPECT_EQ(e.Resources().Lines(), (std::vector<std::string>{"Projector", "", "Screen", "Pen"}));
  EXPECT_EQ(e.Recurrency(), "FREQ=DAILY");

  struct Case {
    const char* line;
    TvEventTransp transp;
    std::int32_t priority;
  } cases[] = {{"TRANSP:-1", etOther, 0},
               {"TRANSP:X", etFree, 0},
               {"TRANSP:OPAQUE", etFree, 0},
               {"PRIORITY:7a", etFree, 7},
               {"PRIORITY:-7a", etFree, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto one = Load(InEvent({c.line}));
    EXPECT_EQ(First(one).Transp(), c.transp);
    EXPECT_EQ(First(one).Priority(), c.priority);
  }
  // The RRULE test sees the text that CATEGORIES left: "RRULE", value empty.
  auto odd = Load(InEvent({"RRULE:kept", "CATEGORIES:RRULE"}));
  EXPECT_EQ(First(odd).Recurrency(), "");
}

TEST(Reader, LinesOutsideEventsChangeNothing) {
  auto cal = Load(
      "BEGIN:VCALENDAR\r\nSUMMARY:outside\r\nBEGIN:VEVENT\r\nSUMMARY:in\r\nEND:VEVENT\r\n"
      "LOCATION:after\r\nBEGIN:VEVENT\r\nSUMMARY:last, no end\r\n");
  ASSERT_EQ(cal->vEvents().Count(), 2);
  EXPECT_EQ(First(cal).Summary(), "in");
  EXPECT_EQ(First(cal).Location(), "");
  EXPECT_EQ(cal->vEvents()[1].Summary(), "last, no end");
}

TEST(Reader, InsertAppendsAndLineEndsVary) {
  TvCalendar cal(nullptr);
  classlib::TMemoryStream a(
      "\xEF\xBB\xBF"
      "BEGIN:VEVENT\nSUMMARY:a\nEND:VEVENT\n");
  classlib::TMemoryStream b("BEGIN:VEVENT\rSUMMARY:b\rEND:VEVENT");
  cal.InsertFromStream(a);
  cal.InsertFromStream(b);
  ASSERT_EQ(cal.vEvents().Count(), 2);
  EXPECT_EQ(cal.vEvents()[1].Summary(), "b");
  classlib::TMemoryStream nul(std::string("BEGIN:VEVENT\r\nSUMMARY:c\0\r\nBEGIN:VEVENT\r\n", 36));
  cal.InsertFromStream(nul);
  ASSERT_EQ(cal.vEvents().Count(), 3);  // the NUL ends the text
  EXPECT_EQ(cal.vEvents()[2].Summary(), "c");
}

TEST(Reader, LongLinesAndManyContinuationsAcrossChunks) {
  // A value longer than the reader's chunk, and many continuation lines.
  const std::string big(700000, 'x');
  std::string text = "BEGIN:VEVENT\r\nSUMMARY:" + big + "\r\nDESCRIPTION:d\r\n";
  for (int i = 0; i < 50000; ++i) text += " y\r\n";
  auto cal = Load(text);
  EXPECT_EQ(First(cal).Summary(), big);
  EXPECT_EQ(First(cal).Description()[0].size(), 50001u);
}

TEST(Reader, RecordsTheZoneEachTimeWasWrittenIn) {
  struct Case {
    const char* line;
    const char* zone;
  };
  const Case cases[] = {
      {"DTSTART:20200904T084500Z", "UTC"},
      {"DTSTART;TZID=Europe/London:20241023T150000", "Europe/London"},
      {"DTSTART;TZID=\"W. Europe Standard Time\":20131210T093000", "W. Europe Standard Time"},
      {"DTSTART;VALUE=DATE-TIME;tzid=\"(GMT+01:00) Oslo\":20131210T093000", "(GMT+01:00) Oslo"},
      {"DTSTART:20131210T093000", ""},
      {"DTSTART;VALUE=DATE:20131210", ""},
      {"DTSTART;TZID=Europe/Oslo:20131210", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string end = c.line;
    end.replace(0, 7, "DTEND");
    const auto cal = Load(InEvent({c.line, end}));
    EXPECT_EQ(First(cal).DTStartZone(), c.zone);
    EXPECT_EQ(First(cal).DTEndZone(), c.zone);
  }
  // The values stay as written, whatever the zone.
  EXPECT_DOUBLE_EQ(First(Load(InEvent({"DTSTART:20200904T084500Z"}))).DTStart(),
                   EncodeDate(2020, 9, 4) + EncodeTime(8, 45, 0));
  // Observances keep their rule.
  const auto cal = Load(ReadFile(TestData("project-review.ics")));
  EXPECT_EQ(cal->vTimeZone().Standard().RRule(), "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10");
  EXPECT_EQ(First(cal).vTimeZone().Daylight().RRule(), "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3");
}
