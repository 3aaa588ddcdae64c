// The reader: one pass over the property lines of the text with a handful of
// flags, applying each line to the calendar's time zones and events. The
// lines come from the line layer (vCal/ReaderLines.h), decoded into working
// text by vCal/PropertyLine.h; vCal/EventLines.h applies those of events.

#include <exception>
#include <memory>

#include "classlib/Streams.h"
#include "vCal/Calendar.h"
#include "vCal/Codecs.h"
#include "vCal/CodecsInternal.h"
#include "vCal/EventLines.h"
#include "vCal/PropertyLine.h"
#include "vCal/ReaderLines.h"

namespace vcal {
namespace {

using namespace std::string_view_literals;
using reader::Block;

constexpr std::size_t kChunkSize = std::size_t{1} << 18;

// The sink of the line layer (reader::LineSink).
class LineReader {
 public:
  LineReader(TvCalendar& calendar, bool cp1252)
      : calendar_(calendar),
        zone_(calendar.vTimeZone()),
        cp1252_(cp1252),
        decoder_(cp1252),
        events_(calendar.vEvents(), calendar.vTimeZone()) {}

  void Property(std::string_view raw, bool valid);
  [[nodiscard]] bool Version2() const noexcept { return version2_; }
  [[nodiscard]] bool Stopped() const noexcept { return not_utf8_; }
  // Raises the error that ended applying the text early, once the whole
  // text was seen to be valid UTF-8. False when the text is read as UTF-8
  // and a line is not valid UTF-8.
  bool Finish();

 private:
  // Applies the usual line the short way: one that changes nothing, begins
  // or ends an event as written, or sets a property of an event outside its
  // nested blocks; false, having changed nothing of the calendar, for any
  // other line.
  [[gnu::always_inline]] inline bool ApplyUsual(std::string_view raw, reader::Key key);
  // Inlined into Property: one call less for every line.
  [[gnu::always_inline]] inline void Apply(std::string_view raw, bool valid, reader::Key key);
  // True when the line, naming the event property key, can change nothing
  // but the verdict on its bytes: it begins no block and names no property
  // read where it stands.
  [[nodiscard]] bool IsInert(std::string_view raw, reader::Key key) const noexcept;
  // The line may begin or end a block, or be VERSION, at a glance.
  static bool IsVersionOrBlock(std::string_view raw) noexcept {
    if (raw.empty()) return false;
    const char c = raw.front();
    return c == 'B' || c == 'E' || c == ' ' || c == 'V';
  }
  void TimeZoneLine(const Block& block);
  // Calls set on every observance the line's value goes to: in the
  // calendar's vTimeZone and in the block's own zone, the standard and the
  // daylight observance by the flags.
  template <class Set>
  void EachObservance(Set&& set);

