// The RTF form of rich text: what TRichEditLines::SaveToFile writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/RichEdit.h"

namespace gui {

// A complete RTF 1.x document: one font (font_name) in the font table, the
// paragraphs in order, each but the last followed by \par, \fs sizes in
// half-points and style switches where runs change. Backslash and braces are
// escaped, text outside ASCII becomes \uN with the fallback \'3f ("?"; N a
// signed 16-bit unit, two of them for a character outside the BMP) and other control characters
// \'hh, so no text can start a control word or group. No byte-order mark.
std::string WriteRtf(const std::vector<TParagraph>& paragraphs, std::string_view font_name);

}  // namespace gui
