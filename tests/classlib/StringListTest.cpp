/*
 * Checks TStringList loading from a stream: the old lines are replaced, reading starts at the
 * stream's position, CR LF, LF and a lone CR each end a line, one UTF-8 mark is dropped, and any
 * invalid UTF-8 leaves the list empty. Also checks that Text ends every line with CR LF, and
 * checks the index errors and Assign rules.
 */
#include "classlib/StringList.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "classlib/Exceptions.h"
#include "classlib/Streams.h"

using namespace classlib;

namespace {
// Starts from a list that already holds a line, so every case also shows that loading replaces the
// lines.
std::vector<std::string> Load(const std::string& bytes) {
  TStringList list;
  list.Add("old line");
  TMemoryStream stream(bytes);
  list.LoadFromStream(stream);
  return list.Lines();
}
}  // namespace

TEST(StringList, LoadsStrictUtf8Lines) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Load("A\r\nB"), (V{"A", "B"}));
  // LF and then a lone CR are two breaks, so an empty line lies between A and B.
  EXPECT_EQ(Load("A\n\rB"), (V{"A", "", "B"}));
  EXPECT_EQ(Load("\xEF\xBB\xBF"
                 "A"),
            (V{"A"}));
  // Even the valid lines before the bad byte are dropped.
  EXPECT_EQ(Load("A\r\n\xF8\r\nB"), V{});  // one bad byte empties the list
  EXPECT_EQ(Load("\xFF\xFE"
                 "A\0"),
            V{});  // UTF-16 is not recognised
  // Only the first mark is removed; the second stays at the start of the line.
  EXPECT_EQ(Load("\xEF\xBB\xBF\xEF\xBB\xBF"
                 "A"),
            (V{"\xEF\xBB\xBF"
               "A"}));  // one mark only
  EXPECT_EQ(Load(""), V{});
}

TEST(StringList, LoadsFromTheStreamPosition) {
  TMemoryStream stream("skip\r\nA\r\nB");
  // Position 6 is just after "skip\r\n".
  stream.SetPosition(6);
  TStringList list;
  list.LoadFromStream(stream);
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"A", "B"}));
}

TEST(StringList, TextEndsEveryLineWithCrLf) {
  TStringList list{"a", "", "b"};
  EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
  EXPECT_EQ(TStringList().Text(), "");
}

TEST(StringList, IndexErrorsAndAssign) {
  TStringList list{"a"};
  EXPECT_THROW_MSG(list.Strings(1), EStringListError, "List index out of bounds (1)");
  EXPECT_THROW_MSG(list.SetStrings(-1, "x"), EStringListError, "List index out of bounds (-1)");
  TStringList other{"x", "y"};
  list.Assign(&other);
  EXPECT_EQ(list.Lines(), other.Lines());
  list.Assign(&list);  // assigning a list to itself keeps its lines
  EXPECT_EQ(list.Count(), 2);
  TMemoryStream not_a_list;
  struct Other : TPersistent {
    std::string ClassName() const override { return "TOther"; }
  } o;
  // The message takes the source's name from its ClassName.
  EXPECT_THROW_MSG(list.Assign(&o), EConvertError, "Cannot assign a TOther to a TStringList");
  EXPECT_THROW_MSG(list.Assign(nullptr), EConvertError, "Cannot assign a nil to a TStringList");
}
