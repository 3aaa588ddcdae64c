#include "sheet/RepeatRuleRead.h"

#include <algorithm>
#include <array>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "vCal/Codecs.h"

namespace evlora::repeat_rule {
namespace {

constexpr std::array<std::string_view, 7> kDayCodes = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};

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

// A number with an optional sign before it ("-1", "+2", "3"), the sign
// applied; nullopt for no number or 0.
std::optional<int> SignedNumber(std::string_view text, int limit) {
  const bool minus = text.starts_with('-');
  if (minus || text.starts_with('+')) text.remove_prefix(1);
  const auto n = Number(text, limit);
  if (!n || *n == 0) return std::nullopt;
  return minus ? -*n : *n;
}

// ---- iCalendar: NAME=value parts between semicolons ----

// The rule as its parts are read: a rule needs a FREQ.
struct ICalendarRule {
  Rule rule;
  bool has_freq = false;
};

bool ReadFreq(std::string_view value, ICalendarRule& r) {
  static constexpr std::array<std::string_view, 7> kFreqs = {
      "SECONDLY", "MINUTELY", "HOURLY", "DAILY", "WEEKLY", "MONTHLY", "YEARLY"};
  for (std::size_t i = 0; i < kFreqs.size(); ++i) {
    if (classlib::EqualsNoCase(value, kFreqs[i])) {
      r.rule.freq = static_cast<Freq>(i);
      r.has_freq = true;
    }
  }
  return r.has_freq;
}

bool ReadInterval(std::string_view value, ICalendarRule& r) {
  r.rule.interval = Number(value, 100000).value_or(0);
  return r.rule.interval > 0;
}

bool ReadCount(std::string_view value, ICalendarRule& r) {
  r.rule.count = Number(value, 1000000).value_or(0);
  return r.rule.count > 0;
}

bool ReadUntilPart(std::string_view value, ICalendarRule& r) { return ReadUntil(value, r.rule); }

// The week's first day changes nothing the words say.
bool ReadWeekStart(std::string_view value, ICalendarRule& /*r*/) {
  return Weekday(value).has_value();
}

// "MO", "1MO", "+2TU", "-1FR": every such weekday, or the one of that ordinal.
bool ReadDay(std::string_view item, Rule& rule) {
  if (item.size() < 2) return false;
  const auto day = Weekday(item.substr(item.size() - 2));
  std::string_view ord = item.substr(0, item.size() - 2);
  const bool minus = ord.starts_with('-');
  if (minus || ord.starts_with('+')) ord.remove_prefix(1);
  const auto n = ord.empty() ? std::optional<int>(0) : Number(ord, 53);
  if (!day || !n || (!ord.empty() && *n == 0)) return false;
  rule.days.emplace_back(minus ? -*n : *n, *day);
  return true;
}

bool ReadByDay(std::string_view value, ICalendarRule& r) {
  return EachItem(value, ',', [&r](std::string_view item) { return ReadDay(item, r.rule); });
}

bool ReadByMonthDay(std::string_view value, ICalendarRule& r) {
  return EachItem(value, ',', [&r](std::string_view item) {
    const auto n = SignedNumber(item, 31);
    if (n) r.rule.month_days.push_back(*n);
    return n.has_value();
  });
}

bool ReadByMonth(std::string_view value, ICalendarRule& r) {
  return EachItem(value, ',', [&r](std::string_view item) {
    const auto n = Number(item, 12);
    if (!n || *n == 0) return false;
    r.rule.months.push_back(*n);
    return true;
  });
}

struct PartReader {
  std::string_view name;
  bool (*read)(std::string_view value, ICalendarRule& r);
};

// The parts the words can say; any other (BYSETPOS, BYHOUR, BYWEEKNO, ...)
// leaves the rule as written.
constexpr std::array<PartReader, 8> kPartReaders = {{{"FREQ", ReadFreq},
                                                     {"INTERVAL", ReadInterval},
                                                     {"COUNT", ReadCount},
                                                     {"UNTIL", ReadUntilPart},
                                                     {"WKST", ReadWeekStart},
                                                     {"BYDAY", ReadByDay},
                                                     {"BYMONTHDAY", ReadByMonthDay},
                                                     {"BYMONTH", ReadByMonth}}};

bool ReadPart(std::string_view part, ICalendarRule& r) {
  const std::size_t eq = part.find('=');
  if (eq == std::string_view::npos) return part.empty();
  const std::string_view name = part.substr(0, eq);
  for (const PartReader& reader : kPartReaders)
    if (classlib::EqualsNoCase(name, reader.name)) return reader.read(part.substr(eq + 1), r);
  return false;
}

// ---- vCalendar 1.0: words between blanks ----

// The kinds of 1.0 rule, by their letter code.
enum class Kind { Daily, Weekly, MonthlyByPos, MonthlyByDay, YearlyByMonth, Minutely };

struct KindCode {
  std::string_view code;
  Kind kind;
  Freq freq;
};

// Longer codes before the one-letter codes they start with; "YD" and any
// other code is not read.
constexpr std::array<KindCode, 6> kKindCodes = {{{"MP", Kind::MonthlyByPos, Freq::Monthly},
                                                 {"MD", Kind::MonthlyByDay, Freq::Monthly},
                                                 {"YM", Kind::YearlyByMonth, Freq::Yearly},
                                                 {"D", Kind::Daily, Freq::Daily},
                                                 {"W", Kind::Weekly, Freq::Weekly},
                                                 {"M", Kind::Minutely, Freq::Minutely}}};

// The rule as its words are read.
struct VCalendarRule {
  Rule rule;
  Kind kind = Kind::Daily;
  std::optional<int> ordinal;  // MP: the occurrence that the next weekday takes
};

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  EachItem(text, ' ', [&words](std::string_view w) {
    if (!w.empty()) words.push_back(w);
    return true;
  });
  return words;
}

