/*
 * Opens and saves files through the common dialogs. Each public function makes a wide file buffer
 * of at least 32768 characters, sets the owner, initial folder, flags and filter, and leaves the
 * shared fields to RunFileDialog. RunFileDialog runs the dialog and trims the buffer to the chosen
 * path. It returns that path as narrow text.
 */
#include "gui/win32/FileDialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "classlib/WideText.h"

namespace gui {
namespace {

// Runs the common dialog `show` (GetOpenFileNameW or GetSaveFileNameW) on
// `dialog`, whose other fields the caller has set, with file as its buffer;
// a failure of the dialog itself, not a cancel, is told on standard error.
std::optional<std::string> RunFileDialog(OPENFILENAMEW& dialog, std::wstring& file,
                                         const std::wstring& title, const wchar_t* filter,
                                         BOOL(WINAPI* show)(LPOPENFILENAMEW), const char* what) {
  dialog.lStructSize = sizeof dialog;
  dialog.lpstrFilter = filter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = file.data();
  // The dialog writes a NUL-terminated path into the whole buffer, padded with NULs.
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrTitle = title.c_str();
  if (!show(&dialog)) {
    // CommDlgExtendedError gives 0 when the user only cancelled, so only real failures are
    // printed.
    if (const DWORD error = ::CommDlgExtendedError()) {
      std::fprintf(stderr, "evlora: the %s dialog failed (error 0x%lx)\n", what,
                   static_cast<unsigned long>(error));
    }
    return std::nullopt;
  }
  // Cuts the padding at the first NUL.
  file.resize(std::wcslen(file.c_str()));
  return classlib::Narrow(file);
}

}  // namespace

std::optional<std::string> SaveFileDialog(HWND owner, std::string_view caption,
                                          std::string_view suggested) {
  std::wstring file = classlib::Widen(suggested);
  // Both separators become backslashes, so that "out/a.rtf" counts as having a folder and "a.rtf"
  // does not.
  std::replace(file.begin(), file.end(), L'/', L'\\');
  const bool has_folder = file.find(L'\\') != std::wstring::npos;
  // Always one character longer than the name, so the suggested name keeps a terminating NUL even
  // past 32767 characters.
  file.resize(std::max<std::size_t>(file.size() + 1, 32768), L'\0');
  // The first call gives the size with its terminator. The second gives the length without it, or
  // 0 on failure, which leaves folder empty and the dialog's own start folder.
  std::wstring folder(::GetCurrentDirectoryW(0, nullptr) + 1, L'\0');
  folder.resize(::GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
  const std::wstring title = classlib::Widen(caption);
  // Pairs of description and pattern, each NUL-terminated; the literal's own NUL makes the double
  // NUL that ends the list.
  static constexpr wchar_t kFilter[] = L"RTF (*.rtf)\0*.rtf\0All files (*.*)\0*.*\0";
  OPENFILENAMEW dialog{};
  dialog.hwndOwner = owner;
  dialog.lpstrInitialDir = has_folder || folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = L"rtf";
  // OFN_NOCHANGEDIR keeps the process's current directory as it was.
  dialog.Flags =
      OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  return RunFileDialog(dialog, file, title, kFilter, ::GetSaveFileNameW, "save");
}

std::optional<std::string> OpenFileDialog(HWND owner, std::string_view caption,
                                          std::string_view folder) {
  std::wstring file(32768, L'\0');
  std::wstring initial = classlib::Widen(folder);
  std::replace(initial.begin(), initial.end(), L'/', L'\\');
  const std::wstring title = classlib::Widen(caption);
  static constexpr wchar_t kFilter[] =
      L"Calendars (*.ics;*.vcs)\0*.ics;*.vcs\0All files (*.*)\0*.*\0";
  OPENFILENAMEW dialog{};
  dialog.hwndOwner = owner;
  dialog.lpstrInitialDir = initial.empty() ? nullptr : initial.c_str();
  dialog.Flags =
      OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  return RunFileDialog(dialog, file, title, kFilter, ::GetOpenFileNameW, "open");
}

}  // namespace gui
