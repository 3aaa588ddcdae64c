#include "Unit1/Texts.h"

namespace evlora {

const std::array<std::string, 17>& UsageLines() {
  static const std::array<std::string, 17> lines = {
      "Evlora - " + std::string(kMakerUrl),
      "",
      "Usage: Evlora.exe [<filename> | -From:<path to ics file> [-To:<path to outputfile>] "
      "[-Quiet:Yes|No] [-OverWrite:Yes|No] ]",
      "-From: path with space must be enclosed in quotes.",
      "-To: path with space must be enclosed in quotes.",
      "-Quiet: No - Default, Yes - Do not display errors, and do not open application window",
      "-OverWrite: No - Default, Yes - Overwrite outputfile if exists",
      "-NoCredit: No - Default, Yes - Do not put credit at end of file",
      "",
      "Examples:",
      R"(Evlora.exe "C:\Users\My Documents\test.ics")",
      "   - Opens Evlora with the file loaded",
      R"(Evlora.exe -From:"C:\Users\My Documents\test.ics")",
      "   - Opens Evlora with the file loaded",
      R"(Evlora.exe -From:"C:\Users\My Documents\test.ics" -To:"C:\Users\My Documents\test.rtf" )"
      R"(-OverWrite:Yes -Quiet:Yes -NoCredit:Yes)",
      "   - Converts file to rtf, does not display errors and does not open application, "
      "overwrites outputfile if exists, and does not put credit at end ",
      "of file",
  };
  return lines;
}

std::vector<std::string> HelpLines() {
  std::vector<std::string> lines(UsageLines().begin(), UsageLines().end());
  lines.insert(lines.begin() + 8,
               "-LocalTime: Yes - Default, show start and end in this machine's time zone, "
               "No - Show them as written in the file");
  return lines;
}

std::string CantFindInputFile(std::string_view path) {
  return "Can't find inputfile: " + std::string(path);
}

std::string NotAVCalendarFile(std::string_view path) {
  return "File: " + std::string(path) + " is not a valid VCALENDAR file.";
}

std::string NoEventsInFile(std::string_view path) {
  return "File: " + std::string(path) + " holds no event.";
}

std::string OutputFileExists(std::string_view path) {
  return "Output file(" + std::string(path) + ") exists. And parameter '-Overwrite:' not set.";
}

std::string OutputFileNotValid(std::string_view path) {
  return "Output file(" + std::string(path) + ") is not a valid filename.";
}

}  // namespace evlora
