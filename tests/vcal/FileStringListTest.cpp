/*
 * Tests a string list used as a line writer and reader. Write gathers pieces into a pending line
 * that WriteLn ends. ReadLn returns the loaded lines in order until Eof. Reset rewinds reading to
 * the first line.
 */
#include "vCal/FileStringList.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "classlib/Exceptions.h"
#include "classlib/Streams.h"

using namespace vcal;

TEST(FileStringList, WriteGathersAndWriteLnAdds) {
  TFileStringList list;
  list.Write("a");
  list.Write("b");
  list.WriteLn("c");
  list.WriteLn("");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"abc", ""}));
  list.Write("pending");
  list.Reset();  // drops pending text, keeps lines
  list.WriteLn("d");
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"abc", "", "d"}));
}

TEST(FileStringList, ReadLnWalksToEofThenFails) {
  TFileStringList list;
  EXPECT_TRUE(list.Eof());
  classlib::TMemoryStream stream("1\r\n2\r\n3");
  list.LoadFromStream(stream);
  std::string s;
  for (const char* expected : {"1", "2", "3"}) {
    ASSERT_FALSE(list.Eof());
    list.ReadLn(s);
    EXPECT_EQ(s, expected);
  }
  EXPECT_TRUE(list.Eof());
  // With three lines loaded, the fourth read asks for index 3 and throws, and the target string
  // keeps its last value.
  EXPECT_THROW_MSG(list.ReadLn(s), classlib::EStringListError, "List index out of bounds (3)");
  EXPECT_EQ(s, "3");
  list.Reset();
  list.ReadLn(s);
  EXPECT_EQ(s, "1");
}
