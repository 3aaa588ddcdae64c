// The Qt window of the main form under the offscreen platform: its size, the
// text area following a resize, and the text in its fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest/QTest>
#include <cstdlib>

#include "TestSupport.h"
#include "Unit1/Texts.h"
#include "Unit1/Unit1.h"
#include "gui/Backend.h"
#include "gui/QtFormData.h"
#include "gui/qt/EventChooser.h"
#include "gui/qt/QtWindow.h"
#include "sheet/EventSheet.h"
#include "sheet/Rtf.h"
#include "vCal/vCal.h"

namespace {

// Each test gets a new application and form; `app` is declared before `form` because members are
// built in declaration order, and `form` is bound to an object that `app` creates.
struct QtWindow : ::testing::Test {
  gui::TApplication app{{}, "evlora", nullptr};
  evlora::TForm1& form = app.CreateForm<evlora::TForm1>();
};

TEST_F(QtWindow, OpensAtItsDesignedSizeAndTheTextAreaFollowsResizing) {
  const gui::TQtFormData data(form);
  gui::qt::TQtForm window(data.form);
  window.show();
  // Delivers the events that showing the window queues, so the geometry read below is the laid-out
  // one.
  QApplication::processEvents();
  EXPECT_EQ(window.windowTitle(), "Quorvik Evlora");
  // The menu bar and the status bar add to the designed client area; the
  // text area keeps its size below the menu bar.
  ASSERT_TRUE(window.MenuBar() && window.StatusBar());
  const int menu = window.MenuBar()->height(), status = window.StatusBar()->height();
  EXPECT_GT(menu, 0);
  EXPECT_GT(status, 0);
  // The designed client area is 687 x 348, and the menu bar and status bar are added on top. With
  // a 20-pixel menu bar and a 22-pixel status bar, for example, the window is 687 x 390 and the
  // status bar starts at y 368.
  EXPECT_EQ(window.size(), QSize(687, 348 + menu + status));
  EXPECT_EQ(window.StatusBar()->geometry(), QRect(0, 348 + menu, 687, status));
  ASSERT_EQ(window.TextEdits().size(), 1u);
  QTextEdit& edit = *window.TextEdits()[0];
  // The text area is 2 pixels narrower than the client area and 5 pixels taller, and the resizes
  // below keep that offset: 687 x 348 gives 685 x 353, 900 x 500 gives 898 x 505, and 300 x 200
  // gives 298 x 205.
  EXPECT_EQ(edit.geometry(), QRect(0, menu, 685, 353));
  EXPECT_FALSE(edit.isReadOnly());
  EXPECT_EQ(edit.lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // Both bar heights are added back so that the client area is exactly 900 x 500.
  window.resize(900, 500 + menu + status);
  QApplication::processEvents();
  EXPECT_EQ(edit.geometry(), QRect(0, menu, 898, 505));
  window.resize(300, 200 + menu + status);
  QApplication::processEvents();
  EXPECT_EQ(edit.geometry(), QRect(0, menu, 298, 205));
}

TEST_F(QtWindow, ShowsTheUsageTextInEightPointTahoma) {
  const gui::TQtFormData data(form);
  gui::qt::TQtForm window(data.form);
  const QTextDocument& doc = *window.TextEdits()[0]->document();
  QStringList expected;
  for (const std::string& line : evlora::WindowUsageLines())
    expected << QString::fromStdString(line);
  // The last usage line ends with a break, which leaves an empty final block, so the joined text
  // ends with a newline.
  expected << "";  // the empty line after the last break
  EXPECT_EQ(doc.toPlainText(), expected.join('\n'));
  // Every fragment of every block is checked, so a single run in another size, family or weight
  // fails the test.
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      EXPECT_EQ(format.fontPointSize(), 8);
      EXPECT_EQ(format.fontFamilies().toStringList(), QStringList{"Tahoma"});
      EXPECT_EQ(format.fontWeight(), QFont::Normal);
    }
  }
}

