#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <set>

#include "RichEditDump.h"
#include "Unit1/FileNames.h"
#include "Unit1/RunOptions.h"
#include "Unit1/Texts.h"
#include "Unit1/Unit1.h"
#include "classlib/DateTime.h"
#include "gui/Backend.h"
#include "sheet/EventSheet.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

TEST(ParseOptions, FollowsTheOptionTable) {
  const std::string p250(250, 'p');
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
      {{"-From:" + p250}, {p250.substr(0, 200), "", false, false, false, " -From:" + p250}},
      // 199 ASCII characters, then one outside the BMP (two units): not split, left out.
      {{"-To:" + std::string(199, 'x') + "\xF0\x9F\x98\x80"},
       {"", std::string(199, 'x'), false, false, false,
        " -To:" + std::string(199, 'x') + "\xF0\x9F\x98\x80"}},
      // Local times stay on unless "No" switches them off, for good.
      {{"-localtime:nO", "-LocalTime:Yes"},
       {"", "", false, false, false, " -localtime:nO -LocalTime:Yes", false}},
      {{"-LocalTime:Nope", "-LocalTime:", "-LocalTime: No"},
       {"", "", false, false, false, " -LocalTime:Nope -LocalTime: -LocalTime: No", true}},
  };
  for (const Case& c : cases) {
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

TEST(PrepareDescription, ResolvesEscapesInOnePassAndTrims) {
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
  const TDateFormats formats;  // dd.MM.yyyy, HH:mm:ss
  const classlib::TDateTime day = classlib::EncodeDate(2013, 12, 10);
  EXPECT_EQ(DateTimeText(day, formats), "10.12.2013");
  EXPECT_EQ(DateTimeText(day + classlib::EncodeTime(9, 30, 0), formats), "10.12.2013 09:30:00");
  EXPECT_EQ(DateTimeText(day + classlib::EncodeTime(0, 0, 0, 1), formats), "10.12.2013 00:00:00");
  EXPECT_EQ(DateTimeText(0, formats), "30.12.1899");
  EXPECT_EQ(DateTimeText(-1.25, formats), "28.12.1899 18:00:00");  // continuous time line
  EXPECT_EQ(DateTimeText(day + classlib::EncodeTime(21, 5, 9), {"d/M/yy", "h:mm:ss a", {}, {}, {}}),
            "10/12/13 9:05:09 PM");
}

TEST(IsValidFilename, WindowsRules) {
  const std::set<std::string> dirs = {"C:\\temp\\", "C:", "C:\\"};
  const auto exists = [&](const std::string& d) { return dirs.count(d) > 0; };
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

TEST(ReadFirstLine, StopsAtTheFirstLineFeedAndDropsCarriageReturns) {
  const auto path = std::filesystem::temp_directory_path() / "evlora-first-line.ics";
  const std::pair<std::string, std::string> cases[] = {
      {"BEGIN:VCALENDAR\r\nX", "BEGIN:VCALENDAR"},
      {"BEGIN:VCALENDAR\nX", "BEGIN:VCALENDAR"},
      {"BEGIN:VCALENDAR \r\n", "BEGIN:VCALENDAR "},
      {"BEGIN:VCALENDAR\rVERSION:2.0\r", "BEGIN:VCALENDARV"},  // cut at the limit
      {"\xEF\xBB\xBF"
       "BEGIN:VCALENDAR\n",
       "BEGIN:VCALENDAR"},
      {std::string("\xFF\xFE"
                   "B\0E\0G\0\r\0\n\0X\0",
                   14),
       "BEG"},
      {std::string("\xFE\xFF"
                   "\0B\0E\x01G\0\n",
                   10),
       "BE\xFF"},
      {"\xEF\xBB\xBF", ""},
      {"", ""},
  };
  for (const auto& [content, line] : cases) {
    SCOPED_TRACE(content);
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_EQ(ReadFirstLine(path.string(), 16), line);
  }
  std::filesystem::remove(path);
  EXPECT_THROW(ReadFirstLine(path.string(), 16), classlib::EFOpenError);
}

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
  edit.Lines().Add("usage text");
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
  RenderEventSheet(edit, event, TDateFormats{}, true);
  EXPECT_EQ(Dump(edit), (std::vector<std::string>{
                            "[Tittel: |13|1] /13",
                            "[  |13|0] /13",
                            "[Hvor: |13|1] /13",
                            "[Start: |13|1][17.05.2014|13|0] /13",
                            "[Slutt: |13|1][30.12.1899|13|0] /13",
                            " /8",
                        }));
}

TEST(UsageLines, AreTheWindowsSeventeenLines) {
  EXPECT_EQ(UsageLines(),
            (std::array<std::string, 17>{
                "Evlora - https://www.quorvik.example",
                "",
                "Usage: Evlora.exe [<filename> | -From:<path to ics file> [-To:<path to "
                "outputfile>] [-Quiet:Yes|No] [-OverWrite:Yes|No] ]",
                "-From: path with space must be enclosed in quotes.",
                "-To: path with space must be enclosed in quotes.",
                "-Quiet: No - Default, Yes - Do not display errors, and do not open application "
                "window",
                "-OverWrite: No - Default, Yes - Overwrite outputfile if exists",
                "-NoCredit: No - Default, Yes - Do not put credit at end of file",
                "",
                "Examples:",
                "Evlora.exe \"C:\\Users\\My Documents\\test.ics\"",
                "   - Opens Evlora with the file loaded",
                "Evlora.exe -From:\"C:\\Users\\My Documents\\test.ics\"",
                "   - Opens Evlora with the file loaded",
                "Evlora.exe -From:\"C:\\Users\\My Documents\\test.ics\" -To:\"C:\\Users\\My "
                "Documents\\test.rtf\" -OverWrite:Yes -Quiet:Yes -NoCredit:Yes",
                "   - Converts file to rtf, does not display errors and does not open application, "
                "overwrites outputfile if exists, and does not put credit at end ",
                "of file",
            }));
}

TEST(Form1, DesignAndUsageText) {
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
  ASSERT_EQ(edit.Lines().Count(), 17);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(edit.Lines()[i], UsageLines()[i]);
  for (const gui::TParagraph& p : edit.Paragraphs()) {
    for (const gui::TTextRun& r : p.Runs) EXPECT_EQ(r.Attributes, (gui::TTextAttributes{8, 0}));
  }
  EXPECT_FALSE(form.IsValidFilename("/no/such/dir/out.rtf"));
  EXPECT_TRUE(form.IsValidFilename("out.rtf"));
}

}  // namespace
}  // namespace evlora
