#include "classlib/Utf8Lines.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "classlib/Lines.h"
#include "classlib/Utf8.h"

using namespace classlib;

namespace {

// The lines (each with what follows it) and the verdict on the text when it
// is fed in pieces of the given sizes, taken in turn.
struct Result {
  std::vector<std::pair<std::string, int>> lines;
  bool valid;
};

Result Feed(std::string_view text, const std::vector<std::size_t>& sizes) {
  Result r;
  Utf8LineSplitter s;
  const auto add = [&](std::string_view l, int next) { r.lines.emplace_back(l, next); };
  for (std::size_t i = 0, k = 0; i < text.size(); k = (k + 1) % sizes.size()) {
    s.Feed(text.substr(i, sizes[k]), add);
    i += sizes[k];
  }
  s.Finish(add);
  r.valid = s.Valid();
  return r;
}

std::vector<std::string> Texts(const Result& r) {
  std::vector<std::string> texts;
  for (const auto& l : r.lines) texts.push_back(l.first);
  return texts;
}

// What LineSplitter and IsValidUtf8 say about a text without NUL bytes.
Result Expected(std::string_view text) {
  Result r;
  ForEachLine(text, [&](std::string_view l, int next) { r.lines.emplace_back(l, next); });
  r.valid = IsValidUtf8(text);
  return r;
}

}  // namespace

// Every case fed whole, byte by byte and in pieces of sizes that cut
// characters and CR LF pairs everywhere, against the line splitter and the
// validator.
TEST(Utf8Lines, AgreesWithTheSplitterAndTheValidator) {
  const std::string long_ascii(40, 'x');
  const std::string cases[] = {
      "",
      "A",
      "A\r\nB",
      "A\n\rB",
      "A\r\n\r\n",
      "A\rB\nC",
      "\r\n",
      "Kantina \xC3\xB8l\r\nM\xC3\xB8te\r\n",  // two-byte characters
      "\xE2\x82\xAC \xF0\x9F\x98\x80\n",       // three and four bytes
      "\xE2\x8F\xB0" + long_ascii + "\xC3\xA5\r\n" + long_ascii,
      long_ascii + "\r\n" + long_ascii + "\n" + long_ascii + "\xC3\xB8",
      "a\xC3",             // cut by the end of the text
      "a\xC3\nb",          // cut by a break
      "\xC0\xAF",          // overlong
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\x80x",             // stray continuation byte
      "\xE0\x9F\xBF",      // overlong three bytes
      "\xF0\x8F\xBF\xBF",  // overlong four bytes
      long_ascii + "\xFF" + long_ascii + "\r\nB",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    const Result expected = Expected(text);
    const Result whole = Feed(text, {text.size() + 1});
    EXPECT_EQ(whole.lines, expected.lines);
    EXPECT_EQ(whole.valid, expected.valid);
    for (const std::vector<std::size_t>& sizes :
         std::vector<std::vector<std::size_t>>{{1}, {2}, {3}, {1, 2}, {2, 1, 5}, {17}}) {
      const Result r = Feed(text, sizes);
      EXPECT_EQ(Texts(r), Texts(expected)) << testing::PrintToString(sizes);
      EXPECT_EQ(r.valid, expected.valid) << testing::PrintToString(sizes);
    }
  }
}

TEST(Utf8Lines, NulAndOtherControlBytesAreOrdinary) {
  const std::string text("a\0b\tc\x0B\r\nd", 9);
  const Result r = Feed(text, {4});
  EXPECT_EQ(Texts(r), (std::vector<std::string>{std::string("a\0b\tc\x0B", 6), "d"}));
  EXPECT_TRUE(r.valid);
}

// Made to drop NUL bytes, the lines are LineSplitter's, which drops them too,
// however the text is cut into pieces; the check still sees the NUL bytes.
TEST(Utf8Lines, DroppedNulBytesAsLineSplitterDropsThem) {
  using namespace std::string_literals;
  const std::string cases[] = {
      "a\0b\r\nc"s, "\0\0a\r\n\0 b"s,    "a\r\0\nb"s, "a\r\0\0"s, "a\0\r\0\n\0"s,
      "\0"s,        "x\0\xC3\xB8\0\ny"s,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(testing::PrintToString(text));
    std::vector<std::string> expected;
    ForEachLine(text, [&](std::string_view l) { expected.emplace_back(l); });
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, text.size()}) {
      Utf8LineSplitter s(true);
      std::vector<std::string> lines;
      const auto add = [&](std::string_view l, int next) {
        lines.emplace_back(l);
        EXPECT_NE(next, 0);  // a dropped NUL is never what follows a line
      };
      for (std::size_t i = 0; i < text.size(); i += size) s.Feed(text.substr(i, size), add);
      s.Finish(add);
      EXPECT_EQ(lines, expected) << size;
      EXPECT_TRUE(s.Valid());
    }
  }
  Utf8LineSplitter s(true);
  s.Feed("\xC3\0\xB8"s, [](std::string_view) {});
  EXPECT_FALSE(s.Valid());  // a NUL inside a character
}

TEST(Utf8Lines, CharLength) {
  const auto length = [](std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    return Utf8LineSplitter::CharLength(p, p + s.size());
  };
  EXPECT_EQ(length("\xC3\xB8"), 2);
  EXPECT_EQ(length("\xE2\x82\xAC"), 3);
  EXPECT_EQ(length("\xF0\x9F\x98\x80"), 4);
  EXPECT_EQ(length("\xF0\x9F"), -1);
  EXPECT_EQ(length("\xF0\x9F\x0A"), 0);
  EXPECT_EQ(length("\xC1\xBF"), 0);
}
