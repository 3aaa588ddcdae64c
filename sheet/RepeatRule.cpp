#include "sheet/RepeatRule.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include "classlib/StringList.h"
#include "vCal/Calendar.h"
#include "vCal/Recurrence.h"

namespace evlora {
namespace {

using namespace std::string_view_literals;
using vcal::TvRecurrenceRule;
using vcal::TvWeekdayNum;

constexpr std::array<std::string_view, 7> kDayNames = {"mandag", "tirsdag", "onsdag", "torsdag",
                                                       "fredag", "lørdag",  "søndag"};
constexpr std::array<std::string_view, 12> kMonthNames = {
    "januar", "februar", "mars",      "april",   "mai",      "juni",
    "juli",   "august",  "september", "oktober", "november", "desember"};

// Excluded and added dates are named up to this many, and counted beyond.
constexpr std::size_t kNamedDates = 3;

// The parts one after the other (a sum of strings that starts with a
// literal trips a false warning of g++ 12).
std::string Cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (const std::string_view p : parts) out += p;
  return out;
}

// "a", "a og b", "a, b og c"; with `last` "eller" for "a, b eller c".
std::string JoinWords(const std::vector<std::string>& words, std::string_view last = "og"sv) {
  std::string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += i + 1 == words.size() ? Cat({" ", last, " "}) : ", ";
    out += words[i];
  }
  return out;
}

std::string Number(int n) { return std::to_string(n); }

// The words f gives for each value, in order.
template <class T, class F>
std::vector<std::string> Each(const std::vector<T>& values, F&& f) {
  std::vector<std::string> out;
  out.reserve(values.size());
  for (const T& v : values) out.emplace_back(f(v));
  return out;
}

// "1, 2 og 3" (or with `last` "eller").
std::string Numbers(const std::vector<int>& values, std::string_view last = "og"sv) {
  return JoinWords(Each(values, Number), last);
}

// "første" ... "tiende", "11.", and from the end "siste", "nest siste",
// "tredje siste", "11. siste".
std::string Ordinal(int n) {
  static constexpr std::array<std::string_view, 10> kWords = {
      "første", "andre",   "tredje",  "fjerde", "femte",
      "sjette", "sjuende", "åttende", "niende", "tiende"};
  if (n == -1) return "siste";
  if (n == -2) return "nest siste";
  if (n < 0) return Cat({Ordinal(-n), " siste"});
  if (n <= static_cast<int>(kWords.size())) return std::string(kWords[n - 1]);
  return Number(n) + ".";
}

// "den første og tredje", for positions in a set.
std::string Ordinals(const std::vector<int>& positions) {
  return Cat({"den ", JoinWords(Each(positions, Ordinal))});
}

// The plain weekdays of BYDAY (those without a position), Monday first.
std::vector<int> PlainDays(const TvRecurrenceRule& r) {
  std::vector<int> days;
  for (const TvWeekdayNum& d : r.ByDay)
    if (d.Ordinal == 0) days.push_back(d.Weekday);
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  return days;
}

bool IsWorkweek(const std::vector<int>& days) { return days == std::vector<int>{0, 1, 2, 3, 4}; }
bool IsWholeWeek(const std::vector<int>& days) { return days.size() == 7; }

// "mandag og onsdag" (or with `last` "eller").
std::string DayNames(const std::vector<int>& days, std::string_view last = "og"sv) {
  return JoinWords(Each(days, [](int d) { return kDayNames[static_cast<std::size_t>(d)]; }), last);
}

// "alle ukedager", "alle mandager og onsdager".
std::string AllDays(const std::vector<int>& days) {
  if (IsWholeWeek(days)) return "alle dager";
  if (IsWorkweek(days)) return "alle ukedager";
  return Cat({"alle ", JoinWords(Each(days, [](int d) {
                return Cat({kDayNames[static_cast<std::size_t>(d)], "er"});
              }))});
}

// "den første og tredje mandagen og den siste fredagen": the weekdays with
// a position, grouped by weekday in the order written.
std::string PositionedDays(const TvRecurrenceRule& r) {
  std::vector<int> order;
  for (const TvWeekdayNum& d : r.ByDay)
    if (d.Ordinal != 0 && std::find(order.begin(), order.end(), d.Weekday) == order.end())
      order.push_back(d.Weekday);
  std::vector<std::string> groups;
  for (const int day : order) {
    std::vector<int> positions;
    for (const TvWeekdayNum& d : r.ByDay)
      if (d.Ordinal != 0 && d.Weekday == day &&
          std::find(positions.begin(), positions.end(), d.Ordinal) == positions.end())
        positions.push_back(d.Ordinal);
    groups.push_back(
        Cat({Ordinals(positions), " ", kDayNames[static_cast<std::size_t>(day)], "en"}));
  }
  return JoinWords(groups);
}

