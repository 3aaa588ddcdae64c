// Allocation-free forms of the codecs for the reader's and writer's hot paths.
#pragma once

#include <string>
#include <string_view>

#include "vCal/Types.h"

namespace vcal {

// DecodeQP into a reused buffer.
void DecodeQPInto(std::string_view text, std::string& out);
// Position of the first '=', CR or LF at or after from, or npos: the bytes
// that EncodeQP escapes.
std::size_t FindQPSpecial(std::string_view text, std::size_t from) noexcept;
// DateTimeToVDate appended to out.
void AppendVDate(TDateTime value, std::string& out);
// EncodeQP appended to out.
void AppendEncodedQP(std::string_view text, std::string& out);
// RemoveSpaces(text) begins with keyword.
bool StartsWithIgnoringSpaces(std::string_view text, std::string_view keyword) noexcept;
// ValueOf as a view into line.
std::string_view ValueView(std::string_view line) noexcept;

// Integer text as TextToInt and the XML form read it: leading spaces, one
// optional sign, then a "$", "x", "X", "0x" or "0X" prefix for hexadecimal;
// Digits is what follows, not yet checked.
struct TIntegerText {
  bool Negative = false;
  bool Hex = false;
  std::string_view Digits;
};
TIntegerText SplitIntegerText(std::string_view text) noexcept;
// The value of a decimal digit, or with hex also of a-f and A-F; -1 for any
// other character. Inline, as the quoted-printable decoder calls it for every
// escape.
inline int DigitValue(char c, bool hex) noexcept {
  if (c >= '0' && c <= '9') return c - '0';
  if (!hex) return -1;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A converter of one named charset that the system provides (iconv, or a
// Windows code page); see CharsetsIconv.cpp and CharsetsWin32.cpp.
struct NamedCharset;
// The converter of a charset named in upper case; nullptr for one the
// system does not know.
NamedCharset* OpenCharset(const std::string& upper_name);
void CloseCharset(NamedCharset* charset) noexcept;
// Appends bytes in the charset as UTF-8; a sequence the charset does not
// define, or one cut off at the end, becomes U+FFFD.
void ConvertCharset(NamedCharset* charset, std::string_view bytes, std::string& out);

// Converts text in other charsets to UTF-8: Latin-1, Windows-1252 and ASCII
// itself, any other charset with the system's converter, keeping the one it
// opened last until it is destroyed. Not shared between threads.
class Charsets {
 public:
  Charsets() = default;
  ~Charsets();
  Charsets(const Charsets&) = delete;
  Charsets& operator=(const Charsets&) = delete;

  // Appends bytes in the named charset (any name the system knows, in any case)
  // as UTF-8; a sequence the charset does not define becomes U+FFFD. False,
  // with nothing appended, for an unknown charset, or for "UTF-8" text that
  // is not valid UTF-8.
  bool ToUtf8(std::string_view bytes, std::string_view charset, std::string& out);
  // Appends Windows-1252 bytes as UTF-8; its five unassigned bytes become
  // the C1 controls of the same number.
  void Cp1252ToUtf8(std::string_view bytes, std::string& out);

 private:
  std::string name_;
  NamedCharset* named_ = nullptr;
};

// Appends UTF-16 bytes (without their byte-order mark) as UTF-8; a lone
// surrogate or a cut-off last unit becomes U+FFFD.
void Utf16ToUtf8(std::string_view bytes, bool big_endian, std::string& out);

// Quoted-printable as declared by ENCODING=QUOTED-PRINTABLE: every "=XX"
// with two hex digits in either case becomes its byte; any other "=" stays.
// Soft line breaks are joined before this.
void DecodeQuotedPrintableInto(std::string_view text, std::string& out);

}  // namespace vcal
