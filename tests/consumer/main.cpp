/*
 * Loads a calendar without an END:VCALENDAR line from memory, then prints the first event's
 * summary and the calendar's version.
 */
#include <iostream>

#include "vCal/vCal.h"

int main() {
  vcal::TvCalendar calendar(nullptr);
  classlib::TMemoryStream in("BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSUMMARY:Hello\r\nEND:VEVENT\r\n");
  calendar.LoadFromStream(in);
  std::cout << calendar.vEvents()[0].Summary() << " " << calendar.Version() << "\n";
}
