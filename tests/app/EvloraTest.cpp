// Runs the built evlora executable as a user or a script would, without a
// display, and checks its output files, its two streams and its exit code.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "Unit1/Texts.h"

namespace fs = std::filesystem;
extern char** environ;

namespace {

struct Result {
  int code = -1;
  std::string out, err;
};

class Evlora : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("evlora-e2e-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    for (const auto& entry : fs::directory_iterator(TestData("")))
      if (entry.is_regular_file()) fs::copy(entry.path(), dir_ / entry.path().filename());
    fs::copy(ExampleFile("meeting.ics"), dir_ / "meeting.ics");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs evlora in the test's folder with no display, the locale C.UTF-8 and
  // TZ=Europe/Oslo; `extra_env` adds variables or replaces those two.
  // Standard input reads the file `input` (in the folder), else nothing.
  Result Run(const std::vector<std::string>& args, const std::vector<std::string>& extra_env = {},
             const std::string& input = "/dev/null") {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      const std::string_view v = *e;
      if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") ||
          v.starts_with("QT_QPA_PLATFORM=") || v.starts_with("LC_") || v.starts_with("LANG") ||
          v.starts_with("TZ=")) {
        continue;
      }
      env.emplace_back(v);
    }
    for (const std::string v : {"LC_ALL=C.UTF-8", "TZ=Europe/Oslo"}) {
      const std::string name = v.substr(0, v.find('=') + 1);
      if (std::none_of(extra_env.begin(), extra_env.end(),
                       [&](const std::string& e) { return e.starts_with(name); })) {
        env.push_back(v);
      }
    }
    env.insert(env.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> argv{const_cast<char*>(EVLORA_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const fs::path out = dir_ / ".stdout", err = dir_ / ".stderr";
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(dir_.c_str()) != 0) ::_exit(126);
      ::dup2(::open(input.c_str(), O_RDONLY), 0);
      ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      ::execve(EVLORA_EXE, argv.data(), envp.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Result r{WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), ReadFile(out),
             ReadFile(err)};
    fs::remove(out);
    fs::remove(err);
    return r;
  }

  fs::path dir_;
};

std::string Usage() {
  std::string text;
  for (const std::string& line : evlora::WindowUsageLines()) text += line + "\n";
  return text;
}

std::string Help() {
  std::string text;
  for (const std::string& line : evlora::HelpLines()) text += line + "\n";
  return text;
}

const char* const kSheet =
    "Tittel: Project review\n"
    "  Agenda:\n"
    "  Status, risks\n"
    "Hvor: Room 4\n"
    "Start: 12/10/13 09:30:00\n"
    "Slutt: 12/10/13 10:00:00\n"
    "\n"
    "\n"
    "vCal converter - from https://www.quorvik.example\n";

TEST_F(Evlora, QuietConversionWritesTheSheetAsRtfAndPrintsNothing) {
  const Result r = Run({"-From:meeting.ics", "-To:out.rtf", "-Quiet:Yes"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  const std::string rtf = ReadFile(dir_ / "out.rtf");
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi"));
  EXPECT_NE(rtf.find("{\\f0\\fswiss\\fcharset0 Tahoma;}"), std::string::npos);
  EXPECT_NE(rtf.find("\\fs26 \\b Tittel: \\b0 Project review\\par\r\n"
                     "  Agenda:\\par\r\n"
                     "  Status, risks\\par\r\n"
                     "\\b Hvor: \\b0 Room 4\\par\r\n"
                     "\\b Start: \\b0 12/10/13 09:30:00\\par\r\n"
                     "\\b Slutt: \\b0 12/10/13 10:00:00\\par\r\n"
                     "\\fs16 \\par\r\n\\par\r\n"
                     "vCal converter - from https://www.quorvik.example}"),
            std::string::npos)
      << rtf;
}

// Paths are taken whole: a 250-character output path is written under
// exactly that name, and a 250-character input path is found.
TEST_F(Evlora, LongPathsAreTakenWhole) {
  const std::string dir = dir_.string() + "/";
  const std::string output = dir + std::string(250 - dir.size() - 4, 'o') + ".rtf";
  const std::string input = dir + std::string(250 - dir.size() - 4, 'i') + ".ics";
  ASSERT_EQ(output.size(), 250u);
  fs::copy(dir_ / "meeting.ics", input);
  const Result r = Run({"-From:" + input, "-To:" + output, "-Quiet:Yes"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(ReadFile(output).starts_with("{\\rtf1"));
  std::vector<std::string> rtf_files;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().extension() == ".rtf") rtf_files.push_back(entry.path().string());
  EXPECT_EQ(rtf_files, std::vector<std::string>{output});
}

// A file name as long as the system allows but one (254 characters) is
// written under exactly that name, and nothing else is left beside it.
TEST_F(Evlora, TheLongestFileNamesAreWritten) {
  const std::string name = std::string(250, 'n') + ".rtf";
  for (const char* overwrite : {"-OverWrite:No", "-OverWrite:Yes"}) {
    SCOPED_TRACE(overwrite);
    const Result r = Run({"-From:meeting.ics", "-To:" + name, "-Quiet:Yes", overwrite});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(ReadFile(dir_ / name).starts_with("{\\rtf1"));
  }
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().extension() != ".ics") written.push_back(entry.path().filename());
  EXPECT_EQ(written, std::vector<std::string>{name});
}

// NUL bytes, as some servers pad zone names with them, are left out: the
// first line still reads BEGIN:VCALENDAR and the event keeps its zone.
TEST_F(Evlora, NulBytesAreLeftOut) {
  const std::string nul(16, '\0');
  WriteFile(dir_ / "padded.ics", "BEGIN:VCAL" + nul + "ENDAR\r\nBEGIN:VEVENT\r\n" +
                                     "DTSTART;TZID=Europe/Stockholm" + nul +
                                     ":20240105T120000\r\nSUMMARY:Padded" + nul +
                                     "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  const Result r = Run({"-From:padded.ics", "-NoCredit:Yes"}, {"TZ=America/New_York"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out,
            "Tittel: Padded\n  \nHvor: \nStart: 01/05/24 06:00:00\nSlutt: 01/05/24 06:00:00\n");
}

// Quiet without an output file: the sheet is made and goes nowhere.
TEST_F(Evlora, QuietRunWithoutOutputWritesNothing) {
  const auto before = std::distance(fs::directory_iterator(dir_), fs::directory_iterator());
  const Result r = Run({"-From:meeting.ics", "-Quiet:Yes"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), before);
}

TEST_F(Evlora, NonAsciiAndRtfSpecialCharactersAreEscaped) {
  Result r = Run({"-From:plain.ics", "-To:out.txt", "-NoCredit:Yes"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.out,
            "Tittel: Grunnlovsdag {fest} \\ \xC3\xA6\xC3\xB8\xC3\xA5\n  \nHvor: Tr\xC3\xB8ndelag "
            "\xF0\x9F\x8E\x89\nStart: 05/17/14\nSlutt: 05/18/14\n");
  const std::string rtf = ReadFile(dir_ / "out.txt");
  EXPECT_NE(rtf.find("Grunnlovsdag \\{fest\\} \\\\ \\u230\\'3f\\u248\\'3f\\u229\\'3f\\par"),
            std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("Tr\\u248\\'3fndelag \\u-10180\\'3f\\u-8311\\'3f\\par"), std::string::npos);
  EXPECT_EQ(rtf.find("vCal converter"), std::string::npos);
  EXPECT_TRUE(rtf.ends_with("\\b Slutt: \\b0 05/18/14\\par\r\n}\r\n"));
}

// Each failure: its message on standard error (nothing in quiet mode), its
// exit code, no window text, and an existing output file left as it was.
TEST_F(Evlora, FailuresReportTheirMessageAndCodeAndLeaveTheOutputAlone) {
  fs::create_directory(dir_ / "folder");
  // A calendar's first line below another is no calendar's.
  WriteFile(dir_ / "notes.txt", "Handleliste\r\nBEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n");
  struct Case {
    std::vector<std::string> args;
    const char* message;
    int code;
  } cases[] = {
      {{"-From:missing.ics", "-To:old.rtf"}, "Can't find inputfile: missing.ics", 1},
      {{"-From:folder", "-To:old.rtf"}, "Can't find inputfile: folder", 1},
      {{"-From:notes.txt", "-To:old.rtf"}, "File: notes.txt is not a valid VCALENDAR file.", 1},
      {{"-From:no-events.ics", "-To:old.rtf", "-OverWrite:Yes"},
       "File: no-events.ics holds no event.",
       1},
      {{"-From:meeting.ics", "-To:old.rtf"},
       "Output file(old.rtf) exists. And parameter '-Overwrite:' not set.",
       3},
      {{"-From:meeting.ics", "-To:nodir/out.rtf"},
       "Output file(nodir/out.rtf) is not a valid filename.",
       3},
      {{"-From:meeting.ics", "-To:folder/"}, "Output file(folder/) is not a valid filename.", 3},
  };
  WriteFile(dir_ / "old.rtf", "old");
  for (const Case& c : cases) {
    for (const bool quiet : {false, true}) {
      std::vector<std::string> args = c.args;
      if (quiet) args.push_back("-quiet:yes");
      SCOPED_TRACE(c.message + std::string(quiet ? " (quiet)" : ""));
      const Result r = Run(args);
      EXPECT_EQ(r.code, c.code);
      EXPECT_EQ(r.err, quiet ? "" : c.message + std::string("\n"));
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(ReadFile(dir_ / "old.rtf"), "old");
      EXPECT_FALSE(fs::exists(dir_ / "nodir"));
    }
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "folder"), fs::directory_iterator()), 0);
}

// An error below the run flow goes to the error report, then the window shows
// what the control holds; quiet mode reports nothing. Code 4 either way.
TEST_F(Evlora, ErrorsWhileSavingEndWithTheErrorCode) {
  fs::create_directory(dir_ / "folder");
  Result r = Run({"-From:meeting.ics", "-To:folder", "-OverWrite:Yes"});
  EXPECT_EQ(r.code, 4);
  EXPECT_TRUE(r.err.starts_with("Cannot create file \"" + (dir_ / "folder").string() + "\". "))
      << r.err;
  EXPECT_EQ(r.out, kSheet);

  r = Run({"-From:meeting.ics", "-To:folder", "-OverWrite:Yes", "-Quiet:Yes"});
  EXPECT_EQ(r.code, 4);
  EXPECT_EQ(r.err + r.out, "");
}

// A line that cannot be read (an impossible date) is a warning; the rest of
// the file converts, an event whose start or end it held without that time.
TEST_F(Evlora, LinesThatCannotBeReadAreWarnedOfAndTheRestConverts) {
  fs::copy(TestData("realworld/exchange-broken-tzid.ics"), dir_ / "exchange.ics");
  const std::string warning = "File: exchange.ics, line 62: Invalid argument to date encode.";
  struct Case {
    std::vector<std::string> args;
    std::string err;
    std::string start;  // what the sheet shows after "Start: "
  } cases[] = {
      {{"-From:exchange.ics", "-NoCredit:Yes"}, warning + "\n", "06/02/20 09:00:00"},
      {{"-From:exchange.ics", "-NoCredit:Yes", "-Event:4"},
       warning + " Event 4 is shown without its start.\n",
       ""},
      {{"-From:-", "-NoCredit:Yes", "-Event:4"},
       "File: standard input, line 62: Invalid argument to date encode. Event 4 is shown "
       "without its start.\n",
       ""},
      {{"-From:bad-date.ics", "-NoCredit:Yes"},
       "File: bad-date.ics, line 4: Invalid argument to date encode. Event 1 is shown without its "
       "start.\n",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const Result r = Run(c.args, {}, (dir_ / "exchange.ics").string());
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, c.err);
    EXPECT_NE(r.out.find("Start: " + c.start + "\n"), std::string::npos) << r.out;
  }
  const Result quiet = Run({"-From:exchange.ics", "-To:out.rtf", "-Quiet:Yes", "-Event:All"});
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.err + quiet.out, "");
  EXPECT_NE(ReadFile(dir_ / "out.rtf").find("Planlegging h"), std::string::npos);
  const Result list = Run({"-From:exchange.ics", "-List:Yes"});
  EXPECT_EQ(list.err, warning + "\n");
  EXPECT_NE(list.out.find("\n4\t\tPlanlegging h"), std::string::npos) << list.out;
}

TEST_F(Evlora, OverWriteReplacesTheFileAndKeepsItsPermissions) {
  WriteFile(dir_ / "old.rtf", "old");
  fs::permissions(dir_ / "old.rtf", fs::perms(0640));
  const Result r = Run({"-From:meeting.ics", "-To:old.rtf", "-OverWrite:Yes", "-Quiet:Yes"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(ReadFile(dir_ / "old.rtf").starts_with("{\\rtf1"));
  EXPECT_EQ(fs::status(dir_ / "old.rtf").permissions(), fs::perms(0640));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 7);
}

TEST_F(Evlora, WithoutQuietTheWindowTextGoesToStandardOutput) {
  const Result r = Run({"-From:meeting.ics", "-To:out.rtf"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, kSheet);
  EXPECT_TRUE(fs::exists(dir_ / "out.rtf"));
}

TEST_F(Evlora, BareFileNameAndUsage) {
  fs::copy(dir_ / "meeting.ics", dir_ / "my meeting.ics");
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int code;
    std::string err = "";
  } cases[] = {
      {{}, Usage(), 0},
      {{"my", "meeting.ics"}, kSheet, 0},     // joined again with one blank
      {{"my ", " meeting.ics"}, Usage(), 2},  // two blanks name no file
      {{"-From:meeting.ics", "-From:"}, Usage(), 2},
      // A quiet run without input opens no window: the usage goes to
      // standard error, at once.
      {{"-Quiet:Yes"}, "", 2, Help()},
      {{"meeting.ics", "-Quiet:Yes"}, "", 2, Help()},  // options join the name
      {{"--help"}, Help(), 0},
      {{"-h"}, Help(), 0},
      {{"--version"}, "evlora 1.0.0\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Result r = Run(c.args);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(Evlora, RtfCanBePipedToStandardOutput) {
  const Result r = Run(
      {"-From:meeting.ics", "-To:/dev/stdout", "-OverWrite:Yes", "-Quiet:Yes", "-NoCredit:Yes"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.starts_with("{\\rtf1\\ansi")) << r.out;
  EXPECT_TRUE(r.out.ends_with("}\r\n"));
}

TEST_F(Evlora, StandardInputAndOutputAreTheStreamsOfAPipe) {
  const std::string file = ReadFile(dir_ / "meeting.ics");
  const Result from_file = Run({"-From:meeting.ics", "-To:file.rtf", "-Quiet:Yes"});
  ASSERT_EQ(from_file.code, 0);
  for (const bool quiet : {true, false}) {
    SCOPED_TRACE(quiet);
    std::vector<std::string> args{"-From:-", "-To:-"};
    if (quiet) args.emplace_back("-Quiet:Yes");
    const Result r = Run(args, {}, "meeting.ics");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, ReadFile(dir_ / "file.rtf"));
    // A pipe shows no window: nothing but the sheet, on standard output.
    EXPECT_EQ(r.err, "");
  }
  struct Case {
    std::vector<std::string> args;
    std::string input;
    int code;
    std::string err;
  } cases[] = {
      {{"-From:-", "-To:-"}, "notes.txt", 1, evlora::NotAVCalendarFile("standard input") + "\n"},
      {{"-From:-", "-To:-"}, "no-events.ics", 1, evlora::NoEventsInFile("standard input") + "\n"},
      {{"-From:-", "-To:-", "-Event:2"},
       "meeting.ics",
       1,
       evlora::NoSuchEvent("standard input", "2", 1) + "\n"},
      {{"-From:-", "-To:-", "-Quiet:Yes"}, "notes.txt", 1, ""},
  };
  fs::copy(dir_ / "meeting.ics", dir_ / "notes.txt");
  {
    std::string text = ReadFile(dir_ / "notes.txt");
    WriteFile(dir_ / "notes.txt", "NOT:" + text);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args) + " < " + c.input);
    const Result r = Run(c.args, {}, c.input);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(Evlora, EventsAreChosenListedOrAllShown) {
  std::string two = ReadFile(dir_ / "meeting.ics");
  const std::size_t begin = two.find("BEGIN:VEVENT"), end = two.find("END:VCALENDAR");
  std::string second = two.substr(begin, end - begin);
  second.replace(second.find("Project review"), 14, "Second {look}");
  two.insert(end, second);
  WriteFile(dir_ / "two.ics", two);

  const std::string list =
      "1\t12/10/13 09:30:00\tProject review\n2\t12/10/13 09:30:00\tSecond {look}\n";
  for (const auto& args : {std::vector<std::string>{"-From:two.ics", "-List:Yes"},
                           std::vector<std::string>{"-From:two.ics", "-List:Yes", "-Quiet:Yes"},
                           std::vector<std::string>{"-From:-", "-list:yes", "-To:x.rtf"}}) {
    SCOPED_TRACE(testing::PrintToString(args));
    const Result r = Run(args, {}, "two.ics");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, list);
    EXPECT_EQ(r.err, "");
  }
  EXPECT_FALSE(fs::exists(dir_ / "x.rtf"));
  // The start as the sheet shows it: in the reader's zone unless -LocalTime:No.
  Result r = Run({"-From:meeting.ics", "-List:Yes"}, {"TZ=UTC"});
  EXPECT_EQ(r.out, "1\t12/10/13 08:30:00\tProject review\n");
  r = Run({"-From:meeting.ics", "-List:Yes", "-LocalTime:No"}, {"TZ=UTC"});
  EXPECT_EQ(r.out, "1\t12/10/13 09:30:00\tProject review\n");

  r = Run({"-From:two.ics", "-Event:2", "-NoCredit:Yes"});
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.out.starts_with("Tittel: Second {look}\n")) << r.out;

  r = Run({"-From:two.ics", "-Event:All", "-To:all.rtf", "-Quiet:Yes"});
  EXPECT_EQ(r.code, 0);
  const std::string rtf = ReadFile(dir_ / "all.rtf");
  EXPECT_NE(rtf.find("10:00:00\\par\r\n\\page\r\n\\b Tittel: \\b0 Second \\{look\\}"),
            std::string::npos)
      << rtf;
  r = Run({"-From:two.ics", "-Event:All"});
  EXPECT_NE(r.out.find("10:00:00\n\nTittel: Second {look}\n"), std::string::npos) << r.out;

  for (const bool quiet : {false, true}) {
    std::vector<std::string> args{"-From:two.ics", "-Event:3", "-To:three.rtf"};
    if (quiet) args.emplace_back("-Quiet:Yes");
    r = Run(args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, quiet ? "" : evlora::NoSuchEvent("two.ics", "3", 2) + "\n");
    EXPECT_FALSE(fs::exists(dir_ / "three.rtf"));
  }
}

TEST_F(Evlora, UnknownOptionsAreReportedUnlessQuiet) {
  Result r = Run({"-From:meeting.ics", "-Form:x", "-NoCredit:Yes", "-Evnt:2"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err,
            "evlora: unknown option -Form:x (ignored)\nevlora: unknown option -Evnt:2 (ignored)\n");
  EXPECT_TRUE(r.out.starts_with("Tittel: Project review\n"));
  r = Run({"-From:meeting.ics", "-Form:x", "-Quiet:Yes"});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.err, "");
}

// A quiet run needs no display and loads no Qt library, even where a display
// is named; the dynamic loader's trace lists every library it opens.
TEST_F(Evlora, QuietConversionLoadsNoQt) {
  const Result r = Run({"-From:meeting.ics", "-To:out.rtf", "-Quiet:Yes"},
                       {"LD_DEBUG=files", "DISPLAY=:4711", "QT_QPA_PLATFORM=xcb"});
  EXPECT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("calling init"), std::string::npos) << "no loader trace";
  EXPECT_EQ(r.err.find("Qt6"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("evlora-qt"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "out.rtf"));
}

// The runs for a terminal or a script never turn to the display, even where
// one is named: their messages go to standard error alone, with the exit
// code they always have.
TEST_F(Evlora, CommandLineRunsShowNoWindowWhereADisplayIsNamed) {
  WriteFile(dir_ / "notes.txt", "NOT:A CALENDAR\r\n");
  const std::string usage = evlora::HelpLines().front();
  const struct {
    std::vector<std::string> args;
    int code;
    std::string err;
  } cases[] = {
      {{"-From:notes.txt", "-List:Yes"}, 1, evlora::NotAVCalendarFile("notes.txt") + "\n"},
      {{"-From:missing.ics", "-List:Yes"}, 1, evlora::CantFindInputFile("missing.ics") + "\n"},
      {{"-From:notes.txt", "-To:-"}, 1, evlora::NotAVCalendarFile("notes.txt") + "\n"},
      {{"-From:meeting.ics", "-To:-", "-Event:3"},
       1,
       evlora::NoSuchEvent("meeting.ics", "3", 1) + "\n"},
      {{"-From:notes.txt", "-Quiet:Yes"}, 1, ""},
      {{"-List:Yes"}, 2, usage},
      {{"-To:-"}, 2, usage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    const Result r = Run(c.args, {"DISPLAY=:4711", "QT_QPA_PLATFORM=xcb"});
    EXPECT_EQ(r.code, c.code);
    // A run that tried the display would say it could not open it.
    if (c.code == 2) {
      EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    } else {
      EXPECT_EQ(r.err, c.err);
    }
    EXPECT_EQ(r.err.find("cannot open"), std::string::npos) << r.err;
  }
}

// The sheet's start line for a calendar of one event, run as a user would.
class EvloraTimes : public Evlora {
 protected:
  std::string StartLine(const std::string& event_lines, const std::vector<std::string>& env,
                        const std::string& zone_block = "",
                        const std::vector<std::string>& options = {}) {
    WriteFile(dir_ / "times.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + zone_block +
                                      "BEGIN:VEVENT\r\n" + event_lines +
                                      "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    std::vector<std::string> args = {"-From:times.ics", "-NoCredit:Yes"};
    args.insert(args.end(), options.begin(), options.end());
    const Result r = Run(args, env);
    EXPECT_EQ(r.code, 0) << r.err;
    const std::size_t start = r.out.find("Start: ");
    return start == std::string::npos ? r.out
                                      : r.out.substr(start, r.out.find('\n', start) - start);
  }
};

// Start and end in the reader's zone, whichever way the file names the zone
// they were written in; shown as written where it names none that is known.
TEST_F(EvloraTimes, ShowsTimesAtTheReadersHour) {
  const std::string us_eastern =
      "BEGIN:VTIMEZONE\r\nTZID:Custom Eastern\r\n"
      "BEGIN:STANDARD\r\nDTSTART:20071104T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
      "TZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nEND:STANDARD\r\n"
      "BEGIN:DAYLIGHT\r\nDTSTART:20070311T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
      "TZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n";
  struct Case {
    const char* line;
    const char* tz;
    const char* start;
    std::string zone_block = "";
  } cases[] = {
      {"DTSTART:20200904T084500Z", "Europe/Oslo", "09/04/20 10:45:00"},
      {"DTSTART:20240101T120000Z", "Europe/Oslo", "01/01/24 13:00:00"},
      {"DTSTART;TZID=Europe/London:20241023T150000", "Europe/Oslo", "10/23/24 16:00:00"},
      {"DTSTART;TZID=/softwarestudio.org/Tzfile/America/Chicago:20240115T090000", "Europe/Oslo",
       "01/15/24 16:00:00"},
      {"DTSTART;TZID=\"W. Europe Standard Time\":20131210T093000", "Europe/Oslo",
       "12/10/13 09:30:00"},
      {"DTSTART;TZID=\"W. Europe Standard Time\":20131210T093000", "Europe/London",
       "12/10/13 08:30:00"},
      // The file's own zone, on both sides of its daylight-saving switches.
      {"DTSTART;TZID=Custom Eastern:20240305T090000", "UTC", "03/05/24 14:00:00", us_eastern},
      {"DTSTART;TZID=Custom Eastern:20240320T090000", "UTC", "03/20/24 13:00:00", us_eastern},
      {"DTSTART;TZID=Custom Eastern:20241101T090000", "UTC", "11/01/24 13:00:00", us_eastern},
      {"DTSTART;TZID=Custom Eastern:20241104T090000", "UTC", "11/04/24 14:00:00", us_eastern},
      {"DTSTART;TZID=Custom Eastern:20241104T090000", "UTC", "11/04/24 09:00:00"},  // no block
      // A Windows display name without a block: the zone its place names.
      {"DTSTART;TZID=\"(GMT+01.00) Amsterdam\":20241104T090000", "UTC", "11/04/24 08:00:00"},
      {"DTSTART;TZID=\"(GMT+01.00) Atlantis\":20241104T090000", "UTC", "11/04/24 09:00:00"},
      {"DTSTART:20241104T090000", "UTC", "11/04/24 09:00:00"},
      {"DTSTART;VALUE=DATE:20241104", "America/New_York", "11/04/24"},
      {"DTSTART:20241103T230000Z", "Europe/Oslo", "11/04/24"},  // local midnight: the date only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line) + " in " + c.tz);
    EXPECT_EQ(StartLine(c.line, {std::string("TZ=") + c.tz}, c.zone_block),
              std::string("Start: ") + c.start);
  }
}

TEST_F(EvloraTimes, LocalTimeNoShowsTimesAsWritten) {
  const std::string event = "DTSTART:20240101T120000Z\r\nDTEND:20240101T130000Z";
  EXPECT_EQ(StartLine(event, {}, "", {"-LocalTime:No"}), "Start: 01/01/24 12:00:00");
  EXPECT_EQ(StartLine(event, {}, "", {"-localtime:no", "-LocalTime:Yes"}),
            "Start: 01/01/24 12:00:00");
  EXPECT_EQ(StartLine(event, {}, "", {"-LocalTime:Nope"}), "Start: 01/01/24 13:00:00");
  const Result r = Run({"-From:times.ics", "-LocalTime:NO", "-NoCredit:Yes"});
  EXPECT_TRUE(r.out.ends_with("Start: 01/01/24 12:00:00\nSlutt: 01/01/24 13:00:00\n")) << r.out;
}

// The locale's CLDR formats, chosen by LC_ALL, LC_TIME, LANG in that order,
// without any glibc locale installed.
TEST_F(EvloraTimes, DatesFollowTheUsersLocale) {
  const std::string event = "DTSTART:20131210T093000";
  struct Case {
    std::vector<std::string> env;
    const char* start;
  } cases[] = {
      {{"LC_ALL=nb_NO.UTF-8"}, "10.12.2013 09:30:00"},
      {{"LC_ALL=de_DE.UTF-8"}, "10.12.13 09:30:00"},
      {{"LC_ALL=en_US.UTF-8"}, "12/10/13 9:30:00 AM"},
      {{"LC_ALL=en_GB.UTF-8"}, "10/12/2013 09:30:00"},
      {{"LC_ALL=C"}, "12/10/13 09:30:00"},
      {{"LC_ALL=", "LC_TIME=nb_NO.UTF-8", "LANG=en_US.UTF-8"}, "10.12.2013 09:30:00"},
      {{"LC_ALL=", "LANG=en_GB.UTF-8"}, "10/12/2013 09:30:00"},
      {{"LC_ALL=POSIX", "LANG=nb_NO.UTF-8"}, "12/10/13 09:30:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.env));
    EXPECT_EQ(StartLine(event, c.env), std::string("Start: ") + c.start);
  }
}

// What a quiet conversion loads beyond the program: no library for floating,
// UTC or named zones in any locale (the C library reads a zone's file), so
// never ICU or date/tz.
TEST_F(Evlora, QuietConversionLoadsNoLibraryForDatesOrZones) {
  struct Case {
    const char* line;
    const char* locale;
  } cases[] = {
      {"DTSTART:20131210T093000", "LC_ALL=C"},
      {"DTSTART:20131210T093000Z", "LC_ALL=nb_NO.UTF-8"},
      {"DTSTART;TZID=Europe/London:20131210T093000", "LC_ALL=en_US.UTF-8"},
      {"DTSTART;TZID=W. Europe Standard Time:20131210T093000", "LANG=de_DE.UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteFile(dir_ / "zone.ics", std::string("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n") + c.line +
                                     "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    const Result r = Run({"-From:zone.ics", "-To:zone.rtf", "-Quiet:Yes", "-OverWrite:Yes"},
                         {"LD_DEBUG=files", c.locale});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.err.find("calling init"), std::string::npos) << "no loader trace";
    EXPECT_EQ(r.err.find("libicu"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("libdate-tz"), std::string::npos) << r.err;
  }
}

}  // namespace
