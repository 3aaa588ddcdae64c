#include <gtest/gtest.h>

#include <memory>

#include "TestSupport.h"
#include "Unit1/RunFlow.h"
#include "Unit1/Texts.h"
#include "gui/Backend.h"
#include "gui/Forms.h"
#include "sheet/RichEdit.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

// What the backend was asked to show, one entry per message box or window.
struct TShown : gui::TBackend {
  std::vector<std::string>* shown;
  explicit TShown(std::vector<std::string>* to) : shown(to) {}
  void MessageBox(std::string_view, std::string_view text, bool error_icon) override {
    shown->push_back((error_icon ? "error: " : "message: ") + std::string(text));
  }
  void ShowForm(const gui::TForm&) override { shown->push_back("window"); }
};

struct RunFlow : ::testing::Test {
  TempDir dir;
  const std::string input = ExampleFile("meeting.ics");
  std::vector<std::string> shown;

  // Runs the program on `params`; `window` tells whether it built the main window.
  int RunWith(std::vector<std::string> params, bool* window = nullptr) {
    gui::TApplication app(std::move(params), "evlora", std::make_unique<TShown>(&shown));
    const int code = evlora::Run(app);
    if (window) *window = app.MainForm() != nullptr;
    return code;
  }
};

TEST_F(RunFlow, AQuietRunBuildsNoWindowAndSavesWhatTheWindowRunSaves) {
  bool window = true;
  EXPECT_EQ(RunWith({"-From:" + input, "-To:" + dir / "quiet.rtf", "-Quiet:Yes"}, &window),
            kExitOk);
  EXPECT_FALSE(window);
  EXPECT_TRUE(shown.empty());
  EXPECT_EQ(RunWith({"-From:" + input, "-To:" + dir / "window.rtf"}, &window), kExitOk);
  EXPECT_TRUE(window);
  EXPECT_EQ(shown, std::vector<std::string>{"window"});
  EXPECT_EQ(ReadFile(dir / "quiet.rtf"), ReadFile(dir / "window.rtf"));
}

TEST_F(RunFlow, EarlyEndsShowTheirMessageUnlessQuietAndNeverTheWindow) {
  WriteFile(dir / "exists.rtf", "old");
  WriteFile(dir / "notes.txt", "NOT:A CALENDAR\r\n");
  const std::string missing = dir / "missing.ics";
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
      if (quiet) params.emplace_back("-Quiet:Yes");
      EXPECT_EQ(RunWith(params), c.code);
      EXPECT_EQ(shown, quiet ? std::vector<std::string>{}
                             : std::vector<std::string>{"message: " + c.message});
    }
  }
  EXPECT_EQ(ReadFile(dir / "exists.rtf"), "old");
}

TEST_F(RunFlow, WithoutAnInputFileTheWindowShowsTheUsageEvenWhenQuiet) {
  bool window = false;
  EXPECT_EQ(RunWith({"-Quiet:Yes"}, &window), kExitNoUsableInput);
  EXPECT_TRUE(window);
  EXPECT_EQ(shown, std::vector<std::string>{"window"});
}

TEST(Convert, RendersIntoTheGivenDocumentAndReturnsNoStop) {
  vcal::TvCalendar calendar(nullptr);
  gui::TRichEdit document(nullptr);
  TRunOptions options;
  options.NoCredit = true;
  const std::optional<TStop> stop =
      Convert(ExampleFile("meeting.ics"), options, calendar, document, TDateFormats{});
  EXPECT_FALSE(stop.has_value());
  EXPECT_EQ(calendar.vEvents().Count(), 1);
  ASSERT_GT(document.Lines().Count(), 0);
  EXPECT_EQ(document.Lines()[0], "Tittel: Project review");
}

}  // namespace
}  // namespace evlora
