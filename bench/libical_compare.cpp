// Parses the same bytes with our reader and with libical in one process, each
// followed by a walk over the events' start and summary, and prints each
// run's wall and CPU times and the median ratio.
//   bench_libical_compare [--runs N] FILE        both, taking turns, and the ratio
//   bench_libical_compare --only libical FILE    one parse and walk with libical
//   bench_libical_compare --only evlora FILE     one parse and walk with ours
#include <libical/ical.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "input.h"
#include "vCal/vCal.h"

namespace {

struct Walk {
  int events = 0;
  double starts = 0;
  std::size_t summary_bytes = 0;
};

// The stream is made beforehand, as libical is given the bytes in place.
Walk Ours(classlib::TMemoryStream& stream) {
  stream.SetPosition(0);
  vcal::TvCalendar calendar(nullptr);
  calendar.LoadFromStream(stream);
  Walk w;
  const vcal::TvEventCollection& events = calendar.vEvents();
  for (int i = 0; i < events.Count(); ++i) {
    ++w.events;
    w.starts += events[i].DTStart();
    w.summary_bytes += events[i].Summary().size();
  }
  return w;
}

Walk Libical(const std::string& text) {
  icalcomponent* root = icalparser_parse_string(text.c_str());
  Walk w;
  if (!root) return w;
  for (icalcomponent* e = icalcomponent_get_first_component(root, ICAL_VEVENT_COMPONENT); e;
       e = icalcomponent_get_next_component(root, ICAL_VEVENT_COMPONENT)) {
    ++w.events;
    const icaltimetype start = icalcomponent_get_dtstart(e);
    w.starts += start.year * 10000.0 + start.month * 100 + start.day;
    if (const char* summary = icalcomponent_get_summary(e)) w.summary_bytes += std::strlen(summary);
  }
  icalcomponent_free(root);
  return w;
}

// Wall and CPU (user + system) seconds of one call.
struct Times {
  double wall = 0;
  double cpu = 0;
};

template <class F>
Times Measure(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  const std::clock_t c0 = std::clock();
  f();
  const std::chrono::duration<double> dt = std::chrono::steady_clock::now() - t0;
  return {dt.count(), static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC};
}

int Usage(const char* self) {
  std::fprintf(stderr, "usage: %s [--runs N | --only libical|evlora] FILE\n", self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  std::string only;
  int i = 1;
  for (; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--runs") {
      runs = std::max(1, std::atoi(argv[i + 1]));
    } else if (flag == "--only") {
      only = argv[i + 1];
    } else {
      return Usage(argv[0]);
    }
  }
  if (i + 1 != argc || (!only.empty() && only != "libical" && only != "evlora"))
    return Usage(argv[0]);
  const std::string text = bench::ReadFile(argv[i]);

  classlib::TMemoryStream stream(text);
  if (!only.empty()) {
    const Walk w = only == "libical" ? Libical(text) : Ours(stream);
    std::printf("%s: %d events, %zu summary bytes\n", only.c_str(), w.events, w.summary_bytes);
    return 0;
  }
  // The two take turns, so that a change in the machine's load meets both;
  // each run prints both times, and the ratio is the median over the runs.
  Walk ours, theirs;
  std::vector<double> ratios;
  std::printf("run  evlora wall cpu (s)  libical wall cpu (s)\n");
  for (int run = 1; run <= runs; ++run) {
    const Times t_ours = Measure([&] { ours = Ours(stream); });
    const Times t_libical = Measure([&] { theirs = Libical(text); });
    std::printf("run %d %.4f %.4f %.4f %.4f\n", run, t_ours.wall, t_ours.cpu, t_libical.wall,
                t_libical.cpu);
    ratios.push_back(t_libical.wall / t_ours.wall);
  }
  std::printf("events: evlora %d, libical %d\n", ours.events, theirs.events);
  std::sort(ratios.begin(), ratios.end());
  const std::size_t n = ratios.size();
  std::printf("ratio libical/evlora: %.2f\n", (ratios[(n - 1) / 2] + ratios[n / 2]) / 2);
  return 0;
}
