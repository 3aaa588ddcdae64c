#include "classlib/Utf8.h"

#include <gtest/gtest.h>

#include <string>

using namespace classlib;

TEST(Utf8, StrictValidation) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain ASCII text, long enough for the 8-byte path", true},
      {"\xC3\xA6\xC3\xB8\xC3\xA5", true},  // æøå
      {"\xE2\x82\xAC", true},              // €
      {"\xF0\x9F\x8E\x89", true},          // U+1F389
      {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
      {"\xED\x9F\xBF", true},              // U+D7FF, just below the surrogates
      {"\xF8", false},                     // never a lead byte
      {"abc\x80", false},                  // stray continuation
      {"\xC0\xAF", false},                 // overlong "/"
      {"\xC1\xBF", false},                 // overlong
      {"\xE0\x80\xAF", false},             // overlong three-byte
      {"\xF0\x80\x80\xAF", false},         // overlong four-byte
      {"\xED\xA0\x80", false},             // surrogate U+D800
      {"\xED\xBF\xBF", false},             // surrogate U+DFFF
      {"\xF4\x90\x80\x80", false},         // U+110000
      {"\xC3", false},                     // cut at the end
      {"\xE2\x82", false},                 // cut at the end
      {"\xC3(", false},                    // missing continuation
      {"\xFF\xFE"
       "a\0b\0",
       false},             // UTF-16 with its mark
      {"caf\xE9", false},  // Latin-1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
  }
}

TEST(Utf8, ValidatorFedInPiecesAgreesWithWholeText) {
  const std::string texts[] = {"a\xC3\xA6\xE2\x82\xAC\xF0\x9F\x8E\x89z", "ab\xED\xA0\x80",
                               "\xF0\x9F\x8E"};
  for (const std::string& t : texts) {
    for (std::size_t cut = 0; cut <= t.size(); ++cut) {
      Utf8Validator v;
      v.Feed(std::string_view(t).substr(0, cut));
      v.Feed(std::string_view(t).substr(cut));
      EXPECT_EQ(v.Finish(), IsValidUtf8(t)) << cut;
    }
  }
}

TEST(Utf8, CountsUtf16Units) {
  EXPECT_EQ(Utf16Length(""), 0u);
  EXPECT_EQ(Utf16Length("abc"), 3u);
  EXPECT_EQ(Utf16Length("\xC3\xA6x"), 2u);
  EXPECT_EQ(Utf16Length("\xF0\x9F\x8E\x89"), 2u);  // a surrogate pair
}

TEST(Utf8, CopiesByUtf16Position) {
  const std::string emoji = "\xF0\x9F\x8E\x89";
  struct Case {
    std::string text;
    long long index, count;
    std::string expected;
  } cases[] = {
      {"20130105T120000", 1, 4, "2013"},
      {"20130105T120000", 10, 2, "12"},
      {"2013", 3, 10, "13"},
      {"2013", 0, 2, "20"},  // a start before 1 counts as 1
      {"2013", 5, 2, ""},    // past the end
      {"2013", 2, -1, ""},   // negative count
      {"\xC3\xA6"
       "bc",
       2, 2, "bc"},
      {"a\xC3\xA6"
       "bc",
       1, 2, "a\xC3\xA6"},
      {"a" + emoji + "b", 2, 2, emoji},
      {"a" + emoji + "b", 1, 2, "a"},  // the pair would be cut: left out
      {"a" + emoji + "b", 3, 2, "b"},  // starting inside the pair skips it
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text + " " + std::to_string(c.index) + "," + std::to_string(c.count));
    EXPECT_EQ(Utf16Copy(c.text, c.index, c.count), c.expected);
  }
}

TEST(Utf8, LastUnitAndCodePoints) {
  EXPECT_EQ(LastUtf16Unit(""), u'\0');
  EXPECT_EQ(LastUtf16Unit("ab="), u'=');
  EXPECT_EQ(LastUtf16Unit("\xC3\xA6"), u'\u00E6');
  EXPECT_EQ(LastUtf16Unit("\xF0\x9F\x8E\x89"), char16_t(0xDF89));  // low surrogate of U+1F389
  std::string s = "a\xC3\xA6\xF0\x9F\x8E\x89\xFF";
  std::size_t i = 0;
  EXPECT_EQ(NextCodePoint(s, i), U'a');
  EXPECT_EQ(NextCodePoint(s, i), U'\u00E6');
  EXPECT_EQ(NextCodePoint(s, i), U'\U0001F389');
  EXPECT_EQ(NextCodePoint(s, i), U'\uFFFD');
  EXPECT_EQ(i, s.size());
}

TEST(Utf8, ReplaceInvalidFromAPosition) {
  struct Case {
    std::string text;
    std::size_t from;
    std::string want;
  } cases[] = {
      {"a\xC3\xA6", 0, "a\xC3\xA6"},
      {"\xF5\xB3\xB0\xBC", 0, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"\xFFok\xC3", 2, "\xFFok\xEF\xBF\xBD"},  // bytes before `from` are not looked at
      {"\xED\xA0\x80x", 0, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx"},  // a surrogate
  };
  for (Case& c : cases) {
    ReplaceInvalidUtf8(c.text, c.from);
    EXPECT_EQ(c.text, c.want);
  }
}
