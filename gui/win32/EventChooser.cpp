// The event chooser as a dialog built in memory: a search field, a list view
// in report mode holding no items of its own (LVS_OWNERDATA: it asks for
// the text of the rows it draws), so that filtering thousands of events only
// sets a count; a line that counts the rows shown; Show and Cancel. The dialog
// can be resized; the list takes what the size adds.
#include "gui/win32/EventChooser.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <string>

#include "classlib/WideText.h"
#include "gui/EventSearch.h"
#include "gui/win32/DialogTemplate.h"

namespace gui {
namespace {

constexpr WORD kSearch = 100;
constexpr WORD kList = 101;
constexpr WORD kCount = 102;
constexpr int kColumns = 3;  // start, title, place

struct TChooser {
  const std::vector<TChoiceRow>* Rows;
  std::vector<std::size_t> Shown;  // indexes into Rows, in their order
  std::string Key;                 // the SearchKey that Shown matches
  // The columns' texts of each row, made when the row is first drawn.
  std::vector<std::array<std::wstring, kColumns>> Texts;
  std::vector<bool> Made;
  std::optional<std::size_t> Chosen;
  SIZE Smallest{};     // the dialog's first size, which it keeps at least
  int StartWidth = 0;  // of the start column, in pixels
};

const std::wstring& CellText(TChooser& chooser, std::size_t row, int column) {
  if (!chooser.Made[row]) {
    const TChoiceRow& source = (*chooser.Rows)[row];
    chooser.Texts[row] = {classlib::Widen(source.When), classlib::Widen(source.Title),
                          classlib::Widen(source.Place)};
    chooser.Made[row] = true;
  }
  return chooser.Texts[row][static_cast<std::size_t>(column)];
}

std::string FieldText(HWND field) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(field)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(field, text.data(), static_cast<int>(text.size()))));
  return classlib::Narrow(text);
}

// Shows how many rows the list holds.
void ShowCount(HWND dialog, const TChooser& chooser) {
  const std::string text = std::to_string(chooser.Shown.size()) + " of " +
                           std::to_string(chooser.Rows->size()) + " events";
  ::SetDlgItemTextW(dialog, kCount, classlib::Widen(text).c_str());
}

// The start column's width: the widest start of (up to) 200 rows spread
// over the list, and a margin.
int StartWidth(HWND list, const std::vector<TChoiceRow>& rows) {
  RECT padding{8, 0, 0, 0};
  ::MapDialogRect(::GetParent(list), &padding);
  const auto width = [list](const std::wstring& text) {
    return static_cast<int>(
        ::SendMessageW(list, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text.c_str())));
  };
  int widest = width(L"Start");
  const std::size_t step = std::max<std::size_t>(rows.size() / 200, 1);
  for (std::size_t row = 0; row < rows.size(); row += step) {
    widest = std::max(widest, width(classlib::Widen(rows[row].When)));
  }
  return widest + padding.left;
}

// The columns share the list's width: the start its own, the title three
// fifths of the rest, the place the others.
void SizeColumns(HWND list, const TChooser& chooser) {
  RECT client{};
  ::GetClientRect(list, &client);
  const int rest = std::max<int>(client.right - chooser.StartWidth, 0);
  ListView_SetColumnWidth(list, 0, chooser.StartWidth);
  ListView_SetColumnWidth(list, 1, rest * 3 / 5);
  ListView_SetColumnWidth(list, 2, rest - rest * 3 / 5);
}

// The rows that match the field's text, the first of them selected. A key
// that holds the last one narrows the rows shown; any other looks at all.
void Filter(HWND dialog, TChooser& chooser) {
  std::string key = SearchKey(FieldText(::GetDlgItem(dialog, kSearch)));
  if (key == chooser.Key) return;
  std::vector<std::size_t> shown;
  const std::vector<TChoiceRow>& rows = *chooser.Rows;
  if (key.find(chooser.Key) != std::string::npos) {
    for (const std::size_t row : chooser.Shown) {
      if (RowMatches(rows[row], key)) shown.push_back(row);
    }
  } else {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (RowMatches(rows[row], key)) shown.push_back(row);
    }
  }
  chooser.Shown = std::move(shown);
  chooser.Key = std::move(key);
  HWND list = ::GetDlgItem(dialog, kList);
  ::SendMessageW(list, LVM_SETITEMCOUNT, chooser.Shown.size(), 0);
  ListView_SetItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (!chooser.Shown.empty()) {
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, 0, FALSE);
  }
  SizeColumns(list, chooser);  // the scroll bar may have come or gone
  ::InvalidateRect(list, nullptr, TRUE);
  ShowCount(dialog, chooser);
}

