// The detailed sheet (-Details:Yes): repeat rules and reminders in words,
// people, the join link and which links may be followed, and the lines in
// their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RichEditDump.h"
#include "ScopedEnvironment.h"
#include "classlib/Streams.h"
#include "sheet/DetailSheet.h"
#include "sheet/EventSheet.h"
#include "sheet/JoinLink.h"
#include "sheet/RepeatRule.h"
#include "sheet/RichEdit.h"
#include "vCal/vCal.h"

using namespace evlora;

namespace {

// Dates as DateTimeText writes them with the default formats, and "Z" for
// a time written in UTC (the sheet converts it to the reader's zone).
std::string Until(classlib::TDateTime value, bool utc) {
  return DateTimeText(value, TDateFormats{}) + (utc ? "Z" : "");
}

std::unique_ptr<vcal::TvCalendar> Load(const std::string& text) {
  auto calendar = std::make_unique<vcal::TvCalendar>(nullptr);
  classlib::TMemoryStream stream(text);
  calendar->LoadFromStream(stream);
  return calendar;
}

// A calendar of one event with the given lines, before and after it.
std::string Calendar(const std::string& event_lines, const std::string& calendar_lines = "") {
  return "BEGIN:VCALENDAR\r\n" + calendar_lines + "BEGIN:VEVENT\r\n" + event_lines +
         "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

}  // namespace

TEST(RepeatRuleWords, BothGrammars) {
  // Friday 5 January 2024 at 09:30, as written.
  const classlib::TDateTime start =
      classlib::EncodeDate(2024, 1, 5) + classlib::EncodeTime(9, 30, 0);
  const struct {
    const char* rule;
    std::size_t excluded;
    const char* words;
  } cases[] = {
      {"FREQ=DAILY", 0, "hver dag"},
      {"FREQ=DAILY;COUNT=10", 0, "hver dag, 10 ganger"},
      {"FREQ=DAILY;INTERVAL=2;COUNT=1", 0, "hver 2. dag, 1 gang"},
      {"FREQ=WEEKLY;BYDAY=FR", 0, "hver uke på fredag"},
      {"FREQ=WEEKLY", 0, "hver uke på fredag"},  // the start's weekday
      {"FREQ=WEEKLY;BYDAY=FR", 3, "hver uke på fredag (unntatt 3 datoer)"},
      {"FREQ=WEEKLY;BYDAY=FR", 1, "hver uke på fredag (unntatt 1 dato)"},
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;UNTIL=20240630", 0,
       "hver 2. uke på mandag og onsdag til 30.06.2024"},
      {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;WKST=MO", 0,
       "hver uke på mandag, tirsdag, onsdag, torsdag og fredag"},
      {"freq=weekly;byday=sa,su;until=20240629T215959Z", 0,
       "hver uke på lørdag og søndag til 29.06.2024 21:59:59Z"},
      {"FREQ=MONTHLY;BYMONTHDAY=15", 0, "hver måned den 15."},
      {"FREQ=MONTHLY;BYMONTHDAY=1,15", 0, "hver måned den 1. og 15."},
      {"FREQ=MONTHLY;BYMONTHDAY=-1", 0, "hver måned den siste dagen"},
      {"FREQ=MONTHLY", 0, "hver måned den 5."},
      {"FREQ=MONTHLY;BYDAY=1MO", 0, "hver måned den første mandagen"},
      {"FREQ=MONTHLY;BYDAY=-1FR", 0, "hver måned den siste fredagen"},
      {"FREQ=MONTHLY;INTERVAL=3;BYDAY=+2TU", 0, "hver 3. måned den andre tirsdagen"},
      {"FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=17", 0, "hvert år 17. mai"},
      {"FREQ=YEARLY", 0, "hvert år 5. januar"},
      {"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", 0, "hvert år den siste søndagen i mars"},
      {"FREQ=YEARLY;INTERVAL=4;BYMONTH=6", 0, "hvert 4. år 5. juni"},
      {"FREQ=HOURLY;INTERVAL=2", 0, "hver 2. time"},
      // vCalendar 1.0
      {"D1 #10", 0, "hver dag, 10 ganger"},
      {"D2 #0", 0, "hver 2. dag"},
      {"W1 FR", 0, "hver uke på fredag"},
      {"W2 MO TH 20241231T000000", 0, "hver 2. uke på mandag og torsdag til 31.12.2024"},
      {"MD1 15", 0, "hver måned den 15."},
      {"MD1 1-", 0, "hver måned den siste dagen"},
      {"MP1 1+ MO", 0, "hver måned den første mandagen"},
      {"MP2 1- FR #4", 0, "hver 2. måned den siste fredagen, 4 ganger"},
      {"YM1 6", 0, "hvert år 5. juni"},
      {"YM1 6 #5", 2, "hvert år 5. juni, 5 ganger (unntatt 2 datoer)"},
      // What the words cannot say exactly comes as written.
      {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", 0,
       "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1"},
      {"FREQ=DAILY;BYHOUR=9,17", 0, "FREQ=DAILY;BYHOUR=9,17"},
      {"FREQ=MONTHLY;BYDAY=1MO,3MO", 0, "FREQ=MONTHLY;BYDAY=1MO,3MO"},
      {"FREQ=MONTHLY;BYDAY=1MO;BYMONTHDAY=15", 0, "FREQ=MONTHLY;BYDAY=1MO;BYMONTHDAY=15"},
      {"FREQ=MONTHLY;BYDAY=MO", 0, "FREQ=MONTHLY;BYDAY=MO"},
      {"FREQ=WEEKLY;BYDAY=1FR", 0, "FREQ=WEEKLY;BYDAY=1FR"},
      {"FREQ=YEARLY;BYMONTH=1,7", 0, "FREQ=YEARLY;BYMONTH=1,7"},
      {"FREQ=DAILY;COUNT=3;UNTIL=20240101", 0, "FREQ=DAILY;COUNT=3;UNTIL=20240101"},
      {"FREQ=DAILY;UNTIL=20241340", 0, "FREQ=DAILY;UNTIL=20241340"},
      {"FREQ=FORTNIGHTLY", 1, "FREQ=FORTNIGHTLY (unntatt 1 dato)"},
      {"INTERVAL=2", 0, "INTERVAL=2"},
      {"D1 1200 1800 #10", 0, "D1 1200 1800 #10"},
      {"MP1 1+ 3+ MO", 0, "MP1 1+ 3+ MO"},
      {"YD1 100", 0, "YD1 100"},
      {"W1 FR $ #3", 0, "W1 FR $ #3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(RepeatRuleWords(c.rule, start, true, c.excluded, Until), c.words);
  }
  // Without a start, a rule that names no day says only how often.
  EXPECT_EQ(RepeatRuleWords("FREQ=WEEKLY", 0, false, 0, Until), "hver uke");
  EXPECT_EQ(RepeatRuleWords("YM1 6", 0, false, 0, Until), "hvert år i juni");
}

TEST(AlarmText, TriggersInWords) {
  const struct {
    vcal::TvAlarm alarm;
    const char* words;
  } cases[] = {
      {{"DISPLAY", "-PT15M", false, false, "", "", ""}, "15 minutter før"},
      {{"DISPLAY", "-P1D", false, false, "", "", ""}, "1 dag før"},
      {{"DISPLAY", "-P2W", false, false, "", "", ""}, "2 uker før"},
      {{"DISPLAY", "-PT1H30M", false, false, "", "", ""}, "1 time og 30 minutter før"},
      {{"DISPLAY", "-P1DT2H5M10S", false, false, "", "", ""},
       "1 dag, 2 timer, 5 minutter og 10 sekunder før"},
      {{"DISPLAY", "PT0S", false, false, "", "", ""}, "ved start"},
      {{"DISPLAY", "-PT0M", false, true, "", "", ""}, "ved slutt"},
      {{"DISPLAY", "PT10M", false, true, "", "", ""}, "10 minutter etter slutt"},
      {{"DISPLAY", "-PT5M", false, true, "", "", ""}, "5 minutter før slutt"},
      {{"DISPLAY", "+PT1M", false, false, "", "", ""}, "1 minutt etter start"},
      {{"AUDIO", "20240105T080000Z", true, false, "", "", ""}, "05.01.2024 08:00:00Z"},
      {{"AUDIO", "20240105T084500", true, false, "", "AALARM", "20240105T084500;;;"},
       "05.01.2024 08:45:00"},
      {{"DISPLAY", "soon", false, false, "", "", ""}, "soon"},
      {{"DISPLAY", "2024-01-05", true, false, "", "", ""}, "2024-01-05"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alarm.Trigger);
    EXPECT_EQ(AlarmText(c.alarm, Until), c.words);
  }
}

TEST(PersonText, NameAndAddress) {
  const struct {
    vcal::TvAttendee person;
    const char* text;
  } cases[] = {
      {{"Kari Nordmann", "mailto:kari@example.no", "", "", "", ""},
       "Kari Nordmann <kari@example.no>"},
      {{"", "MAILTO:kari@example.no", "", "", "", ""}, "kari@example.no"},
      {{"Nordmann, Kari", "MailTo:kari@example.no", "", "", "", ""},
       "Nordmann, Kari <kari@example.no>"},
      {{"", "Kari Nordmann <kari@example.no>", "", "", "", ""}, "Kari Nordmann <kari@example.no>"},
      {{"Rom\n4", "", "", "", "", ""}, "Rom 4"},
      {{"Kari@example.no", "mailto:kari@example.no", "", "", "", ""}, "kari@example.no"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PersonText(c.person), c.text);
  }
}

TEST(JoinLink, OnlyWebLinksWithoutSpecialCharactersAreFollowed) {
  const struct {
    const char* url;
    bool followed;
  } cases[] = {
      {"https://meet.google.com/abc-defg-hij", true},
      {"HTTP://example.com/", true},
      {"https://teams.microsoft.com/l/meetup-join/19%3ameeting%40thread.v2/0?context=%7b%7d", true},
      {"https://", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.com/a", false},
      {"https://example.com/a\"b", false},
      {"https://example.com/{a}", false},
      {"https://example.com/a\\b", false},
      {"https://example.com/a b", false},
      {"https://example.com/a\tb", false},
      {"https://example.com/\x7f", false},
      {"https://møte.example.no/", false},
      {" https://example.com/", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(IsFollowableLink(c.url), c.followed);
  }
}

TEST(JoinLink, MeetingLinksInText) {
  const struct {
    const char* text;
    const char* link;
  } cases[] = {
      {"Join Zoom Meeting https://us02web.zoom.us/j/85512345678?pwd=abc. Meeting ID: 855",
       "https://us02web.zoom.us/j/85512345678?pwd=abc"},
      {"Bli med<https://teams.microsoft.com/l/meetup-join/19%3a>",
       "https://teams.microsoft.com/l/meetup-join/19%3a"},
      {"(https://meet.jit.si/Styret), ellers ring", "https://meet.jit.si/Styret"},
      {"See https://example.com/zoom.us/x and https://acme.webex.com/meet/kari!",
       "https://acme.webex.com/meet/kari"},
      {"https://notzoom.us/j/1 https://zoom.us.evil.example/j/2", ""},
      {"http://zoom.us/j/1 is not https", ""},
      {"no link", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MeetingLinkIn(c.text), c.link);
  }
}

TEST(JoinLink, PropertiesComeBeforeTheDescription) {
  const std::string teams = "X-MICROSOFT-SKYPETEAMSMEETINGURL:https://teams.microsoft.com/l/a\r\n";
  const std::string conference =
      "CONFERENCE;VALUE=URI;FEATURE=PHONE:tel:+4722\r\nCONFERENCE;VALUE=URI:https://c.example/"
      "x\r\n";
  const std::string google = "X-GOOGLE-CONFERENCE:https://meet.google.com/abc\r\n";
  const std::string description = "DESCRIPTION:Zoom: https://zoom.us/j/1\\, takk\r\n";
  const std::string url = "URL;VALUE=URI:https://meet.jit.si/Styret\r\n";
  const struct {
    std::string lines;
    const char* link;
  } cases[] = {
      {description + google + conference + teams, "https://teams.microsoft.com/l/a"},
      {description + google + conference, "https://c.example/x"},
      {description + google, "https://meet.google.com/abc"},
      {google + url, "https://meet.google.com/abc"},
      {description + url, "https://meet.jit.si/Styret"},
      {description, "https://zoom.us/j/1"},
      {"URL:https://example.com/meet.jit.si\r\n", ""},
      {"URL:http://meet.jit.si/Styret\r\n", ""},
      {"LOCATION:https://whereby.com/kari\r\n", "https://whereby.com/kari"},
      {"DESCRIPTION:https://example.com/\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(JoinLinkOf(Load(Calendar(c.lines))->vEvents()[0]), c.link);
  }
}

TEST(DetailSheet, TheLinesInTheirOrder) {
  const auto calendar = Load(Calendar(
      "SUMMARY:Styremøte\r\nDTSTART:20240105T093000\r\nDTEND:20240105T103000\r\n"
      "STATUS:CANCELLED\r\nATTACH:https://files.example/a/referat.docx?x=1\r\n"
      "ATTACH;ENCODING=BASE64;VALUE=BINARY:AAAA\r\n"
      "BEGIN:VALARM\r\nTRIGGER:-PT15M\r\nACTION:DISPLAY\r\nEND:VALARM\r\n"
      "BEGIN:VALARM\r\nTRIGGER;VALUE=DATE-TIME:19760401T005545Z\r\nACTION:NONE\r\nEND:VALARM\r\n"
      "AALARM:20240105T091500;;;\r\nDALARM:20240105T091500;;;x\r\n"
      "RRULE:FREQ=WEEKLY;BYDAY=FR\r\nEXDATE:20240112T093000\r\n"
      "X-GOOGLE-CONFERENCE:https://meet.google.com/abc-defg-hij\r\n"
      "ATTENDEE;CN=Ola;PARTSTAT=DECLINED:mailto:ola@example.no\r\n"
      "ATTENDEE;CN=Kari;PARTSTAT=ACCEPTED:mailto:Kari@Example.no\r\n"
      "ATTENDEE;CN=\"Nordmann, "
      "Per\";ROLE=OPT-PARTICIPANT;PARTSTAT=DELEGATED:mailto:per@example.no\r\n"
      "ATTENDEE;CUTYPE=RESOURCE;CN=Prosjektor:mailto:p@example.no\r\n"
      "ORGANIZER;CN=Kari:mailto:kari@example.no\r\n"));
  gui::TRichEdit edit(nullptr);
  RenderEventSheet(edit, calendar->vEvents()[0], TDateFormats{}, true, true, true);
  EXPECT_EQ(Dump(edit), (std::vector<std::string>{
                            "[AVLYST|16|1] /16",
                            "[Tittel: |13|1][Styremøte|13|0] /13",
                            "[  |13|0] /13",
                            "[Hvor: |13|1] /13",
                            "[Start: |13|1][05.01.2024 09:30:00|13|0] /13",
                            "[Slutt: |13|1][05.01.2024 10:30:00|13|0] /13",
                            "[Arrangør: |13|1][Kari <kari@example.no>|13|0] /13",
                            "[Deltakere:|13|1] /13",
                            "[  Ola <ola@example.no> (avslått)|13|0] /13",
                            "[  Nordmann, Per <per@example.no> (delegert, valgfri)|13|0] /13",
                            "[  Prosjektor <p@example.no> (ikke svart, rom)|13|0] /13",
                            "[Møtelenke: |13|1][https://meet.google.com/abc-defg-hij|13|0] /13",
                            "[Gjentas: |13|1][hver uke på fredag (unntatt 1 dato)|13|0] /13",
                            "[Påminnelse: |13|1][15 minutter før, 05.01.2024 09:15:00|13|0] /13",
                            "[Vedlegg: |13|1][referat.docx, vedlegg|13|0] /13",
                            " /8",
                        }));
  EXPECT_EQ(edit.Paragraphs()[11].Runs[1].Link, "https://meet.google.com/abc-defg-hij");

  // Without details the sheet is the one it always was.
  gui::TRichEdit plain(nullptr);
  gui::TRichEdit without(nullptr);
  RenderEventSheet(plain, calendar->vEvents()[0], TDateFormats{}, false);
  RenderEventSheet(without, calendar->vEvents()[0], TDateFormats{}, false, true, false);
  EXPECT_EQ(Dump(without), Dump(plain));
  EXPECT_EQ(Dump(plain).front(), "[Tittel: |13|1][Styremøte|13|0] /13");
}

TEST(DetailSheet, AnEventWithoutDetailsGetsNoLines) {
  const auto calendar = Load(Calendar("SUMMARY:x\r\nDTSTART:20240105T093000Z\r\n"));
  gui::TRichEdit edit(nullptr);
  RenderEventSheet(edit, calendar->vEvents()[0], TDateFormats{}, true, false, true);
  EXPECT_EQ(edit.Lines().Count(), 5);
}

TEST(DetailSheet, ALinkThatMayNotBeFollowedIsText) {
  const auto calendar =
      Load(Calendar("X-MICROSOFT-SKYPETEAMSMEETINGURL:javascript:alert(\"x\")\r\n"
                    "CONFERENCE;VALUE=URI:https://x.example/{a}\r\n"));
  gui::TRichEdit edit(nullptr);
  RenderEventSheet(edit, calendar->vEvents()[0], TDateFormats{}, true, false, true);
  const gui::TParagraph& link = edit.Paragraphs()[5];
  EXPECT_EQ(link.Text(), "Møtelenke: javascript:alert(\"x\")");
  for (const gui::TTextRun& run : link.Runs) EXPECT_EQ(run.Link, "");
}

TEST(DetailSheet, ACancellingCalendarCancelsItsEvents) {
  const auto calendar = Load(Calendar("SUMMARY:x\r\n", "METHOD:cancel\r\n"));
  EXPECT_TRUE(IsCancelled(calendar->vEvents()[0]));
  EXPECT_FALSE(IsCancelled(Load(Calendar("SUMMARY:x\r\n", "METHOD:REQUEST\r\n"))->vEvents()[0]));
}

#ifndef _WIN32
// The reader's zone is TZ here; on Windows the system's, which a running
// process does not change.
TEST(DetailSheet, TheEventsOwnZoneWhereItDiffersFromTheReaders) {
  const ScopedEnvironment zone("TZ", "Europe/Oslo");
  const std::string kuala_lumpur =
      "BEGIN:VTIMEZONE\r\nTZID:Kuala Lumpur\\, Singapore\r\nBEGIN:STANDARD\r\n"
      "DTSTART:16010101T000000\r\nTZOFFSETFROM:+0800\r\nTZOFFSETTO:+0800\r\nEND:STANDARD\r\n"
      "END:VTIMEZONE\r\n";
  const auto zone_line = [](const std::string& text, bool local_time = true) {
    const auto calendar = Load(text);
    gui::TRichEdit edit(nullptr);
    RenderEventSheet(edit, calendar->vEvents()[0], TDateFormats{}, true, local_time, true);
    const std::string last = edit.Lines()[edit.Lines().Count() - 1];
    return last.starts_with("Tidssone: ") ? last : std::string();
  };
  EXPECT_EQ(zone_line(Calendar("DTSTART;TZID=\"Kuala Lumpur, Singapore\":20240110T093000\r\n"
                               "DTEND;TZID=Kuala Lumpur\\, Singapore:20240110T094000\r\n",
                               kuala_lumpur)),
            "Tidssone: 09:30–09:40 Kuala Lumpur, Singapore (UTC+08:00)");
  EXPECT_EQ(zone_line(Calendar("DTSTART;TZID=America/New_York:20240710T230000\r\n"
                               "DURATION:PT2H\r\n")),
            "Tidssone: 10.07.2024 23:00:00–11.07.2024 01:00:00 New York (UTC-04:00)");
  EXPECT_EQ(zone_line(Calendar("DTSTART;TZID=Asia/Kolkata:20240110T093000\r\n")),
            "Tidssone: 09:30 Kolkata (UTC+05:30)");
  // The reader's own offset, UTC, floating, a date, an unknown zone, or
  // times shown as written: no such line.
  EXPECT_EQ(zone_line(Calendar("DTSTART;TZID=Europe/Berlin:20240110T093000\r\n")), "");
  EXPECT_EQ(zone_line(Calendar("DTSTART:20240110T093000Z\r\n")), "");
  EXPECT_EQ(zone_line(Calendar("DTSTART:20240110T093000\r\n")), "");
  EXPECT_EQ(zone_line(Calendar("DTSTART;VALUE=DATE;TZID=Asia/Tokyo:20240110\r\n")), "");
  EXPECT_EQ(zone_line(Calendar("DTSTART;TZID=Nowhere/Else:20240110T093000\r\n")), "");
  EXPECT_EQ(zone_line(Calendar("DTSTART;TZID=Asia/Tokyo:20240110T093000\r\n"), false), "");
}

TEST(DetailSheet, AnUntilInUtcIsShownAtTheReadersHour) {
  const ScopedEnvironment zone("TZ", "Europe/Oslo");
  const auto calendar =
      Load(Calendar("DTSTART:20240105T093000\r\nRRULE:FREQ=DAILY;UNTIL=20240630T220000Z\r\n"
                    "BEGIN:VALARM\r\nTRIGGER;VALUE=DATE-TIME:20240105T080000Z\r\nEND:VALARM\r\n"));
  gui::TRichEdit edit(nullptr);
  RenderEventSheet(edit, calendar->vEvents()[0], TDateFormats{}, true, true, true);
  EXPECT_EQ(edit.Lines()[5], "Gjentas: hver dag til 01.07.2024");
  EXPECT_EQ(edit.Lines()[6], "Påminnelse: 05.01.2024 09:00:00");
}
#endif
