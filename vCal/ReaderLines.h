// The reader's line layer: the bytes of a stream turned into property lines.
// The stream is read once, in chunks, so memory stays in proportion to the
// calendar built, not to the file. One scan per chunk cuts the lines, leaves
// out NUL bytes and checks that the text is UTF-8; folded lines and
// quoted-printable soft line breaks are then joined into one property line.
#pragma once

#include <cstddef>
#include <string_view>

#include "classlib/Streams.h"

namespace vcal::reader {

// Takes the property lines of a text, in order.
class LineSink {
 public:
  // One property line, valid until the call returns. valid: the text is
  // known to be valid UTF-8 up to the end of this line.
  virtual void Property(std::string_view line, bool valid) = 0;
  // Folded lines join as iCalendar 2.0 (the line break and one blank go)
  // rather than as vCalendar 1.0 (they stand for one blank).
  [[nodiscard]] virtual bool Version2() const noexcept = 0;
  // Nothing more is wanted: the text, read as UTF-8, is not UTF-8. Reading
  // stops at the end of the chunk; the sink ignores the lines before that.
  [[nodiscard]] virtual bool Stopped() const noexcept = 0;

 protected:
  ~LineSink() = default;
};

// Reads the text from the stream's position to its end into sink: UTF-16
// when it starts with a UTF-16 byte-order mark, else UTF-8 or Windows-1252
// as the sink reads it, a UTF-8 mark skipped. The buffer holds one chunk;
// reading stops early once the sink is stopped.
void ReadLines(classlib::TStream& stream, char* buffer, std::size_t size, LineSink& sink);

}  // namespace vcal::reader
