// Loads a calendar with LoadFromFile and touches every event's start and
// summary, as a program that shows the events would.
//   bench_load_touch FILE
#include <cstdio>
#include <exception>

#include "vCal/vCal.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  try {
    vcal::TvCalendar calendar(nullptr);
    calendar.LoadFromFile(argv[1]);
    const vcal::TvEventCollection& events = calendar.vEvents();
    double starts = 0;
    std::size_t summary_bytes = 0;
    for (int i = 0; i < events.Count(); ++i) {
      starts += events[i].DTStart();
      summary_bytes += events[i].Summary().size();
    }
    std::printf("%d events, %zu summary bytes, start sum %.3f\n", events.Count(), summary_bytes,
                starts);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
