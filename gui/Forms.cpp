/*
 * Carries out the application object declared in Forms.h. The constructor takes the title from the
 * program's file name. Backend() picks a backend on first use and keeps it, and every dialog goes
 * through it with Title as caption. Run runs the main form's OnShow, then shows the window unless
 * Halt or Terminate ended the run first.
 */
#include "gui/Forms.h"

#include "gui/Backend.h"

namespace gui {

// Backends without windows inherit this, so the question is answered as if cancelled.
TModalResult TBackend::AskYesNoCancel(std::string_view, std::string_view) { return mrCancel; }

TForm::TForm(TApplication& App) : classlib::TComponent(nullptr), Application(App) {}

TApplication::TApplication(int argc, char** argv) : argc_(argc), argv_(argv) {
  for (int i = 1; i < argc; ++i) params_.emplace_back(argv[i]);
  // An argc of zero or a null argv[0] gives an empty Title.
  const std::string_view name = argc > 0 && argv[0] ? argv[0] : "";
#ifdef _WIN32
  // The program file's name without its folder (either slash) and ".exe".
  std::string_view file = name.substr(name.find_last_of("/\\") + 1);
  // A name of just ".exe" is longer than nothing only by the extension, so it stays whole.
  if (file.size() > 4) {
    std::string extension(file.substr(file.size() - 4));
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (extension == ".exe") file.remove_suffix(4);
  }
  Title = file;
#else
  const std::size_t slash = name.rfind('/');
  Title = name.substr(slash == std::string_view::npos ? 0 : slash + 1);
#endif
}

TApplication::TApplication(std::vector<std::string> Params, std::string AppTitle,
                           std::unique_ptr<TBackend> Backend)
    : Title(std::move(AppTitle)), params_(std::move(Params)), backend_(std::move(Backend)) {}

TApplication::~TApplication() = default;

TBackend& TApplication::Backend() {
  // Qt is tried only with a display; if it returns nullptr, the console backend below is used
  // instead, and either one is kept for every later call.
  if (!backend_ && HasDisplay()) backend_ = LoadQtBackend(argc_, argv_);
  if (!backend_) {
    // StandardOutputTaken is read only here, on first use, so it must be set before anything is
    // shown.
    backend_ = MakeConsoleBackend(StandardOutputTaken ? stderr : stdout, stderr);
  }
  return *backend_;
}

int TApplication::Run() {
  TForm* form = MainForm();
  if (!form) return ExitCode;
  try {
    if (form->OnShow) form->OnShow(form);
  } catch (const EHalt& halt) {
    return halt.ExitCode;
  } catch (const std::exception& e) {
    ShowException(e);
  }
  // Terminate called inside OnShow skips the window; an error caught above does not.
  if (terminated_) return ExitCode;
  Backend().ShowForm(*form);
  return ExitCode;
}

void TApplication::MessageBox(std::string_view text) { Backend().MessageBox(Title, text, false); }

void TApplication::ShowException(const std::exception& error) {
  Backend().MessageBox(Title, ErrorReportText(error.what()), true);
}

std::optional<std::string> TApplication::AskSaveFileName(std::string_view suggested) {
  return Backend().AskSaveFileName(Title, suggested);
}

TModalResult TApplication::AskYesNoCancel(std::string_view text) {
  return Backend().AskYesNoCancel(Title, text);
}

std::optional<std::string> TApplication::AskOpenFileName(std::string_view folder) {
  return Backend().AskOpenFileName(Title, folder);
}

std::optional<int> TApplication::AskChoice(std::string_view caption,
                                           const std::vector<std::string>& items) {
  return Backend().AskChoice(caption, items);
}

std::optional<std::size_t> TApplication::AskEvent(std::string_view caption,
                                                  const std::vector<TChoiceRow>& rows) {
  return Backend().AskEvent(caption, rows);
}

void TApplication::PrintMainForm() { Backend().PrintForm(); }

void TApplication::CloseMainForm() { Backend().CloseForm(); }

void TApplication::Halt(int code) { throw EHalt{code}; }

std::string ErrorReportText(std::string_view message) {
  std::string text(message);
  // "Disk full" becomes "Disk full.", while "Done!" stays as it is, since '!' is below '.'; bytes
  // of 0x80 and above count as above it.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
  return text;
}

}  // namespace gui
