// Allocation-free forms of the codecs for the reader's and writer's hot paths.
#pragma once

#include <string>
#include <string_view>

#include "vCal/Types.h"

namespace vcal {

// DecodeQP into a reused buffer.
void DecodeQPInto(std::string_view text, std::string& out);
// Position of the first '=', CR or LF at or after from, or npos: the bytes
// that EncodeQP escapes.
std::size_t FindQPSpecial(std::string_view text, std::size_t from) noexcept;
// DateTimeToVDate appended to out.
void AppendVDate(TDateTime value, std::string& out);
// EncodeQP appended to out.
void AppendEncodedQP(std::string_view text, std::string& out);
// RemoveSpaces(text) begins with keyword.
bool StartsWithIgnoringSpaces(std::string_view text, std::string_view keyword) noexcept;
// ValueOf as a view into line.
std::string_view ValueView(std::string_view line) noexcept;
// The zone a date-time property line was written in: "UTC" when its value
// has a time and ends in "Z", else its TZID parameter without quotes, else
// empty (a floating time, or a date without a time).
std::string_view ZoneView(std::string_view line) noexcept;

}  // namespace vcal
