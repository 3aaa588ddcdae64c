#include "vCal/ReaderLines.h"

#include "classlib/Ascii.h"
#include "vCal/CodecsInternal.h"
#include "vCal/PropertyLine.h"

namespace vcal::reader::detail {
namespace {

using namespace std::string_view_literals;

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

// A line that starts or ends a block; a quoted-printable soft break never
// swallows one.
bool IsBlockLine(std::string_view line) noexcept {
  return StartsWithName(line, "BEGIN:"sv) || StartsWithName(line, "END:"sv);
}

// The text ends in an encoded line break "=0D=0A" (either case), after which
// a writer puts one blank at the start of the next line.
bool EndsWithEncodedBreak(std::string_view text) noexcept {
  if (text.size() < 6) return false;
  return classlib::EqualsNoCase(text.substr(text.size() - 6), "=0D=0A"sv);
}

}  // namespace

std::size_t ReadChunk(classlib::TStream& stream, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t n = stream.Read(buffer + done, size - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

bool Continue(std::string& pending, std::string_view raw, bool version2) {
  const bool folded = !raw.empty() && IsBlank(raw.front());
  if (pending.ends_with('=') && (folded || !IsBlockLine(raw)) &&
      ParseParams(pending).quoted_printable) {
    pending.pop_back();
    if (raw.starts_with(' ') && EndsWithEncodedBreak(pending)) raw.remove_prefix(1);
    pending.append(raw);
    return true;
  }
  if (!folded) return false;
  if (!version2) pending += ' ';
  pending.append(raw.substr(1));
  return true;
}

std::string Utf16Text(classlib::TStream& stream, char* buffer, std::size_t size,
                      std::string_view first, bool big_endian) {
  std::string bytes(first);
  while (const std::size_t n = ReadChunk(stream, buffer, size)) bytes.append(buffer, n);
  std::string text;
  Utf16ToUtf8(bytes, big_endian, text);
  return text;
}

}  // namespace vcal::reader::detail
