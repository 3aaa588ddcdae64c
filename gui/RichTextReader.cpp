/*
 * Turns a control's UTF-16 text into document paragraphs using only questions about ranges.
 * ReadParagraphs cuts the text at each CR or form feed and hands every paragraph's range to
 * TRunCollector. The collector asks the reader for the range's attributes and halves any range
 * that is not uniform. Each uniform piece joins the previous run when their attributes are equal,
 * so no two adjacent runs share attributes. The runs are converted to UTF-8 with ToUtf8, and the
 * reader is asked separately about each break character and page breaks.
 */
#include "gui/RichTextReader.h"

#include <string>

#include "classlib/Utf8.h"

namespace gui {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// UTF-16 to UTF-8; a surrogate without its partner becomes U+FFFD.
std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
      cp = 0xFFFD;
    }
    classlib::AppendUtf8(cp, out);
  }
  return out;
}

struct TWideRun {
  std::u16string Text;
  TTextAttributes Attributes;
};

class TRunCollector {
 public:
  TRunCollector(std::u16string_view text, TRangeReader& reader, const TTextAttributes& fallback)
      : text_(text), reader_(reader), fallback_(fallback) {}

  // The runs of [begin, end): the whole range when it is uniform, otherwise
  // its halves, never split inside a surrogate pair.
  void Collect(int begin, int end, std::vector<TWideRun>& runs) {
    if (begin >= end) return;
    const bool pair = end - begin == 2 && IsHighSurrogate(text_[static_cast<std::size_t>(begin)]) &&
                      IsLowSurrogate(text_[static_cast<std::size_t>(begin) + 1]);
    std::optional<TTextAttributes> attributes = reader_.Attributes(begin, end);
    // A lone unit or a surrogate pair cannot be halved further, so an unreadable one takes the
    // fallback, which ends the recursion.
    if (!attributes && (end - begin == 1 || pair)) attributes = fallback_;  // cannot be split
    if (attributes) {
      const std::u16string_view piece =
          text_.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
      // Pieces from neighbouring halves are joined again here, so halving never leaves two
      // adjacent runs with equal attributes.
      if (!runs.empty() && runs.back().Attributes == *attributes) {
        runs.back().Text += piece;
      } else {
        runs.push_back({std::u16string(piece), *attributes});
      }
      return;
    }
    int middle = begin + (end - begin) / 2;
    // If the cut falls between a high and a low surrogate, it moves one unit right. For example,
    // in [0, 4) with a pair at 1–2, middle 2 becomes 3.
    if (IsLowSurrogate(text_[static_cast<std::size_t>(middle)]) &&
        IsHighSurrogate(text_[static_cast<std::size_t>(middle) - 1])) {
      middle += middle + 1 < end ? 1 : -1;
    }
    Collect(begin, middle, runs);
    Collect(middle, end, runs);
  }

 private:
  std::u16string_view text_;
  TRangeReader& reader_;
  TTextAttributes fallback_;
};

}  // namespace

std::vector<TParagraph> ReadParagraphs(std::u16string_view text, TRangeReader& reader,
                                       const TTextAttributes& fallback) {
  std::vector<TParagraph> paragraphs;
  TRunCollector collector(text, reader, fallback);
  const int length = static_cast<int>(text.size());
  int start = 0;
  // Treating the end as a CR emits the last paragraph even without a terminator, so an empty text
  // still yields one empty paragraph.
  for (int i = 0; i <= length; ++i) {
    const char16_t c = i < length ? text[static_cast<std::size_t>(i)] : u'\r';
    if (c != u'\r' && c != u'\f') continue;
    std::vector<TWideRun> runs;
    collector.Collect(start, i, runs);
    TParagraph& paragraph = paragraphs.emplace_back();
    for (const TWideRun& run : runs) paragraph.Runs.push_back({ToUtf8(run.Text), run.Attributes});
    paragraph.Break =
        reader.Attributes(i, i + 1).value_or(runs.empty() ? fallback : runs.back().Attributes);
    paragraph.PageBreak = c == u'\f';
    start = i + 1;
    // A form feed already marks the page break. Otherwise the reader is asked about the next
    // paragraph, but only while text remains.
    if (i < length && !paragraph.PageBreak) paragraph.PageBreak = reader.PageBreakBefore(start);
  }
  return paragraphs;
}

}  // namespace gui
