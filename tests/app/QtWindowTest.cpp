// The Qt window of the main form under the offscreen platform: its size, the
// text area following a resize, and the text in its fonts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <cstdlib>

#include "Unit1/Texts.h"
#include "Unit1/Unit1.h"
#include "gui/Backend.h"
#include "gui/QtFormData.h"
#include "gui/qt/QtWindow.h"
#include "sheet/EventSheet.h"
#include "sheet/Rtf.h"
#include "vCal/vCal.h"

namespace {

struct QtWindow : ::testing::Test {
  gui::TApplication app{{}, "evlora", nullptr};
  evlora::TForm1& form = app.CreateForm<evlora::TForm1>();
};

TEST_F(QtWindow, OpensAtItsDesignedSizeAndTheTextAreaFollowsResizing) {
  const gui::TQtFormData data(form);
  gui::qt::TQtForm window(data.form);
  window.show();
  QApplication::processEvents();
  EXPECT_EQ(window.windowTitle(), "Quorvik Evlora");
  EXPECT_EQ(window.size(), QSize(687, 348));
  ASSERT_EQ(window.TextEdits().size(), 1u);
  QTextEdit& edit = *window.TextEdits()[0];
  EXPECT_EQ(edit.geometry(), QRect(0, 0, 685, 353));
  EXPECT_FALSE(edit.isReadOnly());
  EXPECT_EQ(edit.lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_EQ(edit.verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
  EXPECT_EQ(edit.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  window.resize(900, 500);
  QApplication::processEvents();
  EXPECT_EQ(edit.geometry(), QRect(0, 0, 898, 505));
  window.resize(300, 200);
  QApplication::processEvents();
  EXPECT_EQ(edit.geometry(), QRect(0, 0, 298, 205));
}

TEST_F(QtWindow, ShowsTheUsageTextInEightPointTahoma) {
  const gui::TQtFormData data(form);
  gui::qt::TQtForm window(data.form);
  const QTextDocument& doc = *window.TextEdits()[0]->document();
  QStringList expected;
  for (const std::string& line : evlora::WindowUsageLines())
    expected << QString::fromStdString(line);
  expected << "";  // the empty line after the last break
  EXPECT_EQ(doc.toPlainText(), expected.join('\n'));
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
  auto& event = form.vCalendar1->vEvents().Add();
  event.SetSummary("Styrem\xC3\xB8te");
  evlora::RenderEventSheet(*form.RichEdit1, event, {}, false);
  const gui::TQtFormData data(form);
  gui::qt::TQtForm window(data.form);
  const QTextBlock title = window.TextEdits()[0]->document()->begin();
  EXPECT_EQ(title.text(), QString::fromUtf8("Tittel: Styrem\xC3\xB8te"));
  auto it = title.begin();
  EXPECT_EQ(it.fragment().text(), "Tittel: ");
  EXPECT_EQ(it.fragment().charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(it.fragment().charFormat().fontPointSize(), 13);
  ++it;
  EXPECT_EQ(it.fragment().charFormat().fontWeight(), QFont::Normal);
  const QTextBlock credit = window.TextEdits()[0]->document()->lastBlock();
  EXPECT_EQ(credit.text().toStdString(), "vCal converter - from " + std::string(evlora::kMakerUrl));
  EXPECT_EQ(credit.begin().fragment().charFormat().fontPointSize(), 8);
}

// What Ctrl+S hands back is what the window was given, page breaks, sizes
// and styles included, so an unedited sheet saves to the same RTF.
TEST_F(QtWindow, TheTextHandedBackIsTheTextShown) {
  for (const char* title : {"One", "Tw\xC3\xB8"}) {
    auto& event = form.vCalendar1->vEvents().Add();
    event.SetSummary(title);
    event.SetLocation("{here}");
  }
  const vcal::TvEvent* const events[] = {&form.vCalendar1->vEvents()[0],
                                         &form.vCalendar1->vEvents()[1]};
  evlora::RenderEventSheets(*form.RichEdit1, events, {}, false);
  const std::string shown = gui::WriteRtf(form.RichEdit1->Paragraphs(), "Tahoma");
  ASSERT_NE(shown.find("\\page"), std::string::npos);
  const gui::TQtFormData data(form);
  gui::qt::TQtForm window(data.form);
  gui::qt::TDocumentData read;
  gui::qt::ReadDocument(*window.TextEdits()[0]->document(), read);
  const std::vector<gui::TParagraph> back =
      gui::ParagraphsFromQt(read.paragraphs.data(), static_cast<int>(read.paragraphs.size()));
  EXPECT_EQ(gui::WriteRtf(back, "Tahoma"), shown);
}

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // GoogleTest takes its flags out of argv before the application, which
  // keeps argc and argv for its lifetime, sees them.
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
