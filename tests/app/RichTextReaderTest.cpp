/*
 * Checks ReadParagraphs, which turns a control's UTF-16 text into paragraphs of runs. It asks a
 * TRangeReader for the attributes shared by a range of units and whether a page begins at a
 * position. TFakeControl keeps one attribute entry per unit, answers only for uniform ranges and
 * counts its queries, so tests can check both the result and how few questions were asked. Seen
 * flattens each paragraph into comparable entries, with its break last.
 */
#include "gui/RichTextReader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace gui {
namespace {

constexpr TTextAttributes kTitle{13, fsBold};
constexpr TTextAttributes kBody{13, 0};
constexpr TTextAttributes kSmall{8, 0};
// The attributes ReadParagraphs uses where the control gives no answer, such as for a break after
// the end of the text.
constexpr TTextAttributes kFallback{10, 0};

// A control as the Win32 RichEdit answers: attributes per UTF-16 unit, the
// paragraph breaks included; the end of the text cannot be selected.
class TFakeControl final : public TRangeReader {
 public:
  // One entry is stored per UTF-16 unit, so a surrogate pair gets two entries and each "\r" gets
  // its own.
  void Add(std::u16string_view text, const TTextAttributes& attributes) {
    text_ += text;
    units_.insert(units_.end(), text.size(), attributes);
  }
  void PageBreakAt(int start) { page_starts_.insert(start); }

  // Answers only when every unit in [begin, end) has the same attributes. Empty, reversed or
  // out-of-range ranges yield nullopt, as does any range that reaches past the last unit.
  std::optional<TTextAttributes> Attributes(int begin, int end) override {
    // Rejected queries are counted too, so the query limits below cover every question asked.
    ++queries;
    if (begin < 0 || end > static_cast<int>(units_.size()) || begin >= end) return std::nullopt;
    for (int i = begin + 1; i < end; ++i) {
      if (!(units_[static_cast<std::size_t>(i)] == units_[static_cast<std::size_t>(begin)])) {
        return std::nullopt;
      }
    }
    return units_[static_cast<std::size_t>(begin)];
  }
  bool PageBreakBefore(int start) override { return page_starts_.count(start) != 0; }

  [[nodiscard]] const std::u16string& Text() const { return text_; }
  int queries = 0;

