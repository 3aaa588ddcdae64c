// Printing the Windows window's text (Windows builds only): RichEdit's
// EM_FORMATRANGE, page by page, onto a printer or any other device context.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>
#include <vector>

#include "sheet/RichEdit.h"

namespace gui {

// Where each page after the first begins in a control that shows
// `paragraphs`: the character position after each paragraph break that
// begins a new page.
std::vector<LONG> PageStarts(const std::vector<TParagraph>& paragraphs);

// Lays the text of `edit` out on pages of `target`, the printable area
// `area` (in twips, from the device context's origin), a new page also at
// each of `starts`; `page(true)` is called before each page is drawn and
// `page(false)` after it. Returns the number of pages.
int FormatPages(HWND edit, HDC target, const RECT& area, const std::vector<LONG>& starts,
                const std::function<void(bool begin)>& page);

// The print dialog (PrintDlgExW) owned by `owner`, then the text of `edit`
// on the chosen printer within its printable area, as a document named
// `title`. An error is told on standard error.
void PrintEdit(HWND owner, HWND edit, std::string_view title, const std::vector<LONG>& starts);

}  // namespace gui
