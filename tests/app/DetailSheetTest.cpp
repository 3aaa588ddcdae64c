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
  // Passed to the sheet functions as their writer of dates. The expected texts show its form: a
  // date with no time as "30.06.2024", and a UTC time as "29.06.2024 21:59:59Z".
  return DateTimeText(value, TDateFormats{}) + (utc ? "Z" : "");
}

// Parses the text into a calendar with no owner. The unique_ptr keeps the calendar alive while a
// test reads its events through vEvents().
std::unique_ptr<vcal::TvCalendar> Load(const std::string& text) {
  auto calendar = std::make_unique<vcal::TvCalendar>(nullptr);
  classlib::TMemoryStream stream(text);
  calendar->LoadFromStream(stream);
  return calendar;
}

// A calendar of one event with the given lines, before and after it.
std::string Calendar(const std::string& event_lines, const std::string& calendar_lines = "") {
  // event_lines and calendar_lines go in as they are, so each line must already end in CRLF.
  // calendar_lines lands between BEGIN:VCALENDAR and the event, where later tests put METHOD and
  // VTIMEZONE.
  return "BEGIN:VCALENDAR\r\n" + calendar_lines + "BEGIN:VEVENT\r\n" + event_lines +
         "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

}  // namespace

// Each rule string becomes Norwegian words, read against the event's start. Passing true with the
// start says there is one, and Until writes UNTIL values. Parts the rule leaves out are taken from
// the start, Friday 5 January. So plain WEEKLY says "på fredag", MONTHLY says "den 5." and YEARLY
// says "5. januar". BYHOUR=9,17 without BYMINUTE keeps the start's minute, giving 09:30 and 17:30.
TEST(RepeatRuleWords, BothGrammars) {
  // Friday 5 January 2024 at 09:30, as written.
  const classlib::TDateTime friday =
      classlib::EncodeDate(2024, 1, 5) + classlib::EncodeTime(9, 30, 0);
  // With FREQ=YEARLY;INTERVAL=4 and no BYMONTH, the month and day come from this start, so the
  // words name 29 February.
  const classlib::TDateTime leap_day = classlib::EncodeDate(2024, 2, 29);
  // The vCalendar 1.0 cases follow that grammar's defaults. #0 repeats with no end and writes no
  // count. A rule with neither a count nor an end date, as "W1 FR", counts as #2, hence "2
  // ganger". WKST is named only when an interval above one makes it matter. The last five rules
  // come back unchanged: COUNT with UNTIL, an impossible UNTIL date, an unknown FREQ, no FREQ at
  // all, and a token the vCalendar reader does not take.
  const struct {
    const char* rule;
    classlib::TDateTime start;
    const char* words;
  } cases[] = {
      {"FREQ=DAILY", friday, "hver dag"},
      {"FREQ=DAILY;COUNT=10", friday, "hver dag, 10 ganger"},
      {"FREQ=DAILY;INTERVAL=2;COUNT=1", friday, "hver 2. dag, 1 gang"},
      {"FREQ=DAILY;BYDAY=MO,TU,WE,TH,FR", friday, "hver ukedag"},
      {"FREQ=DAILY;BYDAY=SA,SU;BYMONTH=7", friday, "hver lørdag og søndag i juli"},
      {"FREQ=DAILY;BYDAY=FR;BYMONTHDAY=13", friday, "hver fredag den 13."},
      {"FREQ=DAILY;INTERVAL=3;BYDAY=MO,WE", friday,
       "hver 3. dag når den er en mandag eller onsdag"},
      {"FREQ=DAILY;BYHOUR=9,17;BYMINUTE=0", friday, "hver dag kl. 09:00 og 17:00"},
      {"FREQ=DAILY;BYHOUR=9,17", friday, "hver dag kl. 09:30 og 17:30"},
      {"FREQ=DAILY;BYHOUR=9,17;BYMINUTE=0;BYSETPOS=-1", friday,
       "hver dag kl. 09:00 og 17:00, av disse den siste hver dag"},
      {"FREQ=WEEKLY;BYDAY=FR", friday, "hver uke på fredag"},
      {"FREQ=WEEKLY", friday, "hver uke på fredag"},  // the start's weekday
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,WE;UNTIL=20240630", friday,
       "hver 2. uke på mandag og onsdag til 30.06.2024"},
      {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;WKST=MO", friday,
       "hver uke på mandag, tirsdag, onsdag, torsdag og fredag"},
      {"freq=weekly;byday=sa,su;until=20240629T215959Z", friday,
       "hver uke på lørdag og søndag til 29.06.2024 21:59:59Z"},
      // The week's first day changes which weeks every other week are.
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,SU;WKST=SU", friday,
       "hver 2. uke på tirsdag og søndag (uken begynner på søndag)"},
      {"FREQ=WEEKLY;BYDAY=TU,SU;WKST=SU", friday, "hver uke på tirsdag og søndag"},
      {"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", friday, "hver uke den siste ukedagen"},
      {"FREQ=WEEKLY;BYHOUR=8;BYMINUTE=15", friday, "hver uke på fredag kl. 08:15"},
      {"FREQ=MONTHLY;BYMONTHDAY=15", friday, "hver måned den 15."},
      {"FREQ=MONTHLY;BYMONTHDAY=1,15", friday, "hver måned den 1. og 15."},
      {"FREQ=MONTHLY;BYMONTHDAY=-1", friday, "hver måned den siste dagen"},
      {"FREQ=MONTHLY;BYMONTHDAY=-2", friday, "hver måned den nest siste dagen"},
      {"FREQ=MONTHLY", friday, "hver måned den 5."},
      {"FREQ=MONTHLY;BYDAY=1MO", friday, "hver måned den første mandagen"},
      {"FREQ=MONTHLY;BYDAY=-1FR", friday, "hver måned den siste fredagen"},
      {"FREQ=MONTHLY;BYDAY=3TU", friday, "hver måned den tredje tirsdagen"},
      {"FREQ=MONTHLY;BYDAY=1MO,3MO", friday, "hver måned den første og tredje mandagen"},
      {"FREQ=MONTHLY;BYDAY=1MO,-1FR", friday,
       "hver måned den første mandagen og den siste fredagen"},
      {"FREQ=MONTHLY;INTERVAL=3;BYDAY=+2TU", friday, "hver 3. måned den andre tirsdagen"},
      {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", friday, "hver måned den siste ukedagen"},
      {"FREQ=MONTHLY;BYDAY=WE;BYSETPOS=2", friday, "hver måned den andre onsdagen"},
      {"FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR,SA,SU;BYSETPOS=-2", friday,
       "hver måned den nest siste dagen"},
      {"FREQ=MONTHLY;BYDAY=TU,WE,TH;BYSETPOS=3", friday,
       "hver måned alle tirsdager, onsdager og torsdager, av disse den tredje hver måned"},
      {"FREQ=MONTHLY;BYDAY=MO", friday, "hver måned alle mandager"},
      {"FREQ=MONTHLY;BYMONTH=5;BYDAY=SU;BYMONTHDAY=7,8,9,10,11,12,13", friday,
       "hver måned søndag den 7.–13. i mai"},
      {"FREQ=MONTHLY;BYDAY=1MO;BYMONTHDAY=1,2,3", friday,
       "hver måned den første mandagen når den er den 1.–3."},
      {"FREQ=YEARLY;BYMONTH=5;BYMONTHDAY=17", friday, "hvert år 17. mai"},
      {"FREQ=YEARLY", friday, "hvert år 5. januar"},
      {"FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", friday, "hvert år den siste søndagen i mars"},
      {"FREQ=YEARLY;BYMONTH=11;BYDAY=4TH", friday, "hvert år den fjerde torsdagen i november"},
      {"FREQ=YEARLY;BYMONTH=1,7;BYMONTHDAY=1", friday, "hvert år 1. januar og 1. juli"},
      {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1", friday, "hvert år den siste dagen i februar"},
      {"FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO", friday, "hvert år mandag i uke 1"},
      {"FREQ=YEARLY;BYWEEKNO=20", friday, "hvert år hele uke 20"},
      {"FREQ=YEARLY;BYWEEKNO=-1;BYDAY=FR;WKST=SU", friday,
       "hvert år fredag i årets siste uke (uken begynner på søndag)"},
      {"FREQ=YEARLY;BYYEARDAY=100", friday, "hvert år dag 100"},
      {"FREQ=YEARLY;BYYEARDAY=1,-1", friday, "hvert år dag 1 og den siste dagen i året"},
      {"FREQ=YEARLY;BYDAY=20MO", friday, "hvert år den 20. mandagen i året"},
      {"FREQ=YEARLY;INTERVAL=4;BYMONTH=6", friday, "hvert 4. år 5. juni"},
      {"FREQ=YEARLY;INTERVAL=4;BYMONTH=2;BYMONTHDAY=29", friday, "hvert 4. år 29. februar"},
      {"FREQ=YEARLY;INTERVAL=4", leap_day, "hvert 4. år 29. februar"},
      {"FREQ=YEARLY;BYMONTH=1,2,3;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", friday,
       "hvert år den siste ukedagen i januar, februar og mars"},
      {"FREQ=HOURLY;INTERVAL=2", friday, "hver 2. time"},
      {"FREQ=MINUTELY;INTERVAL=15;BYHOUR=9,10", friday, "hvert 15. minutt i timene 9 og 10"},
      {"FREQ=HOURLY;BYMINUTE=0,30;BYDAY=MO,TU,WE,TH,FR", friday,
       "hver time i minutt 0 og 30 når dagen er en ukedag"},
      {"FREQ=MINUTELY;BYHOUR=9;BYMINUTE=0,30", friday, "hvert minutt i timene 9, minutt 0 og 30"},
      {"FREQ=DAILY;BYHOUR=8,9,10;BYMINUTE=0,20,40", friday,
       "hver dag i timene 8, 9 og 10, minutt 0, 20 og 40"},
      // vCalendar 1.0
      {"D1 #10", friday, "hver dag, 10 ganger"},
      {"D2 #0", friday, "hver 2. dag"},
      {"D1 20051112", friday, "hver dag til 12.11.2005"},
      {"D1 1200 1800 #10", friday, "hver dag kl. 12:00 og 18:00, 10 ganger"},
      {"W1 FR", friday, "hver uke på fredag, 2 ganger"},
      {"W2 MO TH 20241231T000000", friday, "hver 2. uke på mandag og torsdag til 31.12.2024"},
      {"MD1 15 #0", friday, "hver måned den 15."},
      {"MD1 1- #0", friday, "hver måned den siste dagen"},
      {"MD1 LD #0", friday, "hver måned den siste dagen"},
      {"MP1 1+ MO #0", friday, "hver måned den første mandagen"},
      {"MP1 1+ MO 3+ MO #0", friday, "hver måned den første og tredje mandagen"},
      {"MP2 1- FR #4", friday, "hver 2. måned den siste fredagen, 4 ganger"},
      {"YM1 6 #0", friday, "hvert år 5. juni"},
      {"YM1 6 12 #5", friday, "hvert år 5. juni og 5. desember, 5 ganger"},
      {"YD1 100 #0", friday, "hvert år dag 100"},
      // Only what the reader cannot hold comes as written.
      {"FREQ=DAILY;COUNT=3;UNTIL=20240101", friday, "FREQ=DAILY;COUNT=3;UNTIL=20240101"},
      {"FREQ=DAILY;UNTIL=20241340", friday, "FREQ=DAILY;UNTIL=20241340"},
      {"FREQ=FORTNIGHTLY", friday, "FREQ=FORTNIGHTLY"},
      {"INTERVAL=2", friday, "INTERVAL=2"},
      {"W1 FR $ #3", friday, "W1 FR $ #3"},
  };
  // SCOPED_TRACE puts the failing rule into any failure message.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(RepeatRuleWords(c.rule, c.start, true, Until), c.words);
  }
  // Without a start, a rule that names no day says only how often.
  EXPECT_EQ(RepeatRuleWords("FREQ=WEEKLY", 0, false, Until), "hver uke");
  // Without a start, the month of "YM1 6" is all that is named: "i juni" rather than "5. juni".
  EXPECT_EQ(RepeatRuleWords("YM1 6 #0", 0, false, Until), "hvert år i juni");
}

