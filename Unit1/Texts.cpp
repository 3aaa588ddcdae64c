/*
 * Builds the converter's fixed texts: the usage lines for the platform, the window's longer usage
 * with the options those lines leave out, the --help text with the exit codes, the status line and
 * the messages of a run. UsageLines builds its array once, on first call, and WindowUsageLines
 * copies it before appending, so the shared seventeen lines are never changed. Each message
 * function only joins its arguments into fixed wording; none checks, quotes or alters the path or
 * value it names.
 */
#include "Unit1/Texts.h"

namespace evlora {

namespace {

// The usage text with the program's name and the example paths of one
// platform: the calendar as a bare file name, as "-From:" takes it, and the
// sheet as "-To:" takes it.
std::array<std::string, 17> UsageText(const std::string& program, const std::string& file,
                                      const std::string& from, const std::string& to) {
  // The braced list gives exactly 17 strings, the size of the return type and of the header's
  // declaration; fewer would leave empty lines at the end and more would not compile. The third
  // example's explanation runs over the last two entries.
  return {
      "Evlora - " + std::string(kMakerUrl),
      "",
      "Usage: " + program +
          " [<filename> | -From:<path to ics file> [-To:<path to outputfile>] "
          "[-Quiet:Yes|No] [-OverWrite:Yes|No] ]",
      "-From: path with space must be enclosed in quotes.",
      "-To: path with space must be enclosed in quotes.",
      "-Quiet: No - Default, Yes - Do not display errors, and do not open application window",
      "-OverWrite: No - Default, Yes - Overwrite outputfile if exists",
      "-NoCredit: No - Default, Yes - Do not put credit at end of file",
      "",
      "Examples:",
      program + " " + file,
      "   - Opens Evlora with the file loaded",
      program + " -From:" + from,
      "   - Opens Evlora with the file loaded",
      program + " -From:" + from + " -To:" + to + " -OverWrite:Yes -Quiet:Yes -NoCredit:Yes",
      "   - Converts file to rtf, does not display errors and does not open application, "
      "overwrites outputfile if exists, and does not put credit at end ",
      "of file",
  };
}

}  // namespace

const std::array<std::string, 17>& UsageLines() {
#ifdef _WIN32
  // A function-local static, so the array is built on the first call only and the returned
  // reference stays valid for the whole run. On Windows the same quoted path serves both as the
  // bare file name and as the "-From:" value.
  static const std::array<std::string, 17> lines =
      UsageText("Evlora.exe", R"("C:\Users\My Documents\test.ics")",
                R"("C:\Users\My Documents\test.ics")", R"("C:\Users\My Documents\test.rtf")");
#else
  // The shell expands "~" only at the start of a word: the options name the
  // home folder as $HOME.
  static const std::array<std::string, 17> lines =
      UsageText("evlora", "~/Documents/meeting.ics", R"("$HOME/Documents/meeting.ics")",
                R"("$HOME/Documents/meeting.rtf")");
#endif
  return lines;
}

std::vector<std::string> WindowUsageLines() {
  // Copies the shared lines so that appending never touches the array UsageLines returns.
  std::vector<std::string> lines(UsageLines().begin(), UsageLines().end());
  const std::string local_time = "-LocalTime: Yes - Default, No - Show start and end as written, ";
  const std::string event = "-Event: 1 - Default, <n> - Show the n-th event, All - Show every ";
  const std::string list = "-List: No - Default, Yes - Print each event's number, start and ";
  const std::string details =
      "-Details: No - Default, Yes - Add whether it is cancelled, organizer, ";
  // Each option line is its prefix above joined with its end here. For example, the "-Event:" line
  // becomes "-Event: 1 - Default, <n> - Show the n-th event, All - Show every event, each on a
  // page of its own".
  lines.insert(lines.end(), {
                                "",
                                "More options:",
                                local_time + "not in this machine's time zone",
                                event + "event, each on a page of its own",
                                list + "title, and do not open application window",
                                details + "attendees, join link, repeat rule, reminders, "
                                          "attachments and the event's own time zone",
                                "--help: Print every option and the exit codes",
                            });
  return lines;
}

std::string EventStatus(int number, int count) {
  // Number 0 is what the form passes for "-Event:All". Any other number is not checked against
  // count, so EventStatus(7, 3) still gives "Event 7 of 3".
  if (number == 0) return "All " + std::to_string(count) + " events";
  return "Event " + std::to_string(number) + " of " + std::to_string(count);
}

std::vector<std::string> HelpLines() {
  // Unlike UsageLines, this list is built anew on each call, and it names the program "evlora" on
  // every platform.
  return {
      "evlora - an event of a vCalendar or iCalendar file as an RTF event sheet",
      std::string(kMakerUrl),
      "",
      "Usage: evlora [<file> | -From:<file> [-To:<file>] [option...]]",
      "       evlora --help | -h | --version",
      "",
      "  <file>           the calendar to show (all parameters joined, no options)",
      "  -From:<file>     the calendar to read; - reads standard input",
      "  -To:<file>       save the event sheet there as RTF; - writes standard output",
      "  -Quiet:Yes       no window, no messages: the exit code tells the result",
      "  -OverWrite:Yes   replace an existing output file",
      "  -NoCredit:Yes    leave out the credit line",
      "  -LocalTime:No    start and end as written, not in this machine's time zone",
      "  -Event:<n>       the n-th event (from 1) instead of the first",
      "  -Event:All       every event in file order, each on a page of its own",
      "  -List:Yes        print each event's number, start and title, and stop",
      "  -Details:Yes     add who organises and who comes, the join link, the repeat",
      "                   rule, reminders, attachments, the event's own zone, AVLYST",
      "",
      "Option names, Yes and No match in any letter case. Quote a path with blanks",
      "for the shell. Without a display the window's text goes to standard output.",
      "",
      "Exit codes:",
      "  0  converted or listed, or the window was closed; no parameters; --help",
      "  1  the input is missing, is not a calendar, or holds no such event",
      "  2  parameters were given, but none names an input file",
      "  3  the output file exists without -OverWrite:Yes, or its name is not valid",
      "  4  an error while reading, loading, rendering or saving",
      "",
      "Examples:",
      "  evlora meeting.ics",
      "  evlora -From:meeting.ics -To:meeting.rtf -Quiet:Yes -OverWrite:Yes",
      "  evlora -From:team.ics -List:Yes",
      "  evlora -From:- -To:- -Event:All -Quiet:Yes < team.ics > team.rtf",
  };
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

std::string NoSuchEvent(std::string_view path, std::string_view event, int count) {
  // `event` is the "-Event:" value as given, so a value that is no number appears as written. For
  // example, ("team.ics", "7", 3) gives "File: team.ics holds no event 7; it holds 3."
  return "File: " + std::string(path) + " holds no event " + std::string(event) + "; it holds " +
         std::to_string(count) + ".";
}

std::string UnknownOption(std::string_view parameter) {
  // The whole parameter is shown, value included, e.g. "evlora: unknown option -Foo:bar
  // (ignored)".
  return "evlora: unknown option " + std::string(parameter) + " (ignored)";
}

std::string LineNotRead(std::string_view path, int line, std::string_view message) {
  std::string text =
      "File: " + std::string(path) + ", line " + std::to_string(line) + ": " + std::string(message);
  if (!text.ends_with('.')) text += '.';
  return text;
}

std::string ShownWithout(int event, std::string_view time) {
  return "Event " + std::to_string(event) + " is shown without its " + std::string(time) + ".";
}

std::string OutputFileExists(std::string_view path) {
  // The option is always named as '-Overwrite:', whatever case the command line used.
  return "Output file(" + std::string(path) + ") exists. And parameter '-Overwrite:' not set.";
}

std::string OutputFileNotValid(std::string_view path) {
  return "Output file(" + std::string(path) + ") is not a valid filename.";
}

}  // namespace evlora
