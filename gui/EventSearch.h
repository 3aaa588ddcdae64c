// What typing in the event chooser matches: text folded to lower case without
// accents, found in any part of an event's title, place or organizer.
#pragma once

#include <string>
#include <string_view>

#include "gui/Backend.h"

namespace gui {

// UTF-8 `text` in lower case with the accents of Latin letters removed
// (é→e, ø→o, æ→ae, ß→ss; Latin-1 and Latin Extended-A, and combining accents
// dropped). Other characters, and bytes that are no UTF-8, stay as they are.
std::string SearchKey(std::string_view text);

// Whether `key` (a SearchKey) is part of the row's title, place or organizer;
// an empty key matches every row.
bool RowMatches(const TChoiceRow& row, std::string_view key);

}  // namespace gui
