// The writer of iCalendar 2.0 (vv2), and the times both versions write.
#include <gtest/gtest.h>

#include <regex>

#include "CalendarText.h"
#include "TestSupport.h"
#include "classlib/Utf8.h"
#include "vCal/WriterText.h"
#include "vCal/vCal.h"

using namespace vcal;
using classlib::EncodeDate;
using classlib::EncodeTime;

namespace {

// The text with the moment of writing, which changes from run to run, as
// "DTSTAMP:(now)".
std::string Stamped(const std::string& text) {
  // The stamp is UTC, with Z, and ends a line. Any text with an event must have at least one
  // stamp; text without events need not.
  static const std::regex stamp("DTSTAMP:[0-9]{8}T[0-9]{6}Z\r\n");
  EXPECT_TRUE(std::regex_search(text, stamp) || text.find("BEGIN:VEVENT") == std::string::npos)
      << text;
  // Every stamp is replaced, so two saves made at different moments compare equal.
  return std::regex_replace(text, stamp, "DTSTAMP:(now)\r\n");
}

// Returns the calendar so a call can go straight on to it, as in Loaded(back, text).vEvents().
TvCalendar& Loaded(TvCalendar& cal, std::string_view text) {
  classlib::TMemoryStream stream(text);
  cal.LoadFromStream(stream);
  return cal;
}

// cal is const and SetvCalendarVersion changes a calendar, so everything written is copied into a
// fresh one whose version is set. The copy takes the events, each numbered zone block, the
// calendar's own vTimeZone, ProdID and Method. The caller's calendar keeps its version.
std::string Saved(const TvCalendar& cal, TvCalenderVersion version) {
  TvCalendar copy(nullptr);
  copy.SetvEvents(cal.vEvents());
  for (int i = 0; i < cal.vTimeZoneCount(); ++i) copy.AddvTimeZone(cal.vTimeZones(i));
  copy.SetvTimeZone(cal.vTimeZone());
  copy.SetProdID(cal.ProdID());
  copy.SetMethod(cal.Method());
  copy.SetvCalendarVersion(version);
  return copy.SaveToString();
}

}  // namespace