// Rules of real producers' invitations, as their files write them.
TEST(RepeatRuleWords, RealProducers) {
  // The start is Tuesday 9 January at 10:00. The rules below name that day, so the words match
  // what each producer meant. INTERVAL=1 writes nothing: "hver uke", not "hver 1. uke".
  const classlib::TDateTime start =
      classlib::EncodeDate(2024, 1, 9) + classlib::EncodeTime(10, 0, 0);  // a Tuesday
  const struct {
    const char* rule;
    const char* words;
  } cases[] = {
      {"FREQ=WEEKLY;UNTIL=20240625T080000Z;INTERVAL=1;BYDAY=TU;WKST=SU",
       "hver uke på tirsdag til 25.06.2024 08:00:00Z"},
      {"FREQ=MONTHLY;COUNT=10;BYDAY=2TU", "hver måned den andre tirsdagen, 10 ganger"},
      {"FREQ=YEARLY;BYMONTH=1;BYMONTHDAY=9", "hvert år 9. januar"},
      {"FREQ=MONTHLY;BYSETPOS=-1;BYDAY=MO,TU,WE,TH,FR;INTERVAL=1", "hver måned den siste ukedagen"},
      {"FREQ=MONTHLY;BYDAY=TU;BYSETPOS=2", "hver måned den andre tirsdagen"},
      {"FREQ=WEEKLY;INTERVAL=2;BYDAY=TU,TH;WKST=MO", "hver 2. uke på tirsdag og torsdag"},
      {"FREQ=DAILY;INTERVAL=1;BYDAY=MO,TU,WE,TH,FR", "hver ukedag"},
      {"FREQ=YEARLY;BYDAY=2SU;BYMONTH=5", "hvert år den andre søndagen i mai"},
      {"FREQ=MONTHLY;BYMONTHDAY=-1;COUNT=12", "hver måned den siste dagen, 12 ganger"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    EXPECT_EQ(RepeatRuleWords(c.rule, start, true, Until), c.words);
  }
}

// Every rule of an event, its added dates and its excluded dates, named
// when they are few and counted when many.
TEST(RepeatWords, RulesAndDatesOfAnEvent) {
  // Cuts an RDATE or EXDATE value to its first eight characters, so "20240112T093000" is named
  // "20240112". RepeatWords uses it for those dates, and Until for the UNTIL of a rule.
  const auto date = [](const vcal::TvExDate& d) { return d.Value.substr(0, 8); };
  // Several RRULEs are joined with "og". Two excluded dates are named, and four are counted as "4
  // datoer". Added dates follow the rules and excluded ones go in parentheses. Added dates with no
  // rule begin with "også". An unreadable rule is shown as written.
  const struct {
    const char* lines;
    const char* words;
  } cases[] = {
      {"RRULE:FREQ=WEEKLY;BYDAY=FR\r\n", "hver uke på fredag"},
      {"RRULE:FREQ=WEEKLY;BYDAY=FR\r\nRRULE:FREQ=MONTHLY;BYDAY=1MO\r\n",
       "hver uke på fredag og hver måned den første mandagen"},
      {"RRULE:FREQ=WEEKLY;BYDAY=FR\r\nEXDATE:20240112T093000,20240119T093000\r\n",
       "hver uke på fredag (unntatt 20240112 og 20240119)"},
      {"RRULE:FREQ=WEEKLY;BYDAY=FR\r\nEXDATE:20240112T093000,20240119T093000,"
       "20240126T093000,20240202T093000\r\n",
       "hver uke på fredag (unntatt 4 datoer)"},
      {"RRULE:FREQ=WEEKLY;BYDAY=FR\r\nRDATE:20240110T093000\r\n", "hver uke på fredag og 20240110"},
      {"RRULE:FREQ=WEEKLY;BYDAY=FR\r\nRDATE:20240110T093000,20240111T093000,20240113T093000,"
       "20240114T093000\r\nEXDATE:20240112T093000\r\n",
       "hver uke på fredag og 4 datoer til (unntatt 20240112)"},
      {"RDATE:20240110T093000\r\n", "også 20240110"},
      {"RRULE:X-UNKNOWN\r\n", "X-UNKNOWN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // Every case shares this DTSTART, a Friday, so "på fredag" agrees with the start.
    const auto calendar = Load(Calendar("DTSTART:20240105T093000\r\n" + std::string(c.lines)));
    EXPECT_EQ(RepeatWords(calendar->vEvents()[0], Until, date), c.words);
  }
}

// In each TvAlarm, the third field true marks the trigger as a date-time rather than a duration.
// The fourth true counts the trigger from the event's end instead of its start. A leading '-'
// means before and '+' or no sign means after, and a zero duration reads "ved start" or "ved
// slutt". Duration parts are listed with commas, the last joined by "og", each singular or plural
// by its number. Text that is neither a duration nor a date-time in the basic form, as "soon" or
// "2024-01-05", comes back unchanged.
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

// The first field is the name and the second the address. A mailto: prefix is dropped whatever its
// case, and an address without it is kept as it is. A line break in the name becomes a space. A
// name equal to the address when case is ignored is dropped, leaving only the address as the
// address field writes it.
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

// Only http and https count, in any case of letters, and something must follow "//". Percent
// escapes are allowed. A quote, a brace, a backslash, a space, a tab, DEL, a byte above ASCII, or
// a space before the scheme makes the whole link unfollowable.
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

// The first https link whose host is one of the meeting hosts is returned. Its host must equal
// that name or end in "." plus it. A host that only ends with the name's letters, or begins with
// the name and goes on, does not count. A known name in the path does not count either.
// Punctuation before and after the link, such as "<", "(", ".", "!" and ")", is not part of it. An
// http link is never taken.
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

// The cases fix the order: teams first, then an https CONFERENCE (the tel: one is passed over),
// then google, then url, then a link in description. url and description give a link only when its
// host is a known meeting host. The "\\," in description is an escaped comma, and the comma ends
// the link. A LOCATION link is taken even when its host is not among those named elsewhere.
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
    // The temporary calendar lives until the end of this full expression, long enough for
    // JoinLinkOf to read its event.
    EXPECT_EQ(JoinLinkOf(Load(Calendar(c.lines))->vEvents()[0]), c.link);
  }
}

