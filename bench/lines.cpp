// The line layer alone: a file's bytes in 256 KB pieces cut into lines and
// checked as UTF-8, in two passes (LineSplitter and Utf8Validator, as the
// reader did before) or in the one the reader makes (Utf8LineSplitter,
// leaving NUL bytes out). Prints the lines' total size and the verdict.
//   bench_lines two-pass|one-pass FILE
#include <cstdio>
#include <string>
#include <string_view>

#include "classlib/Lines.h"
#include "classlib/Utf8.h"
#include "classlib/Utf8Lines.h"
#include "input.h"

namespace {

constexpr std::size_t kPiece = std::size_t{1} << 18;

struct Outcome {
  std::size_t line_bytes = 0;
  bool valid = false;
};

[[gnu::noinline]] Outcome TwoPasses(std::string_view text) {
  Outcome o;
  const auto add = [&o](std::string_view line, int) { o.line_bytes += line.size(); };
  classlib::Utf8Validator validator;
  classlib::LineSplitter splitter;
  for (std::size_t i = 0; i < text.size(); i += kPiece) {
    const std::string_view piece = text.substr(i, kPiece);
    validator.Feed(piece);
    splitter.Feed(piece, add);
  }
  splitter.Finish(add);
  o.valid = validator.Finish();
  return o;
}

[[gnu::noinline]] Outcome OnePass(std::string_view text) {
  Outcome o;
  const auto add = [&o](std::string_view line, int) { o.line_bytes += line.size(); };
  classlib::Utf8LineSplitter splitter(true);
  for (std::size_t i = 0; i < text.size(); i += kPiece) splitter.Feed(text.substr(i, kPiece), add);
  splitter.Finish(add);
  o.valid = splitter.Valid();
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc == 3 ? argv[1] : "";
  if (mode != "two-pass" && mode != "one-pass") {
    std::fprintf(stderr, "usage: %s two-pass|one-pass FILE\n", argv[0]);
    return 2;
  }
  const std::string text = bench::ReadFile(argv[2]);
  const Outcome o = mode == "two-pass" ? TwoPasses(text) : OnePass(text);
  std::printf("%zu line bytes, %s\n", o.line_bytes, o.valid ? "UTF-8" : "not UTF-8");
  return 0;
}
