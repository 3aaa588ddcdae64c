/*
 * Turns a calendar's events into chooser rows and picks the ones the Event menu shows. EventRows
 * converts every start in one batch and drops the starts the load left out. It sorts the rows by
 * start with undated rows last, which keeps Starts sorted over [0, Dated). NearestRows relies on
 * that order to take a run of rows around a moment such as ReaderNow's, and RowMenuText names each
 * row.
 */
#include "Unit1/EventRows.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <numeric>
#include <utility>

#include "sheet/DetailSheet.h"
#include "sheet/LocalTime.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

// Menu entries longer than this many characters are cut, so that the menu
// stays narrower than the screen.
constexpr std::size_t kMenuTitleChars = 60;

// The first `chars` characters of UTF-8 `text`, "…" after them when cut.
std::string CutText(const std::string& text, std::size_t chars) {
  // Only lead bytes (not 10xxxxxx) are counted, so a cut never splits a character; i stops on the
  // lead byte of character `chars`, counted from 0. For "abcdef" and 3 it stops at 3, giving
  // "abc…"; text of at most `chars` characters comes back whole.
  std::size_t i = 0;
  for (std::size_t n = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && n++ == chars) break;
  }
  return i < text.size() ? text.substr(0, i) + "\xE2\x80\xA6" : text;
}

}  // namespace

TEventRows EventRows(const vcal::TvCalendar& calendar, const TDateFormats& formats, bool local_time,
                     std::span<const TLeftOut> left_out) {
  const auto count = static_cast<std::size_t>(calendar.vEvents().Count());
  std::vector<const vcal::TvEvent*> events(count);
  for (std::size_t i = 0; i < count; ++i) events[i] = &calendar.vEvents()[static_cast<int>(i)];
  std::vector<SheetStart> starts = EventStarts(events, formats, local_time);
  for (std::size_t i = 0; i < count && i < left_out.size(); ++i) {
    if (left_out[i].Start) starts[i] = {};
  }
  // By start, then file order; events without a start after every other.
  std::vector<std::pair<classlib::TDateTime, std::size_t>> keyed(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Infinity puts undated events after every start, and the index as second key keeps equal
    // starts in file order.
    keyed[i] = {starts[i].HasStart ? starts[i].Value : std::numeric_limits<double>::infinity(), i};
  }
  std::sort(keyed.begin(), keyed.end());
  TEventRows rows;
  rows.Rows.reserve(count);
  rows.Numbers.reserve(count);
  rows.Starts.reserve(count);
  for (const auto& [start, i] : keyed) {
    const vcal::TvEvent& event = *events[i];
    const vcal::TvAttendee& organizer = event.Details().Organizer;
    rows.Rows.push_back({std::move(starts[i].Text), PrepareInline(event.Summary()),
                         PrepareInline(event.Location()),
                         organizer.empty() ? std::string() : PersonText(organizer)});
    rows.Numbers.push_back(static_cast<int>(i) + 1);
    rows.Starts.push_back(starts[i].Value);
    if (starts[i].HasStart) ++rows.Dated;
  }
  return rows;
}

std::vector<std::size_t> NearestRows(const TEventRows& rows, classlib::TDateTime now,
                                     std::size_t count) {
  // The dated rows are in order of start: the nearest form one run around
  // `now`, grown on the side whose next start is nearer.
  const auto dated = std::span(rows.Starts).first(rows.Dated);
  std::size_t begin =
      static_cast<std::size_t>(std::lower_bound(dated.begin(), dated.end(), now) - dated.begin());
  // Equal distances take the earlier start. With starts 1, 5, 9, now 6 and count 2, both ends
  // start at 2; begin drops to 1 (6-5 ≤ 9-6), then end grows to 3 (6-1 > 9-6), giving rows 1 and
  // 2.
  std::size_t end = begin;
  while (end - begin < count && (begin > 0 || end < dated.size())) {
    if (end == dated.size() || (begin > 0 && now - dated[begin - 1] <= dated[end] - now)) {
      --begin;
    } else {
      ++end;
    }
  }
  std::vector<std::size_t> chosen(end - begin);
  std::iota(chosen.begin(), chosen.end(), begin);
  // Undated rows fill only the places the dated ones leave; a count of 0 gives no row at all.
  for (std::size_t i = rows.Dated; i < rows.Rows.size() && chosen.size() < count; ++i) {
    chosen.push_back(i);
  }
  return chosen;
}

std::string RowMenuText(const gui::TChoiceRow& row) {
  const std::string text =
      (row.When.empty() ? "" : row.When + "   ") + CutText(row.Title, kMenuTitleChars);
  std::string escaped;
  for (const char c : text) {
    if (c == '&') escaped += '&';
    escaped += c == '\t' ? ' ' : c;
  }
  return escaped;
}

classlib::TDateTime ReaderNow() {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const vcal::TvTimeZone none(nullptr);
  // Zone "UTC" sends the system clock's UTC time through the same local-time conversion the
  // sheet's starts take.
  return ToLocalTime(vcal::FromWallMilliseconds(ms), "UTC", none);
}

}  // namespace evlora
