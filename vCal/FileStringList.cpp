/*
 * Reads lines through the cursor fp and builds new ones in cache: Write gathers pieces until
 * WriteLn adds them as one line.
 */
#include "vCal/FileStringList.h"

#include "classlib/Exceptions.h"

namespace vcal {

void TFileStringList::Reset() noexcept {
  fp = 0;
  cache.clear();
}

void TFileStringList::ReadLn(std::string& s) {
  if (fp < 0 || fp >= Count())
    throw classlib::EStringListError(classlib::msg::ListIndexOutOfBounds(fp));
  s = Strings(fp);
  ++fp;
}

void TFileStringList::Write(std::string_view s) { cache.append(s); }

void TFileStringList::WriteLn(std::string_view s) {
  cache.append(s);
  Add(std::move(cache));
  cache.clear();
}

}  // namespace vcal
