// The command line of a run: options, their values and the joined text.
#pragma once

#include <string>
#include <vector>

namespace evlora {

struct TRunOptions {
  std::string InputPath;   // "-From:", the whole value
  std::string OutputPath;  // "-To:", the whole value
  bool OverWrite = false;  // "-OverWrite:Yes"
  bool NoCredit = false;   // "-NoCredit:Yes"
  bool Quiet = false;      // "-Quiet:Yes"
  std::string Joined;      // every parameter, each after one space
  bool LocalTime = true;   // "-LocalTime:No" switches it off: times as written
};

// Option names match in any ASCII letter case; a later path replaces an
// earlier one (also with an empty one); a flag is switched on when the first
// three characters of its value are "YES" in any case, and never off again;
// LocalTime is switched off, for good, by the value "NO" in any case.
// Parameters that are no option only count in the joined text.
TRunOptions ParseOptions(const std::vector<std::string>& params);

}  // namespace evlora
