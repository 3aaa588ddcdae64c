// The charsets the reader does not convert itself, and UTF-16, through the C
// library's iconv.
#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "vCal/CodecsInternal.h"

namespace vcal {
namespace {

// iconv_open's own value for "no converter".
// NOLINTNEXTLINE(performance-no-int-to-ptr)
const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

// Converts bytes with an open descriptor, appending UTF-8 to out. A sequence
// the charset does not define, or one cut off at the end, is passed to
// on_bad(bytes_left, out), which appends a replacement and returns how many
// bytes it stands for.
template <class OnBad>
void Convert(iconv_t cd, std::string_view bytes, std::string& out, OnBad&& on_bad) {
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);  // initial shift state
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char buffer[1024];
  while (in_left > 0) {
    char* dst = buffer;
    std::size_t dst_left = sizeof buffer;
    const std::size_t r = ::iconv(cd, &in, &in_left, &dst, &dst_left);
    out.append(buffer, static_cast<std::size_t>(dst - buffer));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      const std::size_t used = on_bad(std::string_view(in, in_left), out);
      in += used;
      in_left -= used;
    }
  }
  char* dst = buffer;
  std::size_t dst_left = sizeof buffer;
  ::iconv(cd, nullptr, nullptr, &dst, &dst_left);  // a stateful charset's closing bytes
  out.append(buffer, static_cast<std::size_t>(dst - buffer));
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

std::size_t Replace(std::string_view, std::string& out) {
  out.append(kReplacement);
  return 1;
}

// The names of Shift_JIS, and of code page 932, its Windows form, as the
// Windows build reads them (CharsetsWin32.cpp).
bool IsShiftJis(std::string_view name) {
  for (const std::string_view n : {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "MS_KANJI", "CSSHIFTJIS"})
    if (name == n) return true;
  return false;
}
bool IsCp932(std::string_view name) {
  return name == "CP932" || name == "WINDOWS-31J" || name == "MS932";
}

// The bytes of a character of two in Shift_JIS and code page 932.
bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Appends what cd makes of the whole of bytes; false, with nothing appended,
// when it makes no character of them.
bool ConvertWhole(iconv_t cd, std::string_view bytes, std::string& out) {
  ::iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  char buffer[16];
  char* dst = buffer;
  std::size_t dst_left = sizeof buffer;
  if (::iconv(cd, &in, &in_left, &dst, &dst_left) == static_cast<std::size_t>(-1) || in_left > 0)
    return false;
  out.append(buffer, static_cast<std::size_t>(dst - buffer));
  return true;
}

}  // namespace

struct NamedCharset {
  iconv_t cd;
  // Shift_JIS and code page 932: a lead byte and the trail byte after it
  // are one character, a replacement when the charset lacks it; code page
  // 932 then reads the pairs Shift_JIS lacks (the NEC and IBM rows, and the
  // user-defined rows, where phones put their emoji), as Windows does.
  bool double_byte = false;
  iconv_t cp932 = kNone;
};

NamedCharset* OpenCharset(const std::string& upper_name) {
  // glibc's converter of UHC (also named CP949, MSCP949, OSF100203B5) reads
  // past its input on some byte pairs (A2 E8) and crashes: a charset it
  // cannot read safely counts as unknown.
  // The name is compared as iconv reads it: up to the first "/", without the
  // characters it leaves out (all but letters, digits and "_-.,:").
  std::string base;
  for (const char c : std::string_view(upper_name).substr(0, upper_name.find('/'))) {
    const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (alnum || std::string_view("_-.,:").find(c) != std::string_view::npos) base += c;
  }
  for (const std::string_view unsafe : {"UHC", "CP949", "MSCP949", "OSF100203B5"})
    if (base == unsafe) return nullptr;
  const iconv_t cd = ::iconv_open("UTF-8", upper_name.c_str());
  if (cd == kNone) return nullptr;
  auto* charset = new NamedCharset{cd};
  charset->double_byte = IsShiftJis(upper_name) || IsCp932(upper_name);
  if (IsShiftJis(upper_name)) charset->cp932 = ::iconv_open("UTF-8", "CP932");
  return charset;
}

void CloseCharset(NamedCharset* charset) noexcept {
  if (!charset) return;
  ::iconv_close(charset->cd);
  if (charset->cp932 != kNone) ::iconv_close(charset->cp932);
  delete charset;
}

void ConvertCharset(NamedCharset* charset, std::string_view bytes, std::string& out) {
  if (!charset->double_byte) {
    Convert(charset->cd, bytes, out, Replace);
    return;
  }
  Convert(charset->cd, bytes, out, [charset](std::string_view rest, std::string& o) {
    const bool pair = rest.size() >= 2 && IsLeadByte(static_cast<unsigned char>(rest[0])) &&
                      IsTrailByte(static_cast<unsigned char>(rest[1]));
    if (!pair) return Replace(rest, o);
    if (charset->cp932 == kNone || !ConvertWhole(charset->cp932, rest.substr(0, 2), o))
      o.append(kReplacement);
    return std::size_t{2};
  });
}

void Utf16ToUtf8(std::string_view bytes, bool big_endian, std::string& out) {
  const iconv_t cd = ::iconv_open("UTF-8", big_endian ? "UTF-16BE" : "UTF-16LE");
  if (cd == kNone) return;
  Convert(cd, bytes, out, [](std::string_view rest, std::string& o) {
    o.append(kReplacement);  // a lone surrogate or a cut-off last unit
    return rest.size() >= 2 ? std::size_t{2} : rest.size();
  });
  ::iconv_close(cd);
}

}  // namespace vcal
