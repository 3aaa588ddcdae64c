// The event chooser of the Windows window (Windows builds only).
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "gui/Backend.h"

namespace gui {

// A modal dialog owned by `owner`: a search field that has the focus over a
// list of `rows` (start, title, place) in their order. Typing filters the
// list (RowMatches); Up, Down, PgUp and PgDn in the field move in it; Enter
// or a double click chooses, Esc cancels. The index into `rows` of the row
// chosen (with an empty field and none selected, the first shown); nullopt
// when cancelled.
std::optional<std::size_t> EventChooser(HWND owner, std::string_view caption,
                                        const std::vector<TChoiceRow>& rows);

}  // namespace gui
