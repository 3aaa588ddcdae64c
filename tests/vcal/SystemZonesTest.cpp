// The system's zone database as the component asks it: which zone a TZID
// names, and the observances of a VTIMEZONE block written from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/DateTime.h"
#include "classlib/Streams.h"
#include "vCal/vCal.h"

using namespace vcal;

namespace {

// An observance's abbreviation, which the registry does not have.
#ifdef _WIN32
#define ABBREVIATION(name) ""
#else
#define ABBREVIATION(name) " " name
#endif

// The observances as a VTIMEZONE lists them, one line each.
std::vector<std::string> Lines(const std::vector<TZoneObservance>& observances) {
  std::vector<std::string> lines;
  for (const TZoneObservance& o : observances) {
    std::string line = (o.Daylight ? "DAYLIGHT " : "STANDARD ") +
                       DateTimeToVDate(FromWallMilliseconds(o.Start * 1000)) + " " +
                       std::to_string(o.OffsetFrom / 60) + ">" + std::to_string(o.OffsetTo / 60);
    if (!o.Name.empty()) line += " " + o.Name;
    if (!o.RRule.empty()) line += " " + o.RRule;
    for (const std::int64_t r : o.RDates)
      line += " +" + DateTimeToVDate(FromWallMilliseconds(r * 1000));
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

TEST(SystemZones, NamesIanaWindowsAndDisplayNames) {
  const struct {
    const char* tzid;
    const char* zone;
  } cases[] = {
      {"Europe/Oslo", "Europe/Oslo"},
      {"/softwarestudio.org/Tzfile/America/Chicago", "America/Chicago"},
#ifdef _WIN32
      {"W. Europe Standard Time", "W. Europe Standard Time"},  // the registry's own name
#else
      {"W. Europe Standard Time", "Europe/Berlin"},
#endif
      {"\"(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna\"", "Europe/Berlin"},
      {"Kuala Lumpur\\, Singapore", "Asia/Singapore"},
      {"(GMT+10:00) Canberra, Melbourne, Sydney", "Australia/Sydney"},
      {"(GMT-05.00) Eastern Time (US & Canada)", "America/New_York"},
      {"CET(Europe/Berlin)", "Europe/Berlin"},
      // The offset of a display name must be the zone's standard time.
      {"(GMT+05:00) Canberra, Melbourne, Sydney", ""},
      {"Customized Time Zone", ""},
      {"UTC", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tzid);
    EXPECT_EQ(SystemZoneName(c.tzid), c.zone);
  }
}

TEST(SystemZones, ObservancesCoverTheYearsAsked) {
  // A zone without changes: its offset from the start of the year before.
  EXPECT_EQ(Lines(SystemZoneObservances("Asia/Tokyo", 2024, 2024)),
            (std::vector<std::string>{"STANDARD 20230101T000000 540>540" ABBREVIATION("JST")}));
  // One rule for all the years: two yearly rules from the year before.
  EXPECT_EQ(Lines(SystemZoneObservances("Europe/Oslo", 2024, 2025)),
            (std::vector<std::string>{
                "STANDARD 20231029T030000 120>60" ABBREVIATION(
                    "CET") " FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
                "DAYLIGHT 20230326T020000 60>120" ABBREVIATION(
                    "CEST") " FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
            }));
#ifndef _WIN32
  // The registry keeps few zones' past years: these are the zone files'.
  // The rules changed in 2007: the changes before as dates, then the rules.
  EXPECT_EQ(Lines(SystemZoneObservances("America/New_York", 2006, 2008)),
            (std::vector<std::string>{
                "DAYLIGHT 20050403T020000 -300>-240 EDT +20060402T020000",
                "STANDARD 20051030T020000 -240>-300 EST +20061029T020000",
                "STANDARD 20071104T020000 -240>-300 EST FREQ=YEARLY;BYMONTH=11;BYDAY=1SU",
                "DAYLIGHT 20070311T020000 -300>-240 EDT FREQ=YEARLY;BYMONTH=3;BYDAY=2SU",
            }));
  // Summer time given up (Sao Paulo, 2019): the last changes as dates only.
  EXPECT_EQ(Lines(SystemZoneObservances("America/Sao_Paulo", 2019, 2021)),
            (std::vector<std::string>{
                "STANDARD 20180218T000000 -120>-180 -03 +20190217T000000",
                "DAYLIGHT 20181104T000000 -180>-120 -02",
            }));
#endif
  EXPECT_TRUE(SystemZoneObservances("Customized Time Zone", 2024, 2024).empty());
}

// Written as 2.0 from a calendar that only names its zones (a Windows ID, a
// display name, an IANA name), and read again, every time of the calendar's
// years is placed as the database places it.
TEST(SystemZones, WrittenBlocksPlaceTimesAsTheDatabase) {
  for (const char* tzid :
       {"W. Europe Standard Time", "(GMT+10:00) Canberra, Melbourne, Sydney", "America/New_York"}) {
    SCOPED_TRACE(tzid);
    TvCalendar cal(nullptr);
    for (const int year : {2023, 2024}) {
      TvEvent& e = cal.vEvents().Add();
      e.SetDTStart(classlib::EncodeDate(year, 6, 1) + classlib::EncodeTime(9, 0, 0));
      e.SetDTStartZone(tzid);
    }
    cal.SetvCalendarVersion(vv2);
    TvCalendar back(nullptr);
    classlib::TMemoryStream stream(cal.SaveToString());
    back.LoadFromStream(stream);
    const TvTimeZone* block = back.FindvTimeZone(tzid);
    ASSERT_NE(block, nullptr);
    for (const int year : {2023, 2024}) {
      // Every day at 01:30 and 02:30, the hours the changes fall near.
      const std::int64_t start = *WallMilliseconds(classlib::EncodeDate(year, 1, 1));
      for (std::int64_t day = 0; day < 366; ++day) {
        for (const std::int64_t minutes : {90, 150}) {
          const std::int64_t local = start + (day * 1440 + minutes) * 60000;
          ASSERT_EQ(FileZoneToUtc(*block, local), SystemZoneToUtc(tzid, local))
              << DateTimeToVDate(FromWallMilliseconds(local));
        }
      }
    }
  }
}