// Chooses the row at `item` of the list, or the selected one (-1); with
// none, the first shown. Nothing when the list is empty.
void Choose(HWND dialog, TChooser& chooser, int item) {
  if (item < 0) item = ListView_GetNextItem(::GetDlgItem(dialog, kList), -1, LVNI_SELECTED);
  if (item < 0) item = 0;
  if (static_cast<std::size_t>(item) >= chooser.Shown.size()) {
    ::MessageBeep(MB_OK);
    return;
  }
  chooser.Chosen = chooser.Shown[static_cast<std::size_t>(item)];
  ::EndDialog(dialog, IDOK);
}

// Up, Down, PgUp and PgDn typed in the search field move in the list.
LRESULT CALLBACK SearchProc(HWND field, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                            DWORD_PTR list) {
  if (message == WM_KEYDOWN &&
      (wparam == VK_UP || wparam == VK_DOWN || wparam == VK_PRIOR || wparam == VK_NEXT)) {
    return ::SendMessageW(reinterpret_cast<HWND>(list), message, wparam, lparam);
  }
  return ::DefSubclassProc(field, message, wparam, lparam);
}

// The field over the list, the count and the buttons under it, all at a
// margin of 7 dialog units.
void LayOut(HWND dialog, const TChooser& chooser) {
  RECT units{7, 14, 50, 4};  // margin, control height, button width, gap
  ::MapDialogRect(dialog, &units);
  const int margin = units.left, height = units.top, button = units.right, gap = units.bottom;
  RECT client{};
  ::GetClientRect(dialog, &client);
  const int width = std::max<int>(client.right - 2 * margin, 0);
  const int bottom = client.bottom - margin - height;
  ::MoveWindow(::GetDlgItem(dialog, kSearch), margin, margin, width, height, TRUE);
  HWND list = ::GetDlgItem(dialog, kList);
  const int list_top = margin + height + gap;
  ::MoveWindow(list, margin, list_top, width, std::max(bottom - gap - list_top, 0), TRUE);
  ::MoveWindow(::GetDlgItem(dialog, IDCANCEL), client.right - margin - button, bottom, button,
               height, TRUE);
  ::MoveWindow(::GetDlgItem(dialog, IDOK), client.right - margin - 2 * button - gap, bottom, button,
               height, TRUE);
  ::MoveWindow(::GetDlgItem(dialog, kCount), margin, bottom + height / 4,
               std::max(width - 2 * button - 2 * gap, 0), height, TRUE);
  SizeColumns(list, chooser);
}

void Start(HWND dialog, TChooser& chooser) {
  RECT frame{};
  ::GetWindowRect(dialog, &frame);
  chooser.Smallest = {(frame.right - frame.left) / 2, (frame.bottom - frame.top) / 2};
  HWND list = ::GetDlgItem(dialog, kList);
  ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  const wchar_t* const headers[kColumns] = {L"Start", L"Title", L"Place"};
  for (int column = 0; column < kColumns; ++column) {
    LVCOLUMNW format{};
    format.mask = LVCF_TEXT | LVCF_WIDTH;
    format.pszText = const_cast<wchar_t*>(headers[column]);
    format.cx = 100;
    ::SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                   reinterpret_cast<LPARAM>(&format));
  }
  chooser.StartWidth = StartWidth(list, *chooser.Rows);
  HWND field = ::GetDlgItem(dialog, kSearch);
  ::SendMessageW(field, EM_SETCUEBANNER, TRUE,
                 reinterpret_cast<LPARAM>(L"Type part of a title, place or organizer"));
  ::SetWindowSubclass(field, SearchProc, 1, reinterpret_cast<DWORD_PTR>(list));
  chooser.Shown.resize(chooser.Rows->size());
  for (std::size_t row = 0; row < chooser.Shown.size(); ++row) chooser.Shown[row] = row;
  chooser.Key.clear();
  ::SendMessageW(list, LVM_SETITEMCOUNT, chooser.Shown.size(), 0);
  if (!chooser.Shown.empty())
    ListView_SetItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ShowCount(dialog, chooser);
  LayOut(dialog, chooser);
  ::SetFocus(field);
}

