// Reading a rich-text control's content back into the document model, for a
// control that only answers questions about ranges of its text (the Win32
// RichEdit control: EM_EXSETSEL and EM_GETCHARFORMAT). What the Qt window
// reads from its document's blocks and fragments, this reads by asking for
// the attributes of a range and halving the ranges that are not uniform.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "sheet/RichEdit.h"

namespace gui {

// What the control tells about its text. Positions count UTF-16 units; a
// paragraph break is one of them.
class TRangeReader {
 public:
  virtual ~TRangeReader() = default;
  // The attributes of the characters [begin, end) (begin < end) when all of
  // them have the same size and styles; nullopt when they differ or the
  // range cannot be read.
  virtual std::optional<TTextAttributes> Attributes(int begin, int end) = 0;
  // Whether the paragraph that starts at `start` begins a new page.
  virtual bool PageBreakBefore(int start) = 0;
};

// The paragraphs of `text` (UTF-16, a paragraph ending in CR, or in a form
// feed, which ends it with a page break), their runs as the document model
// holds them: no empty runs, adjacent runs of different attributes. A
// paragraph break takes the attributes of its character; where that cannot
// be read (the end of the text), those of the paragraph's last run, or
// `fallback` in an empty paragraph. A UTF-16 unit that stands alone becomes
// U+FFFD.
std::vector<TParagraph> ReadParagraphs(std::u16string_view text, TRangeReader& reader,
                                       const TTextAttributes& fallback);

}  // namespace gui