// One event with nearly every detail, rendered with details on. STATUS:CANCELLED puts "AVLYST"
// first in a larger size. The organizer, matched to the second attendee by address ignoring case,
// is not listed again among the attendees. Each other attendee gets the reply, role and type in
// words; a resource with no PARTSTAT reads "ikke svart, rom". Only two reminder texts come from
// the four alarm lines. An attachment link is named by its file name without the query, and the
// inline binary one by "vedlegg".
TEST(DetailSheet, TheLinesInTheirOrder) {
  const auto calendar = Load(Calendar(
      "SUMMARY:Styremøte\r\nDTSTART:20240105T093000\r\nDTEND:20240105T103000\r\n"
      "STATUS:CANCELLED\r\nATTACH:https://files.example/a/referat.docx?x=1\r\n"
      "ATTACH;ENCODING=BASE64;VALUE=BINARY:AAAA\r\n"
      "BEGIN:VALARM\r\nTRIGGER:-PT15M\r\nACTION:DISPLAY\r\nEND:VALARM\r\n"
      "BEGIN:VALARM\r\nTRIGGER;VALUE=DATE-TIME:19760401T005545Z\r\nACTION:NONE\r\nEND:VALARM\r\n"
      "AALARM:20240105T091500;;;\r\nDALARM:20240105T091500;;;x\r\n"
      "RRULE:FREQ=WEEKLY;BYDAY=FR;COUNT=10\r\nEXDATE:20240112T093000\r\n"
      "X-GOOGLE-CONFERENCE:https://meet.google.com/abc-defg-hij\r\n"
      "ATTENDEE;CN=Ola;PARTSTAT=DECLINED:mailto:ola@example.no\r\n"
      "ATTENDEE;CN=Kari;PARTSTAT=ACCEPTED:mailto:Kari@Example.no\r\n"
      "ATTENDEE;CN=\"Nordmann, "
      "Per\";ROLE=OPT-PARTICIPANT;PARTSTAT=DELEGATED:mailto:per@example.no\r\n"
      "ATTENDEE;CUTYPE=RESOURCE;CN=Prosjektor:mailto:p@example.no\r\n"
      "ORGANIZER;CN=Kari:mailto:kari@example.no\r\n"));
  gui::TRichEdit edit(nullptr);
  RenderEventSheet(edit, calendar->vEvents()[0], TDateFormats{}, true, true, true);
  EXPECT_EQ(Dump(edit),
            (std::vector<std::string>{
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
                "[Gjentas: |13|1][hver uke på fredag, 10 ganger (unntatt 12.01.2024)|13|0] /13",
                "[Påminnelse: |13|1][15 minutter før, 05.01.2024 09:15:00|13|0] /13",
                "[Vedlegg: |13|1][referat.docx, vedlegg|13|0] /13",
                " /8",
            }));
  // Paragraph 11, counting from zero, is the Møtelenke line. Its second run, the value, carries
  // the followable link.
  EXPECT_EQ(edit.Paragraphs()[11].Runs[1].Link, "https://meet.google.com/abc-defg-hij");

  // Without details the sheet is the one it always was.
  gui::TRichEdit plain(nullptr);
  gui::TRichEdit without(nullptr);
  RenderEventSheet(plain, calendar->vEvents()[0], TDateFormats{}, false);
  // Turning details off through the defaults and turning them off explicitly give the same sheet.
  // Without details, the cancelled mark is not written either.
  RenderEventSheet(without, calendar->vEvents()[0], TDateFormats{}, false, true, false);
  EXPECT_EQ(Dump(without), Dump(plain));
  EXPECT_EQ(Dump(plain).front(), "[Tittel: |13|1][Styremøte|13|0] /13");
}

