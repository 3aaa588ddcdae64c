// A message box as a dialog built in memory and laid out from its font: the
// text is measured as a multi-line edit control wraps it, long words (paths,
// addresses) broken where the line ends, and shown in a read-only one, so
// that it can be selected and copied; it scrolls when it is taller than the
// screen.
#include "gui/win32/MessageDialog.h"

#include <algorithm>

#include "gui/win32/DialogTemplate.h"

namespace gui {
namespace {

constexpr int kCopyId = 0x7F00;
constexpr int kTextId = 0x7F01;
constexpr int kIconId = 0x7F02;
// The widest line, in average characters of the font.
constexpr int kLineCharacters = 80;

struct TMessageState {
  const TMessage* Message;
  HWND Owner;
  HFONT Font = nullptr;
};

LPCWSTR IconName(TMessageIcon icon) {
  switch (icon) {
    case TMessageIcon::Error:
      return reinterpret_cast<LPCWSTR>(IDI_ERROR);
    case TMessageIcon::Warning:
      return reinterpret_cast<LPCWSTR>(IDI_WARNING);
    case TMessageIcon::Question:
      return reinterpret_cast<LPCWSTR>(IDI_QUESTION);
    case TMessageIcon::None:
      break;
  }
  return nullptr;
}

UINT Sound(TMessageIcon icon) {
  switch (icon) {
    case TMessageIcon::Error:
      return MB_ICONERROR;
    case TMessageIcon::Warning:
      return MB_ICONWARNING;
    case TMessageIcon::Question:
      return MB_ICONQUESTION;
    case TMessageIcon::None:
      break;
  }
  return MB_OK;
}

// The edit control's line ends.
std::wstring WithCrLf(const std::wstring& text) {
  std::wstring result;
  result.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) result += L'\r';
    result += text[i];
  }
  return result;
}

void CopyToClipboard(HWND owner, const std::wstring& text) {
  if (!::OpenClipboard(owner)) return;
  ::EmptyClipboard();
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* target = ::GlobalLock(memory)) {
      std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(target));
      ::GlobalUnlock(memory);
      if (!::SetClipboardData(CF_UNICODETEXT, memory)) ::GlobalFree(memory);
    } else {
      ::GlobalFree(memory);
    }
  }
  ::CloseClipboard();
}

// The message font of the system, as Windows' own message boxes use it.
HFONT MessageFont() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
    return nullptr;
  return ::CreateFontIndirectW(&metrics.lfMessageFont);
}

HWND AddControl(HWND dialog, const wchar_t* window_class, const std::wstring& text, DWORD style,
                int id, HFONT font) {
  HWND control = ::CreateWindowExW(0, window_class, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0,
                                   0, 0, 0, dialog, reinterpret_cast<HMENU>(INT_PTR{id}),
                                   ::GetModuleHandleW(nullptr), nullptr);
  if (control) ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return control;
}

// The read-only text, `width` wide, with a vertical scroll bar when asked;
// its margins are none, so that it wraps where DrawText measured.
HWND AddText(HWND dialog, const std::wstring& text, HFONT font, bool scroll) {
  HWND edit = AddControl(dialog, L"EDIT", text,
                         ES_MULTILINE | ES_READONLY | (scroll ? WS_VSCROLL : 0), kTextId, font);
  if (edit) ::SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
  return edit;
}

