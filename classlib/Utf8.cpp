#include "classlib/Utf8.h"

#include <cstring>
#include <utility>

namespace classlib {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Length of the ASCII prefix of [p, end), eight bytes at a time.
std::size_t AsciiPrefix(const unsigned char* p, const unsigned char* end) noexcept {
  const unsigned char* start = p;
  while (end - p >= 16) {
    std::uint64_t w[2];
    std::memcpy(w, p, 16);
    if ((w[0] | w[1]) & kHighBits) break;
    p += 16;
  }
  while (end - p >= 8) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if (w & kHighBits) break;
    p += 8;
  }
  while (p < end && *p < 0x80) ++p;
  return static_cast<std::size_t>(p - start);
}

bool IsContinuation(unsigned char c) noexcept { return (c & 0xC0) == 0x80; }

// Starts the sequence that the lead byte c opens: how many continuation bytes
// follow and the range of the first. False for a byte that cannot lead: a
// continuation byte, an overlong lead C0/C1, or one beyond U+10FFFF.
inline bool StartSequence(unsigned char c, std::uint8_t& need, std::uint8_t& lo,
                          std::uint8_t& hi) noexcept {
  if (c < 0xC2 || c > 0xF4) return false;
  if (c < 0xE0) {
    need = 1;
  } else if (c < 0xF0) {
    need = 2;
    lo = c == 0xE0 ? 0xA0 : 0x80;  // no overlong three-byte forms
    hi = c == 0xED ? 0x9F : 0xBF;  // no surrogates
  } else {
    need = 3;
    lo = c == 0xF0 ? 0x90 : 0x80;  // no overlong four-byte forms
    hi = c == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
  }
  return true;
}

}  // namespace

bool Utf8Validator::Feed(std::string_view bytes) noexcept {
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto end = p + bytes.size();
  // The state lives in locals while the bytes are walked: stores to members
  // could alias the bytes and would make every load be repeated.
  std::uint8_t need = need_;
  std::uint8_t lo = lo_;
  std::uint8_t hi = hi_;
  bool bad = bad_;
  while (p < end && !bad) {
    if (need == 0) {
      p += AsciiPrefix(p, end);
      if (p == end) break;
      // A two-byte character, the most common kind in European text.
      if (p[0] >= 0xC2 && p[0] <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
        p += 2;
        continue;
      }
      bad = !StartSequence(*p++, need, lo, hi);
    } else {
      const unsigned char c = *p++;
      if (c < lo || c > hi) bad = true;
      lo = 0x80;
      hi = 0xBF;
      --need;
    }
  }
  need_ = need;
  lo_ = lo;
  hi_ = hi;
  bad_ = bad;
  return !bad;
}

bool IsValidUtf8(std::string_view text) noexcept {
  Utf8Validator v;
  return v.Feed(text) && v.Finish();
}

std::size_t Utf16Length(std::string_view text) noexcept {
  auto p = reinterpret_cast<const unsigned char*>(text.data());
  const auto end = p + text.size();
  std::size_t n = 0;
  while (p < end) {
    const std::size_t ascii = AsciiPrefix(p, end);
    n += ascii;
    p += ascii;
    if (p == end) break;
    const unsigned char c = *p++;
    if (!IsContinuation(c)) n += c >= 0xF0 ? 2 : 1;
  }
  return n;
}

namespace {

// Byte length and UTF-16 width of the character at text[i]. A byte that
// does not start a well-formed sequence counts as a one-unit character.
struct CharSize {
  std::size_t bytes;
  unsigned units;
};

CharSize SizeAt(std::string_view text, std::size_t i) noexcept {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0xC0) return {1, 1};
  const std::size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
  if (i + n > text.size()) return {1, 1};
  for (std::size_t k = 1; k < n; ++k)
    if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return {1, 1};
  return {n, n == 4 ? 2u : 1u};
}

}  // namespace

std::string_view Utf16Copy(std::string_view text, long long index, long long count) noexcept {
  if (index < 1) index = 1;
  if (count < 1) return {};
  const auto first = static_cast<unsigned long long>(index - 1);
  const auto want = static_cast<unsigned long long>(count);
  const auto p = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t ascii = AsciiPrefix(p, p + text.size());
  if (first >= ascii) {
    if (ascii == text.size()) return {};
  } else if (ascii == text.size() || first + want <= ascii) {
    return text.substr(first, want);  // the whole range is ASCII
  }
  std::size_t i = 0;
  unsigned long long unit = 0;
  while (i < text.size() && unit < first) {  // skip; a pair cut at the start is dropped
    const CharSize s = SizeAt(text, i);
    unit += s.units;
    i += s.bytes;
  }
  const std::size_t begin = i;
  unsigned long long taken = 0;
  while (i < text.size()) {  // take; a pair cut at the end is dropped
    const CharSize s = SizeAt(text, i);
    if (taken + s.units > want) break;
    taken += s.units;
    i += s.bytes;
  }
  return text.substr(begin, i - begin);
}

char16_t LastUtf16Unit(std::string_view text) noexcept {
  if (text.empty()) return u'\0';
  const auto last = static_cast<unsigned char>(text.back());
  if (last < 0x80) return static_cast<char16_t>(last);
  std::size_t i = text.size() - 1;
  while (i > 0 && text.size() - i < 4 && IsContinuation(static_cast<unsigned char>(text[i]))) --i;
  std::size_t j = i;
  const char32_t cp = NextCodePoint(text, j);
  if (j != text.size()) return u'\xFFFD';
  if (cp >= 0x10000) return static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  return static_cast<char16_t>(cp);
}

char32_t NextCodePoint(std::string_view text, std::size_t& i) noexcept {
  const auto c = static_cast<unsigned char>(text[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
  if (c < 0xC2 || c > 0xF4 || i + len > text.size() || !IsValidUtf8(text.substr(i, len))) {
    ++i;
    return U'\xFFFD';
  }
  char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (std::size_t k = 1; k < len; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  i += len;
  return cp;
}

void ReplaceInvalidUtf8(std::string& text, std::size_t from) {
  if (IsValidUtf8(std::string_view(text).substr(from))) return;
  std::string valid(text, 0, from);
  for (std::size_t i = from; i < text.size();) AppendUtf8(NextCodePoint(text, i), valid);
  text = std::move(valid);
}

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace classlib