TEST(WriterIcal, FoldsAt75OctetsNeverInsideACharacter) {
  const std::string x74(74, 'x');
  struct Case {
    std::string line;
    std::vector<std::size_t> lengths;  // of the physical lines, the space included
  };
  // A line is at most 75 octets, and each continuation line has a leading space plus at most 74
  // octets. 76 x's give 75 and " x", which is 2 octets. When a character would cross the 75th
  // octet, the whole character moves on. 74 x's plus the 2-octet ø give 74, then " ø" at 3. 72 x's
  // plus a 4-octet character and y give 72, then 6. An empty line still gives one empty physical
  // line with CRLF.
  const Case cases[] = {
      {std::string(75, 'x'), {75}},
      {std::string(76, 'x'), {75, 2}},
      {std::string(75 + 74 + 1, 'x'), {75, 75, 2}},
      {x74 + "\xC3\xB8", {74, 3}},                          // ø across the 75th octet
      {x74.substr(1) + "\xE2\x82\xAC", {73, 4}},            // € across it
      {x74.substr(2) + "\xF0\x9F\x8E\x89" + "y", {72, 6}},  // a 4-octet character
      {x74 + "x" + std::string(73, 'x') + "\xC3\xB8", {75, 74, 3}},
      {"", {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string out;
    writer::AppendFolded(c.line, out);
    ASSERT_TRUE(out.ends_with("\r\n"));
    std::vector<std::size_t> lengths;
    std::string unfolded;
    // Splits at each CRLF and checks each physical line is valid UTF-8. It drops exactly one
    // leading space from each continuation line so that the joined result equals the input.
    for (std::size_t start = 0; start < out.size();) {
      const std::size_t end = out.find("\r\n", start);
      const std::string_view physical(out.data() + start, end - start);
      EXPECT_TRUE(classlib::IsValidUtf8(physical));
      lengths.push_back(physical.size());
      unfolded.append(start == 0 ? physical : physical.substr(1));
      if (start != 0) {
        EXPECT_EQ(physical.front(), ' ');
      }
      start = end + 2;
    }
    EXPECT_EQ(lengths, c.lengths);
    EXPECT_EQ(unfolded, c.line);
  }
}

TEST(WriterIcal, TextEscapesKeepThoseAlreadyThere) {
  const std::pair<std::string, std::string> cases[] = {
      {"a,b;c", "a\\,b\\;c"},
      {"Status\\, risks\\; more\\\\", "Status\\, risks\\; more\\\\"},  // as a 2.0 file wrote it
      {"Agenda:\\nStatus\\N", "Agenda:\\nStatus\\N"},
      {"C:\\temp\\", "C:\\\\temp\\\\"},
      {"one\r\ntwo\nthree\rfour", "one\\ntwo\\nthree\\nfour"},
      {"tab\there: \"quoted\"", "tab\there: \"quoted\""},
      {"bell\x07 del\x7F", "bell del"},
      {"Tromsø", "Tromsø"},
  };
  for (const auto& [text, escaped] : cases) {
    std::string out;
    writer::AppendText(text, out);
    EXPECT_EQ(out, escaped) << text;
  }
}

// Every property set, so that a line missing, misplaced or swapped shows.
TEST(WriterIcal, FullyPopulatedEventByteForByte) {
  TvCalendar cal(nullptr);
  cal.SetProdID("-//Demo//EN");
  cal.SetTimeZone("+01:00");  // 1.0's TZ has no place in 2.0
  cal.SetvCalendarVersion(vv2);
  TvEvent& e = cal.vEvents().Add();
  e.SetDTStart(EncodeDate(2013, 12, 10) + EncodeTime(9, 30, 0));
  e.SetDTEnd(EncodeDate(2013, 12, 10) + EncodeTime(10, 0, 5));
  e.SetPriority(3);
  e.SetStatus(esConfirmed);
  e.SetClassification(ecConfidential);
  e.SetSummary("Sum=mary, with; signs");
  e.SetTransp(etNotFree);
  e.SetUID("uid-1");
  // The URL's ';' stays unescaped, unlike the semicolons in SUMMARY.
  e.SetURL("http://x/?a=b;c");
  e.SetLocation("Room 1, east");
  e.SetRecurrency("FREQ=WEEKLY");
  e.SetAlarmMessage("Wake up");
  // An alarm five minutes before the start is written as TRIGGER:-PT5M. The writer also adds the
  // DURATION and REPEAT lines shown below.
  e.SetAlarmTime(EncodeDate(2013, 12, 10) + EncodeTime(9, 25, 0));
  // Categories are joined with commas on one line. Each resources line gets its own RESOURCES
  // property, with its comma escaped.
  e.SetCategories({caAppointment, caVacation});
  e.Resources().Lines() = {"Projector", "Screen, big"};
  // The lines are joined with \n. The first physical DESCRIPTION line is exactly 75 octets: 12 for
  // the name and colon, 5 for "One\n", and the 3-octet dash counts as 3.
  e.Description().Lines() = {"One",
                             "Two \xE2\x80\x93 and a long line that goes on past the fold "
                             "of seventy-five octets"};
  // The event has no zone, so DTSTART and DTEND are floating and carry no Z. The 1.0 TZ value
  // produces no line at all.
  EXPECT_EQ(
      Stamped(cal.SaveToString()),
      "BEGIN:VCALENDAR\r\n"
      "VERSION:2.0\r\n"
      "PRODID:-//Demo//EN\r\n"
      "BEGIN:VEVENT\r\n"
      "UID:uid-1\r\n"
      "DTSTAMP:(now)\r\n"
      "DTSTART:20131210T093000\r\n"
      "DTEND:20131210T100005\r\n"
      "PRIORITY:3\r\n"
      "STATUS:CONFIRMED\r\n"
      "CLASS:CONFIDENTIAL\r\n"
      "SUMMARY:Sum=mary\\, with\\; signs\r\n"
      "TRANSP:TRANSPARENT\r\n"
      "URL:http://x/?a=b;c\r\n"
      "LOCATION:Room 1\\, east\r\n"
      "RRULE:FREQ=WEEKLY\r\n"
      "CATEGORIES:APPOINTMENT,VACATION\r\n"
      "RESOURCES:Projector\r\n"
      "RESOURCES:Screen\\, big\r\n"
      "DESCRIPTION:One\\nTwo \xE2\x80\x93 and a long line that goes on past the fold of seve\r\n"
      " nty-five octets\r\n"
      "BEGIN:VALARM\r\n"
      "ACTION:DISPLAY\r\n"
      "DESCRIPTION:Wake up\r\n"
      "TRIGGER:-PT5M\r\n"
      "DURATION:PT5M\r\n"
      "REPEAT:2\r\n"
      "END:VALARM\r\n"
      "END:VEVENT\r\n"
      "END:VCALENDAR\r\n");
}

// An event made by Add: the component's own product identifier, a UID that
// stays the same for the event, no DTEND, no status 2.0 has no keyword for.
TEST(WriterIcal, DefaultsAndGeneratedUid) {
  TvCalendar cal(nullptr);
  cal.SetvCalendarVersion(vv2);
  // With no events only VERSION and PRODID are written, and PRODID is the component's own value.
  EXPECT_EQ(cal.SaveToString(),
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Quorvik//vCal 1.2//EN\r\n"
            "END:VCALENDAR\r\n");
  // Each event gets a different UID. A second save gives the same UIDs, so the UID stays with the
  // event and is not made anew per save.
  cal.vEvents().Add();
  cal.vEvents().Add();
  const std::string text = cal.SaveToString();
  static const std::regex uid("\r\nUID:([^\r]+)\r\n");
  std::vector<std::string> uids;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), uid); it != std::sregex_iterator();
       ++it)
    uids.push_back((*it)[1]);
  ASSERT_EQ(uids.size(), 2u);
  EXPECT_NE(uids[0], uids[1]);
  EXPECT_EQ(Stamped(cal.SaveToString()), Stamped(text));  // the same UIDs again
  const std::string first = text.substr(text.find("BEGIN:VEVENT"));
  // An untouched event writes the zero date as DTSTART, PRIORITY 0, CLASS PUBLIC, an empty SUMMARY
  // and TRANSP OPAQUE, and writes no STATUS.
  EXPECT_EQ(Stamped(first.substr(0, first.find("END:VEVENT"))),
            "BEGIN:VEVENT\r\nUID:" + uids[0] +
                "\r\nDTSTAMP:(now)\r\nDTSTART:18991230T000000\r\nPRIORITY:0\r\n"
                "CLASS:PUBLIC\r\nSUMMARY:\r\nTRANSP:OPAQUE\r\n");
  TvCalendar back(nullptr);
  // The generated UID is read back unchanged from the second event.
  EXPECT_EQ(Loaded(back, text).vEvents()[1].UID(), uids[1]);

  // Only the two statuses an event has in 2.0 are written.
  for (int s = esAccepted; s <= esDelegated; ++s) {
    cal.vEvents()[0].SetStatus(static_cast<TvEventStatus>(s));
    const std::string saved = cal.SaveToString();
    const std::size_t at = saved.find("STATUS:");
    const std::string line =
        at == std::string::npos ? "" : saved.substr(at, saved.find('\r', at) - at);
    EXPECT_EQ(line, s == esTentative   ? "STATUS:TENTATIVE"
                    : s == esConfirmed ? "STATUS:CONFIRMED"
                                       : "")
        << s;
  }
}

