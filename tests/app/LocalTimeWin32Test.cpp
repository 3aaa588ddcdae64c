// Zones on Windows: the registry's keys by their names, IANA names through
// CLDR's mapping, on both sides of every change.
#include <gtest/gtest.h>

#include "sheet/DateText.h"
#include "sheet/LocalTime.h"
#include "sheet/ZoneRules.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

using classlib::EncodeDate;
using classlib::EncodeTime;

long long Wall(int y, int mo, int d, int h = 0, int mi = 0) {
  return *WallMilliseconds(EncodeDate(y, mo, d) + EncodeTime(h, mi, 0)) / 1000;
}

TEST(SystemLocalToUtc, ReadsWindowsAndIanaZonesFromTheRegistry) {
  const struct {
    const char* zone;
    long long local;
    long long utc;
  } cases[] = {
      {"W. Europe Standard Time", Wall(2024, 1, 15, 12), Wall(2024, 1, 15, 11)},
      {"W. Europe Standard Time", Wall(2024, 7, 1, 12), Wall(2024, 7, 1, 10)},
      // Skipped: the offset before the change; met twice: the earlier one.
      {"W. Europe Standard Time", Wall(2024, 3, 31, 2, 30), Wall(2024, 3, 31, 1, 30)},
      {"W. Europe Standard Time", Wall(2024, 10, 27, 2, 30), Wall(2024, 10, 27, 0, 30)},
      {"W. Europe Standard Time", Wall(2024, 10, 27, 3, 0), Wall(2024, 10, 27, 2, 0)},
      {"Europe/Oslo", Wall(2024, 7, 1, 12), Wall(2024, 7, 1, 10)},
      {"Europe/London", Wall(2024, 10, 23, 15), Wall(2024, 10, 23, 14)},
      {"America/New_York", Wall(2024, 1, 1, 12), Wall(2024, 1, 1, 17)},
      {"America/New_York", Wall(2024, 3, 10, 3, 0), Wall(2024, 3, 10, 7, 0)},
      {"America/Chicago", Wall(2024, 1, 15, 9), Wall(2024, 1, 15, 15)},
      {"Asia/Tokyo", Wall(2024, 7, 1, 9), Wall(2024, 7, 1, 0)},
      {"Asia/Kolkata", Wall(2024, 7, 1, 12), Wall(2024, 7, 1, 6, 30)},
      // The southern hemisphere: daylight time across the turn of the year.
      {"Australia/Sydney", Wall(2024, 1, 10, 12), Wall(2024, 1, 10, 1)},
      {"Australia/Sydney", Wall(2024, 7, 10, 12), Wall(2024, 7, 10, 2)},
      {"AUS Eastern Standard Time", Wall(2024, 12, 24, 12), Wall(2024, 12, 24, 1)},
      {"Etc/UTC", Wall(2024, 7, 1, 12), Wall(2024, 7, 1, 12)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zone);
    long long utc = 0;
    ASSERT_EQ(SystemLocalToUtc(c.zone, c.local, &utc), 1);
    EXPECT_EQ(utc, c.utc) << DateTimeText(FromWallMilliseconds(c.local * 1000),
                                          {"y-MM-dd", "HH:mm:ss", {}, {}, {}});
  }
  long long untouched = 7;
  for (const char* name : {"Nowhere/Unknown", "Mars Standard Time", "..\\Time Zones\\UTC",
                           "W. Europe Standard Time\\Dynamic DST", "", "w. europe standard tim"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SystemLocalToUtc(name, 0, &untouched), 0);
  }
  EXPECT_EQ(untouched, 7);
}

// The chain of zones as on Linux: UTC, a Windows or IANA name (also behind
// a prefix), the file's own zone; the database is asked only where a name
// could be one.
TEST(ToLocalTime, TakesTheSameZonesAsOnOtherSystems) {
  vcal::TvCalendar calendar(nullptr);
  vcal::TvTimeZone& file_zone = calendar.vTimeZone();
  file_zone.SetID("Custom");
  file_zone.Standard().SetDTStart(EncodeDate(1970, 1, 1));
  file_zone.Standard().SetOffsetFrom(-300);
  file_zone.Standard().SetOffsetTo(-300);
  // A database that reads every zone as UTC+1 shows what reaches it.
  static std::vector<std::string> asked;
  const auto database = []() -> LocalToUtc {
    return [](const char* name, long long local, long long* utc) {
      asked.emplace_back(name);
      if (std::string_view(name) != "America/Chicago" &&
          std::string_view(name) != "W. Europe Standard Time" &&
          std::string_view(name) != "Pacific Standard Time (Mexico)")
        return 0;
      *utc = local - 3600;
      return 1;
    };
  };
  const classlib::TDateTime value = EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0);
  const auto utc_of = [&](std::string_view zone) {
    asked.clear();
    // The reader's zone is added back in the same way for each: compare with
    // the UTC value converted.
    return ToLocalTime(value, zone, file_zone, database) -
           ToLocalTime(value, "UTC", file_zone, database);
  };
  const double hour = 1.0 / 24;
  EXPECT_NEAR(utc_of("W. Europe Standard Time"), -hour, 1e-9);
  EXPECT_EQ(asked, std::vector<std::string>{"W. Europe Standard Time"});
  EXPECT_NEAR(utc_of("Pacific Standard Time (Mexico)"), -hour, 1e-9);
  EXPECT_NEAR(utc_of("/softwarestudio.org/Tzfile/America/Chicago"), -hour, 1e-9);
  EXPECT_EQ(asked, (std::vector<std::string>{"softwarestudio.org/Tzfile/America/Chicago",
                                             "Tzfile/America/Chicago", "America/Chicago"}));
  EXPECT_NEAR(utc_of("Custom"), 5 * hour, 1e-9);
  // A display name the file does not define: the database is asked for the
  // zone its place names.
  EXPECT_NEAR(utc_of("(GMT+01.00) Amsterdam"), 0, 1e-9);
  EXPECT_EQ(asked, (std::vector<std::string>{"Europe/Berlin", "Berlin"}));
  EXPECT_NEAR(utc_of("(GMT+01.00) Atlantis"), 0, 1e-9);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(ToLocalTime(value, "", file_zone, database), value);
}

}  // namespace
}  // namespace evlora
