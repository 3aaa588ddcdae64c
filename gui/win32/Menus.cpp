/*
 * Turns a form's menus into a window's menu bar. Every captioned item gets the command id
 * kFirstMenuCommand plus the index of its OnClick in bar.Actions. Shortcuts that ParseShortCut
 * accepts go into one accelerator table and are shown after a tab in the caption. The new bar
 * replaces the window's old menu and old table, both destroyed.
 */
#include "gui/win32/Menus.h"

#include <algorithm>
#include <string>

#include "classlib/Ascii.h"
#include "classlib/WideText.h"

namespace gui {

// Modifier prefixes may come in any order and case, repeated, before one key: "Ctrl+Shift+F5"
// gives FCONTROL|FSHIFT and VK_F1+4.
bool ParseShortCut(std::string_view text, WORD command, ACCEL& accel) {
  accel = {FVIRTKEY, 0, command};
  for (;;) {
    if (classlib::StartsWithNoCase(text, "CTRL+")) {
      accel.fVirt |= FCONTROL;
      text.remove_prefix(5);
    } else if (classlib::StartsWithNoCase(text, "SHIFT+")) {
      accel.fVirt |= FSHIFT;
      text.remove_prefix(6);
    } else if (classlib::StartsWithNoCase(text, "ALT+")) {
      accel.fVirt |= FALT;
      text.remove_prefix(4);
    } else {
      break;
    }
  }
  // Virtual key codes of A to Z and 0 to 9 equal their ASCII codes, so the character is the key; a
  // lower-case letter is not accepted.
  if (text.size() == 1 &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
    accel.key = static_cast<WORD>(static_cast<unsigned char>(text[0]));
  } else if (classlib::EqualsNoCase(text, "PGUP")) {
    accel.key = VK_PRIOR;
  } else if (classlib::EqualsNoCase(text, "PGDN")) {
    accel.key = VK_NEXT;
  } else if (text.size() >= 2 && (text[0] == 'F' || text[0] == 'f') && text.size() <= 3) {
    const int n = std::stoi(std::string(text.substr(1)));
    // Function keys F1 to F24 only.
    if (n < 1 || n > 24) return false;
    accel.key = static_cast<WORD>(VK_F1 + n - 1);
  } else {
    return false;
  }
  return true;
}

void FreeMenuKeys(TMenuBar& bar) {
  if (bar.Keys) ::DestroyAcceleratorTable(bar.Keys);
  // Cleared so that a second call destroys nothing.
  bar.Keys = nullptr;
}

namespace {

// How many items a menu column of `window` holds: as many as fit on its
// screen's work area.
int MenuColumnItems(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  int height = ::GetSystemMetrics(SM_CYSCREEN);
  if (::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
    height = monitor.rcWork.bottom - monitor.rcWork.top;
  // An item as tall as the menu bar and a quarter more, as themes draw it;
  // the menu bar itself and the menu's frame stay free.
  const int item = std::max(::GetSystemMetrics(SM_CYMENU) * 5 / 4, 1);
  // Two rows are kept free for the bar and frame, and at least one item fits: a 1040-pixel work
  // area with 20-pixel menu items gives 1040/25-2 = 39.
  return std::max(height / item - 2, 1);
}

}  // namespace

void BuildMenuBar(HWND window, const TForm& form, TMenuBar& bar) {
  const int column_items = MenuColumnItems(window);
  HMENU menu = ::CreateMenu();
  std::vector<ACCEL> keys;
  std::vector<std::function<void()>> actions;
  for (const TMenu& source : form.Menus) {
    HMENU popup = ::CreatePopupMenu();
    int row = 0;
    for (const TMenuItem& item : source.Items) {
      // A menu taller than the screen goes on in a new column.
      const UINT column = row > 0 && row % column_items == 0 ? MF_MENUBARBREAK : 0;
      ++row;
      if (item.Caption.empty()) {
        ::AppendMenuW(popup, MF_SEPARATOR | column, 0, nullptr);
        continue;
      }
      // Only captioned items take ids, so separators leave no gaps in Actions.
      const auto command = static_cast<WORD>(kFirstMenuCommand + actions.size());
      std::string caption = item.Caption;
      ACCEL accel{};
      // A shortcut that does not parse is left out of both the table and the caption.
      if (!item.ShortCut.empty() && ParseShortCut(item.ShortCut, command, accel)) {
        keys.push_back(accel);
        caption += '\t' + item.ShortCut;
      }
      ::AppendMenuW(popup, MF_STRING | column | (item.OnClick ? 0 : MF_GRAYED), command,
                    classlib::Widen(caption).c_str());
      actions.push_back(item.OnClick);
    }
    ::AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                  classlib::Widen(source.Caption).c_str());
  }
  // The window holds the new menu before the old one is destroyed with its popups.
  HMENU old = ::GetMenu(window);
  ::SetMenu(window, menu);
  if (old) ::DestroyMenu(old);
  FreeMenuKeys(bar);
  bar.Menu = menu;
  // No table is made when no shortcut parsed.
  bar.Keys = keys.empty() ? nullptr
                          : ::CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
  bar.Actions = std::move(actions);
}

}  // namespace gui
