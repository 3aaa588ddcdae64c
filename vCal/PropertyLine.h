// Property lines as the reader takes them apart: the parameters, the
// keyword a line starts with, a line that begins or ends a block, and the
// working text of a line decoded into UTF-8 from its encoding and charset.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "vCal/CodecsInternal.h"

namespace vcal::reader {

// What the parameters of a property line declare about its value.
struct Params {
  std::size_t value = std::string_view::npos;  // where the value starts; npos without a colon
  bool quoted_printable = false;
  std::string_view charset;
  std::string_view tzid;  // without its quotes
};

// Parameters stand between the name and the value's colon (the first one
// outside double quotes), separated by ";". Those read: ENCODING=QUOTED-
// PRINTABLE, or the bare QUOTED-PRINTABLE of vCalendar 1.0; CHARSET=name;
// TZID=zone, quoted or not.
Params ParseParams(std::string_view line) noexcept;

// The event properties a line can set, in the order a line is tested for
// them: a step that replaces the working text is followed only by the
// steps after it.
enum class Key : std::uint8_t {
  None,
  DTStart,
  DTEnd,
  Duration,
  Status,
  Priority,
  Summary,
  Transp,
  Description,
  Url,
  Uid,
  Location,
  Class,
  Categories,
  Resources,
  RRule,
  // The details of an invitation (vCal/Details.h), read by DetailLines; a
  // text that a step above replaced never counts as one of them.
  Organizer,
  Attendee,
  Conference,
  GoogleConference,
  TeamsMeetingUrl,
  ExDate,
  RDate,
  Attach,
  AAlarm,
  DAlarm,
  Action,   // inside an alarm block
  Trigger,  // inside an alarm block
  Method    // the calendar's, outside events
};

// The keyword of each event property, by its key.
inline constexpr std::array<std::string_view, 29> kKeywords = {std::string_view{},
                                                               "DTSTART",
                                                               "DTEND",
                                                               "DURATION",
                                                               "STATUS",
                                                               "PRIORITY",
                                                               "SUMMARY",
                                                               "TRANSP",
                                                               "DESCRIPTION",
                                                               "URL",
                                                               "UID",
                                                               "LOCATION",
                                                               "CLASS",
                                                               "CATEGORIES",
                                                               "RESOURCES",
                                                               "RRULE",
                                                               "ORGANIZER",
                                                               "ATTENDEE",
                                                               "CONFERENCE",
                                                               "X-GOOGLE-CONFERENCE",
                                                               "X-MICROSOFT-SKYPETEAMSMEETINGURL",
                                                               "EXDATE",
                                                               "RDATE",
                                                               "ATTACH",
                                                               "AALARM",
                                                               "DALARM",
                                                               "ACTION",
                                                               "TRIGGER",
                                                               "METHOD"};

// The first two bytes of a text as one number, for a switch.
constexpr std::uint16_t TwoLetters(char a, char b) noexcept {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(a) << 8 |
                                    static_cast<unsigned char>(b));
}

// Whether text starts with the name keyword, its letters in any case; the
// usual name, written as the keyword, is compared as it stands first.
constexpr bool StartsWithName(std::string_view text, std::string_view keyword) noexcept {
  return text.starts_with(keyword) || classlib::StartsWithNoCase(text, keyword);
}

