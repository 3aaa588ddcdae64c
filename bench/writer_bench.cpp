// The writer on a calendar loaded from a file, next to the memchr splitter
// baseline on the same file.
//   bench_writer [benchmark flags] FILE
#include "bench_common.h"
#include "vCal/vCal.h"

int main(int argc, char** argv) {
  const std::string path = bench::InputFile(argc, argv);
  vcal::TvCalendar calendar(nullptr);
  calendar.LoadFromFile(path);
  const auto file_bytes = bench::ReadFile(path).size();
  const auto written = static_cast<std::int64_t>(calendar.SaveToString().size());

  bench::RegisterSplitter(path, file_bytes);
  benchmark::RegisterBenchmark("Writer/SaveToStream/memory", [&](benchmark::State& state) {
    for (auto _ : state) {
      classlib::TMemoryStream stream;
      calendar.SaveToStream(stream);
      benchmark::DoNotOptimize(stream.DataString().data());
    }
    state.SetBytesProcessed(state.iterations() * written);
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Writer/SaveToString", [&](benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(calendar.SaveToString().size());
    state.SetBytesProcessed(state.iterations() * written);
  })->Unit(benchmark::kMillisecond);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
