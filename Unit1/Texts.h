// The converter's fixed texts and exit codes.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/EventSheet.h"
#include "sheet/RichEdit.h"

namespace evlora {

inline constexpr std::string_view kCaption = "Quorvik Evlora";

// The font of the window's text and of the saved sheet.
inline const gui::TFont kSheetFont{"Tahoma", 8};

// The seventeen lines of the usage text, with the program's name and the
// example paths of the platform: "Evlora.exe" and C:\Users paths on Windows,
// "evlora" and the home folder's Documents elsewhere.
const std::array<std::string, 17>& UsageLines();

// The window's usage text: the seventeen lines, then every option they do
// not name, in their words.
std::vector<std::string> WindowUsageLines();

// The window's words: its status line and its question before edits are lost.
std::string EventStatus(int number, int count);  // "Event 3 of 96"; number 0: "All 96 events"
inline constexpr std::string_view kSaveChangesQuestion = "Save changes to the sheet?";

// What --help and -h print: the command line's usage on this platform, every
// option and the exit codes.
std::vector<std::string> HelpLines();

// Exit codes: 0 on success, after the window was closed, and without
// parameters; one code for each kind of failure.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 1;  // input missing, not a calendar, or without that event
inline constexpr int kExitNoUsableInput = 2;  // parameters given, but none names an input file
inline constexpr int kExitBadOutput = 3;      // output exists without -OverWrite:Yes, or bad name
inline constexpr int kExitFailed = 4;         // error while reading, loading, rendering or saving

// Messages.
std::string CantFindInputFile(std::string_view path);
std::string NotAVCalendarFile(std::string_view path);
std::string NoEventsInFile(std::string_view path);
std::string NoSuchEvent(std::string_view path, std::string_view event, int count);
std::string UnknownOption(std::string_view parameter);
// A line of the input that the load read past: "File: X, line N: message."
std::string LineNotRead(std::string_view path, int line, std::string_view message);
// Said after it when the line held the start or the end (`time`) of an
// event the sheet shows: "Event N is shown without its start."
std::string ShownWithout(int event, std::string_view time);

// How messages name the input "-From:-": standard input.
inline constexpr std::string_view kStandardInputName = "standard input";
std::string OutputFileExists(std::string_view path);
std::string OutputFileNotValid(std::string_view path);

}  // namespace evlora
