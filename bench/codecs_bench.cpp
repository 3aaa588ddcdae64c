// The value codecs and the UTF-8 and line helpers, each on a batch of values
// made here from a fixed seed.
//   bench_codecs [benchmark flags]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "classlib/Lines.h"
#include "classlib/Utf8.h"
#include "vCal/vCal.h"

namespace {

// Values per batch; items processed are iterations times kBatch, so 100 iterations count 102400
// items.
constexpr int kBatch = 1024;

// Words of calendar text, ASCII and not.
const char* const kWords[] = {"møte",   "prosjekt", "budsjett", "kunde",   "Tromsø",
                              "status", "sprint",   "rapport",  "Ålesund", "lunsj",
                              "frist",  "team",     "kvartal",  "☕",       "🚀"};

// One generator with a fixed seed is shared by all batches, so the values of a batch depend on
// which batches were drawn before it.
std::mt19937& Rng() {
  static std::mt19937 rng(42);
  return rng;
}

// Uniform over lo..hi, with both ends included.
int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng()); }

// A sentence of `words` words; with line_breaks, some words are followed by CR LF.
std::string Text(int words, bool line_breaks = false) {
  std::string s;
  for (int i = 0; i < words; ++i) {
    // Between words goes a space, or, with line_breaks, CR LF in about 1 gap of 8 (Pick(0, 7) ==
    // 0).
    if (i) s += line_breaks && Pick(0, 7) == 0 ? "\r\n" : " ";
    s += kWords[Pick(0, std::size(kWords) - 1)];
    // About 1 word in 16 gets an '=' after it, a character that quoted-printable encoding must
    // escape.
    if (Pick(0, 15) == 0) s += '=';
  }
  return s;
}

// Calls make kBatch times; make is any callable that returns a string.
std::vector<std::string> Batch(auto make) {
  std::vector<std::string> values;
  for (int i = 0; i < kBatch; ++i) values.push_back(make());
  return values;
}

std::int64_t TotalBytes(const std::vector<std::string>& values) {
  std::int64_t n = 0;
  for (const auto& v : values) n += static_cast<std::int64_t>(v.size());
  return n;
}

// Runs f on every value of the batch in each iteration.
template <class F>
void Run(benchmark::State& state, const std::vector<std::string>& values, F f) {
  // Each iteration runs f over the whole batch, and DoNotOptimize keeps every result from being
  // optimised away.
  for (auto _ : state)
    for (const auto& v : values) benchmark::DoNotOptimize(f(v));
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.SetBytesProcessed(state.iterations() * TotalBytes(values));
}

// A UTC date-time in basic form: year 2013, month 12, day 10, 9:30:00 gives "20131210T093000Z".
// Days stop at 28, so every month holds them.
std::string VDate() {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02dT%02d%02d%02dZ", Pick(1990, 2040), Pick(1, 12),
                Pick(1, 28), Pick(0, 23), Pick(0, 59), Pick(0, 59));
  return buf;
}

void BM_TextToInt(benchmark::State& state) {
  // The batch is static, so it is made once, on the first run and before the timed loop, and every
  // repetition reuses it.
  static const auto values = Batch([] { return std::to_string(Pick(-100000, 100000)); });
  Run(state, values, [](const std::string& v) { return vcal::TextToInt(v); });
}
BENCHMARK(BM_TextToInt);

void BM_VDateToDateTime(benchmark::State& state) {
  static const auto values = Batch(VDate);
  Run(state, values, [](const std::string& v) { return vcal::VDateToDateTime(v); });
}
BENCHMARK(BM_VDateToDateTime);

void BM_DateTimeToVDate(benchmark::State& state) {
  static const auto values = Batch(VDate);
  // The dates are made before the timed loop, so only DateTimeToVDate is timed; no bytes are
  // reported because the inputs are not strings.
  std::vector<vcal::TDateTime> dates;
  for (const auto& v : values) dates.push_back(vcal::VDateToDateTime(v));
  for (auto _ : state)
    for (const vcal::TDateTime d : dates) benchmark::DoNotOptimize(vcal::DateTimeToVDate(d));
  state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_DateTimeToVDate);