bool HasPositionedDays(const TvRecurrenceRule& r) {
  return std::any_of(r.ByDay.begin(), r.ByDay.end(),
                     [](const TvWeekdayNum& d) { return d.Ordinal != 0; });
}

// Days of the month counted from its start: "1.", runs of three or more
// as "7.–13.".
std::vector<std::string> PositiveDayItems(std::vector<int> days) {
  std::sort(days.begin(), days.end());
  days.erase(std::unique(days.begin(), days.end()), days.end());
  std::vector<std::string> items;
  for (std::size_t i = 0; i < days.size();) {
    std::size_t j = i;
    while (j + 1 < days.size() && days[j + 1] == days[j] + 1) ++j;
    if (j - i >= 2) {
      items.push_back(Cat({Number(days[i]), ".–", Number(days[j]), "."}));
      i = j + 1;
    } else {
      items.push_back(Number(days[i]) + ".");
      ++i;
    }
  }
  return items;
}

// "den 1. og 15.", "den 7.–13.", "den siste dagen", "den 1. og den siste
// dagen"; `last` joins the items.
std::string MonthDays(const std::vector<int>& days, std::string_view last = "og"sv) {
  std::vector<int> positive, negative;
  for (const int d : days) (d > 0 ? positive : negative).push_back(d);
  std::vector<std::string> items = PositiveDayItems(positive);
  if (!items.empty()) items.front().insert(0, "den ");
  std::sort(negative.begin(), negative.end(), std::greater<>());
  negative.erase(std::unique(negative.begin(), negative.end()), negative.end());
  for (const int d : negative) items.push_back(Cat({"den ", Ordinal(d), " dagen"}));
  return JoinWords(items, last);
}

// "januar og juli" (or with `last` "eller").
std::string MonthNames(std::vector<int> months, std::string_view last = "og"sv) {
  std::sort(months.begin(), months.end());
  months.erase(std::unique(months.begin(), months.end()), months.end());
  return JoinWords(Each(months, [](int m) { return kMonthNames[static_cast<std::size_t>(m - 1)]; }),
                   last);
}

// Numbers counted from the start after `name` ("dag 100 og 200"), then
// those counted from the end as `from_end` words them ("den siste dagen i
// året").
template <class FromEnd>
std::string Counted(const std::vector<int>& values, std::string_view name, FromEnd&& from_end,
                    std::string_view last) {
  std::vector<int> positive;
  std::vector<std::string> items;
  for (const int v : values)
    if (v > 0) positive.push_back(v);
  std::sort(positive.begin(), positive.end());
  if (!positive.empty()) items.push_back(Cat({name, Numbers(positive, last)}));
  for (const int v : values)
    if (v < 0) items.push_back(from_end(v));
  return JoinWords(items, last);
}

// "dag 100 og 200", "den siste dagen i året".
std::string YearDays(const std::vector<int>& days, std::string_view last = "og"sv) {
  return Counted(
      days, "dag ",
      [](int d) {
        return Cat({"den ", Ordinal(d), " dagen i året"});
      },
      last);
}

// "uke 1 og 20", "årets siste uke".
std::string WeekNumbers(const std::vector<int>& weeks, std::string_view last = "og"sv) {
  return Counted(
      weeks, "uke ",
      [](int w) {
        return Cat({"årets ", Ordinal(w), " uke"});
      },
      last);
}

