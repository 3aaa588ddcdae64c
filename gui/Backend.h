// Where windows and message boxes really appear. A backend only displays what
// the form and its document model hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

class TForm;
enum TModalResult : std::uint8_t;

// One event as the chooser lists it: what its row shows, and what typing searches.
struct TChoiceRow {
  std::string When;  // the start as the sheet's Start line shows it, in the reader's zone
  std::string Title, Place, Organizer;
};

class TBackend {
 public:
  virtual ~TBackend() = default;
  // A modal message box with one OK button; returns when it is closed.
  virtual void MessageBox(std::string_view caption, std::string_view text, bool error_icon) = 0;
  // Shows the form's window and returns when the user has closed it. While
  // it shows, Ctrl+S and a dropped file reach the form's OnSave and
  // OnDropFile.
  virtual void ShowForm(TForm& form) = 0;
  // A modal save dialog; nullopt when cancelled. A backend without windows
  // has none.
  virtual std::optional<std::string> AskSaveFileName(std::string_view /*caption*/,
                                                     std::string_view /*suggested*/) {
    return std::nullopt;
  }
  // A modal question with Yes, No and Cancel.
  virtual TModalResult AskYesNoCancel(std::string_view caption, std::string_view text);
  // A modal open dialog for calendars starting in `folder`; nullopt when
  // cancelled.
  virtual std::optional<std::string> AskOpenFileName(std::string_view /*caption*/,
                                                     std::string_view /*folder*/) {
    return std::nullopt;
  }
  // A modal list to choose one item from; nullopt when cancelled.
  virtual std::optional<int> AskChoice(std::string_view /*caption*/,
                                       const std::vector<std::string>& /*items*/) {
    return std::nullopt;
  }
  // A modal chooser: a search field that has the focus over a list of rows, in the given
  // order. Typing filters the list at once (RowMatches); Up and Down move; Enter or a double
  // click chooses; Esc cancels. The index into rows of the chosen row; nullopt when cancelled.
  // Enter with an empty field chooses the first row shown.
  virtual std::optional<std::size_t> AskEvent(std::string_view /*caption*/,
                                              const std::vector<TChoiceRow>& /*rows*/) {
    return std::nullopt;
  }
  // The print dialog of the shown form, then its first control's text as
  // shown on the chosen printer.
  virtual void PrintForm() {}
  // Closes the shown form as the user does: its OnCloseQuery decides.
  virtual void CloseForm() {}
};

// True when a window can be shown: DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
// is set to a non-empty value. On Windows always, unless EVLORA_BACKEND is
// "console".
bool HasDisplay() noexcept;

// Message boxes as one line each on `err`; a form's text on `out`.
std::unique_ptr<TBackend> MakeConsoleBackend(std::FILE* out, std::FILE* err);
// The same on standard output and standard error.
std::unique_ptr<TBackend> MakeStandardConsoleBackend();

// The Qt window module, loaded with dlopen on first use, after the display is
// opened once to see that it can be. Returns nullptr (and says why in one line
// on standard error) when no display can be opened or the module cannot be
// loaded. The backend's destructor shuts Qt down; argc must outlive it.
// On Windows the native window backend (gui/win32/Win32Backend.h).
std::unique_ptr<TBackend> LoadQtBackend(int& argc, char** argv);

}  // namespace gui
