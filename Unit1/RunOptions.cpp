#include "Unit1/RunOptions.h"

#include <string_view>

#include "classlib/Ascii.h"
#include "classlib/Utf8.h"

namespace evlora {
namespace {

bool HasOption(std::string_view p, std::string_view name) {
  return classlib::StartsWithNoCase(p, name);
}

// The value after the option name, cut to `count` UTF-16 units.
std::string Value(std::string_view p, std::string_view name, int count) {
  return std::string(classlib::Utf16Copy(p, static_cast<long long>(name.size()) + 1, count));
}

// Whether the first three characters of the value, upper-cased, are `word`.
bool ValueIs(std::string_view p, std::string_view name, std::string_view word) {
  return classlib::EqualsNoCase(Value(p, name, 3), word);
}

bool IsYes(std::string_view p, std::string_view name) { return ValueIs(p, name, "YES"); }

constexpr std::string_view kOptionNames[] = {
    "-FROM:",      "-TO:",    "-OVERWRITE:", "-NOCREDIT:", "-QUIET:",
    "-LOCALTIME:", "-EVENT:", "-LIST:",      "-DETAILS:"};

// The options that turn something on with Yes, and what they turn on.
struct TYesOption {
  std::string_view Name;
  bool TRunOptions::*Member;
};
constexpr TYesOption kYesOptions[] = {{"-OVERWRITE:", &TRunOptions::OverWrite},
                                      {"-NOCREDIT:", &TRunOptions::NoCredit},
                                      {"-QUIET:", &TRunOptions::Quiet},
                                      {"-LIST:", &TRunOptions::List},
                                      {"-DETAILS:", &TRunOptions::Details}};

bool IsKnown(std::string_view name) {
  for (const std::string_view known : kOptionNames) {
    if (classlib::EqualsNoCase(name, known)) return true;
  }
  return false;
}

}  // namespace

std::string OptionName(std::string_view p) {
  if (p.size() < 3 || p[0] != '-') return {};
  std::size_t i = 1;
  while (i < p.size() && ((p[i] >= 'A' && p[i] <= 'Z') || (p[i] >= 'a' && p[i] <= 'z'))) ++i;
  if (i == 1 || i == p.size() || p[i] != ':') return {};
  return std::string(p.substr(0, i + 1));
}

TEventChoice ChooseEvent(const TRunOptions& options) {
  const std::string& value = options.Event;
  if (value.empty()) return {};
  if (classlib::EqualsNoCase(value, "ALL")) return {.All = true, .Number = 0};
  // Digits only, at most six of them: more events than that no file holds.
  if (value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos) {
    return {.All = false, .Number = 0};
  }
  return {.All = false, .Number = std::stoi(value)};
}

TRunOptions ParseOptions(const std::vector<std::string>& params) {
  TRunOptions options;
  for (const std::string& p : params) {
    // Paths are taken whole: one cut short would name another file.
    if (HasOption(p, "-FROM:")) options.InputPath = p.substr(6);
    if (HasOption(p, "-TO:")) options.OutputPath = p.substr(4);
    for (const TYesOption& yes : kYesOptions) {
      if (HasOption(p, yes.Name) && IsYes(p, yes.Name)) options.*yes.Member = true;
    }
    if (HasOption(p, "-LOCALTIME:") && ValueIs(p, "-LOCALTIME:", "NO")) options.LocalTime = false;
    if (HasOption(p, "-EVENT:")) options.Event = p.substr(7);
    if (const std::string name = OptionName(p); !name.empty() && !IsKnown(name)) {
      options.Unknown.push_back(p);
    }
    options.Joined += ' ';
    options.Joined += p;
  }
  return options;
}

}  // namespace evlora
