// UTF-8 helpers: strict validation, and positions and lengths counted in
// UTF-16 code units on UTF-8 text (a character outside the Basic Multilingual
// Plane counts as two units). Every helper is fast for ASCII.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace classlib {

// Strict UTF-8 validator that can be fed in pieces: rejects stray continuation
// bytes, overlong forms, surrogates (ED A0..BF) and code points above U+10FFFF.
class Utf8Validator {
 public:
  // Feeds the next bytes. Returns false once any invalid sequence was seen.
  bool Feed(std::string_view bytes) noexcept;
  // True when every byte fed was valid and no multi-byte sequence is left open.
  [[nodiscard]] bool Finish() const noexcept { return !bad_ && need_ == 0; }

 private:
  std::uint8_t need_ = 0;   // continuation bytes still expected
  std::uint8_t lo_ = 0x80;  // allowed range of the next continuation byte
  std::uint8_t hi_ = 0xBF;
  bool bad_ = false;
};

// True when the whole text is valid UTF-8.
bool IsValidUtf8(std::string_view text) noexcept;

// Number of UTF-16 code units the text would have.
std::size_t Utf16Length(std::string_view text) noexcept;

// The part of the text that starts at UTF-16 position `index` (counted from 1)
// and holds at most `count` code units. Never fails: a start before 1 counts
// as 1; a start past the end or a count below 1 gives the empty text. A
// character is never split: one that would be cut in half is left out.
std::string_view Utf16Copy(std::string_view text, long long index, long long count) noexcept;

// The last UTF-16 code unit of the text (the low surrogate for a character
// outside the BMP), or U+0000 for the empty text. Invalid UTF-8 gives U+FFFD.
char16_t LastUtf16Unit(std::string_view text) noexcept;

// Appends the code point as UTF-8 (U+0000 to U+10FFFF).
void AppendUtf8(char32_t code_point, std::string& out);

// Decodes the code point starting at text[i] and advances i past it. An
// invalid or cut sequence gives U+FFFD and advances by one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) noexcept;

// Makes text[from..] valid UTF-8: every byte NextCodePoint cannot read becomes
// U+FFFD. Valid text is left as it is without a copy.
void ReplaceInvalidUtf8(std::string& text, std::size_t from = 0);

}  // namespace classlib
