// Build-time generator: asks ICU for every locale's short date and medium time
// patterns (Gregorian calendar), the day-period texts, digits and month texts
// those need,
// and CLDR's Windows-to-IANA zone names, and writes them as compact C++ tables
// (one text blob, 16-bit offsets) so that the program formats dates without
// loading ICU.
//   gen_regional_data OUTPUT.inc           the locales' patterns (the sheet's)
//   gen_regional_data --zones OUTPUT.inc   the zone names (the component's)
#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/uenum.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/unumsys.h>
#include <unicode/ustring.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "gen_regional_data: %s\n", what.c_str());
  std::exit(1);
}

void Check(UErrorCode status, const std::string& what) {
  if (U_FAILURE(status)) Fail(what + ": " + u_errorName(status));
}

// UTF-8 of a UTF-16 text, with U+202F (narrow no-break space) as a plain
// space: the sheet's RTF and plain-text readers show it as '?' or not at all.
std::string Utf8(const UChar* text, int32_t length) {
  std::u16string copy(text, text + length);
  for (char16_t& c : copy) {
    if (c == 0x202F) c = u' ';
  }
  char buffer[1024];
  int32_t n = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8(buffer, sizeof buffer, &n, reinterpret_cast<const UChar*>(copy.data()),
              static_cast<int32_t>(copy.size()), &status);
  Check(status, "UTF-8 conversion");
  return std::string(buffer, static_cast<std::size_t>(n));
}

std::u16string Utf16(const std::string& text) {
  UChar buffer[256];
  int32_t n = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8(buffer, 256, &n, text.data(), static_cast<int32_t>(text.size()), &status);
  Check(status, "UTF-16 conversion");
  return std::u16string(buffer, buffer + n);
}

// A style's pattern, and the texts of the months 1..12 when the locale
// writes the month field with a numbering system of its own (Roman numerals
// in haw); such an override on any other field fails the build.
struct StylePattern {
  std::string pattern;
  std::vector<std::string> months;
};

StylePattern Pattern(const std::string& locale, UDateFormatStyle time, UDateFormatStyle date) {
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = udat_open(time, date, locale.c_str(), u"UTC", -1, nullptr, 0, &status);
  Check(status, "udat_open " + locale);
  UChar buffer[256];
  const int32_t n = udat_toPattern(format, false, buffer, 256, &status);
  Check(status, "udat_toPattern " + locale);
  StylePattern result{Utf8(buffer, n), {}};
  for (const char field : std::string("yMLdHhKkms")) {
    const UNumberFormat* numbers = udat_getNumberFormatForField(format, field);
    if (numbers == udat_getNumberFormat(format)) continue;
    if (field != 'M') Fail(locale + ": own numbering for field " + field);
    for (int month = 1; month <= 12; ++month) {
      const int32_t m = unum_format(numbers, month, buffer, 256, nullptr, &status);
      Check(status, "unum_format " + locale);
      result.months.push_back(Utf8(buffer, m));
    }
  }
  udat_close(format);
  return result;
}

// The pattern's fields (letter runs outside quotes). Fails on a field the
// run-time formatter does not know, so a new ICU cannot slip one through.
std::string PeriodField(const std::string& pattern, const std::string& locale) {
  std::string period;
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (quoted || !letter) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < pattern.size() && pattern[j] == c) ++j;
    const std::size_t count = j - i;
    const std::string known_numeric = "yMLdHhKkms";
    if (c == 'a' || c == 'b' || c == 'B') {
      if (count > 3) Fail(locale + ": wide day period in " + pattern);
      period = pattern.substr(i, count);
    } else if (known_numeric.find(c) == std::string::npos || (c != 'y' && count > 2)) {
      Fail(locale + ": unsupported field " + pattern.substr(i, count) + " in " + pattern);
    }
    i = j;
  }
  return period;
}

// The texts of a day-period field for each hour (at half past) and for noon.
std::vector<std::string> DayPeriods(const std::string& locale, const std::string& field) {
  const std::u16string pattern = Utf16(field + "'|'mm:ss");
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format = udat_open(UDAT_PATTERN, UDAT_PATTERN, locale.c_str(), u"UTC", -1,
                                  reinterpret_cast<const UChar*>(pattern.data()), -1, &status);
  Check(status, "udat_open periods " + locale);
  std::vector<std::string> texts;
  const auto text_at = [&](int hour, int minute) {
    UChar buffer[256];
    const UDate at = (hour * 3600.0 + minute * 60.0) * 1000.0;
    const int32_t n = udat_format(format, at, buffer, 256, nullptr, &status);
    Check(status, "udat_format periods " + locale);
    const std::string text = Utf8(buffer, n);
    return text.substr(0, text.find('|'));
  };
  for (int hour = 0; hour < 24; ++hour) texts.push_back(text_at(hour, 30));
  texts.push_back(text_at(12, 0));
  udat_close(format);
  return texts;
}

