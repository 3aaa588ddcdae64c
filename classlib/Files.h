// File-system queries and the safe save of a whole document.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace classlib {

// The absolute, lexically normalised form of a path (symbolic links are not
// resolved).
std::string ExpandFileName(const std::string& file_name);

// The path with "." names, doubled separators, and names followed by ".."
// removed ("/a/./b//../c" is "/a/c", "a/.." is "."), as
// std::filesystem::path::lexically_normal gives it for a POSIX path.
std::string LexicallyNormal(std::string_view path);

// Opens a file's descriptor for TFileStream: for reading only, or created
// (truncated) for reading and writing; -1 with errno set on failure. Not
// inherited by child processes.
int OpenFileDescriptor(const std::string& path, bool create) noexcept;

// True when the path names an existing entry that is not a directory
// (symbolic links followed).
bool FileExists(const std::string& path) noexcept;

// True when the path names an existing directory (symbolic links followed).
bool DirectoryExists(const std::string& path) noexcept;

// Replaces the content of `path` with `data` without ever leaving a partly
// written file behind:
// - a path that does not exist, or names a regular file: the data go to a
//   temporary file in the same directory (after following symbolic links, so
//   a link stays a link), which keeps an existing file's permission bits and
//   is renamed over the target once everything is written. Its name is
//   kSaveTemporaryPrefix and a few unique characters, created exclusively,
//   so any name the directory allows can be the target's;
// - a path that names something else (a character device, a FIFO): it is
//   opened and written in place.
// On failure throws EFCreateError "Cannot create file "%s". %s" with the
// absolute path and the system's reason; the old content is then untouched
// and no temporary file remains.
void SaveFileAtomic(const std::string& path, std::string_view data);

// Receives the bytes of a file being written, piece by piece, in order.
using TWriteSink = std::function<void(std::string_view)>;
// SaveFileAtomic for content made while it is written, so that it is never
// held whole in memory: `produce` hands every piece, in order, to the sink
// it is given. An exception from `produce` leaves the old content untouched
// and no temporary file, and goes on to the caller.
void SaveFileAtomic(const std::string& path, const std::function<void(const TWriteSink&)>& produce);
inline constexpr std::string_view kSaveTemporaryPrefix = ".save-";

}  // namespace classlib
