// Printing the Windows window's text (Windows builds only): RichEdit's
// EM_FORMATRANGE, page by page, onto a printer or any other device context.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/RichEdit.h"

namespace gui {

// Lays `paragraphs` out on pages of `target` within the printable area
// `area` (in twips, from the device context's origin), a new page also after
// each paragraph marked to end one; `page(true)` is called before each page
// is drawn and `page(false)` after it. The text goes through `buffer`, a
// RichEdit control of its own, one run of pages at a time: the control need
// not stop at the end of a range it is asked to print. A control that lays
// out no pages at all (Wine's) leaves the drawing to a simple layout of the
// runs, word by word.
// Returns the number of pages.
int FormatPages(HWND buffer, const std::vector<TParagraph>& paragraphs, const std::string& font,
                HDC target, const RECT& area, const std::function<void(bool begin)>& page);

// The print dialog (PrintDlgExW) owned by `owner`, then `paragraphs` on the
// chosen printer within its printable area, as a document named `title`.
// An error is told on standard error.
void PrintParagraphs(HWND owner, HWND buffer, const std::vector<TParagraph>& paragraphs,
                     const std::string& font, std::string_view title);

}  // namespace gui
