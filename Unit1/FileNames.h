// Checks on the input and output paths of a run.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace classlib {
class TStream;
}

namespace evlora {

// Windows rules: the name is split after its last backslash or colon; the
// directory part must name an existing directory (an empty one does not) and
// the file-name part must hold no control character and none of " * / : < >
// ? \ |. An empty file-name part passes.
bool IsValidFilenameWindows(std::string_view file_name,
                            const std::function<bool(const std::string&)>& directory_exists);

// Linux rules: the name is split after its last "/"; an empty directory part
// is the current directory; the directory must exist and the file-name part
// must be neither empty nor hold a NUL.
bool IsValidFilenamePosix(std::string_view file_name,
                          const std::function<bool(const std::string&)>& directory_exists);

// The name the save dialog proposes for the sheet of `input`: its file name
// without folder, its extension replaced by ".rtf" ("sheet.rtf" for
// standard input).
std::string SheetFileName(std::string_view input);

// Where Save proposes to put the sheet of `input` when no output path is
// set: SheetFileName in the calendar's folder (made absolute); for no input
// or standard input "sheet.rtf" in the user's Documents folder (Windows) or
// home folder, never the program's or the current folder.
std::string ProposedSavePath(const std::string& input);
// The user's Documents folder (Windows) or home folder; empty when unknown.
std::string UserDocumentsFolder();

// Whether `file_name` may name the output file: the Windows rules when
// built for Windows, the Linux rules otherwise, on the real file system.
bool IsValidOutputName(const std::string& file_name);

// The file's first line as the reader cuts lines: empty lines before it
// skipped, ended by CR, LF or CR LF, NUL bytes left out, at most `limit`
// bytes of it. A UTF-8
// byte-order mark is skipped; a text in UTF-16 (LE or BE, after its mark or
// without one, as vcal::TextStartOf tells) is read in UTF-16 units, ASCII
// kept and every other unit given as the byte FF.
// Throws EFOpenError when the file cannot be opened.
std::string ReadFirstLine(const std::string& path, std::size_t limit);
// The same for a stream, from its position.
std::string ReadFirstLine(classlib::TStream& stream, std::size_t limit);

// The path that names standard input ("-From:-") or output ("-To:-").
inline constexpr std::string_view kStandardStream = "-";

// Every byte of standard input. Throws EReadError when it cannot be read.
std::string ReadStandardInput();
// Writes bytes to standard output and flushes it. Throws EWriteError on failure
// (a closed pipe, a full disk).
void WriteStandardOutput(std::string_view bytes);

}  // namespace evlora