// The first word: the kind's code and the interval ("W2", "MD1").
bool ReadHead(std::string_view head, VCalendarRule& r) {
  const auto code = std::find_if(kKindCodes.begin(), kKindCodes.end(), [head](const KindCode& k) {
    return classlib::StartsWithNoCase(head, k.code);
  });
  if (code == kKindCodes.end()) return false;
  r.kind = code->kind;
  r.rule.freq = code->freq;
  const auto interval = Number(head.substr(code->code.size()), 100000);
  if (!interval || *interval == 0) return false;
  r.rule.interval = *interval;
  return true;
}

enum class End { No, Read, Bad };

// The last word may end the rule: "#count" (#0: no limit) or an end date.
End ReadEnd(std::string_view w, Rule& rule) {
  if (w.starts_with('#')) {
    const auto n = Number(w.substr(1), 1000000);
    if (!n) return End::Bad;
    rule.count = *n;
    return End::Read;
  }
  if (w.size() >= 8 && w[0] >= '0' && w[0] <= '9' && w.find_first_of("Tt") != w.npos)
    return ReadUntil(w, rule) ? End::Read : End::Bad;
  return End::No;
}

// A modifier: a weekday (W, and MP after an ordinal), an ordinal "1+" or
// "2-" (MP), a day of the month "15" or "1-" or "LD" (MD), or a month (YM).
bool ReadModifier(std::string_view w, VCalendarRule& r) {
  const Kind kind = r.kind;
  if (const auto day = Weekday(w);
      day && (kind == Kind::Weekly || (kind == Kind::MonthlyByPos && r.ordinal))) {
    r.rule.days.emplace_back(kind == Kind::MonthlyByPos ? *r.ordinal : 0, *day);
    return true;
  }
  const bool minus = w.ends_with('-');
  const std::string_view digits = minus || w.ends_with('+') ? w.substr(0, w.size() - 1) : w;
  const auto n = Number(digits, kind == Kind::YearlyByMonth ? 12 : 31);
  const bool positive = n && *n > 0;
  if (kind == Kind::MonthlyByPos && positive && *n <= 5 && digits.size() < w.size() && !r.ordinal) {
    r.ordinal = minus ? -*n : *n;
    return true;
  }
  if (kind == Kind::MonthlyByDay && (positive || classlib::EqualsNoCase(w, "LD"))) {
    r.rule.month_days.push_back(!n ? -1 : minus ? -*n : *n);
    return true;
  }
  if (kind == Kind::YearlyByMonth && positive && !minus) {
    r.rule.months.push_back(*n);
    return true;
  }
  return false;  // times of day, "$", YD days, ...
}

}  // namespace

std::optional<Rule> ReadICalendar(std::string_view text) {
  ICalendarRule r;
  const bool ok = EachItem(text, ';', [&r](std::string_view part) { return ReadPart(part, r); });
  if (!ok || !r.has_freq) return std::nullopt;
  return r.rule;
}

std::optional<Rule> ReadVCalendar(std::string_view text) {
  const std::vector<std::string_view> words = Words(text);
  VCalendarRule r;
  if (words.empty() || !ReadHead(words.front(), r)) return std::nullopt;
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (i + 1 == words.size()) {
      const End end = ReadEnd(words[i], r.rule);
      if (end == End::Bad) return std::nullopt;
      if (end == End::Read) break;
    }
    if (!ReadModifier(words[i], r)) return std::nullopt;
  }
  return r.rule;
}

}  // namespace evlora::repeat_rule