// The ten digits of the locale's default numbering system; empty for Latin.
std::vector<std::string> Digits(const std::string& locale) {
  UErrorCode status = U_ZERO_ERROR;
  UNumberingSystem* system = unumsys_open(locale.c_str(), &status);
  Check(status, "unumsys_open " + locale);
  std::vector<std::string> digits;
  if (std::string(unumsys_getName(system)) != "latn") {
    if (unumsys_isAlgorithmic(system)) Fail(locale + ": algorithmic numbering system");
    UChar buffer[64];
    const int32_t n = unumsys_getDescription(system, buffer, 64, &status);
    Check(status, "unumsys_getDescription " + locale);
    for (int32_t i = 0; i < n;) {
      const int32_t start = i;
      U16_FWD_1(buffer, i, n);
      digits.push_back(Utf8(buffer + start, i - start));
    }
    if (digits.size() != 10) Fail(locale + ": numbering system without ten digits");
  }
  unumsys_close(system);
  return digits;
}

// The texts, each stored once, NUL-terminated, addressed by offset.
class Blob {
 public:
  int Add(const std::string& text) {
    const auto found = offsets_.find(text);
    if (found != offsets_.end()) return found->second;
    const int offset = static_cast<int>(bytes_.size());
    if (offset + text.size() + 1 > 0xFFFF) Fail("text blob above 64 KiB");
    bytes_ += text;
    bytes_ += '\0';
    offsets_.emplace(text, offset);
    return offset;
  }
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  std::map<std::string, int> offsets_;
};

// Index of `row` in `rows`, appending it when new.
template <class Row>
int Intern(std::vector<Row>& rows, const Row& row) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i] == row) return static_cast<int>(i);
  }
  rows.push_back(row);
  return static_cast<int>(rows.size()) - 1;
}

// The texts of a set, stored in `blob`, as a row of `sets`; -1 for none.
template <std::size_t N>
int AddSet(Blob& blob, std::vector<std::array<int, N>>& sets,
           const std::vector<std::string>& texts) {
  if (texts.empty()) return -1;
  if (texts.size() != N) Fail("a set of " + std::to_string(texts.size()) + " texts");
  std::array<int, N> set{};
  for (std::size_t i = 0; i < N; ++i) set[i] = blob.Add(texts[i]);
  return Intern(sets, set);
}

// A table of text offsets with N columns; a row of zeros when there is none,
// as C++ has no empty arrays.
template <std::size_t N>
void WriteSets(std::ofstream& out, const char* name, const std::vector<std::array<int, N>>& sets) {
  out << "constexpr std::uint16_t " << name << "[][" << N << "] = {\n";
  for (const auto& set : sets.empty() ? std::vector<std::array<int, N>>(1) : sets) {
    out << "    {";
    for (int v : set) out << v << ", ";
    out << "},\n";
  }
  out << "};\n";
}

std::string CString(const std::string& bytes) {
  std::string out = "\"";
  int column = 0;
  for (const unsigned char c : bytes) {
    char buffer[8];
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      buffer[0] = static_cast<char>(c);
      buffer[1] = '\0';
    } else {
      std::snprintf(buffer, sizeof buffer, "\\%03o", c);
    }
    out += buffer;
    if (++column == 64) {
      out += "\"\n    \"";
      column = 0;
    }
  }
  return out + "\"";
}