// An event with only a title and a start gets no detail lines, so the count stays at five.
TEST(DetailSheet, AnEventWithoutDetailsGetsNoLines) {
  const auto calendar = Load(Calendar("SUMMARY:x\r\nDTSTART:20240105T093000Z\r\n"));
  gui::TRichEdit edit(nullptr);
  RenderEventSheet(edit, calendar->vEvents()[0], TDateFormats{}, true, false, true);
  EXPECT_EQ(edit.Lines().Count(), 5);
}

// teams outranks CONFERENCE even though its javascript: value may not be followed, so that value
// is shown. Neither run of the line gets a link. The CONFERENCE link, whose braces make it
// unfollowable, is not shown at all.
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

// METHOD:CANCEL on the calendar, in any case of letters, cancels events that have no STATUS of
// their own. METHOD:REQUEST does not.
TEST(DetailSheet, ACancellingCalendarCancelsItsEvents) {
  const auto calendar = Load(Calendar("SUMMARY:x\r\n", "METHOD:cancel\r\n"));
  EXPECT_TRUE(IsCancelled(calendar->vEvents()[0]));
  EXPECT_FALSE(IsCancelled(Load(Calendar("SUMMARY:x\r\n", "METHOD:REQUEST\r\n"))->vEvents()[0]));
}

