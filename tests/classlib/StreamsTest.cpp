/*
 * Checks how a memory stream reads, overwrites, extends and truncates its bytes around the
 * position. It also checks that WriteOwned takes over the bytes of an empty stream and otherwise
 * writes at the position, that file open and create errors name the absolute path and the system's
 * reason, and that a file stream keeps bytes exactly.
 */
#include "classlib/Streams.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "classlib/Exceptions.h"
#include "classlib/Files.h"

using namespace classlib;

TEST(MemoryStream, ReadsWritesAndResizes) {
  TMemoryStream s("hello");
  char buf[8] = {};
  EXPECT_EQ(s.Read(buf, 3), 3u);
  EXPECT_EQ(std::string(buf, 3), "hel");
  // Written at position 3, it overwrites "lo" and extends the data to 10 bytes.
  s.WriteBuffer("LOWORLD");
  EXPECT_EQ(s.DataString(), "helLOWORLD");
  // Shrinking below the position pulls the position back to the new end, so nothing is left to
  // read.
  s.SetSize(2);
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(s.Read(buf, 8), 0u);
  s.SetPosition(5);
  // Writing at 5 when the size is 2 leaves bytes 2 to 4 as zeros.
  s.WriteBuffer("x");  // a gap is filled with zero bytes
  EXPECT_EQ(s.DataString(), std::string("he\0\0\0x", 6));
}

TEST(MemoryStream, WriteOwnedTakesOverOrAppends) {
  TMemoryStream s;
  s.WriteOwned(std::string("abc"));
  EXPECT_EQ(s.Position(), 3);
  s.WriteOwned(std::string("de"));
  EXPECT_EQ(s.DataString(), "abcde");
  s.SetPosition(1);
  // Overwrites the byte at position 1 instead of appending.
  s.WriteOwned(std::string("X"));
  EXPECT_EQ(s.DataString(), "aXcde");
}

TEST(FileStream, OpenErrorsNameTheAbsolutePathAndReason) {
  TempDir dir;
  const std::string missing = dir / "missing.ics";
  EXPECT_THROW_MSG(
      TFileStream(missing, fmOpenRead), EFOpenError,
      "Cannot open file \"" + ExpandFileName(missing) + "\". No such file or directory");
  EXPECT_THROW_MSG(TFileStream(dir / "no/such/dir.ics", fmCreate), EFCreateError,
                   "Cannot create file \"" + ExpandFileName(dir / "no/such/dir.ics") +
                       "\". No such file or directory");
  EXPECT_THROW((void)TFileStream(dir.path(), fmOpenRead), EFOpenError);  // a directory is no file
}

TEST(FileStream, RoundTripsBytes) {
  TempDir dir;
  const std::string path = dir / "f.bin";
  {
    TFileStream out(path, fmCreate);
    // NUL, CR and LF are written as they are, without translation; SetSize then cuts the file to 3
    // bytes.
    out.WriteBuffer(std::string("a\0b\r\n", 5));
    EXPECT_EQ(out.Size(), 5);
    out.SetSize(3);
  }
  TFileStream in(path, fmOpenRead);
  std::string all;
  in.ReadToEnd(all);
  EXPECT_EQ(all, std::string("a\0b", 3));
}
