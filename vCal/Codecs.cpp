#include "vCal/Codecs.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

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
constexpr std::array<std::string_view, 3> kClassWords = {"PUBLIC", "PRIVATE", "CONFIDENTIAL"};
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
  // stands; anything else part by part as UTF-16 positions.
  if (text.size() >= 15 && static_cast<unsigned char>(text[8]) < 0x80) {
    bool bad = false;
    const auto two = [text, &bad](std::size_t i) {
      const unsigned tens = static_cast<unsigned char>(text[i]) - unsigned{'0'};
      const unsigned ones = static_cast<unsigned char>(text[i + 1]) - unsigned{'0'};
      bad |= (tens > 9) | (ones > 9);
      return static_cast<int>(tens * 10 + ones);
    };
    const int year = two(0) * 100 + two(2);
    const int month = two(4), day = two(6), hour = two(9), minute = two(11), second = two(13);
    if (!bad)
      return classlib::EncodeDate(year, month, day) + classlib::EncodeTime(hour, minute, second, 0);
  }
  const auto part = [text](int pos, int len) {
    return TextToInt(classlib::Utf16Copy(text, pos, len));
  };
  const TDateTime date = classlib::EncodeDate(part(1, 4), part(5, 2), part(7, 2));
  return date + classlib::EncodeTime(part(10, 2), part(12, 2), part(14, 2), 0);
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
  for (std::size_t i = 0; i < kStatusWords.size(); ++i)
    if (i != esNeedsAction && classlib::EqualsNoCase(text, kStatusWords[i]))
      return static_cast<TvEventStatus>(i);
  return esNeedsAction;
}

std::string_view ClassToStr(TvEventClass value) noexcept {
  return value < kClassWords.size() ? kClassWords[value] : kClassWords[ecPublic];
}

TvEventClass StrToClass(std::string_view text) noexcept {
  if (classlib::EqualsNoCase(text, kClassWords[ecPrivate])) return ecPrivate;
  if (classlib::EqualsNoCase(text, kClassWords[ecConfidential])) return ecConfidential;
  return ecPublic;
}

TvEventCategories StrToCategories(std::string_view text) {
  // The categories a word can stand for from its first two bytes.
  static constexpr auto kFirst = CategoriesWithLetter(0);
  static constexpr auto kSecond = CategoriesWithLetter(1);
  static constexpr std::size_t kShortest =
      std::ranges::min(kCategoryWords, {}, [](std::string_view w) { return w.size(); }).size();
  // A category is in the set when its word stands anywhere in the text,
  // letters compared without case; no word starts in its last few bytes.
  TvEventCategories set;
  for (std::size_t i = 0; i + kShortest <= text.size(); ++i) {
    for (unsigned m = kFirst[static_cast<unsigned char>(text[i])] &
                      kSecond[static_cast<unsigned char>(text[i + 1])];
         m != 0; m &= m - 1) {
      const auto c = static_cast<std::size_t>(std::countr_zero(m));
      if (classlib::EqualsNoCase(text.substr(i, kCategoryWords[c].size()), kCategoryWords[c]))
        set.Include(static_cast<TvEventCategory>(c));
    }
  }
  return set;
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
