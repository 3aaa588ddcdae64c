// The charsets the reader does not convert itself, and UTF-16, through the
// Windows code pages (MultiByteToWideChar). Where a code page reads bytes
// differently from the iconv names the files use, the difference is mended
// here, so that a file reads the same on every system.
#include <windows.h>

#include <string>
#include <string_view>

#include "classlib/Utf8.h"
#include "vCal/CodecsInternal.h"

namespace vcal {

struct NamedCharset {
  UINT code_page;
  bool single_byte;  // each byte one character
  bool jis_roman;    // Shift_JIS proper: 5C is the yen sign, 7E the overline
  bool tis620;       // TIS-620: code page 874 without its bytes 80 to A0
};

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The code page of a charset name (upper case), 0 for none: the charsets
// whose every byte and byte pair reads as iconv reads it, once mended below
// (tests/data/charsets/iconv.txt).
UINT CodePageOf(std::string_view name, bool& jis_roman) {
  jis_roman = false;
  struct Entry {
    std::string_view name;
    UINT code_page;
  };
  static constexpr Entry kNames[] = {
      {"ISO-8859-2", 28592},  {"ISO-8859-3", 28593},  {"ISO-8859-4", 28594},
      {"ISO-8859-5", 28595},  {"ISO-8859-6", 28596},  {"ISO-8859-7", 28597},
      {"ISO-8859-8", 28598},  {"ISO-8859-9", 28599},  {"ISO-8859-13", 28603},
      {"ISO-8859-15", 28605}, {"LATIN2", 28592},      {"LATIN-9", 28605},
      {"WINDOWS-1250", 1250}, {"WINDOWS-1251", 1251}, {"WINDOWS-1253", 1253},
      {"WINDOWS-1254", 1254}, {"WINDOWS-1255", 1255}, {"WINDOWS-1256", 1256},
      {"WINDOWS-1257", 1257}, {"WINDOWS-1258", 1258}, {"CP1250", 1250},
      {"CP1251", 1251},       {"CP1253", 1253},       {"CP1254", 1254},
      {"CP1255", 1255},       {"CP1256", 1256},       {"CP1257", 1257},
      {"CP1258", 1258},       {"KOI8-R", 20866},      {"KOI8-U", 21866},
      {"CP866", 866},         {"IBM866", 866},        {"CP850", 850},
      {"IBM850", 850},        {"CP437", 437},         {"IBM437", 437},
      {"SHIFT_JIS", 932},     {"SHIFT-JIS", 932},     {"SJIS", 932},
      {"MS_KANJI", 932},      {"CSSHIFTJIS", 932},    {"CP932", 932},
      {"WINDOWS-31J", 932},   {"MS932", 932},         {"TIS-620", 874},
  };
  for (const Entry& e : kNames) {
    if (e.name != name) continue;
    jis_roman = e.code_page == 932 && name.substr(0, 2) != "CP" && name.substr(0, 2) != "MS" &&
                name != "WINDOWS-31J";
    return e.code_page;
  }
  return 0;
}

// Bytes that a single-byte code page reads otherwise than iconv reads the
// charset: the character iconv gives, U+FFFD where it defines none.
struct Override {
  UINT code_page;
  unsigned char byte;
  char32_t c;
};
constexpr Override kOverrides[] = {
    {28597, 0xA1, 0x2018}, {28597, 0xA2, 0x2019}, {28597, 0xA4, 0x20AC}, {28597, 0xA5, 0x20AF},
    {28597, 0xAA, 0x037A}, {28598, 0xAF, 0x00AF}, {28598, 0xFD, 0x200E}, {28598, 0xFE, 0x200F},
    {1255, 0xCA, 0xFFFD},  {21866, 0xAE, 0x255D}, {21866, 0xBE, 0x256C},
};

// The character iconv gives for byte b where the single-byte code page gives
// c. The Windows code pages 125x give the C1 control of the same number for
// their unassigned bytes, and some code pages give private-use characters,
// where iconv defines nothing.
char32_t AsIconvReads(const NamedCharset& charset, unsigned char b, wchar_t c) {
  for (const Override& o : kOverrides)
    if (o.code_page == charset.code_page && o.byte == b) return o.c;
  if (c >= 0xE000 && c <= 0xF8FF) return 0xFFFD;
  if (charset.tis620 && b >= 0x80 && b <= 0xA0) return 0xFFFD;
  const UINT cp = charset.code_page;
  const bool windows_page = (cp >= 1250 && cp <= 1258) || cp == 874;
  if (windows_page && b >= 0x80 && b <= 0x9F && c == b) return 0xFFFD;
  return c;
}

// Characters where the Shift_JIS table differs from code page 932's.
wchar_t ShiftJisCharacter(unsigned lead, unsigned trail, wchar_t windows) {
  if (lead == 0) {
    if (trail == 0x5C) return 0x00A5;
    if (trail == 0x7E) return 0x203E;
    return windows;
  }
  if (lead != 0x81) return windows;
  switch (trail) {
    case 0x60:
      return 0x301C;
    case 0x61:
      return 0x2016;
    case 0x7C:
      return 0x2212;
    case 0x91:
      return 0x00A2;
    case 0x92:
      return 0x00A3;
    case 0xCA:
      return 0x00AC;
    default:
      return windows;
  }
}

// A byte that may follow a lead byte in code page 932.
bool IsTrailByte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

bool Decode(UINT code_page, const char* bytes, int size, wchar_t* out, int& count) {
  count = ::MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes, size, out, 4);
  return count > 0;
}

