// Reading a whole input file, and the memchr line splitter that the reader is
// measured against.
#pragma once

#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

// The whole file in one string of its size (empty when it cannot be read).
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::string text(in ? static_cast<std::size_t>(in.tellg()) : 0, '\0');
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// Reads the whole file into text, reusing text's buffer when it is large
// enough (false when the file cannot be read).
inline bool ReadFileInto(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return false;
  text.resize(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  return static_cast<std::size_t>(in.gcount()) == text.size();
}

// Cuts text into lines at '\n' with memchr, keeping views in lines (emptied
// first, its buffer kept): the baseline.
inline void SplitLinesInto(std::string_view text, std::vector<std::string_view>& lines) {
  lines.clear();
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
    const char* eol = hit ? static_cast<const char*>(hit) : end;
    lines.emplace_back(p, static_cast<std::size_t>(eol - p));
    p = eol + 1;
  }
}

// The lines of text, as SplitLinesInto cuts them.
inline std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  SplitLinesInto(text, lines);
  return lines;
}

}  // namespace bench
