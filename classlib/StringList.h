// An ordered list of texts: not sorted, duplicates allowed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "classlib/Persistent.h"

namespace classlib {

class TStream;

class TStringList : public TPersistent {
 public:
  TStringList() = default;
  TStringList(std::initializer_list<std::string_view> lines);

  [[nodiscard]] int Count() const noexcept { return static_cast<int>(strings_.size()); }
  // The line at Index; outside 0..Count()-1 throws EStringListError
  // "List index out of bounds (%d)".
  [[nodiscard]] const std::string& Strings(int Index) const;
  [[nodiscard]] const std::string& operator[](int Index) const { return Strings(Index); }
  // Replaces the line at Index (same error as Strings).
  void SetStrings(int Index, std::string Value);
  // Appends a line; returns its index.
  int Add(std::string Value);
  void Clear() noexcept { strings_.clear(); }
  [[nodiscard]] bool Empty() const noexcept { return strings_.empty(); }

  // Every line followed by CR LF, the last one too; the empty list gives "".
  [[nodiscard]] std::string Text() const;

  // Replaces all lines with the lines of the stream's bytes from its position
  // to its end: a UTF-8 byte-order mark is skipped; text that is not strictly
  // valid UTF-8 gives no lines (and no error); lines end at CR, LF or CR LF,
  // and NUL bytes are left out. A stream error passes to the caller and the
  // old lines stay.
  void LoadFromStream(TStream& stream);
  // The same for bytes already in memory.
  void LoadFromBytes(std::string_view bytes);

  // From another string list: its lines replace these. Any other source (or
  // none) throws EConvertError "Cannot assign a %s to a %s".
  void Assign(const TPersistent* Source) override;
  [[nodiscard]] std::string ClassName() const override { return "TStringList"; }

  bool operator==(const TStringList& other) const { return strings_ == other.strings_; }

  // Direct access for code that builds or walks many lines.
  [[nodiscard]] const std::vector<std::string>& Lines() const noexcept { return strings_; }
  [[nodiscard]] std::vector<std::string>& Lines() noexcept { return strings_; }

 private:
  std::vector<std::string> strings_;
};

// Strips a leading UTF-8 byte-order mark.
std::string_view SkipUtf8Bom(std::string_view bytes) noexcept;

// Removes every character up to U+0020 at both ends.
std::string_view Trim(std::string_view text) noexcept;

}  // namespace classlib
