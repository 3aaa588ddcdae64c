// The command line of a run: options, their values and the joined text.
#pragma once

#include <string>
#include <vector>

namespace evlora {

struct TRunOptions {
  std::string InputPath;   // "-From:", at most 200 UTF-16 units
  std::string OutputPath;  // "-To:", at most 200 UTF-16 units
  bool OverWrite = false;  // "-OverWrite:Yes"
  bool NoCredit = false;   // "-NoCredit:Yes"
  bool Quiet = false;      // "-Quiet:Yes"
  std::string Joined;      // every parameter, each after one space
};

// Option names match in any ASCII letter case; a later path replaces an
// earlier one (also with an empty one); a flag is switched on when the first
// three characters of its value are "YES" in any case, and never off again.
// Parameters that are no option only count in the joined text.
TRunOptions ParseOptions(const std::vector<std::string>& params);

}  // namespace evlora
