// The reader: one pass over the lines of the text with a handful of flags.
// The stream is read once, in chunks, so memory stays in proportion to the
// calendar built, not to the file; folded lines are joined into property
// lines before they are applied.

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <memory>
#include <vector>

#include "classlib/Ascii.h"
#include "classlib/Lines.h"
#include "classlib/Streams.h"
#include "classlib/StringList.h"
#include "classlib/Utf8.h"
#include "vCal/Calendar.h"
#include "vCal/Codecs.h"
#include "vCal/CodecsInternal.h"

namespace vcal {
namespace {

using classlib::Trim;
using namespace std::string_view_literals;

constexpr std::size_t kChunkSize = std::size_t{1} << 18;

// Which event property was applied last: a soft line break extends it.
enum class Marker : std::uint8_t { Other, Summary, Description };

// Fills a buffer completely unless the stream ends first.
std::size_t ReadChunk(classlib::TStream& stream, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t n = stream.Read(buffer + done, size - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

bool IsBlank(char c) noexcept { return c == ' ' || c == '\t'; }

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
Params ParseParams(std::string_view line) noexcept {
  // The bytes that end a name or a parameter, or start quoted text.
  static constexpr auto kSpecial = [] {
    std::array<bool, 256> t{};
    t[':'] = t[';'] = t['"'] = true;
    return t;
  }();
  const auto next_special = [line](std::size_t i) noexcept {
    while (i < line.size() && !kSpecial[static_cast<unsigned char>(line[i])]) ++i;
    return i;
  };
  Params p;
  std::size_t start = std::string_view::npos;  // the parameter being read
  for (std::size_t i = next_special(0); i < line.size(); i = next_special(i + 1)) {
    const char c = line[i];
    if (c == '"') {  // quoted text runs to the next quote; unclosed, to the end
      i = line.find('"', i + 1);
      if (i == std::string_view::npos) break;
      continue;
    }
    if (start != std::string_view::npos) {
      const std::string_view param = classlib::Trim(line.substr(start, i - start));
      const std::size_t eq = param.find('=');
      const std::string_view name = param.substr(0, eq);
      const std::string_view value = eq == std::string_view::npos ? name : param.substr(eq + 1);
      if ((eq == std::string_view::npos || classlib::EqualsNoCase(name, "ENCODING")) &&
          classlib::EqualsNoCase(value, "QUOTED-PRINTABLE"))
        p.quoted_printable = true;
      if (eq != std::string_view::npos && classlib::EqualsNoCase(name, "CHARSET"))
        p.charset = classlib::Trim(value);
      if (eq != std::string_view::npos && classlib::EqualsNoCase(name, "TZID")) {
        p.tzid = value;
        if (p.tzid.size() >= 2 && p.tzid.front() == '"' && p.tzid.back() == '"')
          p.tzid = p.tzid.substr(1, p.tzid.size() - 2);
      }
    }
    if (c == ':') {
      p.value = i + 1;
      return p;
    }
    start = i + 1;
  }
  return p;
}

// A line that starts or ends a block; a quoted-printable soft break never
// swallows one.
bool IsBlockLine(std::string_view line) noexcept {
  return line.starts_with("BEGIN:"sv) || line.starts_with("END:"sv);
}

// The text ends in an encoded line break "=0D=0A" (either case), after which
// a writer puts one blank at the start of the next line.
bool EndsWithEncodedBreak(std::string_view text) noexcept {
  if (text.size() < 6) return false;
  const std::string_view tail = text.substr(text.size() - 6);
  return classlib::EqualsNoCase(tail, "=0D=0A");
}

// The event properties a line can set, told apart by how the line starts.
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
  RRule
};

// The property the text starts with. No keyword starts another, so a text
// starts with keyword k exactly when KeyOf gives k's key.
Key KeyOf(std::string_view w) noexcept {
  if (w.empty()) return Key::None;
  const auto is = [w](std::string_view keyword) { return w.starts_with(keyword); };
  switch (w.front()) {
    case 'C':
      return is("CLASS"sv) ? Key::Class : is("CATEGORIES"sv) ? Key::Categories : Key::None;
    case 'D':
      return is("DTSTART"sv)       ? Key::DTStart
             : is("DTEND"sv)       ? Key::DTEnd
             : is("DESCRIPTION"sv) ? Key::Description
             : is("DURATION"sv)    ? Key::Duration
                                   : Key::None;
    case 'L':
      return is("LOCATION"sv) ? Key::Location : Key::None;
    case 'P':
      return is("PRIORITY"sv) ? Key::Priority : Key::None;
    case 'R':
      return is("RESOURCES"sv) ? Key::Resources : is("RRULE"sv) ? Key::RRule : Key::None;
    case 'S':
      return is("STATUS"sv) ? Key::Status : is("SUMMARY"sv) ? Key::Summary : Key::None;
    case 'T':
      return is("TRANSP"sv) ? Key::Transp : Key::None;
    case 'U':
      return is("URL"sv) ? Key::Url : is("UID"sv) ? Key::Uid : Key::None;
    default:
      return Key::None;
  }
}

// True when the text may start with BEGIN or END once its spaces are left
// out: its first byte other than a space is a B or an E.
bool MayBeBlockLine(std::string_view text) noexcept {
  const std::size_t i = text.find_first_not_of(' ');
  return i != std::string_view::npos && (text[i] == 'B' || text[i] == 'E');
}

// True when the text holds one of the three escapes "=0D", "=0A", "=3D";
// without one, decoding them gives the text unchanged.
bool HasEscape(std::string_view text) noexcept {
  for (std::size_t eq = text.find('='); eq != std::string_view::npos; eq = text.find('=', eq + 1)) {
    const std::string_view esc = text.substr(eq + 1, 2);
    if (esc == "0D"sv || esc == "0A"sv || esc == "3D"sv) return true;
  }
  return false;
}

class LineReader {
 public:
  LineReader(TvCalendar& calendar, bool cp1252)
      : calendar_(calendar), zone_(calendar.vTimeZone()), cp1252_(cp1252) {}

  // Tells whether the whole text fed so far is known to be valid UTF-8; a
  // line of it then needs no check of its own.
  void SetTextValid(bool valid) noexcept { text_valid_ = valid; }
  // Takes one line of the text as cut at its line breaks, and the first byte
  // of the next line when it is known (see classlib::LineSplitter).
  void Line(std::string_view raw, int next = classlib::LineSplitter::kNextUnknown);
  // Applies the last property line. Raises the error that ended applying
  // the text early, once the whole text was seen to be valid UTF-8. False
  // when the text is read as UTF-8 and a line is not valid UTF-8.
  bool Finish();
  // Read as UTF-8, a line was not valid UTF-8: the rest is ignored, and the
  // text must be read again as Windows-1252.
  [[nodiscard]] bool NotUtf8() const noexcept { return not_utf8_; }

 private:
  void Apply(std::string_view raw);
  // Stores the summary being built into its event.
  void FlushSummary();
  void ApplyProperty(std::string_view raw);
  void TimeZoneLine(std::string_view text);
  // Applies a line to the event being read; value is ValueView(text).
  void EventLine(std::string_view text, std::string_view value, bool continuation, bool soft_break);
  // The zone a date-time value was written in: "UTC" when the value has a
  // time and ends in "Z", else the line's TZID parameter, else empty (a
  // floating time, or a date without a time).
  std::string_view ZoneOf(std::string_view value) const noexcept;
  bool InNestedBlock(std::string_view text);
  // Appends text to out as UTF-8: as it is when it is valid UTF-8, else read
  // as Windows-1252.
  void AppendText(std::string_view bytes, std::string& out);
  // The part of a line in the text's own encoding: the whole line, or the
  // name and parameters of a value that declares its encoding or charset.
  static std::string_view FileText(std::string_view raw, const Params& p) noexcept;
  // Appends text in the text's own encoding to out as UTF-8. False, with
  // NotUtf8() set, when the text is read as UTF-8 and this is not valid UTF-8.
  bool AppendFileText(std::string_view bytes, std::string& out);

  TvCalendar& calendar_;
  TvTimeZone& zone_;
  const bool cp1252_;        // the text is Windows-1252, not UTF-8
  bool text_valid_ = false;  // every byte fed so far is known to be valid UTF-8
  bool not_utf8_ = false;
  Charsets charsets_;
  Params params_;        // of the property line being applied
  std::string pending_;  // the property line being unfolded
  bool has_pending_ = false;
  std::string converted_;  // reused buffers for lines that need decoding
  std::string bytes_;
  std::string decoded_;
  std::exception_ptr error_;  // what ended applying lines; the rest is only checked
  TvEvent* event_ = nullptr;
  // The summary being built, stored into its event when the text is done or
  // another summary begins, so that a long run of soft breaks costs linear time.
  std::string summary_;
  TvEvent* summary_event_ = nullptr;
  std::vector<std::string> nested_;  // blocks open inside the current event
  std::string block_;                // the block a BEGIN or END line names
  bool version2_ = false;            // VERSION:2.0 seen: unfold as iCalendar 2.0
  bool soft_break_ = false;
  bool in_zone_ = false;
  TvTimeZone* block_zone_ = nullptr;  // the VTIMEZONE block being read, on its own
  bool in_standard_ = false;
  bool in_daylight_ = false;
  Marker marker_ = Marker::Other;
};

// Joins folded lines and quoted-printable soft breaks into one property line.
// A line that begins with a blank or a tab continues the line before it: in
// iCalendar 2.0 the line break and that one blank go; in vCalendar 1.0 they
// stand for one blank. After a value declared quoted-printable that ends in
// "=", the next line continues it with nothing removed, except the one blank
// a writer puts after an encoded line break.
void LineReader::Line(std::string_view raw, int next) {
  if (not_utf8_) return;
  if (has_pending_) {
    const bool folded = !raw.empty() && IsBlank(raw.front());
    if (pending_.ends_with('=') && (folded || !IsBlockLine(raw)) &&
        ParseParams(pending_).quoted_printable) {
      pending_.pop_back();
      if (raw.starts_with(' ') && EndsWithEncodedBreak(pending_)) raw.remove_prefix(1);
      pending_.append(raw);
      return;
    }
    if (folded) {
      if (!version2_) pending_ += ' ';
      pending_.append(raw.substr(1));
      return;
    }
    Apply(pending_);
    has_pending_ = false;
  }
  // A line that nothing can continue is applied at once, without a copy.
  const bool may_continue = next == classlib::LineSplitter::kNextUnknown ||
                            (next != classlib::LineSplitter::kTextEnd &&
                             (IsBlank(static_cast<char>(next)) || raw.ends_with('=')));
  if (!may_continue) {
    Apply(raw);
    return;
  }
  pending_.assign(raw);
  has_pending_ = true;
}

bool LineReader::Finish() {
  if (has_pending_ && !not_utf8_) Apply(pending_);
  has_pending_ = false;
  if (not_utf8_) return false;
  FlushSummary();
  if (error_) std::rethrow_exception(error_);
  return true;
}

void LineReader::FlushSummary() {
  if (summary_event_) summary_event_->SetSummary(std::move(summary_));
  summary_event_ = nullptr;
}

void LineReader::Apply(std::string_view raw) {
  if (not_utf8_) return;
  if (!error_) {
    try {
      ApplyProperty(raw);
    } catch (...) {
      // Read as UTF-8, the error only stands once the rest is known to be
      // valid UTF-8: otherwise the whole text is read again as Windows-1252.
      FlushSummary();
      if (cp1252_) throw;
      error_ = std::current_exception();
    }
    return;
  }
  if (!text_valid_ && !classlib::IsValidUtf8(FileText(raw, ParseParams(raw)))) not_utf8_ = true;
}

std::string_view LineReader::FileText(std::string_view raw, const Params& p) noexcept {
  const bool declared =
      p.value != std::string_view::npos && (p.quoted_printable || !p.charset.empty());
  return declared ? raw.substr(0, p.value) : raw;
}

bool LineReader::AppendFileText(std::string_view bytes, std::string& out) {
  if (cp1252_) {
    charsets_.Cp1252ToUtf8(bytes, out);
  } else if (text_valid_ || classlib::IsValidUtf8(bytes)) {
    out.append(bytes);
  } else {
    not_utf8_ = true;
  }
  return !not_utf8_;
}

void LineReader::AppendText(std::string_view bytes, std::string& out) {
  if (classlib::IsValidUtf8(bytes)) {
    out.append(bytes);
  } else {
    charsets_.Cp1252ToUtf8(bytes, out);
  }
}

std::string_view LineReader::ZoneOf(std::string_view value) const noexcept {
  if (value.size() < 15 || value[8] != 'T') return {};
  if (value.back() == 'Z' || value.back() == 'z') return "UTC"sv;
  return params_.tzid;
}

void LineReader::ApplyProperty(std::string_view raw) {
  params_ = ParseParams(raw);
  const Params& p = params_;
  std::string_view text;
  bool soft_break = false;
  if (p.value != std::string_view::npos && (p.quoted_printable || !p.charset.empty())) {
    // A declared value: decoded in full, then read in its charset.
    std::string_view value = raw.substr(p.value);
    if (p.quoted_printable) {
      if (value.ends_with('=')) value.remove_suffix(1);  // a soft break with nothing after it
      DecodeQuotedPrintableInto(value, bytes_);
      value = bytes_;
    }
    decoded_.clear();
    if (!AppendFileText(raw.substr(0, p.value), decoded_)) return;
    if (p.charset.empty() || !charsets_.ToUtf8(value, p.charset, decoded_))
      AppendText(value, decoded_);
    if (cp1252_ && !p.tzid.empty()) params_.tzid = ParseParams(decoded_).tzid;  // as UTF-8
    // A NUL ends a text, so one decoded from "=00" would cut whatever holds
    // the value short when it is written: it is left out.
    std::erase(decoded_, '\0');
    text = decoded_;
  } else {
    // Any other line: the text's own encoding, and the three escapes.
    if (cp1252_) {
      converted_.clear();
      charsets_.Cp1252ToUtf8(raw, converted_);
      text = converted_;
      if (!p.tzid.empty()) params_.tzid = ParseParams(text).tzid;  // the zone's name as UTF-8
    } else if (text_valid_ || classlib::IsValidUtf8(raw)) {
      text = raw;
    } else {
      not_utf8_ = true;
      return;
    }
    soft_break = text.ends_with('=');
    if (HasEscape(text)) {
      DecodeQPInto(text, decoded_);
      text = decoded_;
    }
  }
  // The value, from the colon the parameters ended at when the line is used
  // as it stands.
  const std::string_view value = text.data() != raw.data()           ? ValueView(text)
                                 : p.value == std::string_view::npos ? std::string_view{}
                                                                     : Trim(text.substr(p.value));

  const bool continuation = soft_break_;
  soft_break_ = false;
  const bool block_like = MayBeBlockLine(text);
  if (block_like && StartsWithIgnoringSpaces(text, "BEGIN:VTIMEZONE"sv)) {
    in_zone_ = true;
    block_zone_ = &calendar_.AddvTimeZone(TvTimeZone(nullptr));
  }
  if (block_like && StartsWithIgnoringSpaces(text, "END:VTIMEZONE"sv)) {
    in_zone_ = false;
    block_zone_ = nullptr;
  }
  if (in_zone_) {
    TimeZoneLine(text);
    return;
  }
  if (!event_ && text.starts_with("VERSION"sv)) version2_ = value == "2.0";
  EventLine(text, value, continuation, soft_break);
}

void LineReader::TimeZoneLine(std::string_view text) {
  if (StartsWithIgnoringSpaces(text, "BEGIN:STANDARD"sv)) in_standard_ = true;
  if (StartsWithIgnoringSpaces(text, "END:STANDARD"sv)) in_standard_ = false;
  if (StartsWithIgnoringSpaces(text, "BEGIN:DAYLIGHT"sv)) in_daylight_ = true;
  if (StartsWithIgnoringSpaces(text, "END:DAYLIGHT"sv)) in_daylight_ = false;

  // Each value goes to the calendar's vTimeZone and to the block's own zone.
  TvTimeZone* const zones[] = {&zone_, block_zone_};
  const auto each = [&zones](auto&& set) {
    for (TvTimeZone* zone : zones)
      if (zone) set(*zone);
  };
  if (text.starts_with("TZID"sv)) each([&](TvTimeZone& z) { z.SetID(ValueView(text)); });
  if (text.starts_with("TZURL"sv)) each([&](TvTimeZone& z) { z.SetURL(ValueView(text)); });
  if (text.starts_with("DTSTART"sv)) {
    const TDateTime v = VDateToDateTime(ValueView(text));  // fails even outside a sub-block
    each([&](TvTimeZone& z) {
      if (in_standard_) z.Standard().SetDTStart(v);
      if (in_daylight_) z.Daylight().SetDTStart(v);
    });
  }
  if (text.starts_with("TZOFFSETFROM"sv)) {
    const std::int32_t v = OffsetToMinutes(ValueView(text));
    each([&](TvTimeZone& z) {
      if (in_standard_) z.Standard().SetOffsetFrom(v);
      if (in_daylight_) z.Daylight().SetOffsetFrom(v);
    });
  }
  if (text.starts_with("TZOFFSETTO"sv)) {
    const std::int32_t v = OffsetToMinutes(ValueView(text));
    each([&](TvTimeZone& z) {
      if (in_standard_) z.Standard().SetOffsetTo(v);
      if (in_daylight_) z.Daylight().SetOffsetTo(v);
    });
  }
  if (text.starts_with("RRULE"sv)) {
    const std::string_view v = ValueView(text);
    each([&](TvTimeZone& z) {
      if (in_standard_) z.Standard().SetRRule(v);
      if (in_daylight_) z.Daylight().SetRRule(v);
    });
  }
  if (text.starts_with("TZNAME"sv)) {
    const std::string_view v = ValueView(text);
    each([&](TvTimeZone& z) {
      if (in_standard_) z.Standard().SetName(v);
      if (in_daylight_) z.Daylight().SetName(v);
    });
  }
}

// Adds the lines of a description value: its line breaks (CR LF, CR or LF)
// separate lines. With extend, the first piece extends the last line.
void AddDescription(std::vector<std::string>& lines, std::string_view text, bool extend) {
  for (;;) {
    // Most values hold no break: the first LF, then a CR before it.
    std::size_t brk = std::min(text.find('\n'), text.size());
    brk = std::min(text.substr(0, brk).find('\r'), brk);
    const std::string_view piece = text.substr(0, brk);
    if (extend && !lines.empty()) {
      lines.back().append(piece);
    } else {
      lines.emplace_back(piece);
    }
    extend = false;
    if (brk == text.size()) return;
    text.remove_prefix(brk + (text.substr(brk, 2) == "\r\n" ? 2 : 1));
  }
}

// Lines between BEGIN:x and END:x inside an event (an alarm, say) belong to
// that block and change nothing of the event; a stray END:x changes nothing.
bool LineReader::InNestedBlock(std::string_view text) {
  // The block keyword with the spaces of the line left out.
  const auto name_after = [text](std::string_view keyword, std::string& name) {
    if (!StartsWithIgnoringSpaces(text, keyword)) return false;
    name.clear();
    std::size_t seen = 0;
    for (const char c : text) {
      if (c == ' ') continue;
      if (seen++ >= keyword.size()) name += c;
    }
    return true;
  };
  if (name_after("BEGIN:", block_)) {
    nested_.push_back(block_);
    return true;
  }
  if (name_after("END:", block_)) {
    for (auto it = nested_.rbegin(); it != nested_.rend(); ++it) {
      if (classlib::EqualsNoCase(block_, *it)) {
        nested_.erase(std::prev(it.base()), nested_.end());
        break;
      }
    }
    return true;
  }
  return !nested_.empty();
}

void LineReader::EventLine(std::string_view w, std::string_view value, bool continuation,
                           bool soft_break) {
  const bool block_like = MayBeBlockLine(w);
  if (block_like && StartsWithIgnoringSpaces(w, "BEGIN:VEVENT"sv)) {
    event_ = &calendar_.vEvents().Add();
    event_->vTimeZone().Assign(&zone_);  // the time zone as read so far
    nested_.clear();
  } else if (block_like && StartsWithIgnoringSpaces(w, "END:VEVENT"sv)) {
    event_ = nullptr;
    nested_.clear();
  } else if (event_ && !continuation &&
             (w.starts_with("BEGIN"sv) || w.starts_with("END"sv) || !nested_.empty())) {
    if (InNestedBlock(w)) return;
  }
  if (!event_) return;
  TvEvent& e = *event_;

  // Each test sees the working text w as the tests before it left it. The
  // key and the value follow w: whenever a test changes w, both are taken
  // again from the new w (the value only when a later test asks for it).
  Key key = KeyOf(w);
  bool value_current = true;
  const auto change = [&](std::string_view now) {
    w = now;
    key = KeyOf(w);
    value_current = false;
  };
  const auto value_of_w = [&] {
    if (!value_current) value = ValueView(w);
    value_current = true;
    return value;
  };
  if (key == Key::DTStart) {
    e.SetDTStart(VDateToDateTime(value_of_w()));
    e.SetDTStartZone(ZoneOf(value_of_w()));
    e.SetDTStartIsDate(value_of_w().size() < 9 || value_of_w()[8] != 'T');
    marker_ = Marker::Other;
  }
  if (key == Key::DTEnd) {
    e.SetDTEnd(VDateToDateTime(value_of_w()));
    e.SetDTEndZone(ZoneOf(value_of_w()));
    marker_ = Marker::Other;
  }
  if (key == Key::Duration) {
    e.SetDuration(value_of_w());
    marker_ = Marker::Other;
  }
  if (key == Key::Status) {
    e.SetStatus(StrToStatus(value_of_w()));
    marker_ = Marker::Other;
  }
  if (key == Key::Priority) {
    change(value_of_w());
    e.SetPriority(TextToInt(w));
    marker_ = Marker::Other;
  }
  // Summary and description: an undeclared raw line that ends in "=" is a
  // soft line break, and the next line continues the value.
  const auto take_soft_break = [&] {
    soft_break_ = soft_break;
    if (soft_break && w.ends_with('=')) change(w.substr(0, w.size() - 1));
  };
  if (const bool cont = continuation && marker_ == Marker::Summary; cont || key == Key::Summary) {
    take_soft_break();
    if (!cont) {
      FlushSummary();
      summary_ = std::string(value_of_w());  // a block of the value's size, not one grown
    } else if (summary_event_ != &e) {
      FlushSummary();
      summary_ = e.Summary();
    }
    summary_event_ = &e;
    if (cont) summary_.append(" ").append(Trim(w));
    marker_ = Marker::Summary;
  }
  if (key == Key::Transp) {
    change(value_of_w());
    const std::int32_t t = TextToInt(w);
    e.SetTransp(t == 0 ? etFree : t == 1 ? etNotFree : etOther);
    marker_ = Marker::Other;
  }
  if (const bool cont = continuation && marker_ == Marker::Description;
      cont || key == Key::Description) {
    take_soft_break();
    AddDescription(e.Description().Lines(), cont ? Trim(w) : value_of_w(), cont);
    marker_ = Marker::Description;
  }
  if (key == Key::Url) {
    e.SetURL(std::string(value_of_w()));
    marker_ = Marker::Other;
  }
  if (key == Key::Uid) {
    e.SetUID(std::string(value_of_w()));
    marker_ = Marker::Other;
  }
  if (key == Key::Location) {
    e.SetLocation(std::string(value_of_w()));
    marker_ = Marker::Other;
  }
  if (key == Key::Class) {
    change(value_of_w());
    e.SetClassification(StrToClass(w));
    marker_ = Marker::Other;
  }
  if (key == Key::Categories) {
    change(value_of_w());
    e.SetCategories(StrToCategories(w));
    marker_ = Marker::Other;
  }
  if (key == Key::Resources) {
    change(value_of_w());
    classlib::TStringList& resources = e.Resources();
    for (std::size_t semi; (semi = w.find(';')) != std::string_view::npos;
         w.remove_prefix(semi + 1))
      resources.Add(std::string(w.substr(0, semi)));
    if (!w.empty()) resources.Add(std::string(w));
    change(w);
    marker_ = Marker::Other;
  }
  if (key == Key::RRule) {
    e.SetRecurrency(std::string(value_of_w()));
    marker_ = Marker::Other;
  }
}

// Reads the text from the stream's position to its end into the calendar:
// UTF-16 when it starts with a UTF-16 byte-order mark, else UTF-8 (a UTF-8
// mark skipped), or Windows-1252 when cp1252 is set. False when read as
// UTF-8 a line is not valid UTF-8; the calendar then holds a part of it.
bool ReadText(TvCalendar& calendar, classlib::TStream& stream, char* buffer, std::size_t size,
              bool cp1252) {
  LineReader reader(calendar, cp1252);
  const auto on_line = [&](std::string_view line, int next) { reader.Line(line, next); };
  classlib::LineSplitter splitter;
  std::size_t n = ReadChunk(stream, buffer, size);
  std::string_view chunk(buffer, n);
  const bool utf16le = chunk.starts_with("\xFF\xFE"sv);
  if (utf16le || chunk.starts_with("\xFE\xFF"sv)) {
    std::string bytes(chunk.substr(2));
    while ((n = ReadChunk(stream, buffer, size)) > 0) bytes.append(buffer, n);
    std::string text;
    Utf16ToUtf8(bytes, !utf16le, text);
    reader.SetTextValid(!cp1252 && classlib::IsValidUtf8(text));
    classlib::ForEachLine(text, on_line);
  } else {
    // Read as UTF-8, each chunk is checked as a whole before its lines are
    // applied: while every byte so far is valid, so is every line cut from
    // them (a line ends at an ASCII break, never inside a character), and
    // the lines need no check of their own.
    classlib::Utf8Validator validator;
    chunk = classlib::SkipUtf8Bom(chunk);
    while (!chunk.empty()) {
      if (!cp1252) reader.SetTextValid(validator.Feed(chunk));
      splitter.Feed(chunk, on_line);
      if (reader.NotUtf8()) return false;
      if (n < size) break;
      n = ReadChunk(stream, buffer, size);
      chunk = std::string_view(buffer, n);
    }
    // The last line may end in a character cut short.
    if (!cp1252) reader.SetTextValid(validator.Finish());
    splitter.Finish(on_line);
  }
  return reader.Finish();
}

}  // namespace

void TvCalendar::LoadFromFile(const std::string& FileName) {
  FvEvents->Clear();
  FvTimeZones.clear();
  InsertFromFile(FileName);
}

void TvCalendar::LoadFromStream(classlib::TStream& Stream) {
  FvEvents->Clear();
  FvTimeZones.clear();
  InsertFromStream(Stream);
}

void TvCalendar::InsertFromFile(const std::string& FileName) {
  // Linux has no share-deny open modes; the file is opened read-only.
  classlib::TFileStream stream(FileName, classlib::fmOpenRead);
  stream.SetPosition(0);
  InsertFromStream(stream);
}

void TvCalendar::InsertFromStream(classlib::TStream& Stream) {
  const std::int64_t start = Stream.Position();
  // A small text gets a buffer of its own size (one byte more, to see the
  // end in one read); a large one, or one of unknown size, is read in chunks.
  const std::int64_t rest = Stream.Size() - start;
  const std::size_t size = rest > 0 && rest < static_cast<std::int64_t>(kChunkSize)
                               ? static_cast<std::size_t>(rest) + 1
                               : kChunkSize;
  const auto buffer = std::make_unique_for_overwrite<char[]>(size);

  // The text is read as UTF-8 in one pass; if a line is not valid UTF-8, what
  // that pass added is taken back and the text is read again as Windows-1252.
  const int count = FvEvents->Count();
  const std::size_t zones = FvTimeZones.size();
  TvTimeZone zone(nullptr);
  zone.Assign(FvTimeZone.get());
  if (!ReadText(*this, Stream, buffer.get(), size, false)) {
    while (FvEvents->Count() > count) FvEvents->Delete(FvEvents->Count() - 1);
    FvTimeZones.resize(zones);
    FvTimeZone->Assign(&zone);
    Stream.SetPosition(start);
    ReadText(*this, Stream, buffer.get(), size, true);
  }
}

}  // namespace vcal
