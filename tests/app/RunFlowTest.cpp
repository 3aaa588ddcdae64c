/*
 * Drives the program end to end through evlora::Run with a recording GUI backend, then checks exit
 * codes, the log of what was shown and the files written. The backend logs every message box,
 * dialog and window it is asked for, and it answers from scripted values. The RunFlow fixture
 * builds a fresh backend and TApplication on each RunWith call, so every run starts with no main
 * form and its own answers. The `shown` log lives in the fixture and keeps growing across runs
 * until a test clears it. Other tests call Convert, ConvertQuietly and EventList directly to check
 * how one event, a chosen event or all events render, and that a quiet run's file matches the
 * window run's document.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "ScopedEnvironment.h"
#include "TestSupport.h"
#include "Unit1/FileNames.h"
#include "Unit1/RunFlow.h"
#include "Unit1/Texts.h"
#include "classlib/Files.h"
#include "classlib/Streams.h"
#include "gui/Backend.h"
#include "gui/Forms.h"
#include "sheet/RichEdit.h"
#include "sheet/Rtf.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

// What the backend was asked to show, one entry per message box or window;
// while the window shows, `user` acts on it, and a save dialog answers
// `save_as` (nullopt: cancelled).
struct TShown : gui::TBackend {
  // Points at the fixture's vector rather than owning one: the backend is moved into the
  // application and destroyed with it when RunWith returns, but the log must outlive the run so
  // the test can inspect it.
  std::vector<std::string>* shown;
  // Called from inside ShowForm, so everything the scripted user does happens while the window
  // shows and before Run returns; when empty, the window is only logged.
  std::function<void(gui::TForm&)> user;
  std::optional<std::string> save_as;
  std::optional<std::string> open;         // the open dialog's answer
  std::vector<gui::TModalResult> answers;  // to Yes/No/Cancel, in turn
  // The event chooser's answer to the rows it lists.
  std::function<std::optional<std::size_t>(const std::vector<gui::TChoiceRow>&)> choose;
  explicit TShown(std::vector<std::string>* to) : shown(to) {}
  gui::TModalResult AskYesNoCancel(std::string_view, std::string_view text) override {
    shown->push_back("question: " + std::string(text));
    // Answers are consumed front first; once the list is used up, every further question is
    // answered Cancel.
    const gui::TModalResult answer = answers.empty() ? gui::mrCancel : answers.front();
    if (!answers.empty()) answers.erase(answers.begin());
    return answer;
  }
  // The logged folder lets tests check which folder the program proposes; with no calendar loaded
  // it is empty, giving "open dialog: " with nothing after it.
  std::optional<std::string> AskOpenFileName(std::string_view, std::string_view folder) override {
    shown->push_back("open dialog: " + std::string(folder));
    return open;
  }
  std::optional<std::size_t> AskEvent(std::string_view,
                                      const std::vector<gui::TChoiceRow>& rows) override {
    shown->push_back("chooser");
    // Without a scripted chooser the dialog counts as cancelled.
    return choose ? choose(rows) : std::nullopt;
  }
  void MessageBox(std::string_view, std::string_view text, bool error_icon) override {
    // The prefix records which icon the program asked for, so a log comparison tells error boxes
    // from plain messages.
    shown->push_back((error_icon ? "error: " : "message: ") + std::string(text));
  }
  void ShowForm(gui::TForm& form) override {
    // Logged before the user script runs, so "window" comes before any dialog the script triggers.
    shown->push_back("window");
    if (user) user(form);
  }
  std::optional<std::string> AskSaveFileName(std::string_view,
                                             std::string_view suggested) override {
    // The suggested name is logged in full, which is how tests check both the proposed folder and
    // the proposed file name.
    shown->push_back("save dialog: " + std::string(suggested));
    return save_as;
  }
};

// A calendar of `count` events "Event 1", "Event 2", ...
std::string Calendar(int count) {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  for (int i = 1; i <= count; ++i) {
    const std::string n = std::to_string(i);
    // The day is made by appending n to "2013121", so event 1 falls on 11 December and event 3 on
    // 13 December; only counts up to 9 give an eight-digit date.
    text += "BEGIN:VEVENT\r\nSUMMARY:Event " + n + "\r\nDTSTART:2013121" + n +
            "T093000\r\nDTEND:2013121" + n + "T100000\r\nEND:VEVENT\r\n";
  }
  return text + "END:VCALENDAR\r\n";
}

// Each test gets its own TempDir for outputs; `input` is the one-event example calendar whose
// sheet starts with the "Project review" title.
struct RunFlow : ::testing::Test {
  TempDir dir;
  const std::string input = ExampleFile("meeting.ics");
  std::vector<std::string> shown;

  // Runs the program on `params`; `window` tells whether it built the main
  // window; `user` acts on the window while it shows.
  int RunWith(
      std::vector<std::string> params, bool* window = nullptr,
      std::function<void(gui::TForm&)> user = {}, std::optional<std::string> save_as = std::nullopt,
      std::vector<gui::TModalResult> answers = {}, std::optional<std::string> open = std::nullopt,
      std::function<std::optional<std::size_t>(const std::vector<gui::TChoiceRow>&)> choose = {}) {
    // A new backend per call keeps the answers and user scripts of one run from reaching the next;
    // only `shown` is shared.
    auto backend = std::make_unique<TShown>(&shown);
    backend->choose = std::move(choose);
    backend->user = std::move(user);
    backend->save_as = std::move(save_as);
    backend->answers = std::move(answers);
    backend->open = std::move(open);
    // The application takes ownership of the backend; `params` are the command-line arguments Run
    // parses.
    gui::TApplication app(std::move(params), "evlora", std::move(backend));
    const int code = evlora::Run(app);
    // Read after Run returns, while `app` still exists; MainForm is non-null only when the run
    // created the main window.
    if (window) *window = app.MainForm() != nullptr;
    return code;
  }
};

TEST_F(RunFlow, AQuietRunBuildsNoWindowAndSavesWhatTheWindowRunSaves) {
  // Starts true so that the quiet run must actively report that no window was built.
  bool window = true;
  EXPECT_EQ(RunWith({"-From:" + input, "-To:" + dir / "quiet.rtf", "-Quiet:Yes"}, &window),
            kExitOk);
  EXPECT_FALSE(window);
  EXPECT_TRUE(shown.empty());
  // The same input is converted again with the window shown and no user actions.
  EXPECT_EQ(RunWith({"-From:" + input, "-To:" + dir / "window.rtf"}, &window), kExitOk);
  EXPECT_TRUE(window);
  EXPECT_EQ(shown, std::vector<std::string>{"window"});
  // The quiet file and the window run's file must be byte-identical.
  EXPECT_EQ(ReadFile(dir / "quiet.rtf"), ReadFile(dir / "window.rtf"));
}

TEST_F(RunFlow, EarlyEndsShowTheirMessageUnlessQuietAndNeverTheWindow) {
  WriteFile(dir / "exists.rtf", "old");
  WriteFile(dir / "notes.txt", "NOT:A CALENDAR\r\n");
  const std::string missing = dir / "missing.ics";
  // Each case runs twice, with and without -Quiet:Yes: quiet runs must log nothing, while other
  // runs show exactly one plain message, never an error box and never the window.
  struct Case {
    std::vector<std::string> params;
    int code;
    std::string message;
  } cases[] = {
      {{"-From:" + missing}, kExitBadInput, CantFindInputFile(missing)},
      {{"-From:" + dir / "notes.txt"}, kExitBadInput, NotAVCalendarFile(dir / "notes.txt")},
      {{"-From:" + input, "-To:" + dir / "exists.rtf"},
       kExitBadOutput,
       OutputFileExists(dir / "exists.rtf")},
      {{"-From:" + input, "-To:" + dir / "no/such/dir.rtf"},
       kExitBadOutput,
       OutputFileNotValid(dir / "no/such/dir.rtf")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    for (const bool quiet : {false, true}) {
      shown.clear();
      std::vector<std::string> params = c.params;
      // Added at the end of the case's own parameters.
      if (quiet) params.emplace_back("-Quiet:Yes");
      EXPECT_EQ(RunWith(params), c.code);
      EXPECT_EQ(shown, quiet ? std::vector<std::string>{}
                             : std::vector<std::string>{"message: " + c.message});
    }
  }
  // The existing-output case ran twice, and neither run may have touched the file.
  EXPECT_EQ(ReadFile(dir / "exists.rtf"), "old");
}

TEST_F(RunFlow, WithoutAnInputFileTheWindowShowsTheUsageUnlessQuiet) {
  bool window = false;
  // Without -From the window still opens and shows the usage text, but the exit code reports that
  // there was no usable input.
  EXPECT_EQ(RunWith({"-To:" + dir / "out.rtf"}, &window), kExitNoUsableInput);
  EXPECT_TRUE(window);
  EXPECT_EQ(shown, std::vector<std::string>{"window"});
  shown.clear();
  // Quiet with no input ends without a window or a message.
  EXPECT_EQ(RunWith({"-Quiet:Yes"}, &window), kExitNoUsableInput);
  EXPECT_FALSE(window);
  EXPECT_TRUE(shown.empty());
}

TEST(Convert, RendersIntoTheGivenDocumentAndReturnsNoStop) {
  vcal::TvCalendar calendar(nullptr);
  gui::TRichEdit document(nullptr);
  TRunOptions options;
  options.NoCredit = true;
  // A default TDateFormats gives dd.MM.yyyy dates; NoCredit leaves out only the closing credit.
  const std::optional<TStop> stop =
      Convert(ExampleFile("meeting.ics"), options, calendar, document, TDateFormats{});
  // No stop means the conversion went through; the calendar passed in is filled as it runs, which
  // is why its event count can be checked afterwards.
  EXPECT_FALSE(stop.has_value());
  EXPECT_EQ(calendar.vEvents().Count(), 1);
  ASSERT_GT(document.Lines().Count(), 0);
  EXPECT_EQ(document.Lines()[0], "Tittel: Project review");
}

TEST(Convert, RendersTheChosenEventOrEveryOneWithPageBreaks) {
  TempDir dir;
  const std::string input = dir / "three.ics";
  WriteFile(input, Calendar(3));
  // An empty Event renders event 1, a number renders that event counting from 1, "all" renders
  // every event, and a number past the end, zero or text stops with NoSuchEvent, naming the value
  // given and the event count.
  struct Case {
    std::string event;
    std::vector<std::string> titles;  // the "Tittel: " lines, in order
    std::string stop;
  } cases[] = {
      {"", {"Tittel: Event 1"}, ""},
      {"2", {"Tittel: Event 2"}, ""},
      {"3", {"Tittel: Event 3"}, ""},
      {"all", {"Tittel: Event 1", "Tittel: Event 2", "Tittel: Event 3"}, ""},
      {"4", {}, NoSuchEvent(input, "4", 3)},
      {"0", {}, NoSuchEvent(input, "0", 3)},
      {"x", {}, NoSuchEvent(input, "x", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    vcal::TvCalendar calendar(nullptr);
    gui::TRichEdit document(nullptr);
    TRunOptions options;
    options.Event = c.event;
    const std::optional<TStop> stop = Convert(input, options, calendar, document, TDateFormats{});
    // A missing stop compares as an empty message, which matches the cases that expect success.
    EXPECT_EQ(stop ? stop->Message : "", c.stop);
    if (stop) {
      // Every NoSuchEvent stop carries kExitBadInput; nothing is rendered, so the document checks
      // are skipped.
      EXPECT_EQ(stop->ExitCode, kExitBadInput);
      continue;
    }
    std::vector<std::string> titles;
    int page_breaks = 0, credits = 0;
    for (const gui::TParagraph& p : document.Paragraphs()) {
      const std::string text = p.Text();
      if (text.starts_with("Tittel: ")) titles.push_back(text);
      if (text.starts_with("vCal converter")) ++credits;
      // Page-break paragraphs must be empty, and there is one fewer than the events rendered:
      // "all" with three events gives two breaks, a single event none.
      if (p.PageBreak) {
        ++page_breaks;
        EXPECT_EQ(text, "");
      }
    }
    EXPECT_EQ(titles, c.titles);
    EXPECT_EQ(page_breaks, static_cast<int>(c.titles.size()) - 1);
    // Credit is on by default here, and it appears once even when all events are rendered, not
    // once per event.
    EXPECT_EQ(credits, 1);
  }
}

// A quiet run writes its sheet while rendering it, in pieces; the file is the
// document a window run renders, written whole. Long enough for many pieces,
// with text beyond ASCII, a link and a cancelled event.
TEST(ConvertQuietly, WritesTheSheetTheWindowRunRenders) {
  // 3000 events make the RTF much longer than four write pieces; every seventh event is cancelled,
  // and each has non-ASCII text and a conference link.
  TempDir dir;
  const std::string input = dir / "many.ics";
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
  for (int i = 1; i <= 3000; ++i) {
    const std::string n = std::to_string(i);
    text += "BEGIN:VEVENT\r\nSUMMARY:M\u00f8te " + n +
            " \u4f1a\u8b70\r\nDESCRIPTION:Linje 1\\nLinje " + n + "\r\nLOCATION:Rom " + n +
            "\r\nDTSTART:20131211T093000Z\r\nDURATION:PT1H\r\n" +
            "CONFERENCE:https://example.com/m/" + n + "\r\n" +
            (i % 7 == 0 ? "STATUS:CANCELLED\r\n" : "") + "END:VEVENT\r\n";
  }
  WriteFile(input, text + "END:VCALENDAR\r\n");
  // All four combinations are run, because both Details and NoCredit change the rendered document
  // and so the bytes written.
  for (const bool details : {false, true}) {
    for (const bool no_credit : {false, true}) {
      SCOPED_TRACE(std::to_string(details) + std::to_string(no_credit));
      TRunOptions options;
      options.Event = "All";
      options.Details = details;
      options.NoCredit = no_credit;
      vcal::TvCalendar calendar(nullptr);
      gui::TRichEdit document(nullptr);
      // Set the same on both documents; the reference RTF below is written with the same font
      // name.
      document.SetFont({"Tahoma", 8});
      ASSERT_FALSE(Convert(input, options, calendar, document, TDateFormats{}));
      // The reference is the whole document Convert rendered, written out in one call.
      const std::string whole = gui::WriteRtf(document.Paragraphs(), "Tahoma");
      // Makes sure the sheet spans several pieces, so the joins between pieces are really
      // exercised.
      ASSERT_GT(whole.size(), 4 * gui::TRtfWriter::kPiece);
      // The link and the cancelled marker appear only when Details is on.
      EXPECT_EQ(whole.find("HYPERLINK") != std::string::npos, details);
      EXPECT_EQ(whole.find("AVLYST") != std::string::npos, details);

      options.OutputPath = dir / "quiet.rtf";
      // One output path is reused across the four iterations, so each later run must overwrite the
      // earlier file.
      options.OverWrite = true;
      vcal::TvCalendar quiet_calendar(nullptr);
      gui::TRichEdit quiet_document(nullptr);
      quiet_document.SetFont({"Tahoma", 8});
      ASSERT_EQ(ConvertQuietly(input, options, quiet_calendar, quiet_document, TDateFormats{}),
                kExitOk);
      // Compared with EXPECT_TRUE rather than EXPECT_EQ, so a mismatch does not print megabytes of
      // RTF.
      EXPECT_TRUE(ReadFile(options.OutputPath) == whole);
      // Saving the rendered document's lines must also give exactly the one-shot writer's bytes.
      document.Lines().SaveToFile(dir / "saved.rtf");
      EXPECT_TRUE(ReadFile(dir / "saved.rtf") == whole);
    }
  }
}

TEST(EventList, OneLinePerEventWithNumberStartAndTitle) {
  vcal::TvCalendar calendar(nullptr);
  // Loaded from a stream, not a file: event 1 starts on 11 December, event 2 on 12 December, both
  // at 09:30.
  classlib::TMemoryStream stream(Calendar(2));
  calendar.LoadFromStream(stream);
  // An escaped newline in a title becomes a space, which keeps each event on one tab-separated
  // line.
  calendar.vEvents()[1].SetSummary("Two\\nlines");
  EXPECT_EQ(EventList(calendar, TDateFormats{}, true),
            "1\t11.12.2013 09:30:00\tEvent 1\n"
            "2\t12.12.2013 09:30:00\tTwo lines\n");
  // A cancelled event says so after its title; so do all of a calendar
  // that cancels.
  calendar.vEvents()[0].SetCancelled(true);
  // A cancelled event gets the marker after its title.
  EXPECT_EQ(EventList(calendar, TDateFormats{}, true),
            "1\t11.12.2013 09:30:00\tEvent 1 AVLYST\n"
            "2\t12.12.2013 09:30:00\tTwo lines\n");
  // METHOD:CANCEL on the calendar marks every event as cancelled, including one whose own status
  // is not cancelled.
  calendar.SetMethod("CANCEL");
  EXPECT_EQ(EventList(calendar, TDateFormats{}, true),
            "1\t11.12.2013 09:30:00\tEvent 1 AVLYST\n"
            "2\t12.12.2013 09:30:00\tTwo lines AVLYST\n");
}

TEST_F(RunFlow, CtrlSSavesTheSheetAsShownToTheOutputPath) {
  const std::string out = dir / "out.rtf";
  // Acts as the user: types at the start of the sheet, then presses Ctrl+S by calling the form's
  // OnSave handler directly.
  const auto edit_and_save = [](gui::TForm& form) {
    gui::TRichEdit& edit = *form.Controls()[0];
    edit.SetSelStart(0);
    edit.SetSelText("Edited ");
    form.OnSave(&form);
  };
  EXPECT_EQ(RunWith({"-From:" + input, "-To:" + out}, nullptr, edit_and_save), kExitOk);
  EXPECT_EQ(shown, std::vector<std::string>{"window"});
  // The file holds the edited text, not a fresh render of the calendar.
  EXPECT_NE(ReadFile(out).find("Edited Tittel: "), std::string::npos) << ReadFile(out);

  // An output file the run did not write stays unless -OverWrite:Yes.
  shown.clear();
  WriteFile(out, "old");
  // Without -From the window shows the usage text; saving it over an existing output file is
  // refused with OutputFileExists, and the file keeps its content.
  EXPECT_EQ(RunWith({"-To:" + out}, nullptr, edit_and_save), kExitNoUsableInput);
  EXPECT_EQ(shown, (std::vector<std::string>{"window", "message: " + OutputFileExists(out)}));
  EXPECT_EQ(ReadFile(out), "old");
  shown.clear();
  // With -OverWrite:Yes the edited usage sheet replaces the old file; the sheet's first line
  // begins with the program's name.
  EXPECT_EQ(RunWith({"-To:" + out, "-OverWrite:Yes"}, nullptr, edit_and_save), kExitNoUsableInput);
  EXPECT_TRUE(ReadFile(out).find("Edited Evlora - ") != std::string::npos) << ReadFile(out);
}

TEST_F(RunFlow, CtrlSWithoutAnOutputPathAsksWhereAndSavesThereFromThenOn) {
  const std::string chosen = dir / "chosen.rtf";
  // Two saves in one run: the first asks where to save, the second reuses that path, so the line
  // added in between reaches the file.
  const auto save_twice = [](gui::TForm& form) {
    form.OnSave(&form);
    form.Controls()[0]->Lines().Add("more");
    form.OnSave(&form);
  };
  // The calendar's name and folder are proposed, not the current folder.
  const std::string proposed =
      "save dialog: " + classlib::ExpandFileName(ExampleFile("meeting.rtf"));
  // The dialog answers `chosen`, and the log shows a single save dialog even though OnSave ran
  // twice.
  EXPECT_EQ(RunWith({"-From:" + input}, nullptr, save_twice, chosen), kExitOk);
  EXPECT_EQ(shown, (std::vector<std::string>{"window", proposed}));
  EXPECT_NE(ReadFile(chosen).find("more"), std::string::npos);

  shown.clear();
  // A cancelled dialog remembers no path, so the second save asks again with the same proposal.
  EXPECT_EQ(RunWith({"-From:" + input}, nullptr, save_twice, std::nullopt), kExitOk);
  EXPECT_EQ(shown, (std::vector<std::string>{"window", proposed, proposed}));
}

TEST_F(RunFlow, ADroppedCalendarIsShownWithTheRunsOptionsAndNotSaved) {
  const std::string three = dir / "three.ics";
  WriteFile(three, Calendar(3));
  WriteFile(dir / "notes.txt", "NOT:A CALENDAR\r\n");
  const std::string out = dir / "out.rtf";
  std::vector<std::string> seen;
  // Drops a file that is not a calendar, then the three-event calendar, recording the sheet's
  // first line after each drop.
  const auto drop = [&](gui::TForm& form) {
    for (const std::string& file : {dir / "notes.txt", three}) {
      form.OnDropFile(&form, file);
      seen.push_back(form.Controls()[0]->Lines()[0]);
    }
  };
  // -Event:2 on a one-event calendar stops before any window opens, so the drop script never runs.
  EXPECT_EQ(RunWith({"-From:" + input, "-To:" + out, "-Event:2"}, nullptr, drop), kExitBadInput);
  EXPECT_EQ(shown, (std::vector<std::string>{"message: " + NoSuchEvent(input, "2", 1)}));

  shown.clear();
  EXPECT_EQ(RunWith({"-From:" + three, "-To:" + out, "-Event:3"}, nullptr, drop), kExitOk);
  // The failed drop shows a plain message and keeps the sheet; the dropped three.ics is rendered
  // with the run's -Event:3, so both recorded lines show event 3.
  EXPECT_EQ(shown, (std::vector<std::string>{"window",
                                             "message: " + NotAVCalendarFile(dir / "notes.txt")}));
  EXPECT_EQ(seen, (std::vector<std::string>{"Tittel: Event 3", "Tittel: Event 3"}));
  // This run's -To file, checked at the end for traces of the calendar dropped in the next run.
  const std::string saved = ReadFile(out);
  // The dropped file is shown, not saved: Ctrl+S then asks where.
  shown.clear();
  seen.clear();
  const auto drop_and_save = [&](gui::TForm& form) {
    form.OnDropFile(&form, input);
    seen.push_back(form.Controls()[0]->Lines()[0]);
    form.OnSave(&form);
  };
  EXPECT_EQ(RunWith({"-From:" + three, "-To:" + out, "-OverWrite:Yes"}, nullptr, drop_and_save),
            kExitOk);
  EXPECT_EQ(seen, std::vector<std::string>{"Tittel: Project review"});
  // Saving the dropped sheet proposes the dropped file's name and folder instead of the -To path;
  // the dialog is left unanswered, so nothing is written.
  EXPECT_EQ(shown,
            (std::vector<std::string>{
                "window", "save dialog: " + classlib::ExpandFileName(ExampleFile("meeting.rtf"))}));
  // The -To file holds what the run wrote from its -From calendar, not the dropped meeting.
  EXPECT_NE(ReadFile(out).find("Event 1"), std::string::npos);
  EXPECT_EQ(saved.find("Project review"), std::string::npos);
}

// The menu item of `form` whose caption starts or ends with `caption`.
const gui::TMenuItem& Item(const gui::TForm& form, std::string_view caption) {
  // Returns the first match in menu order; matching the end of a caption finds event items by
  // their title, such as "   Event 2", and a caption with no match throws and fails the calling
  // test.
  for (const gui::TMenu& menu : form.Menus) {
    for (const gui::TMenuItem& item : menu.Items) {
      if (item.Caption.starts_with(caption) || item.Caption.ends_with(caption)) return item;
    }
  }
  throw std::runtime_error("no menu item " + std::string(caption));
}

TEST_F(RunFlow, TheEventMenuMovesBetweenEventsAndTheStatusLineSaysWhere) {
  const std::string three = dir / "three.ics";
  WriteFile(three, Calendar(3));
  std::vector<std::string> seen;
  // Records the sheet's first line and the status text after each click; the status is the file
  // name, three spaces, then the position.
  const auto move = [&](gui::TForm& form) {
    const auto look = [&] {
      seen.push_back(form.Controls()[0]->Lines()[0] + " | " + form.StatusText);
    };
    look();
    // Next past the last event stays put, All shows every event, Previous from All goes to event
    // 1, and an event's own menu item jumps straight to it.
    for (const char* caption : {"&Next", "&Next", "&Next", "&All", "&Previous", "   Event 2"}) {
      Item(form, caption).OnClick();
      look();
    }
  };
  EXPECT_EQ(RunWith({"-From:" + three}, nullptr, move), kExitOk);
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Tittel: Event 1 | three.ics   Event 1 of 3",
                      "Tittel: Event 2 | three.ics   Event 2 of 3",
                      "Tittel: Event 3 | three.ics   Event 3 of 3",
                      "Tittel: Event 3 | three.ics   Event 3 of 3",  // no event after the last
                      "Tittel: Event 1 | three.ics   All 3 events",
                      "Tittel: Event 1 | three.ics   Event 1 of 3",
                      "Tittel: Event 2 | three.ics   Event 2 of 3",
                  }));
  EXPECT_EQ(shown, std::vector<std::string>{"window"});
}

// A dropped file that shows no sheet changes nothing: the event menu still
// moves between the events of the sheet shown.
TEST_F(RunFlow, AFailedDropLeavesTheEventsOfTheSheetShown) {
  const std::string three = dir / "three.ics";
  WriteFile(three, Calendar(3));
  // A calendar with no events: dropping it shows NoEventsInFile and must leave the events the menu
  // moves through as they were.
  WriteFile(dir / "empty.ics", "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n");
  std::vector<std::string> seen;
  const auto drop = [&](gui::TForm& form) {
    form.OnDropFile(&form, dir / "empty.ics");
    // Next still moves from event 1 to event 2 of three.ics.
    Item(form, "&Next").OnClick();
    seen.push_back(form.Controls()[0]->Lines()[0] + " | " + form.StatusText);
  };
  EXPECT_EQ(RunWith({"-From:" + three}, nullptr, drop), kExitOk);
  EXPECT_EQ(shown,
            (std::vector<std::string>{"window", "message: " + NoEventsInFile(dir / "empty.ics")}));
  EXPECT_EQ(seen, std::vector<std::string>{"Tittel: Event 2 | three.ics   Event 2 of 3"});
}

// An end the file wrote in a form that cannot be read is left out of every
// sheet of its event, not only the first one shown: no end is made from the
// start in its place.
TEST_F(RunFlow, MovingToAnEventLeavesOutTheTimesItsFileBroke) {
  const std::string broken = dir / "broken.ics";
  std::string text = Calendar(2);
  // Changes event 2's end to month 13, which cannot be read; 14 is the length of "DTEND:20131212",
  // the text that is replaced.
  text.replace(text.find("DTEND:20131212"), 14, "DTEND:20131312");
  WriteFile(broken, text);
  std::vector<std::string> ends;
  const auto move = [&](gui::TForm& form) {
    for (const char* caption : {"&Next", "&All"}) {
      Item(form, caption).OnClick();
      for (int i = 0; i < form.Controls()[0]->Lines().Count(); ++i) {
        const std::string line = form.Controls()[0]->Lines()[i];
        // A bare "Slutt: " line means no end was shown.
        if (line.starts_with("Slutt: ")) ends.push_back(line == "Slutt: " ? "none" : "an end");
      }
    }
  };
  EXPECT_EQ(RunWith({"-From:" + broken}, nullptr, move), kExitOk);
  // Event 2 alone, then all: event 1 with its end, event 2 without.
  EXPECT_EQ(ends, (std::vector<std::string>{"none", "an end", "none"}));
}

// 45 events in one year, the file out of order: the menu lists twenty of
// them by date, and Choose... lists all in order of start and shows the one
// chosen, asking first about unsaved edits.
TEST_F(RunFlow, TheEventMenuListsTwentyEventsAndChooseFindsAnyOther) {
  const std::string many = dir / "many.ics";
  std::string text = "BEGIN:VCALENDAR\r\n";
  for (int i = 1; i <= 45; ++i) {
    // Because 7 and 45 share no factor, i*7 mod 45 takes each value once, so days 1 to 45 each
    // occur once, out of file order; i = 13 gives 91 mod 45 = 1, which is day 2.
    const int day = 1 + (i * 7) % 45;  // every day from 1 to 45 once
    char start[32];
    // Day d becomes month 1 + d/28 and day 1 + d%28: day 26 is 27 January, day 28 is 1 February.
    std::snprintf(start, sizeof start, "2013%02d%02dT093000", 1 + day / 28, 1 + day % 28);
    // The ampersand in each title checks how captions, chooser rows and sheet lines treat it.
    text += "BEGIN:VEVENT\r\nSUMMARY:Talk " + std::to_string(i) + " & more\r\nDTSTART:" + start +
            "\r\nEND:VEVENT\r\n";
  }
  WriteFile(many, text + "END:VCALENDAR\r\n");
  std::vector<std::string> captions, titles;
  std::string shortcut, first;
  const auto look = [&](gui::TForm& form) {
    // Menu 1 is the event menu; its captions are recorded before anything changes.
    for (const gui::TMenuItem& item : form.Menus.at(1).Items) captions.push_back(item.Caption);
    shortcut = form.Menus.at(1).Items.back().ShortCut;
    // Marks the sheet as edited so that each Choose asks about unsaved changes.
    form.Modified = true;
    Item(form, "&Choose").OnClick();  // the question is cancelled: the sheet stays
    Item(form, "&Choose").OnClick();
    first = form.Controls()[0]->Lines()[0];
  };
  const auto choose = [&](const std::vector<gui::TChoiceRow>& rows) {
    titles.clear();
    for (const gui::TChoiceRow& row : rows) titles.push_back(row.Title);
    // Always picks row 1, the second event by start date.
    return std::optional<std::size_t>(1);
  };
  // -LocalTime:No keeps the 09:30 in the captions independent of this machine's zone; the two
  // answers are Cancel, then No.
  EXPECT_EQ(RunWith({"-From:" + many, "-LocalTime:No"}, nullptr, look, std::nullopt,
                    {gui::mrCancel, gui::mrNo}, std::nullopt, choose),
            kExitOk);
  // Twenty event items sit between four leading and two trailing items, the last of which is
  // Choose.
  ASSERT_EQ(captions.size(), 4u + 20u + 2u);
  // Today is long after 2013: the last twenty, from day 26 (Talk 10) on.
  // The date as this machine's regional settings write 27 January 2013.
  EXPECT_TRUE(captions[4].ends_with(" 09:30:00   Talk 10 && more")) << captions[4];
  EXPECT_NE(captions[4].find("27"), std::string::npos) << captions[4];
  EXPECT_EQ(captions.back(), "&Choose\xE2\x80\xA6");
  // Choose carries the Ctrl+E shortcut.
  EXPECT_EQ(shortcut, "Ctrl+E");
  ASSERT_EQ(titles.size(), 45u);
  EXPECT_EQ(titles[0], "Talk 45 & more");  // day 1
  // Row 1 is Talk 13, which is also the event the chooser picked.
  EXPECT_EQ(titles[1], "Talk 13 & more");  // day 2: 13 * 7 = 2 * 45 + 1
  EXPECT_EQ(first, "Tittel: Talk 13 & more");
  const std::string question = "question: " + std::string(kSaveChangesQuestion);
  // Each Choose shows the chooser before asking about unsaved edits: the first question is
  // cancelled and the sheet stays, the second is answered No and the chosen event is shown.
  EXPECT_EQ(shown, (std::vector<std::string>{"window", "chooser", question, "chooser", question}));
}

TEST_F(RunFlow, UnsavedEditsAreSavedOrGivenUpOnlyAsTheUserAnswers) {
  const std::string three = dir / "three.ics";
  WriteFile(three, Calendar(3));
  const std::string saved = dir / "saved.rtf";
  const std::string question = "question: " + std::string(kSaveChangesQuestion);
  // One case per answer to the save-changes question: Cancel keeps the edited sheet and keeps the
  // window open, No discards the edits and goes on, and Yes saves through the save dialog first.
  struct Case {
    gui::TModalResult answer;
    std::string shown_after;  // the first line shown after Next
    bool closes;
    std::vector<std::string> dialogs;
  } cases[] = {
      {gui::mrCancel, "Edited Tittel: Event 1", false, {"window", question, question}},
      {gui::mrNo, "Tittel: Event 2", true, {"window", question, question}},
      {gui::mrYes,
       "Tittel: Event 2",
       true,
       {"window", question, "save dialog: " + dir / "three.rtf", question}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    shown.clear();
    std::filesystem::remove(saved);
    std::string after;
    bool closes = false;
    // Edits, marks the sheet modified and presses Next, then edits again and asks whether the
    // window may close; both steps ask the same question and get the case's answer.
    const auto edit = [&](gui::TForm& form) {
      form.Controls()[0]->SetSelStart(0);
      form.Controls()[0]->SetSelText("Edited ");
      form.Modified = true;
      Item(form, "&Next").OnClick();
      after = form.Controls()[0]->Lines()[0];
      form.Controls()[0]->SetSelText("Again ");
      form.Modified = true;
      closes = form.OnCloseQuery(&form);
    };
    // The save dialog answers `saved`, so a Yes writes that file; there is no -To, so the dialog
    // proposes three.rtf beside the calendar.
    EXPECT_EQ(RunWith({"-From:" + three}, nullptr, edit, saved, {c.answer, c.answer}), kExitOk);
    EXPECT_EQ(after, c.shown_after);
    EXPECT_EQ(closes, c.closes);
    EXPECT_EQ(shown, c.dialogs);
    // Only Yes creates the file; it is removed before each case so that an earlier case cannot
    // leave it behind.
    EXPECT_EQ(std::filesystem::exists(saved), c.answer == gui::mrYes);
  }
  // Saved edits ask nothing.
  shown.clear();
  // With a -To path, Save writes directly without a dialog, and afterwards neither Next nor
  // closing asks anything.
  const auto save_then_move = [&](gui::TForm& form) {
    form.Modified = true;
    Item(form, "&Save").OnClick();
    EXPECT_NE(form.StatusText.find("Saved: " + saved), std::string::npos) << form.StatusText;
    Item(form, "&Next").OnClick();
    EXPECT_TRUE(form.OnCloseQuery(&form));
  };
  EXPECT_EQ(RunWith({"-From:" + three, "-To:" + saved, "-OverWrite:Yes"}, nullptr, save_then_move),
            kExitOk);
  EXPECT_EQ(shown, std::vector<std::string>{"window"});
}

TEST_F(RunFlow, OpenConvertsTheChosenFileWithTheRunsOptions) {
  const std::string three = dir / "three.ics";
  WriteFile(three, Calendar(3));
  std::string first, status;
  const auto open = [&](gui::TForm& form) {
    Item(form, "&Open").OnClick();
    first = form.Controls()[0]->Lines()[0];
    status = form.StatusText;
  };
  // No -From: the open dialog answers three.ics and the run's -Event:2 is applied to it, while the
  // exit code still reports the missing -From.
  EXPECT_EQ(RunWith({"-Event:2"}, nullptr, open, std::nullopt, {}, three), kExitNoUsableInput);
  EXPECT_EQ(first, "Tittel: Event 2");
  EXPECT_EQ(status, "three.ics   Event 2 of 3");
  // With no calendar loaded, the open dialog is offered an empty folder.
  EXPECT_EQ(shown, (std::vector<std::string>{"window", "open dialog: "}));
}

TEST_F(RunFlow, SaveProposesTheHomeFolderWithoutACalendar) {
  // HOME points at the temp dir for this test, so the save path proposed on non-Windows builds is
  // known in advance.
  const ScopedEnvironment home("HOME", dir.path().c_str());
  const auto save = [](gui::TForm& form) { Item(form, "&Save").OnClick(); };
  EXPECT_EQ(RunWith({"-Quiet:No"}, nullptr, save), kExitNoUsableInput);
#ifdef _WIN32
  const std::string expected = UserDocumentsFolder() + "\\sheet.rtf";
#else
  const std::string expected = dir / "sheet.rtf";
#endif
  EXPECT_EQ(shown, (std::vector<std::string>{"window", "save dialog: " + expected}));
  // ProposedSavePath with "-", which has no usable name, gives the same path the dialog was
  // offered.
  EXPECT_EQ(ProposedSavePath("-"), expected);
}

}  // namespace
}  // namespace evlora