// Windows zone IDs, each with the IANA zone CLDR maps it to for the world
// ("001"); the IDs are gathered from the zones that map to them. And each
// IANA zone (aliases too) with the Windows zone CLDR maps it to.
int WriteZones(const char* path) {
  UErrorCode status = U_ZERO_ERROR;
  Blob blob;
  std::map<std::string, std::string> windows, iana_to_windows;
  UEnumeration* zones = ucal_openTimeZones(&status);
  Check(status, "ucal_openTimeZones");
  int32_t length = 0;
  while (const UChar* zone = uenum_unext(zones, &length, &status)) {
    UChar win[128], iana[128];
    const int32_t n = ucal_getWindowsTimeZoneID(zone, length, win, 128, &status);
    if (n == 0) continue;
    const int32_t m = ucal_getTimeZoneIDForWindowsID(win, n, nullptr, iana, 128, &status);
    Check(status, "Windows zone mapping");
    if (m > 0) windows.emplace(Utf8(win, n), Utf8(iana, m));
    iana_to_windows.emplace(Utf8(zone, length), Utf8(win, n));
  }
  uenum_close(zones);
  if (windows.size() < 100) Fail("too few Windows zones");
  std::vector<std::pair<int, int>> zone_rows;
  for (const auto& [win, iana] : windows) zone_rows.emplace_back(blob.Add(win), blob.Add(iana));
  std::vector<std::pair<int, int>> iana_rows;
  for (const auto& [iana, win] : iana_to_windows)
    iana_rows.emplace_back(blob.Add(iana), blob.Add(win));

  std::ofstream out(path, std::ios::binary);
  out << "// Generated at build time from ICU " U_ICU_VERSION " by tools/gen_regional_data.cpp.\n";
  out << "constexpr char kText[] =\n    " << CString(blob.Bytes()) << ";\n";
  out << "constexpr ZoneRow kWindowsZones[] = {\n";
  for (const auto& [win, iana] : zone_rows) out << "    {" << win << ", " << iana << "},\n";
  out << "};\n";
  out << "constexpr ZoneRow kIanaZones[] = {\n";
  for (const auto& [iana, win] : iana_rows) out << "    {" << win << ", " << iana << "},\n";
  out << "};\n";
  if (!out) Fail(std::string("cannot write ") + path);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--zones") return WriteZones(argv[2]);
  if (argc != 2) Fail("usage: gen_regional_data [--zones] OUTPUT");

  std::set<std::string> locales;
  UErrorCode status = U_ZERO_ERROR;
  UEnumeration* all = uloc_openAvailableByType(ULOC_AVAILABLE_WITH_LEGACY_ALIASES, &status);
  Check(status, "uloc_openAvailableByType");
  while (const char* id = uenum_next(all, nullptr, &status)) locales.insert(id);
  uenum_close(all);

  Blob blob;
  struct LocaleRow {
    int name, date, time, periods, digits, months;
  };
  std::vector<LocaleRow> rows;
  std::vector<std::array<int, 25>> period_sets;
  std::vector<std::array<int, 10>> digit_sets;
  std::vector<std::array<int, 12>> month_sets;
  for (const std::string& id : locales) {
    const std::string locale = id + "@calendar=gregorian";
    const StylePattern short_date = Pattern(locale, UDAT_NONE, UDAT_SHORT);
    const StylePattern medium_time = Pattern(locale, UDAT_MEDIUM, UDAT_NONE);
    const std::string& date = short_date.pattern;
    const std::string& time = medium_time.pattern;
    if (!medium_time.months.empty()) Fail(id + ": own numbering in the time");
    if (!PeriodField(date, id).empty()) Fail(id + ": day period in the date");
    const std::string period = PeriodField(time, id);
    const int periods =
        AddSet(blob, period_sets,
               period.empty() ? std::vector<std::string>() : DayPeriods(locale, period));
    const int digits = AddSet(blob, digit_sets, Digits(locale));
    const int months = AddSet(blob, month_sets, short_date.months);
    rows.push_back({blob.Add(id), blob.Add(date), blob.Add(time), periods, digits, months});
  }

  std::ofstream out(argv[1], std::ios::binary);
  out << "// Generated at build time from ICU " U_ICU_VERSION " by tools/gen_regional_data.cpp.\n";
  out << "constexpr char kText[] =\n    " << CString(blob.Bytes()) << ";\n";
  out << "constexpr LocaleRow kLocales[] = {\n";
  for (const LocaleRow& r : rows) {
    out << "    {" << r.name << ", " << r.date << ", " << r.time << ", " << r.periods << ", "
        << r.digits << ", " << r.months << "},\n";
  }
  out << "};\n";
  WriteSets(out, "kDayPeriods", period_sets);
  WriteSets(out, "kDigits", digit_sets);
  WriteSets(out, "kMonths", month_sets);
  if (!out) Fail(std::string("cannot write ") + argv[1]);
  return 0;
}