void BM_EncodeQP(benchmark::State& state) {
  static const auto values = Batch([] { return Text(Pick(5, 60), true); });
  Run(state, values, [](const std::string& v) { return vcal::EncodeQP(v); });
}
BENCHMARK(BM_EncodeQP);

void BM_DecodeQP(benchmark::State& state) {
  // DecodeQP is fed what EncodeQP makes of text shaped like the input of BM_EncodeQP.
  static const auto values = Batch([] { return vcal::EncodeQP(Text(Pick(5, 60), true)); });
  Run(state, values, [](const std::string& v) { return vcal::DecodeQP(v); });
}
BENCHMARK(BM_DecodeQP);

void BM_ValueOf(benchmark::State& state) {
  // A property line with parameters, one of them quoted and holding a colon before the real one,
  // and two trailing spaces.
  static const auto values =
      Batch([] { return "SUMMARY;LANGUAGE=nb;X-NOTE=\"a:b\":" + Text(Pick(1, 12)) + "  "; });
  Run(state, values, [](const std::string& v) { return vcal::ValueOf(v); });
}
BENCHMARK(BM_ValueOf);

void BM_StrToCategories(benchmark::State& state) {
  static const char* const kCategories[] = {"MEETING", "business", "PHONE CALL", "Travel",
                                            "Møte",    "SICK DAY", "VACATION"};
  static const auto values = Batch([] {
    std::string s;
    // One to three names, each followed by ';', in mixed case and some with spaces.
    for (int i = Pick(1, 3); i > 0; --i) (s += kCategories[Pick(0, 6)]) += ';';
    return s;
  });
  Run(state, values, [](const std::string& v) { return vcal::StrToCategories(v).Mask(); });
}
BENCHMARK(BM_StrToCategories);

void BM_StrToStatus(benchmark::State& state) {
  static const char* const kStatus[] = {"CONFIRMED", "tentative", "DECLINED", "NEEDS ACTION",
                                        "other"};
  // The values include "other" and a lower-case name.
  static const auto values = Batch([] { return std::string(kStatus[Pick(0, 4)]); });
  Run(state, values, [](const std::string& v) { return vcal::StrToStatus(v); });
}
BENCHMARK(BM_StrToStatus);

void BM_IsValidUtf8(benchmark::State& state) {
  // Text without line breaks.
  static const auto values = Batch([] { return Text(Pick(5, 60)); });
  Run(state, values, [](const std::string& v) { return classlib::IsValidUtf8(v); });
}
BENCHMARK(BM_IsValidUtf8);

void BM_Utf16Length(benchmark::State& state) {
  static const auto values = Batch([] { return Text(Pick(5, 60)); });
  Run(state, values, [](const std::string& v) { return classlib::Utf16Length(v); });
}
BENCHMARK(BM_Utf16Length);

void BM_LastChar(benchmark::State& state) {
  static const auto values = Batch([] { return Text(Pick(1, 12)); });
  Run(state, values, [](const std::string& v) { return vcal::LastChar(v); });
}
BENCHMARK(BM_LastChar);

void BM_ForEachLine(benchmark::State& state) {
  static const auto values = Batch([] { return Text(Pick(20, 200), true); });
  Run(state, values, [](const std::string& v) {
    std::size_t n = 0;
    // Sums the line lengths so that the work of the split is returned and kept.
    classlib::ForEachLine(v, [&](std::string_view line) { n += line.size(); });
    return n;
  });
}
BENCHMARK(BM_ForEachLine);

}  // namespace

// Supplies main, which parses the benchmark flags and runs each registered benchmark.
BENCHMARK_MAIN();
