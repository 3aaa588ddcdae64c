// evlora: converts an event of a vCalendar file into an RTF event
// sheet and shows it; see the usage text (evlora --help).
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Evlora/Version.h"
#include "Unit1/RunFlow.h"
#include "Unit1/Texts.h"
#include "gui/Forms.h"

#ifdef _WIN32
#include "classlib/WideText.h"
#include "gui/CommandLine.h"
#include "gui/win32/Console.h"
#endif

namespace {

// --help and -h; on Windows also /? and -?, as Windows programs take them.
bool IsHelpOption(const char* p) {
#ifdef _WIN32
  if (std::strcmp(p, "/?") == 0 || std::strcmp(p, "-?") == 0) return true;
#endif
  return std::strcmp(p, "--help") == 0 || std::strcmp(p, "-h") == 0;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The command line as Windows holds it, in UTF-16, split by its own rules:
  // the C runtime's argv is in the ANSI code page and knows backslash escapes.
  std::vector<std::string> params =
      gui::SplitWindowsCommandLine(classlib::Narrow(::GetCommandLineW()));
  std::vector<char*> pointers;
  for (std::string& param : params) pointers.push_back(param.data());
  pointers.push_back(nullptr);
  argc = static_cast<int>(params.size());
  argv = pointers.data();
  // A GUI-subsystem program: the parent's console, if any, for the text
  // below and for diagnostics; UTF-8 there, as the messages are.
  gui::AttachParentConsole();
#endif
  if (argc == 2 && IsHelpOption(argv[1])) {
    for (const std::string& line : evlora::HelpLines()) std::printf("%s\n", line.c_str());
    return evlora::kExitOk;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("evlora %s\n", evlora::kVersion);
    return evlora::kExitOk;
  }
  // Destroying Application shuts the window module down, before main returns.
  gui::TApplication Application(argc, argv);
  return evlora::Run(Application);
}
