#include "Unit1/RunOptions.h"

#include <string_view>

#include "classlib/Utf8.h"

namespace evlora {
namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool HasOption(std::string_view p, std::string_view upper_name) {
  if (p.size() < upper_name.size()) return false;
  for (std::size_t i = 0; i < upper_name.size(); ++i) {
    if (UpperAscii(p[i]) != upper_name[i]) return false;
  }
  return true;
}

// The value after the option name, cut to `count` UTF-16 units.
std::string Value(std::string_view p, std::string_view name, int count) {
  return std::string(classlib::Utf16Copy(p, static_cast<long long>(name.size()) + 1, count));
}

// Whether the first three characters of the value, upper-cased, are `word`.
bool ValueIs(std::string_view p, std::string_view name, std::string_view word) {
  std::string value = Value(p, name, 3);
  for (char& c : value) c = UpperAscii(c);
  return value == word;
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
