#include "vCal/PropertyLine.h"

#include <algorithm>
#include <array>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "classlib/Utf8.h"

namespace vcal::reader {
namespace {

using namespace std::string_view_literals;

// Reads one parameter ("name=value", or a bare value) into p.
void ReadParam(std::string_view param, Params& p) noexcept {
  param = Trimmed(param);
  // Names are short: a loop finds their end sooner than a call.
  const std::size_t eq =
      static_cast<std::size_t>(std::find(param.begin(), param.end(), '=') - param.begin());
  const std::string_view name = param.substr(0, eq);
  const bool bare = eq == param.size();
  const std::string_view value = bare ? name : param.substr(eq + 1);
  if ((bare || classlib::EqualsNoCase(name, "ENCODING")) &&
      classlib::EqualsNoCase(value, "QUOTED-PRINTABLE"))
    p.quoted_printable = true;
  if (bare) return;
  if (classlib::EqualsNoCase(name, "CHARSET")) p.charset = classlib::Trim(value);
  if (classlib::EqualsNoCase(name, "TZID")) {
    p.tzid = value;
    if (p.tzid.size() >= 2 && p.tzid.front() == '"' && p.tzid.back() == '"')
      p.tzid = p.tzid.substr(1, p.tzid.size() - 2);
  }
}

bool IsSpecial(char c) noexcept { return c == ':' || c == ';' || c == '"'; }

#if defined(__SSE2__)
// The bytes of a block that end a name or a parameter, or start quoted text.
int SpecialMask(__m128i b) noexcept {
  return _mm_movemask_epi8(_mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8(':')), _mm_cmpeq_epi8(b, _mm_set1_epi8(';'))),
      _mm_cmpeq_epi8(b, _mm_set1_epi8('"'))));
}

// The first ':', ';' or '"' at or after i; the size of the line when none.
std::size_t FindSpecial(std::string_view line, std::size_t i) noexcept {
  for (; i + 16 <= line.size(); i += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data() + i));
    if (const int mask = SpecialMask(b))
      return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
  while (i < line.size() && !IsSpecial(line[i])) ++i;
  return i;
}

#else
std::size_t FindSpecial(std::string_view line, std::size_t i) noexcept {
  while (i < line.size() && !IsSpecial(line[i])) ++i;
  return i;
}
#endif

// The parameters of a line: most lines have none, and where the name ends
// tells where the value starts. The name ends at or after from.
Params ParamsOf(std::string_view line, std::size_t from = 0) noexcept {
  const std::size_t name_end = FindSpecial(line, from);
  if (name_end == line.size()) return {};
  if (line[name_end] != ':') return ParseParams(line);
  Params p;
  p.value = name_end + 1;
  return p;
}

}  // namespace

Params ParseParams(std::string_view line) noexcept {
  Params p;
  std::size_t start = std::string_view::npos;  // the parameter being read
  for (std::size_t i = FindSpecial(line, 0); i < line.size(); i = FindSpecial(line, i + 1)) {
    const char c = line[i];
    if (c == '"') {  // quoted text runs to the next quote; unclosed, to the end
      i = line.find('"', i + 1);
      if (i == std::string_view::npos) break;
      continue;
    }
    if (start != std::string_view::npos) ReadParam(line.substr(start, i - start), p);
    if (c == ':') {
      p.value = i + 1;
      return p;
    }
    start = i + 1;
  }
  return p;
}

std::size_t NameEnd(std::string_view raw) noexcept { return FindSpecial(raw, 0); }

bool PlainTzid(std::string_view raw, std::size_t name, Params& p) noexcept {
  const std::size_t zone = name + 6;  // after ";TZID="
  if (raw.substr(name + 1, 5) != "TZID="sv) return false;
  const std::size_t end = FindSpecial(raw, zone);
  if (end == raw.size() || raw[end] != ':' || end == zone || IsTrimmedByte(raw[zone]) ||
      IsTrimmedByte(raw[end - 1]))
    return false;
  p.tzid = raw.substr(zone, end - zone);
  p.value = end + 1;
  return true;
}

ZoneKey ZoneKeyOf(std::string_view w) noexcept {
  const auto is = [w](std::string_view keyword) { return StartsWithName(w, keyword); };
  if (is("TZ"sv)) {
    return is("TZID"sv)           ? ZoneKey::TzId
           : is("TZURL"sv)        ? ZoneKey::TzUrl
           : is("TZOFFSETFROM"sv) ? ZoneKey::OffsetFrom
           : is("TZOFFSETTO"sv)   ? ZoneKey::OffsetTo
           : is("TZNAME"sv)       ? ZoneKey::TzName
                                  : ZoneKey::None;
  }
  return is("DTSTART"sv) ? ZoneKey::DTStart : is("RRULE"sv) ? ZoneKey::RRule : ZoneKey::None;
}

