// The Windows backend: message boxes are MessageBoxW; a form is a top-level
// window with one RichEdit 4.1 control (Msftedit.dll) per rich-text control,
// fed the same RTF bytes that TRichEditLines::SaveToFile writes, so that what
// the window shows is what the file holds. Sizes are the form's, in pixels at
// 96 dpi, scaled to the monitor's dpi (the manifest declares the program
// dpi-aware). Ctrl+S reads the text as shown, edits included, back into the
// form's controls and calls the form's OnSave; a file dropped on the text
// goes to its OnDropFile.
#include <windows.h>
// windows.h first: richedit.h and shellapi.h need its types.
#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "classlib/WideText.h"
#include "gui/Backend.h"
#include "gui/Forms.h"
#include "gui/win32/EditControl.h"
#include "gui/win32/FileDialogs.h"
#include "gui/win32/Resources.h"
#include "gui/win32/Win32Backend.h"

namespace gui {
namespace {

constexpr wchar_t kWindowClass[] = L"EvloraForm";
constexpr WORD kSaveCommand = 1;  // Ctrl+S, as WM_COMMAND from the accelerator table

// Where a control sits and how it follows the window's client area.
struct TPlacement {
  HWND Edit;
  TRichEdit* Control;
  TAnchors Anchors;
  int Left, Top, Right, Bottom, Width, Height;  // scaled pixels
};

struct TWindowState {
  TForm* Form = nullptr;
  std::vector<TPlacement> Placements;
  HFONT Font = nullptr;
  std::vector<HFONT> Fonts;  // the controls' own
};

// Shows each control's document again, the caret at the start.
void ShowDocuments(const TWindowState& state) {
  for (const TPlacement& p : state.Placements) {
    ShowDocument(p.Edit, *p.Control);
  }
}

// A file dropped on a control goes to the form's OnDropFile (the first of
// several); the controls then show what the form made of it. An error is
// told on standard error, as the other backends do, and the window stays.
// The control that reports the drop (EN_DROPFILES) releases `drop` itself.
void DropFile(TWindowState& state, HDROP drop) {
  std::wstring name(::DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
  const UINT length = ::DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size()));
  if (length == 0 || !state.Form->OnDropFile) return;
  name.resize(length);
  try {
    state.Form->OnDropFile(state.Form, classlib::Narrow(name));
    ShowDocuments(state);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "evlora: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "evlora: the dropped file could not be shown\n");
  }
}

// Ctrl+S: each control's text as shown goes into the form's control, then
// the form's OnSave runs, as the Qt window does. An error is told on
// standard error; the window stays.
void Save(TWindowState& state) {
  if (!state.Form->OnSave) return;
  try {
    for (const TPlacement& p : state.Placements) {
      p.Control->SetParagraphs(ReadEdit(p.Edit, p.Control->Font));
    }
    state.Form->OnSave(state.Form);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "evlora: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "evlora: the sheet could not be saved\n");
  }
}

// A file dropped on the text reaches the control as WM_DROPFILES where no
// OLE drop target takes it first (Wine; Windows without OleInitialize); it
// is taken here, before the control, which would only report it to the
// window as EN_DROPFILES when it handles the message at all.
LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                          DWORD_PTR data) {
  if (message == WM_DROPFILES) {
    auto* state = reinterpret_cast<TWindowState*>(data);
    auto drop = reinterpret_cast<HDROP>(wparam);
    DropFile(*state, drop);
    ::DragFinish(drop);
    return 0;
  }
  return ::DefSubclassProc(edit, message, wparam, lparam);
}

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
    case WM_COMMAND:
      if (state && LOWORD(wparam) == kSaveCommand) Save(*state);
      return 0;
    case WM_NOTIFY:
      if (state && reinterpret_cast<NMHDR*>(lparam)->code == EN_DROPFILES) {
        DropFile(*state, static_cast<HDROP>(reinterpret_cast<ENDROPFILES*>(lparam)->hDrop));
        return FALSE;  // the file's name is not inserted as text
      }
      return 0;
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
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

// Creates the rich-text control that shows `control`, inside the window's
// client area of the given size, and records where it is placed.
void AddEdit(TWindowState& state, HWND window, HINSTANCE instance, TRichEdit& control, int dpi,
             int client_width, int client_height) {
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
  if (!edit) return;
  HFONT font = MakeFont(control.Font, dpi);
  state.Fonts.push_back(font);
  ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // Lines wrap at the control's right edge, or never.
  ::SendMessageW(edit, EM_SETTARGETDEVICE, 0, control.WordWrap ? 0 : 1);
  TPlacement placed = placement;
  placed.Edit = edit;
  state.Placements.push_back(placed);
}

class TWin32Backend final : public TBackend {
 public:
  void MessageBox(std::string_view caption, std::string_view text, bool error_icon) override {
    ::MessageBoxW(nullptr, classlib::Widen(text).c_str(), classlib::Widen(caption).c_str(),
                  MB_OK | MB_TASKMODAL | (error_icon ? MB_ICONERROR : 0));
  }

  void ShowForm(TForm& form) override {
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
    state.Form = &form;
    for (TRichEdit* control : form.Controls())
      AddEdit(state, window, instance, *control, dpi, client_width, client_height);
    ShowDocuments(state);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    // Files dropped on the text are reported to the window (EN_DROPFILES).
    if (form.OnDropFile) {
      for (const TPlacement& p : state.Placements) {
        ::DragAcceptFiles(p.Edit, TRUE);
        ::SendMessageW(p.Edit, EM_SETEVENTMASK, 0, ENM_DROPFILES);
        ::SetWindowSubclass(p.Edit, EditProc, 1, reinterpret_cast<DWORD_PTR>(&state));
      }
    }
    // Ctrl+S comes to the window as WM_COMMAND kSaveCommand.
    ACCEL save_key{static_cast<BYTE>(FVIRTKEY | FCONTROL), 'S', kSaveCommand};
    HACCEL keys = ::CreateAcceleratorTableW(&save_key, 1);
    window_ = window;
    RECT client{};
    ::GetClientRect(window, &client);
    PlaceControls(state, client.right, client.bottom);
    ::ShowWindow(window, SW_SHOWDEFAULT);
    ::UpdateWindow(window);
    if (!state.Placements.empty()) ::SetFocus(state.Placements.front().Edit);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (keys && ::TranslateAcceleratorW(window, keys, &message)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    window_ = nullptr;
    if (keys) ::DestroyAcceleratorTable(keys);
    for (const TPlacement& p : state.Placements) ::RemoveWindowSubclass(p.Edit, EditProc, 1);
    for (HFONT font : state.Fonts) ::DeleteObject(font);
    ::DeleteObject(state.Font);
  }

  std::optional<std::string> AskSaveFileName(std::string_view caption,
                                             std::string_view suggested) override {
    return SaveFileDialog(window_, caption, suggested);
  }

 private:
  HWND window_ = nullptr;  // the shown form's, which owns the save dialog
};

}  // namespace

std::unique_ptr<TBackend> MakeWin32Backend() { return std::make_unique<TWin32Backend>(); }

}  // namespace gui
