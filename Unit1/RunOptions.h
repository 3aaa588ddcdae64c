// The command line of a run: options, their values and the joined text.
#pragma once

#include <string>
#include <string_view>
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
  std::string Event{};     // "-Event:", the whole value: a number from 1, or "All"
  bool List = false;       // "-List:Yes": the events one per line, no sheet
  bool Details = false;    // "-Details:Yes": the invitation's details on the sheet
  // Parameters of the form -Name:value whose name is no option, in order.
  std::vector<std::string> Unknown{};
};

// Which events a sheet shows: "-Event:" unset gives the first.
struct TEventChoice {
  bool All = false;  // "-Event:All", any case
  int Number = 1;    // 1-based; 0 for a value that names no event
};
TEventChoice ChooseEvent(const TRunOptions& options);

// "-Name:" (the dash and the colon included) for a parameter of the option
// form -Name:value, the name of ASCII letters; empty for any other parameter.
std::string OptionName(std::string_view p);

// Option names match in any ASCII letter case; a later path replaces an
// earlier one (also with an empty one); a flag is switched on when the first
// three characters of its value are "YES" in any case, and never off again;
// LocalTime is switched off, for good, by the value "NO" in any case.
// Parameters that are no option only count in the joined text; those of the
// option form are also listed in Unknown.
TRunOptions ParseOptions(const std::vector<std::string>& params);

}  // namespace evlora
