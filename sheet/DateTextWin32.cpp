#include "sheet/DateTextWin32.h"

#include <windows.h>

#include "classlib/WideText.h"

namespace evlora {
namespace {

// Appends a run of `count` letters `c` of a Windows picture in the letters of
// TDateFormats.
void TranslateRun(char c, std::size_t count, std::string& out, bool& month_names_used,
                  bool& one_letter_period) {
  switch (c) {
    case 'y':
      out += count == 2 || count == 1 ? "yy" : "yyyy";
      break;
    case 'M':
      if (count >= 3) month_names_used = true;
      out += count >= 3 ? "MMM" : std::string(count, 'M');
      break;
    case 'd':
    case 'h':
    case 'H':
    case 'm':
    case 's':
      out.append(std::min<std::size_t>(count, 2), c);
      break;
    case 't':
      one_letter_period = count == 1;
      out += 'a';
      break;
    case 'g':
      break;  // the era
    default:
      // Any other letter is text to Windows: quoted, so that it stays text.
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        out += '\'';
        out.append(count, c);
        out += '\'';
      } else {
        out.append(count, c);
      }
  }
}

// A Windows picture in the letters of TDateFormats; month_names_used is set
// when it writes month names.
std::string Translate(std::string_view picture, bool& month_names_used, bool& one_letter_period) {
  std::string out;
  for (std::size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '\'') {  // quoted text, copied with its quotes
      const std::size_t end = picture.find('\'', i + 1);
      const std::size_t stop = end == std::string_view::npos ? picture.size() : end + 1;
      out.append(picture.substr(i, stop - i));
      i = stop;
      continue;
    }
    std::size_t j = i;
    while (j < picture.size() && picture[j] == c) ++j;
    TranslateRun(c, j - i, out, month_names_used, one_letter_period);
    i = j;
  }
  return out;
}

std::string LocaleText(LCTYPE type) {
  wchar_t buffer[128];
  const int n = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
  return n > 1 ? classlib::Narrow(std::wstring_view(buffer, static_cast<std::size_t>(n - 1))) : "";
}

}  // namespace

TDateFormats DateFormatsFromWindows(std::string_view short_date, std::string_view long_time,
                                    std::string_view am, std::string_view pm,
                                    const std::vector<std::string>& month_names) {
  TDateFormats formats;
  bool names = false, one_letter = false;
  formats.ShortDate = Translate(short_date, names, one_letter);
  formats.LongTime = Translate(long_time, names, one_letter);
  if (names && month_names.size() == 12) formats.Months = month_names;
  // The day-period field writes the designators; a one-letter field their
  // first letters.
  const auto designator = [one_letter](std::string_view text) {
    if (!one_letter || text.empty()) return std::string(text);
    std::size_t length = 1;  // one character, however many bytes it takes
    while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
      ++length;
    return std::string(text.substr(0, length));
  };
  for (int hour = 0; hour < 24; ++hour)
    formats.DayPeriods.push_back(designator(hour < 12 ? am : pm));
  formats.DayPeriods.push_back(designator(pm));  // noon
  return formats;
}

TDateFormats LocaleDateFormats() {
  std::vector<std::string> months;
  for (LCTYPE m = LOCALE_SABBREVMONTHNAME1; m <= LOCALE_SABBREVMONTHNAME12; ++m)
    months.push_back(LocaleText(m));
  return DateFormatsFromWindows(LocaleText(LOCALE_SSHORTDATE), LocaleText(LOCALE_STIMEFORMAT),
                                LocaleText(LOCALE_S1159), LocaleText(LOCALE_S2359), months);
}

}  // namespace evlora
