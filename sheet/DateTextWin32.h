// The user's date formats on Windows: the regional settings' short date and
// long time (GetLocaleInfoEx), in the pattern letters of TDateFormats.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sheet/DateText.h"

namespace evlora {

// The formats for a Windows short-date and time picture ("dd.MM.yyyy",
// "h:mm:ss tt"): d, dd, M, MM, y, yy, yyyy, h, hh, H, HH, m, mm, s, ss and
// quoted text as the pictures mean them; MMM and MMMM write `month_names`
// (1..12); t and tt write the first letter or the whole of `am` before noon
// and `pm` from noon on; the era (g, gg) is left out. A one-letter year (y)
// is written with two digits.
TDateFormats DateFormatsFromWindows(std::string_view short_date, std::string_view long_time,
                                    std::string_view am, std::string_view pm,
                                    const std::vector<std::string>& month_names);

}  // namespace evlora
