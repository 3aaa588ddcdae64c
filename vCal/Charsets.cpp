// Text in other encodings than UTF-8: Windows-1252 files and declared
// charsets. Latin-1, Windows-1252 and ASCII are converted here, the rest by
// the system's converter (CharsetsIconv.cpp, CharsetsWin32.cpp).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "classlib/Ascii.h"
#include "classlib/Utf8.h"
#include "vCal/Codecs.h"
#include "vCal/CodecsInternal.h"

namespace vcal {
namespace {

// The UTF-16 unit at unit index i of head in the byte order.
unsigned Utf16Unit(std::string_view head, std::size_t i, bool big_endian) noexcept {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(head[2 * i + k]); };
  return big_endian ? byte(0) << 8 | byte(1) : byte(1) << 8 | byte(0);
}

// Whether head begins with the calendar's first line in UTF-16 without a mark.
bool IsUtf16Header(std::string_view head, bool big_endian) noexcept {
  constexpr std::string_view kHeader = "BEGIN:VCALENDAR";
  static_assert(2 * kHeader.size() + 2 == kTextStartSize);
  if (head.size() < 2 * kHeader.size()) return false;
  for (std::size_t i = 0; i < kHeader.size(); ++i) {
    const unsigned unit = Utf16Unit(head, i, big_endian);
    if (unit > 0x7F || classlib::UpperAscii(static_cast<char>(unit)) != kHeader[i]) return false;
  }
  if (head.size() < kTextStartSize) return head.size() == 2 * kHeader.size();
  const unsigned next = Utf16Unit(head, kHeader.size(), big_endian);
  return next == '\r' || next == '\n';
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

Charsets::~Charsets() { CloseCharset(named_); }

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
    CloseCharset(named_);
    named_ = OpenCharset(name);
    name_ = std::move(name);
  }
  if (!named_) return false;
  // Some converters write UTF-8 forms of values above U+10FFFF (glibc's UCS-4
  // reads any 31-bit value): the text the reader keeps is valid UTF-8.
  const std::size_t from = out.size();
  ConvertCharset(named_, bytes, out);
  classlib::ReplaceInvalidUtf8(out, from);
  return true;
}

void Charsets::Cp1252ToUtf8(std::string_view bytes, std::string& out) {
  // 81, 8D, 8F, 90 and 9D are unassigned: they stand for the C1 controls of
  // the same number, so every byte becomes a character.
  SingleByteToUtf8(SingleByte::Cp1252, bytes, out, true);
}

TTextStart TextStartOf(std::string_view head) noexcept {
  using namespace std::string_view_literals;
  if (head.starts_with("\xFF\xFE"sv)) return {TTextUnits::Utf16Le, 2};
  if (head.starts_with("\xFE\xFF"sv)) return {TTextUnits::Utf16Be, 2};
  if (head.starts_with("\xEF\xBB\xBF"sv)) return {TTextUnits::Bytes, 3};
  if (IsUtf16Header(head, false)) return {TTextUnits::Utf16Le, 0};
  if (IsUtf16Header(head, true)) return {TTextUnits::Utf16Be, 0};
  return {};
}

}  // namespace vcal
