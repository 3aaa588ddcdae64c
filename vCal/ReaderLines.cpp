#include "vCal/ReaderLines.h"

#include <string>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "classlib/Utf8Lines.h"
#include "vCal/CodecsInternal.h"
#include "vCal/PropertyLine.h"

namespace vcal::reader {
namespace {

using namespace std::string_view_literals;
using Splitter = classlib::Utf8LineSplitter;

// Fills a buffer completely unless the stream ends first.
std::size_t ReadChunk(classlib::TStream& stream, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t n = stream.Read(buffer + done, size - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

// A line that starts or ends a block; a quoted-printable soft break never
// swallows one.
bool IsBlockLine(std::string_view line) noexcept {
  return line.starts_with("BEGIN:"sv) || line.starts_with("END:"sv);
}

// The text ends in an encoded line break "=0D=0A" (either case), after which
// a writer puts one blank at the start of the next line.
bool EndsWithEncodedBreak(std::string_view text) noexcept {
  if (text.size() < 6) return false;
  return classlib::EqualsNoCase(text.substr(text.size() - 6), "=0D=0A"sv);
}

// Joins folded lines and quoted-printable soft breaks into one property line.
// A line that begins with a blank or a tab continues the line before it: in
// iCalendar 2.0 the line break and that one blank go; in vCalendar 1.0 they
// stand for one blank. After a value declared quoted-printable that ends in
// "=", the next line continues it with nothing removed, except the one blank
// a writer puts after an encoded line break.
class Unfolder {
 public:
  explicit Unfolder(LineSink& sink) : sink_(sink) {}

  // Takes one line as cut at its line breaks, with the first byte of the
  // next line when it is known (see classlib::LineSplitter). The usual
  // line, which nothing continues, is handed on at once, without a copy.
  void Line(std::string_view raw, int next, bool valid) {
    if (has_pending_ || MayContinue(raw, next)) {
      Unfold(raw, next, valid);
    } else {
      sink_.Property(raw, valid);
    }
  }
  // Hands on the last property line.
  void Finish(bool valid);

 private:
  static bool MayContinue(std::string_view raw, int next) noexcept {
    return next == Splitter::kNextUnknown ||
           (next != Splitter::kTextEnd && (IsBlank(static_cast<char>(next)) || raw.ends_with('=')));
  }
  // Line for a line that continues the pending one or may be continued.
  void Unfold(std::string_view raw, int next, bool valid);
  // True when raw continues the pending line, which it then extends.
  bool Continue(std::string_view raw);

  LineSink& sink_;
  std::string pending_;  // the property line being unfolded
  bool has_pending_ = false;
};

void Unfolder::Unfold(std::string_view raw, int next, bool valid) {
  if (has_pending_) {
    if (Continue(raw)) return;
    sink_.Property(pending_, valid);
    has_pending_ = false;
  }
  if (!MayContinue(raw, next)) {
    sink_.Property(raw, valid);
    return;
  }
  pending_.assign(raw);
  has_pending_ = true;
}

bool Unfolder::Continue(std::string_view raw) {
  const bool folded = !raw.empty() && IsBlank(raw.front());
  if (pending_.ends_with('=') && (folded || !IsBlockLine(raw)) &&
      ParseParams(pending_).quoted_printable) {
    pending_.pop_back();
    if (raw.starts_with(' ') && EndsWithEncodedBreak(pending_)) raw.remove_prefix(1);
    pending_.append(raw);
    return true;
  }
  if (!folded) return false;
  if (!sink_.Version2()) pending_ += ' ';
  pending_.append(raw.substr(1));
  return true;
}

void Unfolder::Finish(bool valid) {
  if (has_pending_) sink_.Property(pending_, valid);
  has_pending_ = false;
}

// Every line of a text converted from UTF-16, which is valid UTF-8 as a whole.
void ReadUtf16(classlib::TStream& stream, char* buffer, std::size_t size, std::string_view first,
               Unfolder& unfolder) {
  const bool big_endian = first.starts_with("\xFE\xFF"sv);
  std::string bytes(first.substr(2));
  while (const std::size_t n = ReadChunk(stream, buffer, size)) bytes.append(buffer, n);
  std::string text;
  Utf16ToUtf8(bytes, big_endian, text);
  Splitter splitter(true);
  const auto on_line = [&](std::string_view line, int next) {
    unfolder.Line(line, next, splitter.Valid());
  };
  splitter.Feed(text, on_line);
  splitter.Finish(on_line);
  unfolder.Finish(splitter.Valid());
}

}  // namespace

void ReadLines(classlib::TStream& stream, char* buffer, std::size_t size, LineSink& sink) {
  Unfolder unfolder(sink);
  std::size_t n = ReadChunk(stream, buffer, size);
  std::string_view chunk(buffer, n);
  if (chunk.starts_with("\xFF\xFE"sv) || chunk.starts_with("\xFE\xFF"sv)) {
    ReadUtf16(stream, buffer, size, chunk, unfolder);
    return;
  }
  // While every byte so far is valid UTF-8, so is every line cut from them
  // (a line ends at an ASCII break, never inside a character), and the
  // lines need no check of their own.
  Splitter splitter(true);
  const auto on_line = [&](std::string_view line, int next) {
    unfolder.Line(line, next, splitter.Valid());
  };
  chunk = classlib::SkipUtf8Bom(chunk);
  while (!chunk.empty()) {
    splitter.Feed(chunk, on_line);
    if (sink.Stopped()) return;
    if (n < size) break;
    n = ReadChunk(stream, buffer, size);
    chunk = std::string_view(buffer, n);
  }
  splitter.Finish(on_line);  // the last line may end in a character cut short
  unfolder.Finish(splitter.Valid());
}

}  // namespace vcal::reader
