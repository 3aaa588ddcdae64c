// A list to choose one item from, as a dialog built in memory: a list box,
// OK and Cancel.
#include <algorithm>
#include <vector>

#include "classlib/WideText.h"
#include "gui/win32/DialogTemplate.h"
#include "gui/win32/FileDialogs.h"

namespace gui {
namespace {

constexpr WORD kList = 100;

// Carries the items to WM_INITDIALOG through the dialog's lparam; the modal call returns only
// after the dialog ends, so the caller's vector outlives it.
struct TChoice {
  const std::vector<std::string>* Items;
};

INT_PTR CALLBACK ChoiceProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* choice = reinterpret_cast<const TChoice*>(lparam);
      HWND list = ::GetDlgItem(dialog, kList);
      // The list has no LBS_SORT, so items keep their order and a list index is also the index
      // into items.
      for (const std::string& item : *choice->Items) {
        ::SendMessageW(list, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(classlib::Widen(item).c_str()));
      }
      ::SendMessageW(list, LB_SETCURSEL, 0, 0);
      return TRUE;
    }
    case WM_COMMAND: {
      const WORD id = LOWORD(wparam);
      // LBS_NOTIFY in the list's style makes it send LBN_DBLCLK, so a double click acts like OK.
      if (id == IDOK || (id == kList && HIWORD(wparam) == LBN_DBLCLK)) {
        const auto index = ::SendDlgItemMessageW(dialog, kList, LB_GETCURSEL, 0, 0);
        ::EndDialog(dialog, index == LB_ERR ? 0 : index + 1);
        return TRUE;
      }
      if (id == IDCANCEL) {
        ::EndDialog(dialog, 0);
        return TRUE;
      }
      return FALSE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

std::optional<int> ChoiceDialog(HWND owner, std::string_view caption,
                                const std::vector<std::string>& items) {
  // Sizes in dialog units.
  TTemplate layout(DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, 3, 300, 200,
                   classlib::Widen(caption));
  // Three items follow, matching the count given to the template; atom 0x83 is the list box class.
  layout.Item(WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 6, 6, 288,
              166, kList, 0x83, L"");
  layout.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 186, 178, 50, 14, IDOK, 0x80, L"OK");
  layout.Item(BS_PUSHBUTTON | WS_TABSTOP, 244, 178, 50, 14, IDCANCEL, 0x80, L"Cancel");
  TChoice choice{&items};
  const INT_PTR chosen = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), layout.Get(), owner,
                                                   ChoiceProc, reinterpret_cast<LPARAM>(&choice));
  // DialogBoxIndirectParamW returns -1 when it fails, so failure, cancel and no selection all give
  // nullopt.
  if (chosen <= 0) return std::nullopt;
  return static_cast<int>(chosen - 1);
}

}  // namespace gui
