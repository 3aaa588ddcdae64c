#include "vCal/Codecs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <optional>

#include "classlib/Ascii.h"
#include "classlib/DateTime.h"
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

constexpr std::uint64_t kAsciiZeros = 0x3030'3030'3030'3030ull;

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

// Eight bytes from p, the first in the lowest byte on every machine.
std::uint64_t LoadBytes(const char* p) noexcept {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// Whether every byte of w that mask keeps is an ASCII digit: its high half is
// 3, and stays 3 once 6 is added (":" to "?" carry into the high half).
constexpr bool AllDigits(std::uint64_t w, std::uint64_t mask) noexcept {
  constexpr std::uint64_t kHighHalves = 0xF0F0'F0F0'F0F0'F0F0ull, kSixes = 0x0606'0606'0606'0606ull;
  const std::uint64_t zeros = kAsciiZeros & mask;
  return (w & kHighHalves & mask) == zeros && ((w + (kSixes & mask)) & kHighHalves & mask) == zeros;
}

// Digit values 0..9, one per byte, the first lowest, to two-digit numbers:
// byte 2k of the result is ten times digit 2k plus digit 2k + 1.
constexpr std::uint64_t DigitPairs(std::uint64_t digits) noexcept {
  return digits * 10 + (digits >> 8);
}

// The k-th two-digit number of DigitPairs' result.
constexpr int Pair(std::uint64_t pairs, int k) noexcept {
  return static_cast<int>((pairs >> (16 * k)) & 0xFF);
}

// The seconds since midnight of hour, minute and second in bytes 2, 4 and 6
// (each below 100): one multiplication puts hour * 60 + minute in bits 16..31.
constexpr std::uint32_t SecondsOfDay(std::uint64_t time) noexcept {
  const std::uint64_t minutes = (((time >> 16) * ((60u << 16) + 1)) >> 16) & 0xFFFF;
  return static_cast<std::uint32_t>(minutes * 60 + (time >> 48));
}

// The value of the parts; throws the error of the first bad part, the date's
// before the time's.
[[gnu::noinline]] TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute,
                                           int second) {
  const TDateTime date = classlib::EncodeDate(year, month, day);
  return date + classlib::EncodeTime(hour, minute, second, 0);
}

// VDateToDateTime for any text: each part read as a number from its UTF-16
// positions, a missing part as 0.
[[gnu::noinline]] TDateTime VDateByUtf16Positions(std::string_view text) {
  const auto part = [text](int pos, int len) {
    return TextToInt(classlib::Utf16Copy(text, pos, len));
  };
  return EncodeDateTime(part(1, 4), part(5, 2), part(7, 2), part(10, 2), part(12, 2), part(14, 2));
}

}  // namespace

int DigitValue(char c, bool hex) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

TIntegerText SplitIntegerText(std::string_view text) noexcept {
  TIntegerText parts;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.Negative = text[i++] == '-';
  std::string_view rest = text.substr(i);
  if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
    parts.Hex = true;
    rest.remove_prefix(1);
  } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
    parts.Hex = true;
    rest.remove_prefix(2);
  }
  parts.Digits = rest;
  return parts;
}

std::int32_t TextToInt(std::string_view s) noexcept {
  // The usual values: one to three plain digits, or a word such as OPAQUE
  // whose first byte (above '9', no 'x' or 'X') can begin no number.
  if (s.size() - 1 < 3) {
    unsigned value = 0;
    bool digits = true;
    for (const char c : s) {
      const unsigned d = static_cast<unsigned char>(c) - unsigned{'0'};
      digits &= d <= 9;
      value = value * 10 + d;
    }
    if (digits) return static_cast<std::int32_t>(value);
  }
  if (!s.empty() && static_cast<unsigned char>(s[0]) > '9' && (s[0] | 0x20) != 'x') return 0;
  const TIntegerText parts = SplitIntegerText(s);
  const std::uint32_t limit = parts.Hex ? 0x0FFFFFFFu : 214748364u;
  const std::uint32_t base = parts.Hex ? 16u : 10u;
  std::uint32_t value = 0;
  for (const char c : parts.Digits) {
    const int d = DigitValue(c, parts.Hex);
    if (d < 0 || value > limit) return static_cast<std::int32_t>(value);  // stopped early: no sign
    value = value * base + static_cast<std::uint32_t>(d);
  }
  return static_cast<std::int32_t>(parts.Negative ? 0u - value : value);
}

std::string ZeroPad(std::int32_t value, std::int32_t width) {
  std::string s = std::to_string(value);
  if (width > 0 && s.size() < static_cast<std::size_t>(width))
    s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
  return s;
}

std::int32_t OffsetToMinutes(std::string_view text) noexcept {
  std::int32_t sign = 1;
  if (text.starts_with('-')) {
    text.remove_prefix(1);
    sign = -1;
  }
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    sign = 1;
  }
  const std::int32_t hours = TextToInt(classlib::Utf16Copy(text, 1, 2));
  const std::int32_t minutes = TextToInt(classlib::Utf16Copy(text, 3, 2));
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(sign) *
      (static_cast<std::uint32_t>(hours) * 60u + static_cast<std::uint32_t>(minutes)));
}

