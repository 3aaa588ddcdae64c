// The reader: one pass over the lines of the text with a handful of flags.
// Lines are cut from the stream in chunks, so memory stays in proportion to
// the calendar built, not to the file.

#include <memory>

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

constexpr std::size_t kChunkSize = std::size_t{1} << 18;

// Which event property was applied last: a continuation line extends it.
enum class Marker : std::uint8_t { Other, Summary, Description };

// Fills a buffer completely unless the stream ends first.
std::size_t ReadChunk(TStream& stream, char* buffer, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const std::size_t n = stream.Read(buffer + done, size - done);
    if (n == 0) break;
    done += n;
  }
  return done;
}

// Calls on_chunk with every chunk of the stream from its position to its end;
// a UTF-8 byte-order mark at the start is left out. on_chunk returns false to
// stop early.
template <class OnChunk>
void ForEachChunk(TStream& stream, char* buffer, std::size_t size, OnChunk&& on_chunk) {
  bool first = true;
  for (;;) {
    const std::size_t n = ReadChunk(stream, buffer, size);
    if (n == 0) return;
    std::string_view chunk(buffer, n);
    if (first) chunk = classlib::SkipUtf8Bom(chunk);
    first = false;
    if (!on_chunk(chunk) || n < size) return;
  }
}

class LineReader {
 public:
  explicit LineReader(TvCalendar& calendar) : calendar_(calendar), zone_(calendar.vTimeZone()) {}

  void Line(std::string_view raw, TvEvent*& event);

 private:
  void TimeZoneLine(std::string_view text);
  void EventLine(std::string_view text, std::string_view raw, bool continuation, TvEvent*& event);

  TvCalendar& calendar_;
  TvTimeZone& zone_;
  std::string decoded_;  // reused for lines that hold an escape
  bool soft_break_ = false;
  bool in_zone_ = false;
  bool in_standard_ = false;
  bool in_daylight_ = false;
  Marker marker_ = Marker::Other;
};

void LineReader::Line(std::string_view raw, TvEvent*& event) {
  const bool continuation = raw.starts_with(' ') || soft_break_;
  soft_break_ = false;
  std::string_view text = raw;
  if (raw.find('=') != std::string_view::npos) {
    DecodeQPInto(raw, decoded_);
    text = decoded_;
  }
  if (StartsWithIgnoringSpaces(text, "BEGIN:VTIMEZONE")) in_zone_ = true;
  if (StartsWithIgnoringSpaces(text, "END:VTIMEZONE")) in_zone_ = false;
  if (in_zone_) {
    TimeZoneLine(text);
  } else {
    EventLine(text, raw, continuation, event);
  }
}

void LineReader::TimeZoneLine(std::string_view text) {
  if (StartsWithIgnoringSpaces(text, "BEGIN:STANDARD")) in_standard_ = true;
  if (StartsWithIgnoringSpaces(text, "END:STANDARD")) in_standard_ = false;
  if (StartsWithIgnoringSpaces(text, "BEGIN:DAYLIGHT")) in_daylight_ = true;
  if (StartsWithIgnoringSpaces(text, "END:DAYLIGHT")) in_daylight_ = false;

  TvTimeZoneOffset& standard = zone_.Standard();
  TvTimeZoneOffset& daylight = zone_.Daylight();
  if (text.starts_with("TZID")) zone_.SetID(std::string(ValueView(text)));
  if (text.starts_with("TZURL")) zone_.SetURL(std::string(ValueView(text)));
  if (text.starts_with("DTSTART")) {
    const TDateTime v = VDateToDateTime(ValueView(text));  // fails even outside a sub-block
    if (in_standard_) standard.SetDTStart(v);
    if (in_daylight_) daylight.SetDTStart(v);
  }
  if (text.starts_with("TZOFFSETFROM")) {
    const std::int32_t v = OffsetToMinutes(ValueView(text));
    if (in_standard_) standard.SetOffsetFrom(v);
    if (in_daylight_) daylight.SetOffsetFrom(v);
  }
  if (text.starts_with("TZOFFSETTO")) {
    const std::int32_t v = OffsetToMinutes(ValueView(text));
    if (in_standard_) standard.SetOffsetTo(v);
    if (in_daylight_) daylight.SetOffsetTo(v);
  }
  if (text.starts_with("RRULE")) {
    const std::string_view v = ValueView(text);
    if (in_standard_) standard.SetRRule(std::string(v));
    if (in_daylight_) daylight.SetRRule(std::string(v));
  }
  if (text.starts_with("TZNAME")) {
    const std::string_view v = ValueView(text);
    if (in_standard_) standard.SetName(std::string(v));
    if (in_daylight_) daylight.SetName(std::string(v));
  }
}

}  // namespace

// A friend of TvEvent: extends summary and description in place, so that a
// long run of continuation lines costs linear time.
class EventAccess {
 public:
  static std::string& Summary(TvEvent& e) { return e.FSummary; }
  static TStringList& Description(TvEvent& e) { return *e.FDescription; }
};

