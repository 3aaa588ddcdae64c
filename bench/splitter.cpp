// The baseline that reading is measured against: reads the whole file into one
// string, finds each '\n' with memchr and keeps every line as a view.
//   bench_splitter FILE
#include <cstdio>

#include "input.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 2;
  }
  const std::string text = bench::ReadFile(argv[1]);
  std::printf("%zu lines\n", bench::SplitLines(text).size());
  return 0;
}
