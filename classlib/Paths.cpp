// Path arithmetic on text alone, the same on every system.
#include <algorithm>
#include <vector>

#include "classlib/Files.h"

namespace classlib {
namespace {

// The names joined by "/", after a "/" when rooted; with a "/" at the end
// when trailing, except after ".."; "." for no name at all.
std::string JoinNames(const std::vector<std::string_view>& names, bool rooted, bool trailing) {
  std::string out = rooted ? "/" : "";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += '/';
    out.append(names[i]);
  }
  if (trailing && !names.empty() && names.back() != "..") out += '/';
  if (out.empty()) return std::string(1, '.');
  return out;
}

}  // namespace

std::string LexicallyNormal(std::string_view path) {
  if (path.empty()) return {};
  const bool rooted = path.front() == '/';
  std::vector<std::string_view> names;  // what stays of the path's names
  bool trailing = false;                // the result ends in a separator (its last name is empty)
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view name = path.substr(start, slash - start);
    const bool last = slash == path.size();
    start = slash + 1;
    if (name.empty()) {  // a doubled or a final separator
      if (last && !names.empty()) trailing = true;
      continue;
    }
    trailing = false;
    if (name == ".") {
      trailing = !names.empty() || rooted;  // "a/." is "a/"
      continue;
    }
    if (name == "..") {
      if (!names.empty() && names.back() != "..") {
        names.pop_back();
        trailing = !names.empty() || rooted;  // "a/b/.." is "a/"
        continue;
      }
      if (rooted) continue;  // nothing above the root
    }
    names.push_back(name);
  }
  return JoinNames(names, rooted, trailing);
}

}  // namespace classlib
