// Helpers shared by the Google Benchmark programs: the input file named on the
// command line, the memchr line splitter as an in-process baseline (cold and
// warm), and a heap that keeps what is freed.
#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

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

// While it lives, malloc keeps what is freed for the next request: blocks up
// to 32 MB (the largest mmap threshold malloc takes) come from the heap and
// the heap is not trimmed. The warm benchmarks use it so that their
// repetitions are not a count of page faults; the thresholds of InputFile
// are restored and the heap trimmed afterwards.
class WarmHeap {
 public:
  WarmHeap() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
  }
  ~WarmHeap() {
    mallopt(M_MMAP_THRESHOLD, kThreshold);
    mallopt(M_TRIM_THRESHOLD, kThreshold);
    malloc_trim(0);
  }
  WarmHeap(const WarmHeap&) = delete;
  WarmHeap& operator=(const WarmHeap&) = delete;

  static constexpr int kThreshold = 128 * 1024;
};

// The splitter with its buffers warm: the file is read into the same string
// and the views kept in the same vector every time, after one untimed pass
// that faults them in, as the reader's repetitions reuse its heap.
inline void RegisterWarmSplitter(const std::string& path, std::size_t bytes) {
  benchmark::RegisterBenchmark("Splitter/warm", [path, bytes](benchmark::State& state) {
    std::string text;
    std::vector<std::string_view> lines;
    ReadFileInto(path, text);
    SplitLinesInto(text, lines);
    for (auto _ : state) {
      ReadFileInto(path, text);
      SplitLinesInto(text, lines);
      benchmark::DoNotOptimize(lines.size());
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
  mallopt(M_MMAP_THRESHOLD, WarmHeap::kThreshold);
  mallopt(M_TRIM_THRESHOLD, WarmHeap::kThreshold);
  benchmark::Initialize(&argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s [benchmark flags] FILE\n", argv[0]);
    std::exit(2);
  }
  return argv[1];
}

}  // namespace bench
