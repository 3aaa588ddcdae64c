// A string list with a read cursor and a pending-line buffer.
#pragma once

#include <string>
#include <string_view>

#include "classlib/StringList.h"

namespace vcal {

class TFileStringList : public classlib::TStringList {
 public:
  // Cursor to the first line and pending text dropped; the lines stay.
  void Reset() noexcept;
  // s := the line at the cursor, then the cursor moves on. At Eof throws
  // EStringListError "List index out of bounds (%d)" with the cursor; s and
  // the cursor stay.
  void ReadLn(std::string& s);
  // Adds s to the pending text; no line is added.
  void Write(std::string_view s);
  // Adds the pending text + s as a new last line and empties the pending text.
  void WriteLn(std::string_view s);
  // True when the cursor is at or past the last line.
  [[nodiscard]] bool Eof() const noexcept { return fp >= Count(); }

  [[nodiscard]] std::string ClassName() const override { return "TFileStringList"; }

 private:
  std::int32_t fp = 0;
  std::string cache;
};

}  // namespace vcal
