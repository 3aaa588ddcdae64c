// Times at the reader's hour: the yearly rules of a file's own time zone,
// that zone against the IANA database, and the conversion chain.
#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "TzReference.h"
#include "sheet/DateText.h"
#include "sheet/EventSheet.h"
#include "sheet/LocalTime.h"
#include "sheet/ZoneRules.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

using classlib::EncodeDate;
using classlib::EncodeTime;

// Builds a local wall-clock time in milliseconds from date parts, dereferencing the optional from
// WallMilliseconds, so it relies on that conversion succeeding for every date a test passes.
std::int64_t Wall(int y, int mo, int d, int h = 0, int mi = 0) {
  return *WallMilliseconds(EncodeDate(y, mo, d) + EncodeTime(h, mi, 0));
}

// Formats a wall time in milliseconds as date and time; at midnight the time part is left out, as
// the expected texts "2023-02-28" and "2024-10-27" show.
std::string Text(std::int64_t wall) {
  return DateTimeText(FromWallMilliseconds(wall), {"y-MM-dd", "HH:mm:ss", {}, {}, {}});
}

// Each case parses one RRULE, asks for its onsets within a single year and compares them in order
// with the expected texts; an empty list means the rule has no onset that year.
TEST(RuleOnsets, YearlyRulesOfTimeZones) {
  // start is the rule's first onset as wall time, and year is both the first and last year asked
  // for. Examples from the cases: a February 29 start has no onset in 2023. BYMONTHDAY=-1 in
  // February 2023 gives the 28th. COUNT=3 from 2020 ends with 2022. INTERVAL=2 from 2020 hits 2022
  // but not 2023.
  struct Case {
    const char* rule;
    std::int64_t start;
    int year;
    std::vector<std::string> onsets;
  } cases[] = {
      {"FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", Wall(2007, 3, 11, 2), 2024, {"2024-03-10 02:00:00"}},
      {"FREQ=YEARLY;BYMONTH=11;BYDAY=1SU", Wall(2007, 11, 4, 2), 2024, {"2024-11-03 02:00:00"}},
      {"FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10", Wall(1601, 10, 28, 3), 2013, {"2013-10-27 03:00:00"}},
      {"freq=yearly;bymonth=4;bymonthday=8,9,10,11,12,13,14;byday=su",
       Wall(1990, 4, 8, 2),
       2024,
       {"2024-04-14 02:00:00"}},
      {"FREQ=YEARLY;BYMONTH=3,10;BYDAY=-1SU",
       Wall(1996, 3, 31, 2),
       2024,
       {"2024-03-31 02:00:00", "2024-10-27 02:00:00"}},
      {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=-1", Wall(2000, 2, 29), 2023, {"2023-02-28"}},
      {"FREQ=YEARLY", Wall(2000, 2, 29, 1), 2024, {"2024-02-29 01:00:00"}},
      {"FREQ=YEARLY", Wall(2000, 2, 29, 1), 2023, {}},
      {"FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", Wall(2007, 3, 11, 2), 2006, {}},  // before the start
      // UNTIL in UTC: 02:00 at -0500 is 07:00Z, the last onset.
      {"FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z",
       Wall(1987, 4, 5, 2),
       2006,
       {"2006-04-02 02:00:00"}},
      {"FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T070000Z", Wall(1987, 4, 5, 2), 2007, {}},
      {"FREQ=YEARLY;BYMONTH=4;BYDAY=1SU;UNTIL=20060402T065959Z", Wall(1987, 4, 5, 2), 2006, {}},
      {"FREQ=YEARLY;COUNT=3;BYMONTH=3;BYDAY=-1SU",
       Wall(2020, 3, 29, 2),
       2022,
       {"2022-03-27 02:00:00"}},
      {"FREQ=YEARLY;COUNT=3;BYMONTH=3;BYDAY=-1SU", Wall(2020, 3, 29, 2), 2023, {}},
      {"FREQ=YEARLY;INTERVAL=2;WKST=MO", Wall(2020, 6, 15), 2022, {"2022-06-15"}},
      {"FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=2SU;BYMONTH=3",
       Wall(1950, 3, 12, 2),
       2024,
       {"2024-03-10 02:00:00"}},
      {"FREQ=YEARLY;BYHOUR=3;BYMINUTE=30;BYSECOND=15;BYMONTH=3;BYDAY=2SU",
       Wall(1950, 3, 12, 2),
       2024,
       {"2024-03-10 03:30:15"}},
      {"FREQ=YEARLY;INTERVAL=2;WKST=MO", Wall(2020, 6, 15), 2023, {}},
  };
  for (const Case& c : cases) {
    // Names the rule and year in any failure message, since all cases share one loop.
    SCOPED_TRACE(std::string(c.rule) + " in " + std::to_string(c.year));
    const std::optional<vcal::TvRecurrenceRule> rule = vcal::ReadRecurrenceRule(c.rule);
    // ASSERT ends the whole test at the first rule that fails to parse, so later cases are not
    // run.
    ASSERT_TRUE(rule);
    std::vector<std::string> onsets;
    // -300 is the offset in minutes used to bring a UTC UNTIL to wall time, so 07:00Z becomes
    // 02:00. An UNTIL of 06:59:59Z therefore falls one second before the 2006 onset and removes
    // it.
    for (const std::int64_t onset : RuleOnsets(*rule, c.start, -300, c.year, c.year)) {
      onsets.push_back(Text(onset));
    }
    // Vectors compare element by element, so onsets must come in time order, March before October.
    EXPECT_EQ(onsets, c.onsets);
  }
}

// One STANDARD or DAYLIGHT block of a VTIMEZONE; the texts are copied verbatim into the calendar,
// and from and to are offsets east of UTC.
struct Observance {
  const char* dtstart;
  const char* rrule;
  int from, to;  // minutes
};

// A calendar whose time zone is `id` with a standard and a daylight observance.
std::unique_ptr<vcal::TvCalendar> Zone(const char* id, const Observance& standard,
                                       const Observance& daylight) {
  // Builds the calendar as iCalendar text with CRLF line ends and then parses it, so the zone goes
  // through the same reader as a real file.
  std::string text = "BEGIN:VCALENDAR\r\nBEGIN:VTIMEZONE\r\nTZID:" + std::string(id) + "\r\n";
  // Writes minutes as ±HHMM: -300 gives 5 hours and 0 minutes, "-0500"; 330 gives "+0530".
  const auto offset = [](int minutes) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%02d%02d", minutes < 0 ? '-' : '+',
                  std::abs(minutes) / 60, std::abs(minutes) % 60);
    return std::string(buffer);
  };
  // Writes the standard block first and the daylight block second, each with its DTSTART, RRULE
  // and both offsets.
  for (const auto& [name, o] : {std::pair{"STANDARD", standard}, std::pair{"DAYLIGHT", daylight}}) {
    text += std::string("BEGIN:") + name + "\r\nDTSTART:" + o.dtstart + "\r\nRRULE:" + o.rrule +
            "\r\nTZOFFSETFROM:" + offset(o.from) + "\r\nTZOFFSETTO:" + offset(o.to) +
            "\r\nEND:" + name + "\r\n";
  }
  // The empty VEVENT is what the tests reach the zone through, via vEvents()[0].vTimeZone().
  text += "END:VTIMEZONE\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
  auto calendar = std::make_unique<vcal::TvCalendar>(nullptr);
  // Loads from an in-memory stream over the text; parse errors are not checked here, so a bad
  // block shows up only as wrong conversions later.
  classlib::TMemoryStream stream(text);
  calendar->LoadFromStream(stream);
  // Returned through a unique_ptr so the zone reference taken later stays valid while the case
  // array lives.
  return calendar;
}

