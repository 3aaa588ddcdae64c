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
};

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The code page of a charset name (upper case), 0 for none.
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
      {"WINDOWS-31J", 932},   {"MS932", 932},         {"EUC-JP", 20932},
      {"GB2312", 936},        {"GBK", 936},           {"CP936", 936},
      {"BIG5", 950},          {"CP950", 950},         {"EUC-KR", 949},
      {"CP949", 949},         {"UTF-7", 65000},       {"TIS-620", 874},
      {"WINDOWS-874", 874},   {"CP874", 874},
  };
  for (const Entry& e : kNames) {
    if (e.name != name) continue;
    jis_roman = e.code_page == 932 && name.substr(0, 2) != "CP" && name.substr(0, 2) != "MS" &&
                name != "WINDOWS-31J";
    return e.code_page;
  }
  return 0;
}

// Whether a character that the single-byte code page gives for byte b is one
// that iconv leaves undefined: the Windows code pages 125x and 874 give the
// C1 control of the same number for their unassigned bytes, and some code
// pages give private-use characters.
bool UndefinedInIconv(UINT code_page, unsigned char b, wchar_t c) {
  if (c >= 0xE000 && c <= 0xF8FF) return true;
  const bool windows_page = (code_page >= 1250 && code_page <= 1258) || code_page == 874;
  return windows_page && b >= 0x80 && b <= 0x9F && c == b;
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
    case 0x5F:
      return 0x005C;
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

// Code page 932's own extensions (NEC and IBM rows), which Shift_JIS lacks.
bool Cp932Only(unsigned lead) {
  return lead == 0x87 || lead == 0xED || lead == 0xEE || (lead >= 0xFA && lead <= 0xFC);
}

bool Decode(UINT code_page, const char* bytes, int size, wchar_t* out, int& count) {
  // The code pages of the ISO-2022 kind and UTF-7 take no flags.
  const DWORD flags =
      (code_page >= 50220 && code_page <= 50229) || code_page == 65000 ? 0 : MB_ERR_INVALID_CHARS;
  count = ::MultiByteToWideChar(code_page, flags, bytes, size, out, 4);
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
  return new NamedCharset{code_page, info.MaxCharSize == 1, jis_roman};
}

void CloseCharset(NamedCharset* charset) noexcept { delete charset; }

void ConvertCharset(NamedCharset* charset, std::string_view bytes, std::string& out) {
  const UINT cp = charset->code_page;
  if (!charset->single_byte && !charset->jis_roman) {
    // The whole text in one call when it is valid; else character by
    // character below.
    const int size = static_cast<int>(bytes.size());
    const DWORD flags = (cp >= 50220 && cp <= 50229) || cp == 65000 ? 0 : MB_ERR_INVALID_CHARS;
    const int n = ::MultiByteToWideChar(cp, flags, bytes.data(), size, nullptr, 0);
    if (n > 0) {
      std::wstring wide(static_cast<std::size_t>(n), L'\0');
      ::MultiByteToWideChar(cp, flags, bytes.data(), size, wide.data(), n);
      AppendWide(wide.data(), n, out);
      return;
    }
  }
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80 && !charset->jis_roman && cp != 65000) {
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    int length = 1;
    if (!charset->single_byte && ::IsDBCSLeadByteEx(cp, b)) length = 2;
    if (cp == 20932 && b == 0x8F) length = 3;  // EUC-JP's three-byte rows
    wchar_t chars[4];
    int count = 0;
    const bool whole = i + static_cast<std::size_t>(length) <= bytes.size();
    if (!whole || !Decode(cp, bytes.data() + i, length, chars, count)) {
      out.append(kReplacement);
      ++i;
      continue;
    }
    if (charset->single_byte && count == 1 && UndefinedInIconv(cp, b, chars[0])) {
      out.append(kReplacement);
    } else if (charset->jis_roman) {
      const unsigned lead = length == 2 ? b : 0;
      const unsigned trail = static_cast<unsigned char>(bytes[i + length - 1]);
      if (Cp932Only(lead) || (count == 1 && chars[0] >= 0xE000 && chars[0] <= 0xF8FF)) {
        out.append(kReplacement);
      } else {
        chars[0] = ShiftJisCharacter(lead, trail, chars[0]);
        AppendWide(chars, count, out);
      }
    } else {
      AppendWide(chars, count, out);
    }
    i += static_cast<std::size_t>(length);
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
