// Reads a calendar file and writes it as iCalendar 2.0, with what the
// component makes of its first event as JSON, for a peer's reader to compare
// (peer_check.py): texts with their escapes resolved, and each time on the
// time line (UTC) where the component can place it, else as written with
// its zone's name.
//
//   vcal_write_ics IN OUT.ics OUT.json
#include <cctype>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "vCal/SystemZones.h"
#include "vCal/vCal.h"

using namespace vcal;

namespace {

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
      out += text[i];
    }
  }
  return out;
}

std::string Json(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// {"utc": "yyyymmddThhmmss"}, {"wall": ..., "zone": ...} or {"date": ...}.
std::string TimeJson(const TvCalendar& cal, TDateTime value, const std::string& zone, bool date) {
  const std::string written = DateTimeToVDate(value);
  if (date) return "{\"date\": " + Json(written.substr(0, 8)) + "}";
  if (zone == "UTC") return "{\"utc\": " + Json(written) + "}";
  const std::optional<std::int64_t> wall = WallMilliseconds(value);
  if (const TvTimeZone* rules = cal.FindvTimeZone(zone); rules && wall) {
    if (const std::optional<std::int64_t> utc = FileZoneToUtc(*rules, *wall))
      return "{\"utc\": " + Json(DateTimeToVDate(FromWallMilliseconds(*utc))) + "}";
  } else if (const std::optional<std::int64_t> utc =
                 wall ? SystemZoneToUtc(zone, *wall) : std::nullopt) {
    // A zone the file only names, as the system's database places it.
    return "{\"utc\": " + Json(DateTimeToVDate(FromWallMilliseconds(*utc))) + "}";
  }
  return "{\"wall\": " + Json(written) + ", \"zone\": " + Json(NormalTZID(zone)) + "}";
}

// A person: name (CN, else the name of a 1.0 address), mail address in
// lower case, and the reply as 2.0 names it.
std::string PersonJson(const TvAttendee& a) {
  std::string_view address = classlib::Trim(a.Address);
  std::string name = Resolved(a.CommonName);
  if (const std::size_t open = address.rfind('<'); open != std::string_view::npos) {
    if (name.empty()) name = classlib::Trim(address.substr(0, open));
    address = address.substr(open + 1, address.rfind('>') - open - 1);
  }
  std::string email(address);
  for (char& c : email) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (email.starts_with("mailto:")) email.erase(0, 7);
  static constexpr const char* kReplies[] = {"NEEDS-ACTION", "ACCEPTED",  "DECLINED",
                                             "TENTATIVE",    "DELEGATED", ""};
  return "{\"name\": " + Json(name) + ", \"email\": " + Json(email) +
         ", \"reply\": " + Json(kReplies[ReplyOf(a.PartStat)]) + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: vcal_write_ics IN OUT.ics OUT.json\n");
    return 2;
  }
  try {
    TvCalendar cal(nullptr);
    std::vector<TvLoadProblem> problems;  // what cannot be read is left out
    cal.LoadFromFile(argv[1], problems);
    cal.SetvCalendarVersion(vv2);
    cal.SaveToFile(argv[2]);
    std::string json = "{\"events\": " + std::to_string(cal.vEvents().Count());
    if (cal.vEvents().Count() > 0) {
      const TvEvent& e = cal.vEvents()[0];
      std::string description;
      for (const std::string& line : e.Description().Lines()) {
        if (!description.empty()) description += '\n';
        description += Resolved(line);
      }
      const bool date = e.DTStartIsDate();
      json += ", \"summary\": " + Json(Resolved(e.Summary())) +
              ", \"location\": " + Json(Resolved(e.Location())) +
              ", \"description\": " + Json(description) +
              ", \"start\": " + TimeJson(cal, e.DTStart(), e.DTStartZone(), date);
      if (e.DTEnd() != 0) json += ", \"end\": " + TimeJson(cal, e.DTEnd(), e.DTEndZone(), date);
      if (!e.Duration().empty()) json += ", \"duration\": " + Json(e.Duration());
      const TvEventDetails& d = e.Details();
      json += ", \"organizer\": " + (d.Organizer.empty() ? "null" : PersonJson(d.Organizer));
      json += ", \"attendees\": [";
      for (std::size_t i = 0; i < d.Attendees.size(); ++i)
        json += (i ? ", " : "") + PersonJson(d.Attendees[i]);
      json += "]";
    }
    json += "}\n";
    if (FILE* out = std::fopen(argv[3], "wb")) {
      std::fwrite(json.data(), 1, json.size(), out);
      std::fclose(out);
      return 0;
    }
    std::fprintf(stderr, "cannot write %s\n", argv[3]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
  }
  return 1;
}
