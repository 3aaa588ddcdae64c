#include "vCal/Details.h"

#include <array>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"

namespace vcal {

TvReply ReplyOf(std::string_view PartStat) noexcept {
  using classlib::EqualsNoCase;
  const std::string_view v = classlib::Trim(PartStat);
  if (v.empty() || EqualsNoCase(v, "NEEDS-ACTION") || EqualsNoCase(v, "NEEDS ACTION"))
    return rpNeedsAction;
  if (EqualsNoCase(v, "ACCEPTED") || EqualsNoCase(v, "CONFIRMED")) return rpAccepted;
  if (EqualsNoCase(v, "DECLINED")) return rpDeclined;
  if (EqualsNoCase(v, "TENTATIVE")) return rpTentative;
  if (EqualsNoCase(v, "DELEGATED")) return rpDelegated;
  return rpOther;
}

namespace detail {

const TvEventDetails& SharedDetails::Get() const noexcept {
  static const TvEventDetails none;
  return block_ ? block_->value : none;
}

void SharedDetails::Set(const TvEventDetails& value) {
  if (value.empty()) {
    Release();
    return;
  }
  if (block_ && block_->value == value) return;
  // The details set last on this thread, newest first: a calendar's events
  // mostly repeat one of a few (an organizer with or without a reminder).
  thread_local std::array<SharedDetails, 4> recent;
  for (SharedDetails& r : recent) {
    if (r.block_ && r.block_->value == value) {
      *this = r;
      return;
    }
  }
  auto* block = new Block{{1}, value};
  for (std::size_t i = recent.size() - 1; i > 0; --i) recent[i] = recent[i - 1];
  recent[0].Release();
  recent[0].block_ = block;
  *this = recent[0];
}

}  // namespace detail

}  // namespace vcal
