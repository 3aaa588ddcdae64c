// Calendar files of many producers (tests/data/realworld) read, written in
// both versions and read again: every event keeps its texts, its instants
// and its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "TestSupport.h"
#include "vCal/vCal.h"

using namespace vcal;

namespace {

// The text as a reader shows it: the escapes of 2.0 resolved, "\n" a line
// break.
std::string Resolved(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '\\' && (next == 'n' || next == 'N')) {
      out += '\n';
      ++i;
    } else if (text[i] == '\\' && (next == ',' || next == ';' || next == '\\')) {
      out += next;
      ++i;
    } else {
      out += text[i] == '\r' ? '\n' : text[i];
    }
  }
  return out;
}

std::string DescriptionOf(const TvEvent& e) {
  std::string text;
  for (const std::string& line : e.Description().Lines()) {
    if (!text.empty()) text += '\n';
    text += Resolved(line);
  }
  return text;
}

// A time as the component can place it: on the time line (UTC) when it was
// written in UTC, in a zone whose rules the calendar holds or, with
// `database` (2.0 writes such a zone's block), in one the system's database
// knows; else as written, with the zone's name (empty for a floating time).
struct Placed {
  bool utc = false;
  double value = 0;
  std::string zone;
};

Placed PlaceOf(const TvCalendar& cal, TDateTime value, const std::string& zone, bool database) {
  if (zone == "UTC") return {true, value, ""};
  const std::optional<std::int64_t> wall = WallMilliseconds(value);
  if (!wall || zone.empty()) return {false, value, zone};
  const TvTimeZone* rules = cal.FindvTimeZone(zone);
  if (const std::optional<std::int64_t> utc = rules      ? FileZoneToUtc(*rules, *wall)
                                              : database ? SystemZoneToUtc(zone, *wall)
                                                         : std::nullopt)
    return {true, FromWallMilliseconds(*utc), ""};
  return {false, value, zone};
}

void ExpectSamePlace(const Placed& written, const Placed& read, TvCalenderVersion version) {
  EXPECT_EQ(read.utc, written.utc);
  EXPECT_NEAR(read.value, written.value, 1e-8);  // below a millisecond
  // 1.0 has no TZID: a zone whose rules are not in the file is left out.
  if (version == vv2) {
    EXPECT_TRUE(SameTZID(read.zone, written.zone)) << read.zone << " / " << written.zone;
  } else {
    EXPECT_EQ(read.zone, "");
  }
}

// A person as either version can say it: the name (CN, or the name a 1.0
// address carries), the mail address in lower case, and the reply.
struct Person {
  std::string name, email;
  TvReply reply;
  bool operator==(const Person&) const = default;
};

void PrintTo(const Person& p, std::ostream* os) {
  *os << p.name << " <" << p.email << "> " << static_cast<int>(p.reply);
}

Person PersonOf(const TvAttendee& a) {
  std::string_view address = classlib::Trim(a.Address);
  std::string name = a.CommonName;
  if (const std::size_t open = address.rfind('<'); open != std::string_view::npos) {
    if (name.empty()) name = classlib::Trim(address.substr(0, open));
    address = address.substr(open + 1, address.rfind('>') - open - 1);
  }
  std::string email(address);
  for (char& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (email.starts_with("mailto:")) email.erase(0, 7);
  return {name, email, ReplyOf(a.PartStat)};
}

std::vector<Person> PeopleOf(const TvEvent& e) {
  std::vector<Person> people;
  if (!e.Details().Organizer.empty()) people.push_back(PersonOf(e.Details().Organizer));
  for (const TvAttendee& a : e.Details().Attendees) people.push_back(PersonOf(a));
  return people;
}

std::vector<std::string> CorpusFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(TestData("realworld")))) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".ics" || ext == ".vcs") files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

TEST(CorpusRoundTrip, BothVersionsKeepTextsInstantsAndEnds) {
  const std::vector<std::string> files = CorpusFiles();
  ASSERT_GE(files.size(), 20u);
  for (const std::string& name : files) {
    TvCalendar original(nullptr);
    std::vector<TvLoadProblem> problems;  // what cannot be read is left out
    original.LoadFromFile(TestData("realworld/" + name), problems);
    for (const TvCalenderVersion version : {vv1, vv2}) {
      SCOPED_TRACE(name + (version == vv1 ? " as 1.0" : " as 2.0"));
      original.SetvCalendarVersion(version);
      const std::string text = original.SaveToString();
      TvCalendar back(nullptr);
      classlib::TMemoryStream stream(text);
      back.LoadFromStream(stream);
      ASSERT_EQ(back.vEvents().Count(), original.vEvents().Count()) << text;
      for (int i = 0; i < original.vEvents().Count(); ++i) {
        SCOPED_TRACE(i);
        const TvEvent& a = original.vEvents()[i];
        const TvEvent& b = back.vEvents()[i];
        EXPECT_EQ(Resolved(b.Summary()), Resolved(a.Summary()));
        EXPECT_EQ(Resolved(b.Location()), Resolved(a.Location()));
        EXPECT_EQ(DescriptionOf(b), DescriptionOf(a));
        EXPECT_EQ(PeopleOf(b), PeopleOf(a));
        EXPECT_EQ(b.Details().Organizer.empty(), a.Details().Organizer.empty());
        // 1.0 has no reminder that is switched off (ACTION:NONE).
        const auto on = [](const TvEventDetails& d) {
          return std::count_if(d.Alarms.begin(), d.Alarms.end(),
                               [](const TvAlarm& x) { return x.Action != "NONE"; });
        };
        EXPECT_EQ(on(b.Details()), on(a.Details()));
        EXPECT_EQ(b.Details().ExDates.size(), a.Details().ExDates.size());
        EXPECT_EQ(b.Details().JoinLinks, a.Details().JoinLinks);
        EXPECT_EQ(b.Cancelled(), a.Cancelled());
        if (a.UID().empty() && version == vv2) {
          EXPECT_FALSE(b.UID().empty());  // one made up
        } else {
          EXPECT_EQ(b.UID(), a.UID());
        }
        ExpectSamePlace(PlaceOf(original, a.DTStart(), a.DTStartZone(), version == vv2),
                        PlaceOf(back, b.DTStart(), b.DTStartZone(), version == vv2), version);
        if (a.DTEnd() == 0) {
          EXPECT_EQ(b.DTEnd(), 0.0) << "an end was invented";
          EXPECT_EQ(b.Duration(), classlib::Trim(a.Duration()));
        } else {
          ExpectSamePlace(PlaceOf(original, a.DTEnd(), a.DTEndZone(), version == vv2),
                          PlaceOf(back, b.DTEnd(), b.DTEndZone(), version == vv2), version);
        }
        EXPECT_EQ(b.DTStartIsDate(), a.DTStartIsDate());
        if (version == vv2) {
          EXPECT_EQ(b.Transp(), a.Transp());
          EXPECT_EQ(b.Classification(), a.Classification());
          EXPECT_EQ(b.Categories(), a.Categories());
        }
      }
    }
  }
}
