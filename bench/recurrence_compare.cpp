// The occurrences of a repeating event, listed by vcal::Occurrences and by
// libical's recurrence iterator on the same rule and range: a daily rule over
// ten years and a monthly BYSETPOS rule over a hundred. Prints per rule the
// best of several runs of each, in microseconds, and their ratio.
//   bench_recurrence_compare [RUNS]
#include <libical/ical.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "vCal/Recurrence.h"
#include "vCal/vCal.h"

namespace {

struct Row {
  const char* name;
  const char* rule;
  int years;
};

double Seconds(std::chrono::steady_clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

template <class F>
double Best(int runs, F&& work, std::size_t& found) {
  double best = 1e9;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    found = work();
    best = std::min(best, Seconds(std::chrono::steady_clock::now() - t0));
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 50;
  const Row rows[] = {
      {"daily, ten years", "FREQ=DAILY", 10},
      {"monthly BYSETPOS, a hundred years", "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1", 100},
  };
  std::printf("%-36s %10s %10s %8s %6s\n", "rule", "evlora_us", "libical_us", "ratio", "count");
  for (const Row& row : rows) {
    vcal::TvCalendar calendar(nullptr);
    vcal::TvEvent& event = calendar.vEvents().Add();
    event.SetDTStart(classlib::EncodeDate(2024, 1, 1) + classlib::EncodeTime(9, 0, 0));
    event.SetRecurrency(row.rule);
    const classlib::TDateTime to = classlib::EncodeDate(2024 + row.years, 1, 1);
    std::size_t ours_count = 0, theirs_count = 0;
    const double ours = Best(
        runs, [&] { return vcal::Occurrences(event, 0, to, static_cast<std::size_t>(-1)).size(); },
        ours_count);

    const double theirs = Best(
        runs,
        [&] {
          icalrecurrencetype recur = icalrecurrencetype_from_string(row.rule);
          icaltimetype start = icaltime_from_string("20240101T090000");
          icaltimetype end =
              icaltime_from_string((std::to_string(2024 + row.years) + "0101T000000").c_str());
          icalrecur_iterator* it = icalrecur_iterator_new(recur, start);
          std::size_t n = 0;
          for (icaltimetype t = icalrecur_iterator_next(it); !icaltime_is_null_time(t);
               t = icalrecur_iterator_next(it)) {
            if (icaltime_compare(t, end) > 0) break;
            ++n;
          }
          icalrecur_iterator_free(it);
          return n;
        },
        theirs_count);
    std::printf("%-36s %10.1f %10.1f %8.2f %6zu/%zu\n", row.name, ours * 1e6, theirs * 1e6,
                ours / theirs, ours_count, theirs_count);
  }
  return 0;
}
