// The reader's own single-byte conversions against iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "vCal/CodecsInternal.h"

namespace vcal {
namespace {

// Bytes 01 to FF go one at a time through iconv and through the reader's own conversion for each
// Latin-1, Windows-1252 and ASCII spelling, and the two outputs must match byte for byte.
TEST(Charsets, SingleByteCharsetsReadAsIconvReadsThem) {
  // Every byte, through iconv and through the reader's own conversion.
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  // Each byte is converted alone, so a byte iconv rejects affects only its own place: with
  // c1_controls it becomes the code point of the same number (81 gives C0|81>>6 = C2, then
  // 80|(81&3F) = 81), otherwise a fixed three-byte sequence.
  const auto by_iconv = [&bytes](const char* charset, bool c1_controls) {
    const iconv_t cd = ::iconv_open("UTF-8", charset);
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1)) << charset;
    std::string out;
    for (const char b : bytes) {
      char in[1] = {b};
      char* src = in;
      std::size_t src_left = 1;
      char buffer[8];
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      if (::iconv(cd, &src, &src_left, &dst, &dst_left) == static_cast<std::size_t>(-1)) {
        const auto u = static_cast<unsigned char>(b);
        out += c1_controls ? std::string{char(0xC0 | u >> 6), char(0x80 | (u & 0x3F))}
                           : std::string("\xEF\xBF\xBD");
      } else {
        out.append(buffer, dst);
      }
    }
    ::iconv_close(cd);
    return out;
  };
  for (const char* name : {"ISO-8859-1", "latin1", "windows-1252", "CP1252", "US-ASCII"}) {
    SCOPED_TRACE(name);
    Charsets charsets;
    std::string out;
    ASSERT_TRUE(charsets.ToUtf8(bytes, name, out));
    EXPECT_EQ(out, by_iconv(name, false));
  }
  Charsets charsets;
  std::string file;
  charsets.Cp1252ToUtf8(bytes, file);
  EXPECT_EQ(file, by_iconv("CP1252", true));
}

}  // namespace
}  // namespace vcal
