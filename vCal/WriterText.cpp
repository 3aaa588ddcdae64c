/*
 * Builds the text pieces that 2.0 output is made of: folded content lines, TEXT, raw and parameter
 * values with their escaping or quoting, the status and transparency keywords, signed offsets, the
 * product identifier and UTC timestamps. Every Append function only adds to the caller's string.
 * Control characters a content line cannot hold are dropped by one shared test. The UID's run part
 * is built once, on the first call, from UtcNow and a random number.
 */
#include "vCal/WriterText.h"

#include <chrono>
#include <cstdio>
#include <random>

#include "vCal/Calendar.h"

namespace vcal::writer {
namespace {

// A control character that no value of a content line may hold: all below
// U+0020 but the tab, and DEL.
bool IsForbiddenControl(char c) noexcept {
  const auto u = static_cast<unsigned char>(c);
  return (u < 0x20 && c != '\t') || u == 0x7F;
}

bool IsContinuationByte(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string UtcText(std::chrono::system_clock::time_point now) {
  using namespace std::chrono;
  // Flooring to whole days gives midnight, so now - day is the time of day that hh_mm_ss splits.
  const auto day = floor<days>(now);
  const year_month_day date{day};
  const hh_mm_ss time{floor<seconds>(now - day)};
  char text[24];
  std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

}  // namespace

void AppendFolded(std::string_view line, std::string& out) {
  std::size_t width = kFoldWidth;
  while (line.size() > width) {
    // line[cut] is the first octet of the next piece; stepping back while it is a UTF-8
    // continuation byte keeps a sequence whole. For an ASCII line of 80 octets, 75 are written,
    // then a space and the other 5.
    std::size_t cut = width;
    while (cut > 1 && IsContinuationByte(line[cut])) --cut;
    out.append(line.substr(0, cut)).append("\r\n ");
    line.remove_prefix(cut);
    width = kFoldWidth - 1;  // the space that begins the line counts
  }
  out.append(line).append("\r\n");
}

void AppendText(std::string_view text, std::string& out) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    switch (c) {
      // "\;" or "\n" already in the text is copied as both characters, while a lone backslash, as
      // in "C:\x", becomes "C:\\x".
      case '\\':
        if (next == '\\' || next == ';' || next == ',' || next == 'n' || next == 'N') {
          out.append(text.substr(i, 2));
          ++i;
        } else {
          out.append("\\\\");
        }
        break;
      case ';':
      case ',':
        out.push_back('\\');
        out.push_back(c);
        break;
      // CR LF is one break and gives a single "\n", not two.
      case '\r':
        if (next == '\n') ++i;
        [[fallthrough]];
      case '\n':
        out.append("\\n");
        break;
      default:
        if (!IsForbiddenControl(c)) out.push_back(c);
    }
  }
}

void AppendRaw(std::string_view value, std::string& out) {
  for (const char c : value)
    if (!IsForbiddenControl(c)) out.push_back(c);
}

void AppendParamValue(std::string_view value, std::string& out) {
  // Only these three characters force quotes; a double quote inside cannot be escaped in a
  // parameter, so the loop drops it.
  const bool quoted = value.find_first_of(":;,") != std::string_view::npos;
  if (quoted) out.push_back('"');
  for (const char c : value)
    if (c != '"' && !IsForbiddenControl(c)) out.push_back(c);
  if (quoted) out.push_back('"');
}

std::string_view StatusKeyword(TvEventStatus status) noexcept {
  switch (status) {
    case esTentative:
      return "TENTATIVE";
    case esConfirmed:
      return "CONFIRMED";
    default:
      return {};
  }
}

std::string_view TranspKeyword(TvEventTransp transp) noexcept {
  return transp == etNotFree ? "TRANSPARENT" : "OPAQUE";
}

void AppendOffset(std::int32_t minutes, std::string& out) {
  const std::int64_t m = minutes;  // the negative of INT32_MIN fits
  // For -90 minutes, a is 90 and the text is "-0130".
  const std::int64_t a = m < 0 ? -m : m;
  char text[24];
  std::snprintf(text, sizeof text, "%c%02lld%02lld", m < 0 ? '-' : '+',
                static_cast<long long>(a / 60), static_cast<long long>(a % 60));
  out.append(text);
}

std::string ComponentProdID() {
  return "-//Quorvik//vCal " + std::to_string(kVersion >> 24) + "." +
         std::to_string((kVersion >> 16) & 0xFF) + "//EN";
}

std::string UtcNow() { return UtcText(std::chrono::system_clock::now()); }

std::string GeneratedUID(const TvEvent& event) {
  // The run's own part: the moment it first needs one and a random number,
  // so that the item numbers of two runs make different UIDs.
  static const std::string run = [] {
    std::random_device random;
    char text[16];
    // %08x gives eight hex digits, zero-padded, for any unsigned value of 32 bits or fewer.
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    return UtcNow() + "-" + text;
  }();
  return run + "-" + std::to_string(event.ID()) + "@vcal.quorvik";
}

}  // namespace vcal::writer
