// The Windows backend: message boxes are MessageBoxW; a form is a top-level
// window with one RichEdit 4.1 control (Msftedit.dll) per rich-text control,
// fed the same RTF bytes that TRichEditLines::SaveToFile writes, so that what
// the window shows is what the file holds. Sizes are the form's, in pixels at
// 96 dpi, scaled to the monitor's dpi (the manifest declares the program
// dpi-aware). Ctrl+S reads the text as shown, edits included, back into the
// form's controls and calls the form's OnSave; a file dropped on the text
// goes to its OnDropFile. The form's menus become the menu bar (with their
// keys), its status text a status bar; both add to the client area, so that
// the controls keep their size. Before each command and before the window
// closes, edited text is put back into the form's controls first. Web
// addresses in the text open in the browser (http and https only); when no
// program opens them, a message shows the address to copy. Message boxes are
// dialogs sized to their text (gui/win32/MessageDialog.h).
#include <windows.h>
// windows.h first: richedit.h and shellapi.h need its types.
#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/Ascii.h"
#include "classlib/WideText.h"
#include "gui/Backend.h"
#include "gui/Forms.h"
#include "gui/win32/EditControl.h"
#include "gui/win32/EventChooser.h"
#include "gui/win32/FileDialogs.h"
#include "gui/win32/Menus.h"
#include "gui/win32/MessageDialog.h"
#include "gui/win32/Placement.h"
#include "gui/win32/Print.h"
#include "gui/win32/Resources.h"
#include "gui/win32/Win32Backend.h"

