#include "sheet/RepeatRule.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "vCal/Codecs.h"

namespace evlora {
namespace {

using namespace std::string_view_literals;

enum class Freq { Secondly, Minutely, Hourly, Daily, Weekly, Monthly, Yearly };

// A rule of either grammar, in the terms both share.
struct Rule {
  Freq freq = Freq::Daily;
  int interval = 1;
  int count = 0;  // 0: no limit
  std::optional<classlib::TDateTime> until;
  bool until_utc = false;
  std::vector<std::pair<int, int>> days;  // (ordinal, 0 for every; weekday, 0 = Monday)
  std::vector<int> month_days;            // 1..31, or -1.. from the month's end
  std::vector<int> months;                // 1..12
};

constexpr std::array<std::string_view, 7> kDayCodes = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
constexpr std::array<std::string_view, 7> kDayNames = {"mandag", "tirsdag", "onsdag", "torsdag",
                                                       "fredag", "lørdag",  "søndag"};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "januar", "februar", "mars",      "april",   "mai",      "juni",
    "juli",   "august",  "september", "oktober", "november", "desember"};

// A whole number of digits only, within limit; nullopt otherwise.
std::optional<int> Number(std::string_view text, int limit) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n <= limit ? std::optional<int>(n) : std::nullopt;
}

std::optional<int> Weekday(std::string_view code) {
  for (std::size_t i = 0; i < kDayCodes.size(); ++i)
    if (classlib::EqualsNoCase(code, kDayCodes[i])) return static_cast<int>(i);
  return std::nullopt;
}

