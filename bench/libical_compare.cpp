// Parses a file's bytes, held in memory, with our reader or with libical,
// each followed by a walk over the events' start and summary. Each reader is
// run in a process of its own, so that neither works in a heap the other
// has just filled and freed.
//   bench_libical_compare --only libical|evlora FILE          one parse and walk
//   bench_libical_compare --only libical|evlora --runs N FILE one untimed parse,
//       then N timed ones, each printed as "run K NAME WALL CPU" (seconds)
#include <libical/ical.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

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
  std::fprintf(stderr, "usage: %s --only libical|evlora [--runs N] FILE\n", self);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 0;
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
  if (i + 1 != argc || (only != "libical" && only != "evlora")) return Usage(argv[0]);
  const std::string text = bench::ReadFile(argv[i]);

  classlib::TMemoryStream stream(text);
  const auto parse = [&] { return only == "libical" ? Libical(text) : Ours(stream); };
  // The untimed parse leaves the heap as warm as the runs after it find it.
  Walk w = parse();
  for (int run = 1; run <= runs; ++run) {
    const Times t = Measure([&] { w = parse(); });
    std::printf("run %d %s %.4f %.4f\n", run, only.c_str(), t.wall, t.cpu);
  }
  std::printf("%s: %d events, %zu summary bytes\n", only.c_str(), w.events, w.summary_bytes);
  return 0;
}
