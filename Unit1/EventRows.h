// The events of a calendar as the event chooser and the Event menu list
// them: in order of start at the reader's clock, each row showing the start
// as the sheet's Start line does.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "classlib/DateTime.h"
#include "gui/Backend.h"
#include "sheet/DateText.h"
#include "sheet/EventSheet.h"

namespace vcal {
class TvCalendar;
}

namespace evlora {

struct TEventRows {
  // Events with a start by that start (as the sheet shows it: at the
  // reader's clock, or as written without local times), equal starts in
  // file order; then the events without a start, in file order.
  std::vector<gui::TChoiceRow> Rows;
  std::vector<int> Numbers;                 // each row's event, from 1
  std::vector<classlib::TDateTime> Starts;  // each row's start; 0 without one
  std::size_t Dated = 0;                    // the rows [0, Dated) have a start
};

// The rows of every event of `calendar`, every start converted in one batch.
// left_out is empty or holds an entry for each event: a start the load left
// out shows no date and counts as none.
TEventRows EventRows(const vcal::TvCalendar& calendar, const TDateFormats& formats, bool local_time,
                     std::span<const TLeftOut> left_out = {});

// The rows the Event menu lists: at most `count` of them, those whose starts
// are nearest `now` (at the reader's clock), in row order. Rows without a
// start come in only when fewer than `count` have one.
std::vector<std::size_t> NearestRows(const TEventRows& rows, classlib::TDateTime now,
                                     std::size_t count);

// A row as the Event menu names it: date and time, then the title cut to a
// menu's width; "&" doubled, as the menu would take it for an access key.
std::string RowMenuText(const gui::TChoiceRow& row);

// The reader's clock now, as the sheet's times are shown.
classlib::TDateTime ReaderNow();

}  // namespace evlora
