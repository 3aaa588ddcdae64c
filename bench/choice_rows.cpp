// Loads a calendar as the window does and makes the rows of its event
// chooser and Event menu: what the window adds to showing the first event.
// With --load-only it loads the calendar alone, the part to subtract.
//   bench_choice_rows [--load-only] FILE
#include <cstdio>
#include <exception>
#include <string_view>

#include "Unit1/EventRows.h"
#include "Unit1/RunFlow.h"
#include "vCal/vCal.h"

int main(int argc, char** argv) {
  const bool load_only = argc == 3 && std::string_view(argv[1]) == "--load-only";
  if (argc != 2 && !load_only) {
    std::fprintf(stderr, "usage: %s [--load-only] FILE\n", argv[0]);
    return 2;
  }
  const char* const file = argv[argc - 1];
  try {
    vcal::TvCalendar calendar(nullptr);
    std::vector<vcal::TvLoadProblem> problems;
    if (const auto stop = evlora::LoadCalendar(file, calendar, problems)) {
      std::fprintf(stderr, "%s\n", stop->Message.c_str());
      return 1;
    }
    if (load_only) {
      std::printf("%d events\n", calendar.vEvents().Count());
      return 0;
    }
    const evlora::TEventRows rows = evlora::EventRows(calendar, evlora::LocaleDateFormats(), true,
                                                      evlora::LeftOutOfEvents(calendar, problems));
    const auto menu = evlora::NearestRows(rows, evlora::ReaderNow(), 20);
    std::printf("%zu rows, %zu in the menu, first %s\n", rows.Rows.size(), menu.size(),
                rows.Rows.empty() ? "-" : rows.Rows.front().When.c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
