// Text forms of iCalendar 2.0 that the writer uses: folded content lines,
// escaped text values, parameter values and the 2.0 keywords of the model's
// enumerations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vCal/Types.h"

namespace vcal {
class TvEvent;
}

namespace vcal::writer {

// The longest content line, in octets without its CR LF.
inline constexpr std::size_t kFoldWidth = 75;

// Appends line as a content line of 2.0: cut into lines of at most
// kFoldWidth octets, each further one beginning with a space, never inside a
// UTF-8 sequence; CR LF after every one.
void AppendFolded(std::string_view line, std::string& out);

// Appends a TEXT value of 2.0. The model's texts hold the escapes of 2.0 as
// a 2.0 file wrote them (the reader keeps them), or plain text set by code;
// so an escape already there ("\\", "\;", "\,", "\n", "\N") is kept, any
// other backslash, ";" and "," are escaped, a line break (CR LF, CR or LF)
// becomes "\n", and the other control characters but the tab, which a TEXT
// value cannot hold, are left out.
void AppendText(std::string_view text, std::string& out);

// Appends a value written without escapes (a URI, a rule) with the control
// characters a content line cannot hold left out.
void AppendRaw(std::string_view value, std::string& out);

// Appends a parameter value: in double quotes when it holds ":", ";" or ",",
// with the double quotes and control characters it cannot hold left out.
void AppendParamValue(std::string_view value, std::string& out);

// The keywords of 2.0. Status: TENTATIVE and CONFIRMED; the other statuses
// have no keyword for an event, and give the empty text. Transparency: the
// model's values are the 1.0 numbers, 0 (the default) blocking time and 1
// leaving it free, so etNotFree, 1, is TRANSPARENT and the others OPAQUE.
std::string_view StatusKeyword(TvEventStatus status) noexcept;
std::string_view TranspKeyword(TvEventTransp transp) noexcept;

// "+hhmm" or "-hhmm" for an offset in minutes.
void AppendOffset(std::int32_t minutes, std::string& out);

// The product identifier of this component: "-//Quorvik//vCal 1.2//EN".
std::string ComponentProdID();

// The moment of writing as a UTC date-time, "yyyymmddThhmmssZ".
std::string UtcNow();

// A UID for an event that has none: the same for the same event for the
// whole run, and unlike any other event's, in this run or another.
std::string GeneratedUID(const TvEvent& event);

}  // namespace vcal::writer
