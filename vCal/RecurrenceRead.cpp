// Reading a recurrence rule from either grammar into TvRecurrenceRule, and
// writing one as an RFC 5545 RRULE value.
#include <algorithm>
#include <array>
#include <cmath>

#include "classlib/Ascii.h"
#include "classlib/StringList.h"
#include "vCal/Codecs.h"
#include "vCal/Recurrence.h"

namespace vcal {
namespace {

constexpr std::array<std::string_view, 7> kDayCodes = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
constexpr std::array<std::string_view, 7> kFreqNames = {"SECONDLY", "MINUTELY", "HOURLY", "DAILY",
                                                        "WEEKLY",   "MONTHLY",  "YEARLY"};

// Digits only, at most nine of them; nullopt otherwise.
std::optional<long> Digits(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long n = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// A number within lo..hi, with a sign where lo < 0; 0 only where lo <= 0 and
// `zero` allows it.
std::optional<int> Number(std::string_view text, int lo, int hi, bool zero = true) {
  const bool minus = text.starts_with('-');
  if (minus || text.starts_with('+')) {
    if (lo >= 0) return std::nullopt;
    text.remove_prefix(1);
  }
  const auto n = Digits(text);
  if (!n) return std::nullopt;
  const long v = minus ? -*n : *n;
  if (v < lo || v > hi || (v == 0 && !zero)) return std::nullopt;
  return static_cast<int>(v);
}

std::optional<std::uint8_t> Weekday(std::string_view code) {
  for (std::size_t i = 0; i < kDayCodes.size(); ++i)
    if (classlib::EqualsNoCase(code, kDayCodes[i])) return static_cast<std::uint8_t>(i);
  return std::nullopt;
}

// Calls take(item) for each item between separators; false as soon as one
// call is.
template <class F>
bool EachItem(std::string_view list, char separator, F&& take) {
  for (;;) {
    const std::size_t end = list.find(separator);
    if (!take(list.substr(0, end))) return false;
    if (end == std::string_view::npos) return true;
    list.remove_prefix(end + 1);
  }
}

// "yyyymmdd" or "yyyymmddThhmmss", with "Z" for UTC, into the rule's UNTIL.
bool ReadUntil(std::string_view text, TvRecurrenceRule& rule) {
  const bool utc = text.ends_with('Z') || text.ends_with('z');
  const std::string_view digits = utc ? text.substr(0, text.size() - 1) : text;
  const bool date = digits.size() == 8;
  if (!date && !(digits.size() == 15 && (digits[8] == 'T' || digits[8] == 't'))) return false;
  if (date && utc) return false;
  for (std::size_t i = 0; i < digits.size(); ++i)
    if (i != 8 && (digits[i] < '0' || digits[i] > '9')) return false;
  try {
    rule.Until = VDateToDateTime(text);
  } catch (const std::exception&) {
    return false;
  }
  rule.UntilIsUtc = utc;
  rule.UntilIsDate = date;
  return true;
}

// ---- iCalendar: NAME=value parts between semicolons ----

// "MO", "1MO", "+2TU", "-1FR".
std::optional<TvWeekdayNum> WeekdayNum(std::string_view item) {
  if (item.size() < 2) return std::nullopt;
  const auto day = Weekday(item.substr(item.size() - 2));
  const std::string_view ord = item.substr(0, item.size() - 2);
  if (!day) return std::nullopt;
  if (ord.empty()) return TvWeekdayNum{0, *day};
  const auto n = Number(ord, -53, 53, false);
  if (!n) return std::nullopt;
  return TvWeekdayNum{*n, *day};
}

bool ReadList(std::string_view value, std::vector<int>& into, int lo, int hi, bool zero) {
  return EachItem(value, ',', [&](std::string_view item) {
    const auto n = Number(item, lo, hi, zero);
    if (n) into.push_back(*n);
    return n.has_value();
  });
}

struct ICalendarRead {
  TvRecurrenceRule rule;
  unsigned seen = 0;  // one bit per part name of kParts
};

constexpr std::array<std::string_view, 14> kParts = {
    "FREQ",  "INTERVAL",   "COUNT",     "UNTIL",    "BYSECOND", "BYMINUTE", "BYHOUR",
    "BYDAY", "BYMONTHDAY", "BYYEARDAY", "BYWEEKNO", "BYMONTH",  "BYSETPOS", "WKST"};

// An extension part: X- parts say nothing of when; RSCALE only as the
// calendar every date here is in, SKIP only as its default.
bool ReadExtension(std::string_view name, std::string_view value) {
  if (classlib::StartsWithNoCase(name, "X-")) return true;
  if (classlib::EqualsNoCase(name, "RSCALE")) return classlib::EqualsNoCase(value, "GREGORIAN");
  if (classlib::EqualsNoCase(name, "SKIP")) return classlib::EqualsNoCase(value, "OMIT");
  return false;
}

bool ReadFreq(std::string_view value, TvRecurrenceRule& rule) {
  for (std::size_t i = 0; i < kFreqNames.size(); ++i) {
    if (classlib::EqualsNoCase(value, kFreqNames[i])) {
      rule.Freq = static_cast<TvFrequency>(i);
      return true;
    }
  }
  return false;
}

bool ReadICalendarPart(std::string_view name, std::string_view value, ICalendarRead& r) {
  std::size_t part = kParts.size();
  for (std::size_t i = 0; i < kParts.size(); ++i)
    if (classlib::EqualsNoCase(name, kParts[i])) part = i;
  if (part == kParts.size()) return ReadExtension(name, value);
  if (r.seen & (1u << part)) return false;
  r.seen |= 1u << part;
  TvRecurrenceRule& rule = r.rule;
  switch (part) {
    case 0:
      return ReadFreq(value, rule);
    case 1: {
      const auto n = Digits(value);
      if (!n || *n == 0 || *n > 1'000'000) return false;
      rule.Interval = static_cast<int>(*n);
      return true;
    }
    case 2: {
      const auto n = Digits(value);
      if (!n || *n == 0 || *n > 100'000'000) return false;
      rule.Count = static_cast<std::uint32_t>(*n);
      return true;
    }
    case 3:
      return ReadUntil(value, rule);
    case 4:
      return ReadList(value, rule.BySecond, 0, 60, true);
    case 5:
      return ReadList(value, rule.ByMinute, 0, 59, true);
    case 6:
      return ReadList(value, rule.ByHour, 0, 23, true);
    case 7:
      return EachItem(value, ',', [&rule](std::string_view item) {
        const auto d = WeekdayNum(item);
        if (d) rule.ByDay.push_back(*d);
        return d.has_value();
      });
    case 8:
      return ReadList(value, rule.ByMonthDay, -31, 31, false);
    case 9:
      return ReadList(value, rule.ByYearDay, -366, 366, false);
    case 10:
      return ReadList(value, rule.ByWeekNo, -53, 53, false);
    case 11:
      return ReadList(value, rule.ByMonth, 1, 12, false);
    case 12:
      return ReadList(value, rule.BySetPos, -366, 366, false);
    default: {
      const auto d = Weekday(value);
      if (d) rule.WeekStart = *d;
      return d.has_value();
    }
  }
}

// The BY parts RFC 5545 allows with the rule's frequency, and COUNT without
// UNTIL.
bool Consistent(const TvRecurrenceRule& r) {
  if (r.Count > 0 && r.Until) return false;
  const bool sub_daily = r.Freq <= rfHourly;
  if (!r.ByMonthDay.empty() && r.Freq == rfWeekly) return false;
  if (!r.ByYearDay.empty() && (r.Freq == rfDaily || r.Freq == rfWeekly || r.Freq == rfMonthly))
    return false;
  if (!r.ByWeekNo.empty() && r.Freq != rfYearly) return false;
  const bool ordinals =
      std::any_of(r.ByDay.begin(), r.ByDay.end(), [](const TvWeekdayNum& d) { return d.Ordinal; });
  if (ordinals && (sub_daily || r.Freq == rfDaily || r.Freq == rfWeekly)) return false;
  if (ordinals && r.Freq == rfYearly && !r.ByWeekNo.empty()) return false;
  // An ordinal of a month's weekdays counts at most five.
  if (ordinals && (r.Freq == rfMonthly || !r.ByMonth.empty()) &&
      std::any_of(r.ByDay.begin(), r.ByDay.end(),
                  [](const TvWeekdayNum& d) { return std::abs(d.Ordinal) > 5; }))
    return false;
  return true;
}

std::optional<TvRecurrenceRule> ReadICalendar(std::string_view text) {
  ICalendarRead r;
  const bool ok = EachItem(text, ';', [&r](std::string_view part) {
    part = classlib::Trim(part);
    if (part.empty()) return true;
    const std::size_t eq = part.find('=');
    if (eq == std::string_view::npos) return false;
    return ReadICalendarPart(classlib::Trim(part.substr(0, eq)),
                             classlib::Trim(part.substr(eq + 1)), r);
  });
  if (!ok || !(r.seen & 1u) || !Consistent(r.rule)) return std::nullopt;
  return r.rule;
}

// ---- vCalendar 1.0: words between blanks ----

enum class Kind { Minutely, Daily, Weekly, MonthlyByPos, MonthlyByDay, YearlyByMonth, YearlyByDay };

struct KindCode {
  std::string_view code;
  Kind kind;
  TvFrequency freq;
};

// Two-letter codes before the one-letter codes they start with.
constexpr std::array<KindCode, 7> kKindCodes = {{{"MP", Kind::MonthlyByPos, rfMonthly},
                                                 {"MD", Kind::MonthlyByDay, rfMonthly},
                                                 {"YM", Kind::YearlyByMonth, rfYearly},
                                                 {"YD", Kind::YearlyByDay, rfYearly},
                                                 {"D", Kind::Daily, rfDaily},
                                                 {"W", Kind::Weekly, rfWeekly},
                                                 {"M", Kind::Minutely, rfMinutely}}};

struct VCalendarRead {
  TvRecurrenceRule rule;
  Kind kind = Kind::Daily;
  std::optional<int> ordinal;  // MP: the occurrence the weekdays after it take
  bool ordinal_used = false;   // MP: a weekday followed the last ordinal
  std::vector<int> times;      // D, W: times of day as hhmm
};

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  EachItem(text, ' ', [&words](std::string_view w) {
    w = classlib::Trim(w);
    if (!w.empty()) words.push_back(w);
    return true;
  });
  return words;
}

bool ReadHead(std::string_view head, VCalendarRead& r) {
  const auto code = std::find_if(kKindCodes.begin(), kKindCodes.end(), [head](const KindCode& k) {
    return classlib::StartsWithNoCase(head, k.code);
  });
  if (code == kKindCodes.end()) return false;
  const auto interval = Digits(head.substr(code->code.size()));
  if (!interval || *interval == 0 || *interval > 1'000'000) return false;
  r.kind = code->kind;
  r.rule.Freq = code->freq;
  r.rule.Interval = static_cast<int>(*interval);
  return true;
}

// "#n", or an end date or date-time; false for anything else.
bool ReadEnd(std::string_view w, TvRecurrenceRule& rule) {
  if (w.starts_with('#')) {
    const auto n = Digits(w.substr(1));
    if (!n || *n > 100'000'000) return false;
    rule.Count = static_cast<std::uint32_t>(*n);
    return true;
  }
  return w.size() >= 8 && w[0] >= '0' && w[0] <= '9' && ReadUntil(w, rule);
}

bool IsEnd(std::string_view w) {
  return w.starts_with('#') || (w.size() >= 8 && w[0] >= '0' && w[0] <= '9');
}

// A weekday: one of a week rule's days, or the days an MP ordinal takes.
bool ReadWeekdayModifier(std::uint8_t day, VCalendarRead& r) {
  if (r.kind == Kind::Weekly) {
    r.rule.ByDay.push_back({0, day});
    return true;
  }
  if (r.kind == Kind::MonthlyByPos && r.ordinal) {
    r.rule.ByDay.push_back({*r.ordinal, day});
    r.ordinal_used = true;
    return true;
  }
  return false;
}

// A modifier that is a number: an ordinal, a day of the month, a month or a
// day of the year, by the rule's kind.
bool ReadNumberModifier(std::string_view w, VCalendarRead& r) {
  TvRecurrenceRule& rule = r.rule;
  const bool minus = w.ends_with('-');
  const bool signed_ = minus || w.ends_with('+');
  const std::string_view digits = signed_ ? w.substr(0, w.size() - 1) : w;
  switch (r.kind) {
    case Kind::MonthlyByPos: {
      const auto n = Number(digits, 1, 5, false);
      if (!n || !signed_ || (r.ordinal && !r.ordinal_used)) return false;
      r.ordinal = minus ? -*n : *n;
      r.ordinal_used = false;
      return true;
    }
    case Kind::MonthlyByDay: {
      if (classlib::EqualsNoCase(w, "LD")) {
        rule.ByMonthDay.push_back(-1);
        return true;
      }
      const auto n = Number(digits, 1, 31, false);
      if (n) rule.ByMonthDay.push_back(minus ? -*n : *n);
      return n.has_value();
    }
    case Kind::YearlyByMonth: {
      const auto n = signed_ ? std::nullopt : Number(digits, 1, 12, false);
      if (n) rule.ByMonth.push_back(*n);
      return n.has_value();
    }
    case Kind::YearlyByDay: {
      const auto n = Number(digits, 1, 366, false);
      if (n) rule.ByYearDay.push_back(minus ? -*n : *n);
      return n.has_value();
    }
    default:
      return false;
  }
}

// A modifier of the rule's kind: a weekday (W; MP after an ordinal), an
// ordinal "1+" or "2-" (MP), a day "15", "1-" or "LD" (MD), a month (YM), a
// day of the year (YD), a time of day "0930" (D, W).
bool ReadModifier(std::string_view w, VCalendarRead& r) {
  if (const auto day = Weekday(w)) return ReadWeekdayModifier(*day, r);
  if ((r.kind == Kind::Daily || r.kind == Kind::Weekly) && w.size() == 4) {
    const auto hhmm = Digits(w);
    if (!hhmm || *hhmm / 100 > 23 || *hhmm % 100 > 59) return false;
    r.times.push_back(static_cast<int>(*hhmm));
    return true;
  }
  return ReadNumberModifier(w, r);
}

// Times of day as BYHOUR and BYMINUTE, whose every pair must be one of the
// times: "0900 1700" is 9 and 17 at minute 0; "0900 0930" is 9 at 0 and 30.
bool ApplyTimes(const std::vector<int>& times, TvRecurrenceRule& rule) {
  if (times.empty()) return true;
  std::vector<int> hours, minutes;
  for (const int t : times) {
    hours.push_back(t / 100);
    minutes.push_back(t % 100);
  }
  for (auto* v : {&hours, &minutes}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  std::vector<int> distinct = times;
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  if (hours.size() * minutes.size() != distinct.size()) return false;
  rule.ByHour = hours;
  rule.ByMinute = minutes;
  rule.BySecond = {0};
  return true;
}

std::optional<TvRecurrenceRule> ReadVCalendar(std::string_view text) {
  const std::vector<std::string_view> words = Words(text);
  VCalendarRead r;
  if (words.empty() || !ReadHead(words.front(), r)) return std::nullopt;
  std::size_t last = words.size();
  if (last > 1 && IsEnd(words.back())) {
    if (!ReadEnd(words.back(), r.rule)) return std::nullopt;
    --last;
  } else {
    r.rule.Count = 2;  // neither a count nor an end: twice
  }
  for (std::size_t i = 1; i < last; ++i)
    if (!ReadModifier(words[i], r)) return std::nullopt;
  if (r.ordinal && !r.ordinal_used) {
    // "MP1 2-" alone: the start's weekday, which the rule cannot name here.
    return std::nullopt;
  }
  if (r.kind == Kind::MonthlyByPos && r.rule.ByDay.empty()) return std::nullopt;
  if (!ApplyTimes(r.times, r.rule)) return std::nullopt;
  return r.rule;
}

// ---- writing ----

void AppendList(std::string& out, std::string_view name, const std::vector<int>& values) {
  if (values.empty()) return;
  out += ';';
  out += name;
  out += '=';
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    out += std::to_string(values[i]);
  }
}

std::string Two(int n) {
  return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
}

std::string UntilText(const TvRecurrenceRule& rule) {
  const classlib::DateTimeParts p = classlib::DecodeDateTime(*rule.Until);
  std::string out = std::to_string(p.year);
  out.insert(0, 4 - std::min<std::size_t>(4, out.size()), '0');
  out += Two(p.month) + Two(p.day);
  if (rule.UntilIsDate) return out;
  out += 'T' + Two(p.hour) + Two(p.minute) + Two(p.second);
  if (rule.UntilIsUtc) out += 'Z';
  return out;
}

}  // namespace

std::optional<TvRecurrenceRule> ReadRecurrenceRule(std::string_view Text) {
  Text = classlib::Trim(Text);
  if (Text.empty()) return std::nullopt;
  return Text.find('=') != std::string_view::npos ? ReadICalendar(Text) : ReadVCalendar(Text);
}

std::string RecurrenceRuleText(const TvRecurrenceRule& Rule) {
  std::string out = "FREQ=";
  out += kFreqNames[Rule.Freq];
  if (Rule.Until) out += ";UNTIL=" + UntilText(Rule);
  if (Rule.Count > 0) out += ";COUNT=" + std::to_string(Rule.Count);
  if (Rule.Interval > 1) out += ";INTERVAL=" + std::to_string(Rule.Interval);
  AppendList(out, "BYSECOND", Rule.BySecond);
  AppendList(out, "BYMINUTE", Rule.ByMinute);
  AppendList(out, "BYHOUR", Rule.ByHour);
  if (!Rule.ByDay.empty()) {
    out += ";BYDAY=";
    for (std::size_t i = 0; i < Rule.ByDay.size(); ++i) {
      if (i > 0) out += ',';
      if (Rule.ByDay[i].Ordinal != 0) out += std::to_string(Rule.ByDay[i].Ordinal);
      out += kDayCodes[Rule.ByDay[i].Weekday];
    }
  }
  AppendList(out, "BYMONTHDAY", Rule.ByMonthDay);
  AppendList(out, "BYYEARDAY", Rule.ByYearDay);
  AppendList(out, "BYWEEKNO", Rule.ByWeekNo);
  AppendList(out, "BYMONTH", Rule.ByMonth);
  AppendList(out, "BYSETPOS", Rule.BySetPos);
  if (Rule.WeekStart != 0) out += ";WKST=" + std::string(kDayCodes[Rule.WeekStart]);
  return out;
}

}  // namespace vcal
