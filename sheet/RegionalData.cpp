/*
 * Looks up locale rows by exact ICU ID and turns their offsets into views of one shared text
 * block. FindLocalePatterns binary-searches the rows by name, then copies out only the day-period,
 * digit and month tables that the row indexes.
 */
#include "sheet/RegionalData.h"

#include <algorithm>
#include <cstdint>

namespace evlora {
namespace {

// Offsets into kText, and rows of the tables below; -1 where a locale needs
// no day periods, digits or month texts.
struct LocaleRow {
  std::uint16_t name, date, time;
  std::int16_t periods, digits, months;
};

#include "RegionalData.inc"

// Reads up to the next NUL, so each text in kText must end with one; the views last as long as
// kText.
std::string_view Text(std::uint16_t offset) { return std::string_view(kText + offset); }

template <class Row, std::size_t N>
const Row* Find(const Row (&rows)[N], std::uint16_t Row::*key, std::string_view name) {
  const Row* end = rows + N;
  // lower_bound needs the rows sorted by key text in byte order, as std::string_view compares
  // them; otherwise present IDs can be missed.
  const Row* found = std::lower_bound(
      rows, end, name, [key](const Row& row, std::string_view n) { return Text(row.*key) < n; });
  return found != end && Text(found->*key) == name ? found : nullptr;
}

template <std::size_t N>
std::vector<std::string_view> Texts(const std::uint16_t (&offsets)[N]) {
  std::vector<std::string_view> texts;
  for (std::uint16_t offset : offsets) texts.push_back(Text(offset));
  return texts;
}

}  // namespace

std::optional<TLocalePatterns> FindLocalePatterns(std::string_view icu_id) {
  const LocaleRow* row = Find(kLocales, &LocaleRow::name, icu_id);
  if (!row) return std::nullopt;
  TLocalePatterns patterns{Text(row->date), Text(row->time), {}, {}, {}};
  // An index of -1 leaves that vector empty.
  if (row->periods >= 0) patterns.DayPeriods = Texts(kDayPeriods[row->periods]);
  if (row->digits >= 0) patterns.Digits = Texts(kDigits[row->digits]);
  if (row->months >= 0) patterns.Months = Texts(kMonths[row->months]);
  return patterns;
}

std::vector<std::string_view> KnownLocales() {
  std::vector<std::string_view> names;
  for (const LocaleRow& row : kLocales) names.push_back(Text(row.name));
  return names;
}

}  // namespace evlora