std::string Two(int n) {
  return {static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
}

// The times of day: "kl. 09:00 og 17:00", seconds where any is not 0; the
// start's hour, minute or second where the rule names none. Many times are
// said by their parts.
std::string TimesOfDay(const TvRecurrenceRule& r, const classlib::DateTimeParts& start) {
  auto pick = [](std::vector<int> v, int from_start) {
    if (v.empty()) v.push_back(from_start);
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
  };
  const std::vector<int> hours = pick(r.ByHour, start.hour);
  const std::vector<int> minutes = pick(r.ByMinute, start.minute);
  const std::vector<int> seconds = pick(r.BySecond, start.second);
  const bool with_seconds = std::any_of(seconds.begin(), seconds.end(), [](int s) { return s; });
  if (hours.size() * minutes.size() * seconds.size() > 8) {
    std::string out = Cat({"i timene ", Numbers(hours), ", minutt ", Numbers(minutes)});
    if (with_seconds) out += Cat({", sekund ", Numbers(seconds)});
    return out;
  }
  std::vector<std::string> times;
  for (const int h : hours)
    for (const int m : minutes)
      for (const int s : seconds)
        times.push_back(
            Cat({Two(h), ":", Two(m), with_seconds ? ":" : "", with_seconds ? Two(s) : ""}));
  return Cat({"kl. ", JoinWords(times)});
}

// The unit the rule counts in, with its interval: "hver 2. uke".
std::string Every(const TvRecurrenceRule& r) {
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
  const Unit& unit = kUnits[static_cast<std::size_t>(r.Freq)];
  if (r.Interval > 1) return Cat({unit.every, " ", Number(r.Interval), ". ", unit.name});
  return Cat({unit.every, " ", unit.name});
}

// What a day must be for rules whose parts only narrow their unit: "en
// mandag eller onsdag", "den 1. eller 15.", "i mai", ...
std::vector<std::string> Conditions(const TvRecurrenceRule& r) {
  std::vector<std::string> out;
  if (const std::vector<int> days = PlainDays(r); !days.empty())
    out.push_back(IsWorkweek(days) ? "en ukedag" : Cat({"en ", DayNames(days, "eller"sv)}));
  if (!r.ByMonthDay.empty()) out.push_back(MonthDays(r.ByMonthDay, "eller"sv));
  if (!r.ByYearDay.empty()) out.push_back(YearDays(r.ByYearDay, "eller"sv));
  if (!r.ByWeekNo.empty()) out.push_back(Cat({"i ", WeekNumbers(r.ByWeekNo, "eller"sv)}));
  if (!r.ByMonth.empty()) out.push_back(Cat({"i ", MonthNames(r.ByMonth, "eller"sv)}));
  return out;
}

std::string When(const std::vector<std::string>& conditions, std::string_view what = "den"sv) {
  return conditions.empty() ? std::string() : Cat({" når ", what, " er ", JoinWords(conditions)});
}

// A rule of hours, minutes or seconds: "hver 15. minutt i timene 9 og 10",
// "hver time i minutt 0 og 30 når dagen er en ukedag".
std::string SubDailyWords(const TvRecurrenceRule& r) {
  std::vector<std::string> parts;
  for (const auto& [name, values] :
       {std::pair{"timene"sv, &r.ByHour}, {"minutt"sv, &r.ByMinute}, {"sekund"sv, &r.BySecond}}) {
    if (values->empty()) continue;
    std::vector<int> sorted = *values;
    std::sort(sorted.begin(), sorted.end());
    parts.push_back(Cat({name, " ", Numbers(sorted)}));
  }
  std::string out = Every(r);
  for (std::size_t i = 0; i < parts.size(); ++i) out += Cat({i == 0 ? " i " : ", ", parts[i]});
  return out + When(Conditions(r), "dagen"sv);
}

// A day rule of interval 1 that names only weekdays, days of the month and
// months: "hver ukedag", "hver fredag den 13.", "hver dag i mai".
std::string DailyWords(const TvRecurrenceRule& r) {
  if (r.Interval > 1) return Every(r) + When(Conditions(r));
  const std::vector<int> days = PlainDays(r);
  std::string out = "hver ";
  out += days.empty() || IsWholeWeek(days) ? "dag" : IsWorkweek(days) ? "ukedag" : DayNames(days);
  if (!r.ByMonthDay.empty()) out += Cat({" ", MonthDays(r.ByMonthDay, "eller"sv)});
  if (!r.ByMonth.empty()) out += Cat({" i ", MonthNames(r.ByMonth)});
  return out;
}

// The days of a month or year rule: weekdays with and without a position and
// days of the month, the start's day where the rule names none.
std::string DaysOfMonth(const TvRecurrenceRule& r, const classlib::DateTimeParts& start,
                        bool in_year) {
  const std::vector<int> plain = PlainDays(r);
  const bool positioned = HasPositionedDays(r);
  std::vector<std::string> parts;
  if (positioned) parts.push_back(PositionedDays(r) + (in_year ? " i året" : ""));
  if (!plain.empty() && r.ByMonthDay.empty()) parts.push_back(AllDays(plain));
  std::string out = JoinWords(parts);
  if (!r.ByMonthDay.empty()) {
    const std::string month_days = MonthDays(r.ByMonthDay);
    if (positioned) {
      out += Cat({" når den er ", MonthDays(r.ByMonthDay, "eller"sv)});
    } else if (!plain.empty()) {
      out = Cat({DayNames(plain, "eller"sv), " ", month_days});
    } else {
      out = month_days;
    }
    if (in_year) out += " i hver måned";
  }
  if (out.empty() && start.valid) out = Cat({"den ", Number(start.day), "."});
  return out;
}

// A year rule's days within its months: "1. januar og 1. juli", "den
// fjerde torsdagen i november", "søndag den 7.–13. i mai".
std::string DaysInMonths(const TvRecurrenceRule& r, const classlib::DateTimeParts& start) {
  const bool no_days = r.ByDay.empty() && r.ByMonthDay.empty();
  std::vector<int> month_days = r.ByMonthDay;
  if (no_days && start.valid) month_days.push_back(start.day);
  if (r.ByDay.empty() && month_days.size() == 1 && month_days[0] > 0) {
    std::vector<int> months = r.ByMonth;
    std::sort(months.begin(), months.end());
    months.erase(std::unique(months.begin(), months.end()), months.end());
    return JoinWords(Each(months, [&](int m) {
      return Cat({Number(month_days[0]), ". ", kMonthNames[static_cast<std::size_t>(m - 1)]});
    }));
  }
  const std::string days = no_days ? std::string() : DaysOfMonth(r, start, false);
  return Cat({days, days.empty() ? "i " : " i ", MonthNames(r.ByMonth)});
}

// A year rule's days: by day of the year, by week, by month or in the year.
std::string YearlyDays(const TvRecurrenceRule& r, const classlib::DateTimeParts& start) {
  if (!r.ByYearDay.empty()) {
    TvRecurrenceRule rest = r;
    rest.ByYearDay.clear();
    return YearDays(r.ByYearDay) + When(Conditions(rest));
  }
  if (!r.ByWeekNo.empty()) {
    const std::vector<int> plain = PlainDays(r);
    std::string out = plain.empty() ? Cat({"hele ", WeekNumbers(r.ByWeekNo)})
                                    : Cat({DayNames(plain), " i ", WeekNumbers(r.ByWeekNo)});
    TvRecurrenceRule rest = r;
    rest.ByWeekNo.clear();
    rest.ByDay.clear();
    return out + When(Conditions(rest));
  }
  if (!r.ByMonth.empty()) return DaysInMonths(r, start);
  if (r.ByDay.empty() && r.ByMonthDay.empty() && start.valid)
    return Cat({Number(start.day), ". ", kMonthNames[static_cast<std::size_t>(start.month - 1)]});
  return DaysOfMonth(r, start, true);
}

// What BYSETPOS picks from, when one word names it: "ukedagen", "mandagen".
std::string SetNoun(const TvRecurrenceRule& r) {
  if (!r.ByMonthDay.empty() || !r.ByYearDay.empty() || !r.ByWeekNo.empty() ||
      HasPositionedDays(r) || r.ByHour.size() > 1 || r.ByMinute.size() > 1 ||
      r.BySecond.size() > 1 || r.Freq < vcal::rfWeekly)
    return {};
  const std::vector<int> days = PlainDays(r);
  if (days.empty()) return {};
  if (IsWholeWeek(days)) return "dagen";
  if (IsWorkweek(days)) return "ukedagen";
  if (days == std::vector<int>{5, 6}) return "helgedagen";
  if (days.size() == 1) return Cat({kDayNames[static_cast<std::size_t>(days[0])], "en"});
  return {};
}

// The period a rule of this frequency picks BYSETPOS in: "hver måned".
std::string_view PeriodName(vcal::TvFrequency f) {
  static constexpr std::array<std::string_view, 7> kPeriods = {
      "hvert sekund", "hvert minutt", "hver time", "hver dag",
      "hver uke",     "hver måned",   "hvert år"};
  return kPeriods[static_cast<std::size_t>(f)];
}

bool HasTimes(const TvRecurrenceRule& r) {
  return !r.ByHour.empty() || !r.ByMinute.empty() || !r.BySecond.empty();
}

// What the rule repeats on, before its times of day, its end and BYSETPOS.
std::string Days(const TvRecurrenceRule& r, const classlib::DateTimeParts& start) {
  switch (r.Freq) {
    case vcal::rfYearly:
      return Cat({Every(r), " ", YearlyDays(r, start)});
    case vcal::rfMonthly: {
      std::string days = DaysOfMonth(r, start, false);
      if (!r.ByMonth.empty()) days += Cat({days.empty() ? "i " : " i ", MonthNames(r.ByMonth)});
      return days.empty() ? Every(r) : Cat({Every(r), " ", days});
    }
    case vcal::rfWeekly: {
      std::vector<int> days = PlainDays(r);
      if (days.empty() && start.valid)
        days.push_back(static_cast<int>((start.day_count % 7 + 12) % 7));
      std::string out = Every(r);
      if (!days.empty()) out += Cat({" på ", DayNames(days)});
      if (!r.ByMonth.empty()) out += Cat({" i ", MonthNames(r.ByMonth)});
      return out;
    }
    case vcal::rfDaily:
      return DailyWords(r);
    default:
      return SubDailyWords(r);
  }
}

// The week's first day, where it changes which days a rule gives.
std::string WeekStartNote(const TvRecurrenceRule& r) {
  if (r.WeekStart == 0) return {};
  const bool matters = (r.Freq == vcal::rfWeekly && (r.Interval > 1 || !r.BySetPos.empty()) &&
                        PlainDays(r).size() > 1) ||
                       (r.Freq == vcal::rfYearly && !r.ByWeekNo.empty());
  if (!matters) return {};
  return Cat({" (uken begynner på ", kDayNames[r.WeekStart], ")"});
}

std::string Words(const TvRecurrenceRule& r, const classlib::DateTimeParts& start,
                  const UntilText& until) {
  std::string out;
  const std::string noun = r.BySetPos.empty() ? std::string() : SetNoun(r);
  if (!noun.empty()) {
    // "hver måned den siste ukedagen", "hver måned den andre onsdagen"
    out = Cat({Every(r), " ", Ordinals(r.BySetPos), " ", noun});
    if (!r.ByMonth.empty()) out += Cat({" i ", MonthNames(r.ByMonth)});
  } else {
    out = Days(r, start);
  }
  if (r.Freq >= vcal::rfDaily && HasTimes(r)) out += Cat({" ", TimesOfDay(r, start)});
  if (!r.BySetPos.empty() && noun.empty())
    out += Cat({", av disse ", Ordinals(r.BySetPos), " ", PeriodName(r.Freq)});
  out += WeekStartNote(r);
  if (r.Until) out += Cat({" til ", until(*r.Until, r.UntilIsUtc)});
  if (r.Count > 0)
    out += Cat({", ", Number(static_cast<int>(r.Count)), r.Count == 1 ? " gang" : " ganger"});
  return out;
}

// "10.01.2024", "10.01.2024 og 17.01.2024", or counted: "4 datoer".
std::string ListedDates(const std::vector<vcal::TvExDate>& dates, const ListedDateText& date) {
  if (dates.size() > kNamedDates) return Cat({Number(static_cast<int>(dates.size())), " datoer"});
  return JoinWords(Each(dates, date));
}

}  // namespace

