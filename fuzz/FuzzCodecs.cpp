// The value codecs on arbitrary text. None may crash; the pairs must round
// trip: integers through their decimal text, dates that decode through
// DateTimeToVDate, and DecodeQP(EncodeQP(x)) == x. The UTF-8 validator must
// give the same verdict whether the text comes whole or in two pieces (the
// reader feeds it in chunks). A duration is never negative.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "classlib/StringList.h"
#include "classlib/Utf8.h"
#include "vCal/vCal.h"

namespace {

void CheckInteger(std::string_view text) {
  const std::int32_t v = vcal::TextToInt(text);
  FUZZ_CHECK(vcal::TextToInt(std::to_string(v)) == v, fuzz::Quote(text));
  (void)vcal::OffsetToMinutes(text);
}

void CheckDate(std::string_view text) {
  vcal::TDateTime value;
  try {
    value = vcal::VDateToDateTime(text);
  } catch (const classlib::EConvertError&) {
    return;
  }
  const std::string written = vcal::DateTimeToVDate(value);
  FUZZ_CHECK(written.size() == 15 && written[8] == 'T',
             fuzz::Quote(text) + " -> " + fuzz::Quote(written));
  FUZZ_CHECK(vcal::VDateToDateTime(written) == value,
             fuzz::Quote(text) + " -> " + fuzz::Quote(written));
}

void CheckAnyDouble(std::string_view bytes) {
  if (bytes.size() < sizeof(double)) return;
  double value;
  std::memcpy(&value, bytes.data(), sizeof value);
  const std::string written = vcal::DateTimeToVDate(value);  // NaN, infinities, huge values too
  FUZZ_CHECK(written.size() >= 15, fuzz::Quote(written));
}

void CheckQuotedPrintable(std::string_view text) {
  const std::string encoded = vcal::EncodeQP(text);
  FUZZ_CHECK_EQ(vcal::DecodeQP(encoded), std::string(text), "DecodeQP(EncodeQP)");
  FUZZ_CHECK(encoded.find_first_of("\r\n") == std::string::npos, fuzz::Quote(encoded));
  (void)vcal::DecodeQP(text);
}

void CheckValueOf(std::string_view line) {
  const std::string value = vcal::ValueOf(line);
  FUZZ_CHECK(value.empty() || line.find(value) != std::string_view::npos, fuzz::Quote(line));
  (void)vcal::LastChar(line);
  (void)vcal::DropSoftBreak(line);
  (void)vcal::StrToCategories(line);
  const vcal::TvEventStatus status = vcal::StrToStatus(line);
  FUZZ_CHECK(vcal::StrToStatus(vcal::StatusToStr(status)) == status, fuzz::Quote(line));
  const vcal::TvEventClass cls = vcal::StrToClass(line);
  FUZZ_CHECK(vcal::StrToClass(vcal::ClassToStr(cls)) == cls, fuzz::Quote(line));
}

void CheckUtf8(std::string_view text) {
  const bool whole = classlib::IsValidUtf8(text);
  const std::size_t cut = text.empty() ? 0 : static_cast<unsigned char>(text[0]) % text.size();
  classlib::Utf8Validator pieces;
  pieces.Feed(text.substr(0, cut));
  pieces.Feed(text.substr(cut));
  FUZZ_CHECK(pieces.Finish() == whole, fuzz::Quote(text));
  const std::size_t units = classlib::Utf16Length(text);
  const auto copy =
      classlib::Utf16Copy(text, static_cast<long long>(cut) - 1, static_cast<long long>(units));
  FUZZ_CHECK(copy.size() <= text.size(), fuzz::Quote(text));
}

// A duration read is never negative, and reads the same once trimmed.
void CheckDurationAndTzid(std::string_view text) {
  vcal::TDuration d;
  if (vcal::ParseDuration(text, d)) {
    FUZZ_CHECK(d.Days >= 0 && d.Seconds >= 0, fuzz::Quote(text));
    vcal::TDuration again;
    FUZZ_CHECK(vcal::ParseDuration(classlib::Trim(text), again) && again.Days == d.Days &&
                   again.Seconds == d.Seconds,
               fuzz::Quote(text));
  }
  (void)vcal::NormalTZID(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckInteger(text);
  CheckDate(text);
  CheckAnyDouble(text);
  CheckQuotedPrintable(text);
  CheckValueOf(text);
  CheckUtf8(text);
  CheckDurationAndTzid(text);
  return 0;
}