// The number of lines `edit` wraps its text into at `width` pixels.
int LineCount(HWND edit, int width, int height) {
  ::MoveWindow(edit, 0, 0, width, height, FALSE);
  return static_cast<int>(::SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
}

RECT WorkArea(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  if (::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
    area = monitor.rcWork;
  return area;
}

// Creates the controls and sizes them, and the dialog, to the text: the
// icon at the left, the text beside it, the buttons in a row under both at
// the right; then centres the dialog over its owner or the screen.
void LayOut(HWND dialog, TMessageState& state) {
  const TMessage& message = *state.Message;
  state.Font = MessageFont();
  HFONT font =
      state.Font ? state.Font : reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
  HDC dc = ::GetDC(dialog);
  HGDIOBJ old_font = ::SelectObject(dc, font);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  SIZE letters{};
  ::GetTextExtentPoint32W(dc, L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52,
                          &letters);
  // Dialog units of the font, as the dialog manager computes them.
  const int unit_x = std::max<int>((letters.cx / 26 + 1) / 2, 1);
  const int unit_y = std::max<int>(metrics.tmHeight, 1);
  const auto dx = [unit_x](int n) { return ::MulDiv(n, unit_x, 4); };
  const auto dy = [unit_y](int n) { return ::MulDiv(n, unit_y, 8); };
  const int margin_x = dx(7), margin_y = dy(7);

  const RECT area = WorkArea(state.Owner ? state.Owner : dialog);
  const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_STYLE));
  const DWORD ex_style = static_cast<DWORD>(::GetWindowLongPtrW(dialog, GWL_EXSTYLE));
  RECT frame{0, 0, 0, 0};
  ::AdjustWindowRectEx(&frame, style, FALSE, ex_style);
  const int frame_width = frame.right - frame.left, frame_height = frame.bottom - frame.top;

  // The icon.
  int icon_size = 0;
  if (LPCWSTR name = IconName(message.Icon)) {
    icon_size = ::GetSystemMetrics(SM_CXICON);
    auto icon = static_cast<HICON>(
        ::LoadImageW(nullptr, name, IMAGE_ICON, icon_size, icon_size, LR_SHARED));
    if (!icon) icon = ::LoadIconW(nullptr, name);
    if (HWND picture = AddControl(dialog, L"STATIC", L"", SS_ICON, kIconId, font)) {
      ::SendMessageW(picture, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
      ::MoveWindow(picture, margin_x, margin_y, icon_size, icon_size, FALSE);
    }
  }
  const int text_left = margin_x + (icon_size ? icon_size + dx(7) : 0);

  // The buttons: each at least 50 units wide, or its caption and a margin.
  std::vector<TMessageButton> buttons;
  if (!message.CopyText.empty()) buttons.push_back({kCopyId, L"&Copy address"});
  buttons.insert(buttons.end(), message.Buttons.begin(), message.Buttons.end());
  const int button_height = dy(14), button_gap = dx(4);
  std::vector<int> button_widths;
  int buttons_width = 0;
  for (const TMessageButton& button : buttons) {
    RECT caption{0, 0, 0, 0};
    ::DrawTextW(dc, button.Text.c_str(), -1, &caption, DT_CALCRECT | DT_SINGLELINE);
    button_widths.push_back(std::max(dx(50), static_cast<int>(caption.right) + 2 * dx(6)));
    buttons_width += button_widths.back() + (buttons_width ? button_gap : 0);
  }

  // The text: as wide as its longest line, at most kLineCharacters average
  // characters or what the screen leaves; at most as tall as the screen
  // leaves, else it scrolls.
  const std::wstring text = WithCrLf(message.Text);
  const int widest =
      std::max(std::min<int>(kLineCharacters * metrics.tmAveCharWidth,
                             area.right - area.left - frame_width - text_left - margin_x),
               dx(50));
  RECT measured{0, 0, widest, 0};
  ::DrawTextW(dc, text.c_str(), -1, &measured,
              DT_CALCRECT | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS);
  ::SelectObject(dc, old_font);
  ::ReleaseDC(dialog, dc);
  // A pixel to spare: the edit control breaks a line that fills its width.
  int text_width = std::min(static_cast<int>(measured.right) + 1, widest);
  const int tallest =
      std::max<int>(area.bottom - area.top - frame_height - 3 * margin_y - button_height, unit_y);
  HWND edit = AddText(dialog, text, font, false);
  int lines = edit ? LineCount(edit, text_width, tallest) : 1;
  int text_height = lines * metrics.tmHeight;
  if (text_height > tallest && edit) {
    ::DestroyWindow(edit);
    text_width += ::GetSystemMetrics(SM_CXVSCROLL);
    edit = AddText(dialog, text, font, true);
    text_height = tallest / metrics.tmHeight * metrics.tmHeight;
  }
  const int content_height = std::max(icon_size, text_height);
  if (edit) {
    ::MoveWindow(edit, text_left, margin_y + (content_height - text_height) / 2, text_width,
                 text_height, FALSE);
  }

  const int client_width =
      std::max<int>(text_left + text_width + margin_x, buttons_width + 2 * margin_x);
  const int buttons_top = margin_y + content_height + margin_y;
  const int client_height = buttons_top + button_height + margin_y;
  int x = client_width - margin_x - buttons_width;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const bool is_default = buttons[i].Id == message.Buttons.front().Id;
    HWND button = AddControl(dialog, L"BUTTON", buttons[i].Text,
                             WS_TABSTOP | (is_default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                             buttons[i].Id, font);
    ::MoveWindow(button, x, buttons_top, button_widths[i], button_height, FALSE);
    x += button_widths[i] + button_gap;
  }
  ::SendMessageW(dialog, DM_SETDEFID, static_cast<WPARAM>(message.Buttons.front().Id), 0);

  // Centred over the owner when it shows, else on the screen, and inside
  // the screen's work area.
  const int width = client_width + frame_width, height = client_height + frame_height;
  RECT over = area;
  if (state.Owner && ::IsWindowVisible(state.Owner) && !::IsIconic(state.Owner))
    ::GetWindowRect(state.Owner, &over);
  const int left = std::clamp<int>((over.left + over.right - width) / 2, area.left,
                                   std::max<int>(area.right - width, area.left));
  const int top = std::clamp<int>((over.top + over.bottom - height) / 2, area.top,
                                  std::max<int>(area.bottom - height, area.top));
  ::SetWindowPos(dialog, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK MessageProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<TMessageState*>(::GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<TMessageState*>(lparam);
      ::SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      LayOut(dialog, *state);
      ::SetFocus(::GetDlgItem(dialog, state->Message->Buttons.front().Id));
      ::MessageBeep(Sound(state->Message->Icon));
      return FALSE;  // the focus is set
    }
    case WM_COMMAND: {
      if (!state || HIWORD(wparam) != BN_CLICKED) return FALSE;
      const int id = LOWORD(wparam);
      if (id == kCopyId) {
        CopyToClipboard(dialog, state->Message->CopyText);
      } else if (id == IDCANCEL) {
        ::EndDialog(dialog, state->Message->CancelId);
      } else if (::GetDlgItem(dialog, id)) {
        ::EndDialog(dialog, id);
      }
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

int ShowMessage(HWND owner, const TMessage& message) {
  TTemplate layout(DS_MODALFRAME | DS_SETFOREGROUND | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 100,
                   40, message.Caption);
  TMessageState state{&message, owner};
  const INT_PTR pressed =
      ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr), layout.Get(), owner, MessageProc,
                                reinterpret_cast<LPARAM>(&state));
  if (state.Font) ::DeleteObject(state.Font);
  return pressed > 0 ? static_cast<int>(pressed) : message.CancelId;
}

}  // namespace gui