std::string RepeatRuleWords(std::string_view rule, classlib::TDateTime start, bool has_start,
                            const UntilText& until) {
  const std::string_view text = classlib::Trim(rule);
  const std::optional<TvRecurrenceRule> r = vcal::ReadRecurrenceRule(text);
  if (!r) return std::string(text);
  classlib::DateTimeParts parts;
  if (has_start) parts = classlib::DecodeDateTime(start);
  return Words(*r, parts, until);
}

std::string RepeatWords(const vcal::TvEvent& event, const UntilText& until,
                        const ListedDateText& date) {
  const vcal::TvEventDetails& d = event.Details();
  std::vector<std::string> rules;
  for (const std::string& rule : d.ExtraRRules)
    if (!classlib::Trim(rule).empty())
      rules.push_back(RepeatRuleWords(rule, event.DTStart(), event.DTStart() != 0, until));
  if (!classlib::Trim(event.Recurrency()).empty())
    rules.push_back(
        RepeatRuleWords(event.Recurrency(), event.DTStart(), event.DTStart() != 0, until));
  std::string out = JoinWords(rules);
  if (!d.RDates.empty()) {
    const std::string added = ListedDates(d.RDates, date);
    const std::string_view also = rules.empty() ? "også "sv : " og "sv;
    out += d.RDates.size() > kNamedDates ? Cat({also, added, " til"}) : Cat({also, added});
  }
  if (!d.ExDates.empty()) out += Cat({" (unntatt ", ListedDates(d.ExDates, date), ")"});
  return out;
}

}  // namespace evlora
