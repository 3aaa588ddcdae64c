/*
 * Prints paragraphs page by page through a hidden RichEdit control, or by drawing them word by
 * word when the control lays out no pages. FormatPages makes that choice with one measuring call.
 * It then streams each group of paragraphs that ends at a page break into the control and lets
 * FormatText fill pages until the group's text is used up. The page callback brackets every page
 * in both paths. PrintParagraphs takes the printer from the print dialog and wraps all of this in
 * one document.
 */
#include "gui/win32/Print.h"

#include <commdlg.h>
#include <richedit.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "classlib/WideText.h"
#include "gui/win32/EditControl.h"
#include "sheet/Rtf.h"

namespace gui {

namespace {

// Lays the whole text of `edit` out on pages from `first` on.
int FormatText(HWND edit, HDC target, const RECT& area,
               const std::function<void(bool begin)>& page) {
  // Code page 1200 is UTF-16, so the count is in the control's own characters; it is where the
  // page loop stops.
  GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const auto end = static_cast<LONG>(
      ::SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
  // A device that reports no physical page size, such as a screen, gives its drawable size
  // instead.
  const int width = ::GetDeviceCaps(target, PHYSICALWIDTH) > 0
                        ? ::GetDeviceCaps(target, PHYSICALWIDTH)
                        : ::GetDeviceCaps(target, HORZRES);
  const int height = ::GetDeviceCaps(target, PHYSICALHEIGHT) > 0
                         ? ::GetDeviceCaps(target, PHYSICALHEIGHT)
                         : ::GetDeviceCaps(target, VERTRES);
  FORMATRANGE range{};
  range.hdc = target;
  range.hdcTarget = target;
  // The page size in twips is pixels × 1440 / dpi: 5100 pixels at 600 dpi give 12240 twips, that
  // is 8.5 inches.
  range.rcPage = {0, 0, ::MulDiv(width, 1440, ::GetDeviceCaps(target, LOGPIXELSX)),
                  ::MulDiv(height, 1440, ::GetDeviceCaps(target, LOGPIXELSY))};
  int pages = 0;
  LONG from = 0;
  do {
    page(true);
    range.rc = area;
    // The range runs to the end of the text; the control returns the index of the first character
    // it did not fit.
    range.chrg = {from, -1};
    const auto printed = static_cast<LONG>(
        ::SendMessageW(edit, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&range)));
    page(false);
    ++pages;
    if (printed <= from) break;  // nothing fits: stop rather than loop
    from = printed;
  } while (from < end);
  ::SendMessageW(edit, EM_FORMATRANGE, FALSE, 0);  // frees the control's cached layout
  return pages;
}

}  // namespace

// Where the next word goes on the page being drawn by DrawPages.
struct TPageLayout {
  HDC Target;
  RECT Box;  // the printable area, in the target's pixels
  // A reference to the caller's callback, so a layout must not outlive the call that made it.
  const std::function<void(bool begin)>& Page;
  // Pages starts at 1 because DrawPages opens the first page before any word is placed.
  int Pages = 1, X = 0, Y = 0;