Block ReadBlock(std::string_view text) noexcept {
  if (text.starts_with("BEGIN:"sv)) return {Block::Kind::Begin, text.substr(6)};
  if (text.starts_with("END:"sv)) return {Block::Kind::End, text.substr(4)};
  // Where text goes on after keyword, its spaces left out and its letters in
  // any case; npos when it does not start with keyword.
  const auto after = [text](std::string_view keyword) {
    std::size_t k = 0;
    std::size_t i = 0;
    for (; i < text.size() && k < keyword.size(); ++i) {
      if (text[i] == ' ') continue;
      if (classlib::UpperAscii(text[i]) != keyword[k]) return std::string_view::npos;
      ++k;
    }
    return k == keyword.size() ? i : std::string_view::npos;
  };
  if (const std::size_t i = after("BEGIN:"sv); i != std::string_view::npos)
    return {Block::Kind::Begin, text.substr(i)};
  if (const std::size_t i = after("END:"sv); i != std::string_view::npos)
    return {Block::Kind::End, text.substr(i)};
  return {};
}

std::string_view Block::Name(std::string& buffer) const {
  if (rest.find(' ') == std::string_view::npos) return rest;
  buffer.clear();
  for (const char c : rest)
    if (c != ' ') buffer += c;
  return buffer;
}

bool LineDecoder::OwnText(std::string_view raw, bool valid, PropertyText& out) {
  if (!cp1252_) return valid || classlib::IsValidUtf8(raw);
  converted_.clear();
  charsets_.Cp1252ToUtf8(raw, converted_);
  out.text = converted_;
  if (!out.params.tzid.empty()) out.params.tzid = ParseParams(converted_).tzid;  // as UTF-8
  return true;
}

inline bool LineDecoder::DecodeUndeclared(std::string_view raw, bool valid, PropertyText& out) {
  out.text = raw;
  if ((cp1252_ || !valid) && !OwnText(raw, valid, out)) return false;
  out.soft_break = out.text.ends_with('=');
  if (HasEscape(out.text)) {
    DecodeQPInto(out.text, decoded_);
    out.text = decoded_;
  }
  return true;
}

bool LineDecoder::DecodeAny(std::string_view raw, bool valid, std::size_t keyword,
                            PropertyText& out) {
  out.params = ParamsOf(raw, keyword);
  out.soft_break = false;
  const Params& p = out.params;
  const bool declared =
      p.value != std::string_view::npos && (p.quoted_printable || !p.charset.empty());
  if (!(declared ? DecodeDeclared(raw, valid, out) : DecodeUndeclared(raw, valid, out)))
    return false;
  // The value, from the colon the parameters ended at when the line is used
  // as it stands.
  out.value = out.text.data() != raw.data()       ? ValueView(out.text)
              : p.value == std::string_view::npos ? std::string_view{}
                                                  : Trimmed(out.text.substr(p.value));
  return true;
}

bool LineDecoder::IsText(std::string_view raw, bool valid) const {
  if (cp1252_ || valid) return true;
  const Params p = ParamsOf(raw);
  const bool declared =
      p.value != std::string_view::npos && (p.quoted_printable || !p.charset.empty());
  return classlib::IsValidUtf8(declared ? raw.substr(0, p.value) : raw);
}

bool LineDecoder::DecodeDeclared(std::string_view raw, bool valid, PropertyText& out) {
  Params& p = out.params;
  std::string_view value = raw.substr(p.value);
  if (p.quoted_printable) {
    if (value.ends_with('=')) value.remove_suffix(1);  // a soft break with nothing after it
    DecodeQuotedPrintableInto(value, bytes_);
    value = bytes_;
  }
  decoded_.clear();
  if (!AppendFileText(raw.substr(0, p.value), valid, decoded_)) return false;
  if (p.charset.empty() || !charsets_.ToUtf8(value, p.charset, decoded_)) {
    if (classlib::IsValidUtf8(value)) {
      decoded_.append(value);
    } else {
      charsets_.Cp1252ToUtf8(value, decoded_);
    }
  }
  if (cp1252_ && !p.tzid.empty()) p.tzid = ParseParams(decoded_).tzid;  // as UTF-8
  // A NUL ends a text, so one decoded from "=00" would cut whatever holds
  // the value short when it is written: it is left out.
  std::erase(decoded_, '\0');
  out.text = decoded_;
  return true;
}

bool LineDecoder::AppendFileText(std::string_view bytes, bool valid, std::string& out) {
  if (cp1252_) {
    charsets_.Cp1252ToUtf8(bytes, out);
  } else if (valid || classlib::IsValidUtf8(bytes)) {
    out.append(bytes);
  } else {
    return false;
  }
  return true;
}

}  // namespace vcal::reader
