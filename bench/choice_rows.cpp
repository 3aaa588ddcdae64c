// Loads a calendar as the window does and makes the rows of its event
// chooser and Event menu: what the window adds to showing the first event.
//   bench_choice_rows FILE
#include <cstdio>
#include <exception>

#include "Unit1/EventRows.h"
#include "Unit1/RunFlow.h"
#include "vCal/vCal.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  try {
    vcal::TvCalendar calendar(nullptr);
    std::vector<vcal::TvLoadProblem> problems;
    if (const auto stop = evlora::LoadCalendar(argv[1], calendar, problems)) {
      std::fprintf(stderr, "%s\n", stop->Message.c_str());
      return 1;
    }
    const evlora::TEventRows rows = evlora::EventRows(
        calendar, evlora::LocaleDateFormats(), true, evlora::LeftOutOfEvents(calendar, problems));
    const auto menu = evlora::NearestRows(rows, evlora::ReaderNow(), 20);
    std::printf("%zu rows, %zu in the menu, first %s\n", rows.Rows.size(), menu.size(),
                rows.Rows.empty() ? "-" : rows.Rows.front().When.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
