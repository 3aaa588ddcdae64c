// Cutting text into lines and checking that it is UTF-8 in one pass.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "classlib/Lines.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace classlib {

// Cuts text that arrives in pieces into lines, with the breaks of
// LineSplitter (CR, LF or CR LF; no empty line after a final break), and
// checks in the same pass that the text is strict UTF-8, as Utf8Validator
// does. One scan looks for the bytes that matter, CR, LF and every byte from
// 0x80 up, 16 at a time where SSE2 is there: a run of plain ASCII costs one
// compare per block, and only a non-ASCII character goes through the
// validation. Other control bytes are ordinary bytes here, and so is NUL
// unless the splitter is made to drop it: a dropped NUL is left out of the
// line, and the bytes around it read as if it were not there (a CR, NUL, LF
// is one break). The check sees the bytes as fed, NUL included.
//
// Feed(), Finish() and the lines handed to on_line are those of
// LineSplitter, with its kNextUnknown and kTextEnd for what follows a line.
class Utf8LineSplitter {
 public:
  static constexpr int kNextUnknown = LineSplitter::kNextUnknown;
  static constexpr int kTextEnd = LineSplitter::kTextEnd;

  Utf8LineSplitter() = default;
  // With drop_nul, NUL bytes are left out of the lines.
  explicit Utf8LineSplitter(bool drop_nul) noexcept : drop_nul_(drop_nul) {}

  template <class OnLine>
  void Feed(std::string_view piece, OnLine&& on_line);
  template <class OnLine>
  void Finish(OnLine&& on_line);
  // False once an invalid sequence was fed; after Finish() also when the text
  // ends inside a character.
  [[nodiscard]] bool Valid() const noexcept { return !bad_; }

  // The length of the well-formed character that starts with the byte at p
  // (0x80 or above): 2 to 4; 0 when the bytes are not one; -1 when they are
  // the start of one that end cuts short.
  static int CharLength(const unsigned char* p, const unsigned char* end) noexcept;

 private:
  using Byte = unsigned char;

  // The first byte at or after p that is CR, LF, another control byte below
  // 0x0E, or 0x80 and above; end when there is none.
  static const Byte* NextMarked(const Byte* p, const Byte* end) noexcept;
  // Takes the rest of a character cut by the last piece from the start of
  // this one; returns how many bytes of the piece it took.
  std::size_t CompleteCut(const Byte* p, const Byte* end) noexcept;
  // After a CR at p[-1]: p past the LF that belongs to it (and the NUL bytes
  // before that LF when they are dropped); skip_lf_ when the piece ends first.
  const Byte* SkipLf(const Byte* p, const Byte* end) noexcept;
  // Steps p over the character that starts at it (a byte from 0x80 up);
  // false when the piece ends inside it, which is kept for the next piece.
  bool StepCharacter(const Byte*& p, const Byte* end) noexcept;
  // Steps p over a control byte other than CR and LF. A NUL that is dropped
  // leaves the line so far in carry_, and the line goes on after it.
  void StepControl(const Byte*& line, const Byte*& p) {
    if (*p == 0 && drop_nul_) {
      carry_.append(reinterpret_cast<const char*>(line), static_cast<std::size_t>(p - line));
      line = p + 1;
    }
    ++p;
  }

  // Delivers a line that ends in this piece, after the carried start of it.
  template <class OnLine>
  void DeliverEnded(OnLine& on_line, std::string_view text, int next) {
    if (carry_.empty()) {
      Deliver(on_line, text, next);
      return;
    }
    carry_.append(text);
    Deliver(on_line, std::string_view(carry_), next);
    carry_.clear();
  }

  // Hands on_line the line, and what follows it when on_line takes that.
  template <class OnLine>
  static void Deliver(OnLine& on_line, std::string_view line, int next) {
    if constexpr (std::is_invocable_v<OnLine&, std::string_view, int>) {
      on_line(line, next);
    } else {
      on_line(line);
    }
  }

  std::string carry_;  // start of a line that continues in the next piece
  Byte cut_[4] = {};   // a character cut at the end of the last piece
  std::size_t cut_size_ = 0;
  bool skip_lf_ = false;  // the last piece ended in CR: an LF that follows belongs to it
  bool bad_ = false;
  bool drop_nul_ = false;
};