namespace {

// Times of every kind a file has: in a zone its VTIMEZONE defines (one with
// a comma in its name), in UTC, floating, as a date, and in a zone the file
// only names.
constexpr std::string_view kZoned =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Kuala Lumpur\\, Singapore\r\n"
    "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:+0800\r\nTZOFFSETTO:+0800\r\n"
    "END:STANDARD\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
    "BEGIN:STANDARD\r\nDTSTART:16011028T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nEND:STANDARD\r\n"
    "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:a\r\n"
    "DTSTART;TZID=\"Kuala Lumpur, Singapore\":20240115T090000\r\n"
    "DTEND;TZID=W. Europe Standard Time:20240715T100000\r\nEND:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:b\r\nDTSTART:20240115T090000Z\r\nDTEND:20240115T100000\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:c\r\nDTSTART;VALUE=DATE:20240115\r\nDTEND;VALUE=DATE:20240116\r\n"
    "END:VEVENT\r\n"
    "BEGIN:VEVENT\r\nUID:d\r\nDTSTART;TZID=Asia/Tokyo:20240115T090000\r\nDURATION:PT1H\r\n"
    "END:VEVENT\r\n"
    "END:VCALENDAR\r\n";

// Starts at the first VEVENT so the DTSTART lines inside VTIMEZONE blocks are not collected. The
// text must contain a VEVENT.
std::vector<std::string> TimeLines(const std::string& text) {
  std::vector<std::string> lines;
  static const std::regex time("\r\n((DTSTART|DTEND|DURATION)[^\r]*)");
  const auto events = text.begin() + static_cast<std::ptrdiff_t>(text.find("BEGIN:VEVENT"));
  for (auto it = std::sregex_iterator(events, text.end(), time); it != std::sregex_iterator(); ++it)
    lines.push_back((*it)[1]);
  return lines;
}

}  // namespace

