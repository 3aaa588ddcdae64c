#include "gui/EventSearch.h"

namespace gui {
namespace {

// The folded letters of U+00C0 to U+017F, one character each; a digit stands
// for a pair: 1 ae, 2 th, 3 ss, 4 ij, 5 oe; 0 keeps the character (× and ÷).
constexpr std::string_view kFolded =
    "aaaaaa1ceeeeiiiidnooooo0ouuuuy23"  // U+00C0
    "aaaaaa1ceeeeiiiidnooooo0ouuuuy2y"  // U+00E0
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii44jjkkk"
    "llllllllllnnnnnnnnnoooooo55rrrrrrssssssssttttttuuuuuuuuuuuuwwyyyzzzzzzs";
constexpr std::string_view kPairs[] = {"ae", "th", "ss", "ij", "oe"};

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Appends the folded form of `code`, or nothing for a combining accent; false
// when the character stays as it is.
bool AppendFolded(unsigned code, std::string& key) {
  if (code >= 0x300 && code <= 0x36F) return true;
  if (code < 0xC0 || code >= 0xC0 + kFolded.size()) return false;
  const char folded = kFolded[code - 0xC0];
  if (folded == '0') return false;
  if (folded >= '1' && folded <= '5') {
    key += kPairs[folded - '1'];
  } else {
    key += folded;
  }
  return true;
}

}  // namespace

std::string SearchKey(std::string_view text) {
  std::string key;
  key.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      key += static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    } else if (c >= 0xC2 && c <= 0xDF && i + 1 < text.size() &&
               IsContinuation(static_cast<unsigned char>(text[i + 1])) &&
               AppendFolded(((c & 0x1Fu) << 6) | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu),
                            key)) {
      ++i;  // every character folded here has a two-byte form
    } else {
      key += static_cast<char>(c);
    }
  }
  return key;
}

bool RowMatches(const TChoiceRow& row, std::string_view key) {
  if (key.empty()) return true;
  for (const std::string* field : {&row.Title, &row.Place, &row.Organizer}) {
    if (SearchKey(*field).find(key) != std::string::npos) return true;
  }
  return false;
}

}  // namespace gui
