// Files on POSIX systems: paths, permissions, links and devices.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "TestSupport.h"
#include "classlib/Exceptions.h"
#include "classlib/Files.h"

using namespace classlib;
namespace fs = std::filesystem;

// Each path must match std::filesystem's lexically_normal exactly. That includes the empty path,
// leading .. that cannot be removed, .. right after the root, and which trailing separators
// survive.
TEST(Files, PathsAreNormalisedAsTheStandardLibraryDoes) {
  for (const char* path : {"",
                           ".",
                           "..",
                           "/",
                           "a",
                           "a/",
                           "a//b",
                           "./a",
                           "a/.",
                           "a/./",
                           "a/..",
                           "a/../",
                           "a/../..",
                           "../a",
                           "../../a/b",
                           "a/b/../../..",
                           "/..",
                           "/../a",
                           "/a/..",
                           "/a/../",
                           "/a/b/.",
                           "/a/b/..",
                           "/a/./b//../c",
                           "a/b/c/../../d/./e/",
                           "/.",
                           "/./",
                           "...",
                           "a/...",
                           "a/b/../c/..",
                           "x/../y/../z",
                           "/tmp//x.rtf",
                           "../",
                           "a/../../",
                           "../.",
                           "./"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(LexicallyNormal(path), fs::path(path).lexically_normal().string());
  }
  // Relative names are resolved against the current directory before . and .. are removed, so
  // x/../y.ics becomes the current directory plus /y.ics. An absolute name is only normalised.
  const std::string cwd = fs::current_path().string();
  EXPECT_EQ(ExpandFileName("x/../y.ics"), cwd + "/y.ics");
  EXPECT_EQ(ExpandFileName("/a/./b/../c"), "/a/c");
}

// The temporary file's name is short: a target named as long as the system
// allows is written, created and replaced, and nothing is left beside it.
TEST(Files, SaveWritesTheLongestNames) {
  TempDir dir;
  // 255 bytes is the usual name limit on POSIX file systems, so a temporary name formed by
  // lengthening the target would not fit.
  for (const std::size_t length : {254u, 255u}) {
    SCOPED_TRACE(length);
    const std::string target = dir / std::string(length, 'n');
    SaveFileAtomic(target, "first");
    SaveFileAtomic(target, "second");
    EXPECT_EQ(ReadFile(target), "second");
  }
  // Two entries, one file per length, so neither pair of saves left a temporary behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2);
}

TEST(Files, SaveReplacesAndKeepsPermissionsAndLinks) {
  TempDir dir;
  const std::string target = dir / "out.rtf";
  WriteFile(target, "old");
  ::chmod(target.c_str(), 0640);
  // The relative link points at out.rtf in the same directory, and saving through it must replace
  // the target while the link stays a link.
  fs::create_symlink("out.rtf", dir / "link.rtf");
  SaveFileAtomic(dir / "link.rtf", "new");
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_TRUE(fs::is_symlink(dir / "link.rtf"));
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The 0640 mode set before the save must survive on the file that now holds the new content.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}), 2);
}

TEST(Files, FailedSaveLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  // The message quotes the full path and appends the system's text for the missing directory.
  EXPECT_THROW_MSG(
      SaveFileAtomic(dir / "missing/out.rtf", "x"), EFCreateError,
      "Cannot create file \"" + dir.path() + "/missing/out.rtf\". No such file or directory");
  EXPECT_THROW(SaveFileAtomic(dir.path(), "x"), EFCreateError);  // a directory
  if (::geteuid() != 0) {                                        // root may write anything
    WriteFile(dir / "ro.rtf", "keep");
    ::chmod((dir / "ro.rtf").c_str(), 0444);
    // A read-only target must refuse the save and keep its bytes, even though its directory is
    // writable.
    EXPECT_THROW(SaveFileAtomic(dir / "ro.rtf", "new"), EFCreateError);
    EXPECT_EQ(ReadFile(dir / "ro.rtf"), "keep");
  }
  ::mkdir((dir / "sub").c_str(), 0755);
  WriteFile(dir / "sub/f", "keep");
  ::chmod((dir / "sub").c_str(), 0555);
  // The check runs only when the directory really refuses writes, which it may not for a
  // privileged user. In that case no temporary can be created beside f, and f must stay as it was.
  if (::access((dir / "sub").c_str(), W_OK) != 0) {
    EXPECT_THROW(SaveFileAtomic(dir / "sub/f", "new"), EFCreateError);
    EXPECT_EQ(ReadFile(dir / "sub/f"), "keep");
  }
}

TEST(Files, WritesDevicesAndPipesInPlace) {
  EXPECT_NO_THROW(SaveFileAtomic("/dev/null", "discarded"));
  // /dev/full opens but fails every write with ENOSPC, so the error comes from the sink's write
  // and is reported with the same message as a failed create.
  EXPECT_THROW_MSG(SaveFileAtomic("/dev/full", [](const TWriteSink& write) { write("x"); }),
                   EFCreateError, "Cannot create file \"/dev/full\". No space left on device");
  // The device is still a character device afterwards, so it was written in place and not replaced
  // by a renamed regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  // /dev/stdout of a process whose output is piped names a pipe this way.
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The /proc/self/fd entry resolves to the pipe's write end, which cannot be replaced by
  // renaming, so the five bytes must go straight into the pipe.
  SaveFileAtomic("/proc/self/fd/" + std::to_string(fds[1]), "piped");
  ::close(fds[1]);
  char buf[16] = {};
  // The write end is closed and only "piped" was written, so one read returns 5, and the zeroed
  // buffer keeps its terminator.
  EXPECT_EQ(::read(fds[0], buf, sizeof buf), 5);
  EXPECT_EQ(std::string(buf), "piped");
  ::close(fds[0]);
}