 private:
  std::u16string text_;
  std::vector<TTextAttributes> units_;
  std::set<int> page_starts_;
};

struct TSeen {
  std::string text;
  int size;
  int style;
  bool operator==(const TSeen&) const = default;
};
// Lets gtest print a mismatching entry as its text and size/style.
void PrintTo(const TSeen& seen, std::ostream* os) {
  *os << '"' << seen.text << "\" " << seen.size << '/' << seen.style;
}

// Each paragraph as its runs, then "|" with its break's size and style and
// "page" for a page break.
std::vector<std::vector<TSeen>> Seen(const std::vector<TParagraph>& paragraphs) {
  std::vector<std::vector<TSeen>> seen;
  for (const TParagraph& p : paragraphs) {
    std::vector<TSeen>& runs = seen.emplace_back();
    for (const TTextRun& r : p.Runs)
      runs.push_back({r.Text, r.Attributes.Size, r.Attributes.Style});
    // The break becomes a last entry, marked "|page" when it ends a page.
    runs.push_back({p.PageBreak ? "|page" : "|", p.Break.Size, p.Break.Style});
  }
  return seen;
}

TEST(RichTextReader, ReadsParagraphsOfRunsWithTheirSizesAndStyles) {
  TFakeControl control;
  control.Add(u"Tittel: ", kTitle);
  control.Add(u"Prosjektm\u00f8te \U0001F600 p\u00e5 \u00c6r\u00f8", kBody);
  control.Add(u"\r", kBody);
  // Its break is the paragraph's only unit, so this paragraph has no runs and breaks at 8.
  control.Add(u"\r", kSmall);  // an empty paragraph
  control.Add(u"Hvor: ", kTitle);
  control.Add(u"Rom 1", kBody);
  control.Add(u"\r", kSmall);
  control.Add(u"Start", kSmall);
  const std::vector<TParagraph> paragraphs = ReadParagraphs(control.Text(), control, kFallback);
  EXPECT_EQ(Seen(paragraphs), (std::vector<std::vector<TSeen>>{
                                  {{"Tittel: ", 13, fsBold},
                                   {"Prosjektm\u00f8te \U0001F600 p\u00e5 \u00c6r\u00f8", 13, 0},
                                   {"|", 13, 0}},
                                  {{"|", 8, 0}},
                                  {{"Hvor: ", 13, fsBold}, {"Rom 1", 13, 0}, {"|", 8, 0}},
                                  // The end of the text cannot be selected: the last run's.
                                  {{"Start", 8, 0}, {"|", 8, 0}},
                              }));
}

TEST(RichTextReader, AnEmptyLastParagraphBreaksWithTheFallback) {
  TFakeControl control;
  control.Add(u"Slutt", kBody);
  control.Add(u"\r", kBody);
  EXPECT_EQ(Seen(ReadParagraphs(control.Text(), control, kFallback)),
            (std::vector<std::vector<TSeen>>{{{"Slutt", 13, 0}, {"|", 13, 0}}, {{"|", 10, 0}}}));
  TFakeControl empty;
  // Empty text still yields one paragraph, which has only a fallback break.
  EXPECT_EQ(Seen(ReadParagraphs(u"", empty, kFallback)),
            (std::vector<std::vector<TSeen>>{{{"|", 10, 0}}}));
}

TEST(RichTextReader, PageBreaksComeFromTheNextParagraphOrAFormFeed) {
  TFakeControl control;
  control.Add(u"one\r", kBody);
  control.Add(u"two\f", kBody);
  control.Add(u"three", kBody);
  // "one\r" fills units 0 to 3. The "\f" after "two" is itself a page break and needs no
  // PageBreakAt.
  control.PageBreakAt(4);  // "two" begins a new page: "one" ends with one
  EXPECT_EQ(Seen(ReadParagraphs(control.Text(), control, kFallback)),
            (std::vector<std::vector<TSeen>>{{{"one", 13, 0}, {"|page", 13, 0}},
                                             {{"two", 13, 0}, {"|page", 13, 0}},
                                             {{"three", 13, 0}, {"|", 13, 0}}}));
}

TEST(RichTextReader, AUniformParagraphTakesOneQuestion) {
  TFakeControl control;
  control.Add(std::u16string(5000, u'x'), kBody);
  const std::vector<TParagraph> paragraphs = ReadParagraphs(control.Text(), control, kFallback);
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(paragraphs[0].Runs[0].Text, std::string(5000, 'x'));
  EXPECT_EQ(control.queries, 2);  // the text, and its break
}

TEST(RichTextReader, RunsAreFoundByHalvingWithoutSplittingSurrogatePairs) {
  TFakeControl control;
  control.Add(std::u16string(999, u'a'), kBody);
  // The pair sits exactly where halving 2000 units would cut, so a search that split it would put
  // half a character into each neighbouring run.
  control.Add(u"\U0001F600", kTitle);  // units 999 and 1000
  control.Add(std::u16string(1000, u'b'), kBody);
  const std::vector<TParagraph> paragraphs = ReadParagraphs(control.Text(), control, kFallback);
  ASSERT_EQ(paragraphs.size(), 1u);
  EXPECT_EQ(Seen(paragraphs)[0], (std::vector<TSeen>{{std::string(999, 'a'), 13, 0},
                                                     {"\U0001F600", 13, fsBold},
                                                     {std::string(1000, 'b'), 13, 0},
                                                     {"|", 13, 0}}));
  // Fewer than 100 queries for about 2000 units rules out asking unit by unit.
  EXPECT_LT(control.queries, 100);
}

TEST(RichTextReader, AControlThatAnswersNothingKeepsTheTextInTheFallback) {
  // No range is ever uniform here, so every run and break takes kFallback. The text is still split
  // at "\r", and the surrogate pair still comes out whole.
  class TSilent final : public TRangeReader {
   public:
    std::optional<TTextAttributes> Attributes(int, int) override { return std::nullopt; }
    bool PageBreakBefore(int) override { return false; }
  } silent;
  const std::u16string text = u"ab\U0001F600c\rd";
  EXPECT_EQ(Seen(ReadParagraphs(text, silent, kFallback)),
            (std::vector<std::vector<TSeen>>{{{"ab\U0001F600c", 10, 0}, {"|", 10, 0}},
                                             {{"d", 10, 0}, {"|", 10, 0}}}));
}

TEST(RichTextReader, ALoneSurrogateBecomesTheReplacementCharacter) {
  TFakeControl control;
  // 0xD800 is a high surrogate followed by "b" rather than a low one, and the final 0xDC00 has no
  // high surrogate before it, so each is unpaired.
  control.Add(std::u16string(u"a") + char16_t(0xD800) + u"b" + char16_t(0xDC00), kBody);
  EXPECT_EQ(ReadParagraphs(control.Text(), control, kFallback)[0].Runs[0].Text, "a\uFFFDb\uFFFD");
}

}  // namespace
}  // namespace gui