TDateTime VDateToDateTime(std::string_view text) {
  // The usual value, ASCII digits where each part is read, is read where it
  // stands, eight bytes at a time; anything else part by part as UTF-16
  // positions.
  if (text.size() >= 15 && static_cast<unsigned char>(text[8]) < 0x80) {
    constexpr std::uint64_t kTimeBytes = 0xFFFF'FFFF'FFFF'0000ull;  // hhmmss of "dThhmmss"
    const std::uint64_t date_bytes = LoadBytes(text.data());
    const std::uint64_t time_bytes = LoadBytes(text.data() + 7) & kTimeBytes;
    if (AllDigits(date_bytes, ~std::uint64_t{0}) && AllDigits(time_bytes, kTimeBytes)) [[likely]] {
      const std::uint64_t d = DigitPairs(date_bytes - kAsciiZeros);
      const std::uint64_t t = DigitPairs(time_bytes - (kAsciiZeros & kTimeBytes));
      const int year = Pair(d, 0) * 100 + Pair(d, 1), month = Pair(d, 2), day = Pair(d, 3);
      const std::uint64_t time = t & 0x00FF'00FF'00FF'0000ull;  // hour, minute, second
      // A part at or above its limit (24, 60, 60) sets the high bit of its byte.
      const bool time_ok = ((time + 0x0044'0044'0068'0000ull) & 0x0080'0080'0080'0000ull) == 0;
      // Whole seconds over a day's seconds: the same quotient as EncodeTime's
      // milliseconds over a day's, as a division rounds its exact value.
      if (const std::optional<TDateTime> date = classlib::TryEncodeDate(year, month, day);
          date && time_ok) [[likely]]
        return *date + static_cast<double>(SecondsOfDay(time)) / 86'400.0;
      return EncodeDateTime(year, month, day, Pair(t, 1), Pair(t, 2), Pair(t, 3));
    }
  }
  return VDateByUtf16Positions(text);
}

void AppendVDate(TDateTime value, std::string& out) {
  classlib::DateTimeParts p = classlib::DecodeDateTime(value);
  if (!p.valid || p.day_count < classlib::kFirstDayCount) p.year = p.month = p.day = 0;
  if (p.year < 0 || p.year > 9999) {
    out += ZeroPad(p.year, 4);  // only for values the reader can never produce
  } else {
    const char year[4] = {char('0' + p.year / 1000), char('0' + p.year / 100 % 10),
                          char('0' + p.year / 10 % 10), char('0' + p.year % 10)};
    out.append(year, 4);
  }
  // The other parts are always 0..59: two digits each.
  const char rest[11] = {char('0' + p.month / 10),
                         char('0' + p.month % 10),
                         char('0' + p.day / 10),
                         char('0' + p.day % 10),
                         'T',
                         char('0' + p.hour / 10),
                         char('0' + p.hour % 10),
                         char('0' + p.minute / 10),
                         char('0' + p.minute % 10),
                         char('0' + p.second / 10),
                         char('0' + p.second % 10)};
  out.append(rest, 11);
}

std::string DateTimeToVDate(TDateTime value) {
  std::string s;
  s.reserve(15);
  AppendVDate(value, s);
  return s;
}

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

namespace {

constexpr std::int64_t kMaxDurationPart = std::int64_t{1} << 40;  // far beyond any date

// Takes the number at the front of text; false when there is none, when it
// passes kMaxDurationPart, or when nothing follows it.
bool TakeDurationNumber(std::string_view& text, std::int64_t& n) noexcept {
  n = 0;
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
    n = n * 10 + (text[digits] - '0');
    if (n > kMaxDurationPart) return false;
    ++digits;
  }
  if (digits == 0 || digits == text.size()) return false;
  text.remove_prefix(digits);
  return true;
}

// Adds n of the unit that designator names (W, D, H, M or S) to d.
bool AddDurationPart(TDuration& d, char designator, std::int64_t n) noexcept {
  if (designator == 'W' || designator == 'D') {
    const std::int64_t days = d.Days + n * (designator == 'W' ? 7 : 1);
    if (days > (std::int64_t{1} << 24)) return false;
    d.Days = static_cast<std::int32_t>(days);
    return true;
  }
  d.Seconds += n * (designator == 'H' ? 3600 : designator == 'M' ? 60 : 1);
  return d.Seconds <= kMaxDurationPart;
}

}  // namespace

bool ParseDuration(std::string_view text, TDuration& duration) noexcept {
  text = classlib::Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || classlib::UpperAscii(text.front()) != 'P') return false;
  text.remove_prefix(1);
  static constexpr std::string_view kOrder = "WDHMS";  // W and D before T, H M S after it
  TDuration d;
  bool time = false, any = false, any_in_time = false;
  std::size_t last = 0;  // where in kOrder the designator read last stands
  while (!text.empty()) {
    if (classlib::UpperAscii(text.front()) == 'T') {
      if (time) return false;
      time = true;
      text.remove_prefix(1);
      continue;
    }
    std::int64_t n = 0;
    if (!TakeDurationNumber(text, n)) return false;
    const char designator = classlib::UpperAscii(text.front());
    text.remove_prefix(1);
    const std::size_t at = kOrder.find(designator);
    // Each designator comes once, in order, and on its side of the T.
    if (at == std::string_view::npos || (any && at <= last) || (at < 2) == time) return false;
    if (!AddDurationPart(d, designator, n)) return false;
    last = at;
    any = true;
    any_in_time |= time;
  }
  if (!any || (time && !any_in_time)) return false;
  duration = d;
  return true;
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
