// Cutting text into lines. A line ends at CR, at LF or at the end of the
// text; after a line's text one CR and then one LF are skipped, so CR LF is
// one break, a lone CR or LF is one, and LF CR is two. A text that ends with
// a break gets no empty line after it. A NUL byte is not text: it is left
// out, and the bytes around it read as if it were not there.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace classlib {

// Cuts text that arrives in pieces (a file read in chunks) into lines.
// Feed() calls on_line(std::string_view) for every line that is complete;
// Finish() delivers the last line when it has no break. Lines that span
// pieces are carried in an internal buffer; all others are views into the
// piece being fed, valid only during the call. An on_line that also takes an
// int is told what follows the line: the first byte of the next line (0 to
// 255), kNextUnknown when that is not fed yet, or kTextEnd.
class LineSplitter {
 public:
  static constexpr int kNextUnknown = -1;
  static constexpr int kTextEnd = -2;

  template <class OnLine>
  void Feed(std::string_view piece, OnLine&& on_line);
  template <class OnLine>
  void Finish(OnLine&& on_line);

 private:
  // Feed for a piece without NUL bytes.
  template <class OnLine>
  void FeedText(std::string_view piece, OnLine& on_line);
  template <class OnLine>
  static void Deliver(OnLine& on_line, std::string_view line, int next) {
    if constexpr (std::is_invocable_v<OnLine&, std::string_view, int>) {
      on_line(line, next);
    } else {
      on_line(line);
    }
  }

  // Delivers a line that ends in this piece, after the carried start of it.
  template <class OnLine>
  void DeliverEnded(OnLine& on_line, std::string_view line, int next) {
    if (carry_.empty()) {
      Deliver(on_line, line, next);
      return;
    }
    carry_.append(line);
    Deliver(on_line, std::string_view(carry_), next);
    carry_.clear();
  }

  // Where the next line starts after the break at brk: past a CR and the LF
  // after it; a CR that ends the piece leaves an LF to be skipped next.
  const char* PastBreak(const char* brk, const char* end) noexcept {
    const char* p = brk + 1;
    if (*brk != '\r') return p;
    if (p == end) {
      skip_lf_ = true;
    } else if (*p == '\n') {
      ++p;
    }
    return p;
  }

  std::string carry_;     // start of a line that continues in the next piece
  bool skip_lf_ = false;  // the last piece ended in CR: an LF that follows belongs to it
};

// Calls on_line for every line of a whole text.
template <class OnLine>
void ForEachLine(std::string_view text, OnLine&& on_line) {
  LineSplitter s;
  s.Feed(text, on_line);
  s.Finish(on_line);
}

template <class OnLine>
void LineSplitter::Feed(std::string_view piece, OnLine&& on_line) {
  // The stretches between NUL bytes are fed one after the other: a line
  // that a NUL interrupts is carried over and continues after it.
  while (const void* nul = std::memchr(piece.data(), '\0', piece.size())) {
    const auto at = static_cast<std::size_t>(static_cast<const char*>(nul) - piece.data());
    FeedText(piece.substr(0, at), on_line);
    piece.remove_prefix(at + 1);
  }
  FeedText(piece, on_line);
}

template <class OnLine>
void LineSplitter::FeedText(std::string_view piece, OnLine& on_line) {
  if (piece.empty()) return;
  const char* p = piece.data();
  const char* const end = p + piece.size();
  if (skip_lf_ && p < end) {
    skip_lf_ = false;
    if (*p == '\n') ++p;
  }
  // The next CR and the next LF at or after p (end when there is none); each
  // is searched again only once p has passed it, so every byte is scanned at
  // most once per character even for text with CR-only line ends.
  const char* next_cr = nullptr;
  const char* next_lf = nullptr;
  const auto find = [end](const char* from, char c) {
    const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
    return hit ? static_cast<const char*>(hit) : end;
  };
  while (p < end) {
    if (!next_cr || next_cr < p) next_cr = find(p, '\r');
    if (!next_lf || next_lf < p) next_lf = find(p, '\n');
    const char* brk = next_cr < next_lf ? next_cr : next_lf;
    if (brk == end) {  // no break left in this piece
      carry_.append(p, static_cast<std::size_t>(end - p));
      return;
    }
    const std::string_view line(p, static_cast<std::size_t>(brk - p));
    p = PastBreak(brk, end);
    const int next = p < end ? static_cast<unsigned char>(*p) : kNextUnknown;
    DeliverEnded(on_line, line, next);
  }
}

template <class OnLine>
void LineSplitter::Finish(OnLine&& on_line) {
  if (!carry_.empty()) {
    Deliver(on_line, std::string_view(carry_), kTextEnd);
    carry_.clear();
  }
  skip_lf_ = false;
}

}  // namespace classlib
