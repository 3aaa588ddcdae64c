// The RTF form of rich text: what TRichEditLines::SaveToFile writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

}  // namespace gui
