// Helpers shared by the Google Benchmark programs: the input file named on the
// command line, and the memchr line splitter as an in-process baseline.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "input.h"

namespace bench {

// Reads the file into a fresh string and splits it, as bench_splitter does.
inline void RegisterSplitter(const std::string& path, std::size_t bytes) {
  benchmark::RegisterBenchmark("Splitter/file", [path, bytes](benchmark::State& state) {
    for (auto _ : state) {
      const std::string text = ReadFile(path);
      benchmark::DoNotOptimize(SplitLines(text).size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  })->Unit(benchmark::kMillisecond);
}

// Parses the benchmark flags and returns the input file, the one argument left.
// malloc's thresholds are fixed at their start-up values: otherwise freeing a
// large block raises them, the heap keeps what one benchmark freed, and the
// next one gets memory without page faults or not, depending on the order.
// So every repetition allocates as a fresh process does.
inline std::string InputFile(int& argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  mallopt(M_TRIM_THRESHOLD, 128 * 1024);
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s [benchmark flags] FILE\n", argv[0]);
    std::exit(2);
  }
  return argv[1];
}

}  // namespace bench
