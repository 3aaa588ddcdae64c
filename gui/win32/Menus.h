// The menu bar of the Windows window and its keys (Windows builds only).
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

#include "gui/Forms.h"

namespace gui {

// The first WM_COMMAND identifier of a menu item; item i of the bar, counted
// over all its menus, is kFirstMenuCommand + i.
inline constexpr WORD kFirstMenuCommand = 100;

// A window's menu bar as built from its form's menus: the menu, the
// accelerator table of the items' keys and each item's action.
struct TMenuBar {
  HMENU Menu = nullptr;
  HACCEL Keys = nullptr;
  std::vector<std::function<void()>> Actions;
};

// Builds `form`'s menus into `bar`, replacing what it held, and shows them in
// `window`; a menu taller than the screen goes on in columns.
void BuildMenuBar(HWND window, const TForm& form, TMenuBar& bar);
// Frees what BuildMenuBar made; the window's menu is destroyed with it.
void FreeMenuKeys(TMenuBar& bar);

// The accelerator of a key text "Ctrl+O", "Ctrl+PgUp", "F5"; false for a
// text it does not know.
bool ParseShortCut(std::string_view text, WORD command, ACCEL& accel);

}  // namespace gui
