#include "classlib/Files.h"

#include <gtest/gtest.h>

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
