// Text in other encodings than UTF-8: Windows-1252 files, declared charsets
// and UTF-16 files. Latin-1, Windows-1252 and ASCII are converted here, the
// rest with the C library's iconv.
#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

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

// The single-byte charsets converted here without loading an iconv module:
// bytes 00 to 7F are ASCII in each.
enum class SingleByte : std::uint8_t { None, Ascii, Latin1, Cp1252 };

// The single-byte charset an upper-case charset name stands for, by the
// names iconv knows it under.
SingleByte SingleByteCharset(std::string_view name) noexcept {
  static constexpr std::pair<std::string_view, SingleByte> kNames[] = {
      {"ISO-8859-1", SingleByte::Latin1},
      {"ISO8859-1", SingleByte::Latin1},
      {"ISO_8859-1", SingleByte::Latin1},
      {"ISO_8859-1:1987", SingleByte::Latin1},
      {"8859_1", SingleByte::Latin1},
      {"LATIN1", SingleByte::Latin1},
      {"L1", SingleByte::Latin1},
      {"CP819", SingleByte::Latin1},
      {"IBM819", SingleByte::Latin1},
      {"CSISOLATIN1", SingleByte::Latin1},
      {"ISO-IR-100", SingleByte::Latin1},
      {"WINDOWS-1252", SingleByte::Cp1252},
      {"CP1252", SingleByte::Cp1252},
      {"MS-ANSI", SingleByte::Cp1252},
      {"US-ASCII", SingleByte::Ascii},
      {"ASCII", SingleByte::Ascii},
      {"ANSI_X3.4-1968", SingleByte::Ascii},
      {"ISO646-US", SingleByte::Ascii},
      {"CSASCII", SingleByte::Ascii},
      {"US", SingleByte::Ascii},
  };
  for (const auto& [n, charset] : kNames)
    if (n == name) return charset;
  return SingleByte::None;
}

// The characters of Windows-1252's bytes 80 to 9F; 0 for the five bytes it
// leaves unassigned (81, 8D, 8F, 90, 9D).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Appends single-byte text as UTF-8. A byte the charset leaves unassigned
// becomes U+FFFD, or with c1_controls the C1 control of the same number.
void SingleByteToUtf8(SingleByte charset, std::string_view bytes, std::string& out,
                      bool c1_controls) {
  out.reserve(out.size() + bytes.size());
  std::size_t ascii = 0;  // start of the run of ASCII bytes not yet appended
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) continue;
    out.append(bytes, ascii, i - ascii);
    ascii = i + 1;
    char32_t c = b;  // Latin-1: the byte's own number
    if (charset == SingleByte::Ascii) {
      c = 0xFFFD;
    } else if (charset == SingleByte::Cp1252 && b < 0xA0) {
      c = kCp1252High[b - 0x80];
      if (c == 0) c = c1_controls ? b : 0xFFFD;
    }
    classlib::AppendUtf8(c, out);
  }
  out.append(bytes, ascii);
}

}  // namespace

Charsets::~Charsets() {
  if (named_ != kNone) ::iconv_close(named_);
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
  if (const SingleByte single = SingleByteCharset(name); single != SingleByte::None) {
    SingleByteToUtf8(single, bytes, out, false);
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
  // 81, 8D, 8F, 90 and 9D are unassigned: they stand for the C1 controls of
  // the same number, so every byte becomes a character.
  SingleByteToUtf8(SingleByte::Cp1252, bytes, out, true);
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
