// Text in other encodings than UTF-8, converted with the C library's iconv:
// declared charsets, Windows-1252 files and UTF-16 files.
#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "classlib/Utf8.h"
#include "vCal/CodecsInternal.h"

namespace vcal {
namespace {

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

Charsets::~Charsets() {
  for (iconv_t cd : {named_, cp1252_})
    if (cd != kNone) ::iconv_close(cd);
}

bool Charsets::ToUtf8(std::string_view bytes, std::string_view charset, std::string& out) {
  std::string name(charset);
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  if (name == "UTF-8" || name == "UTF8") {
    if (!classlib::IsValidUtf8(bytes)) return false;
    out.append(bytes);
    return true;
  }
  if (name != name_) {  // files use one or two charsets: keep the last one open
    if (named_ != kNone) ::iconv_close(named_);
    named_ = ::iconv_open("UTF-8", name.c_str());
    name_ = std::move(name);
  }
  if (named_ == kNone) return false;
  Convert(named_, bytes, out, Replace);
  return true;
}

void Charsets::Cp1252ToUtf8(std::string_view bytes, std::string& out) {
  if (cp1252_ == kNone) cp1252_ = ::iconv_open("UTF-8", "CP1252");
  if (cp1252_ == kNone) {  // no converter installed: Latin-1, which 1252 extends
    for (const char c : bytes) classlib::AppendUtf8(static_cast<unsigned char>(c), out);
    return;
  }
  // 81, 8D, 8F, 90 and 9D are unassigned: they stand for the C1 controls of
  // the same number, so every byte becomes a character.
  Convert(cp1252_, bytes, out, [](std::string_view rest, std::string& o) {
    classlib::AppendUtf8(static_cast<unsigned char>(rest.front()), o);
    return std::size_t{1};
  });
}

void Utf16ToUtf8(std::string_view bytes, bool big_endian, std::string& out) {
  const iconv_t cd = ::iconv_open("UTF-8", big_endian ? "UTF-16BE" : "UTF-16LE");
  if (cd == Charsets::kNone) return;
  Convert(cd, bytes, out, [](std::string_view rest, std::string& o) {
    o.append("\xEF\xBF\xBD");  // a lone surrogate or a cut-off last unit
    return rest.size() >= 2 ? std::size_t{2} : rest.size();
  });
  ::iconv_close(cd);
}

}  // namespace vcal