// StartsWithName for a keyword of 2 to 16 upper-case letters, as fast as a
// comparison of the bytes: a byte that differs from the keyword's letter in
// bit 5 alone is that letter in the other case. Two blocks, the second
// ending where the keyword does and overlapping the first.
inline bool StartsWithLetters(std::string_view text, std::string_view keyword) noexcept {
  const std::size_t n = keyword.size();
  if (text.size() < n) return false;
  const auto differ = [&](std::size_t at, auto block) {
    decltype(block) t, k;
    std::memcpy(&t, text.data() + at, sizeof t);
    std::memcpy(&k, keyword.data() + at, sizeof k);
    return ((t ^ k) & static_cast<decltype(block)>(~0x2020'2020'2020'2020ull)) != 0;
  };
  if (n >= 8) return !differ(0, std::uint64_t{}) && !differ(n - 8, std::uint64_t{});
  if (n >= 4) return !differ(0, std::uint32_t{}) && !differ(n - 4, std::uint32_t{});
  return !differ(0, std::uint16_t{}) && !differ(n - 2, std::uint16_t{});
}

// The event property the text starts with, its name in any letter case. No
// keyword starts another, so a text starts with keyword k exactly when
// EventKeyOf gives k's key. Inline: it runs for every line.
[[gnu::always_inline]] inline Key EventKeyOf(std::string_view w) noexcept {
  using namespace std::string_view_literals;
  // The first two letters leave one keyword at most, DTSTART and DTEND apart.
  const auto is = [w](std::string_view keyword, Key key) {
    return StartsWithLetters(w, keyword) ? key : Key::None;
  };
  if (w.size() < 2) return Key::None;
  // Clearing bit 5 makes a to z A to Z and no other byte a letter.
  const auto upper = [](char c) { return static_cast<char>(c & ~0x20); };
  switch (TwoLetters(upper(w[0]), upper(w[1]))) {
    case TwoLetters('A', 'A'):
      return is("AALARM"sv, Key::AAlarm);
    case TwoLetters('A', 'C'):
      return is("ACTION"sv, Key::Action);
    case TwoLetters('A', 'T'):
      return StartsWithLetters(w, "ATTENDEE"sv) ? Key::Attendee : is("ATTACH"sv, Key::Attach);
    case TwoLetters('C', 'O'):
      return is("CONFERENCE"sv, Key::Conference);
    case TwoLetters('D', 'A'):
      return is("DALARM"sv, Key::DAlarm);
    case TwoLetters('E', 'X'):
      return is("EXDATE"sv, Key::ExDate);
    case TwoLetters('M', 'E'):
      return is("METHOD"sv, Key::Method);
    case TwoLetters('O', 'R'):
      return is("ORGANIZER"sv, Key::Organizer);
    case TwoLetters('X', upper('-')):  // '-' with bit 5 cleared
      return StartsWithName(w, "X-GOOGLE-CONFERENCE"sv)                ? Key::GoogleConference
             : StartsWithName(w, "X-MICROSOFT-SKYPETEAMSMEETINGURL"sv) ? Key::TeamsMeetingUrl
                                                                       : Key::None;
    case TwoLetters('C', 'L'):
      return is("CLASS"sv, Key::Class);
    case TwoLetters('C', 'A'):
      return is("CATEGORIES"sv, Key::Categories);
    case TwoLetters('D', 'T'):
      return StartsWithLetters(w, "DTSTART"sv) ? Key::DTStart : is("DTEND"sv, Key::DTEnd);
    case TwoLetters('D', 'E'):
      return is("DESCRIPTION"sv, Key::Description);
    case TwoLetters('D', 'U'):
      return is("DURATION"sv, Key::Duration);
    case TwoLetters('L', 'O'):
      return is("LOCATION"sv, Key::Location);
    case TwoLetters('P', 'R'):
      return is("PRIORITY"sv, Key::Priority);
    case TwoLetters('R', 'E'):
      return is("RESOURCES"sv, Key::Resources);
    case TwoLetters('R', 'R'):
      return is("RRULE"sv, Key::RRule);
    case TwoLetters('R', 'D'):
      return is("RDATE"sv, Key::RDate);
    case TwoLetters('S', 'T'):
      return is("STATUS"sv, Key::Status);
    case TwoLetters('S', 'U'):
      return is("SUMMARY"sv, Key::Summary);
    case TwoLetters('T', 'R'):
      return StartsWithLetters(w, "TRANSP"sv) ? Key::Transp : is("TRIGGER"sv, Key::Trigger);
    case TwoLetters('U', 'R'):
      return is("URL"sv, Key::Url);
    case TwoLetters('U', 'I'):
      return is("UID"sv, Key::Uid);
    default:
      return Key::None;
  }
}

// The properties of a time-zone block, their names in any letter case.
enum class ZoneKey : std::uint8_t {
  None,
  TzId,
  TzUrl,
  DTStart,
  OffsetFrom,
  OffsetTo,
  RRule,
  TzName
};
ZoneKey ZoneKeyOf(std::string_view text) noexcept;

// A line that begins or ends a block, read with its spaces left out:
// "BEGIN:" or "END:" (in any letter case) and the block's name after it. Nothing is copied: a
// long line costs no memory of its own.
struct Block {
  enum class Kind : std::uint8_t { None, Begin, End };
  Kind kind = Kind::None;
  std::string_view rest;  // what follows the keyword, spaces included

  [[nodiscard]] bool Begins(std::string_view block) const noexcept {
    return kind == Kind::Begin && Names(block);
  }
  [[nodiscard]] bool Ends(std::string_view block) const noexcept {
    return kind == Kind::End && Names(block);
  }
  // The name, without its spaces, starts with block.
  [[nodiscard]] bool Names(std::string_view block) const noexcept {
    if (rest.starts_with(block)) return true;  // the usual line, without spaces
    // Without a space among as many bytes as block has, the name differs.
    const std::string_view head = rest.substr(0, block.size());
    return std::find(head.begin(), head.end(), ' ') != head.end() &&
           StartsWithIgnoringSpaces(rest, block);
  }
  // The block's name, the rest without its spaces: in buffer when it has any.
  [[nodiscard]] std::string_view Name(std::string& buffer) const;
};
// The block line text is.
Block ReadBlock(std::string_view text) noexcept;
// ReadBlock, for the usual line that a glance at its first byte tells apart.
inline Block BlockOf(std::string_view text) noexcept {
  // Only a B or an E, in either case, can start a block line once the spaces
  // are left out.
  if (text.empty()) return {};
  const char first = static_cast<char>(text.front() & ~0x20);
  if (first != 'B' && first != 'E' && text.front() != ' ') return {};
  return ReadBlock(text);
}

// A property line made ready to apply.
struct PropertyText {
  std::string_view text;    // the working text: the line in UTF-8, escapes decoded
  std::string_view value;   // ValueView(text)
  Params params;            // with the zone's name in UTF-8
  bool soft_break = false;  // an undeclared line that ends in "="
  Key key = Key::None;      // the event property the raw line names, set before Decode
};

// True when the text holds one of the three escapes "=0D", "=0A", "=3D";
// without one, decoding them gives the text unchanged.
inline bool HasEscape(std::string_view text) noexcept {
  for (std::size_t eq = text.find('='); eq != std::string_view::npos; eq = text.find('=', eq + 1)) {
    const std::string_view esc = text.substr(eq + 1, 2);
    if (esc == "0D" || esc == "0A" || esc == "3D") return true;
  }
  return false;
}

// A byte that Trim takes off the ends of a text.
constexpr bool IsTrimmedByte(char c) noexcept { return static_cast<unsigned char>(c) <= 0x20; }

// Trim, for the usual value that has nothing to trim at a glance.
inline std::string_view Trimmed(std::string_view text) noexcept {
  return text.empty() || (!IsTrimmedByte(text.front()) && !IsTrimmedByte(text.back()))
             ? text
             : classlib::Trim(text);
}

// Turns the raw lines of a text into working text: the text's own encoding
// (UTF-8, or Windows-1252 when the text is read again as such), the three
// escapes of an undeclared line, and a value's declared quoted-printable
// encoding and charset.
class LineDecoder {
 public:
  explicit LineDecoder(bool cp1252) : cp1252_(cp1252) {}

  // Decodes raw, which starts with the keyword of out.key, into out, which
  // stays valid until the next call. valid tells
  // that the text is known to be valid UTF-8 up to the end of raw. False,
  // with out left alone, when the text is read as UTF-8 and the line is not
  // valid UTF-8.
  bool Decode(std::string_view raw, bool valid, PropertyText& out);
  // What Decode would return, without decoding.
  [[nodiscard]] bool IsText(std::string_view raw, bool valid) const;
  // Decode for the usual line, text to use as it stands: its name, which ends
  // at name, is the keyword alone or has one plain TZID, and it holds no
  // escape; the text is read as UTF-8 and known to be valid up to the end of
  // raw. False, with out's parameters changed, for any other line.
  bool AsItStands(std::string_view raw, std::size_t name, PropertyText& out);

 private:
  // Decode for any line; its name ends at or after keyword.
  bool DecodeAny(std::string_view raw, bool valid, std::size_t keyword, PropertyText& out);
  // A value that declares its encoding or charset: decoded in full, then
  // read in its charset.
  bool DecodeDeclared(std::string_view raw, bool valid, PropertyText& out);
  // Any other line: the text's own encoding, and the three escapes.
  bool DecodeUndeclared(std::string_view raw, bool valid, PropertyText& out);
  // The line in UTF-8 when it is not known to be that already: converted
  // from Windows-1252 into out.text, or checked; false when it is not UTF-8.
  bool OwnText(std::string_view raw, bool valid, PropertyText& out);
  // Appends text in the text's own encoding to out as UTF-8; false when the
  // text is read as UTF-8 and this is not valid UTF-8.
  bool AppendFileText(std::string_view bytes, bool valid, std::string& out);

  const bool cp1252_;  // the text is Windows-1252, not UTF-8
  Charsets charsets_;
  std::string converted_;  // reused buffers for lines that need decoding
  std::string bytes_;
  std::string decoded_;
};

// Where the name of a line ends: at its first ':', ';' or '"', or at its end.
std::size_t NameEnd(std::string_view raw) noexcept;

// Reads the parameters of a line whose name ends at name (a ';' there) into
// p when they are one plain TZID: "TZID=zone:" with no quote, ';' or blank
// at the ends of the zone. False for any others, which ParseParams reads.
bool PlainTzid(std::string_view raw, std::size_t name, Params& p) noexcept;

// Inline, with what it calls above: it runs for every line the reader applies.
inline bool LineDecoder::AsItStands(std::string_view raw, std::size_t name, PropertyText& out) {
  if (name >= raw.size() || (raw[name] != ':' && raw[name] != ';')) return false;
  Params& params = out.params;
  params = Params{};
  if (raw[name] == ':') {
    params.value = name + 1;
  } else if (!PlainTzid(raw, name, params)) {
    return false;
  }
  if (HasEscape(raw)) return false;
  out.text = raw;
  out.soft_break = raw.ends_with('=');
  out.value = Trimmed(raw.substr(params.value));
  return true;
}

inline bool LineDecoder::Decode(std::string_view raw, bool valid, PropertyText& out) {
  // The name ends after the keyword the line starts with: no keyword holds
  // a byte that ends a name.
  const std::size_t name =
      out.key == Key::None ? NameEnd(raw) : kKeywords[static_cast<std::size_t>(out.key)].size();
  if (valid && !cp1252_ && AsItStands(raw, name, out)) return true;
  return DecodeAny(raw, valid, name, out);
}

}  // namespace vcal::reader
