// What local-time conversion (LocalTime.cpp) asks of the system's zone
// database; each system has its own (LocalTimePosix.cpp, LocalTimeWin32.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "classlib/DateTime.h"

namespace evlora::system_zones {

// Whether `name` can name a zone of the system's database: other TZIDs need
// not load it.
bool MayBeZoneName(std::string_view name);
// Another name the database may know `zone` by (the IANA zone that CLDR maps
// a Windows ID to, where the database knows IANA names only); empty for none.
std::string_view OtherName(std::string_view zone);
// Runs `work`, which asks the database about several values, so that each
// zone is read once for all of them.
void InBatch(const std::function<void()>& work);
// values[i] := the reader's wall-clock reading of the UTC instant utc[i]
// (milliseconds), where utc[i] holds one.
void ToReaderClock(std::span<classlib::TDateTime> values,
                   std::span<const std::optional<std::int64_t>> utc);

}  // namespace evlora::system_zones
