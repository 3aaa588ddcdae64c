/*
 * Turns the form's design, given in pixels at 96 dpi, into rich-text controls sized for the
 * screen, each with its own font. Each control's position is recorded as a TPlacement when it is
 * created. PlaceControls later uses those records to move or stretch the controls when the client
 * area changes. AddEdit stores the distances to the right and bottom edges, so the anchors keep
 * those gaps fixed.
 */
#include "gui/win32/Placement.h"

#include <richedit.h>

#include <algorithm>

#include "classlib/WideText.h"

namespace gui {

// Design pixels assume 96 dpi: for example, 100 pixels at 144 dpi become 150.
int Scale(int pixels, int dpi) { return ::MulDiv(pixels, dpi, 96); }

int ScreenDpi() {
  HDC screen = ::GetDC(nullptr);
  // Without a screen device context, or with a dpi that is not positive, the design's 96 is used,
  // so Scale leaves sizes as they are.
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

void PlaceControls(const std::vector<TPlacement>& placements, int width, int height) {
  for (const TPlacement& p : placements) {
    int x = p.Left, w = p.Width, y = p.Top, h = p.Height;
    // Anchored to both left and right, the control stretches and keeps both gaps: with Left 10 and
    // Right 20 in a width of 300, w becomes 270. Anchored to the right alone, it moves and keeps
    // the right gap.
    if (p.Anchors & akRight) {
      if (p.Anchors & akLeft) {
        w = width - p.Left - p.Right;
      } else {
        x = width - p.Right - p.Width;
      }
    }
    if (p.Anchors & akBottom) {
      if (p.Anchors & akTop) {
        h = height - p.Top - p.Bottom;
      } else {
        y = height - p.Bottom - p.Height;
      }
    }
    ::MoveWindow(p.Edit, x, y, std::max(w, 0), std::max(h, 0), TRUE);
  }
}

HFONT MakeFont(const TFont& font, int dpi) {
  // A negative height asks for the character height in pixels, converted from points: 10 points at
  // 96 dpi give MulDiv(10, 96, 72) = 13, so the height is -13.
  return ::CreateFontW(-::MulDiv(font.Size, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, classlib::Widen(font.Name).c_str());
}

bool AddEdit(std::vector<TPlacement>& placements, std::vector<HFONT>& fonts, HWND window,
             HINSTANCE instance, TRichEdit& control, int dpi, int client_width, int client_height) {
  // Each scroll bar the control has appears once the text overflows.
  DWORD edit_style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_NOHIDESEL | ES_SAVESEL;
  if (control.ScrollBars & ssVertical) edit_style |= WS_VSCROLL | ES_AUTOVSCROLL;
  if (control.ScrollBars & ssHorizontal) edit_style |= WS_HSCROLL;
  if (control.ReadOnly) edit_style |= ES_READONLY;
  if (!control.WordWrap) edit_style |= ES_AUTOHSCROLL;
  // The control is kept inside the client area (the form's design lets
  // it reach a few pixels below it), so that the whole of its scroll bar
  // is seen.
  const int left = Scale(control.Left, dpi), top = Scale(control.Top, dpi);
  const int width = std::min(Scale(control.Width, dpi), client_width - left);
  const int height = std::min(Scale(control.Height, dpi), client_height - top);
  // Right and Bottom are the gaps from the control's far edges to the client area's edges, which
  // PlaceControls keeps. Edit stays null until the window exists.
  const TPlacement placement{nullptr,
                             &control,
                             control.Anchors,
                             left,
                             top,
                             client_width - left - width,
                             client_height - top - height,
                             width,
                             height};
  HWND edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"", edit_style, placement.Left,
                                placement.Top, placement.Width, placement.Height, window, nullptr,
                                instance, nullptr);
  if (!edit) return false;
  HFONT font = MakeFont(control.Font, dpi);
  // The font is recorded only once the control exists, so the caller deletes each font it made.
  fonts.push_back(font);
  ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Web addresses show as links from the first text on.
  ::SendMessageW(edit, EM_AUTOURLDETECT, TRUE, 0);
  // Lines wrap at the control's right edge, or never.
  ::SendMessageW(edit, EM_SETTARGETDEVICE, 0, control.WordWrap ? 0 : 1);
  TPlacement placed = placement;
  placed.Edit = edit;
  placements.push_back(placed);
  return true;
}

}  // namespace gui
