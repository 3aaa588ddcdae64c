#include "vCal/EventLines.h"

#include <algorithm>
#include <iterator>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "vCal/Codecs.h"
#include "vCal/CodecsInternal.h"

namespace vcal::reader {

using namespace std::string_view_literals;

// The working text of an event line as the steps see it: a step may replace
// it, and the key and the value then follow the new text (the value only
// when a later step asks for it).
class Working {
 public:
  explicit Working(const PropertyText& line)
      : text_(line.text), value_(line.value), key_(line.key) {}

  [[nodiscard]] std::string_view Text() const noexcept { return text_; }
  [[nodiscard]] Key KeyOf() const noexcept { return key_; }
  std::string_view Value() noexcept {
    if (!value_current_) value_ = ValueView(text_);
    value_current_ = true;
    return value_;
  }
  void Change(std::string_view now) noexcept {
    text_ = now;
    key_ = EventKeyOf(now);
    value_current_ = false;
  }

 private:
  std::string_view text_;
  std::string_view value_;
  Key key_;
  bool value_current_ = true;
};

namespace {

// The step that follows step after: the working text's own key when it
// comes later, or the summary or description step of a continuation line.
Key NextStep(Key after, Key key, bool continuation) noexcept {
  Key next = key > after ? key : Key::None;
  if (continuation) {
    for (const Key k : {Key::Summary, Key::Description})
      if (k > after && (next == Key::None || k < next)) next = k;
  }
  return next;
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

}  // namespace

void EventLines::BeginEvent() {
  details_.Flush();
  event_ = &events_.Add();
  details_.SetEvent(event_);
  event_->SetvTimeZone(zone_);  // the time zone as read so far
  nested_.clear();
}

void EventLines::FlushSummary() {
  if (summary_event_) summary_event_->SetSummary(std::move(summary_));
  summary_event_ = nullptr;
}

std::string_view EventLines::ZoneOf(std::string_view value) const noexcept {
  if (value.size() < 15 || value[8] != 'T') return {};
  if (value.back() == 'Z' || value.back() == 'z') return "UTC"sv;
  return line_->params.tzid;
}

bool EventLines::EventBlock(const Block& block, std::string_view text, bool continuation) {
  if (block.Begins("VEVENT"sv)) {
    BeginEvent();
    return false;
  }
  if (block.Ends("VEVENT"sv)) {
    EndEvent();
    return false;
  }
  return event_ && !continuation &&
         (StartsWithName(text, "BEGIN"sv) || StartsWithName(text, "END"sv) || !nested_.empty()) &&
         InNestedBlock(block);
}

// Lines between BEGIN:x and END:x inside an event (an alarm, say) belong to
// that block and change nothing of the event; a stray END:x changes nothing.
bool EventLines::InNestedBlock(const Block& block) {
  if (block.kind == Block::Kind::Begin) {
    details_.BeginBlock(block.Name(name_), nested_.size());
    nested_.emplace_back(block.Name(name_));
    return true;
  }
  if (block.kind == Block::Kind::End) {
    const std::string_view name = block.Name(name_);
    for (auto it = nested_.rbegin(); it != nested_.rend(); ++it) {
      if (classlib::EqualsNoCase(name, *it)) {
        const auto first = std::prev(it.base());
        details_.EndBlock(name, static_cast<std::size_t>(first - nested_.begin()));
        nested_.erase(first, nested_.end());
        break;
      }
    }
    return true;
  }
  if (nested_.empty()) return false;
  details_.NestedLine(line_->key, line_->text, line_->value, nested_.size());
  return true;
}

void EventLines::Line(const PropertyText& line, const Block& block, bool continuation) {
  line_ = &line;
  // Only a block line, or a line inside a nested block, is taken by a block.
  const bool may_be_block = block.kind != Block::Kind::None || !nested_.empty();
  if ((may_be_block && EventBlock(block, line.text, continuation)) || !event_) return;
  Steps(line, continuation);
}

void EventLines::Steps(const PropertyText& line, bool continuation) {
  line_ = &line;
  // Each step sees the working text as the steps before it left it.
  Working w(line);
  for (Key step = NextStep(Key::None, w.KeyOf(), continuation); step != Key::None;
       step = NextStep(step, w.KeyOf(), continuation))
    Step(step, w, *event_, continuation);
}

inline void EventLines::Step(Key step, Working& w, TvEvent& e, bool continuation) {
  Marker marker = Marker::Other;
  switch (step) {
    case Key::DTStart: {
      const std::string_view v = w.Value();
      e.SetDTStart(VDateToDateTime(v));
      e.SetDTStartZone(ZoneOf(v));
      e.SetDTStartIsDate(v.size() < 9 || v[8] != 'T');
      break;
    }
    case Key::DTEnd:
      e.SetDTEnd(VDateToDateTime(w.Value()));
      e.SetDTEndZone(ZoneOf(w.Value()));
      break;
    case Key::Duration:
      e.SetDuration(w.Value());
      break;
    case Key::Status:
      e.SetStatus(StrToStatus(w.Value()));
      e.SetCancelled(classlib::EqualsNoCase(w.Value(), "CANCELLED"sv));
      break;
    case Key::Priority:
      w.Change(w.Value());
      e.SetPriority(TextToInt(w.Text()));
      break;
    case Key::Summary:
      if (!SummaryStep(w, e, continuation)) return;
      marker = Marker::Summary;
      break;
    case Key::Transp: {
      w.Change(w.Value());
      // 2.0's keywords, then 1.0's numbers: 0 (OPAQUE) blocks time, 1
      // (TRANSPARENT) leaves it free.
      const std::int32_t t = classlib::EqualsNoCase(w.Text(), "TRANSPARENT"sv) ? 1
                             : classlib::EqualsNoCase(w.Text(), "OPAQUE"sv)    ? 0
                                                                            : TextToInt(w.Text());
      e.SetTransp(t == 0 ? etFree : t == 1 ? etNotFree : etOther);
      break;
    }
    case Key::Description:
      if (!DescriptionStep(w, e, continuation)) return;
      marker = Marker::Description;
      break;
    case Key::Url:
      e.SetURL(std::string(w.Value()));
      break;
    case Key::Uid:
      e.SetUID(std::string(w.Value()));
      break;
    case Key::Location:
      e.SetLocation(std::string(w.Value()));
      break;
    case Key::Class:
      w.Change(w.Value());
      e.SetClassification(StrToClass(w.Text()));
      break;
    case Key::Categories:
      w.Change(w.Value());
      e.SetCategories(StrToCategories(w.Text()));
      break;
    case Key::Resources:
      ResourcesStep(w, e);
      break;
    case Key::RRule:
      // The event keeps every rule: the last one as its Recurrency. An empty
      // rule leaves the event none, as the last rule it is.
      if (w.Value().empty()) {
        details_.ClearExtraRRules();
      } else if (!e.Recurrency().empty()) {
        details_.ExtraRRule(e.Recurrency());
      }
      e.SetRecurrency(std::string(w.Value()));
      break;
    case Key::None:
      return;
    default:
      // The details leave the marker as it is, as an unrecognised line does.
      if (step == line_->key) details_.Line(step, w.Text(), w.Value(), line_->params.tzid);
      return;
  }
  marker_ = marker;
}

void EventLines::TakeSoftBreak(Working& w) {
  soft_break_ = line_->soft_break;
  if (line_->soft_break && w.Text().ends_with('='))
    w.Change(w.Text().substr(0, w.Text().size() - 1));
}

// A SUMMARY line sets the summary; a continuation line while the summary was
// applied last extends it after one space. False when neither applies.
bool EventLines::SummaryStep(Working& w, TvEvent& e, bool continuation) {
  const bool cont = continuation && marker_ == Marker::Summary;
  if (!cont && w.KeyOf() != Key::Summary) return false;
  TakeSoftBreak(w);
  if (!cont) {
    FlushSummary();
    summary_ = std::string(w.Value());  // a block of the value's size, not one grown
  } else if (summary_event_ != &e) {
    FlushSummary();
    summary_ = e.Summary();
  }
  summary_event_ = &e;
  if (cont) summary_.append(" ").append(classlib::Trim(w.Text()));
  return true;
}

// A DESCRIPTION line adds lines; a continuation line while the description
// was applied last extends its last line. False when neither applies.
bool EventLines::DescriptionStep(Working& w, TvEvent& e, bool continuation) {
  const bool cont = continuation && marker_ == Marker::Description;
  if (!cont && w.KeyOf() != Key::Description) return false;
  TakeSoftBreak(w);
  AddDescription(e.Description().Lines(), cont ? classlib::Trim(w.Text()) : w.Value(), cont);
  return true;
}

// The value's pieces between ";" become lines of Resources, the last one
// when it is not empty; the working text is what is left after the last ";".
void EventLines::ResourcesStep(Working& w, TvEvent& e) {
  std::string_view rest = w.Value();
  classlib::TStringList& resources = e.Resources();
  for (std::size_t semi; (semi = rest.find(';')) != std::string_view::npos;
       rest.remove_prefix(semi + 1))
    resources.Add(std::string(rest.substr(0, semi)));
  if (!rest.empty()) resources.Add(std::string(rest));
  w.Change(rest);
}

}  // namespace vcal::reader
