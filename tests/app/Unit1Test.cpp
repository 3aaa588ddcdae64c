/*
 * Checks the helpers behind the program: option parsing and event choice, the cleaning of
 * iCalendar text fields, date formatting, output-file checks under Windows and POSIX rules, sheet
 * file names, first-line reading of input files, the rendered event sheet, the help and usage
 * text, and the main form's layout. Most tests run a table of cases under SCOPED_TRACE, so a
 * failure names its input. The EventSheet fixture owns a calendar with one added event and a rich
 * edit to render into. StartAndEnd sets TZ around one load and render to check zone conversion,
 * and it is built only on non-Windows builds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "RichEditDump.h"
#include "ScopedEnvironment.h"
#include "Unit1/FileNames.h"
#include "Unit1/RunOptions.h"
#include "Unit1/Texts.h"
#include "Unit1/Unit1.h"
#include "classlib/DateTime.h"
#include "classlib/Streams.h"
#include "gui/Backend.h"
#include "sheet/EventSheet.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

TEST(ParseOptions, FollowsTheOptionTable) {
  const std::string p250(250, 'p');
  // Expected fields in order: input, output, two yes-flags, Quiet, Joined, LocalTime. Option names
  // ignore case; a later empty -From: clears an earlier one; a value counts as yes when it starts
  // with "yes" in any case, so "yesterday" counts while "Y" and " Yes" do not; a Quiet that is set
  // stays set; Joined is every parameter with a space before it, and bare parameters appear only
  // there.
  struct Case {
    std::vector<std::string> params;
    TRunOptions expected;
  } cases[] = {
      {{}, {}},
      {{"-from:a.ics", "-TO:b.rtf"},
       {"a.ics", "b.rtf", false, false, false, " -from:a.ics -TO:b.rtf"}},
      {{"-From:a.ics", "-From:"}, {"", "", false, false, false, " -From:a.ics -From:"}},
      {{"-Quiet:Yes", "-Quiet:No"}, {"", "", false, false, true, " -Quiet:Yes -Quiet:No"}},
      {{"-quiet:yesterday"}, {"", "", false, false, true, " -quiet:yesterday"}},
      {{"-Quiet:Y", "-Quiet: Yes"}, {"", "", false, false, false, " -Quiet:Y -Quiet: Yes"}},
      {{"-OverWrite:YES", "-NoCredit:yEs"},
       {"", "", true, true, false, " -OverWrite:YES -NoCredit:yEs"}},
      {{"C:\\My", "Documents\\test.ics"},
       {"", "", false, false, false, " C:\\My Documents\\test.ics"}},
      // Paths are taken whole, however long.
      {{"-From:" + p250}, {p250, "", false, false, false, " -From:" + p250}},
      {{"-To:" + std::string(199, 'x') + "\xF0\x9F\x98\x80"},
       {"", std::string(199, 'x') + "\xF0\x9F\x98\x80", false, false, false,
        " -To:" + std::string(199, 'x') + "\xF0\x9F\x98\x80"}},
      // Local times stay on unless "No" switches them off, for good.
      {{"-localtime:nO", "-LocalTime:Yes"},
       {"", "", false, false, false, " -localtime:nO -LocalTime:Yes", false}},
      {{"-LocalTime:Nope", "-LocalTime:", "-LocalTime: No"},
       {"", "", false, false, false, " -LocalTime:Nope -LocalTime: -LocalTime: No", true}},
  };
  for (const Case& c : cases) {
    // Joined differs in every case, so it labels the failing one.
    SCOPED_TRACE(c.expected.Joined);
    const TRunOptions o = ParseOptions(c.params);
    EXPECT_EQ(o.InputPath, c.expected.InputPath);
    EXPECT_EQ(o.OutputPath, c.expected.OutputPath);
    EXPECT_EQ(o.OverWrite, c.expected.OverWrite);
    EXPECT_EQ(o.NoCredit, c.expected.NoCredit);
    EXPECT_EQ(o.Quiet, c.expected.Quiet);
    EXPECT_EQ(o.Joined, c.expected.Joined);
    EXPECT_EQ(o.LocalTime, c.expected.LocalTime);
  }
}

TEST(ParseOptions, EventListAndUnknownOptions) {
  // Only dash-letters-colon parameters that are not known options land in Unknown, so the
  // misspelled -Form: is listed, while "-:a", "--help", "-2:x", "a-b:c", a bare path and "-From
  // a:b" are not.
  const TRunOptions o = ParseOptions({"-event:2", "-Event:all", "-list:YES", "-Form:a.ics",
                                      "-Quiet:Yes", "-x:", "-:a", "--help", "-2:x", "a-b:c",
                                      "C:\\a.ics", "-From a:b", "-Bogus:", "-details:YES"});
  // The later -Event wins and keeps its spelling.
  EXPECT_EQ(o.Event, "all");
  EXPECT_TRUE(o.List);
  EXPECT_TRUE(o.Details);
  // Details needs a yes value: neither "No" nor a later "Y" sets it.
  EXPECT_FALSE(ParseOptions({"-Details:No", "-Details:Y"}).Details);
  EXPECT_FALSE(ParseOptions({"-From:a.ics"}).Details);
  EXPECT_EQ(o.Unknown, (std::vector<std::string>{"-Form:a.ics", "-x:", "-Bogus:"}));

  // An empty value means event 1; "all" in any case means every event, with Number 0; a plain
  // positive decimal is that event; zero, a sign, a leading space, trailing text, "Alle" or seven
  // digits give Number 0 with All false.
  struct Case {
    const char* value;
    bool all;
    int number;
  } cases[] = {{"", false, 1},   {"1", false, 1},    {"12", false, 12},    {"ALL", true, 0},
               {"aLl", true, 0}, {"0", false, 0},    {"-1", false, 0},     {"2x", false, 0},
               {" 2", false, 0}, {"Alle", false, 0}, {"1234567", false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    TRunOptions options;
    options.Event = c.value;
    const TEventChoice choice = ChooseEvent(options);
    EXPECT_EQ(choice.All, c.all);
    EXPECT_EQ(choice.Number, c.number);
  }
}

TEST(PrepareDescription, ResolvesEscapesInOnePassAndTrims) {
  // A backslash-n in either case becomes a line break plus a two-space indent; backslash-comma and
  // backslash-semicolon lose the backslash; a doubled backslash becomes one backslash that is not
  // read again, so it and a following n stay as text; other backslashes, including a lone trailing
  // one, stay. Whitespace and breaks are trimmed at both ends, so a leading or trailing
  // backslash-n vanishes.
  const std::pair<const char*, const char*> cases[] = {
      {"Agenda:\\nStatus\\, risks", "Agenda:\r\n  Status, risks"},
      {"Line one\\NLine two", "Line one\r\n  Line two"},
      {"\\nStarts broken", "Starts broken"},
      {"  padded\t ", "padded"},
      {"Hauptstra\xC3\x9F"
       "e 1-5\\; 4041 Linz",
       "Hauptstra\xC3\x9F"
       "e 1-5; 4041 Linz"},
      {"a\\\\nb", "a\\nb"},  // an escaped backslash, then the letter n
      {"a\\\\\\nb", "a\\\r\n  b"},
      {"C:\\temp \\x", "C:\\temp \\x"},  // other backslashes stay
      {"ends\\n", "ends"},
      {"ends with \\", "ends with \\"},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(PrepareDescription(in), out);
  }
}

TEST(PrepareInline, KeepsTitleAndPlaceOnOneLine) {
  // Same escapes, but a backslash-n and any raw CR, LF or CRLF become a single space, and nothing
  // is trimmed, as the trailing space in the last case shows.
  const std::pair<const char*, const char*> cases[] = {
      {"San Mam\xC3\xA9s\\, Bilbao", "San Mam\xC3\xA9s, Bilbao"},
      {"Room 1\\nBuilding 2", "Room 1 Building 2"},
      {"a\r\nb\nc\rd", "a b c d"},
      {"a\\\\nb \\\\\\; ", "a\\nb \\; "},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(PrepareInline(in), out);
  }
}

TEST(DateTimeText, ShowsTheTimeOnlyWhenItIsNotMidnight) {
  // Any nonzero time of day is shown, even one that prints as 00:00:00.
  const TDateFormats formats;  // dd.MM.yyyy, HH:mm:ss
  const classlib::TDateTime day = classlib::EncodeDate(2013, 12, 10);
  EXPECT_EQ(DateTimeText(day, formats), "10.12.2013");
  EXPECT_EQ(DateTimeText(day + classlib::EncodeTime(9, 30, 0), formats), "10.12.2013 09:30:00");
  EXPECT_EQ(DateTimeText(day + classlib::EncodeTime(0, 0, 0, 1), formats), "10.12.2013 00:00:00");
  // TDateTime 0 is 30 December 1899; negative values count back continuously, so -1.25 is 28
  // December at 18:00 rather than 29 December at 06:00, which splitting the whole days from the
  // fraction would give.
  EXPECT_EQ(DateTimeText(0, formats), "30.12.1899");
  EXPECT_EQ(DateTimeText(-1.25, formats), "28.12.1899 18:00:00");  // continuous time line
  // Custom formats: d and M unpadded, yy as two digits, h as the 12-hour clock with a giving AM or
  // PM.
  EXPECT_EQ(DateTimeText(day + classlib::EncodeTime(21, 5, 9), {"d/M/yy", "h:mm:ss a", {}, {}, {}}),
            "10/12/13 9:05:09 PM");
}

TEST(IsValidFilename, WindowsRules) {
  const std::set<std::string> dirs = {"C:\\temp\\", "C:", "C:\\"};
  // `exists` answers from this fixed set, so no real disk is consulted.
  const auto exists = [&](const std::string& d) { return dirs.count(d) > 0; };
  // The path needs a drive and an existing folder up to its last backslash; forward slashes do not
  // separate; ? * " < > | and tab in the name are refused; non-ASCII bytes pass, and so does an
  // empty name after an existing folder.
  const std::pair<const char*, bool> cases[] = {
      {"C:\\temp\\out.rtf", true},
      {"C:\\temp\\", true},  // empty file-name part passes
      {"C:out rtf", true},
      {"out.rtf", false},
      {"C:/temp/out.rtf", false},
      {"C:\\nodir\\out.rtf", false},
      {"C:\\temp\\a?.rtf", false},
      {"C:\\temp\\a*", false},
      {"C:\\temp\\\"a\"", false},
      {"C:\\temp\\<a>", false},
      {"C:\\temp\\a|b", false},
      {"C:\\temp\\a\tb", false},
      {"C:\\temp\\\xC3\xB8.rtf", true},
  };
  for (const auto& [name, valid] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IsValidFilenameWindows(name, exists), valid);
  }
}

TEST(IsValidFilename, LinuxRules) {
  const std::set<std::string> dirs = {".", "/tmp/", "/"};
  const auto exists = [&](const std::string& d) { return dirs.count(d) > 0; };
  // A bare name is checked against ".", the folder must exist, the name must not be empty, and
  // only NUL is refused, so ?, *, : and backslash are allowed.
  const std::pair<std::string, bool> cases[] = {
      {"out.rtf", true},
      {"/tmp/out.rtf", true},
      {"/out.rtf", true},
      {"/tmp/", false},
      {"", false},
      {"/nodir/out.rtf", false},
      {"/tmp/a?*:\\.rtf", true},
      {std::string("/tmp/a\0b", 8), false},
  };
  for (const auto& [name, valid] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(IsValidFilenamePosix(name, exists), valid);
  }
}

TEST(SheetFileName, IsTheInputsNameWithRtfForItsExtension) {
  // Only the last path component counts, with either separator; its last extension is replaced or
  // .rtf is added, a name that starts with a dot keeps it, and "-" or a trailing separator gives
  // sheet.rtf.
  const std::pair<const char*, const char*> cases[] = {
      {"meeting.ics", "meeting.rtf"},
      {"/a/b.c/Team plan.vcs", "Team plan.rtf"},
      {"C:\\x\\y.ics", "y.rtf"},
      {"noext", "noext.rtf"},
      {".hidden", ".hidden.rtf"},
      {"a.b.ics", "a.b.rtf"},
      {"-", "sheet.rtf"},
      {"dir/", "sheet.rtf"},
  };
  for (const auto& [input, expected] : cases) {
    SCOPED_TRACE(input);
    EXPECT_EQ(SheetFileName(input), expected);
  }
}

TEST(ReadFirstLine, CutsAtCrOrLfAndSkipsEmptyLinesBefore) {
  const auto path = std::filesystem::temp_directory_path() / "evlora-first-line.ics";
  // ReadFirstLine(path, 16) skips leading CR and LF, stops at the next one and returns at most 16
  // characters, as "BEGIN:VCALENDARV" shows; a leading mark is dropped, UTF-16 text with or
  // without a mark is read as characters, and NUL bytes in 8-bit text are dropped however many
  // there are.
  const std::pair<std::string, std::string> cases[] = {
      {"BEGIN:VCALENDAR\r\nX", "BEGIN:VCALENDAR"},
      {"BEGIN:VCALENDAR\nX", "BEGIN:VCALENDAR"},
      {"BEGIN:VCALENDAR \r\n", "BEGIN:VCALENDAR "},
      {"BEGIN:VCALENDAR\rVERSION:2.0\r", "BEGIN:VCALENDAR"},
      {"\r\n\n\rBEGIN:vCalendar\r\n", "BEGIN:vCalendar"},
      {"BEGIN:VCALENDARVERSION:2.0\r", "BEGIN:VCALENDARV"},  // cut at the limit
      {"\r\n\r\n", ""},
      {"\xEF\xBB\xBF"
       "BEGIN:VCALENDAR\n",
       "BEGIN:VCALENDAR"},
      {std::string("\xFF\xFE"
                   "\n\0B\0E\0G\0\r\0\n\0X\0",
                   16),
       "BEG"},
      {std::string("\xFE\xFF"
                   "\0B\0E\x01G\0\n",
                   10),
       "BE\xFF"},
      {"\xEF\xBB\xBF", ""},
      {"", ""},
      // NUL bytes are left out, also more of them than one read takes.
      {std::string("BEGIN:VCAL\0ENDAR\r\n", 18), "BEGIN:VCALENDAR"},
      {std::string(10000, '\0') + "BEGIN:VCAL" + std::string(5000, '\0') + "ENDAR\r\n",
       "BEGIN:VCALENDAR"},
      {std::string(10000, '\0'), ""},
      // UTF-16 without a mark, as the reader reads it.
      {std::string("B\0E\0G\0I\0N\0:\0V\0C\0A\0L\0E\0N\0D\0A\0R\0\r\0\n\0", 34), "BEGIN:VCALENDAR"},
      {std::string("\0b\0e\0g\0i\0n\0:\0V\0C\0A\0L\0E\0N\0D\0A\0R\0\n", 32), "begin:VCALENDAR"},
      {std::string("\xFF\xFE"
                   "B\0\0\0E\0\n\0",
                   10),
       "BE"},
  };
  for (const auto& [content, line] : cases) {
    SCOPED_TRACE(content);
    // Rewrites the same temp file for each case, in binary so the bytes are written unchanged.
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_EQ(ReadFirstLine(path.string(), 16), line);
  }
  std::filesystem::remove(path);
  // Once the file is removed, reading it throws EFOpenError instead of returning an empty line.
  EXPECT_THROW(ReadFirstLine(path.string(), 16), classlib::EFOpenError);
}

// `calendar` must be declared before `event`: members initialize in declaration order, and `event`
// refers into the calendar's event list.
struct EventSheet : ::testing::Test {
  vcal::TvCalendar calendar{nullptr};
  vcal::TvEvent& event = calendar.vEvents().Add();
  gui::TRichEdit edit{nullptr};
};

TEST_F(EventSheet, RendersLabelsDescriptionDatesAndCredit) {
  event.SetSummary("Project review\\, Q4");
  event.SetLocation("Room 4\\nFloor 2");
  event.Description().Add("Agenda:\\nStatus\\, risks");
  event.Description().Add("  second line ");
  event.Description().Add("");
  const classlib::TDateTime day = classlib::EncodeDate(2013, 12, 10);
  event.SetDTStart(day + classlib::EncodeTime(9, 30, 0));
  event.SetDTEnd(day + classlib::EncodeTime(10, 0, 0));
  // The render replaces this line, so earlier content of the edit does not survive.
  edit.Lines().Add("usage text");
  // With false as the last argument the credit is kept; each description entry becomes its own
  // indented paragraph, escapes resolved and the empty one kept, and the location's backslash-n
  // becomes a space.
  RenderEventSheet(edit, event, TDateFormats{}, false);
  EXPECT_EQ(Dump(edit), (std::vector<std::string>{
                            "[Tittel: |13|1][Project review, Q4|13|0] /13",
                            "[  Agenda:|13|0] /13",
                            "[  Status, risks|13|0] /13",
                            "[  second line|13|0] /13",
                            "[  |13|0] /13",
                            "[Hvor: |13|1][Room 4 Floor 2|13|0] /13",
                            "[Start: |13|1][10.12.2013 09:30:00|13|0] /13",
                            "[Slutt: |13|1][10.12.2013 10:00:00|13|0] /13",
                            " /8",
                            " /8",
                            "[vCal converter - from https://www.quorvik.example|8|0] /8",
                        }));
}

TEST_F(EventSheet, EmptyFieldsAndNoCreditEndAfterTheEndDate) {
  event.SetDTStart(classlib::EncodeDate(2014, 5, 17));
  event.SetDTStartIsDate(true);  // without DTEND a date lasts one day
  // With no title, place or description the labels still appear, and with the credit off the sheet
  // ends after one small blank paragraph.
  RenderEventSheet(edit, event, TDateFormats{}, true);
  EXPECT_EQ(Dump(edit), (std::vector<std::string>{
                            "[Tittel: |13|1] /13",
                            "[  |13|0] /13",
                            "[Hvor: |13|1] /13",
                            "[Start: |13|1][17.05.2014|13|0] /13",
                            "[Slutt: |13|1][18.05.2014|13|0] /13",
                            " /8",
                        }));
}

// The reader's zone is TZ here; on Windows it is the system's, which a
// running process does not change: there the same cases are met by the
// corpus of real files, converted in two zones and compared with the Linux
// build's bytes (tests/windows/compare-corpus.sh).
#ifndef _WIN32
// Start and end of the first event of a calendar text, as the sheet shows
// them in the reader's zone `tz`.
std::string StartAndEnd(const std::string& text, const char* tz) {
  // TZ is set for this scope, and the load and the render both run inside it.
  const ScopedEnvironment zone("TZ", tz);
  vcal::TvCalendar calendar(nullptr);
  classlib::TMemoryStream stream(text);
  calendar.LoadFromStream(stream);
  gui::TRichEdit edit(nullptr);
  RenderEventSheet(edit, calendar.vEvents()[0], TDateFormats{}, true);
  std::string shown;
  std::istringstream lines(edit.Lines().Text());
  for (std::string line; std::getline(lines, line);) {
    // getline splits only on LF, so the CR of each CRLF line is removed before the prefix checks.
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with("Start:") || line.starts_with("Slutt:")) shown += line + "|";
  }
  return shown;
}

TEST(EventSheetTimes, EndWithoutDTEndIsTheOneICalendarDefines) {
  // Three fixed-offset zones: Zone A at +03:00, Zone B at +05:00, and one at +08:00 whose TZID
  // holds an escaped comma.
  const std::string zones =
      "BEGIN:VTIMEZONE\r\nTZID:Zone A\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
      "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:Zone B\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
      "TZOFFSETFROM:+0500\r\nTZOFFSETTO:+0500\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
      "BEGIN:VTIMEZONE\r\nTZID:Kuala Lumpur\\, Singapore\r\nBEGIN:STANDARD\r\n"
      "DTSTART:16010101T000000\r\nTZOFFSETFROM:+0800\r\nTZOFFSETTO:+0800\r\nEND:STANDARD\r\n"
      "END:VTIMEZONE\r\n";
  struct Case {
    const char* lines;
    const char* tz;
    const char* shown;
  } cases[] = {
      // A date lasts one day; a date-time ends when it starts.
      {"DTSTART;VALUE=DATE:20140517", "UTC", "Start: 17.05.2014|Slutt: 18.05.2014|"},
      {"DTSTART:20140517", "UTC", "Start: 17.05.2014|Slutt: 18.05.2014|"},
      {"DTSTART:20140517T093000", "UTC", "Start: 17.05.2014 09:30:00|Slutt: 17.05.2014 09:30:00|"},
      {"DTSTART:20140517T000000", "UTC", "Start: 17.05.2014|Slutt: 17.05.2014|"},
      // DTSTART + DURATION: weeks, days, hours, minutes, seconds.
      {"DTSTART:20140517T093000\r\nDURATION:PT1H30M", "UTC",
       "Start: 17.05.2014 09:30:00|Slutt: 17.05.2014 11:00:00|"},
      {"DURATION:P1W\r\nDTSTART:20140517T093000", "UTC",
       "Start: 17.05.2014 09:30:00|Slutt: 24.05.2014 09:30:00|"},
      {"DTSTART:20140517T093000\r\nDURATION:+P1DT2H0M15S", "UTC",
       "Start: 17.05.2014 09:30:00|Slutt: 18.05.2014 11:30:15|"},
      {"DTSTART;VALUE=DATE:20140517\r\nDURATION:P3D", "UTC",
       "Start: 17.05.2014|Slutt: 20.05.2014|"},
      // A negative or malformed duration counts as none.
      {"DTSTART:20140517T093000\r\nDURATION:-PT1H", "UTC",
       "Start: 17.05.2014 09:30:00|Slutt: 17.05.2014 09:30:00|"},
      {"DTSTART:20140517T093000\r\nDURATION:P1H", "UTC",
       "Start: 17.05.2014 09:30:00|Slutt: 17.05.2014 09:30:00|"},
      {"DTSTART;VALUE=DATE:20140517\r\nDURATION:PT", "UTC", "Start: 17.05.2014|Slutt: 18.05.2014|"},
      // A written DTEND wins over a DURATION.
      {"DTSTART:20140517T093000\r\nDURATION:PT1H\r\nDTEND:20140517T120000", "UTC",
       "Start: 17.05.2014 09:30:00|Slutt: 17.05.2014 12:00:00|"},
      // Without DTSTART no date is shown.
      {"DTEND:20140517T100000", "UTC", "Start: |Slutt: 17.05.2014 10:00:00|"},
      {"SUMMARY:no times\r\nDURATION:PT1H", "UTC", "Start: |Slutt: |"},
      // The derived end is converted like any other time: a duration's days
      // on the clock, its hours on the time line (Oslo moves to summer time
      // on 31 March 2024 at 02:00).
      {"DTSTART;TZID=Europe/Oslo:20240331T010000\r\nDURATION:PT2H", "Europe/Oslo",
       "Start: 31.03.2024 01:00:00|Slutt: 31.03.2024 04:00:00|"},
      {"DTSTART;TZID=Europe/Oslo:20240330T120000\r\nDURATION:P1D", "Europe/Oslo",
       "Start: 30.03.2024 12:00:00|Slutt: 31.03.2024 12:00:00|"},
      {"DTSTART:20240331T000000Z\r\nDURATION:PT2H", "America/New_York",
       "Start: 30.03.2024 20:00:00|Slutt: 30.03.2024 22:00:00|"},
      {"DTSTART;TZID=Zone B:20240101T120000\r\nDURATION:PT1H", "UTC",
       "Start: 01.01.2024 07:00:00|Slutt: 01.01.2024 08:00:00|"},
      // Each time through the VTIMEZONE its TZID names.
      {"DTSTART;TZID=Zone A:20240101T120000\r\nDTEND;TZID=Zone B:20240101T150000", "UTC",
       "Start: 01.01.2024 09:00:00|Slutt: 01.01.2024 10:00:00|"},
      {"DTSTART;TZID=\"Zone B\":20240101T120000\r\nDTEND;TZID=Zone A:20240101T150000", "UTC",
       "Start: 01.01.2024 07:00:00|Slutt: 01.01.2024 12:00:00|"},
      {"DTSTART;TZID=Kuala Lumpur\\, Singapore:20240101T120000\r\n"
       "DTEND;TZID=\"Kuala Lumpur, Singapore\":20240101T130000",
       "UTC", "Start: 01.01.2024 04:00:00|Slutt: 01.01.2024 05:00:00|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.lines) + " in " + c.tz);
    // Each case becomes a full calendar holding the three zones and one event made of the case's
    // lines.
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + zones + "BEGIN:VEVENT\r\n" +
                             c.lines + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    EXPECT_EQ(StartAndEnd(text, c.tz), c.shown);
  }
}
#endif  // _WIN32

TEST(HelpLines, NameEveryOptionAndFitATerminal) {
  const std::vector<std::string> help = HelpLines();
  for (const char* option : {"-From:", "-To:", "-Quiet:", "-OverWrite:", "-NoCredit:",
                             "-LocalTime:", "-Event:", "-List:", "--help", "-h", "--version"}) {
    SCOPED_TRACE(option);
    EXPECT_TRUE(std::any_of(help.begin(), help.end(), [&](const std::string& line) {
      return line.find(std::string(option)) != std::string::npos;
    }));
  }
  // 79 characters at most, so every line fits an 80-column terminal.
  for (const std::string& line : help) EXPECT_LE(line.size(), 79u) << line;
  // No line names a .exe file.
  EXPECT_EQ(std::count_if(help.begin(), help.end(),
                          [](const std::string& line) { return line.find(".exe") != line.npos; }),
            0);
}

// The seventeen lines; the program's name and the example paths are those
// of the platform.
TEST(UsageLines, AreTheSeventeenLinesOfThePlatform) {
#ifdef _WIN32
  // The Windows examples quote paths that contain spaces; the others write the bare path with ~
  // and the quoted ones with $HOME.
  const std::string program = "Evlora.exe", file = "\"C:\\Users\\My Documents\\test.ics\"",
                    from = file, to = "\"C:\\Users\\My Documents\\test.rtf\"";
#else
  const std::string program = "evlora", file = "~/Documents/meeting.ics",
                    from = "\"$HOME/Documents/meeting.ics\"",
                    to = "\"$HOME/Documents/meeting.rtf\"";
#endif
  // Compared as a whole 17-element array, so both the text and the line count are checked.
  EXPECT_EQ(
      UsageLines(),
      (std::array<std::string, 17>{
          "Evlora - https://www.quorvik.example",
          "",
          "Usage: " + program +
              " [<filename> | -From:<path to ics file> [-To:<path to "
              "outputfile>] [-Quiet:Yes|No] [-OverWrite:Yes|No] ]",
          "-From: path with space must be enclosed in quotes.",
          "-To: path with space must be enclosed in quotes.",
          "-Quiet: No - Default, Yes - Do not display errors, and do not open application "
          "window",
          "-OverWrite: No - Default, Yes - Overwrite outputfile if exists",
          "-NoCredit: No - Default, Yes - Do not put credit at end of file",
          "",
          "Examples:",
          program + " " + file,
          "   - Opens Evlora with the file loaded",
          program + " -From:" + from,
          "   - Opens Evlora with the file loaded",
          program + " -From:" + from + " -To:" + to + " -OverWrite:Yes -Quiet:Yes -NoCredit:Yes",
          "   - Converts file to rtf, does not display errors and does not open application, "
          "overwrites outputfile if exists, and does not put credit at end ",
          "of file",
      }));
}

TEST(Form1, DesignAndUsageText) {
  // A console backend writing to stdout and stderr is enough here: the form is created but never
  // shown.
  gui::TApplication app({}, "evlora", gui::MakeConsoleBackend(stdout, stderr));
  TForm1& form = app.CreateForm<TForm1>();
  EXPECT_EQ(form.Caption, "Quorvik Evlora");
  EXPECT_EQ(form.ClientWidth, 687);
  EXPECT_EQ(form.ClientHeight, 348);
  ASSERT_EQ(form.Controls().size(), 1u);
  const gui::TRichEdit& edit = *form.RichEdit1;
  EXPECT_EQ(edit.Font.Name, "Tahoma");
  EXPECT_EQ(edit.Width, 685);
  EXPECT_EQ(edit.Height, 353);
  EXPECT_EQ(edit.Anchors, gui::akLeft | gui::akTop | gui::akRight | gui::akBottom);
  // The window's usage text is WindowUsageLines, whose first 17 lines are the usage lines.
  ASSERT_EQ(edit.Lines().Count(), static_cast<int>(WindowUsageLines().size()));
  for (int i = 0; i < 17; ++i) EXPECT_EQ(edit.Lines()[i], UsageLines()[i]);
  // Every option the program takes is named in the window's usage text.
  std::string text;
  for (int i = 0; i < edit.Lines().Count(); ++i) text += edit.Lines()[i] + "\n";
  // A leading newline requires the option to start a line.
  for (const char* option : {"-From:", "-To:", "-Quiet:", "-OverWrite:", "-NoCredit:",
                             "\n-LocalTime:", "\n-Event:", "\n-List:", "--help"}) {
    EXPECT_NE(text.find(option), std::string::npos) << option;
  }
  for (const gui::TParagraph& p : edit.Paragraphs()) {
    // Every run of the usage text has the same attributes, {8, 0}.
    for (const gui::TTextRun& r : p.Runs) EXPECT_EQ(r.Attributes, (gui::TTextAttributes{8, 0}));
  }
  // The form's check uses the real file system, so a made-up folder fails and a bare name in the
  // current folder passes.
  EXPECT_FALSE(form.IsValidFilename("/no/such/dir/out.rtf"));
  EXPECT_TRUE(form.IsValidFilename("out.rtf"));
}

}  // namespace
}  // namespace evlora
