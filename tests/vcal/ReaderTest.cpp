#include <gtest/gtest.h>

#include <cstdlib>

#include "CalendarText.h"
#include "TestSupport.h"
#include "classlib/Files.h"
#include "vCal/vCal.h"

using namespace vcal;
using classlib::EncodeDate;
using classlib::EncodeTime;

namespace {

const TvEvent& First(const std::unique_ptr<TvCalendar>& cal) { return cal->vEvents()[0]; }

}  // namespace

TEST(Reader, WorkedExample) {
  TvCalendar cal(nullptr);
  cal.LoadFromFile(ExampleFile("meeting.ics"));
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
  EXPECT_THROW_MSG(
      cal.LoadFromFile(missing), classlib::EFOpenError,
      "Cannot open file \"" + classlib::ExpandFileName(missing) + "\". No such file or directory");
  EXPECT_EQ(cal.vEvents().Count(), 0);  // cleared before the open failed
}

TEST(Reader, TextEncodings) {
  // Nothing from an empty text or a stream at its end.
  EXPECT_EQ(Load("")->vEvents().Count(), 0);
  classlib::TMemoryStream at_end(InEvent({"SUMMARY:x"}));
  at_end.SetPosition(at_end.Size());
  TvCalendar cal(nullptr);
  cal.LoadFromStream(at_end);
  EXPECT_EQ(cal.vEvents().Count(), 0);

  struct Case {
    const char* name;
    std::string text;
    std::string summary;
  } cases[] = {
      {"UTF-8 with BOM", "\xEF\xBB\xBF" + InEvent({"SUMMARY:caf\xC3\xA9"}), "caf\xC3\xA9"},
      {"UTF-16LE", Utf16(InEvent({"SUMMARY:x"}), true), "x"},
      {"UTF-16BE", Utf16(InEvent({"SUMMARY:x"}), false), "x"},
      // Without a mark: the first line tells UTF-16 and its byte order.
      {"UTF-16LE without BOM",
       Utf16Units(u"BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:\u4F1A\u8B70 \u03A3\u03C5\u03BD "
                  u"Troms\u00F8\r\nEND:VEVENT\r\n",
                  true),
       "\xE4\xBC\x9A\xE8\xAD\xB0 \xCE\xA3\xCF\x85\xCE\xBD Troms\xC3\xB8"},
      {"UTF-16BE without BOM",
       Utf16Units(u"begin:VCALENDAR\nBEGIN:VEVENT\nSUMMARY:\u4F1A\u8B70 \u03A3\u03C5\u03BD "
                  u"Troms\u00F8\n",
                  false),
       "\xE4\xBC\x9A\xE8\xAD\xB0 \xCE\xA3\xCF\x85\xCE\xBD Troms\xC3\xB8"},
      {"UTF-16LE, a character outside the BMP",
       Utf16("BEGIN:VEVENT\r\nSUMMARY:", true) + std::string("\x3D\xD8\x00\xDE", 4) +
           Utf16("\r\nEND:VEVENT\r\n", true).substr(2),
       "\xF0\x9F\x98\x80"},
      // Not valid UTF-8: every byte is a Windows-1252 character, the five
      // unassigned ones the C1 controls of the same number.
      {"Latin-1", InEvent({"SUMMARY:caf\xE9"}), "caf\xC3\xA9"},
      {"Windows-1252", InEvent({"SUMMARY:\x80 \x93q\x94 \x81"}),
       "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xC2\x81"},
      // One invalid byte anywhere makes the whole text Windows-1252.
      {"UTF-8 then one Latin-1 byte", InEvent({"SUMMARY:\xC3\xA9"}) + "\xE9", "\xC3\x83\xC2\xA9"},
      // A byte that is not UTF-8 before a declared value still counts.
      {"Latin-1 in the name of a declared value",
       InEvent({"DESCRIPTION:a=", "b\xE9;CHARSET=ISO-8859-1:c", "SUMMARY:\xE9"}), "\xC3\xA9"},
      // A value with a declared charset is read in it, whatever the text is.
      {"declared charset", InEvent({"SUMMARY;CHARSET=ISO-8859-1:caf\xE9", "LOCATION:\xC3\xA9"}),
       "caf\xC3\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loaded = Load(c.text);
    ASSERT_EQ(loaded->vEvents().Count(), 1);
    EXPECT_EQ(First(loaded).Summary(), c.summary);
  }
  EXPECT_EQ(First(Load(cases[10].text)).Location(), "\xC3\xA9");  // the rest stays UTF-8

  // Read again as Windows-1252, the first pass leaves nothing behind, and an
  // impossible date is reported once the encoding is known.
  TvCalendar twice(nullptr);
  twice.vTimeZone().SetID("before");
  classlib::TMemoryStream s1("BEGIN:VTIMEZONE\r\nTZID:read\r\nEND:VTIMEZONE\r\n" +
                             InEvent({"SUMMARY:a"}) + InEvent({"SUMMARY:b"}) + "\xFF");
  twice.LoadFromStream(s1);
  EXPECT_EQ(twice.vEvents().Count(), 2);
  EXPECT_EQ(twice.vTimeZone().ID(), "read");
  EXPECT_THROW_MSG(Load(InEvent({"SUMMARY:first", "DTSTART:20131310T000000"}) + "\xF8"),
                   classlib::EConvertError, "Invalid argument to date encode");
  TvCalendar partial(nullptr);
  classlib::TMemoryStream s2(InEvent({"SUMMARY:\xE9", "DTSTART:20131310T000000"}));
  EXPECT_THROW(partial.LoadFromStream(s2), classlib::EConvertError);
  ASSERT_EQ(partial.vEvents().Count(), 1);
  EXPECT_EQ(partial.vEvents()[0].Summary(), "\xC3\xA9");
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

  // Each block is also kept on its own.
  ASSERT_EQ(cal->vTimeZoneCount(), 1);
  EXPECT_EQ(cal->vTimeZones(0).Standard().OffsetTo(), 120);
  EXPECT_EQ(cal->vTimeZones(0).Owner(), cal.get());

  // A second load keeps time-zone values the new text does not set, but
  // only the blocks of the new text.
  classlib::TMemoryStream second(InEvent({"SUMMARY:x"}));
  cal->LoadFromStream(second);
  EXPECT_EQ(cal->vEvents().Count(), 1);
  EXPECT_EQ(cal->vTimeZone().ID(), "Zone");
  EXPECT_EQ(cal->vEvents()[0].vTimeZone().ID(), "Zone");
  EXPECT_EQ(cal->vTimeZoneCount(), 0);
  EXPECT_THROW((void)cal->vTimeZones(0), classlib::EArgumentOutOfRangeException);
}

TEST(Reader, KeepsEveryTimeZoneBlock) {
  const std::string text =
      "BEGIN:VCALENDAR\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:Zone A\r\nBEGIN:STANDARD\r\nTZOFFSETTO:+0300\r\nTZNAME:A\r\n"
      "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nTZOFFSETTO:+0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:Kuala Lumpur\\, Singapore\r\nBEGIN:STANDARD\r\n"
      "TZOFFSETTO:+0800\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:Zone A\r\nBEGIN:STANDARD\r\nTZOFFSETTO:+0500\r\n"
      "END:STANDARD\r\nEND:VTIMEZONE\r\nEND:VCALENDAR\r\n";
  const auto cal = Load(text);
  ASSERT_EQ(cal->vTimeZoneCount(), 3);
  EXPECT_EQ(cal->vTimeZones(0).ID(), "Zone A");
  EXPECT_EQ(cal->vTimeZones(0).Standard().OffsetTo(), 180);
  EXPECT_EQ(cal->vTimeZones(0).Daylight().OffsetTo(), 240);
  // A block holds only its own values; vTimeZone merges them all.
  EXPECT_EQ(cal->vTimeZones(1).ID(), "Kuala Lumpur\\, Singapore");
  EXPECT_EQ(cal->vTimeZones(1).Standard().Name(), "");
  EXPECT_EQ(cal->vTimeZones(1).Daylight().OffsetTo(), 0);
  EXPECT_EQ(cal->vTimeZone().Daylight().OffsetTo(), 240);
  EXPECT_EQ(cal->vTimeZone().Standard().Name(), "A");
  // A TZID finds the last block that names the same zone.
  EXPECT_EQ(cal->FindvTimeZone("Zone A"), &cal->vTimeZones(2));
  EXPECT_EQ(cal->FindvTimeZone("\"Kuala Lumpur, Singapore\""), &cal->vTimeZones(1));
  EXPECT_EQ(cal->FindvTimeZone("Zone B"), nullptr);
  EXPECT_EQ(cal->FindvTimeZone(""), nullptr);
  // Insert adds the blocks of another text; a Windows-1252 text read again
  // has its blocks once.
  classlib::TMemoryStream more("BEGIN:VTIMEZONE\r\nTZID:Zone \xC4\r\nEND:VTIMEZONE\r\n");
  cal->InsertFromStream(more);
  ASSERT_EQ(cal->vTimeZoneCount(), 4);
  EXPECT_EQ(cal->vTimeZones(3).ID(), "Zone \xC3\x84");
}

TEST(Reader, DurationAndDateStart) {
  const auto cal = Load(InEvent({"DTSTART;VALUE=DATE:20240517", "DURATION:P1DT2H"}) +
                        InEvent({"DTSTART:20240517T120000", "DTEND:20240517T130000"}));
  ASSERT_EQ(cal->vEvents().Count(), 2);
  EXPECT_EQ(cal->vEvents()[0].Duration(), "P1DT2H");
  EXPECT_TRUE(cal->vEvents()[0].DTStartIsDate());
  EXPECT_EQ(cal->vEvents()[0].DTEnd(), 0.0);  // DTEnd stays as read
  EXPECT_EQ(cal->vEvents()[1].Duration(), "");
  EXPECT_FALSE(cal->vEvents()[1].DTStartIsDate());
}

TEST(Reader, FoldsSoftBreaksAndNestedBlocks) {
  struct Case {
    std::initializer_list<std::string> lines;
    std::string summary;
    std::vector<std::string> description;
  } cases[] = {
      // vCalendar 1.0: a fold's blank (or tab) stands for one blank.
      {{"SUMMARY:Planning", " meeting"}, "Planning meeting", {}},
      {{"SUMMARY:x", "\tfolded with a tab"}, "x folded with a tab", {}},
      {{"DESCRIPTION:Call", " Bob"}, "", {"Call Bob"}},
      // An undeclared value that ends in "=" is continued by the next line.
      {{"SUMMARY:Lunch with=", "the board"}, "Lunch with the board", {}},
      {{"SUMMARY:a=3D", "TRANSP:1"}, "a=", {}},  // an encoded "=" is text
      {{"SUMMARY:a=3D=", "b"}, "a= b", {}},
      {{"DESCRIPTION:one=", "two"}, "", {"onetwo"}},
      // Every DESCRIPTION property and every line break in one starts a line;
      // a fold extends the line it continues.
      {{"DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Line one=0D=0A=", " Line two"},
       "",
       {"Line one", "Line two"}},
      {{"DESCRIPTION:First", "UID:1", "DESCRIPTION:Second", " more"}, "", {"First", "Second more"}},
      {{"DESCRIPTION:a=0D=0Ab=0Ac=0Dd"}, "", {"a", "b", "c", "d"}},
      // Folded lines of properties the reader does not use go with them.
      {{"DESCRIPTION:Call Bob", "X-ALT-DESC;FMTTYPE=text/html:<html>", " <body>", "\t</html>"},
       "",
       {"Call Bob"}},
      {{"SUMMARY:s", "ORGANIZER;CN=x:mailto:x@example.org", " more"}, "s", {}},
      // Blocks inside an event change nothing of it; a stray END neither.
      {{"SUMMARY:Title", "BEGIN:VALARM", "SUMMARY:Alarm notification", "DESCRIPTION:Reminder",
        "BEGIN:X-NESTED", "SUMMARY:deeper", "END:X-NESTED", "END:VALARM", "DESCRIPTION:Body"},
       "Title",
       {"Body"}},
      {{"END:VALARM", "SUMMARY:after a stray end"}, "after a stray end", {}},
      {{"BEGIN:VALARM", "DESCRIPTION:unclosed"}, "", {}},
      // A soft break never swallows the end of the event.
      {{"DESCRIPTION;ENCODING=QUOTED-PRINTABLE:abc="}, "", {"abc"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(*c.lines.begin());
    auto cal = Load(InEvent(c.lines));
    ASSERT_EQ(cal->vEvents().Count(), 1);
    EXPECT_EQ(First(cal).Summary(), c.summary);
    EXPECT_EQ(First(cal).Description().Lines(), c.description);
  }
  // A soft break carries on into the next line even when that begins a new
  // event: the new event's description starts with that line's text.
  auto carried = Load("BEGIN:VEVENT\r\nDESCRIPTION:first=\r\nBEGIN:VEVENT\r\nSUMMARY:s\r\n");
  ASSERT_EQ(carried->vEvents().Count(), 2);
  EXPECT_EQ(carried->vEvents()[0].Description().Lines(), std::vector<std::string>{"first"});
  EXPECT_EQ(carried->vEvents()[1].Description().Lines(), std::vector<std::string>{"BEGIN:VEVENT"});
  EXPECT_EQ(carried->vEvents()[1].Summary(), "s");

  // The stray end and the unclosed alarm leave the next event alone.
  auto two = Load(InEvent({"BEGIN:VALARM"}) + InEvent({"SUMMARY:next"}));
  ASSERT_EQ(two->vEvents().Count(), 2);
  EXPECT_EQ(two->vEvents()[1].Summary(), "next");
}

TEST(Reader, ICalendarUnfoldingAndDeclaredEncodings) {
  const auto v2 = [](std::initializer_list<std::string> lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + InEvent(lines).substr(17);
  };
  struct Case {
    const char* name;
    std::string text;
    std::string summary;
    std::vector<std::string> description;
  } cases[] = {
      // iCalendar 2.0: the line break and one blank go, the pieces join as they are.
      {"fold inside a word",
       v2({"SUMMARY:der Allgemein", " en Situation"}),
       "der Allgemeinen Situation",
       {}},
      {"fold after a blank", v2({"DESCRIPTION:Date: ", " Monday"}), "", {"Date: Monday"}},
      {"fold inside a UTF-8 character", v2({"SUMMARY:M\xC3", " \xB8te"}), "M\xC3\xB8te", {}},
      {"tab fold", v2({"SUMMARY:a", "\tb"}), "ab", {}},
      // Quoted-printable where declared: every escape in either case, soft
      // breaks joined with nothing removed but the blank after an encoded break.
      {"QP in UTF-8",
       InEvent({"SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:m=C3=B6chen"}),
       "m\xC3\xB6"
       "chen",
       {}},
      {"every byte encoded", InEvent({"SUMMARY;ENCODING=QUOTED-PRINTABLE:=57=65=62"}), "Web", {}},
      {"an encoded NUL is left out",
       InEvent({"SUMMARY;ENCODING=QUOTED-PRINTABLE:a=00b"}),
       "ab",
       {}},
      {"lower-case escapes",
       InEvent({"SUMMARY;QUOTED-PRINTABLE:it=e2=80=99s"}),
       "it\xE2\x80\x99s",
       {}},
      {"ISO-8859-1",
       InEvent({"DESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Kr=FCgel"}),
       "",
       {"Kr\xC3\xBCgel"}},
      {"Windows-1252 without a charset",
       InEvent({"SUMMARY;ENCODING=QUOTED-PRINTABLE:=93q=94"}),
       "\xE2\x80\x9Cq\xE2\x80\x9D",
       {}},
      {"Shift_JIS",
       InEvent({"SUMMARY;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=93=FA=96=7B"}),
       "\xE6\x97\xA5\xE6\x9C\xAC",
       {}},
      // A pair Shift_JIS lacks: as code page 932 reads it (a carrier's emoji
      // in the private-use area), else one replacement for both bytes; a
      // lead byte without a trail byte after it stands alone.
      {"Shift_JIS pairs it lacks",
       InEvent({"SUMMARY;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=93=FA=F8=9F=85=40x=87=40=81 "
                "y=81"}),
       "\xE6\x97\xA5\xEE\x98\xBE\xEF\xBF\xBDx\xE2\x91\xA0\xEF\xBF\xBD y\xEF\xBF\xBD",
       {}},
      {"code page 932, a pair it lacks",
       InEvent({"SUMMARY;CHARSET=CP932;ENCODING=QUOTED-PRINTABLE:=85=40x=F8=9F"}),
       "\xEF\xBF\xBDx\xEE\x98\xBE",
       {}},
      {"soft break before content that starts with a blank",
       v2({"DESCRIPTION;ENCODING=QUOTED-PRINTABLE:see <http://x.aspx>=", " to view."}),
       "",
       {"see <http://x.aspx> to view."}},
      {"soft breaks across lines",
       InEvent({"DESCRIPTION;ENCODING=QUOTED-PRINTABLE:One=0D=0A=", "Two=0D=0A=", " Three",
                "LOCATION:here"}),
       "",
       {"One", "Two", "Three"}},
      // Undeclared values keep the three escapes only.
      {"undeclared", InEvent({"SUMMARY:id=AB12 =0D=0A=e9"}), "id=AB12 \r\n=e9", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cal = Load(c.text);
    ASSERT_EQ(cal->vEvents().Count(), 1);
    EXPECT_EQ(First(cal).Summary(), c.summary);
    EXPECT_EQ(First(cal).Description().Lines(), c.description);
  }
  EXPECT_EQ(First(Load(InEvent({"URL:http://x/?id=AB12"}))).URL(), "http://x/?id=AB12");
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
  EXPECT_EQ(e.Location(), "Room 101");  // a folded line continues its property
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
  classlib::TMemoryStream nul(std::string("BEGIN:VEVENT\r\nSUMMARY:c\0\r\nBEGIN:VEVENT\r\n", 40));
  cal.InsertFromStream(nul);
  ASSERT_EQ(cal.vEvents().Count(), 4);  // the NUL is left out, the text goes on
  EXPECT_EQ(cal.vEvents()[2].Summary(), "c");
}

TEST(Reader, EncodingIsDecidedOverTheWholeText) {
  // The reader takes a large text in chunks of 256 KiB; whether the text is
  // UTF-8 depends on every byte, wherever the chunks are cut.
  constexpr std::size_t kChunk = std::size_t{1} << 18;
  const std::string head = "BEGIN:VEVENT\r\nSUMMARY:\xC3\xA9\r\nDESCRIPTION:";
  const auto fill_to = [](std::string text, std::size_t size) {
    text.append(size - text.size(), 'x');
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    std::string summary;
  } cases[] = {
      {"a character cut by the chunk boundary",
       fill_to(head, kChunk - 1) + "\xC3\xA9\r\nEND:VEVENT\r\n", "\xC3\xA9"},
      {"one Latin-1 byte in a later chunk", fill_to(head, kChunk + 1000) + "\xE9\r\nEND:VEVENT\r\n",
       "\xC3\x83\xC2\xA9"},
      {"a character cut by the end of the text", fill_to(head, 100) + "\r\nLOCATION:\xC3",
       "\xC3\x83\xC2\xA9"},
      {"the same, in a later chunk", fill_to(head, kChunk + 1000) + "\r\nLOCATION:\xC3",
       "\xC3\x83\xC2\xA9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto loaded = Load(c.text);
    ASSERT_EQ(loaded->vEvents().Count(), 1);
    EXPECT_EQ(First(loaded).Summary(), c.summary);
  }
  EXPECT_TRUE(First(Load(cases[0].text)).Description()[0].ends_with("x\xC3\xA9"));
  EXPECT_EQ(First(Load(cases[2].text)).Location(), "\xC3\x83");
}

TEST(Reader, LongLinesAndManyContinuationsAcrossChunks) {
  // A value longer than the reader's chunk, and many continuation lines.
  const std::string big(700000, 'x');
  std::string text = "BEGIN:VEVENT\r\nSUMMARY:" + big + "\r\nDESCRIPTION:d\r\n";
  for (int i = 0; i < 50000; ++i) text += " y\r\n";
  auto cal = Load(text);
  EXPECT_EQ(First(cal).Summary(), big);
  EXPECT_EQ(First(cal).Description()[0].size(), 100001u);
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
  // In a Windows-1252 text the zone's name is UTF-8 like the rest, and
  // matches the ID of the zone block that defines it.
  const auto latin =
      Load("BEGIN:VTIMEZONE\r\nTZID:Mitteleurop\xE4ische Zeit\r\nEND:VTIMEZONE\r\n" +
           InEvent({"DTSTART;TZID=\"Mitteleurop\xE4ische Zeit\":20131210T093000",
                    "DTEND;CHARSET=ISO-8859-1;TZID=Mitteleurop\xE4ische Zeit:20131210T"
                    "100000"}));
  EXPECT_EQ(First(latin).DTStartZone(), "Mitteleurop\xC3\xA4ische Zeit");
  EXPECT_EQ(First(latin).DTEndZone(), latin->vTimeZone().ID());
  EXPECT_EQ(First(latin).DTStartZone(), latin->vTimeZone().ID());
  // The values stay as written, whatever the zone.
  EXPECT_DOUBLE_EQ(First(Load(InEvent({"DTSTART:20200904T084500Z"}))).DTStart(),
                   EncodeDate(2020, 9, 4) + EncodeTime(8, 45, 0));
  // Observances keep their rule.
  const auto cal = Load(ReadFile(ExampleFile("meeting.ics")));
  EXPECT_EQ(cal->vTimeZone().Standard().RRule(), "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10");
  EXPECT_EQ(First(cal).vTimeZone().Daylight().RRule(), "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3");
}

TEST(Reader, NulBytesBetweenBreaksAndBeforeFolds) {
  // A NUL byte is left out wherever it stands: CR, NUL, LF is one break, and
  // a NUL before a folded line's blank does not hide the fold.
  const std::string text(
      "BEGIN:VEVENT\r\0\nSUMMARY:x\r\n\0 y\r\0\0\nDESCRIPTION:d\0\r\n\0END:VEVENT\r\n"
      "SUMMARY:outside\r\n",
      79);
  classlib::TMemoryStream stream(text);
  TvCalendar cal(nullptr);
  cal.LoadFromStream(stream);
  ASSERT_EQ(cal.vEvents().Count(), 1);
  EXPECT_EQ(cal.vEvents()[0].Summary(), "x y");
  EXPECT_EQ(cal.vEvents()[0].Description().Lines(), std::vector<std::string>{"d"});
}

TEST(Reader, PropertyNamesInAnyLetterCase) {
  // As a web exporter writes them, in both formats; the names of blocks and
  // the keywords of values are read as before.
  for (const char* version : {"1.0", "2.0"}) {
    SCOPED_TRACE(version);
    const std::string text = std::string("Begin:VCALENDAR\r\nVersion:") + version +
                             "\r\nbegin:VTIMEZONE\r\nTzId:Zone\r\nBegin:STANDARD\r\n"
                             "DtStart:16011028T030000\r\ntzOffsetTo:+0100\r\nTzName:S\r\n"
                             "End:STANDARD\r\nend:VTIMEZONE\r\n"
                             "Begin:VEVENT\r\nDTStart;TZID=Zone:20240105T120000\r\n"
                             "DTEnd:20240105T130000Z\r\nSummary:Web\r\n"
                             "  export\r\nstatus:Confirmed\r\nClass:PRIVATE\r\n"
                             "Description;Encoding=Quoted-Printable:a=0D=0Ab\r\n"
                             "Begin:VALARM\r\nDescription:alarm\r\nEnd:VALARM\r\n"
                             "Location:Room\r\nEnd:VEVENT\r\n";
    const auto cal = Load(text);
    ASSERT_EQ(cal->vEvents().Count(), 1);
    const TvEvent& e = First(cal);
    EXPECT_DOUBLE_EQ(e.DTStart(), EncodeDate(2024, 1, 5) + EncodeTime(12, 0, 0));
    EXPECT_EQ(e.DTStartZone(), "Zone");
    EXPECT_DOUBLE_EQ(e.DTEnd(), EncodeDate(2024, 1, 5) + EncodeTime(13, 0, 0));
    EXPECT_EQ(e.DTEndZone(), "UTC");
    // iCalendar 2.0 takes the fold's blank away, vCalendar 1.0 keeps one.
    EXPECT_EQ(e.Summary(), version == std::string("2.0") ? "Web export" : "Web  export");
    EXPECT_EQ(e.Status(), esConfirmed);
    EXPECT_EQ(e.Classification(), ecPrivate);
    EXPECT_EQ(e.Description().Lines(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(e.Location(), "Room");  // after the alarm's end
    EXPECT_EQ(cal->vTimeZone().ID(), "Zone");
    EXPECT_EQ(cal->vTimeZone().Standard().OffsetTo(), 60);
    EXPECT_EQ(cal->vTimeZone().Standard().Name(), "S");
    EXPECT_DOUBLE_EQ(cal->vTimeZone().Standard().DTStart(),
                     EncodeDate(1601, 10, 28) + EncodeTime(3, 0, 0));
  }
  // A block's name is a value: "vevent" begins no event.
  EXPECT_EQ(Load("BEGIN:vevent\r\nSUMMARY:x\r\nEND:vevent\r\n")->vEvents().Count(), 0);
}

TEST(Reader, ReadingOnPastImpossibleDates) {
  // A quote left open in a TZID leaves the value empty: an impossible date.
  const std::string text =
      "BEGIN:VCALENDAR\r\nBEGIN:VTIMEZONE\r\nBEGIN:STANDARD\r\nDTSTART:16011328T030000\r\n"
      "END:STANDARD\r\nEND:VTIMEZONE\r\n" +
      InEvent({"SUMMARY:first", "DTSTART:20200609T090000", "DTEND:20200609T100000"}).substr(17) +
      "BEGIN:VEVENT\r\nSUMMARY:broken\r\n start\r\n"
      "DTSTART;TZID=\"W. Europe Standard Time:20200609T090000\r\nDTEND:20200609T100000\r\n"
      "dtEnd:20200632T1\r\n  00000\r\nLOCATION:kept\r\nEND:VEVENT\r\n" +
      InEvent({"SUMMARY:last"}).substr(17);
  TvCalendar strict(nullptr);
  classlib::TMemoryStream s1(text);
  EXPECT_THROW_MSG(strict.LoadFromStream(s1), classlib::EConvertError,
                   "Invalid argument to date encode");
  EXPECT_EQ(strict.vEvents().Count(), 0);  // the zone's date stops it first

  TvCalendar cal(nullptr);
  cal.vEvents().Add();  // removed, as by the load that stops
  std::vector<TvLoadProblem> problems;
  classlib::TMemoryStream s2(text);
  cal.LoadFromStream(s2, problems);
  ASSERT_EQ(cal.vEvents().Count(), 3);
  EXPECT_EQ(cal.vEvents()[0].Summary(), "first");
  EXPECT_DOUBLE_EQ(cal.vEvents()[0].DTEnd(), EncodeDate(2020, 6, 9) + EncodeTime(10, 0, 0));
  const TvEvent& broken = cal.vEvents()[1];
  EXPECT_EQ(broken.Summary(), "broken start");
  EXPECT_EQ(broken.DTStart(), 0.0);  // left unset
  EXPECT_EQ(broken.DTStartZone(), "");
  EXPECT_DOUBLE_EQ(broken.DTEnd(), EncodeDate(2020, 6, 9) + EncodeTime(10, 0, 0));  // the first
  EXPECT_EQ(broken.Location(), "kept");
  EXPECT_EQ(cal.vEvents()[2].Summary(), "last");
  const struct {
    int line;
    const char* property;
    int event;
  } expected[] = {{4, "DTSTART", -1}, {16, "DTSTART", 1}, {18, "DTEND", 1}};
  ASSERT_EQ(problems.size(), std::size(expected));
  for (std::size_t i = 0; i < problems.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(problems[i].Line, expected[i].line);
    EXPECT_EQ(problems[i].Property, expected[i].property);
    EXPECT_EQ(problems[i].Event, expected[i].event);
    EXPECT_EQ(problems[i].Message, "Invalid argument to date encode");
  }

  // Read again as Windows-1252, the problems are those of that reading, once.
  std::vector<TvLoadProblem> again;
  classlib::TMemoryStream s3(InEvent({"SUMMARY:\xE9", "DTSTART:20131310T000000"}));
  cal.LoadFromStream(s3, again);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].Line, 4);
  EXPECT_EQ(cal.vEvents()[0].Summary(), "\xC3\xA9");

  // A file that cannot be opened still throws.
  EXPECT_THROW(cal.LoadFromFile(TestData("no-such-file.ics"), again), classlib::EFOpenError);
}