TEST(WriterIcal, TimesKeepTheirInstant) {
  TvCalendar cal(nullptr);
  Loaded(cal, kZoned);
  const std::string v2 = Saved(cal, vv2);
  // 2.0 writes each time as read. The TZID with a comma is quoted in the parameter, while its TZID
  // line in the block keeps the backslash escape.
  EXPECT_EQ(TimeLines(v2), (std::vector<std::string>{
                               "DTSTART;TZID=\"Kuala Lumpur, Singapore\":20240115T090000",
                               "DTEND;TZID=W. Europe Standard Time:20240715T100000",
                               "DTSTART:20240115T090000Z",
                               "DTEND:20240115T100000",
                               "DTSTART;VALUE=DATE:20240115",
                               "DTEND;VALUE=DATE:20240116",
                               "DTSTART;TZID=Asia/Tokyo:20240115T090000",
                               "DURATION:PT1H",
                           }));
  // The blocks as read, before the events, then a zone the file only names as
  // the system's database has it for the years of its times.
  EXPECT_NE(v2.find("VERSION:2.0\r\nPRODID:-//Quorvik//vCal 1.2//EN\r\n"
                    "BEGIN:VTIMEZONE\r\nTZID:Kuala Lumpur\\, Singapore\r\n"
                    "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:+0800\r\n"
                    "TZOFFSETTO:+0800\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
                    "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
                    "BEGIN:STANDARD\r\nDTSTART:16011028T030000\r\n"
                    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
                    "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\nEND:STANDARD\r\n"
                    "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\n"
                    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
                    "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
                    "BEGIN:VTIMEZONE\r\nTZID:Asia/Tokyo\r\n"
                    "BEGIN:STANDARD\r\nDTSTART:20230101T000000\r\nTZOFFSETFROM:+0900\r\n"
                    "TZOFFSETTO:+0900\r\n"
#ifndef _WIN32
                    "TZNAME:JST\r\n"  // the registry has no abbreviations
#endif
                    "END:STANDARD\r\nEND:VTIMEZONE\r\n"
                    "BEGIN:VEVENT\r\n"),
            std::string::npos)
      << v2;

  // 1.0 has no TZID: a time in a zone the component knows goes in UTC; one in
  // a zone it only has the name of, and a floating time, stay as written; a
  // date stays a date.
  EXPECT_EQ(TimeLines(Saved(cal, vv1)), (std::vector<std::string>{
                                            "DTSTART:20240115T010000Z",
                                            "DTEND:20240715T080000Z",
                                            "DTSTART:20240115T090000Z",
                                            "DTEND:20240115T100000",
                                            "DTSTART:20240115",
                                            "DTEND:20240116",
                                            "DTSTART:20240115T090000",
                                            "DURATION:PT1H",
                                        }));

  // Read back, 2.0 gives the same values and zones.
  TvCalendar back(nullptr);
  // Four events come back, and three zone blocks: the two read and the one written for Asia/Tokyo
  // from the system database.
  Loaded(back, v2);
  ASSERT_EQ(back.vEvents().Count(), 4);
  ASSERT_EQ(back.vTimeZoneCount(), 3);
  for (int i = 0; i < 4; ++i) {
    const TvEvent& a = cal.vEvents()[i];
    const TvEvent& b = back.vEvents()[i];
    SCOPED_TRACE(i);
    // Start and end values must match exactly.
    EXPECT_EQ(b.DTStart(), a.DTStart());
    EXPECT_EQ(b.DTEnd(), a.DTEnd());
    EXPECT_TRUE(SameTZID(b.DTStartZone(), a.DTStartZone()));
    EXPECT_TRUE(SameTZID(b.DTEndZone(), a.DTEndZone()));
    EXPECT_EQ(b.DTStartIsDate(), a.DTStartIsDate());
    EXPECT_EQ(b.Duration(), a.Duration());
  }
}

