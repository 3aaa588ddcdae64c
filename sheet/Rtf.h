// The RTF form of rich text: what TRichEditLines::SaveToFile writes.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/Files.h"
#include "sheet/RichEdit.h"

namespace gui {

// A complete RTF 1.x document: one font (font_name) in the font table, the
// paragraphs in order, each but the last followed by \par (\page for a
// paragraph whose break begins a new page), \fs sizes in
// half-points and style switches where runs change. No byte-order mark.
// So that no text can start a control word or group: backslash and braces
// are escaped; a character outside ASCII becomes \uN (N a signed 16-bit
// unit, two of them outside the BMP) with the fallback \'3f ("?"); other
// control characters become \'hh. A run with a link is a HYPERLINK field
// whose result is the run's text, underlined; without link_fields it is that
// text, underlined, alone (a control that drops fields, as some RichEdit
// versions do, still shows it, and finds the address in it itself).
std::string WriteRtf(const std::vector<TParagraph>& paragraphs, std::string_view font_name,
                     bool link_fields = true);

// The same document written in parts, as its paragraphs become known: the
// header when made, then the paragraphs given to Add, then those given to
// End. The text is kept in Text() until the caller takes it, so that a long
// document can go to its file piece by piece.
class TRtfWriter {
 public:
  explicit TRtfWriter(std::string_view font_name, bool link_fields = true);
  // Writes paragraphs that more paragraphs follow: each with its break.
  void Add(std::span<const TParagraph> paragraphs);
  // Writes the last paragraphs, the very last without a break, and ends the
  // document.
  void End(std::span<const TParagraph> paragraphs);
  // The text written and not yet taken; the caller may empty it.
  [[nodiscard]] std::string& Text() noexcept { return out_; }
  // Hands the text to `write` and empties it, once it holds kPiece bytes or
  // more; with all, whatever it holds.
  void Flush(const classlib::TWriteSink& write, bool all = false);
  // About the size in which a long document goes to its file.
  static constexpr std::size_t kPiece = std::size_t{64} << 10;

 private:
  void Runs(const TParagraph& paragraph);

  std::string out_;
  TTextAttributes state_{12, 0};  // RTF's defaults: 12 points, regular
  bool link_fields_;
};

}  // namespace gui