namespace gui {
namespace {

constexpr wchar_t kWindowClass[] = L"EvloraForm";
constexpr WORD kSaveCommand = 1;  // Ctrl+S, as WM_COMMAND from the accelerator table
// While a program started for a link runs, the window looks this often
// whether it ended with an error, for this long.
constexpr UINT_PTR kLinkTimer = 1;
constexpr UINT kLinkTimerInterval = 250;  // ms
constexpr DWORD kLinkWatch = 10000;       // ms

// A program started to open a link.
struct TLinkStart {
  HANDLE Process;
  std::wstring Address;
  DWORD Started;  // GetTickCount
};

struct TWindowState {
  TForm* Form = nullptr;
  std::vector<TPlacement> Placements;
  HFONT Font = nullptr;
  std::vector<HFONT> Fonts;  // the controls' own
  HWND Window = nullptr;
  TMenuBar MenuBar;
  HWND Status = nullptr;  // the status bar, when the form has one
  int StatusHeight = 0;
  std::vector<TLinkStart> LinkStarts;
};

TMessage OkMessage(std::string_view caption, std::string_view text, TMessageIcon icon) {
  return {classlib::Widen(caption), classlib::Widen(text), icon, {{IDOK, L"OK"}}, IDOK, {}};
}

// Shows each control's document again, the caret at the start.
void ShowDocuments(const TWindowState& state) {
  for (const TPlacement& p : state.Placements) {
    ShowDocument(p.Edit, *p.Control);
  }
}

// Puts each control's text as shown, edits included, into the form's
// control, and tells the form whether the user edited it.
void TakeEdits(TWindowState& state, bool always) {
  bool modified = false;
  for (const TPlacement& p : state.Placements) {
    modified = modified || ::SendMessageW(p.Edit, EM_GETMODIFY, 0, 0) != 0;
  }
  if (modified || always) {
    for (const TPlacement& p : state.Placements) {
      p.Control->SetParagraphs(ReadEdit(p.Edit, p.Control->Font));
    }
  }
  if (modified) state.Form->Modified = true;
}

void ShowStatus(const TWindowState& state) {
  if (state.Status) {
    ::SendMessageW(state.Status, SB_SETTEXTW, 0,
                   reinterpret_cast<LPARAM>(classlib::Widen(state.Form->StatusText).c_str()));
  }
}

// Runs one command of the form with the text as shown; then shows what the
// form changed: the controls' content, whether it counts as edited, the
// menus and the status line. An error is told on standard error; the
// window stays.
void RunCommand(TWindowState& state, const std::function<void()>& action, bool take_all = false) {
  if (!action) return;
  TForm& form = *state.Form;
  const int version = form.ContentVersion;
  try {
    TakeEdits(state, take_all);
    action();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "evlora: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "evlora: the command failed\n");
  }
  if (form.ContentVersion != version) {
    ShowDocuments(state);
  } else if (!form.Modified) {
    for (const TPlacement& p : state.Placements) ::SendMessageW(p.Edit, EM_SETMODIFY, FALSE, 0);
  }
  if (!form.Menus.empty()) BuildMenuBar(state.Window, form, state.MenuBar);
  ShowStatus(state);
}

// A file dropped on a control goes to the form's OnDropFile (the first of
// several) as a command. The control that reports the drop (EN_DROPFILES)
// releases `drop` itself.
void DropFile(TWindowState& state, HDROP drop) {
  std::wstring name(::DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
  const UINT length = ::DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size()));
  if (length == 0 || !state.Form->OnDropFile) return;
  name.resize(length);
  const std::string file = classlib::Narrow(name);
  RunCommand(state, [&state, &file] { state.Form->OnDropFile(state.Form, file); });
}

// Says that the link to `address` could not be opened, and shows the
// address to copy.
void TellLinkFailed(const TWindowState& state, const std::wstring& address) {
  TMessage message = OkMessage(state.Form->Application.Title,
                               "The link could not be opened: no web browser could be started.\n\n",
                               TMessageIcon::Warning);
  message.Text += address + L"\n\nCopy the address to open it elsewhere.";
  message.CopyText = address;
  ShowMessage(state.Window, message);
}

// A click on a web address in the text: http and https addresses open in
// the user's browser; any other kind of link is left alone. The program
// started for it is watched a while (WatchLinkStarts): one that ends with an
// error (as Wine's browser launcher does without a browser) failed too.
void OpenLink(TWindowState& state, HWND edit, const ENLINK& link) {
  std::wstring url(static_cast<std::size_t>(link.chrg.cpMax - link.chrg.cpMin) + 1, L'\0');
  TEXTRANGEW range{link.chrg, url.data()};
  url.resize(static_cast<std::size_t>(
      ::SendMessageW(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
  const std::string text = classlib::Narrow(url);
  if (!classlib::StartsWithNoCase(text, "http://") && !classlib::StartsWithNoCase(text, "https://"))
    return;
  SHELLEXECUTEINFOW start{};
  start.cbSize = sizeof start;
  start.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
  start.hwnd = state.Window;
  start.lpVerb = L"open";
  start.lpFile = url.c_str();
  start.nShow = SW_SHOWNORMAL;
  if (!::ShellExecuteExW(&start)) {
    TellLinkFailed(state, url);
  } else if (start.hProcess) {
    state.LinkStarts.push_back({start.hProcess, url, ::GetTickCount()});
    ::SetTimer(state.Window, kLinkTimer, kLinkTimerInterval, nullptr);
  }
}

// Forgets the programs started for links that ended or ran long enough,
// and tells of those that ended with an error.
void WatchLinkStarts(TWindowState& state) {
  std::vector<std::wstring> failed;
  auto& starts = state.LinkStarts;
  for (auto start = starts.begin(); start != starts.end();) {
    const bool ended = ::WaitForSingleObject(start->Process, 0) == WAIT_OBJECT_0;
    if (!ended && ::GetTickCount() - start->Started < kLinkWatch) {
      ++start;
      continue;
    }
    DWORD code = 0;
    if (ended && ::GetExitCodeProcess(start->Process, &code) && code != 0)
      failed.push_back(start->Address);
    ::CloseHandle(start->Process);
    start = starts.erase(start);
  }
  if (starts.empty()) ::KillTimer(state.Window, kLinkTimer);
  // Told last: the message's own loop lets the timer come again.
  for (const std::wstring& address : failed) TellLinkFailed(state, address);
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

// A menu command or, without menus, Ctrl+S (kSaveCommand).
void OnCommand(TWindowState& state, WORD id) {
  if (id == kSaveCommand) {
    TForm* form = state.Form;
    RunCommand(
        state,
        [form] {
          if (form->OnSave) form->OnSave(form);
        },
        true);
  } else if (id >= kFirstMenuCommand &&
             static_cast<std::size_t>(id - kFirstMenuCommand) < state.MenuBar.Actions.size()) {
    // A copy: the command may build the menus anew.
    const std::function<void()> action = state.MenuBar.Actions[id - kFirstMenuCommand];
    RunCommand(state, action, true);
  }
}

// A file dropped on a control, or a click on a link in it.
LRESULT OnNotify(TWindowState* state, LPARAM lparam) {
  const auto* header = reinterpret_cast<NMHDR*>(lparam);
  if (state && header->code == EN_DROPFILES) {
    DropFile(*state, static_cast<HDROP>(reinterpret_cast<ENDROPFILES*>(lparam)->hDrop));
    return FALSE;  // the file's name is not inserted as text
  }
  if (header->code == EN_LINK) {
    const auto& link = *reinterpret_cast<ENLINK*>(lparam);
    if (state && link.msg == WM_LBUTTONUP) OpenLink(*state, header->hwndFrom, link);
  }
  return 0;
}

// Whether the form lets the window close (after the text as shown went back).
bool MayClose(TWindowState* state) {
  if (!state || !state->Form->OnCloseQuery) return true;
  bool close = true;
  RunCommand(*state, [state, &close] { close = state->Form->OnCloseQuery(state->Form); });
  return close;
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<TWindowState*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  switch (message) {
    case WM_SIZE:
      if (state) {
        // The status bar moves and resizes itself; it is drawn anew, text
        // and size grip, whatever part of it the move left valid.
        if (state->Status) {
          ::SendMessageW(state->Status, WM_SIZE, 0, 0);
          ::InvalidateRect(state->Status, nullptr, TRUE);
        }
        PlaceControls(state->Placements, LOWORD(lparam), HIWORD(lparam) - state->StatusHeight);
      }
      return 0;
    case WM_SETFOCUS:
      if (state && !state->Placements.empty()) ::SetFocus(state->Placements.front().Edit);
      return 0;
    case WM_COMMAND:
      if (state) OnCommand(*state, LOWORD(wparam));
      return 0;
    case WM_TIMER:
      if (state && wparam == kLinkTimer) WatchLinkStarts(*state);
      return 0;
    case WM_CLOSE:
      if (MayClose(state)) ::DestroyWindow(window);
      return 0;
    case WM_NOTIFY:
      return OnNotify(state, lparam);
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcW(window, message, wparam, lparam);
  }
}

// The status bar under the controls, and its height.
void AddStatusBar(TWindowState& state, HWND window, HINSTANCE instance) {
  const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  ::InitCommonControlsEx(&classes);
  state.Status = ::CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                   window, nullptr, instance, nullptr);
  RECT bar{};
  if (state.Status && ::GetWindowRect(state.Status, &bar))
    state.StatusHeight = bar.bottom - bar.top;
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
    ShowMessage(window_,
                OkMessage(caption, text, error_icon ? TMessageIcon::Error : TMessageIcon::None));
  }

  void ShowForm(TForm& form) override {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (!::LoadLibraryW(L"Msftedit.dll") || !RegisterFormClass(instance)) {
      MessageBox(form.Application.Title, "Cannot create the window.", true);
      return;
    }
    const int dpi = ScreenDpi();
    // The controls are left out of what the window itself paints.
    const DWORD style = WS_CLIPCHILDREN |
                        (form.Sizeable ? WS_OVERLAPPEDWINDOW
                                       : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
    const int client_width = Scale(form.ClientWidth, dpi);
    const int client_height = Scale(form.ClientHeight, dpi);
    HWND window = ::CreateWindowExW(0, kWindowClass, classlib::Widen(form.Caption).c_str(), style,
                                    CW_USEDEFAULT, CW_USEDEFAULT, client_width, client_height,
                                    nullptr, nullptr, instance, nullptr);
    if (!window) {
      MessageBox(form.Application.Title, "Cannot create the window.", true);
      return;
    }
    TWindowState state;
    state.Window = window;
    if (!form.Menus.empty()) BuildMenuBar(window, form, state.MenuBar);
    if (form.StatusBar) AddStatusBar(state, window, instance);
    // The menu bar and the status bar add to the client area of the design.
    RECT frame{0, 0, client_width, client_height + state.StatusHeight};
    ::AdjustWindowRectEx(&frame, style, state.MenuBar.Menu != nullptr, 0);
    ::SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    state.Font = MakeFont(form.Font, dpi);
    ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(state.Font), FALSE);
    state.Form = &form;
    for (TRichEdit* control : form.Controls())
      AddEdit(state.Placements, state.Fonts, window, instance, *control, dpi, client_width,
              client_height);
    ShowDocuments(state);
    ShowStatus(state);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    // Web addresses are shown as links and report their clicks (EN_LINK).
    for (const TPlacement& p : state.Placements)
      ::SendMessageW(p.Edit, EM_SETEVENTMASK, 0, ENM_LINK);
    // Files dropped on the text are reported to the window (EN_DROPFILES).
    if (form.OnDropFile) {
      for (const TPlacement& p : state.Placements) {
        ::DragAcceptFiles(p.Edit, TRUE);
        ::SendMessageW(p.Edit, EM_SETEVENTMASK, 0, ENM_DROPFILES | ENM_LINK);
        ::SetWindowSubclass(p.Edit, EditProc, 1, reinterpret_cast<DWORD_PTR>(&state));
      }
    }
    // Without menus, Ctrl+S comes to the window as WM_COMMAND kSaveCommand.
    ACCEL save_key{static_cast<BYTE>(FVIRTKEY | FCONTROL), 'S', kSaveCommand};
    HACCEL keys = form.Menus.empty() ? ::CreateAcceleratorTableW(&save_key, 1) : nullptr;
    window_ = window;
    RECT client{};
    ::GetClientRect(window, &client);
    PlaceControls(state.Placements, client.right, client.bottom - state.StatusHeight);
    ::ShowWindow(window, SW_SHOWDEFAULT);
    ::UpdateWindow(window);
    if (!state.Placements.empty()) ::SetFocus(state.Placements.front().Edit);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
      HACCEL menu_keys = state.MenuBar.Keys;
      if (menu_keys && ::TranslateAcceleratorW(window, menu_keys, &message)) continue;
      if (keys && ::TranslateAcceleratorW(window, keys, &message)) continue;
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    window_ = nullptr;
    for (const TLinkStart& start : state.LinkStarts) ::CloseHandle(start.Process);
    if (keys) ::DestroyAcceleratorTable(keys);
    FreeMenuKeys(state.MenuBar);
    for (const TPlacement& p : state.Placements) ::RemoveWindowSubclass(p.Edit, EditProc, 1);
    for (HFONT font : state.Fonts) ::DeleteObject(font);
    ::DeleteObject(state.Font);
  }

  std::optional<std::string> AskSaveFileName(std::string_view caption,
                                             std::string_view suggested) override {
    return SaveFileDialog(window_, caption, suggested);
  }

  std::optional<std::string> AskOpenFileName(std::string_view caption,
                                             std::string_view folder) override {
    return OpenFileDialog(window_, caption, folder);
  }

  TModalResult AskYesNoCancel(std::string_view caption, std::string_view text) override {
    const TMessage question{classlib::Widen(caption),
                            classlib::Widen(text),
                            TMessageIcon::Question,
                            {{IDYES, L"&Yes"}, {IDNO, L"&No"}, {IDCANCEL, L"Cancel"}},
                            IDCANCEL,
                            {}};
    switch (ShowMessage(window_, question)) {
      case IDYES:
        return mrYes;
      case IDNO:
        return mrNo;
      default:
        return mrCancel;
    }
  }

  std::optional<std::size_t> AskEvent(std::string_view caption,
                                      const std::vector<TChoiceRow>& rows) override {
    return EventChooser(window_, caption, rows);
  }

  void PrintForm() override {
    auto* state = window_
                      ? reinterpret_cast<TWindowState*>(::GetWindowLongPtrW(window_, GWLP_USERDATA))
                      : nullptr;
    if (!state || state->Placements.empty()) return;
    // The text as shown, edits included, laid out in a hidden control.
    const TRichEdit& shown = *state->Placements.front().Control;
    HWND buffer = ::CreateWindowExW(0, MSFTEDIT_CLASS, L"", WS_CHILD | ES_MULTILINE, 0, 0, 0, 0,
                                    window_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (!buffer) return;
    PrintParagraphs(window_, buffer, shown.Paragraphs(), shown.Font.Name, state->Form->Caption);
    ::DestroyWindow(buffer);
  }

  void CloseForm() override {
    if (window_) ::PostMessageW(window_, WM_CLOSE, 0, 0);
  }

 private:
  HWND window_ = nullptr;  // the shown form's, which owns the save dialog
};

}  // namespace

std::unique_ptr<TBackend> MakeWin32Backend() { return std::make_unique<TWin32Backend>(); }

}  // namespace gui
