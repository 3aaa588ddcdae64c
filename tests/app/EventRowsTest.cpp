/*
 * Checks how EventRows turns a loaded calendar into choice rows sorted by start at the reader's
 * clock, how NearestRows picks the rows nearest a given time, and how RowMenuText shapes one row
 * into a menu entry. Each test builds its input by hand and calls these functions directly.
 */
#include "Unit1/EventRows.h"

#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "classlib/DateTime.h"
#include "classlib/Streams.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

std::vector<std::string> Titles(const TEventRows& rows) {
  std::vector<std::string> titles;
  for (const gui::TChoiceRow& row : rows.Rows) titles.push_back(row.Title);
  return titles;
}

// Starts written in three ways: in UTC, in an IANA zone, and as a date. In
// the reader's zone (Oslo) New York's 08:00 is 14:00, after 12:30 UTC.
TEST(EventRows, InOrderOfStartAtTheReadersClockThenFileOrder) {
#ifndef _WIN32
  // Oslo fixes the expected order. The variable is not set on Windows, so the exact 14:00 check
  // below runs elsewhere only.
  const ScopedEnvironment zone("TZ", "Europe/Oslo");
#endif
  vcal::TvCalendar calendar(nullptr);
  classlib::TMemoryStream stream(
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
      "BEGIN:VEVENT\r\nSUMMARY:New York\r\nDTSTART;TZID=America/New_York:20240110T080000\r\n"
      "ORGANIZER;CN=Åse Ødegård:mailto:ase@example.no\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nSUMMARY:No start\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nSUMMARY:UTC 12:30\r\nDTSTART:20240110T123000Z\r\n"
      "LOCATION:Rom 1\\, 2. etg\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nSUMMARY:Also New York\r\nDTSTART;TZID=America/New_York:20240110T080000\r\n"
      "END:VEVENT\r\n"
      "BEGIN:VEVENT\r\nSUMMARY:All day\r\nDTSTART;VALUE=DATE:20240110\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nSUMMARY:Broken start\r\nDTSTART:20240101T000000Z\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n");
  calendar.LoadFromStream(stream);
  // One entry per event, in file order. Marking the sixth's Start puts "Broken start" among the
  // rows without a start, after "No start" by file order, and leaves its When empty.
  std::vector<TLeftOut> left_out(6);
  left_out[5].Start = true;
  const TEventRows rows = EventRows(calendar, TDateFormats{}, true, left_out);
  EXPECT_EQ(Titles(rows), (std::vector<std::string>{"All day", "UTC 12:30", "New York",
                                                    "Also New York", "No start", "Broken start"}));
  // Numbers are 1-based file positions. For example, "All day" is the fifth VEVENT.
  EXPECT_EQ(rows.Numbers, (std::vector<int>{5, 3, 1, 4, 2, 6}));
  // Only the first four rows have a start. The two without one follow them.
  EXPECT_EQ(rows.Dated, 4u);
  // Each row's date and time as the sheet's Start line shows them.
  for (std::size_t i = 0; i < rows.Rows.size(); ++i) {
    SCOPED_TRACE(rows.Rows[i].Title);
    const auto number = rows.Numbers[i];
    const std::string start =
        number == 6 ? ""
                    : EventTimeTexts(calendar.vEvents()[number - 1], TDateFormats{}, true).Start;
    EXPECT_EQ(rows.Rows[i].When, start);
  }
#ifndef _WIN32
  EXPECT_EQ(rows.Rows[2].When, "10.01.2024 14:00:00");
#endif
  // The escaped comma in LOCATION reads back as a plain comma.
  EXPECT_EQ(rows.Rows[1].Place, "Rom 1, 2. etg");
  // The organizer shows as its CN followed by the mailto address in angle brackets.
  EXPECT_EQ(rows.Rows[2].Organizer, "Åse Ødegård <ase@example.no>");
}

TEST(NearestRows, TheRunAroundNowInDateOrderThenRowsWithoutAStart) {
  TEventRows rows;
  for (const double start : {10.0, 20.0, 30.0, 40.0, 50.0}) {
    rows.Rows.emplace_back();
    rows.Starts.push_back(start);
  }
  // Rows 5 and 6 lie beyond Dated, so their zero Starts are not read as dates.
  rows.Dated = 5;
  rows.Rows.resize(7);  // two without a start
  rows.Starts.resize(7);
  const struct {
    double now;
    std::size_t count;
    std::vector<std::size_t> expected;
  } cases[] = {
      {32, 2, {2, 3}},              // 30 is nearest, then 40
      {36, 3, {2, 3, 4}},           //
      {25, 2, {1, 2}},              // a tie goes to the earlier
      {5, 3, {0, 1, 2}},            // before every start
      {99, 2, {3, 4}},              // after every start
      {30, 1, {2}},                 // exactly on a start
      {30, 6, {0, 1, 2, 3, 4, 5}},  // rows without a start fill up
      {30, 20, {0, 1, 2, 3, 4, 5, 6}},
      {30, 0, {}},
  };
  // Each case returns row indices in date order. A count above the seven rows returns them all.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.now << " " << c.count);
    EXPECT_EQ(NearestRows(rows, c.now, c.count), c.expected);
  }
}

TEST(RowMenuText, DateThenTitleCutToAMenusWidth) {
  // "Å" is two bytes, so the cut below counts characters, not bytes: 60 of them, then an ellipsis.
  const std::string long_title = "Å" + std::string(70, 'x');
  const struct {
    gui::TChoiceRow row;
    std::string expected;
  } cases[] = {
      {{"10.01.2024 14:00:00", "R&D\tmøte", "", ""}, "10.01.2024 14:00:00   R&&D møte"},
      {{"", "No start", "", ""}, "No start"},
      {{"", long_title, "", ""}, "Å" + std::string(59, 'x') + "\xE2\x80\xA6"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(RowMenuText(c.row), c.expected);
  }
}

}  // namespace
}  // namespace evlora
