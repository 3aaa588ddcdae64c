// A list to choose one item from, as a dialog built in memory: a list box,
// OK and Cancel.
#include <algorithm>
#include <vector>

#include "classlib/WideText.h"
#include "gui/win32/FileDialogs.h"

namespace gui {
namespace {

constexpr WORD kList = 100;

// The dialog template's words, each item aligned as DialogBoxIndirect wants.
class TTemplate {
 public:
  void Align() {
    while (words_.size() % 2) words_.push_back(0);
  }
  void Add(DWORD value) {
    words_.push_back(LOWORD(value));
    words_.push_back(HIWORD(value));
  }
  void Add(std::initializer_list<WORD> values) { words_.insert(words_.end(), values); }
  void Add(const std::wstring& text) {
    words_.insert(words_.end(), text.begin(), text.end());
    words_.push_back(0);
  }
  // One control: its class atom (0x80 button, 0x83 list box).
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
            const std::wstring& text) {
    Align();
    Add(style | WS_CHILD | WS_VISIBLE);
    Add(DWORD{0});
    Add({static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx), static_cast<WORD>(cy),
         id, 0xFFFF, atom});
    Add(text);
    Add({0});
  }
  [[nodiscard]] const DLGTEMPLATE* Get() const {
    return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
  }

 private:
  std::vector<WORD> words_;
};

struct TChoice {
  const std::vector<std::string>* Items;
};

INT_PTR CALLBACK ChoiceProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* choice = reinterpret_cast<const TChoice*>(lparam);
      HWND list = ::GetDlgItem(dialog, kList);
      for (const std::string& item : *choice->Items) {
        ::SendMessageW(list, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(classlib::Widen(item).c_str()));
      }
      ::SendMessageW(list, LB_SETCURSEL, 0, 0);
      return TRUE;
    }
    case WM_COMMAND: {
      const WORD id = LOWORD(wparam);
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
  TTemplate layout;
  layout.Add(DWORD{DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU});
  layout.Add(DWORD{0});
  layout.Add({3, 0, 0, 300, 200, 0, 0});  // 3 controls at 0,0, 300 x 200; no menu, no class
  layout.Add(classlib::Widen(caption));
  layout.Add({8});
  layout.Add(std::wstring(L"MS Shell Dlg"));
  layout.Item(WS_VSCROLL | WS_BORDER | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 6, 6, 288,
              166, kList, 0x83, L"");
  layout.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 186, 178, 50, 14, IDOK, 0x80, L"OK");
  layout.Item(BS_PUSHBUTTON | WS_TABSTOP, 244, 178, 50, 14, IDCANCEL, 0x80, L"Cancel");
  TChoice choice{&items};
  const INT_PTR chosen = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), layout.Get(), owner,
                                                   ChoiceProc, reinterpret_cast<LPARAM>(&choice));
  if (chosen <= 0) return std::nullopt;
  return static_cast<int>(chosen - 1);
}

}  // namespace gui