void AppendWide(const wchar_t* chars, int count, std::string& out) {
  for (int i = 0; i < count; ++i) {
    char32_t c = chars[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && chars[i + 1] >= 0xDC00 &&
        chars[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (chars[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;
    }
    classlib::AppendUtf8(c, out);
  }
}

}  // namespace

NamedCharset* OpenCharset(const std::string& upper_name) {
  bool jis_roman = false;
  const UINT code_page = CodePageOf(upper_name, jis_roman);
  CPINFO info;
  if (code_page == 0 || !::GetCPInfo(code_page, &info)) return nullptr;
  return new NamedCharset{code_page, info.MaxCharSize == 1, jis_roman, upper_name == "TIS-620"};
}

void CloseCharset(NamedCharset* charset) noexcept { delete charset; }

namespace {

// The whole text in one call, when it is valid and holds no byte that the
// code page reads alone where iconv reads none (80, A0, FD to FF). False,
// with nothing appended, otherwise.
bool ConvertWhole(const NamedCharset& charset, std::string_view bytes, std::string& out) {
  if (charset.single_byte || charset.jis_roman) return false;
  const UINT cp = charset.code_page;
  const int size = static_cast<int>(bytes.size());
  const int n = ::MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (n <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), n);
  const bool lone_bytes = wide.find_first_of(
                              L"\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F"
                              L"\x90\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9D\x9E\x9F"
                              L"\xA0\xF8F0\xF8F1\xF8F2\xF8F3") != std::wstring::npos;
  if (lone_bytes) return false;
  AppendWide(wide.data(), n, out);
  return true;
}

// Appends the Shift_JIS character of `length` bytes at `at` (decoded by the
// code page as chars), read as iconv reads Shift_JIS; returns the bytes it
// stands for. The pairs Shift_JIS lacks (code page 932's NEC and IBM rows,
// and its user-defined rows in the private-use area) read as the code page
// reads them, as the Linux build reads them too.
int AppendJisRoman(std::string_view at, int length, wchar_t* chars, int count, std::string& out) {
  const auto b = static_cast<unsigned char>(at[0]);
  const unsigned lead = length == 2 ? b : 0;
  const unsigned trail = static_cast<unsigned char>(at[static_cast<std::size_t>(length) - 1]);
  chars[0] = ShiftJisCharacter(lead, trail, chars[0]);
  AppendWide(chars, count, out);
  return length;
}

// Appends the character that starts the text, which is not plain ASCII (or
// any byte in Shift_JIS), as iconv reads it; returns the bytes it stands for.
int AppendCharacter(const NamedCharset& charset, std::string_view at, std::string& out) {
  const UINT cp = charset.code_page;
  const auto b = static_cast<unsigned char>(at[0]);
  int length = 1;
  if (!charset.single_byte && ::IsDBCSLeadByteEx(cp, b)) length = 2;
  wchar_t chars[4];
  int count = 0;
  const bool whole = static_cast<std::size_t>(length) <= at.size();
  if (!whole || !Decode(cp, at.data(), length, chars, count)) {
    // A byte the code page leaves undefined may be one iconv defines.
    if (charset.single_byte) {
      classlib::AppendUtf8(AsIconvReads(charset, b, 0xFFFD), out);
      return 1;
    }
    // A lead byte and a trail byte the code page does not define are one
    // character; a lead byte without its trail stands alone.
    out.append(kReplacement);
    return length == 2 && whole && IsTrailByte(static_cast<unsigned char>(at[1])) ? 2 : 1;
  }
  if (charset.single_byte && count == 1) {
    classlib::AppendUtf8(AsIconvReads(charset, b, chars[0]), out);
  } else if (length == 1 && b >= 0x80 && count == 1 &&
             (chars[0] <= 0xA0 || (chars[0] >= 0xE000 && chars[0] <= 0xF8FF))) {
    // A byte that starts no character in iconv's table (80, A0, FD to FF).
    out.append(kReplacement);
  } else if (charset.jis_roman) {
    return AppendJisRoman(at, length, chars, count, out);
  } else {
    AppendWide(chars, count, out);
  }
  return length;
}

}  // namespace

void ConvertCharset(NamedCharset* charset, std::string_view bytes, std::string& out) {
  if (ConvertWhole(*charset, bytes, out)) return;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80 && !charset->jis_roman) {
      out += static_cast<char>(b);
      ++i;
    } else {
      i += static_cast<std::size_t>(AppendCharacter(*charset, bytes.substr(i), out));
    }
  }
}

void Utf16ToUtf8(std::string_view bytes, bool big_endian, std::string& out) {
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(big_endian ? a << 8 | b : b << 8 | a);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    char32_t c = unit(i);
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        classlib::AppendUtf8(0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00), out);
        i += 2;
        continue;
      }
    }
    if (c >= 0xD800 && c <= 0xDFFF) c = 0xFFFD;  // a lone surrogate
    classlib::AppendUtf8(c, out);
  }
  if (i < bytes.size()) out.append(kReplacement);  // a cut-off last unit
}

}  // namespace vcal
