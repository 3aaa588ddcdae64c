// The event steps of the reader: the property lines outside time-zone
// blocks, applied to the events of a calendar.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vCal/Calendar.h"
#include "vCal/DetailLines.h"
#include "vCal/PropertyLine.h"

namespace vcal::reader {

class Working;

// Follows the events of a text: BEGIN:VEVENT appends one, and the property
// lines up to END:VEVENT fill it; blocks nested in an event (an alarm, say)
// change nothing of it.
class EventLines {
 public:
  // zone: the calendar's time zone, copied into every new event.
  EventLines(TvEventCollection& events, const TvTimeZone& zone) : events_(events), zone_(zone) {}

  // Whether the line now applied continues the one before (a soft line
  // break); asked once per line, of every line.
  bool TakeContinuation() noexcept {
    const bool continuation = soft_break_;
    soft_break_ = false;
    return continuation;
  }
  [[nodiscard]] bool InEvent() const noexcept { return event_ != nullptr; }
  // The line now continues the one before (a soft line break).
  [[nodiscard]] bool Continues() const noexcept { return soft_break_; }
  // A line now is inside an event and outside the blocks nested in it.
  [[nodiscard]] bool InPlainEvent() const noexcept { return event_ != nullptr && nested_.empty(); }
  // BEGIN:VEVENT and END:VEVENT, wherever they stand.
  void BeginEvent();
  void EndEvent() {
    details_.Flush();
    details_.SetEvent(nullptr);
    event_ = nullptr;
    nested_.clear();
  }
  // Applies a line that begins or ends no block to the current event.
  void Steps(const PropertyText& line, bool continuation);
  // Applies a line outside time-zone blocks.
  void Line(const PropertyText& line, const Block& block, bool continuation);
  // Stores the summary being built into its event; done before the text
  // ends or an error leaves the reader.
  void FlushSummary();
  // Stores the details gathered for the current event into it; done like
  // FlushSummary.
  void FlushDetails() { details_.Flush(); }

 private:
  // Which event property was applied last: a soft line break extends it.
  enum class Marker : std::uint8_t { Other, Summary, Description };

  // Follows the blocks of a line; true when the line is done.
  bool EventBlock(const Block& block, std::string_view text, bool continuation);
  bool InNestedBlock(const Block& block);
  // Part of Line, kept apart to be read: one call less for every line.
  [[gnu::always_inline]] inline void Step(Key step, Working& w, TvEvent& e, bool continuation);
  bool SummaryStep(Working& w, TvEvent& e, bool continuation);
  bool DescriptionStep(Working& w, TvEvent& e, bool continuation);
  static void ResourcesStep(Working& w, TvEvent& e);
  // Summary and description: an undeclared raw line that ends in "=" is a
  // soft line break, and the next line continues the value.
  void TakeSoftBreak(Working& w);
  // The zone a date-time value was written in: "UTC" when the value has a
  // time and ends in "Z", else the line's TZID parameter, else empty (a
  // floating time, or a date without a time).
  [[nodiscard]] std::string_view ZoneOf(std::string_view value) const noexcept;

  TvEventCollection& events_;
  const TvTimeZone& zone_;
  const PropertyText* line_ = nullptr;  // the line being applied
  TvEvent* event_ = nullptr;
  // The summary being built, stored into its event when the text is done or
  // another summary begins, so that a long run of soft breaks costs linear time.
  std::string summary_;
  TvEvent* summary_event_ = nullptr;
  std::vector<std::string> nested_;  // blocks open inside the current event
  DetailLines details_;
  std::string name_;  // a block line's name without its spaces
  bool soft_break_ = false;
  Marker marker_ = Marker::Other;
};

}  // namespace vcal::reader
