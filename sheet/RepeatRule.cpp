#include "sheet/RepeatRule.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include "classlib/StringList.h"
#include "sheet/RepeatRuleRead.h"

namespace evlora {
namespace {

using namespace std::string_view_literals;

using repeat_rule::Freq;
using repeat_rule::Rule;

constexpr std::array<std::string_view, 7> kDayNames = {"mandag", "tirsdag", "onsdag", "torsdag",
                                                       "fredag", "lørdag",  "søndag"};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "januar", "februar", "mars",      "april",   "mai",      "juni",
    "juli",   "august",  "september", "oktober", "november", "desember"};

// The parts one after the other (a sum of strings that starts with a
// literal trips a false warning of g++ 12).
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view p : parts) out += p;
  return out;
}

std::string Ordinal(int n) {
  switch (n) {
    case 1:
      return "første";
    case 2:
      return "andre";
    case 3:
      return "tredje";
    case 4:
      return "fjerde";
    case 5:
      return "femte";
    case -1:
      return "siste";
    case -2:
      return "nest siste";
    default:
      return {};
  }
}

// "a", "a og b", "a, b og c".
std::string JoinWords(const std::vector<std::string>& words) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += i + 1 == words.size() ? " og " : ", ";
    out += words[i];
  }
  return out;
}

std::string MonthDay(int day) {
  if (day > 0) return Cat({std::to_string(day), "."});
  const std::string ord = Ordinal(day);
  return ord.empty() ? std::string() : Cat({ord, " dagen"});
}

// "den første mandagen": one weekday with one ordinal; empty otherwise.
std::string NthDay(const Rule& r) {
  if (r.days.size() != 1) return {};
  const std::string ord = Ordinal(r.days[0].first);
  return ord.empty() ? ord : Cat({"den ", ord, " ", kDayNames[r.days[0].second], "en"});
}

// " på mandag og onsdag": the rule's weekdays, else the start's.
std::optional<std::string> WeeklyWhich(const Rule& r, const classlib::DateTimeParts& start) {
  const bool ordinals =
      std::any_of(r.days.begin(), r.days.end(), [](const auto& d) { return d.first != 0; });
  if (ordinals || !r.month_days.empty() || !r.months.empty()) return std::nullopt;
  std::vector<std::string> names;
  for (const auto& d : r.days) names.emplace_back(kDayNames[d.second]);
  if (names.empty() && start.valid)
    names.emplace_back(kDayNames[static_cast<std::size_t>((start.day_count % 7 + 12) % 7)]);
  return names.empty() ? std::string() : Cat({" på ", JoinWords(names)});
}

// " den første mandagen", or " den 1. og 15.": the rule's days of the month,
// else the start's.
std::optional<std::string> MonthlyWhich(const Rule& r, const classlib::DateTimeParts& start) {
  if (!r.months.empty() || (!r.days.empty() && !r.month_days.empty())) return std::nullopt;
  if (!r.days.empty()) {
    const std::string nth = NthDay(r);
    return nth.empty() ? std::nullopt : std::optional<std::string>(Cat({" ", nth}));
  }
  std::vector<std::string> days;
  for (const int d : r.month_days) {
    days.push_back(MonthDay(d));
    if (days.back().empty()) return std::nullopt;
  }
  if (days.empty() && start.valid) days.push_back(MonthDay(start.day));
  return days.empty() ? std::string() : Cat({" den ", JoinWords(days)});
}

// " 17. mai", " i mai" or " den første mandagen i mai": one month, and one
// day of it; the start gives what the rule does not name.
std::optional<std::string> YearlyWhich(const Rule& r, const classlib::DateTimeParts& start) {
  if (r.months.size() > 1 || r.month_days.size() > 1) return std::nullopt;
  const int month = r.months.empty() ? (start.valid ? start.month : 0) : r.months[0];
  if (!r.days.empty()) {
    const std::string nth = NthDay(r);
    if (nth.empty() || r.months.empty() || !r.month_days.empty()) return std::nullopt;
    return Cat({" ", nth, " i ", kMonthNames[month - 1]});
  }
  if (!r.month_days.empty() && (r.months.empty() || r.month_days[0] < 0)) return std::nullopt;
  const int day = !r.month_days.empty() ? r.month_days[0] : start.valid ? start.day : 0;
  if (month == 0) return std::string();
  if (day == 0) return Cat({" i ", kMonthNames[month - 1]});
  return Cat({" ", std::to_string(day), ". ", kMonthNames[month - 1]});
}

// The words for what the rule repeats on; empty when they cannot say it.
std::optional<std::string> Which(const Rule& r, const classlib::DateTimeParts& start) {
  switch (r.freq) {
    case Freq::Weekly:
      return WeeklyWhich(r, start);
    case Freq::Monthly:
      return MonthlyWhich(r, start);
    case Freq::Yearly:
      return YearlyWhich(r, start);
    default:
      if (!r.days.empty() || !r.month_days.empty() || !r.months.empty()) return std::nullopt;
      return std::string();
  }
}

std::optional<std::string> Words(const Rule& r, const classlib::DateTimeParts& start,
                                 const UntilText& until) {
  if (r.count > 0 && r.until) return std::nullopt;
  const std::optional<std::string> which = Which(r, start);
  if (!which) return std::nullopt;
  struct Unit {
    std::string_view every;  // "hver" or "hvert"
    std::string_view name;
  };
  static constexpr std::array<Unit, 7> kUnits = {{{"hvert", "sekund"},
                                                  {"hvert", "minutt"},
                                                  {"hver", "time"},
                                                  {"hver", "dag"},
                                                  {"hver", "uke"},
                                                  {"hver", "måned"},
                                                  {"hvert", "år"}}};
  const Unit& unit = kUnits[static_cast<std::size_t>(r.freq)];
  std::string out(unit.every);
  if (r.interval > 1) out += Cat({" ", std::to_string(r.interval), "."});
  out += " ";
  out += unit.name;
  out += *which;
  if (r.until) out += Cat({" til ", until(*r.until, r.until_utc)});
  if (r.count > 0) out += Cat({", ", std::to_string(r.count), r.count == 1 ? " gang" : " ganger"});
  return out;
}

}  // namespace

std::string RepeatRuleWords(std::string_view rule, classlib::TDateTime start, bool has_start,
                            std::size_t excluded, const UntilText& until) {
  const std::string_view text = classlib::Trim(rule);
  // iCalendar's rule names its parts; vCalendar 1.0's starts with a letter code.
  const std::optional<Rule> r = text.find('=') != std::string_view::npos
                                    ? repeat_rule::ReadICalendar(text)
                                    : repeat_rule::ReadVCalendar(text);
  classlib::DateTimeParts parts;
  if (has_start) parts = classlib::DecodeDateTime(start);
  std::optional<std::string> words;
  if (r) words = Words(*r, parts, until);
  std::string out = words ? *words : std::string(text);
  if (excluded > 0)
    out += Cat({" (unntatt ", std::to_string(excluded), excluded == 1 ? " dato)" : " datoer)"});
  return out;
}

}  // namespace evlora
