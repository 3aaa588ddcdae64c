// The reader's line layer: the bytes of a stream turned into property lines.
// The stream is read once, in chunks, so memory stays in proportion to the
// calendar built, not to the file. One scan per chunk cuts the lines, leaves
// out NUL bytes and checks that the text is UTF-8; folded lines and
// quoted-printable soft line breaks are then joined into one property line.
// A template over the sink, so that each line reaches it without a call
// through a pointer.
#pragma once

#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>

#include "classlib/Streams.h"
#include "classlib/StringList.h"
#include "classlib/Utf8Lines.h"
#include "vCal/Codecs.h"

namespace vcal::reader {

// Takes the property lines of a text, in order:
// - Property(line, valid, number): one property line, valid until the call
//   returns. valid: the text is known to be valid UTF-8 up to the end of
//   this line. number: the line of the text it begins on, from 1.
// - Version2(): folded lines join as iCalendar 2.0 (the line break and one
//   blank go) rather than as vCalendar 1.0 (they stand for one blank).
// - Stopped(): nothing more is wanted: the text, read as UTF-8, is not
//   UTF-8. Reading stops at the end of the chunk; the sink ignores the lines
//   before that.
template <class Sink>
concept LineSink = requires(Sink& sink, const Sink& reader, std::string_view line, bool valid,
                            int number) {
  sink.Property(line, valid, number);
  { reader.Version2() } -> std::same_as<bool>;
  { reader.Stopped() } -> std::same_as<bool>;
};

namespace detail {

// Fills a buffer completely unless the stream ends first.
std::size_t ReadChunk(classlib::TStream& stream, char* buffer, std::size_t size);
// True when raw, which starts with a blank or follows a pending line that
// ends in "=", continues pending: see Unfolder. pending then holds the joined
// line.
bool Continue(std::string& pending, std::string_view raw, bool version2);
// The bytes of a UTF-16 text (first holds the start of it after its mark,
// the stream the rest) as UTF-8.
std::string Utf16Text(classlib::TStream& stream, char* buffer, std::size_t size,
                      std::string_view first, bool big_endian);

// Joins folded lines and quoted-printable soft breaks into one property line.
// A line that begins with a blank or a tab continues the line before it: in
// iCalendar 2.0 the line break and that one blank go; in vCalendar 1.0 they
// stand for one blank. After a value declared quoted-printable that ends in
// "=", the next line continues it with nothing removed, except the one blank
// a writer puts after an encoded line break.
template <LineSink Sink>
class Unfolder {
 public:
  using Splitter = classlib::Utf8LineSplitter;

  explicit Unfolder(Sink& sink) : sink_(sink) {}

  // Takes one line as cut at its line breaks, with the first byte of the
  // next line when it is known (see classlib::LineSplitter). The usual
  // line, which nothing continues, is handed on at once, without a copy.
  void Line(std::string_view raw, int next, bool valid) {
    ++number_;
    if (has_pending_ || MayContinue(raw, next)) {
      Unfold(raw, next, valid);
    } else {
      sink_.Property(raw, valid, number_);
    }
  }
  // Hands on the last property line.
  void Finish(bool valid) {
    if (has_pending_) sink_.Property(pending_, valid, pending_number_);
    has_pending_ = false;
  }

 private:
  static bool MayContinue(std::string_view raw, int next) noexcept {
    return next == Splitter::kNextUnknown ||
           (next != Splitter::kTextEnd && (next == ' ' || next == '\t' || raw.ends_with('=')));
  }
  // Line for a line that continues the pending one or may be continued.
  void Unfold(std::string_view raw, int next, bool valid) {
    if (has_pending_) {
      if (Continue(pending_, raw, sink_.Version2())) return;
      sink_.Property(pending_, valid, pending_number_);
      has_pending_ = false;
    }
    if (!MayContinue(raw, next)) {
      sink_.Property(raw, valid, number_);
      return;
    }
    pending_.assign(raw);
    pending_number_ = number_;
    has_pending_ = true;
  }

  Sink& sink_;
  std::string pending_;  // the property line being unfolded
  int number_ = 0;       // the lines of the text so far
  int pending_number_ = 0;
  bool has_pending_ = false;
};

}  // namespace detail

// Reads the text from the stream's position to its end into sink: UTF-16
// when TextStartOf tells so, else UTF-8 or Windows-1252 as the sink reads
// it, a UTF-8 mark skipped. The buffer holds one chunk;
// reading stops early once the sink is stopped.
template <LineSink Sink>
void ReadLines(classlib::TStream& stream, char* buffer, std::size_t size, Sink& sink) {
  detail::Unfolder<Sink> unfolder(sink);
  // While every byte so far is valid UTF-8, so is every line cut from them
  // (a line ends at an ASCII break, never inside a character), and the
  // lines need no check of their own.
  classlib::Utf8LineSplitter splitter(true);
  const auto on_line = [&](std::string_view line, int next) {
    unfolder.Line(line, next, splitter.Valid());
  };
  std::size_t n = detail::ReadChunk(stream, buffer, size);
  std::string_view chunk(buffer, n);
  const TTextStart start = TextStartOf(chunk);
  chunk.remove_prefix(start.Mark);
  if (start.Units != TTextUnits::Bytes) {
    // Converted from UTF-16, the text is valid UTF-8 as a whole.
    const std::string text =
        detail::Utf16Text(stream, buffer, size, chunk, start.Units == TTextUnits::Utf16Be);
    splitter.Feed(text, on_line);
  } else {
    while (!chunk.empty()) {
      splitter.Feed(chunk, on_line);
      if (sink.Stopped()) return;
      if (n < size) break;
      n = detail::ReadChunk(stream, buffer, size);
      chunk = std::string_view(buffer, n);
    }
  }
  splitter.Finish(on_line);  // the last line may end in a character cut short
  unfolder.Finish(splitter.Valid());
}

}  // namespace vcal::reader
