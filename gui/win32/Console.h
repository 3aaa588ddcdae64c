// Standard output and error of a GUI-subsystem program (Windows builds only).
#pragma once

namespace gui {

// Windows starts a GUI-subsystem program without a console. Output that its
// parent redirected (a pipe or a file) is kept; a stream with nowhere to go
// is sent to the parent's console when the parent has one, so that --help,
// --version and quiet-mode diagnostics reach the command prompt that started
// the program. Output becomes UTF-8 there.
void AttachParentConsole() noexcept;

}  // namespace gui
