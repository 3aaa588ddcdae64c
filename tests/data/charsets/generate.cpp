// Writes iconv.txt: how the Linux build (iconv) reads every byte, and every
// two-byte sequence of the multi-byte charsets, of the charsets the Windows
// build reads through code pages. The Windows suite reads the same bytes and
// expects the same text. Build and run on Linux from the project's folder:
//   g++ -std=c++20 -I. tests/data/charsets/generate.cpp build/release/vCal/libvcal.a \
//     build/release/classlib/libclasslib.a -o /tmp/gen && /tmp/gen > tests/data/charsets/iconv.txt
#include <cstdint>
#include <cstdio>
#include <string>

#include "vCal/CodecsInternal.h"

namespace {

std::string Hex(const std::string& bytes) {
  std::string out;
  char buffer[3];
  for (const char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(c));
    out += buffer;
  }
  return out;
}

// What the charset makes of each piece, each followed by a line feed.
std::string Read(vcal::Charsets& charsets, const char* name, const std::string& pieces,
                 std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); i += size) {
    if (!charsets.ToUtf8(pieces.substr(i, size), name, out)) out += '-';
    out += '\n';
  }
  return out;
}

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

}  // namespace

int main() {
  const char* single[] = {"ISO-8859-2",   "ISO-8859-3",   "ISO-8859-4",   "ISO-8859-5",
                          "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",   "ISO-8859-9",
                          "ISO-8859-13",  "ISO-8859-15",  "WINDOWS-1250", "WINDOWS-1251",
                          "WINDOWS-1253", "WINDOWS-1254", "WINDOWS-1255", "WINDOWS-1256",
                          "WINDOWS-1257", "WINDOWS-1258", "KOI8-R",       "KOI8-U",
                          "CP866",        "CP850",        "CP437",        "TIS-620"};
  const char* multi[] = {"SHIFT_JIS", "CP932"};
  std::string high;  // the bytes 80..FF, one at a time
  for (int b = 0x80; b < 0x100; ++b) high += static_cast<char>(b);
  for (const char* name : single) {
    vcal::Charsets charsets;
    std::printf("%s %s\n", name, Hex(Read(charsets, name, high, 1)).c_str());
  }
  // Multi-byte charsets: every byte alone, then for each lead byte every
  // trail byte 40..FE after it, as a hash of the text.
  for (const char* name : multi) {
    vcal::Charsets charsets;
    std::string ascii_and_high;
    for (int b = 0x20; b < 0x100; ++b) ascii_and_high += static_cast<char>(b);
    std::printf("%s %s\n", name, Hex(Read(charsets, name, ascii_and_high, 1)).c_str());
    for (int lead = 0x81; lead < 0xFF; ++lead) {
      std::string pairs;
      for (int trail = 0x40; trail < 0xFF; ++trail) {
        pairs += static_cast<char>(lead);
        pairs += static_cast<char>(trail);
      }
      std::printf("%s %02X %016llX\n", name, lead,
                  static_cast<unsigned long long>(Fnv1a(Read(charsets, name, pairs, 2))));
    }
  }
}