  TvCalendar& calendar_;
  TvTimeZone& zone_;
  const bool cp1252_;  // the text is Windows-1252, not UTF-8
  bool not_utf8_ = false;
  reader::LineDecoder decoder_;
  reader::PropertyText line_;  // the property line being applied
  std::exception_ptr error_;   // what ended applying lines; the rest is only checked
  reader::EventLines events_;
  bool version2_ = false;  // VERSION:2.0 seen: unfold as iCalendar 2.0
  bool in_zone_ = false;
  TvTimeZone* block_zone_ = nullptr;  // the VTIMEZONE block being read, on its own
  bool in_standard_ = false;
  bool in_daylight_ = false;
};

void LineReader::Property(std::string_view raw, bool valid) {
  if (not_utf8_) return;
  if (error_) {
    if (!decoder_.IsText(raw, valid)) not_utf8_ = true;
    return;
  }
  try {
    // The short way needs what the long one would find: no zone block, no
    // soft line break before, a line known to be UTF-8 and read as such.
    // Decoding leaves the letters a line begins with as they are: the escapes
    // and charsets never give or take an ASCII letter there.
    const reader::Key key = reader::EventKeyOf(raw);
    const bool usual =
        valid && !cp1252_ && !in_zone_ && !events_.Continues() && ApplyUsual(raw, key);
    if (!usual) Apply(raw, valid, key);
  } catch (...) {
    // Read as UTF-8, the error only stands once the rest is known to be
    // valid UTF-8: otherwise the whole text is read again as Windows-1252.
    events_.FlushSummary();
    events_.FlushDetails();
    if (cp1252_) throw;
    error_ = std::current_exception();
  }
}

bool LineReader::Finish() {
  if (not_utf8_) return false;
  events_.FlushSummary();
  events_.FlushDetails();
  if (error_) std::rethrow_exception(error_);
  return true;
}

bool LineReader::IsInert(std::string_view raw, reader::Key key) const noexcept {
  if (IsVersionOrBlock(raw)) return false;
  return in_zone_ ? reader::ZoneKeyOf(raw) == reader::ZoneKey::None : key == reader::Key::None;
}

inline bool LineReader::ApplyUsual(std::string_view raw, reader::Key key) {
  // A line that names no event property changes nothing here unless it may
  // begin or end a block, or set VERSION; it is valid text.
  if (key == reader::Key::None) {
    if (!IsVersionOrBlock(raw)) return true;
    if (raw == "BEGIN:VEVENT"sv) {
      events_.BeginEvent();
      return true;
    }
    if (raw == "END:VEVENT"sv) {
      events_.EndEvent();
      return true;
    }
    return false;
  }
  if (!events_.InPlainEvent()) return false;
  line_.key = key;
  if (!decoder_.AsItStands(raw, reader::kKeywords[static_cast<std::size_t>(key)].size(), line_))
    return false;
  events_.Steps(line_, false);
  return true;
}

inline void LineReader::Apply(std::string_view raw, bool valid, reader::Key key) {
  const bool continuation = events_.TakeContinuation();
  if (!continuation && IsInert(raw, key)) {
    if (!decoder_.IsText(raw, valid)) not_utf8_ = true;
    return;
  }
  line_.key = key;
  if (!decoder_.Decode(raw, valid, line_)) {
    not_utf8_ = true;
    return;
  }
  const Block block = reader::BlockOf(line_.text);
  if (block.Begins("VTIMEZONE"sv)) {
    in_zone_ = true;
    block_zone_ = &calendar_.AddvTimeZone(TvTimeZone(nullptr));
  }
  if (block.Ends("VTIMEZONE"sv)) {
    in_zone_ = false;
    block_zone_ = nullptr;
  }
  if (in_zone_) {
    TimeZoneLine(block);
    return;
  }
  if (!events_.InEvent() && line_.text.starts_with("VERSION"sv)) version2_ = line_.value == "2.0"sv;
  if (!events_.InEvent() && key == reader::Key::Method && line_.text.size() > 6 &&
      (line_.text[6] == ':' || line_.text[6] == ';'))
    calendar_.SetMethod(std::string(line_.value));
  events_.Line(line_, block, continuation);
}

template <class Set>
void LineReader::EachObservance(Set&& set) {
  for (TvTimeZone* zone : {&zone_, block_zone_}) {
    if (!zone) continue;
    if (in_standard_) set(zone->Standard());
    if (in_daylight_) set(zone->Daylight());
  }
}

void LineReader::TimeZoneLine(const Block& block) {
  if (block.Begins("STANDARD"sv)) in_standard_ = true;
  if (block.Ends("STANDARD"sv)) in_standard_ = false;
  if (block.Begins("DAYLIGHT"sv)) in_daylight_ = true;
  if (block.Ends("DAYLIGHT"sv)) in_daylight_ = false;

  const std::string_view v = line_.value;
  switch (reader::ZoneKeyOf(line_.text)) {
    case reader::ZoneKey::TzId:
      zone_.SetID(v);
      if (block_zone_) block_zone_->SetID(v);
      break;
    case reader::ZoneKey::TzUrl:
      zone_.SetURL(v);
      if (block_zone_) block_zone_->SetURL(v);
      break;
    case reader::ZoneKey::DTStart: {
      const TDateTime start = VDateToDateTime(v);  // fails even outside a sub-block
      EachObservance([start](TvTimeZoneOffset& o) { o.SetDTStart(start); });
      break;
    }
    case reader::ZoneKey::OffsetFrom: {
      const std::int32_t from = OffsetToMinutes(v);
      EachObservance([from](TvTimeZoneOffset& o) { o.SetOffsetFrom(from); });
      break;
    }
    case reader::ZoneKey::OffsetTo: {
      const std::int32_t to = OffsetToMinutes(v);
      EachObservance([to](TvTimeZoneOffset& o) { o.SetOffsetTo(to); });
      break;
    }
    case reader::ZoneKey::RRule:
      EachObservance([v](TvTimeZoneOffset& o) { o.SetRRule(v); });
      break;
    case reader::ZoneKey::TzName:
      EachObservance([v](TvTimeZoneOffset& o) { o.SetName(v); });
      break;
    case reader::ZoneKey::None:
      break;
  }
}

// Reads the text from the stream's position to its end into the calendar,
// as UTF-8 or, with cp1252, as Windows-1252. False when read as UTF-8 a line
// is not valid UTF-8; the calendar then holds a part of it.
bool ReadText(TvCalendar& calendar, classlib::TStream& stream, char* buffer, std::size_t size,
              bool cp1252) {
  LineReader reader(calendar, cp1252);
  reader::ReadLines(stream, buffer, size, reader);
  return reader.Finish();
}

}  // namespace

void TvCalendar::LoadFromFile(const std::string& FileName) {
  FvEvents.Clear();
  FvTimeZones.clear();
  FMethod.clear();
  InsertFromFile(FileName);
}

void TvCalendar::LoadFromStream(classlib::TStream& Stream) {
  FvEvents.Clear();
  FvTimeZones.clear();
  FMethod.clear();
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
  const int count = FvEvents.Count();
  const std::size_t zones = FvTimeZones.size();
  TvTimeZone zone(nullptr);
  zone.Assign(&FvTimeZone);
  if (!ReadText(*this, Stream, buffer.get(), size, false)) {
    while (FvEvents.Count() > count) FvEvents.Delete(FvEvents.Count() - 1);
    FvTimeZones.resize(zones);
    FvTimeZone.Assign(&zone);
    Stream.SetPosition(start);
    ReadText(*this, Stream, buffer.get(), size, true);
  }
}

}  // namespace vcal
