// evlora: converts an event of a vCalendar file into an RTF event
// sheet and shows it; see the usage text (evlora --help).
#include <cstdio>
#include <cstring>

#include "Evlora/Version.h"
#include "Unit1/RunFlow.h"
#include "Unit1/Texts.h"
#include "gui/Forms.h"

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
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
