/*
 * Turns a POSIX locale name into date and time patterns, then writes decoded date-time values
 * through them. DateFormatsFor rewrites the name as an ICU-style ID and looks it up with
 * FindLocalePatterns. On each miss it drops the last underscore part, and it ends at the C
 * formats. DateTimeText and ShortTimeText decode the value and pass patterns to AppendFormat.
 * AppendFormat splits a pattern into quoted text, literal characters and runs of one letter, and
 * sends each run to AppendField, which writes numbers through AppendNumber.
 */
#include "sheet/DateText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <utility>

#include "sheet/RegionalData.h"

namespace evlora {
namespace {

// DayPeriods, Digits and Months stay empty here, so output uses AM/PM, ASCII digits and month
// numbers.
TDateFormats CFormats() {
  TDateFormats formats;
  formats.ShortDate = "MM/dd/yy";
  formats.LongTime = "HH:mm:ss";
  return formats;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Only ASCII letters count; the empty string gives false.
bool IsAlpha(std::string_view s) {
  for (char c : s) {
    if (Lower(c) < 'a' || Lower(c) > 'z') return false;
  }
  return !s.empty();
}

// The ICU locale ID of a POSIX locale name: codeset dropped, a script
// modifier (@latin, @cyrillic, @devanagari) taken as the script, the
// language in lower case, a script in title case, region and variants in
// upper case. "" for the C locale.
std::string IcuLocaleId(std::string_view name) {
  std::string_view modifier;
  if (const std::size_t at = name.find('@'); at != std::string_view::npos) {
    modifier = name.substr(at + 1);
    name = name.substr(0, at);
  }
  // The modifier is cut off first, so "sr_RS.UTF-8@latin" leaves "sr_RS" with the modifier
  // "latin".
  name = name.substr(0, name.find('.'));
  if (name.empty() || name == "C" || name == "POSIX") return "";

  std::vector<std::string> parts;
  // Splits on '_' or '-': "de-AT" gives "de" and "AT". The first part becomes lower case and later
  // parts upper case, then a four-letter alphabetic part becomes title case, so "sr_latn_rs" gives
  // "sr", "Latn", "RS".
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t end = std::min(name.find_first_of("_-", start), name.size());
    std::string part(name.substr(start, end - start));
    for (char& c : part) c = parts.empty() ? Lower(c) : Upper(c);
    if (!parts.empty() && part.size() == 4 && IsAlpha(part)) {
      for (std::size_t i = 1; i < 4; ++i) part[i] = Lower(part[i]);
    }
    parts.push_back(std::move(part));
    start = end + 1;
  }
  // A script modifier is inserted only when the name has no script part: "sr_RS@latin" becomes
  // "sr_Latn_RS".
  const bool has_script = parts.size() > 1 && parts[1].size() == 4 && IsAlpha(parts[1]);
  const std::pair<std::string_view, const char*> scripts[] = {
      {"latin", "Latn"}, {"cyrillic", "Cyrl"}, {"devanagari", "Deva"}};
  for (const auto& [word, script] : scripts) {
    if (modifier == word && !has_script) parts.insert(parts.begin() + 1, script);
  }
  std::string id;
  for (const std::string& part : parts) id += (id.empty() ? "" : "_") + part;
  return id;
}

void AppendNumber(std::string& out, int value, std::size_t min_digits,
                  const TDateFormats& formats) {
  char buffer[16];
  const std::string_view digits(
      buffer, std::to_chars(buffer, buffer + sizeof buffer, std::abs(value)).ptr - buffer);
  // Pads to min_digits with zeros, so 7 with 2 gives "07". The sign is dropped through std::abs.
  const std::size_t zeros = digits.size() < min_digits ? min_digits - digits.size() : 0;
  // Only a table of exactly ten digits is used; a table of any other size gives ASCII digits.
  if (formats.Digits.size() != 10) {
    out.append(zeros, '0');
    out += digits;
    return;
  }
  for (std::size_t i = 0; i < zeros; ++i) out += formats.Digits[0];
  for (char d : digits) out += formats.Digits[static_cast<std::size_t>(d - '0')];
}

std::string_view DayPeriod(const classlib::DateTimeParts& t, const TDateFormats& formats) {
  // Entry 24 is used only at noon exactly; 12:00:01 takes entry 12.
  if (formats.DayPeriods.size() != 25) return t.hour < 12 ? "AM" : "PM";
  if (t.hour == 12 && t.minute == 0 && t.second == 0) return formats.DayPeriods[24];
  return formats.DayPeriods[static_cast<std::size_t>(t.hour)];
}

void AppendField(std::string& out, char letter, std::size_t count, const classlib::DateTimeParts& t,
                 const TDateFormats& formats) {
  const auto number = [&](int value) { AppendNumber(out, value, count, formats); };
  // Years up to 0 count back from 1, so 0 gives 1 and -5 gives 6.
  const int year_of_era = t.year > 0 ? t.year : 1 - t.year;
  switch (letter) {
    case 'y':
      // "yy" keeps the last two digits, so 2005 gives "05". Other counts pad to the count, so
      // "yyyy" writes 987 as "0987".
      if (count == 2) {
        AppendNumber(out, year_of_era % 100, 2, formats);
      } else {
        number(year_of_era);
      }
      break;
    case 'M':
    case 'L':
      // A twelve-name table replaces a run of M or L of any length with the name.
      if (formats.Months.size() == 12) {
        out += formats.Months[static_cast<std::size_t>(t.month - 1)];
      } else {
        number(t.month);
      }
      break;
    case 'd':
      number(t.day);
      break;
    case 'H':
      number(t.hour);
      break;
    case 'k':
      number(t.hour == 0 ? 24 : t.hour);
      break;
    case 'h':
      number(t.hour % 12 == 0 ? 12 : t.hour % 12);
      break;
    case 'K':
      number(t.hour % 12);
      break;
    case 'm':
      number(t.minute);
      break;
    case 's':
      number(t.second);
      break;
    case 'a':
    case 'b':
    case 'B':
      out += DayPeriod(t, formats);
      break;
    default:
      // Letters without a field, such as "EEEE", are copied as they stand.
      out.append(count, letter);
  }
}

// Appends `pattern` filled with the fields of t.
void AppendFormat(std::string& out, std::string_view pattern, const classlib::DateTimeParts& t,
                  const TDateFormats& formats) {
  bool quoted = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    // Two quotes write one quote. A single quote only toggles quoted mode.
    if (c == '\'') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        out += '\'';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
      continue;
    }
    // Inside quotes, letters are copied rather than taken as fields.
    if (quoted || !IsAlpha(std::string_view(&c, 1))) {
      out += c;
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < pattern.size() && pattern[j] == c) ++j;
    AppendField(out, c, j - i, t, formats);
    i = j;
  }
}

}  // namespace

