// LoadFromXml on arbitrary text: it either stores values or throws an error
// of the class library, never anything else. What was stored must survive
// ToXml and LoadFromXml unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "vCal/vCal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view xml(reinterpret_cast<const char*>(data), size);
  vcal::TvTimeZone zone(nullptr);
  try {
    zone.LoadFromXml(xml);
  } catch (const classlib::Exception&) {
    // A parse error stores nothing; a bad value keeps the values before it.
  }
  const std::string written = zone.ToXml();
  vcal::TvTimeZone again(nullptr);
  again.LoadFromXml(written);
  FUZZ_CHECK_EQ(again.ToXml(), written, "ToXml after LoadFromXml(ToXml)");
  return 0;
}
