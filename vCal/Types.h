// Enumerations of the calendar model. Each is held in one byte; values are
// numbered from 0 in the order given.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "classlib/DateTime.h"

namespace vcal {

using classlib::TDateTime;

enum TvEventStatus : std::uint8_t {
  esAccepted,
  esNeedsAction,
  esSent,
  esTentative,
  esConfirmed,
  esDeclined,
  esCompleted,
  esDelegated,
};

// The format version the writer puts in the VERSION line.
enum TvCalenderVersion : std::uint8_t { vv1, vv2 };

enum TvEventTransp : std::uint8_t { etFree, etNotFree, etOther };

enum TvEventClass : std::uint8_t { ecPublic, ecPrivate, ecConfidential };

enum TvEventCategory : std::uint8_t {
  caAppointment,
  caBusiness,
  caEducation,
  caHoliday,
  caMeeting,
  caMiscellaneous,
  caPersonal,
  caPhonecall,
  caSickDay,
  caSpecialOccasion,
  caTravel,
  caVacation,
};

inline constexpr int kCategoryCount = 12;

// A set of categories held as a 16-bit mask: bit n stands for the category
// of ordinal n (caAppointment is bit 0, caVacation bit 11).
class TvEventCategories {
 public:
  constexpr TvEventCategories() noexcept = default;
  constexpr TvEventCategories(std::initializer_list<TvEventCategory> categories) noexcept {
    for (TvEventCategory c : categories) Include(c);
  }

  [[nodiscard]] constexpr bool Contains(TvEventCategory c) const noexcept {
    return (mask_ >> c) & 1u;
  }
  constexpr void Include(TvEventCategory c) noexcept {
    mask_ = static_cast<std::uint16_t>(mask_ | (1u << c));
  }
  constexpr void Exclude(TvEventCategory c) noexcept {
    mask_ = static_cast<std::uint16_t>(mask_ & ~(1u << c));
  }
  [[nodiscard]] constexpr bool Empty() const noexcept { return mask_ == 0; }
  [[nodiscard]] constexpr std::uint16_t Mask() const noexcept { return mask_; }
  // Bits without a category (12 to 15) are dropped.
  [[nodiscard]] static constexpr TvEventCategories FromMask(std::uint16_t mask) noexcept {
    TvEventCategories s;
    s.mask_ = static_cast<std::uint16_t>(mask & ((1u << kCategoryCount) - 1));
    return s;
  }
  constexpr bool operator==(const TvEventCategories&) const noexcept = default;

 private:
  std::uint16_t mask_ = 0;
};

}  // namespace vcal
