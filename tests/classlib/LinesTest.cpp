#include "classlib/Lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace classlib;

namespace {

std::vector<std::string> Whole(std::string_view text) {
  std::vector<std::string> lines;
  ForEachLine(text, [&](std::string_view l) { lines.emplace_back(l); });
  return lines;
}

std::vector<std::string> InPieces(std::string_view text, std::size_t piece) {
  std::vector<std::string> lines;
  LineSplitter s;
  const auto add = [&](std::string_view l) { lines.emplace_back(l); };
  for (std::size_t i = 0; i < text.size(); i += piece) s.Feed(text.substr(i, piece), add);
  s.Finish(add);
  return lines;
}

}  // namespace

TEST(Lines, CutsAtCrLfAndLeavesNulOut) {
  using V = std::vector<std::string>;
  struct Case {
    std::string text;
    V lines;
  } cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A\r\nB", {"A", "B"}},
      {"A\n\rB", {"A", "", "B"}},  // LF CR is two breaks
      {"A\r\n\r\n", {"A", ""}},
      {"A\rB\nC", {"A", "B", "C"}},
      {"A\r\n", {"A"}},  // no empty line after a final break
      {"\r\n", {""}},
      // A NUL is left out: the bytes around it read as if it were not there.
      {std::string("A\0B\r\nC", 6), {"AB", "C"}},
      {std::string("\0A", 2), {"A"}},
      {std::string("A\r\0\nB\0", 7), {"A", "B"}},  // CR NUL LF is one break
      {std::string("\0\0\r\n\0", 5), {""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(Whole(c.text), c.lines);
    for (std::size_t piece = 1; piece <= 4; ++piece)
      EXPECT_EQ(InPieces(c.text, piece), c.lines) << piece;
  }
}

TEST(Lines, CrOnlyTextIsCutInLinearTime) {
  std::string text;
  for (int i = 0; i < 200000; ++i) text += "line\r";
  std::size_t n = 0;
  ForEachLine(text, [&](std::string_view l) { n += l == "line"; });
  EXPECT_EQ(n, 200000u);
}
