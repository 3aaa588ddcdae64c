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

}  // namespace

TRunOptions ParseOptions(const std::vector<std::string>& params) {
  TRunOptions options;
  for (const std::string& p : params) {
    // Paths are taken whole: one cut short would name another file.
    if (HasOption(p, "-FROM:")) options.InputPath = p.substr(6);
    if (HasOption(p, "-TO:")) options.OutputPath = p.substr(4);
    if (HasOption(p, "-OVERWRITE:") && IsYes(p, "-OVERWRITE:")) options.OverWrite = true;
    if (HasOption(p, "-NOCREDIT:") && IsYes(p, "-NOCREDIT:")) options.NoCredit = true;
    if (HasOption(p, "-QUIET:") && IsYes(p, "-QUIET:")) options.Quiet = true;
    if (HasOption(p, "-LOCALTIME:") && ValueIs(p, "-LOCALTIME:", "NO")) options.LocalTime = false;
    options.Joined += ' ';
    options.Joined += p;
  }
  return options;
}

}  // namespace evlora
