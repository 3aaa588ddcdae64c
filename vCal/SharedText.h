// The shared text the model holds its zone names and rules in: a detail of
// vCal/Calendar.h, which includes it.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace vcal {

namespace detail {

// The text of a property that is not there.
inline const std::string kNoText;

// A text that copies share instead of duplicating: every event keeps its own
// copy of the calendar's time zone, so a copy must cost the same however long
// the zone's texts are. Assigning a new text never changes other copies. A
// text equal to the one assigned last on the same thread is shared as well,
// so that a calendar whose events name the same zone holds that name once.
// One pointer wide: an event holds eight of them.
class SharedText {
 public:
  SharedText() noexcept = default;
  SharedText(const SharedText& other) noexcept : text_(other.text_) { Retain(); }
  SharedText& operator=(const SharedText& other) noexcept {
    if (this == &other || text_ == other.text_) return *this;
    Release();
    text_ = other.text_;
    Retain();
    return *this;
  }
  ~SharedText() { Release(); }

  SharedText& operator=(std::string_view value);
  operator const std::string&() const noexcept { return text_ ? text_->text : Empty(); }

 private:
  // The text and the number of SharedText that point to it; copies may be
  // made and dropped on several threads at once.
  struct Block {
    std::atomic<std::size_t> refs;
    const std::string text;
  };
  void Retain() const noexcept {
    if (text_) text_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() noexcept {
    if (text_ && text_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete text_;
    text_ = nullptr;
  }
  static const std::string& Empty() noexcept {
    static const std::string empty;
    return empty;
  }
  Block* text_ = nullptr;
};

}  // namespace detail

}  // namespace vcal