// A zone set by code on the calendar, with no block read, is written as a
// block of its own when an event's time names it.
TEST(WriterIcal, ZoneSetByCodeGetsItsBlock) {
  TvCalendar cal(nullptr);
  cal.SetvCalendarVersion(vv2);
  cal.vTimeZone().SetID("Office");
  // Offsets are in minutes: -300 is written as -0500.
  cal.vTimeZone().Standard().SetOffsetTo(-300);
  cal.vTimeZone().Standard().SetOffsetFrom(-300);
  cal.vTimeZone().Standard().SetDTStart(EncodeDate(1970, 1, 1));
  TvEvent& e = cal.vEvents().Add();
  e.SetUID("u");
  e.SetDTStart(EncodeDate(2024, 1, 15) + EncodeTime(9, 0, 0));
  e.SetDTStartZone("Office");
  const std::string text = cal.SaveToString();
  EXPECT_NE(text.find("BEGIN:VTIMEZONE\r\nTZID:Office\r\nBEGIN:STANDARD\r\n"
                      "DTSTART:19700101T000000\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0500\r\n"
                      "END:STANDARD\r\nEND:VTIMEZONE\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("DTSTART;TZID=Office:20240115T090000\r\n"), std::string::npos);
  cal.SetvCalendarVersion(vv1);
  // In 1.0 the zone is known, so 09:00 at -05:00 is written as 14:00 UTC.
  EXPECT_NE(cal.SaveToString().find("DTSTART:20240115T140000Z\r\n"), std::string::npos);
}

// Producers' slips that 2.0 readers refuse are set right where the value is
// otherwise readable: a local UNTIL under a start in a zone (RFC 5545 wants
// UTC there), and a duration's sign after its P.
TEST(WriterIcal, LocalUntilAndMisplacedSignSetRight) {
  const struct {
    const char* start;
    const char* rule;
    const char* written;
  } cases[] = {
      {"DTSTART;TZID=Europe/Oslo:20240304T090000", "FREQ=WEEKLY;UNTIL=20240429T090000;BYDAY=MO",
       "FREQ=WEEKLY;UNTIL=20240429T070000Z;BYDAY=MO"},
      {"DTSTART;TZID=\"(GMT+10:00) Canberra, Melbourne, Sydney\":20240304T090000",
       "FREQ=DAILY;until=20240310T090000", "FREQ=DAILY;until=20240309T220000Z"},
      {"DTSTART;TZID=Europe/Oslo:20240304T090000", "FREQ=WEEKLY;UNTIL=20240429T070000Z",
       "FREQ=WEEKLY;UNTIL=20240429T070000Z"},
      {"DTSTART;TZID=Europe/Oslo:20240304T090000", "FREQ=WEEKLY;UNTIL=20240429",
       "FREQ=WEEKLY;UNTIL=20240429"},
      {"DTSTART;TZID=Europe/Oslo:20240304T090000", "FREQ=WEEKLY;UNTIL=20241399T090000",
       "FREQ=WEEKLY;UNTIL=20241399T090000"},
      {"DTSTART:20240304T090000", "FREQ=WEEKLY;UNTIL=20240429T090000",
       "FREQ=WEEKLY;UNTIL=20240429T090000"},
      {"DTSTART;TZID=Customized Time Zone:20240304T090000", "FREQ=WEEKLY;UNTIL=20240429T090000",
       "FREQ=WEEKLY;UNTIL=20240429T090000"},
  };
  // A local UNTIL under a zoned start is changed to UTC. For Oslo, 2024-04-29 09:00 is summer time
  // at +02:00, so it becomes 07:00Z. For the Sydney display name, 2024-03-10 09:00 is at +11:00,
  // giving 2024-03-09 22:00Z, and the key keeps its lowercase. An UNTIL already in UTC, a date, an
  // unreadable date, a floating start or an unknown zone leaves the rule as read.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    TvCalendar cal(nullptr);
    Loaded(cal, std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:u\r\n") +
                    c.start + "\r\nRRULE:" + c.rule +
                    "\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:PT-2H\r\nEND:VALARM\r\n"
                    "END:VEVENT\r\nEND:VCALENDAR\r\n");
    const std::string text = Saved(cal, vv2);
    EXPECT_NE(text.find("\r\nRRULE:" + std::string(c.written) + "\r\n"), std::string::npos) << text;
    // Every case's alarm has TRIGGER:PT-2H, which is written with the sign in front.
    EXPECT_NE(text.find("\r\nTRIGGER:-PT2H\r\n"), std::string::npos) << text;
  }
}

TEST(SignedDuration, TheSignInFront) {
  const std::pair<const char*, const char*> cases[] = {
      {"PT-2H", "-PT2H"},     {"p-1d", "-p1d"}, {" -PT15M ", "-PT15M"}, {"PT15M", "PT15M"},
      {"P1DT-2H", "P1DT-2H"}, {"PT-X", "PT-X"}, {"PT--2H", "PT--2H"},   {"", ""},
  };
  for (const auto& [text, fixed] : cases) {
    SCOPED_TRACE(text);
    // The sign moves to the front only when it comes right after P or PT, in either case, and what
    // follows is readable. Surrounding spaces are trimmed. "P1DT-2H", "PT-X" and a doubled sign
    // are left as they are, and empty stays empty.
    EXPECT_EQ(SignedDuration(text), fixed);
  }
}

TEST(WriterIcal, TranspStatusAndResourcesReadBack) {
  for (const TvEventTransp t : {etFree, etNotFree}) {
    TvCalendar cal(nullptr);
    cal.SetvCalendarVersion(vv2);
    cal.vEvents().Add().SetTransp(t);
    cal.vEvents()[0].SetStatus(esTentative);
    cal.vEvents()[0].Resources().Lines() = {"Projector", "Screen, big"};
    TvCalendar back(nullptr);
    Loaded(back, cal.SaveToString());
    EXPECT_EQ(back.vEvents()[0].Transp(), t);
    EXPECT_EQ(back.vEvents()[0].Status(), esTentative);
    // The reader keeps the escape in each resource line, so the comma comes back as "\," rather
    // than as the text that was set.
    EXPECT_EQ(back.vEvents()[0].Resources().Lines(),
              (std::vector<std::string>{"Projector", "Screen\\, big"}));
  }
}

namespace {

// An invitation with every detail the model keeps, in 2.0.
constexpr std::string_view kInvitation =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nMETHOD:REQUEST\r\n"
    "BEGIN:VTIMEZONE\r\nTZID:Europe/Oslo\r\nBEGIN:STANDARD\r\nDTSTART:19701025T030000\r\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\n"
    "END:STANDARD\r\nBEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\n"
    "RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\n"
    "END:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
    "BEGIN:VEVENT\r\nUID:inv-1\r\nSTATUS:CANCELLED\r\n"
    "DTSTART;TZID=Europe/Oslo:20240105T090000\r\nDTEND;TZID=Europe/Oslo:20240105T100000\r\n"
    "RRULE:FREQ=DAILY;COUNT=5\r\n"
    "EXDATE;TZID=Europe/Oslo:20240106T090000\r\nEXDATE:20240107T080000Z\r\n"
    "ORGANIZER;CN=\"Nordmann, Kari\":mailto:kari@example.no\r\n"
    "ATTENDEE;CN=Ola;ROLE=OPT-PARTICIPANT;PARTSTAT=ACCEPTED;CUTYPE=INDIVIDUAL;RSVP=TRUE:"
    "mailto:ola@example.no\r\n"
    "ATTENDEE;PARTSTAT=DECLINED:mailto:per@example.no\r\n"
    "ATTENDEE;CUTYPE=ROOM;PARTSTAT=TENTATIVE;CN=Room 1:mailto:room1@example.no\r\n"
    "CONFERENCE;VALUE=URI;FEATURE=VIDEO;LABEL=Join:https://meet.example/abc\r\n"
    "X-GOOGLE-CONFERENCE:https://meet.google.example/xyz\r\n"
    "ATTACH;FMTTYPE=application/pdf:https://files.example/agenda.pdf\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nDESCRIPTION:Soon\r\nEND:VALARM\r\n"
    "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;RELATED=END:PT0S\r\nEND:VALARM\r\n"
    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME:20240105T074500Z\r\n"
    "DESCRIPTION:At\r\nEND:VALARM\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n";

}  // namespace

// Written in either version and read again, an invitation keeps its
// organizer, its attendees with their replies, and its other details.
TEST(WriterIcal, InvitationDetailsRoundTrip) {
  TvCalendar cal(nullptr);
  Loaded(cal, kInvitation);
  ASSERT_EQ(cal.vEvents().Count(), 1);
  const TvEventDetails& a = cal.vEvents()[0].Details();
  ASSERT_EQ(a.Attendees.size(), 3u);

  // In 2.0 the attendee's parameters are written in the order CN, CUTYPE, ROLE, PARTSTAT, RSVP.
  // The line folds after "RS", at exactly 75 octets.
  const std::string v2 = Saved(cal, vv2);
  for (const char* line :
       {"METHOD:REQUEST\r\n", "STATUS:CANCELLED\r\n",
        "ORGANIZER;CN=\"Nordmann, Kari\":mailto:kari@example.no\r\n",
        "ATTENDEE;CN=Ola;CUTYPE=INDIVIDUAL;ROLE=OPT-PARTICIPANT;PARTSTAT=ACCEPTED;RS\r\n "
        "VP=TRUE:mailto:ola@example.no\r\n",
        "ATTENDEE;PARTSTAT=DECLINED:mailto:per@example.no\r\n",
        "EXDATE;TZID=Europe/Oslo:20240106T090000\r\nEXDATE:20240107T080000Z\r\n",
        "CONFERENCE;VALUE=URI;FEATURE=VIDEO;LABEL=Join:https://meet.example/abc\r\n",
        "ATTACH;FMTTYPE=application/pdf:https://files.example/agenda.pdf\r\n",
        "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;RELATED=END:PT0S\r\nEND:VALARM\r\n"})
    EXPECT_NE(v2.find(line), std::string::npos) << line << " in\n" << v2;

  // 1.0 writes the organizer as an attendee with ROLE=ORGANIZER and the address as "name
  // <address>". PARTSTAT becomes STATUS and RSVP=TRUE becomes YES. The Oslo EXDATE at 09:00 in
  // winter (+01:00) becomes 08:00Z, joined with the other EXDATE by ';'. The 15-minute trigger
  // gives 07:45Z, and the audio alarm at the end, 10:00 Oslo, gives 09:00Z.
  const std::string v1 = Saved(cal, vv1);
  for (const char* line :
       {"STATUS:CANCELLED\r\n", "ATTENDEE;ROLE=ORGANIZER:Nordmann, Kari <kari@example.no>\r\n",
        "ATTENDEE;ROLE=ATTENDEE;STATUS=ACCEPTED;RSVP=YES:Ola <ola@example.no>\r\n",
        "ATTENDEE;STATUS=DECLINED:per@example.no\r\n",
        "EXDATE:20240106T080000Z;20240107T080000Z\r\n",
        "DALARM:20240105T074500Z;;;Soon\r\nAALARM:20240105T090000Z;;;\r\n"
        "DALARM:20240105T074500Z;;;At\r\n"})
    EXPECT_NE(v1.find(line), std::string::npos) << line << " in\n" << v1;

  // Both versions keep counts, replies and addresses, but only 2.0 is compared field by field. 1.0
  // writes attendees without CUTYPE and with another role name.
  for (const TvCalenderVersion version : {vv1, vv2}) {
    SCOPED_TRACE(version == vv1 ? "1.0" : "2.0");
    TvCalendar back(nullptr);
    Loaded(back, Saved(cal, version));
    ASSERT_EQ(back.vEvents().Count(), 1);
    const TvEvent& e = back.vEvents()[0];
    const TvEventDetails& b = e.Details();
    EXPECT_TRUE(e.Cancelled());
    EXPECT_NE(b.Organizer.Address.find("kari@example.no"), std::string::npos);
    ASSERT_EQ(b.Attendees.size(), a.Attendees.size());
    for (std::size_t i = 0; i < a.Attendees.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(ReplyOf(b.Attendees[i].PartStat), ReplyOf(a.Attendees[i].PartStat));
      // substr(7) drops "mailto:", because 1.0 writes the bare address inside angle brackets.
      EXPECT_NE(b.Attendees[i].Address.find(a.Attendees[i].Address.substr(7)), std::string::npos);
    }
    EXPECT_EQ(b.ExDates.size(), 2u);
    EXPECT_EQ(b.Alarms.size(), 3u);
    // The CONFERENCE property and the X- conference property both count as join links.
    EXPECT_EQ(b.JoinLinks.size(), 2u);
    EXPECT_EQ(b.Attachments.size(), 1u);
    if (version == vv2) {
      EXPECT_EQ(b.Organizer, a.Organizer);
      EXPECT_EQ(b.Attendees, a.Attendees);
      EXPECT_EQ(b.ExDates, a.ExDates);
      EXPECT_EQ(b.JoinLinks, a.JoinLinks);
      EXPECT_EQ(b.Attachments, a.Attachments);
      EXPECT_EQ(b.Alarms, a.Alarms);
      EXPECT_EQ(back.Method(), "REQUEST");
    }
  }
}

// Every RRULE and RDATE of an event is kept: the last rule as Recurrency, the
// ones before it in order; RDATE values whole, periods too. Both versions
// write them back.
TEST(WriterIcal, RulesAndAddedDatesOfBothVersions) {
  const auto ical = Load(InEvent({
      "DTSTART;TZID=Europe/Oslo:20240102T090000",
      "RRULE:FREQ=WEEKLY;BYDAY=TU",
      "RDATE;TZID=Europe/Oslo:20240110T090000,20240111T090000",
      "RRULE:FREQ=MONTHLY;BYDAY=1MO",
      "RDATE;VALUE=PERIOD:20240120T080000Z/PT1H",
      "RDATE;VALUE=DATE:20240125",
      "RRULE:FREQ=YEARLY",
  }));
  const TvEvent& e = ical->vEvents()[0];
  // The last RRULE becomes Recurrency, and the earlier ones are kept in file order.
  EXPECT_EQ(e.Recurrency(), "FREQ=YEARLY");
  EXPECT_EQ(e.Details().ExtraRRules,
            (std::vector<std::string>{"FREQ=WEEKLY;BYDAY=TU", "FREQ=MONTHLY;BYDAY=1MO"}));
  // A comma list gives one entry per value, each with the line's zone. A PERIOD is kept whole, and
  // its Z gives the zone "UTC". A DATE gets an empty zone.
  EXPECT_EQ(e.Details().RDates, (std::vector<TvExDate>{{"20240110T090000", "Europe/Oslo"},
                                                       {"20240111T090000", "Europe/Oslo"},
                                                       {"20240120T080000Z/PT1H", "UTC"},
                                                       {"20240125", ""}}));
  const std::string v2 = Saved(*ical, vv2);
  // The extra rules are written first and Recurrency last, so the file order is restored.
  EXPECT_NE(v2.find("RRULE:FREQ=WEEKLY;BYDAY=TU\r\nRRULE:FREQ=MONTHLY;BYDAY=1MO\r\n"
                    "RRULE:FREQ=YEARLY\r\n"),
            std::string::npos)
      << v2;
  const auto back = Load(v2);
  EXPECT_EQ(back->vEvents()[0].Recurrency(), e.Recurrency());
  EXPECT_EQ(back->vEvents()[0].Details(), e.Details());

  const auto vcal1 = Load(
      "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\nDTSTART:20240102T080000Z\r\n"
      "RRULE:W1 TU #4\r\nRRULE:MD1 1 #0\r\nRDATE:20240110T080000Z;20240111T080000Z\r\n"
      "END:VEVENT\r\nEND:VCALENDAR\r\n");
  const TvEvent& e1 = vcal1->vEvents()[0];
  EXPECT_EQ(e1.Recurrency(), "MD1 1 #0");
  EXPECT_EQ(e1.Details().ExtraRRules, std::vector<std::string>{"W1 TU #4"});
  EXPECT_EQ(e1.Details().RDates.size(), 2u);
  // 1.0 writes its rules as they are; 2.0 in its own grammar.
  const std::string v1 = Saved(*vcal1, vv1);
  EXPECT_NE(v1.find("RRULE:W1 TU #4\r\nRRULE:MD1 1 #0\r\n"), std::string::npos) << v1;
  EXPECT_NE(v1.find("RDATE:20240110T080000Z;20240111T080000Z\r\n"), std::string::npos) << v1;
  const std::string v2of1 = Saved(*vcal1, vv2);
  // "W1 TU #4" becomes weekly on Tuesday with COUNT=4. "MD1 1 #0" becomes monthly on day 1 with no
  // COUNT, since #0 yields none.
  EXPECT_NE(v2of1.find("RRULE:FREQ=WEEKLY;COUNT=4;BYDAY=TU\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=1\r\n"),
            std::string::npos)
      << v2of1;
  // A 1.0 RDATE list joined with ';' becomes one RDATE line per value in 2.0.
  EXPECT_NE(v2of1.find("RDATE:20240110T080000Z\r\nRDATE:20240111T080000Z\r\n"), std::string::npos)
      << v2of1;
}