TDateFormats DateFormatsFor(std::string_view locale_name) {
  std::string id = IcuLocaleId(locale_name);
  // Falls back one part at a time: "sr_Latn_RS", then "sr_Latn", then "sr", then the C formats.
  while (!id.empty()) {
    if (const std::optional<TLocalePatterns> found = FindLocalePatterns(id)) {
      TDateFormats formats;
      formats.ShortDate = found->ShortDate;
      // LongTime takes the medium time pattern, which includes seconds.
      formats.LongTime = found->MediumTime;
      formats.DayPeriods.assign(found->DayPeriods.begin(), found->DayPeriods.end());
      formats.Digits.assign(found->Digits.begin(), found->Digits.end());
      formats.Months.assign(found->Months.begin(), found->Months.end());
      return formats;
    }
    const std::size_t cut = id.rfind('_');
    id.resize(cut == std::string::npos ? 0 : cut);
  }
  return CFormats();
}

std::string DateTimeText(classlib::TDateTime value, const TDateFormats& formats) {
  const classlib::DateTimeParts parts = classlib::DecodeDateTime(value);
  if (!parts.valid) return "";
  std::string text;
  text.reserve(32);  // a date and a time in any locale's digits, mostly
  AppendFormat(text, formats.ShortDate, parts, formats);
  // A time of exactly midnight, milliseconds included, writes the date alone.
  if (parts.hour || parts.minute || parts.second || parts.msec) {
    text += ' ';
    AppendFormat(text, formats.LongTime, parts, formats);
  }
  return text;
}

std::string ShortTimeText(classlib::TDateTime value, const TDateFormats& formats) {
  const classlib::DateTimeParts parts = classlib::DecodeDateTime(value);
  if (!parts.valid) return "";
  // The seconds field goes with the separator before it.
  std::string pattern = formats.LongTime;
  // Removes the first run of s together with the non-letter, non-quote characters before it, so
  // "HH:mm:ss" becomes "HH:mm". A pattern without s is used unchanged.
  if (const std::size_t s = pattern.find('s'); s != std::string::npos) {
    std::size_t end = s;
    while (end < pattern.size() && pattern[end] == 's') ++end;
    std::size_t start = s;
    while (start > 0 && !IsAlpha(pattern.substr(start - 1, 1)) && pattern[start - 1] != '\'')
      --start;
    pattern.erase(start, end - start);
  }
  std::string text;
  AppendFormat(text, pattern, parts, formats);
  return text;
}

}  // namespace evlora