TEST_F(QtWindow, ShowsTheSheetWithBoldLabels) {
  // The sheet is rendered into RichEdit1 before TQtFormData is built from the form, the same order
  // every test here that fills the sheet uses.
  auto& event = form.vCalendar1->vEvents().Add();
  event.SetSummary("Styrem\xC3\xB8te");
  evlora::RenderEventSheet(*form.RichEdit1, event, {}, false);
  const gui::TQtFormData data(form);
  gui::qt::TQtForm window(data.form);
  const QTextBlock title = window.TextEdits()[0]->document()->begin();
  EXPECT_EQ(title.text(), QString::fromUtf8("Tittel: Styrem\xC3\xB8te"));
  auto it = title.begin();
  // The first fragment holds only the label, in bold at 13 points. The summary that follows is a
  // separate fragment in normal weight.
  EXPECT_EQ(it.fragment().text(), "Tittel: ");
  EXPECT_EQ(it.fragment().charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(it.fragment().charFormat().fontPointSize(), 13);
  ++it;
  EXPECT_EQ(it.fragment().charFormat().fontWeight(), QFont::Normal);
  // The credit line is the document's last block and is checked separately at 8 points.
  const QTextBlock credit = window.TextEdits()[0]->document()->lastBlock();
  EXPECT_EQ(credit.text().toStdString(), "vCal converter - from " + std::string(evlora::kMakerUrl));
  EXPECT_EQ(credit.begin().fragment().charFormat().fontPointSize(), 8);
}

// What Ctrl+S hands back is what the window was given, page breaks, sizes,
// styles and link fields included, so an unedited sheet saves to the same
// RTF. The view shows the addresses as links (an anchor, underlined, in the
// link colour), a look that is not handed back.
TEST_F(QtWindow, TheTextHandedBackIsTheTextShown) {
  for (const char* title : {"One", "Tw\xC3\xB8"}) {
    auto& event = form.vCalendar1->vEvents().Add();
    event.SetSummary(title);
    // Braces are RTF group delimiters, so a location made of them has to survive the RTF round
    // trip below unchanged.
    event.SetLocation("{here}");
  }
  form.vCalendar1->vEvents()[1].Description().Add(
      "Join https://meet.google.com/abc-defg-hij, or see https://example.org/a?b=1.");
  const vcal::TvEvent* const events[] = {&form.vCalendar1->vEvents()[0],
                                         &form.vCalendar1->vEvents()[1]};
  evlora::RenderEventSheets(*form.RichEdit1, events, {}, false, true, true);
  // The RTF of the paragraphs as rendered is the reference. The two assertions make sure it
  // contains page breaks and link fields, so the final comparison covers both.
  const std::string shown = gui::WriteRtf(form.RichEdit1->Paragraphs(), "Tahoma");
  ASSERT_NE(shown.find("\\page"), std::string::npos);
  ASSERT_NE(shown.find("HYPERLINK"), std::string::npos);
  const gui::TQtFormData data(form);
  gui::qt::TQtForm window(data.form);
  QTextDocument& document = *window.TextEdits()[0]->document();
  std::vector<std::string> links;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat format = it.fragment().charFormat();
      if (!format.isAnchor()) continue;
      links.push_back(it.fragment().text().toStdString() + " -> " +
                      format.anchorHref().toStdString());
      EXPECT_TRUE(format.fontUnderline());
      EXPECT_EQ(format.foreground().color(),
                window.TextEdits()[0]->palette().color(QPalette::Link));
    }
  }
  // The anchors are listed in document order, each with its text and target, and the text of each
  // equals its target.
  EXPECT_EQ(links,
            (std::vector<std::string>{
                "https://meet.google.com/abc-defg-hij -> https://meet.google.com/abc-defg-hij",
                "https://example.org/a?b=1 -> https://example.org/a?b=1",
                "https://meet.google.com/abc-defg-hij -> https://meet.google.com/abc-defg-hij",
                std::string(evlora::kMakerUrl) + " -> " + std::string(evlora::kMakerUrl),
            }));
  // The round trip goes from the Qt document to the read data, then to paragraphs, then to RTF.
  // Byte equality with `shown` means the underline and link colour checked above add nothing to
  // what is handed back.
  gui::qt::TDocumentData read;
  gui::qt::ReadDocument(document, read);
  const std::vector<gui::TParagraph> back =
      gui::ParagraphsFromQt(read.paragraphs.data(), static_cast<int>(read.paragraphs.size()));
  EXPECT_EQ(gui::WriteRtf(back, "Tahoma"), shown);
}

// Printing, without a printer: the sheet of two events printed to a PDF
// file, read back with pdftotext, one event on each page.
TEST_F(QtWindow, PrintsEachEventOnAPageOfItsOwn) {
  // A missing pdftotext makes the test fail with a message rather than skip it.
  if (std::system("command -v pdftotext >/dev/null") != 0) {
    GTEST_FAIL() << "pdftotext is not installed (poppler-utils; scripts/setup installs it)";
  }
  for (const char* title : {"First talk", "Second talk"}) {
    auto& event = form.vCalendar1->vEvents().Add();
    event.SetSummary(title);
  }
  const vcal::TvEvent* const events[] = {&form.vCalendar1->vEvents()[0],
                                         &form.vCalendar1->vEvents()[1]};
  evlora::RenderEventSheets(*form.RichEdit1, events, {}, false);
  const gui::TQtFormData data(form);
  gui::qt::TQtForm window(data.form);
  TempDir dir;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(dir / "sheet.pdf"));
  gui::qt::PrintDocument(*window.TextEdits()[0]->document(), printer);
  // Single quotes keep the temporary paths as one shell word each.
  ASSERT_EQ(
      std::system(
          ("pdftotext -layout '" + dir / "sheet.pdf" + "' '" + dir / "sheet.txt" + "'").c_str()),
      0);
  const std::string text = ReadFile(dir / "sheet.txt");
  // pdftotext ends each page with a form feed.
  std::vector<std::string> pages;
  // Each form feed closes a page, and text after the last form feed is dropped. For example,
  // "A\fB\f" gives the pages "A" and "B".
  for (std::size_t from = 0, end; (end = text.find('\f', from)) != std::string::npos;
       from = end + 1) {
    pages.push_back(text.substr(from, end - from));
  }
  ASSERT_EQ(pages.size(), 2u) << text;
  EXPECT_NE(pages[0].find("Tittel: First talk"), std::string::npos) << pages[0];
  EXPECT_EQ(pages[0].find("Second talk"), std::string::npos) << pages[0];
  EXPECT_NE(pages[1].find("Tittel: Second talk"), std::string::npos) << pages[1];
  // The credit line is expected on the last page, after the second event.
  EXPECT_NE(pages[1].find("vCal converter"), std::string::npos) << pages[1];
}

