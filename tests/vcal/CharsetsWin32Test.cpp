// Charsets through the Windows code pages read as the Linux build reads them
// through iconv: tests/data/charsets/iconv.txt holds what iconv made of every
// byte and, as a hash per lead byte, of every two-byte sequence
// (tests/data/charsets/generate.cpp writes it).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "vCal/CodecsInternal.h"

namespace vcal {
namespace {

// Uppercase hex makes the bytes of a failing comparison readable.
std::string Hex(const std::string& bytes) {
  std::string out;
  char buffer[3];
  for (const char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02X", static_cast<unsigned char>(c));
    out += buffer;
  }
  return out;
}

// Converts each `size`-byte slice separately onto one output, ending each with a newline and
// writing '-' for a slice the charset cannot read, so the result holds one line per slice in
// order.
std::string Read(Charsets& charsets, const std::string& name, const std::string& pieces,
                 std::size_t size) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); i += size) {
    if (!charsets.ToUtf8(pieces.substr(i, size), name, out)) out += '-';
    out += '\n';
  }
  return out;
}

// 64-bit FNV-1a over the bytes; the table's row hashes are compared with this value printed as 16
// uppercase hex digits.
std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

std::string Unhex(const std::string& hex) {
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// getline drops the empty text after the final newline, so "a\n-\n" gives two pieces, matching the
// one line per slice that Read writes.
std::vector<std::string> Pieces(const std::string& text) {
  std::vector<std::string> pieces;
  std::istringstream in(text);
  for (std::string piece; std::getline(in, piece);) pieces.push_back(piece);
  return pieces;
}

TEST(CharsetsWin32, ReadEveryByteAsIconvDoes) {
  const std::string table = ReadFile(TestData("charsets/iconv.txt"));
  ASSERT_FALSE(table.empty());
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name, second, third;
    // A line holds a charset name and then either the hex of every byte's expected output (two
    // fields) or a lead byte and its row hash (three fields).
    fields >> name >> second >> third;
    SCOPED_TRACE(name);
    Charsets charsets;
    if (third.empty()) {
      // Every byte alone: from 80 (single-byte charsets) or from 20.
      const std::vector<std::string> expected = Pieces(Unhex(second));
      // The first byte follows from the count: 128 pieces start at 0x80 and 224 at 0x20, each run
      // ending at FF.
      const int first = 0x100 - static_cast<int>(expected.size());
      std::string bytes;
      for (int b = first; b < 0x100; ++b) bytes += static_cast<char>(b);
      const std::vector<std::string> got = Pieces(Read(charsets, name, bytes, 1));
      ASSERT_EQ(got.size(), expected.size());
      for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(Hex(got[i]), Hex(expected[i])) << "byte " << Hex(bytes.substr(i, 1));
    } else {  // a lead byte's row, hashed
      const int lead = std::stoi(second, nullptr, 16);
      std::string pairs;
      // Trail bytes 40 to FE make 191 pairs, converted two bytes at a time and hashed as one text.
      for (int trail = 0x40; trail < 0xFF; ++trail) {
        pairs += static_cast<char>(lead);
        pairs += static_cast<char>(trail);
      }
      char hash[17];
      std::snprintf(hash, sizeof hash, "%016llX",
                    static_cast<unsigned long long>(Fnv1a(Read(charsets, name, pairs, 2))));
      EXPECT_EQ(hash, third) << "lead byte " << second;
    }
  }
}

}  // namespace
}  // namespace vcal
