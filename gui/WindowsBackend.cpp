// Which backend the Windows build uses: a desktop is always there, so the
// native window (gui/win32) unless EVLORA_BACKEND=console asks for the
// console, as the tests that read evlora.exe's output do. The application
// object asks for the window backend through the loader's name that the Qt
// build gives it.
#include <cstdlib>
#include <cstring>

#include "gui/Backend.h"
#include "gui/win32/Win32Backend.h"

namespace gui {

bool HasDisplay() noexcept {
  const char* backend = std::getenv("EVLORA_BACKEND");
  return !(backend && std::strcmp(backend, "console") == 0);
}

std::unique_ptr<TBackend> LoadQtBackend(int&, char**) { return MakeWin32Backend(); }

}  // namespace gui