// The chooser keeps the focus in its search field: typing filters the list,
// Down moves in it, Enter chooses the current row, or the first one shown.
TEST(EventChooser, TypingFiltersAndEnterChoosesTheCurrentRow) {
  std::vector<gui::TChoiceRow> rows = {
      {"01.09.2026 10:15:00", "Forelesning INF1000", "Aud 1", "Kari"},
      {"02.09.2026 12:15:00", "Gruppetime MAT1100", "Sem 3", ""},
      {"03.09.2026 10:15:00", "Forelesning INF1010", "Aud 2", ""},
      {"04.09.2026 08:15:00", "Lab", "Blindern",
       "\xC3\x85se \xC3\x98"
       "deg\xC3\xA5rd"},
  };
  // `downs` is the number of Down presses before Enter, and `shown` and `chosen` are indices into
  // `rows`, with -1 meaning nothing chosen. In the "INF" case, one Down moves from row 0 to row 2,
  // the next row shown, so `chosen` is the original index 2 rather than the position 1. In the
  // "1010" case, five Downs with one row shown still choose that row.
  const struct {
    const char* typed;
    int downs;
    std::vector<int> shown;
    int chosen;
  } cases[] = {
      {"", 0, {0, 1, 2, 3}, 0}, {"inf", 0, {0, 2}, 0}, {"INF", 1, {0, 2}, 2},
      {"ase ode", 0, {3}, 3},   {"1010", 5, {2}, 2},   {"nothing", 0, {}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // A new chooser for each case keeps the filter and the current row from carrying over from the
    // previous case.
    gui::qt::TEventChooser chooser(nullptr, "Choose event", rows);
    chooser.show();
    QApplication::processEvents();
    EXPECT_TRUE(chooser.Search()->hasFocus());
    QTest::keyClicks(chooser.Search(), c.typed);
    EXPECT_EQ(chooser.Shown(), c.shown);
    for (int i = 0; i < c.downs; ++i) QTest::keyClick(chooser.Search(), Qt::Key_Down);
    QTest::keyClick(chooser.Search(), Qt::Key_Return);
    EXPECT_EQ(chooser.Chosen(), c.chosen);
    // Enter with no row shown chooses nothing and leaves the dialog open; any choice closes it.
    EXPECT_EQ(chooser.isVisible(), c.chosen < 0);
  }
  gui::qt::TEventChooser chooser(nullptr, "Choose event", rows);
  chooser.show();
  // Escape closes the chooser without a choice.
  QTest::keyClick(chooser.Search(), Qt::Key_Escape);
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_EQ(chooser.Chosen(), -1);
}

TEST(LinkAt, FindsTheHttpOrHttpsAddressUnderAPosition) {
  struct Case {
    const char* text;
    int position;
    const char* link;
  } cases[] = {
      {"See https://example.org/a?b=1 now", 6, "https://example.org/a?b=1"},
      {"See https://example.org/a?b=1 now", 28, "https://example.org/a?b=1"},
      {"See https://example.org/a?b=1 now", 29, ""},
      {"See https://example.org/a?b=1 now", 3, ""},
      {"Join (HTTP://meet.example/x).", 10, "HTTP://meet.example/x"},
      {"Join (HTTP://meet.example/x).", 27, ""},
      {"file:///etc/passwd and ftp://host/x", 3, ""},
      {"file:///etc/passwd and ftp://host/x", 28, ""},
      {"javascript:alert(1)", 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " @ " + std::to_string(c.position));
    EXPECT_EQ(gui::qt::LinkAt(QString::fromUtf8(c.text), c.position).toStdString(), c.link);
  }
}

}  // namespace

// The platform variable is set with overwrite before any QApplication exists, so a value already
// in the environment cannot select another platform.
int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // GoogleTest takes its flags out of argv before the application, which
  // keeps argc and argv for its lifetime, sees them.
  ::testing::InitGoogleTest(&argc, argv);
  // One QApplication serves every test in the run, including the chooser tests, which have no
  // fixture.
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