inline int Utf8LineSplitter::CharLength(const Byte* p, const Byte* end) noexcept {
  const Byte c = p[0];
  int n = 0;
  Byte lo = 0x80;
  Byte hi = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;  // no overlong three-byte forms
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;  // no overlong four-byte forms
    if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;  // continuation byte, overlong lead C0/C1, or beyond U+10FFFF
  }
  for (int k = 1; k < n; ++k) {
    if (p + k == end) return -1;
    if (p[k] < lo || p[k] > hi) return 0;
    lo = 0x80;
    hi = 0xBF;
  }
  return n;
}

inline const Utf8LineSplitter::Byte* Utf8LineSplitter::NextMarked(const Byte* p,
                                                                  const Byte* end) noexcept {
#if defined(__SSE2__)
  // Less 0x0E with signed saturation, a control byte below 0x0E and every
  // byte from 0x80 up are negative, and each plain byte is not.
  const __m128i limit = _mm_set1_epi8(0x0E);
  if (end - p >= 16) {
    for (const Byte* const last = end - 16; p <= last; p += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      if (const int mask = _mm_movemask_epi8(_mm_subs_epi8(block, limit)))
        return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
  }
#endif
  while (p < end && *p >= 0x0E && *p < 0x80) ++p;
  return p;
}

inline std::size_t Utf8LineSplitter::CompleteCut(const Byte* p, const Byte* end) noexcept {
  // The lead byte tells the whole length; the ranges are checked on the
  // bytes put together.
  const std::size_t whole = cut_[0] >= 0xF0 ? 4 : cut_[0] >= 0xE0 ? 3 : 2;
  const std::size_t take = std::min(whole - cut_size_, static_cast<std::size_t>(end - p));
  std::memcpy(cut_ + cut_size_, p, take);
  const int n = CharLength(cut_, cut_ + cut_size_ + take);
  if (n < 0) {  // this piece is too short as well
    cut_size_ += take;
    return take;
  }
  cut_size_ = 0;
  if (n == 0) {
    bad_ = true;
    return 0;  // the bytes are looked at again as they come
  }
  return take;
}

inline const Utf8LineSplitter::Byte* Utf8LineSplitter::SkipLf(const Byte* p,
                                                              const Byte* end) noexcept {
  if (drop_nul_)
    while (p < end && *p == 0) ++p;
  skip_lf_ = p == end;
  return p < end && *p == '\n' ? p + 1 : p;
}

inline bool Utf8LineSplitter::StepCharacter(const Byte*& p, const Byte* end) noexcept {
  // The usual character beyond ASCII is two bytes long.
  if (p[0] >= 0xC2 && p[0] <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
    p += 2;
    return true;
  }
  const int n = CharLength(p, end);
  if (n < 0) {  // cut by the end of the piece: completed by the next one
    cut_size_ = static_cast<std::size_t>(end - p);
    std::memcpy(cut_, p, cut_size_);
    p = end;
    return false;
  }
  if (n == 0) bad_ = true;
  p += n > 0 ? n : 1;
  return true;
}

template <class OnLine>
void Utf8LineSplitter::Feed(std::string_view piece, OnLine&& on_line) {
  const Byte* p = reinterpret_cast<const Byte*>(piece.data());
  const Byte* const end = p + piece.size();
  const Byte* line = p;
  if (cut_size_ > 0) {
    p += CompleteCut(p, end);
    if (cut_size_ > 0) {
      carry_.append(piece);
      return;
    }
  } else if (skip_lf_ && p < end) {
    line = p = SkipLf(p, end);
  }
  while ((p = NextMarked(p, end)) < end) {
    const Byte c = *p;
    if (c >= 0x80) {
      if (!StepCharacter(p, end)) break;
      continue;
    }
    if (c != '\r' && c != '\n') {
      StepControl(line, p);
      continue;
    }
    const std::string_view text(reinterpret_cast<const char*>(line),
                                static_cast<std::size_t>(p - line));
    ++p;
    if (c == '\r') p = p < end && *p == '\n' ? p + 1 : SkipLf(p, end);
    // A NUL that is dropped tells nothing of the next line.
    const int next = p < end && (*p != 0 || !drop_nul_) ? *p : kNextUnknown;
    DeliverEnded(on_line, text, next);
    line = p;
  }
  carry_.append(reinterpret_cast<const char*>(line), static_cast<std::size_t>(end - line));
}

template <class OnLine>
void Utf8LineSplitter::Finish(OnLine&& on_line) {
  if (cut_size_ > 0) bad_ = true;  // the text ends inside a character
  cut_size_ = 0;
  if (!carry_.empty()) {
    Deliver(on_line, std::string_view(carry_), kTextEnd);
    carry_.clear();
  }
  skip_lf_ = false;
}

}  // namespace classlib
