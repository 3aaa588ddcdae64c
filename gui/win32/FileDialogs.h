// The common file dialogs of the Windows window (Windows builds only).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace gui {

// GetSaveFileNameW owned by `owner`: `suggested` in the name field, a name
// without a folder in the current folder, the question before an existing
// file is replaced. nullopt when the user cancels or the dialog fails (then
// told on standard error).
std::optional<std::string> SaveFileDialog(HWND owner, std::string_view caption,
                                          std::string_view suggested);

// GetOpenFileNameW owned by `owner` for calendars (.ics, .vcs) or any file,
// starting in `folder` (empty: the current one); nullopt when cancelled.
std::optional<std::string> OpenFileDialog(HWND owner, std::string_view caption,
                                          std::string_view folder);

}  // namespace gui
