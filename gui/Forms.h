// The application object and the form base. A form's OnShow handler runs
// once, before the window first becomes visible; it may end the process
// (Halt), and an error that leaves it goes to the standard error report,
// after which the window is shown all the same.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/Persistent.h"
#include "sheet/RichEdit.h"

namespace gui {

class TApplication;
class TBackend;
struct TChoiceRow;

// One command of a window's menu: a caption ("&Open..."; empty: a separator
// line) and its key ("Ctrl+O", "Ctrl+PgUp"; empty: none).
struct TMenuItem {
  std::string Caption;
  std::string ShortCut;
  std::function<void()> OnClick;
};
// A menu of the menu bar ("&File").
struct TMenu {
  std::string Caption;
  std::vector<TMenuItem> Items;
};

// The answers of a question with Yes, No and Cancel.
enum TModalResult : std::uint8_t { mrYes, mrNo, mrCancel };

class TForm : public classlib::TComponent {
 public:
  explicit TForm(TApplication& Application);
  [[nodiscard]] std::string ClassName() const override { return "TForm"; }

  TApplication& Application;
  std::string Caption;
  int ClientWidth = 0;
  int ClientHeight = 0;
  bool Sizeable = true;  // the user can resize the window
  TFont Font;
  // Called with the form as Sender before the window first becomes visible.
  std::function<void(classlib::TComponent* Sender)> OnShow;
  // Ctrl+S in the shown window: the backend has put the text as shown, the
  // user's edits included, into the controls (TRichEdit::SetParagraphs).
  std::function<void(classlib::TComponent* Sender)> OnSave;
  // A file dropped on the shown window; the backend shows the controls'
  // content again afterwards.
  std::function<void(classlib::TComponent* Sender, const std::string& FileName)> OnDropFile;

  // The menu bar above the controls and the status line below them; the
  // client area grows by their height, so that the controls keep theirs.
  // A backend shows both again after each command.
  std::vector<TMenu> Menus;
  std::string StatusText;
  bool StatusBar = false;
  // The user edited a control's text since the form last filled or saved it.
  // Before a command or the close question the backend puts the text as
  // shown into the controls and sets it; the form clears it once the text
  // is saved or replaced.
  bool Modified = false;
  // Raised by the form whenever it replaces the controls' content: the
  // backend then shows the controls again.
  int ContentVersion = 0;
  // The user asks to close the window; false keeps it open.
  std::function<bool(classlib::TComponent* Sender)> OnCloseQuery;

  // The rich-text controls placed on the form, in tab order (owned as
  // components of the form).
  [[nodiscard]] const std::vector<TRichEdit*>& Controls() const noexcept { return controls_; }
  void InsertControl(TRichEdit* control) { controls_.push_back(control); }

 private:
  std::vector<TRichEdit*> controls_;
};

// Thrown by TApplication::Halt to end the process with a code; it is no
// std::exception, so no error handler on the way takes it for an error.
struct EHalt {
  int ExitCode;
};

class TApplication {
 public:
  // The real program: parameters from argv; the backend is chosen when a
  // window or message box must first be shown (Qt with a display, the console
  // without one).
  TApplication(int argc, char** argv);
  // Tests: given parameters, title and backend.
  TApplication(std::vector<std::string> Params, std::string Title,
               std::unique_ptr<TBackend> Backend);
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Caption of message boxes; defaults to the executable's file name.
  std::string Title;
  // The code the process ends with when the message loop ends.
  int ExitCode = 0;
  // Standard output carries the run's RTF: without a display the window's
  // text then goes to standard error.
  bool StandardOutputTaken = false;

  // Creates a form; the first one becomes the main form.
  template <class TFormClass, class... Args>
  TFormClass& CreateForm(Args&&... args) {
    auto form = std::make_unique<TFormClass>(*this, std::forward<Args>(args)...);
    TFormClass& ref = *form;
    forms_.push_back(std::move(form));
    return ref;
  }
  [[nodiscard]] TForm* MainForm() const { return forms_.empty() ? nullptr : forms_[0].get(); }

  // Runs the main form's OnShow, then shows the window until it is closed.
  // Returns the exit code: Halt's, or ExitCode.
  int Run();

  // Parameters after the program's name.
  [[nodiscard]] const std::vector<std::string>& Params() const noexcept { return params_; }

  // A modal message box: Text, one OK button, no icon, Title as caption.
  void MessageBox(std::string_view text);
  // The standard error report: the error's text (with a period appended when
  // it ends in a character above '.'), an error icon, Title as caption.
  void ShowException(const std::exception& error);
  // A save dialog proposing `suggested`: the chosen path, confirmed when it
  // names an existing file, or nullopt when the user cancels or no window can
  // show one.
  std::optional<std::string> AskSaveFileName(std::string_view suggested);
  // A modal question with Yes, No and Cancel, Title as caption; mrCancel
  // when no window can show one.
  TModalResult AskYesNoCancel(std::string_view text);
  // A modal list of `items` to choose one from: its index, or nullopt when
  // cancelled or no window can show one.
  std::optional<int> AskChoice(std::string_view caption, const std::vector<std::string>& items);
  // The event chooser over `rows` (TBackend::AskEvent): the index of the row
  // chosen, or nullopt when cancelled or no window can show one.
  std::optional<std::size_t> AskEvent(std::string_view caption,
                                      const std::vector<TChoiceRow>& rows);
  // An open dialog for calendars, starting in `folder` (empty: the current
  // one): the chosen path, or nullopt when cancelled.
  std::optional<std::string> AskOpenFileName(std::string_view folder);
  // The shown window's print dialog, then its text as shown on the chosen
  // printer; nothing without a window.
  void PrintMainForm();
  // Closes the shown window as the user does (OnCloseQuery asks first).
  void CloseMainForm();
  // Ends the process with ExitCode at once (unwinds to Run).
  [[noreturn]] void Halt(int code);
  // Ends the run once the event handler that calls it returns: Run then
  // returns ExitCode without showing the window. The quiet path's end, which
  // needs no unwinding.
  void Terminate() noexcept { terminated_ = true; }

 private:
  TBackend& Backend();

  std::vector<std::string> params_;
  // The Qt backend keeps a reference to argc_ until it is destroyed, so argc_
  // is declared first and outlives it.
  int argc_ = 0;
  char** argv_ = nullptr;
  std::unique_ptr<TBackend> backend_;
  std::vector<std::unique_ptr<TForm>> forms_;
  bool terminated_ = false;
};

// The text the standard error report shows for an error message.
std::string ErrorReportText(std::string_view message);

}  // namespace gui
