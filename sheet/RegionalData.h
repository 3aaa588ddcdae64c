// Regional data taken from ICU when the program is built: every locale's short
// date and medium time patterns with the day-period texts and digits they
// need.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace evlora {

struct TLocalePatterns {
  std::string_view ShortDate;   // CLDR pattern, such as "dd.MM.y"
  std::string_view MediumTime;  // CLDR pattern, such as "h:mm:ss a"
  // The text of the day-period field for each hour 0..23, then for noon;
  // empty when the time pattern has no such field.
  std::vector<std::string_view> DayPeriods;
  // The digits 0..9 of the locale's numbering system; empty for ASCII digits.
  std::vector<std::string_view> Digits;
  // The months 1..12 where the date writes them other than in digits (Roman
  // numerals in haw); empty otherwise.
  std::vector<std::string_view> Months;
};

// The patterns of an ICU locale ID ("nb_NO", "sr_Latn_RS", "zh_TW"), matched
// exactly; nullopt for an ID the table does not hold.
std::optional<TLocalePatterns> FindLocalePatterns(std::string_view icu_id);

// Every locale ID the table holds, in byte order.
std::vector<std::string_view> KnownLocales();

}  // namespace evlora