// A file's own definition of a zone gives the IANA database's answer for
// every half hour of the months that change, and noon of the others, for
// every year its rules cover: skipped times take the offset before the
// change, repeated ones the earlier instant.
TEST(FileZoneToUtc, AgreesWithTheIanaDatabase) {
  // first and last are inclusive years, and months lists the months with a change, which are
  // scanned densely.
  struct Case {
    std::unique_ptr<vcal::TvCalendar> calendar;
    const char* iana;
    int first, last;
    std::vector<int> months;
  } cases[] = {
      {Zone("Eastern", {"20071104T020000", "FREQ=YEARLY;BYMONTH=11;BYDAY=1SU", -240, -300},
            {"20070311T020000", "FREQ=YEARLY;BYMONTH=3;BYDAY=2SU", -300, -240}),
       "America/New_York",
       2007,
       2037,
       {3, 11}},
      {Zone("W. Europe Standard Time",
            {"16011028T030000", "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10", 120, 60},
            {"16010325T020000", "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3", 60, 120}),
       "Europe/Berlin",
       1996,
       2037,
       {3, 10}},
  };
  // The reference conversion works in whole seconds, so the loop divides and multiplies by 1000.
  const LocalToUtc iana = ReferenceLocalToUtc;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iana);
    // The zone is reached through the first event, the one Zone adds.
    const vcal::TvTimeZone& zone = c.calendar->vEvents()[0].vTimeZone();
    for (int y = c.first; y <= c.last; ++y) {
      for (int m = 1; m <= 12; ++m) {
        const bool changes = std::count(c.months.begin(), c.months.end(), m) > 0;
        // Change months visit days 1 to 31; other months visit only day 1.
        for (int d = 1; d <= (changes ? 31 : 1); ++d) {
          // Stops at the 31st in November and April; the other change months in the cases (March,
          // October) have 31 days.
          if (d > 30 && (m == 11 || m == 4)) break;
          // Change months take all 48 half hours; other months take only index 24, which is 12:00.
          for (int half_hour = changes ? 0 : 24; half_hour < (changes ? 48 : 25); ++half_hour) {
            // A half-hour index becomes hours and minutes; for example 5 gives 02:30, and 47 gives
            // 23:30.
            const std::int64_t local = Wall(y, m, d, half_hour / 2, half_hour % 2 * 30);
            long long expected = 0;
            // The reference must answer every probe, or the test stops; its result is UTC seconds.
            ASSERT_TRUE(iana(c.iana, local / 1000, &expected));
            // Skipped and repeated times are included, so the file zone must follow the same
            // choice as the reference: the offset before a gap, the earlier instant when a time
            // repeats.
            ASSERT_EQ(FileZoneToUtc(zone, local), expected * 1000) << Text(local);
          }
        }
      }
    }
  }
}

