/*
 * Checks TRichEdit's editing model: text inserted at the caret takes the current selection
 * attributes, splits runs and paragraphs where it lands, and positions count UTF-16 units with
 * each paragraph break as one. Each test builds a control with no parent and edits it through
 * SetSelText, Lines().Add, AddPageBreak, SetParagraphs or TakeParagraphs. It then reads the result
 * back through Dump, Lines, Paragraphs or WriteRtf.
 */
#include "sheet/RichEdit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RichEditDump.h"
#include "sheet/Rtf.h"

namespace gui {
namespace {

// Size and style are set before the insertion because SetSelText uses whatever SelAttributes holds
// at that moment.
void Insert(TRichEdit& edit, int size, TFontStyles style, std::string_view text) {
  edit.SelAttributes().Size = size;
  edit.SelAttributes().Style = style;
  edit.SetSelText(text);
}

TEST(RichEdit, InsertionsAtTheCaretCarryTheSelectionAttributes) {
  TRichEdit edit(nullptr);
  edit.SetSelText("usage");
  // The text inserted before Clear is absent from the dump below, so Clear removes it.
  edit.Clear();
  Insert(edit, 13, fsBold, "Tittel: ");
  Insert(edit, 13, 0, "Review\r\n");
  edit.Lines().Add("  body\r\n  more");  // keeps the caret's attributes: 13 regular
  Insert(edit, 13, fsBold, "Hvor: ");
  Insert(edit, 13, 0, "Room\r\n");
  edit.SelAttributes().Size = 8;
  // "\r\n" and the lone "\n" each make one break, so the empty paragraph left after "Room" and one
  // new empty paragraph both break at size 8 before "end".
  edit.SetSelText("\r\n\nend");
  EXPECT_EQ(Dump(edit), (std::vector<std::string>{
                            "[Tittel: |13|1][Review|13|0] /13",
                            "[  body|13|0] /13",
                            "[  more|13|0] /13",
                            "[Hvor: |13|1][Room|13|0] /13",
                            " /8",
                            " /8",
                            "[end|8|0] /8",
                        }));
  EXPECT_EQ(edit.SelStart(), edit.GetTextLen());
  // The two lines from the one Lines().Add call bring the count to 7.
  EXPECT_EQ(edit.Lines().Count(), 7);
  EXPECT_EQ(edit.Lines()[3], "Hvor: Room");
}

TEST(RichEdit, InsertingInsideTextSplitsRunsAndParagraphs) {
  TRichEdit edit(nullptr);
  Insert(edit, 13, fsBold, "ab");
  Insert(edit, 10, 0, "cd");
  // In "abcd", position 3 lies after "c", and the caret takes the attributes of the character
  // before it.
  edit.SetSelStart(3);  // between "c" and "d": attributes of "c"
  EXPECT_EQ(edit.SelAttributes(), (TTextAttributes{10, 0}));
  // "X\nY" splits the "cd" run: "cX" ends the first paragraph with a break of the inserted size
  // 10, and "Yd" opens the second.
  edit.SetSelText("X\nY");
  edit.SetSelStart(1);  // inside the bold run
  EXPECT_EQ(edit.SelAttributes(), (TTextAttributes{13, fsBold}));
  EXPECT_EQ(Dump(edit), (std::vector<std::string>{"[ab|13|1][cX|10|0] /10", "[Yd|10|0] /8"}));
  edit.SetSelStart(0);  // at the start: the first character's attributes
  EXPECT_EQ(edit.SelAttributes(), (TTextAttributes{13, fsBold}));
  // Positions past the end are clamped: "abcX" (4), one break and "Yd" (2) give 7.
  edit.SetSelStart(99);
  EXPECT_EQ(edit.SelStart(), 7);
}

TEST(RichEdit, PositionsCountUtf16UnitsAndBreaksAsOne) {
  TRichEdit edit(nullptr);
  edit.SetSelText("\xC3\xB8\xF0\x9F\x98\x80\r\nz");  // ø, one character outside the BMP
  // ø is one unit, the character outside the BMP is a surrogate pair of two, "\r\n" is one break
  // and "z" is one: 1 + 2 + 1 + 1 = 5.
  EXPECT_EQ(edit.GetTextLen(), 5);
  edit.SetSelStart(1);
  // Position 1 falls after ø and before the surrogate pair, so "-" lands between them and the pair
  // stays whole.
  edit.SetSelText("-");
  EXPECT_EQ(edit.Lines()[0], "\xC3\xB8-\xF0\x9F\x98\x80");
}

TEST(RichEdit, LinesAddStartsANewLineAfterTextWithoutBreak) {
  TRichEdit edit(nullptr);
  edit.Lines().Add("one");
  edit.SetSelText("two");
  // "two" has no break after it, so Add first ends that line and then adds "three" with its own
  // break.
  edit.Lines().Add("three");
  EXPECT_EQ(edit.Lines().Text(), "one\ntwo\nthree\n");
  EXPECT_EQ(edit.Paragraphs().size(), 4u);  // an empty last line after the break
}

TEST(RichEdit, APageBreakIsAnEmptyParagraphAfterTheText) {
  TRichEdit edit(nullptr);
  edit.SetSelText("one");
  // The page break ends "one" and adds an empty paragraph marked PageBreak, so "two" goes into a
  // third paragraph.
  edit.AddPageBreak();
  edit.SetSelText("two");
  EXPECT_EQ(edit.Lines().Text(), "one\n\ntwo\n");
  ASSERT_EQ(edit.Paragraphs().size(), 3u);
  EXPECT_FALSE(edit.Paragraphs()[0].PageBreak);
  EXPECT_TRUE(edit.Paragraphs()[1].PageBreak);
  EXPECT_FALSE(edit.Paragraphs()[2].PageBreak);
  // "one" (3), its break, the page paragraph's break and "two" (3): 3 + 1 + 1 + 3 = 8.
  EXPECT_EQ(edit.GetTextLen(), 8);
}

TEST(RichEdit, SetParagraphsReplacesTheContentAndPutsTheCaretAtTheEnd) {
  TRichEdit edit(nullptr);
  edit.SetSelText("old");
  // Each paragraph is given as its runs plus the attributes of its break, and the caret's
  // attributes come from the last run, "b" at 8 regular.
  edit.SetParagraphs({{{{"\xC3\xB8", {13, fsBold}}}, {13, 0}}, {{{"b", {8, 0}}}, {8, 0}}});
  EXPECT_EQ(edit.Lines().Text(), "\xC3\xB8\nb\n");
  EXPECT_EQ(edit.GetTextLen(), 3);
  EXPECT_EQ(edit.SelStart(), 3);
  EXPECT_EQ(edit.SelAttributes(), (TTextAttributes{8, 0}));
  edit.SetSelText("c");
  EXPECT_EQ(edit.Lines()[1], "bc");
  // An empty list still leaves one empty paragraph.
  edit.SetParagraphs({});
  EXPECT_EQ(edit.GetTextLen(), 0);
  EXPECT_EQ(edit.Paragraphs().size(), 1u);
}

TEST(RichEdit, TakenParagraphsLeaveTheLastTwoAndInsertionGoesOnAsBefore) {
  // Two documents built alike, one of them let go of at every page break:
  // what is taken and what remains is what the other holds.
  TRichEdit whole(nullptr), taken(nullptr);
  std::vector<TParagraph> all, out;
  for (int i = 0; i < 3; ++i) {
    for (TRichEdit* edit : {&whole, &taken}) {
      if (i > 0) edit->AddPageBreak();
      Insert(*edit, 13, fsBold, "Tittel: ");
      Insert(*edit, 13, 0, "\xE4\xBC\x9A " + std::to_string(i) + "\r\n");
      edit->Lines().Add("  body");
    }
    // After each round, the paragraphs that were taken are appended to all, so all plus what
    // remains should equal whole.
    taken.TakeParagraphs(out);
    all.insert(all.end(), out.begin(), out.end());
    EXPECT_EQ(taken.Paragraphs().size(), 2u);
    EXPECT_EQ(taken.GetTextLen(), 7);  // "  body" and the empty paragraph after it
    EXPECT_EQ(taken.SelStart(), 7);
  }
  Insert(taken, 8, 0, "end");
  Insert(whole, 8, 0, "end");
  all.insert(all.end(), taken.Paragraphs().begin(), taken.Paragraphs().end());
  // Comparing the written RTF checks the texts, runs, attributes, breaks and page flags together.
  EXPECT_EQ(WriteRtf(all, "Tahoma"), WriteRtf(whole.Paragraphs(), "Tahoma"));
}

}  // namespace
}  // namespace gui
