// The numeric codecs: integers, UTC offsets, date-times and durations. The
// keyword and text codecs are in Codecs.cpp.
#include <bit>
#include <cstring>
#include <optional>

#include "classlib/Ascii.h"
#include "classlib/DateTime.h"
#include "classlib/StringList.h"
#include "classlib/Utf8.h"
#include "vCal/Codecs.h"
#include "vCal/CodecsInternal.h"

namespace vcal {
namespace {

constexpr std::uint64_t kAsciiZeros = 0x3030'3030'3030'3030ull;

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

std::string SignedDuration(std::string_view text) {
  text = classlib::Trim(text);
  const std::size_t minus = text.find('-');
  if (minus == std::string_view::npos || minus == 0 ||
      text.find('-', minus + 1) != std::string_view::npos)
    return std::string(text);
  const char before = classlib::UpperAscii(text[minus - 1]);
  if (!((minus == 1 && before == 'P') || (minus == 2 && before == 'T'))) return std::string(text);
  std::string fixed =
      "-" + std::string(text.substr(0, minus)) + std::string(text.substr(minus + 1));
  TDuration d;
  return ParseDuration(std::string_view(fixed).substr(1), d) ? fixed : std::string(text);
}

}  // namespace vcal
