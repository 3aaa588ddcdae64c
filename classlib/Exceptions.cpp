/*
 * Builds the exact message texts that the error classes carry as what(), and the operating
 * system's text for an errno value.
 */
#include "classlib/Exceptions.h"

#include <cstring>

namespace classlib {
namespace msg {

// std::to_string keeps the sign, so an index of -1 gives "List index out of bounds (-1)".
std::string ListIndexOutOfBounds(long long index) {
  return "List index out of bounds (" + std::to_string(index) + ")";
}

std::string CannotAssign(std::string_view source_class, std::string_view target_class) {
  std::string m = "Cannot assign a ";
  m.append(source_class).append(" to a ").append(target_class);
  return m;
}

// The quote closes before the ". " separator: path "/x" and reason "R" give Cannot open file "/x".
// R
std::string CannotOpenFile(std::string_view full_path, std::string_view reason) {
  std::string m = "Cannot open file \"";
  m.append(full_path).append("\". ").append(reason);
  return m;
}

std::string CannotCreateFile(std::string_view full_path, std::string_view reason) {
  std::string m = "Cannot create file \"";
  m.append(full_path).append("\". ").append(reason);
  return m;
}

std::string NotAValidInteger(std::string_view text) {
  std::string m = "'";
  m.append(text).append("' is not a valid integer value");
  return m;
}

}  // namespace msg

// The returned std::string holds its own copy of strerror's text.
std::string SysErrorMessage(int error) { return std::strerror(error); }

}  // namespace classlib
