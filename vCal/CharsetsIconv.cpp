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

std::size_t Replace(std::string_view, std::string& out) {
  out.append("\xEF\xBF\xBD");  // U+FFFD
  return 1;
}

}  // namespace

struct NamedCharset {
  iconv_t cd;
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
  return cd == kNone ? nullptr : new NamedCharset{cd};
}

void CloseCharset(NamedCharset* charset) noexcept {
  if (!charset) return;
  ::iconv_close(charset->cd);
  delete charset;
}

void ConvertCharset(NamedCharset* charset, std::string_view bytes, std::string& out) {
  Convert(charset->cd, bytes, out, Replace);
}

void Utf16ToUtf8(std::string_view bytes, bool big_endian, std::string& out) {
  const iconv_t cd = ::iconv_open("UTF-8", big_endian ? "UTF-16BE" : "UTF-16LE");
  if (cd == kNone) return;
  Convert(cd, bytes, out, [](std::string_view rest, std::string& o) {
    o.append("\xEF\xBF\xBD");  // a lone surrogate or a cut-off last unit
    return rest.size() >= 2 ? std::size_t{2} : rest.size();
  });
  ::iconv_close(cd);
}

}  // namespace vcal