namespace {

void LineReader::EventLine(std::string_view w, std::string_view raw, bool continuation,
                           TvEvent*& event) {
  if (StartsWithIgnoringSpaces(w, "BEGIN:VEVENT")) {
    event = &calendar_.vEvents().Add();
    event->vTimeZone().Assign(&zone_);  // the time zone as read so far
  }
  if (StartsWithIgnoringSpaces(w, "END:VEVENT")) event = nullptr;
  if (!event) return;
  TvEvent& e = *event;

  // Each test sees the working text w as the tests before it left it.
  if (w.starts_with("DTSTART")) {
    e.SetDTStart(VDateToDateTime(ValueView(w)));
    e.SetDTStartZone(std::string(ZoneView(w)));
    marker_ = Marker::Other;
  }
  if (w.starts_with("DTEND")) {
    e.SetDTEnd(VDateToDateTime(ValueView(w)));
    e.SetDTEndZone(std::string(ZoneView(w)));
    marker_ = Marker::Other;
  }
  if (w.starts_with("STATUS")) {
    e.SetStatus(StrToStatus(ValueView(w)));
    marker_ = Marker::Other;
  }
  if (w.starts_with("PRIORITY")) {
    w = ValueView(w);
    e.SetPriority(TextToInt(w));
    marker_ = Marker::Other;
  }
  // Summary and description: a raw line that ends in "=" is a soft line
  // break, and the next line continues the value.
  const auto soft_break = [&] {
    soft_break_ = raw.ends_with('=');
    if (soft_break_ && w.ends_with('=')) w.remove_suffix(1);
  };
  if (const bool cont = continuation && marker_ == Marker::Summary;
      cont || w.starts_with("SUMMARY")) {
    soft_break();
    std::string& summary = EventAccess::Summary(e);
    if (cont) {
      summary.append(" ").append(Trim(w));
    } else {
      summary.assign(ValueView(w));
    }
    marker_ = Marker::Summary;
  }
  if (w.starts_with("TRANSP")) {
    w = ValueView(w);
    const std::int32_t t = TextToInt(w);
    e.SetTransp(t == 0 ? etFree : t == 1 ? etNotFree : etOther);
    marker_ = Marker::Other;
  }
  if (const bool cont = continuation && marker_ == Marker::Description;
      cont || w.starts_with("DESCRIPTION")) {
    soft_break();
    auto& lines = EventAccess::Description(e).Lines();
    if (!cont) {
      lines.emplace_back(ValueView(w));
    } else if (lines.empty()) {
      lines.emplace_back(Trim(w));  // the marker carried over from the previous event
    } else {
      lines.front().append(Trim(w));
    }
    marker_ = Marker::Description;
  }
  if (w.starts_with("URL")) {
    e.SetURL(std::string(ValueView(w)));
    marker_ = Marker::Other;
  }
  if (w.starts_with("UID")) {
    e.SetUID(std::string(ValueView(w)));
    marker_ = Marker::Other;
  }
  if (w.starts_with("LOCATION")) {
    e.SetLocation(std::string(ValueView(w)));
    marker_ = Marker::Other;
  }
  if (w.starts_with("CLASS")) {
    w = ValueView(w);
    e.SetClassification(StrToClass(w));
    marker_ = Marker::Other;
  }
  if (w.starts_with("CATEGORIES")) {
    w = ValueView(w);
    e.SetCategories(StrToCategories(w));
    marker_ = Marker::Other;
  }
  if (w.starts_with("RESOURCES")) {
    w = ValueView(w);
    TStringList& resources = e.Resources();
    for (std::size_t semi; (semi = w.find(';')) != std::string_view::npos;
         w.remove_prefix(semi + 1))
      resources.Add(std::string(w.substr(0, semi)));
    if (!w.empty()) resources.Add(std::string(w));
    marker_ = Marker::Other;
  }
  if (w.starts_with("RRULE")) {
    e.SetRecurrency(std::string(ValueView(w)));
    marker_ = Marker::Other;
  }
}

}  // namespace

void TvCalendar::LoadFromFile(const std::string& FileName) {
  FvEvents->Clear();
  InsertFromFile(FileName);
}

void TvCalendar::LoadFromStream(TStream& Stream) {
  FvEvents->Clear();
  InsertFromStream(Stream);
}

void TvCalendar::InsertFromFile(const std::string& FileName) {
  // Linux has no share-deny open modes; the file is opened read-only.
  classlib::TFileStream stream(FileName, classlib::fmOpenRead);
  stream.SetPosition(0);
  InsertFromStream(stream);
}

void TvCalendar::InsertFromStream(TStream& Stream) {
  const std::int64_t start = Stream.Position();
  // A small text gets a buffer of its own size (one byte more, to see the
  // end in one read); a large one, or one of unknown size, is read in chunks.
  const std::int64_t rest = Stream.Size() - start;
  const std::size_t size = rest > 0 && rest < static_cast<std::int64_t>(kChunkSize)
                               ? static_cast<std::size_t>(rest) + 1
                               : kChunkSize;
  const auto buffer = std::make_unique_for_overwrite<char[]>(size);

  // Text with any invalid UTF-8 reads as empty, so check every byte before
  // the first line changes the calendar.
  classlib::Utf8Validator utf8;
  ForEachChunk(Stream, buffer.get(), size,
               [&](std::string_view chunk) { return utf8.Feed(chunk); });
  if (!utf8.Finish()) return;

  Stream.SetPosition(start);
  LineReader reader(*this);
  TvEvent* event = nullptr;
  classlib::LineSplitter splitter;
  const auto on_line = [&](std::string_view line) { reader.Line(line, event); };
  ForEachChunk(Stream, buffer.get(), size, [&](std::string_view chunk) {
    splitter.Feed(chunk, on_line);
    return !splitter.Ended();
  });
  splitter.Finish(on_line);
}

}  // namespace vcal
