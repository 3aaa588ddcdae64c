// The user's date formats on POSIX systems: the locale the environment names.
#include <cstdlib>

#include "sheet/DateText.h"

namespace evlora {

TDateFormats LocaleDateFormats() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return DateFormatsFor(value);
  }
  return DateFormatsFor("");
}

}  // namespace evlora
