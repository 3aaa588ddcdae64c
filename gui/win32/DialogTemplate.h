// Dialogs built in memory for DialogBoxIndirectParamW (Windows builds only).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace gui {

// A dialog template's words, each item aligned as DialogBoxIndirect wants.
class TTemplate {
 public:
  // The dialog itself: `items` controls follow; size in dialog units; the
  // font "MS Shell Dlg" 8 pt.
  TTemplate(DWORD style, WORD items, short cx, short cy, const std::wstring& caption) {
    Add(style | DS_SETFONT);
    Add(DWORD{0});
    Add({items, 0, 0, static_cast<WORD>(cx), static_cast<WORD>(cy), 0, 0});  // no menu, no class
    Add(caption);
    Add({8});
    Add(std::wstring(L"MS Shell Dlg"));
  }
  // One control: its class atom (0x80 button, 0x81 edit, 0x83 list box) or,
  // with atom 0, `window_class` by name.
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD atom,
            const std::wstring& text, const std::wstring& window_class = {}) {
    Align();
    Add(style | WS_CHILD | WS_VISIBLE);
    Add(DWORD{0});
    Add({static_cast<WORD>(x), static_cast<WORD>(y), static_cast<WORD>(cx), static_cast<WORD>(cy),
         id});
    if (atom) {
      Add({0xFFFF, atom});
    } else {
      Add(window_class);
    }
    Add(text);
    Add({0});
  }
  [[nodiscard]] const DLGTEMPLATE* Get() const {
    return reinterpret_cast<const DLGTEMPLATE*>(words_.data());
  }

 private:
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

  std::vector<WORD> words_;
};

}  // namespace gui
