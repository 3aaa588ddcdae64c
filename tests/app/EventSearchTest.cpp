/*
 * Checks that SearchKey folds text for matching and that RowMatches finds a folded key in a row.
 * Folding lowercases, strips accents, spells some letters as two, and drops combining marks, while
 * signs, other scripts and a cut-off byte pass through unchanged.
 */
#include "gui/EventSearch.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

TEST(SearchKey, FoldsCaseAndAccents) {
  const struct {
    std::string_view text, key;
  } cases[] = {
      {"Styremøte KL. 10", "styremote kl. 10"},
      {"ÆØÅ æøå", "aeoa aeoa"},
      {"Élève Ça Ü Straße", "eleve ca u strasse"},
      {"Łódź Œuvre Ĳssel ſ", "lodz oeuvre ijssel s"},
      {"Þór Ðan ÿ Ÿ", "thor dan y y"},
      {"Cafe\xCC\x81", "cafe"},            // e followed by a combining acute accent
      {"3 × 4 ÷ 2", "3 × 4 ÷ 2"},          // signs are no letters
      {"Москва 東京 €", "Москва 東京 €"},  // other scripts stay as they are
      {"\xC3", "\xC3"},                    // a cut-off sequence stays
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(SearchKey(c.text), c.key);
  }
}

TEST(RowMatches, FindsAnyPartOfTitlePlaceOrOrganizer) {
  // The date in the first field is not searched, so "2026" and "sep" fail. "ase ode" matches
  // because the blank is part of the folded "ase odegard".
  const TChoiceRow row{"man. 7. sep. 2026 10:15", "Forelesning INF1000",
                       "Store auditorium, Blindern", "Åse Ødegård"};
  const struct {
    std::string_view typed;
    bool matches;
  } cases[] = {
      {"", true},         {"inf10", true},       {"FORELESNING", true}, {"blindern", true},
      {"ase ode", true},  {"ødegård", true},     {"2026", false},       {"sep", false},
      {"inf2000", false}, {"auditorium,", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(RowMatches(row, SearchKey(c.typed)), c.matches);
  }
}

}  // namespace
}  // namespace gui