// The selected row in the colours of a selection with the keyboard's focus,
// which stays in the search field.
LRESULT DrawSelection(NMLVCUSTOMDRAW* draw) {
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  HWND list = draw->nmcd.hdr.hwndFrom;
  const auto item = static_cast<int>(draw->nmcd.dwItemSpec);
  if (!(ListView_GetItemState(list, item, LVIS_SELECTED) & LVIS_SELECTED)) return CDRF_DODEFAULT;
  draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED);
  draw->clrText = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
  draw->clrTextBk = ::GetSysColor(COLOR_HIGHLIGHT);
  return CDRF_NEWFONT;
}

LRESULT OnNotify(HWND dialog, TChooser& chooser, const NMHDR& header) {
  if (header.idFrom != kList) return 0;
  if (header.code == LVN_GETDISPINFOW) {
    LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(&header))->item;
    if ((item.mask & LVIF_TEXT) && item.iItem >= 0 &&
        static_cast<std::size_t>(item.iItem) < chooser.Shown.size() && item.iSubItem >= 0 &&
        item.iSubItem < kColumns) {
      const std::wstring& text =
          CellText(chooser, chooser.Shown[static_cast<std::size_t>(item.iItem)], item.iSubItem);
      item.pszText = const_cast<wchar_t*>(text.c_str());
    }
  } else if (header.code == NM_CUSTOMDRAW) {
    return DrawSelection(reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(&header)));
  } else if (header.code == NM_DBLCLK) {
    const int item = reinterpret_cast<const NMITEMACTIVATE*>(&header)->iItem;
    if (item >= 0) Choose(dialog, chooser, item);
  }
  return 0;
}

INT_PTR CALLBACK ChooserProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* chooser = reinterpret_cast<TChooser*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      chooser = reinterpret_cast<TChooser*>(lparam);
      ::SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      Start(dialog, *chooser);
      return FALSE;  // the focus is in the search field
    case WM_SIZE:
      if (chooser) LayOut(dialog, *chooser);
      return TRUE;
    case WM_GETMINMAXINFO:
      if (chooser && chooser->Smallest.cx > 0) {
        reinterpret_cast<MINMAXINFO*>(lparam)->ptMinTrackSize = {chooser->Smallest.cx,
                                                                 chooser->Smallest.cy};
      }
      return TRUE;
    case WM_NOTIFY:
      if (!chooser) return FALSE;
      ::SetWindowLongPtrW(dialog, DWLP_MSGRESULT,
                          OnNotify(dialog, *chooser, *reinterpret_cast<NMHDR*>(lparam)));
      return TRUE;
    case WM_COMMAND:
      if (!chooser) return FALSE;
      switch (LOWORD(wparam)) {
        case kSearch:
          if (HIWORD(wparam) == EN_CHANGE) Filter(dialog, *chooser);
          return TRUE;
        case IDOK:
          Choose(dialog, *chooser, -1);
          return TRUE;
        case IDCANCEL:
          ::EndDialog(dialog, IDCANCEL);
          return TRUE;
        default:
          return FALSE;
      }
    case WM_DESTROY:
      ::RemoveWindowSubclass(::GetDlgItem(dialog, kSearch), SearchProc, 1);
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<std::size_t> EventChooser(HWND owner, std::string_view caption,
                                        const std::vector<TChoiceRow>& rows) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&classes);
  // Sizes in dialog units; WM_SIZE places the controls.
  TTemplate layout(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                   5, 380, 240, classlib::Widen(caption));
  layout.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0, 0, 10, 10, kSearch, 0x81, L"");
  layout.Item(LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER |
                  WS_BORDER | WS_TABSTOP,
              0, 0, 10, 10, kList, 0, L"", WC_LISTVIEWW);
  layout.Item(SS_LEFT | SS_NOPREFIX, 0, 0, 10, 10, kCount, 0x82, L"");
  layout.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 0, 10, 10, IDOK, 0x80, L"Show");
  layout.Item(BS_PUSHBUTTON | WS_TABSTOP, 0, 0, 10, 10, IDCANCEL, 0x80, L"Cancel");
  TChooser chooser{&rows, {}, {}, {}, {}, std::nullopt, {}, 0};
  chooser.Texts.resize(rows.size());
  chooser.Made.assign(rows.size(), false);
  const INT_PTR result = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), layout.Get(), owner,
                                                   ChooserProc, reinterpret_cast<LPARAM>(&chooser));
  if (result != IDOK) return std::nullopt;
  return chooser.Chosen;
}

}  // namespace gui