#ifndef _WIN32
// The reader's zone is TZ here; on Windows the system's, which a running
// process does not change.
TEST(DetailSheet, TheEventsOwnZoneWhereItDiffersFromTheReaders) {
  // The zone is set only for this test's scope. Oslo is UTC+1 in January and UTC+2 in July.
  const ScopedEnvironment zone("TZ", "Europe/Oslo");
  // The TZID has an escaped comma. DTSTART names it in quotes and DTEND escaped, and both must
  // find this VTIMEZONE.
  const std::string kuala_lumpur =
      "BEGIN:VTIMEZONE\r\nTZID:Kuala Lumpur\\, Singapore\r\nBEGIN:STANDARD\r\n"
      "DTSTART:16010101T000000\r\nTZOFFSETFROM:+0800\r\nTZOFFSETTO:+0800\r\nEND:STANDARD\r\n"
      "END:VTIMEZONE\r\n";
  // The zone line is looked for only as the sheet's last line. Any other last line gives an empty
  // string.
  const auto zone_line = [](const std::string& text, bool local_time = true) {
    const auto calendar = Load(text);
    gui::TRichEdit edit(nullptr);
    RenderEventSheet(edit, calendar->vEvents()[0], TDateFormats{}, true, local_time, true);
    const std::string last = edit.Lines()[edit.Lines().Count() - 1];
    return last.starts_with("Tidssone: ") ? last : std::string();
  };
  // Start and end on the same day are written as times alone. A span across midnight, as 23:00
  // plus PT2H in New York, is written with full dates. A zone id is shown by its last part with
  // "_" as a space, and its offset at the event's date: UTC-04:00 for New York in July, UTC+05:30
  // for Kolkata.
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
  // With times shown as written rather than in the reader's zone, there is no zone line even for a
  // foreign zone.
  EXPECT_EQ(zone_line(Calendar("DTSTART;TZID=Asia/Tokyo:20240110T093000\r\n"), false), "");
}

