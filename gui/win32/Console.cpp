/*
 * Checks standard output and error separately; only a stream without a valid handle or file type
 * is reopened on the parent's console. The console output code page becomes UTF-8 in every case.
 */
#include "gui/win32/Console.h"

#include <windows.h>

#include <cstdio>

namespace gui {
namespace {

bool HasTarget(DWORD which) {
  HANDLE handle = ::GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

void AttachParentConsole() noexcept {
  const bool has_out = HasTarget(STD_OUTPUT_HANDLE);
  const bool has_err = HasTarget(STD_ERROR_HANDLE);
  // AttachConsole fails when the parent has no console, and then both streams stay as they are.
  if ((!has_out || !has_err) && ::AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!has_out && std::freopen("CONOUT$", "w", stdout))
      std::setvbuf(stdout, nullptr, _IOLBF, 4096);
    if (!has_err && std::freopen("CONOUT$", "w", stderr)) std::setvbuf(stderr, nullptr, _IONBF, 0);
  }
  ::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace gui
