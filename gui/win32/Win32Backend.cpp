// The Windows backend: message boxes are MessageBoxW; a form is a top-level
// window with one RichEdit 4.1 control (Msftedit.dll) per rich-text control,
// fed the same RTF bytes that TRichEditLines::SaveToFile writes, so that what
// the window shows is what the file holds. Sizes are the form's, in pixels at
// 96 dpi, scaled to the monitor's dpi (the manifest declares the program
// dpi-aware).
#include <windows.h>
// windows.h first: richedit.h needs its types.
#include <richedit.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classlib/WideText.h"
#include "gui/Backend.h"
#include "gui/Forms.h"
#include "gui/win32/Resources.h"
#include "gui/win32/Win32Backend.h"
#include "sheet/Rtf.h"

namespace gui {
namespace {

constexpr wchar_t kWindowClass[] = L"EvloraForm";

// Where a control sits and how it follows the window's client area.
struct TPlacement {
  HWND Edit;
  TAnchors Anchors;
  int Left, Top, Right, Bottom, Width, Height;  // scaled pixels
};

struct TWindowState {
  std::vector<TPlacement> Placements;
  HFONT Font = nullptr;
};

int Scale(int pixels, int dpi) { return ::MulDiv(pixels, dpi, 96); }

int ScreenDpi() {
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

// A control anchored to both opposite sides stretches with the client area;
// to the far side alone it moves; otherwise it stays.
void PlaceControls(const TWindowState& state, int width, int height) {
  for (const TPlacement& p : state.Placements) {
    int x = p.Left, w = p.Width, y = p.Top, h = p.Height;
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

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<TWindowState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_SIZE:
      if (state) PlaceControls(*state, LOWORD(lparam), HIWORD(lparam));
      return 0;
    case WM_SETFOCUS:
      if (state && !state->Placements.empty()) ::SetFocus(state->Placements.front().Edit);
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

// Hands the RTF bytes to EM_STREAMIN piece by piece.
struct TRtfSource {
  const std::string& Bytes;
  std::size_t Offset = 0;
};

DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
  auto* source = reinterpret_cast<TRtfSource*>(cookie);
  const std::size_t n =
      std::min(static_cast<std::size_t>(size), source->Bytes.size() - source->Offset);
  std::copy_n(source->Bytes.data() + source->Offset, n, buffer);
  source->Offset += n;
  *read = static_cast<LONG>(n);
  return 0;
}

void StreamIn(HWND edit, const std::string& rtf) {
  TRtfSource source{rtf};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadRtf;
  ::SendMessageW(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

HFONT MakeFont(const TFont& font, int dpi) {
  return ::CreateFontW(-::MulDiv(font.Size, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, classlib::Widen(font.Name).c_str());
}

bool RegisterFormClass(HINSTANCE instance) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = FormProc;
  window_class.hInstance = instance;
  window_class.hCursor = ::LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  window_class.lpszClassName = kWindowClass;
  const LPCWSTR icon = MAKEINTRESOURCEW(EVLORA_ICON);
  window_class.hIcon =
      static_cast<HICON>(::LoadImageW(instance, icon, IMAGE_ICON, ::GetSystemMetrics(SM_CXICON),
                                      ::GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
  window_class.hIconSm =
      static_cast<HICON>(::LoadImageW(instance, icon, IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                      ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  return ::RegisterClassExW(&window_class) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

class TWin32Backend final : public TBackend {
 public:
  void MessageBox(std::string_view caption, std::string_view text, bool error_icon) override {
    ::MessageBoxW(nullptr, classlib::Widen(text).c_str(), classlib::Widen(caption).c_str(),
                  MB_OK | MB_TASKMODAL | (error_icon ? MB_ICONERROR : 0));
  }

  void ShowForm(const TForm& form) override {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (!::LoadLibraryW(L"Msftedit.dll") || !RegisterFormClass(instance)) {
      MessageBox(form.Application.Title, "Cannot create the window.", true);
      return;
    }
    const int dpi = ScreenDpi();
    const DWORD style = form.Sizeable ? WS_OVERLAPPEDWINDOW
                                      : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const int client_width = Scale(form.ClientWidth, dpi);
    const int client_height = Scale(form.ClientHeight, dpi);
    RECT frame{0, 0, client_width, client_height};
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
    HWND window = ::CreateWindowExW(0, kWindowClass, classlib::Widen(form.Caption).c_str(), style,
                                    CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                    frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    if (!window) {
      MessageBox(form.Application.Title, "Cannot create the window.", true);
      return;
    }
    TWindowState state;
    state.Font = MakeFont(form.Font, dpi);
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(state.Font), FALSE);
    std::vector<HFONT> fonts;
    for (const TRichEdit* control : form.Controls()) {
      // A vertical scroll bar appears once the text is taller than the control.
      DWORD edit_style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL |
                         WS_VSCROLL | ES_NOHIDESEL | ES_SAVESEL;
      if (control->ReadOnly) edit_style |= ES_READONLY;
      if (!control->WordWrap) edit_style |= ES_AUTOHSCROLL | (control->ScrollBars ? WS_HSCROLL : 0);
      // The control is kept inside the client area (the form's design lets
      // it reach a few pixels below it), so that the whole of its scroll bar
      // is seen.
      const int left = Scale(control->Left, dpi), top = Scale(control->Top, dpi);
      const int width = std::min(Scale(control->Width, dpi), client_width - left);
      const int height = std::min(Scale(control->Height, dpi), client_height - top);
      const TPlacement placement{nullptr,
                                 control->Anchors,
                                 left,
                                 top,
                                 client_width - left - width,
                                 client_height - top - height,
                                 width,
                                 height};
      HWND edit = ::CreateWindowExW(WS_EX_CLIENTEDGE, MSFTEDIT_CLASS, L"", edit_style,
                                    placement.Left, placement.Top, placement.Width,
                                    placement.Height, window, nullptr, instance, nullptr);
      if (!edit) continue;
      HFONT font = MakeFont(control->Font, dpi);
      fonts.push_back(font);
      ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
      // Lines wrap at the control's right edge, or never.
      ::SendMessageW(edit, EM_SETTARGETDEVICE, 0, control->WordWrap ? 0 : 1);
      StreamIn(edit, WriteRtf(control->Paragraphs(), control->Font.Name));
      ::SendMessageW(edit, EM_SETSEL, 0, 0);
      ::SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
      TPlacement placed = placement;
      placed.Edit = edit;
      state.Placements.push_back(placed);
    }
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    RECT client{};
    ::GetClientRect(window, &client);
    PlaceControls(state, client.right, client.bottom);
    ::ShowWindow(window, SW_SHOWDEFAULT);
    ::UpdateWindow(window);
    if (!state.Placements.empty()) ::SetFocus(state.Placements.front().Edit);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    for (HFONT font : fonts) ::DeleteObject(font);
    ::DeleteObject(state.Font);
  }
};

}  // namespace

std::unique_ptr<TBackend> MakeWin32Backend() { return std::make_unique<TWin32Backend>(); }

}  // namespace gui