// The system database as the C library reads it gives what date/tz gives, on
// both sides of every change, also for times skipped or met twice.
TEST(SystemLocalToUtc, AgreesWithDateTz) {
  for (const char* zone : {"Europe/Oslo", "America/New_York", "Australia/Lord_Howe", "Asia/Kolkata",
                           "America/Sao_Paulo", "Etc/UTC"}) {
    SCOPED_TRACE(zone);
    for (int y : {1995, 2013, 2024, 2037}) {
      for (int m = 1; m <= 12; ++m) {
        // Days stop at 28 so that every month has each day probed.
        for (int d = 1; d <= 28; ++d) {
          for (int half_hour = 0; half_hour < 48; ++half_hour) {
            // Probes are local times in whole seconds, the unit SystemLocalToUtc takes.
            const long long local = Wall(y, m, d, half_hour / 2, half_hour % 2 * 30) / 1000;
            long long expected = 0, got = 0;
            // 1 means the zone was found and got was written.
            ASSERT_EQ(SystemLocalToUtc(zone, local, &got), 1);
            // The reference's own return value is not checked; its answer alone is compared.
            ReferenceLocalToUtc(zone, local, &expected);
            ASSERT_EQ(got, expected) << Text(local * 1000);
          }
        }
      }
    }
  }
  // A sentinel showing that a rejected name never writes the output.
  long long untouched = 7;
  // Unknown names, relative and absolute paths, doubled slashes, the empty name and a database
  // file that is no zone must all return 0.
  for (const char* name : {"Nowhere/Unknown", "../../etc/passwd", "Europe/../Europe/Oslo",
                           "/usr/share/zoneinfo/Europe/Oslo", "Europe//Oslo", "", "zone.tab"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(SystemLocalToUtc(name, 0, &untouched), 0);
  }
  EXPECT_EQ(untouched, 7);
}

// Times on both sides of changes, in the gaps and in the hours met twice,
// through the system database and on to the reader's clock, for the forms
// of TZ the C library reads: each as the program showed it before zones
// were kept in memory.
TEST(SystemZones, TimesAroundChangesAsBefore) {
  // zone is the zone the time was written in, tz the reader's TZ, and shown the expected display.
  // In Oslo, the skipped 02:30 on 2024-03-31 takes the offset before, +1, giving 01:30Z. The
  // repeated 02:00 on 2024-10-27 takes the earlier instant, 00:00Z.
  struct Case {
    const char* zone;
    int y, mo, d, h, mi;
    const char* tz;
    const char* shown;
  } cases[] = {
      {"Europe/Oslo", 2024, 3, 31, 1, 59, "UTC", "2024-03-31 00:59:00"},
      {"Europe/Oslo", 2024, 3, 31, 2, 0, "UTC", "2024-03-31 01:00:00"},
      {"Europe/Oslo", 2024, 3, 31, 2, 30, "UTC", "2024-03-31 01:30:00"},
      {"Europe/Oslo", 2024, 3, 31, 3, 0, "UTC", "2024-03-31 01:00:00"},
      {"Europe/Oslo", 2024, 10, 27, 1, 59, "UTC", "2024-10-26 23:59:00"},
      {"Europe/Oslo", 2024, 10, 27, 2, 0, "UTC", "2024-10-27"},
      {"Europe/Oslo", 2024, 10, 27, 2, 30, "UTC", "2024-10-27 00:30:00"},
      {"Europe/Oslo", 2024, 10, 27, 3, 0, "UTC", "2024-10-27 02:00:00"},
      {"America/New_York", 2024, 3, 10, 2, 30, "Europe/Oslo", "2024-03-10 08:30:00"},
      {"America/New_York", 2024, 3, 10, 3, 0, "Europe/Oslo", "2024-03-10 08:00:00"},
      {"America/New_York", 2024, 11, 3, 1, 30, "Europe/Oslo", "2024-11-03 06:30:00"},
      {"America/New_York", 2024, 11, 3, 2, 0, "Europe/Oslo", "2024-11-03 08:00:00"},
      {"Australia/Lord_Howe", 2024, 4, 7, 1, 45, "UTC", "2024-04-06 14:45:00"},
      {"Australia/Lord_Howe", 2024, 10, 6, 2, 15, "UTC", "2024-10-05 15:45:00"},
      {"America/Sao_Paulo", 2018, 11, 4, 0, 30, "UTC", "2018-11-04 03:30:00"},
      {"America/Sao_Paulo", 2019, 2, 16, 23, 30, "UTC", "2019-02-17 01:30:00"},
      {"Pacific/Apia", 2011, 12, 30, 12, 0, "UTC", "2011-12-30 22:00:00"},
      {"Pacific/Apia", 2011, 12, 31, 12, 0, "UTC", "2011-12-30 22:00:00"},
      {"Europe/Dublin", 2024, 3, 31, 1, 30, "UTC", "2024-03-31 01:30:00"},
      {"Europe/Dublin", 2024, 10, 27, 1, 30, "UTC", "2024-10-27 00:30:00"},
      {"Asia/Kolkata", 2024, 6, 1, 9, 0, "America/St_Johns", "2024-06-01 01:00:00"},
      {"Etc/GMT+5", 2024, 6, 1, 9, 0, "UTC", "2024-06-01 14:00:00"},
      {"EST5EDT", 2024, 7, 1, 9, 0, "UTC", "2024-07-01 13:00:00"},
      {"/example.org/Tzfile/Europe/Oslo", 2024, 7, 1, 9, 0, "UTC", "2024-07-01 07:00:00"},
      {"posix/Europe/Oslo", 2024, 7, 1, 9, 0, "UTC", "2024-07-01 07:00:00"},
      {"Europe/Oslo", 1970, 1, 1, 0, 30, "UTC", "1969-12-31 23:30:00"},
      {"Europe/Oslo", 1900, 6, 1, 12, 0, "UTC", "1900-06-01 11:00:00"},
      {"Europe/Oslo", 2037, 7, 1, 12, 0, "UTC", "2037-07-01 10:00:00"},
      // Past the zone file's last transition (2037): its footer's rule.
      {"Europe/Oslo", 2040, 7, 1, 12, 0, "UTC", "2040-07-01 10:00:00"},
      {"Europe/Oslo", 2100, 7, 1, 12, 0, "UTC", "2100-07-01 10:00:00"},
      {"Europe/Oslo", 2100, 12, 1, 12, 0, "UTC", "2100-12-01 11:00:00"},
      // Names that are no zone file stay as written; the database's other
      // files are read as the C library reads them.
      {"Nowhere/Unknown", 2024, 7, 1, 12, 0, "UTC", "2024-07-01 12:00:00"},
      {"zone.tab", 2024, 7, 1, 12, 0, "Europe/Oslo", "2024-07-01 12:00:00"},
      {"Factory", 2024, 7, 1, 12, 0, "Europe/Oslo", "2024-07-01 14:00:00"},
      {"posixrules", 2024, 7, 1, 12, 0, "UTC", "2024-07-01 16:00:00"},
      {"right/Europe/Oslo", 2024, 7, 1, 12, 0, "UTC", "2024-07-01 10:00:00"},
      // The reader's zone in every form of TZ.
      {"UTC", 2024, 3, 31, 0, 59, "CET-1CEST,M3.5.0,M10.5.0/3", "2024-03-31 01:59:00"},
      {"UTC", 2024, 3, 31, 1, 0, "CET-1CEST,M3.5.0,M10.5.0/3", "2024-03-31 03:00:00"},
      {"UTC", 2024, 10, 27, 0, 59, "CET-1CEST,M3.5.0,M10.5.0/3", "2024-10-27 02:59:00"},
      {"UTC", 2024, 10, 27, 1, 0, "CET-1CEST,M3.5.0,M10.5.0/3", "2024-10-27 02:00:00"},
      {"UTC", 2024, 3, 31, 1, 0, ":Europe/Oslo", "2024-03-31 03:00:00"},
      {"UTC", 2024, 10, 27, 0, 30, "Europe/Oslo", "2024-10-27 02:30:00"},
      {"UTC", 2024, 10, 27, 1, 30, "Europe/Oslo", "2024-10-27 02:30:00"},
      {"UTC", 2024, 7, 1, 12, 0, "", "2024-07-01 12:00:00"},
      {"UTC", 2024, 7, 1, 12, 0, "Nowhere/Unknown", "2024-07-01 12:00:00"},
      {"UTC", 2024, 7, 1, 12, 0, "<+0330>-3:30", "2024-07-01 15:30:00"},
      {"UTC", 2024, 7, 1, 12, 0, ":/usr/share/zoneinfo/Asia/Tokyo", "2024-07-01 21:00:00"},
      {"Asia/Tokyo", 2024, 7, 1, 12, 0, "EST5EDT", "2024-06-30 23:00:00"},
      {"Asia/Tokyo", 2024, 7, 1, 12, 0, "Pacific/Chatham", "2024-07-01 15:45:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " in " + c.tz);
    // Sets TZ to the case's reader zone for this iteration.
    ScopedEnvironment local_zone("TZ", c.tz);
    const classlib::TDateTime value = EncodeDate(c.y, c.mo, c.d) + EncodeTime(c.h, c.mi, 0);
    // An empty file zone, so only the system database can answer.
    vcal::TvTimeZone none(nullptr);
    EXPECT_EQ(DateTimeText(ToLocalTime(value, c.zone, none), {"y-MM-dd", "HH:mm:ss", {}, {}, {}}),
              c.shown);
  }
  // Without TZ, the system's zone.
  const classlib::TDateTime summer = EncodeDate(2024, 7, 1) + EncodeTime(12, 0, 0);
  vcal::TvTimeZone none(nullptr);
  classlib::TDateTime system;
  {
    // Names the system's zone file explicitly, to get the answer an unset TZ must match.
    ScopedEnvironment local_zone("TZ", ":/etc/localtime");
    system = ToLocalTime(summer, "Asia/Tokyo", none);
  }
  // Passing nullptr leaves TZ unset for the comparison that follows.
  ScopedEnvironment local_zone("TZ", nullptr);
  EXPECT_EQ(ToLocalTime(summer, "Asia/Tokyo", none), system);
}

// The file zone with no observance, with standard only, and with an unreadable daylight rule.
TEST(FileZoneToUtc, OneObservanceOrNone) {
  vcal::TvCalendar calendar(nullptr);
  vcal::TvTimeZone& zone = calendar.vTimeZone();
  EXPECT_FALSE(FileZoneToUtc(zone, Wall(2024, 1, 1)));  // nothing set
  zone.Standard().SetDTStart(EncodeDate(1970, 1, 1));
  // With only a standard observance at +330 and no rule, the offset holds at all times: 12:00
  // local is 06:30Z.
  zone.Standard().SetOffsetFrom(330);
  zone.Standard().SetOffsetTo(330);
  EXPECT_EQ(FileZoneToUtc(zone, Wall(2024, 7, 1, 12)), Wall(2024, 7, 1, 6, 30));
  // A daylight rule that cannot be read spoils the whole zone, although the standard observance
  // alone would have served.
  zone.Daylight().SetRRule("FREQ=FORTNIGHTLY");
  EXPECT_FALSE(FileZoneToUtc(zone, Wall(2024, 7, 1, 12)));  // a rule it cannot read
}

// Many zones asked in turn, more than are kept from one call to the next,
// each give their own answer, and a zone changed in place its new one.
TEST(FileZoneToUtc, ZonesAskedInTurnEachGiveTheirOwn) {
  // Zone k has standard offset 60k minutes and daylight 60k+60, so zone 2 gives 12:00 as 10:00Z in
  // January and 09:00Z in July.
  std::vector<std::unique_ptr<vcal::TvCalendar>> zones;
  for (int k = 0; k < 7; ++k) {
    zones.push_back(
        Zone("Z", {"19701025T030000", "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", 60 * k + 60, 60 * k},
             {"19700329T020000", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", 60 * k, 60 * k + 60}));
  }
  // Three rounds in three years, asking each zone again after the six others, so no zone's answer
  // may leak to another.
  for (int round = 0; round < 3; ++round) {
    for (int k = 0; k < 7; ++k) {
      const vcal::TvTimeZone& zone = zones[static_cast<std::size_t>(k)]->vEvents()[0].vTimeZone();
      EXPECT_EQ(FileZoneToUtc(zone, Wall(2024 + round, 1, 15, 12)),
                Wall(2024 + round, 1, 15, 12 - k));
      EXPECT_EQ(FileZoneToUtc(zone, Wall(2024 + round, 7, 15, 12)),
                Wall(2024 + round, 7, 15, 11 - k));
    }
  }
  vcal::TvTimeZone& changed = zones[0]->vEvents()[0].vTimeZone();
  // With summer starting in late August, July 15 is standard time; zone 0 has offset 0, so 12:00
  // stays 12:00Z, which shows the edit in place is seen.
  changed.Daylight().SetRRule("FREQ=YEARLY;BYMONTH=8;BYDAY=-1SU");  // summer from late August
  EXPECT_EQ(FileZoneToUtc(changed, Wall(2024, 7, 15, 12)), Wall(2024, 7, 15, 12));
}

// Every test here reads with TZ Europe/Oslo. file_zone must be declared after calendar, because
// members are initialised in declaration order and the reference binds to the calendar's zone.
struct LocalTime : ::testing::Test {
  ScopedEnvironment tz{"TZ", "Europe/Oslo"};
  vcal::TvCalendar calendar{nullptr};
  vcal::TvTimeZone& file_zone = calendar.vTimeZone();

  // ToLocalTime takes a function that yields the database lookup; Database yields the reference
  // one, NoDatabase yields none.
  static LocalToUtc Database() { return ReferenceLocalToUtc; }
  static LocalToUtc NoDatabase() { return nullptr; }

  // Converts through ToLocalTime and formats the result, with the reference database unless a test
  // passes its own provider.
  static std::string Shown(classlib::TDateTime value, std::string_view zone,
                           const vcal::TvTimeZone& file_zone, LocalToUtc (*database)() = Database) {
    return DateTimeText(ToLocalTime(value, zone, file_zone, database),
                        {"y-MM-dd", "HH:mm:ss", {}, {}, {}});
  }
};

TEST_F(LocalTime, ConvertsFromTheZoneTheTimeWasWrittenIn) {
  // The file's own zone, Custom, is fixed at -300 all year: 09:00 Custom is 14:00Z. The IDs
  // "custom" and "Mars/Olympus" match neither it nor the database and stay as written.
  file_zone.SetID("Custom");
  file_zone.Standard().SetDTStart(EncodeDate(1970, 1, 1));
  file_zone.Standard().SetOffsetFrom(-300);
  file_zone.Standard().SetOffsetTo(-300);
  struct Case {
    classlib::TDateTime value;
    const char* zone;
    const char* tz;
    const char* shown;
  } cases[] = {
      {EncodeDate(2020, 9, 4) + EncodeTime(8, 45, 0), "UTC", "Europe/Oslo", "2020-09-04 10:45:00"},
      {EncodeDate(2024, 1, 1) + EncodeTime(12, 0, 0), "UTC", "Europe/Oslo", "2024-01-01 13:00:00"},
      {EncodeDate(2024, 1, 1) + EncodeTime(23, 30, 0), "UTC", "Europe/Oslo", "2024-01-02 00:30:00"},
      {EncodeDate(2024, 1, 1) + EncodeTime(0, 30, 0), "UTC", "America/New_York",
       "2023-12-31 19:30:00"},
      {EncodeDate(2024, 1, 1) + EncodeTime(12, 0, 0), "UTC", "EST5EDT,M3.2.0,M11.1.0",
       "2024-01-01 07:00:00"},  // TZ as the C library reads it
      {EncodeDate(2024, 10, 23) + EncodeTime(15, 0, 0), "Europe/London", "Europe/Oslo",
       "2024-10-23 16:00:00"},
      {EncodeDate(2024, 1, 15) + EncodeTime(9, 0, 0), "/softwarestudio.org/Tzfile/America/Chicago",
       "Europe/Oslo", "2024-01-15 16:00:00"},
      {EncodeDate(2013, 12, 10) + EncodeTime(9, 30, 0), "W. Europe Standard Time", "Europe/Oslo",
       "2013-12-10 09:30:00"},
      {EncodeDate(2013, 12, 10) + EncodeTime(9, 30, 0), "W. Europe Standard Time", "Europe/London",
       "2013-12-10 08:30:00"},
      {EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0), "Custom", "UTC", "2024-03-05 14:00:00"},
      {EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0), "Mars/Olympus", "UTC", "2024-03-05 09:00:00"},
      {EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0), "custom", "UTC", "2024-03-05 09:00:00"},
      {EncodeDate(2024, 3, 5) + EncodeTime(9, 0, 0), "", "UTC", "2024-03-05 09:00:00"},
      {1e300, "UTC", "UTC", ""},
  };
  // 1e300 lies beyond any representable date and must format as the empty text.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " in " + c.tz);
    ScopedEnvironment local_zone("TZ", c.tz);
    EXPECT_EQ(Shown(c.value, c.zone, file_zone), c.shown);
  }
  // Milliseconds are kept.
  const classlib::TDateTime value = EncodeDate(2024, 1, 1) + EncodeTime(12, 0, 0, 500);
  // 12:00:00.500Z in January is 13:00 in Oslo, and the 500 ms must survive the conversion.
  EXPECT_EQ(*WallMilliseconds(ToLocalTime(value, "UTC", file_zone)), Wall(2024, 1, 1, 13) + 500);
}

// Several times at once, through the system database: each as it is alone,
// also when zones alternate, and TZ is as it was afterwards.
TEST_F(LocalTime, ABatchConvertsEachTimeAsAlone) {
  const classlib::TDateTime summer = EncodeDate(2024, 7, 1) + EncodeTime(9, 0, 0);
  const classlib::TDateTime winter = EncodeDate(2024, 1, 1) + EncodeTime(23, 30, 0);
  // Zones alternate and repeat, and include the empty name and a Windows name, so a batch cannot
  // reuse one zone's answer for the next.
  const std::string_view zones[] = {"Asia/Tokyo", "America/New_York",       "Asia/Tokyo", "",
                                    "UTC",        "W. Europe Standard Time"};
  classlib::TDateTime values[] = {summer, winter, winter, summer, winter, summer};
  std::vector<std::string> expected;
  // Reference results come from converting one value at a time before the batch runs.
  for (std::size_t i = 0; i < std::size(values); ++i)
    expected.push_back(DateTimeText(ToLocalTime(values[i], zones[i], file_zone),
                                    {"y-MM-dd", "HH:mm:ss", {}, {}, {}}));
  // ToLocalTimes overwrites values in place, which is why they are formatted again afterwards.
  ToLocalTimes(values, zones, file_zone);
  for (std::size_t i = 0; i < std::size(values); ++i) {
    SCOPED_TRACE(zones[i]);
    EXPECT_EQ(DateTimeText(values[i], {"y-MM-dd", "HH:mm:ss", {}, {}, {}}), expected[i]);
  }
  // 09:00 in Tokyo in summer is 00:00Z, shown as 02:00 in Oslo; 23:30 in New York on January 1 is
  // 04:30Z on the 2nd, shown as 05:30.
  EXPECT_EQ(expected[0], "2024-07-01 02:00:00");
  EXPECT_EQ(expected[1], "2024-01-02 05:30:00");
  EXPECT_STREQ(std::getenv("TZ"), "Europe/Oslo");
}

// The times of many events at once, in zones that alternate, the file's own
// among them: each as its event alone gives it.
TEST_F(LocalTime, EventsConvertTogetherAsEachAlone) {
  std::string text = "BEGIN:VCALENDAR\r\n";
  const char* const lines[][2] = {
      {"DTSTART;TZID=Asia/Tokyo:20240701T090000", "DTEND:20240701T100000Z"},
      {"DTSTART;TZID=Own:20240101T233000", "DURATION:PT90M"},
      {"DTSTART;TZID=W. Europe Standard Time:20240331T023000", "DTEND;VALUE=DATE:20240402"},
      {"DTSTART;TZID=Own:20240701T120000", "DTEND;TZID=America/New_York:20241103T013000"},
  };
  // Each event gets its own Own zone with a different offset, so a batch that kept the first Own
  // zone would convert the others wrongly.
  const int offsets[] = {0, 300, 0, -90};
  for (std::size_t i = 0; i < std::size(lines); ++i) {
    char own[160];
    // The number is printed directly as the HHMM digits, so 300 becomes "+0300", three hours.
    std::snprintf(own, sizeof own,
                  "BEGIN:VTIMEZONE\r\nTZID:Own\r\nBEGIN:STANDARD\r\nDTSTART:19700101T000000\r\n"
                  "TZOFFSETFROM:+%04d\r\nTZOFFSETTO:+%04d\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n",
                  offsets[i], offsets[i]);
    text += std::string(own) + "BEGIN:VEVENT\r\n" + lines[i][0] + "\r\n" + lines[i][1] +
            "\r\nEND:VEVENT\r\n";
  }
  text += "END:VCALENDAR\r\n";
  classlib::TMemoryStream stream(text);
  calendar.LoadFromStream(stream);
  std::vector<const vcal::TvEvent*> events;
  std::vector<SheetTimeTexts> alone;
  const TDateFormats formats{"y-MM-dd", "HH:mm:ss", {}, {}, {}};
  for (int i = 0; i < calendar.vEvents().Count(); ++i) {
    events.push_back(&calendar.vEvents()[i]);
    // The true flag is passed both alone and together, so the two calls differ only in batching.
    alone.push_back(EventTimeTexts(calendar.vEvents()[i], formats, true));
  }
  ASSERT_EQ(events.size(), std::size(lines));
  const std::vector<SheetTimeTexts> together = EventTimeTexts(events, formats, true);
  ASSERT_EQ(together.size(), alone.size());
  for (std::size_t i = 0; i < alone.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(together[i].Start, alone[i].Start);
    EXPECT_EQ(together[i].End, alone[i].End);
  }
  EXPECT_EQ(together[0].Start, "2024-07-01 02:00:00");
  // 02:30 on 2024-03-31 is skipped in the W. Europe zone; the offset before, +1, gives 01:30Z,
  // which is 03:30 in Oslo summer time.
  EXPECT_EQ(together[2].Start, "2024-03-31 03:30:00");  // skipped: the offset before
  EXPECT_STREQ(std::getenv("TZ"), "Europe/Oslo");
}

// The database is asked only for names that can be IANA or Windows zones or a
// Windows display name; a
// missing database leaves those as written, and the file's own zone still
// serves.
TEST_F(LocalTime, LoadsTheDatabaseOnlyWhenAZoneNeedsIt) {
  // Static, so the capture-free lambda can still count calls and convert to the plain function
  // pointer Shown takes.
  static int calls;
  // Counts each request for the database and yields none, standing for a missing database.
  const auto counted = []() -> LocalToUtc {
    ++calls;
    return nullptr;
  };
  // The file's own zone has the same ID as a Windows zone and a fixed +60 offset.
  file_zone.SetID("W. Europe Standard Time");
  file_zone.Standard().SetDTStart(EncodeDate(1970, 1, 1));
  file_zone.Standard().SetOffsetTo(60);
  const classlib::TDateTime value = EncodeDate(2024, 7, 1) + EncodeTime(9, 0, 0);
  struct Case {
    const char* zone;
    int calls;
    const char* shown;
  } cases[] = {
      {"", 0, "2024-07-01 09:00:00"},
      {"UTC", 0, "2024-07-01 11:00:00"},
      {"Customized Time Zone", 0, "2024-07-01 09:00:00"},
      // A display name stands for a zone of the database.
      {"(GMT+01.00) Amsterdam", 1, "2024-07-01 09:00:00"},
      {"Europe/London", 1, "2024-07-01 09:00:00"},
      {"W. Europe Standard Time", 1, "2024-07-01 10:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    // Reset for each case, so each count belongs to one conversion only.
    calls = 0;
    EXPECT_EQ(Shown(value, c.zone, file_zone, counted), c.shown);
    EXPECT_EQ(calls, c.calls);
  }
}

}  // namespace
}  // namespace evlora
