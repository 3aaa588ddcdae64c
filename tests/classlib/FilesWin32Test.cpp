// Files on Windows: UTF-16 names, paths with blanks, replacing an existing
// file, and what a failed save leaves.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "TestSupport.h"
#include "classlib/Exceptions.h"
#include "classlib/Files.h"
#include "classlib/Streams.h"

using namespace classlib;
namespace fs = std::filesystem;

namespace {

// Counts the entries of dir, opened through FsPath like the other paths here. The tests use it to
// show that a save left no temporary beside its target.
std::size_t Entries(const std::string& dir) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(FsPath(dir)), fs::directory_iterator{}));
}

}  // namespace

TEST(FilesWin32, NamesOutsideTheAnsiCodePageAndWithBlanks) {
  TempDir dir;
  // The first name has characters outside a single-byte ANSI code page. The second needs its
  // subdirectory, whose name holds a blank, created first. The third has a double blank that must
  // stay as written.
  for (const char* name :
       {"\xE4\xBC\x9A\xE8\xAD\xB0.ics", "my documents/t\xC3\xB8y.rtf", "a b  c.rtf"}) {
    SCOPED_TRACE(name);
    const std::string path = dir / name;
    fs::create_directories(FsPath(path).parent_path());
    SaveFileAtomic(path, "first");
    EXPECT_TRUE(FileExists(path));
    SaveFileAtomic(path, "second");
    EXPECT_EQ(ReadFile(path), "second");
    TFileStream in(path, fmOpenRead);
    // Size 6 is the byte length of "second", read back through a stream opened by the same UTF-8
    // path.
    EXPECT_EQ(in.Size(), 6);
  }
  EXPECT_TRUE(DirectoryExists(dir / "my documents"));
}

TEST(FilesWin32, PathsAreExpandedAsWindowsReadsThem) {
  TempDir dir;
  WriteFile(dir / "f.ics", "x");
  const std::string backslashed = [&] {
    std::string p = dir / "f.ics";
    for (char& c : p)
      if (c == '/') c = '\\';
    return p;
  }();
  EXPECT_TRUE(FileExists(backslashed));
  // A relative name gets a drive-letter root from the current directory, so its second and third
  // characters are a colon and a backslash.
  const std::string full = ExpandFileName("x\\..\\y.ics");
  ASSERT_GE(full.size(), 3u);
  EXPECT_EQ(full.substr(1, 2), ":\\");
  EXPECT_EQ(full.substr(full.size() - 6), "\\y.ics");
  EXPECT_EQ(ExpandFileName("C:\\a\\.\\b\\..\\c"), "C:\\a\\c");
  // A UNC path keeps its \\server\share root, and .. removes only the component below it.
  EXPECT_EQ(ExpandFileName("\\\\server\\share\\x\\..\\y.rtf"), "\\\\server\\share\\y.rtf");
}

TEST(FilesWin32, SaveReplacesAndLeavesNoTemporary) {
  TempDir dir;
  WriteFile(dir / "out.rtf", "old");
  SaveFileAtomic(dir / "out.rtf", "new");
  EXPECT_EQ(ReadFile(dir / "out.rtf"), "new");
  EXPECT_EQ(Entries(dir.path()), 1u);
}

// The temporary file's name is short: a target named as long as the system
// allows is written, created and replaced, and nothing is left beside it.
TEST(FilesWin32, SaveWritesTheLongestNames) {
  TempDir dir;
  for (const std::size_t length : {254u, 255u}) {
    SCOPED_TRACE(length);
    const std::string target = dir / std::string(length, 'n');
    SaveFileAtomic(target, "first");
    SaveFileAtomic(target, "second");
    EXPECT_EQ(ReadFile(target), "second");
  }
  // Two entries, one per length, so no save left a temporary behind.
  EXPECT_EQ(Entries(dir.path()), 2u);
}

TEST(FilesWin32, FailedSaveLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  EXPECT_THROW(SaveFileAtomic(dir / "missing/out.rtf", "x"), EFCreateError);
  EXPECT_THROW(SaveFileAtomic(dir.path(), "x"), EFCreateError);  // a directory
  WriteFile(dir / "ro.rtf", "keep");
  const std::wstring ro = FsPath(dir / "ro.rtf").wstring();
  // The read-only attribute makes the file refuse being written or replaced, so the save must fail
  // and leave "keep" in place.
  ASSERT_TRUE(::SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_THROW(SaveFileAtomic(dir / "ro.rtf", "new"), EFCreateError);
  EXPECT_EQ(ReadFile(dir / "ro.rtf"), "keep");
  ::SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_NORMAL);
  // Only ro.rtf remains, so no failed save left a temporary or created the missing directory.
  EXPECT_EQ(Entries(dir.path()), 1u);
}

// NUL is a device name, so the save must write to it directly instead of renaming a temporary onto
// it.
TEST(FilesWin32, WritesDevicesInPlace) { EXPECT_NO_THROW(SaveFileAtomic("NUL", "discarded")); }

TEST(FilesWin32, AFileOpenForWritingCannotBeRead) {
  TempDir dir;
  WriteFile(dir / "busy.ics", "BEGIN:VCALENDAR\r\n");
  const std::wstring busy = FsPath(dir / "busy.ics").wstring();
  // The writer lets others read, so a read-only open fails only if it refuses to share writing
  // with this handle. The expected throw shows that fmOpenRead opens that way.
  HANDLE writer = ::CreateFileW(busy.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(writer, INVALID_HANDLE_VALUE);
  EXPECT_THROW(TFileStream(dir / "busy.ics", fmOpenRead), EFOpenError);
  ::CloseHandle(writer);
  // Once the writing handle is closed, the same open succeeds.
  EXPECT_NO_THROW(TFileStream(dir / "busy.ics", fmOpenRead));
}
