#include "gui/win32/Print.h"

#include <commdlg.h>
#include <richedit.h>

#include <cstdio>
#include <string>

#include "classlib/Utf8.h"
#include "classlib/WideText.h"

namespace gui {

std::vector<LONG> PageStarts(const std::vector<TParagraph>& paragraphs) {
  std::vector<LONG> starts;
  LONG start = 0;
  for (std::size_t i = 0; i + 1 < paragraphs.size(); ++i) {
    start += static_cast<LONG>(classlib::Utf16Length(paragraphs[i].Text())) + 1;
    if (paragraphs[i].PageBreak) starts.push_back(start);
  }
  return starts;
}

int FormatPages(HWND edit, HDC target, const RECT& area, const std::vector<LONG>& starts,
                const std::function<void(bool begin)>& page) {
  GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const auto end = static_cast<LONG>(
      ::SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
  const int width = ::GetDeviceCaps(target, PHYSICALWIDTH) > 0
                        ? ::GetDeviceCaps(target, PHYSICALWIDTH)
                        : ::GetDeviceCaps(target, HORZRES);
  const int height = ::GetDeviceCaps(target, PHYSICALHEIGHT) > 0
                         ? ::GetDeviceCaps(target, PHYSICALHEIGHT)
                         : ::GetDeviceCaps(target, VERTRES);
  FORMATRANGE range{};
  range.hdc = target;
  range.hdcTarget = target;
  range.rcPage = {0, 0, ::MulDiv(width, 1440, ::GetDeviceCaps(target, LOGPIXELSX)),
                  ::MulDiv(height, 1440, ::GetDeviceCaps(target, LOGPIXELSY))};
  int pages = 0;
  LONG from = 0;
  std::size_t next = 0;
  while (from < end || pages == 0) {
    // A page ends where the text stops fitting or where a new page begins.
    while (next < starts.size() && starts[next] <= from) ++next;
    const LONG limit = next < starts.size() ? starts[next] : end;
    page(true);
    range.rc = area;
    range.chrg = {from, limit};
    const auto printed = static_cast<LONG>(
        ::SendMessageW(edit, EM_FORMATRANGE, TRUE, reinterpret_cast<LPARAM>(&range)));
    page(false);
    ++pages;
    if (printed <= from) break;  // nothing fits: stop rather than loop
    from = printed;
  }
  ::SendMessageW(edit, EM_FORMATRANGE, FALSE, 0);  // frees the control's cached layout
  return pages;
}

void PrintEdit(HWND owner, HWND edit, std::string_view title, const std::vector<LONG>& starts) {
  PRINTDLGEXW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_NOCURRENTPAGE;
  dialog.nStartPage = START_PAGE_GENERAL;
  dialog.nCopies = 1;
  const HRESULT result = ::PrintDlgExW(&dialog);
  if (dialog.hDevMode) ::GlobalFree(dialog.hDevMode);
  if (dialog.hDevNames) ::GlobalFree(dialog.hDevNames);
  if (FAILED(result)) {
    std::fprintf(stderr, "evlora: the print dialog failed (error 0x%lx)\n",
                 static_cast<unsigned long>(result));
    return;
  }
  HDC printer = dialog.hDC;
  if (dialog.dwResultAction != PD_RESULT_PRINT || !printer) {
    if (printer) ::DeleteDC(printer);
    return;
  }
  // The printable area, the printer's margins kept: the device context's
  // origin is its corner.
  const RECT area{
      0, 0, ::MulDiv(::GetDeviceCaps(printer, HORZRES), 1440, ::GetDeviceCaps(printer, LOGPIXELSX)),
      ::MulDiv(::GetDeviceCaps(printer, VERTRES), 1440, ::GetDeviceCaps(printer, LOGPIXELSY))};
  const std::wstring name = classlib::Widen(title);
  DOCINFOW document{};
  document.cbSize = sizeof document;
  document.lpszDocName = name.c_str();
  if (::StartDocW(printer, &document) > 0) {
    FormatPages(edit, printer, area, starts, [printer](bool begin) {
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