  void NewPage() {
    Page(false);
    Page(true);
    ++Pages;
    Y = Box.top;
  }
  // One word and its blank, in the selected font, on a new line or page
  // when it does not fit.
  void Word(const wchar_t* text, int count, int line) {
    SIZE size{};
    ::GetTextExtentPoint32W(Target, text, count, &size);
    // A word wider than the whole line is still drawn on an empty line, past the right edge, so a
    // new line is never started without progress.
    if (X > Box.left && X + size.cx > Box.right) {
      X = Box.left;
      Y += line;
    }
    // The Y > Box.top test lets a line taller than the box be drawn on a fresh page instead of
    // starting page after page.
    if (Y + line > Box.bottom && Y > Box.top) NewPage();
    ::TextOutW(Target, X, Y, text, count);
    X += size.cx;
  }
};

// Takes its height in points, converted with the vertical dpi; the caller deletes the font.
HFONT RunFont(const TTextAttributes& attributes, const std::wstring& face, int dpi) {
  const TFontStyles style = attributes.Style;
  return ::CreateFontW(-::MulDiv(attributes.Size, dpi, 72), 0, 0, 0,
                       (style & fsBold) ? FW_BOLD : FW_NORMAL, (style & fsItalic) != 0,
                       (style & fsUnderline) != 0, (style & fsStrikeOut) != 0, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, face.c_str());
}

// Draws `paragraphs` on pages of `target` word by word, each run in its
// size and style, a new page where a paragraph ends one or the next line
// does not fit: for a control that lays out no pages (Wine's EM_FORMATRANGE
// does nothing).
int DrawPages(const std::vector<TParagraph>& paragraphs, const std::string& font, HDC target,
              const RECT& area, const std::function<void(bool begin)>& page) {
  const int dpi_x = ::GetDeviceCaps(target, LOGPIXELSX);
  const int dpi_y = ::GetDeviceCaps(target, LOGPIXELSY);
  // The area, given in twips, becomes target pixels: 12240 twips at 600 dpi give 5100.
  TPageLayout layout{target,
                     {::MulDiv(area.left, dpi_x, 1440), ::MulDiv(area.top, dpi_y, 1440),
                      ::MulDiv(area.right, dpi_x, 1440), ::MulDiv(area.bottom, dpi_y, 1440)},
                     page};
  layout.X = layout.Box.left;
  layout.Y = layout.Box.top;
  const std::wstring face = classlib::Widen(font);
  page(true);
  for (const TParagraph& paragraph : paragraphs) {
    // The line height is 1.2 times the largest size in pixels: 10 points at 600 dpi give 83
    // pixels, and 83 × 6 / 5 = 99.
    int line = ::MulDiv(paragraph.Break.Size, dpi_y, 72) * 6 / 5;
    for (const TTextRun& run : paragraph.Runs) {
      HFONT handle = RunFont(run.Attributes, face, dpi_y);
      HGDIOBJ old = ::SelectObject(target, handle);
      line = std::max(line, ::MulDiv(run.Attributes.Size, dpi_y, 72) * 6 / 5);
      const std::wstring text = classlib::Widen(run.Text);
      for (std::size_t at = 0; at < text.size();) {
        // Each piece ends just after its blank, so the blank stays with its word; the last piece
        // runs to the end of the run.
        const std::size_t blank = text.find(L' ', at);
        const std::size_t end = blank == std::wstring::npos ? text.size() : blank + 1;
        layout.Word(text.data() + at, static_cast<int>(end - at), line);
        at = end;
      }
      ::SelectObject(target, old);
      ::DeleteObject(handle);
    }
    layout.X = layout.Box.left;
    layout.Y += line;
    // After the last paragraph no page is opened, so a break there leaves no blank page.
    if (paragraph.PageBreak && &paragraph != &paragraphs.back()) layout.NewPage();
  }
  page(false);
  return layout.Pages;
}

int FormatPages(HWND buffer, const std::vector<TParagraph>& paragraphs, const std::string& font,
                HDC target, const RECT& area, const std::function<void(bool begin)>& page) {
  {
    // Whether the control lays out pages at all.
    FORMATRANGE probe{target, target, area, area, {0, -1}};
    StreamIn(buffer, WriteRtf(paragraphs, font));
    const bool lays_out =
        ::SendMessageW(buffer, EM_FORMATRANGE, FALSE, reinterpret_cast<LPARAM>(&probe)) > 0;
    ::SendMessageW(buffer, EM_FORMATRANGE, FALSE, 0);
    if (!lays_out) return DrawPages(paragraphs, font, target, area, page);
  }
  int pages = 0;
  std::vector<TParagraph> run;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    run.push_back(paragraphs[i]);
    // A group ends at a marked paragraph or at the last one; its own break is cleared, since each
    // FormatText call starts a new page anyway.
    if (!paragraphs[i].PageBreak && i + 1 < paragraphs.size()) continue;
    run.back().PageBreak = false;
    StreamIn(buffer, WriteRtf(run, font));
    pages += FormatText(buffer, target, area, page);
    run.clear();
  }
  return pages;
}

void PrintParagraphs(HWND owner, HWND buffer, const std::vector<TParagraph>& paragraphs,
                     const std::string& font, std::string_view title) {
  PRINTDLGEXW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  // PD_RETURNDC makes the dialog hand back the printer's device context; page ranges, selection
  // and current page are not offered.
  dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE;
  dialog.nStartPage = START_PAGE_GENERAL;
  dialog.nCopies = 1;
  const HRESULT result = ::PrintDlgExW(&dialog);
  // The dialog allocates these settings handles and the caller must free them; only the device
  // context is used afterwards.
  if (dialog.hDevMode) ::GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) ::GlobalFree(dialog.hDevNames);
  if (FAILED(result)) {
    std::fprintf(stderr, "evlora: the print dialog failed (error 0x%lx)\n",
                 static_cast<unsigned long>(result));
    return;
  }
  HDC printer = dialog.hDC;
  // Cancel or Apply returns without printing, and any device context the dialog made is deleted.
  if (dialog.dwResultAction != PD_RESULT_PRINT || !printer) {
    if (printer) ::DeleteDC(printer);
    return;
  }
  // The printable area, the printer's margins kept: the device context's
  // origin is its corner.
  const RECT area{
      0, 0, ::MulDiv(::GetDeviceCaps(printer, HORZRES), 1440, ::GetDeviceCaps(printer, LOGPIXELSX)),
      ::MulDiv(::GetDeviceCaps(printer, VERTRES), 1440, ::GetDeviceCaps(printer, LOGPIXELSY))};
  // The wide name must live until StartDocW has read it through lpszDocName.
  const std::wstring name = classlib::Widen(title);
  DOCINFOW document{};
  document.cbSize = sizeof document;
  document.lpszDocName = name.c_str();
  // StartDocW returns a positive job number on success.
  if (::StartDocW(printer, &document) > 0) {
    FormatPages(buffer, paragraphs, font, printer, area, [printer](bool begin) {
      if (begin) {
        ::StartPage(printer);
      } else {
        ::EndPage(printer);
      }
    });
    ::EndDoc(printer);
  } else {
    std::fprintf(stderr, "evlora: the printer did not start the document\n");
  }
  ::DeleteDC(printer);
}

}  // namespace gui
