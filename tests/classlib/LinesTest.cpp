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

TEST(Lines, CutsAtCrLfAndNul) {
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
      {std::string("A\0B\r\nC", 6), {"A"}},  // NUL ends the whole text
      {std::string("\0A", 2), {}},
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
