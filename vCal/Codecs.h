// Value codecs of the vCalendar text: each turns one value between its text
// form and a model type. All are pure functions of their arguments; only
// VDateToDateTime can fail. Positions and lengths count UTF-16 code units.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "vCal/Types.h"

namespace vcal {

// The integer value of a text, never failing: leading spaces skipped, one
// optional sign, "$", "x", "X" or "0x"/"0X" for hexadecimal. When the rest is
// all digits the signed value results (32-bit wrap-around); otherwise the
// digits before the first bad character, without the sign ("-12a" gives 12,
// "abc" gives 0). Reading also stops before a digit once the value exceeds
// 214748364 (decimal) or 0x0FFFFFFF (hexadecimal).
std::int32_t TextToInt(std::string_view text) noexcept;

// The decimal text of value, with "0" in front until it is width long.
std::string ZeroPad(std::int32_t value, std::int32_t width);

// A UTC offset such as "+0100" or "-0500" in signed minutes; seconds ignored.
std::int32_t OffsetToMinutes(std::string_view text) noexcept;

// "yyyymmddThhmmss" to a date-time, read from fixed positions (the 'T' and
// anything after the seconds, such as a 'Z', are not looked at; missing parts
// read as 0). Throws classlib::EConvertError "Invalid argument to date encode"
// for a year outside 1..9999 or an impossible month or day, then "Invalid
// argument to time encode" for an impossible hour, minute or second.
TDateTime VDateToDateTime(std::string_view text);

// A date-time as "yyyymmddThhmmss" (four-digit year, no zone suffix). The
// value is rounded to whole milliseconds and taken apart on the continuous
// time line (day = floor), milliseconds dropped. A date before 0001-01-01 (or
// a value that is no date at all) gives year, month and day 0.
std::string DateTimeToVDate(TDateTime value);

// Status keywords: "ACCEPTED", "NEEDS ACTION", "SENT", "TENTATIVE",
// "CONFIRMED", "DECLINED", "COMPLETED", "DELEGATED". StrToStatus compares the
// whole ASCII-upper-cased text; anything else gives esNeedsAction.
std::string_view StatusToStr(TvEventStatus status) noexcept;
TvEventStatus StrToStatus(std::string_view text) noexcept;

// Class keywords: "PUBLIC", "PRIVATE", "CONFIDENTIAL"; anything else reads as
// ecPublic.
std::string_view ClassToStr(TvEventClass value) noexcept;
TvEventClass StrToClass(std::string_view text) noexcept;

// Every category whose keyword occurs anywhere in the upper-cased text.
TvEventCategories StrToCategories(std::string_view text);
// The keyword of one category ("PHONE CALL" for caPhonecall).
std::string_view CategoryToStr(TvEventCategory category) noexcept;

// The escaped form of multi-line text: "=0D" for CR, "=0A" for LF and "=3D"
// for "=". DecodeQP(EncodeQP(x)) == x for every text x; lower-case escapes
// and every other quoted-printable escape are left alone.
std::string DecodeQP(std::string_view text);
std::string EncodeQP(std::string_view text);

// The text without any U+0020 character.
std::string RemoveSpaces(std::string_view text);

// The value of a property line: the text after the first colon that stands
// outside double quotes, trimmed; the empty text when there is no such colon.
std::string ValueOf(std::string_view line);

// The last UTF-16 code unit of the text, or U+0000 for the empty text.
char16_t LastChar(std::string_view text) noexcept;

// The text without one trailing "=" (a quoted-printable soft line break).
std::string DropSoftBreak(std::string_view text);

// A DURATION value (RFC 5545 3.3.6) such as "PT1H30M", "P1D", "P2W" or
// "+P1DT12H": its nominal days (weeks count seven) and its exact seconds.
// A negative duration, an empty one ("P", "PT") and any malformed text give
// false, and the two outputs are left alone.
struct TDuration {
  std::int32_t Days = 0;
  std::int64_t Seconds = 0;
};
bool ParseDuration(std::string_view text, TDuration& duration) noexcept;
// A duration with its sign in front where a producer wrote it after the P
// ("PT-2H", "P-1D" give "-PT2H", "-P1D") and the rest is a duration; any
// other text as it stands, trimmed.
std::string SignedDuration(std::string_view text);

// The time-zone identifier as TZIDs are compared: without surrounding double
// quotes and blanks, and with the text escapes "\,", "\;", "\\" resolved,
// so that "Kuala Lumpur\, Singapore" in a block and the same text in an
// event's TZID parameter name one zone.
std::string NormalTZID(std::string_view tzid);
// Whether two TZIDs name the same zone once both are normalised.
bool SameTZID(std::string_view a, std::string_view b);

// How the bytes of a calendar text are read, told from its first bytes:
// UTF-16 after a UTF-16 byte-order mark, and UTF-16 without one when the
// text begins with "BEGIN:VCALENDAR" (letters in any case) in UTF-16 and a
// line break or its end; else bytes (UTF-8 or another charset), after a
// UTF-8 byte-order mark when there is one. Mark is the mark's size, 0
// without one. The first kTextStartSize bytes tell it.
enum class TTextUnits : std::uint8_t { Bytes, Utf16Le, Utf16Be };
struct TTextStart {
  TTextUnits Units = TTextUnits::Bytes;
  std::size_t Mark = 0;
};
inline constexpr std::size_t kTextStartSize = 32;
TTextStart TextStartOf(std::string_view head) noexcept;

}  // namespace vcal