// The UNTIL 22:00Z on 30 June is 00:00 on 1 July in Oslo's summer time, written as the date alone.
// The alarm at 08:00Z in January is 09:00 in Oslo.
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

// The next start after now, in the reader's zone, for a series that began
// before now and goes on; now is fixed by the clock the sheet is given.
TEST(DetailSheet, TheNextTimeOfASeriesUnderwayAtTheReadersHour) {
  // 12:00 UTC on 20 March is 13:00 in Oslo, which is still on UTC+1.
  const ScopedEnvironment zone("TZ", "Europe/Oslo");
  // Wednesday 20 March 2024 at 12:00 UTC, before the change to summer time.
  const SheetClock now = [] {
    return classlib::EncodeDate(2024, 3, 20) + classlib::EncodeTime(12, 0, 0);
  };
  // "Neste gang: " is 12 ASCII characters, so substr(12) leaves only the time. An event without
  // that line gives an empty string.
  const auto next_line = [&](const std::string& lines, bool local_time = true) {
    const auto calendar = Load(Calendar(lines));
    gui::TRichEdit edit(nullptr);
    AppendDetailLines(edit, calendar->vEvents()[0], TDateFormats{}, local_time, now);
    for (int i = 0; i < edit.Lines().Count(); ++i)
      if (edit.Lines()[i].starts_with("Neste gang: ")) return edit.Lines()[i].substr(12);
    return std::string();
  };
  // New York is on UTC-4 from 10 March, so 09:00 on Monday 25 March is 13:00 UTC, or 14:00 in
  // Oslo. A daily 15:00Z is 16:00 in Oslo, still after now, so it is today. A daily 09:00 in Oslo
  // has passed by 13:00, so it is tomorrow, or the day after once EXDATE takes the 21st. An
  // all-day event on the 20th still counts today.
  const struct {
    const char* lines;
    const char* next;
  } cases[] = {
      // A weekly meeting at 09:00 in New York: next Monday, across New
      // York's change (10 March) but before Oslo's (31 March).
      {"DTSTART;TZID=America/New_York:20240101T090000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\n",
       "25.03.2024 14:00:00"},
      // Today's occurrence in Oslo is over (09:00 local); tomorrow's comes.
      {"DTSTART;TZID=Europe/Oslo:20240101T090000\r\nRRULE:FREQ=DAILY\r\n", "21.03.2024 09:00:00"},
      {"DTSTART;TZID=Europe/Oslo:20240101T090000\r\nRRULE:FREQ=DAILY\r\n"
       "EXDATE;TZID=Europe/Oslo:20240321T090000\r\n",
       "22.03.2024 09:00:00"},
      {"DTSTART:20240101T150000Z\r\nRRULE:FREQ=DAILY\r\n", "20.03.2024 16:00:00"},
      // An all-day event counts today as long as it lasts.
      {"DTSTART;VALUE=DATE:20240101\r\nRRULE:FREQ=MONTHLY;BYMONTHDAY=20\r\n", "20.03.2024"},
      // Over, not yet begun, or not repeating: no line.
      {"DTSTART:20240101T090000\r\nRRULE:FREQ=DAILY;COUNT=3\r\n", ""},
      {"DTSTART:20240401T090000\r\nRRULE:FREQ=DAILY\r\n", ""},
      {"DTSTART:20240101T090000\r\n", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    EXPECT_EQ(next_line(c.lines), c.next);
  }
  // Without local times, as written in the start's zone.
  EXPECT_EQ(next_line(cases[0].lines, false), "25.03.2024 09:00:00");
}
#endif