// "yyyymmdd" or "yyyymmddThhmmss", with "Z" for UTC.
bool ReadUntil(std::string_view text, Rule& rule) {
  rule.until_utc = text.ends_with('Z') || text.ends_with('z');
  const std::string_view digits = rule.until_utc ? text.substr(0, text.size() - 1) : text;
  if (digits.size() != 8 && !(digits.size() == 15 && (digits[8] == 'T' || digits[8] == 't')))
    return false;
  for (std::size_t i = 0; i < digits.size(); ++i)
    if (i != 8 && (digits[i] < '0' || digits[i] > '9')) return false;
  try {
    rule.until = vcal::VDateToDateTime(text);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Calls part(item) for each item of a list between separators.
template <class F>
bool EachItem(std::string_view list, char separator, F&& part) {
  for (;;) {
    const std::size_t end = list.find(separator);
    if (!part(classlib::Trim(list.substr(0, end)))) return false;
    if (end == std::string_view::npos) return true;
    list.remove_prefix(end + 1);
  }
}

// An iCalendar RRULE value.
std::optional<Rule> ReadICalendar(std::string_view text) {
  Rule rule;
  bool has_freq = false;
  const bool ok = EachItem(text, ';', [&](std::string_view part) {
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) return part.empty();
    const std::string_view name = part.substr(0, eq);
    const std::string_view value = part.substr(eq + 1);
    const auto is = [name](std::string_view n) { return classlib::EqualsNoCase(name, n); };
    if (is("FREQ")) {
      static constexpr std::array<std::string_view, 7> kFreqs = {
          "SECONDLY", "MINUTELY", "HOURLY", "DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
      for (std::size_t i = 0; i < kFreqs.size(); ++i) {
        if (classlib::EqualsNoCase(value, kFreqs[i])) {
          rule.freq = static_cast<Freq>(i);
          has_freq = true;
        }
      }
      return has_freq;
    }
    if (is("INTERVAL")) {
      const auto n = Number(value, 100000);
      rule.interval = n.value_or(0);
      return rule.interval > 0;
    }
    if (is("COUNT")) {
      const auto n = Number(value, 1000000);
      rule.count = n.value_or(0);
      return rule.count > 0;
    }
    if (is("UNTIL")) return ReadUntil(value, rule);
    if (is("WKST")) return Weekday(value).has_value();
    if (is("BYDAY")) {
      return EachItem(value, ',', [&](std::string_view item) {
        if (item.size() < 2) return false;
        const auto day = Weekday(item.substr(item.size() - 2));
        std::string_view ord = item.substr(0, item.size() - 2);
        const bool minus = ord.starts_with('-');
        if (minus || ord.starts_with('+')) ord.remove_prefix(1);
        const auto n = ord.empty() ? std::optional<int>(0) : Number(ord, 53);
        if (!day || !n || (!ord.empty() && *n == 0)) return false;
        rule.days.emplace_back(minus ? -*n : *n, *day);
        return true;
      });
    }
    if (is("BYMONTHDAY")) {
      return EachItem(value, ',', [&](std::string_view item) {
        const bool minus = item.starts_with('-');
        if (minus || item.starts_with('+')) item.remove_prefix(1);
        const auto n = Number(item, 31);
        if (!n || *n == 0) return false;
        rule.month_days.push_back(minus ? -*n : *n);
        return true;
      });
    }
    if (is("BYMONTH")) {
      return EachItem(value, ',', [&](std::string_view item) {
        const auto n = Number(item, 12);
        if (!n || *n == 0) return false;
        rule.months.push_back(*n);
        return true;
      });
    }
    return false;  // BYSETPOS, BYHOUR, BYWEEKNO, ...: as written
  });
  if (!ok || !has_freq) return std::nullopt;
  return rule;
}

// A vCalendar 1.0 rule: a frequency and interval ("D1", "W2", "MP1",
// "MD1", "YM1", "M30"), its modifiers, and "#count" or an end date.
std::optional<Rule> ReadVCalendar(std::string_view text) {
  std::vector<std::string_view> words;
  EachItem(text, ' ', [&words](std::string_view w) {
    if (!w.empty()) words.push_back(w);
    return true;
  });
  if (words.empty()) return std::nullopt;
  Rule rule;
  std::string_view head = words.front();
  char kind = 'D';  // D, W, P (MP), T (MD), Y (YM), M
  const auto starts = [&head](std::string_view code) {
    if (!classlib::StartsWithNoCase(head, code)) return false;
    head.remove_prefix(code.size());
    return true;
  };
  if (starts("MP")) {
    kind = 'P';
    rule.freq = Freq::Monthly;
  } else if (starts("MD")) {
    kind = 'T';
    rule.freq = Freq::Monthly;
  } else if (starts("YM")) {
    kind = 'Y';
    rule.freq = Freq::Yearly;
  } else if (starts("D")) {
    rule.freq = Freq::Daily;
  } else if (starts("W")) {
    kind = 'W';
    rule.freq = Freq::Weekly;
  } else if (starts("M")) {
    kind = 'M';
    rule.freq = Freq::Minutely;
  } else {
    return std::nullopt;  // YD and anything else
  }
  const auto interval = Number(head, 100000);
  if (!interval || *interval == 0) return std::nullopt;
  rule.interval = *interval;

  std::optional<int> ordinal;  // MP: the occurrence that the next weekday takes
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string_view w = words[i];
    if (i + 1 == words.size()) {  // the last word may end the rule
      if (w.starts_with('#')) {
        const auto n = Number(w.substr(1), 1000000);
        if (!n) return std::nullopt;
        rule.count = *n;  // #0: no limit
        break;
      }
      if (w.size() >= 8 && w[0] >= '0' && w[0] <= '9' && w.find_first_of("Tt") != w.npos) {
        if (!ReadUntil(w, rule)) return std::nullopt;
        break;
      }
    }
    if (const auto day = Weekday(w); day && (kind == 'W' || (kind == 'P' && ordinal))) {
      rule.days.emplace_back(kind == 'P' ? *ordinal : 0, *day);
      continue;
    }
    const bool minus = w.ends_with('-');
    const std::string_view digits = minus || w.ends_with('+') ? w.substr(0, w.size() - 1) : w;
    const auto n = Number(digits, kind == 'Y' ? 12 : 31);
    if (kind == 'P' && n && *n > 0 && *n <= 5 && digits.size() < w.size() && !ordinal) {
      ordinal = minus ? -*n : *n;
    } else if (kind == 'T' && ((n && *n > 0) || classlib::EqualsNoCase(w, "LD"))) {
      rule.month_days.push_back(!n ? -1 : minus ? -*n : *n);
    } else if (kind == 'Y' && n && *n > 0 && !minus) {
      rule.months.push_back(*n);
    } else {
      return std::nullopt;  // times of day, "$", YD days, ...
    }
  }
  return rule;
}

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

// The words for what the rule repeats on; empty when they cannot say it.
std::optional<std::string> Which(const Rule& r, const classlib::DateTimeParts& start) {
  const bool ordinals =
      std::any_of(r.days.begin(), r.days.end(), [](const auto& d) { return d.first != 0; });
  // "den første mandagen": one weekday with one ordinal.
  const auto nth_day = [&r]() -> std::string {
    if (r.days.size() != 1) return {};
    const std::string ord = Ordinal(r.days[0].first);
    return ord.empty() ? ord : Cat({"den ", ord, " ", kDayNames[r.days[0].second], "en"});
  };
  switch (r.freq) {
    case Freq::Weekly: {
      if (ordinals || !r.month_days.empty() || !r.months.empty()) return std::nullopt;
      std::vector<std::string> names;
      for (const auto& d : r.days) names.emplace_back(kDayNames[d.second]);
      if (names.empty() && start.valid)
        names.emplace_back(kDayNames[static_cast<std::size_t>((start.day_count % 7 + 12) % 7)]);
      return names.empty() ? std::string() : Cat({" på ", JoinWords(names)});
    }
    case Freq::Monthly: {
      if (!r.months.empty() || (!r.days.empty() && !r.month_days.empty())) return std::nullopt;
      if (!r.days.empty()) {
        const std::string nth = nth_day();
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
    case Freq::Yearly: {
      if (r.months.size() > 1 || r.month_days.size() > 1) return std::nullopt;
      const int month = r.months.empty() ? (start.valid ? start.month : 0) : r.months[0];
      if (!r.days.empty()) {
        const std::string nth = nth_day();
        if (nth.empty() || r.months.empty() || !r.month_days.empty()) return std::nullopt;
        return Cat({" ", nth, " i ", kMonthNames[month - 1]});
      }
      if (!r.month_days.empty() && (r.months.empty() || r.month_days[0] < 0)) return std::nullopt;
      const int day = !r.month_days.empty() ? r.month_days[0] : start.valid ? start.day : 0;
      if (month == 0) return std::string();
      if (day == 0) return Cat({" i ", kMonthNames[month - 1]});
      return Cat({" ", std::to_string(day), ". ", kMonthNames[month - 1]});
    }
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
  const std::optional<Rule> r =
      text.find('=') != std::string_view::npos ? ReadICalendar(text) : ReadVCalendar(text);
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
