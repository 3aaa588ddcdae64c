/*
 * Checks the portable file helpers. FileExists and DirectoryExists tell files from directories and
 * answer false for missing or empty names. SaveFileAtomic, given a writer callback, stores its
 * pieces in order. If the callback throws, it keeps the previous content and leaves no extra file.
 */
#include "classlib/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "TestSupport.h"

using namespace classlib;

TEST(Files, ExistenceQueries) {
  TempDir dir;
  WriteFile(dir / "f", "x");
  EXPECT_TRUE(FileExists(dir / "f"));
  EXPECT_FALSE(FileExists(dir.path()));
  EXPECT_FALSE(FileExists(dir / "none"));
  EXPECT_TRUE(DirectoryExists(dir.path()));
  EXPECT_FALSE(DirectoryExists(dir / "f"));
  EXPECT_FALSE(FileExists(""));
}

// Content made while it is written arrives whole and in order; a maker that
// fails leaves the old file and no temporary beside it.
TEST(Files, SaveInPiecesWritesThemInOrderOrNothing) {
  TempDir dir;
  const std::string path = dir / "out.rtf";
  SaveFileAtomic(path, [](const TWriteSink& write) {
    // An empty piece adds nothing and must not break the sequence around it.
    for (const char* piece : {"a", "", "bc", "d"}) write(piece);
  });
  EXPECT_EQ(ReadFile(path), "abcd");
  EXPECT_THROW(SaveFileAtomic(path,
                              [](const TWriteSink& write) {
                                write("half");
                                // The exception leaves SaveFileAtomic unchanged, and the "half"
                                // already written must not reach the file.
                                throw std::runtime_error("no more");
                              }),
               std::runtime_error);
  EXPECT_EQ(ReadFile(path), "abcd");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator{}),
            1);
}
