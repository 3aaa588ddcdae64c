/*
 * Implements TStringList over a vector of strings. Indexed access checks bounds, and Text joins
 * the lines with CR LF. Loading reads every byte, strips a byte-order mark, checks UTF-8 and then
 * splits the text with ForEachLine.
 */
#include "classlib/StringList.h"

#include "classlib/Exceptions.h"
#include "classlib/Lines.h"
#include "classlib/Streams.h"
#include "classlib/Utf8.h"

namespace classlib {

TStringList::TStringList(std::initializer_list<std::string_view> lines) {
  strings_.reserve(lines.size());
  for (std::string_view l : lines) strings_.emplace_back(l);
}

const std::string& TStringList::Strings(int Index) const {
  if (Index < 0 || Index >= Count()) throw EStringListError(msg::ListIndexOutOfBounds(Index));
  return strings_[static_cast<std::size_t>(Index)];
}

void TStringList::SetStrings(int Index, std::string Value) {
  if (Index < 0 || Index >= Count()) throw EStringListError(msg::ListIndexOutOfBounds(Index));
  strings_[static_cast<std::size_t>(Index)] = std::move(Value);
}

int TStringList::Add(std::string Value) {
  strings_.push_back(std::move(Value));
  return Count() - 1;
}

std::string TStringList::Text() const {
  std::size_t size = 0;
  // Two bytes per line for CR LF: "ab" and "" need 4 + 2 = 6 bytes, giving "ab\r\n\r\n".
  for (const auto& s : strings_) size += s.size() + 2;
  std::string out;
  out.reserve(size);
  for (const auto& s : strings_) out.append(s).append("\r\n");
  return out;
}

void TStringList::LoadFromStream(TStream& stream) {
  std::string bytes;
  stream.ReadToEnd(bytes);  // may throw: the old lines stay
  LoadFromBytes(bytes);
}

void TStringList::LoadFromBytes(std::string_view bytes) {
  // Clearing comes before the check, so invalid UTF-8 leaves the list empty.
  strings_.clear();
  const std::string_view text = SkipUtf8Bom(bytes);
  if (!IsValidUtf8(text)) return;
  // Each view is copied into a string at once, because ForEachLine's views live only during the
  // callback.
  ForEachLine(text, [this](std::string_view line) { strings_.emplace_back(line); });
}

void TStringList::Assign(const TPersistent* Source) {
  const auto* source = dynamic_cast<const TStringList*>(Source);
  if (!source) {
    TPersistent::Assign(Source);
    return;
  }
  // Assigning a list to itself leaves its lines unchanged.
  if (source != this) strings_ = source->strings_;
}

std::string_view SkipUtf8Bom(std::string_view bytes) noexcept {
  // Only an exact three-byte prefix is removed, and only once.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return bytes;
}

std::string_view Trim(std::string_view text) noexcept {
  // Every byte up to 0x20 counts as space, control bytes included; UTF-8 bytes from 0x80 up are
  // never trimmed.
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  // Text made only of spaces gives an empty view, since b meets e.
  return text.substr(b, e - b);
}

}  // namespace classlib
