// Property checks inside fuzz targets: a failed check prints what differs and
// aborts, which libFuzzer reports as a crash and the replay driver as a failed
// test.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

[[noreturn]] inline void Fail(const char* file, int line, const char* what,
                              const std::string& detail) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, what, detail.c_str());
  std::abort();
}

// A printable form of bytes for failure messages: control and non-ASCII bytes
// as \xHH.
inline std::string Quote(std::string_view bytes) {
  std::string out = "\"";
  static const char kHex[] = "0123456789ABCDEF";
  for (const char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\') {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace fuzz

#define FUZZ_CHECK(cond, detail)                                    \
  do {                                                              \
    if (!(cond)) ::fuzz::Fail(__FILE__, __LINE__, #cond, (detail)); \
  } while (false)

#define FUZZ_CHECK_EQ(a, b, name) \
  FUZZ_CHECK((a) == (b), std::string(name) + ": " + ::fuzz::Quote(a) + " != " + ::fuzz::Quote(b))
