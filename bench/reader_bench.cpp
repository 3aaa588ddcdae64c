// The reader on a whole calendar file, next to the memchr splitter baseline.
//   bench_reader [benchmark flags] FILE
#include "bench_common.h"
#include "vCal/vCal.h"

namespace {

// Every event's start and summary, as a program that shows them would touch.
double Touch(const vcal::TvCalendar& calendar) {
  double sum = 0;
  const vcal::TvEventCollection& events = calendar.vEvents();
  for (int i = 0; i < events.Count(); ++i)
    sum += events[i].DTStart() + static_cast<double>(events[i].Summary().size());
  return sum;
}

// LoadFromStream from a memory stream over text, made outside the timing.
void RegisterFromMemory(const char* name, std::string text) {
  benchmark::RegisterBenchmark(name, [text = std::move(text)](benchmark::State& state) {
    for (auto _ : state) {
      state.PauseTiming();
      classlib::TMemoryStream stream(text);
      state.ResumeTiming();
      vcal::TvCalendar calendar(nullptr);
      calendar.LoadFromStream(stream);
      benchmark::DoNotOptimize(Touch(calendar));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
  })->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = bench::InputFile(argc, argv);
  const std::string text = bench::ReadFile(path);
  const auto bytes = static_cast<std::int64_t>(text.size());

  const auto load = [&path] {
    vcal::TvCalendar calendar(nullptr);
    calendar.LoadFromFile(path);
    return Touch(calendar);
  };
  bench::RegisterSplitter(path, text.size());
  benchmark::RegisterBenchmark("Reader/LoadFromFile", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(load());
    state.SetBytesProcessed(state.iterations() * bytes);
  })->Unit(benchmark::kMillisecond);
  // Both sides warm: the splitter reuses its buffers, the reader a heap that
  // keeps what the previous load freed; one untimed load faults it in.
  bench::RegisterWarmSplitter(path, text.size());
  benchmark::RegisterBenchmark("Reader/LoadFromFile/warm", [&](benchmark::State& state) {
    const bench::WarmHeap heap;
    benchmark::DoNotOptimize(load());
    for (auto _ : state) benchmark::DoNotOptimize(load());
    state.SetBytesProcessed(state.iterations() * bytes);
  })->Unit(benchmark::kMillisecond);
  RegisterFromMemory("Reader/LoadFromStream/memory", text);
  // Text with one invalid byte at its end: read through once and dropped.
  RegisterFromMemory("Reader/LoadFromStream/invalid-utf8", text + '\xFF');

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
