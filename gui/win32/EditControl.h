// The RichEdit control's side of the Windows window (Windows builds only):
// the document goes in as the RTF that WriteRtf makes, and comes back out, as
// shown and edited, through the control's selection.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "sheet/RichEdit.h"

namespace gui {

// Replaces the control's text by the RTF `rtf` (EM_STREAMIN).
void StreamIn(HWND edit, const std::string& rtf);

// Shows `control`'s document in `edit`, the caret at the start and the
// control not modified.
void ShowDocument(HWND edit, const TRichEdit& control);

// The control's paragraphs as the document model holds them: text, sizes,
// styles and page breaks as shown, edits included. The user's selection and
// scroll position are kept.
std::vector<TParagraph> ReadEdit(HWND edit, const TFont& font);

}  // namespace gui
