// The keyword codecs (status, class, categories) and the text codecs
// (quoted-printable, values, TZIDs). The numeric ones are in DateCodecs.cpp.
#include "vCal/Codecs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "classlib/Utf8.h"
#include "vCal/CodecsInternal.h"

namespace vcal {
namespace {

constexpr std::array<std::string_view, 8> kStatusWords = {"ACCEPTED",  "NEEDS ACTION", "SENT",
                                                          "TENTATIVE", "CONFIRMED",    "DECLINED",
                                                          "COMPLETED", "DELEGATED"};
// Per text length below kStatusLengths and first letter (its low five bits,
// the same in either case): the statuses whose keyword has both. NEEDS ACTION
// is left out, as any other text gives it too.
constexpr std::size_t kStatusLengths = 16;
constexpr std::size_t kStatusShapes = kStatusLengths * 32;
constexpr std::array<std::uint8_t, kStatusShapes> kStatusesByShape = [] {
  std::array<std::uint8_t, kStatusShapes> t{};
  for (std::size_t i = 0; i < kStatusWords.size(); ++i)
    if (i != esNeedsAction)
      t.at(kStatusWords[i].size() * 32 + (kStatusWords[i][0] & 0x1F)) |=
          static_cast<std::uint8_t>(1u << i);
  return t;
}();
constexpr std::array<std::string_view, 3> kClassWords = {"PUBLIC", "PRIVATE", "CONFIDENTIAL"};
// The lengths IsKeywordNoCase compares.
constexpr auto kKeywordLength = [](std::string_view w) { return w.size() >= 4 && w.size() <= 16; };
static_assert(std::ranges::all_of(kStatusWords, kKeywordLength) &&
              std::ranges::all_of(kClassWords, kKeywordLength));
constexpr std::array<std::string_view, kCategoryCount> kCategoryWords = {
    "APPOINTMENT", "BUSINESS",   "EDUCATION", "HOLIDAY",          "MEETING", "MISCELLANEOUS",
    "PERSONAL",    "PHONE CALL", "SICK DAY",  "SPECIAL OCCASION", "TRAVEL",  "VACATION"};

// For each byte, the categories whose word has it at position, in either case.
constexpr std::array<std::uint16_t, 256> CategoriesWithLetter(std::size_t position) {
  std::array<std::uint16_t, 256> t{};
  for (std::size_t c = 0; c < kCategoryWords.size(); ++c) {
    const auto letter = static_cast<unsigned char>(kCategoryWords[c][position]);
    t[letter] |= static_cast<std::uint16_t>(1u << c);
    t[letter + ('a' - 'A')] |= static_cast<std::uint16_t>(1u << c);
  }
  return t;
}

// The categories a word can stand for from its first two bytes.
constexpr auto kCategoriesByFirst = CategoriesWithLetter(0);
constexpr auto kCategoriesBySecond = CategoriesWithLetter(1);
constexpr std::size_t kShortestCategoryWord =
    std::ranges::min(kCategoryWords, {}, [](std::string_view w) { return w.size(); }).size();

// StrToCategories for a text whose first positions may each start a word.
[[gnu::noinline]] TvEventCategories CategoriesInText(std::string_view text, std::size_t positions) {
  TvEventCategories set;
  for (std::size_t i = 0; i < positions; ++i) {
    for (unsigned m = kCategoriesByFirst[static_cast<unsigned char>(text[i])] &
                      kCategoriesBySecond[static_cast<unsigned char>(text[i + 1])];
         m != 0; m &= m - 1) {
      const auto c = static_cast<std::size_t>(std::countr_zero(m));
      if (classlib::EqualsNoCase(text.substr(i, kCategoryWords[c].size()), kCategoryWords[c]))
        set.Include(static_cast<TvEventCategory>(c));
    }
  }
  return set;
}

// Whether text is word, a keyword of 4 to 16 upper-case ASCII letters, in
// any case: bytes that differ in bit 5 alone are one letter in two cases when
// the keyword's byte is a letter. Two blocks of four or eight bytes, the
// second one ending the word and overlapping the first.
bool IsKeywordNoCase(std::string_view text, std::string_view word) noexcept {
  const std::size_t n = word.size();
  if (text.size() != n) return false;
  const auto differ = [&](std::size_t at, auto block) {
    decltype(block) t, w;
    std::memcpy(&t, text.data() + at, sizeof t);
    std::memcpy(&w, word.data() + at, sizeof w);
    return ((t ^ w) & ~static_cast<decltype(block)>(0x2020'2020'2020'2020ull)) != 0;
  };
  if (n < 8) return !differ(0, std::uint32_t{}) && !differ(n - 4, std::uint32_t{});
  return !differ(0, std::uint64_t{}) && !differ(n - 8, std::uint64_t{});
}

}  // namespace

std::string_view StatusToStr(TvEventStatus status) noexcept {
  return status < kStatusWords.size() ? kStatusWords[status] : kStatusWords[esNeedsAction];
}

TvEventStatus StrToStatus(std::string_view text) noexcept {
  // Only a keyword of the text's length and first letter is compared in full.
  if (text.empty() || text.size() >= kStatusLengths) return esNeedsAction;
  for (unsigned m =
           kStatusesByShape[text.size() * 32 + (static_cast<unsigned char>(text[0]) & 0x1F)];
       m != 0; m &= m - 1) {
    const int i = std::countr_zero(m);
    if (IsKeywordNoCase(text, kStatusWords[i])) return static_cast<TvEventStatus>(i);
  }
  return esNeedsAction;
}

std::string_view ClassToStr(TvEventClass value) noexcept {
  return value < kClassWords.size() ? kClassWords[value] : kClassWords[ecPublic];
}

TvEventClass StrToClass(std::string_view text) noexcept {
  if (IsKeywordNoCase(text, kClassWords[ecPrivate])) return ecPrivate;
  if (IsKeywordNoCase(text, kClassWords[ecConfidential])) return ecConfidential;
  return ecPublic;
}

TvEventCategories StrToCategories(std::string_view text) {
  // A category is in the set when its word stands anywhere in the text,
  // letters compared without case; no word starts in its last few bytes.
  if (text.size() < kShortestCategoryWord) return {};
  const std::size_t positions = text.size() - kShortestCategoryWord + 1;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const auto candidates = [bytes](std::size_t i) -> unsigned {
    return kCategoriesByFirst[bytes[i]] & kCategoriesBySecond[bytes[i + 1]];
  };
  // Most texts hold no word: their positions are ruled out four at a time
  // before any word is compared.
  std::size_t i = 0;
  for (; i + 4 <= positions; i += 4)
    if ((candidates(i) | candidates(i + 1) | candidates(i + 2) | candidates(i + 3)) != 0)
      return CategoriesInText(text, positions);
  for (; i < positions; ++i)
    if (candidates(i) != 0) return CategoriesInText(text, positions);
  return {};
}

std::string_view CategoryToStr(TvEventCategory category) noexcept {
  return category < kCategoryWords.size() ? kCategoryWords[category] : std::string_view{};
}

// The three replacement steps run as one left-to-right pass: every escape
// starts with "=" and none holds another "=", so the steps' matches never
// overlap and what one step puts in never forms a match for a later one.
void DecodeQPInto(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t eq = text.find('=', i);
    if (eq == std::string_view::npos) break;
    out.append(text, i, eq - i);
    const std::string_view esc = text.substr(eq + 1, 2);
    if (esc == "0D") {
      out += '\r';
      i = eq + 3;
    } else if (esc == "0A") {
      out += '\n';
      i = eq + 3;
    } else if (esc == "3D") {
      out += '=';
      i = eq + 3;
    } else {
      out += '=';
      i = eq + 1;
    }
  }
  out.append(text, i);
}

void DecodeQuotedPrintableInto(std::string_view text, std::string& out) {
  out.clear();
  out.reserve(text.size());
  std::size_t i = 0;
  for (std::size_t eq; (eq = text.find('=', i)) != std::string_view::npos;) {
    out.append(text, i, eq - i);
    const int hi = eq + 2 < text.size() ? DigitValue(text[eq + 1], true) : -1;
    const int lo = hi >= 0 ? DigitValue(text[eq + 2], true) : -1;
    if (lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i = eq + 3;
    } else {
      out += '=';
      i = eq + 1;
    }
  }
  out.append(text, i);
}

std::string DecodeQP(std::string_view text) {
  std::string out;
  DecodeQPInto(text, out);
  return out;
}

std::string EncodeQP(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  AppendEncodedQP(text, out);
  return out;
}

namespace {

constexpr std::uint64_t kLowBits = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Nonzero when one of the eight bytes of w equals c.
constexpr std::uint64_t HasByte(std::uint64_t w, char c) noexcept {
  const std::uint64_t x = w ^ (kLowBits * static_cast<unsigned char>(c));
  return (x - kLowBits) & ~x & kHighBits;
}

bool IsQPSpecial(char c) noexcept { return c == '=' || c == '\r' || c == '\n'; }

}  // namespace

std::size_t FindQPSpecial(std::string_view text, std::size_t from) noexcept {
  // Eight bytes at a time up to the block that holds one, then byte by byte.
  for (; from + 8 <= text.size(); from += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + from, 8);
    if (HasByte(w, '=') | HasByte(w, '\r') | HasByte(w, '\n')) break;
  }
  for (; from < text.size(); ++from)
    if (IsQPSpecial(text[from])) return from;
  return std::string_view::npos;
}

void AppendEncodedQP(std::string_view text, std::string& out) {
  std::size_t start = 0;
  for (std::size_t i = FindQPSpecial(text, 0); i != std::string_view::npos;
       i = FindQPSpecial(text, start)) {
    const char c = text[i];
    out.append(text, start, i - start).append(c == '=' ? "=3D" : c == '\r' ? "=0D" : "=0A", 3);
    start = i + 1;
  }
  out.append(text, start);
}

std::string RemoveSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

bool StartsWithIgnoringSpaces(std::string_view text, std::string_view keyword) noexcept {
  if (text.starts_with(keyword)) return true;  // the usual block line, without spaces
  std::size_t k = 0;
  for (std::size_t i = 0; i < text.size() && k < keyword.size(); ++i) {
    if (text[i] == ' ') continue;
    if (text[i] != keyword[k]) return false;
    ++k;
  }
  return k == keyword.size();
}

std::string_view ValueView(std::string_view line) noexcept {
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == ':' && !quoted) {
      return classlib::Trim(line.substr(i + 1));
    }
  }
  return {};
}

std::string ValueOf(std::string_view line) { return std::string(ValueView(line)); }

char16_t LastChar(std::string_view text) noexcept { return classlib::LastUtf16Unit(text); }

std::string DropSoftBreak(std::string_view text) {
  if (text.ends_with('=')) text.remove_suffix(1);
  return std::string(text);
}

std::string NormalTZID(std::string_view tzid) {
  tzid = classlib::Trim(tzid);
  if (tzid.size() >= 2 && tzid.front() == '"' && tzid.back() == '"') {
    tzid = classlib::Trim(tzid.substr(1, tzid.size() - 2));
  }
  std::string out;
  out.reserve(tzid.size());
  for (std::size_t i = 0; i < tzid.size(); ++i) {
    if (tzid[i] == '\\' && i + 1 < tzid.size() &&
        (tzid[i + 1] == ',' || tzid[i + 1] == ';' || tzid[i + 1] == '\\')) {
      ++i;
    }
    out += tzid[i];
  }
  return out;
}

bool SameTZID(std::string_view a, std::string_view b) {
  if (a == b) return true;
  return NormalTZID(a) == NormalTZID(b);
}

}  // namespace vcal
