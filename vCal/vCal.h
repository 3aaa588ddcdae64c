// vCal: a calendar component. It reads and writes vCalendar text (1.0, and
// the iCalendar 2.0 ".ics" files that share its syntax) into a model of one
// calendar, and carries the calendar's time zone as a small XML document.
//
//   vcal::TvCalendar cal(nullptr);            // owned by its creator
//   cal.LoadFromFile("meeting.ics");
//   for (int i = 0; i < cal.vEvents().Count(); ++i)
//     use(cal.vEvents()[i].Summary(), cal.vEvents()[i].DTStart());
//   cal.SaveToFile("copy.vcs");
//
// This header gives all of it. What each header provides:
//
//   vCal/Types.h           the enumerations (TvEventStatus, TvEventClass, ...)
//                          and TvEventCategories, a set held as a 16-bit mask
//   vCal/Calendar.h        the model: TvCalendar > TvEventCollection > TvEvent,
//                          TvTimeZone > TvTimeZoneOffset; reading (also on
//                          past impossible dates, TvLoadProblem), writing and
//                          the time zone's XML form; vCal/SharedText.h holds
//                          the texts its copies share
//   vCal/Details.h         what an invitation adds (TvEvent::Details()):
//                          organizer and attendees (TvAttendee), join links,
//                          excluded dates, alarms, attachments
//   vCal/Codecs.h          free functions that turn one value between its text
//                          form and a model type (TextToInt, VDateToDateTime,
//                          DecodeQP, ValueOf, ...), and TextStartOf, how a
//                          calendar text's bytes are read (UTF-16 or bytes)
//   vCal/Recurrence.h      repeating events: a rule of either grammar
//                          (TvRecurrenceRule) and when an event occurs
//                          (Occurrences)
//   vCal/ZoneRules.h       a VTIMEZONE's rules: a wall-clock time in a zone
//                          the file defines to UTC (FileZoneToUtc)
//   vCal/SystemZones.h     the system's zone database, the one lookup of zone
//                          names (IANA, Windows IDs and display names) and a
//                          zone's observances for a VTIMEZONE block
//   vCal/FileStringList.h  TFileStringList, a string list with a read cursor
//   vCal/XmlError.h        EXmlParseError
//   classlib/...           what the model is built on: TDateTime (days since
//                          1899-12-30, the fraction the time of day), the
//                          string list, byte streams, the error classes
//
// Text is UTF-8 in std::string. Dates are TDateTime values, as written in the
// file: the zone a start or end was written in is kept beside it
// (TvEvent::DTStartZone(): "UTC", a TZID, or empty), never applied. An event
// without DTEND keeps DTEnd 0 and its DURATION as written (Duration(); see
// ParseDuration). Every VTIMEZONE block is kept on its own
// (TvCalendar::vTimeZones, FindvTimeZone) beside vTimeZone, which merges them.
// The invitation's details are kept as written (TvEvent::Details(),
// Cancelled(), TvCalendar::Method()); inline attachment content never is.
//
// Ownership. A calendar owns its event collection, its time zone and the
// zones of its VTIMEZONE blocks; the collection owns its events; an event
// owns its Description and Resources lists and its own copy of a time zone;
// a time zone owns its Standard and Daylight observances. Owned parts are read by reference and
// live as long as their owner. Writing one (SetvTimeZone, SetDescription, SetItems, ...) copies
// into the owned object with Assign; it is never exchanged. Assign copies only from an object of
// the same class and ignores any other source or none. A calendar created with an owner component
// is destroyed by it.
//
// Errors are exceptions derived from classlib::Exception (a std::exception)
// whose what() is the exact message. Every one an entry point can raise:
//
//   LoadFromFile, InsertFromFile   EFOpenError "Cannot open file "%s". %s"
//                                  (full path, the system's reason)
//   Load/Insert, file or stream    EConvertError "Invalid argument to date
//                                  encode" / "... time encode" for an
//                                  impossible date in DTSTART or DTEND (the
//                                  events read before it stay); EReadError
//                                  "Stream read error: %s" from the stream
//   SaveToFile                     EFCreateError "Cannot create file "%s". %s"
//                                  (the file is left as it was)
//   SaveToStream, SaveToFile       EConvertError "Cannot write a date after
//                                  the year 9999" (nothing written)
//   SaveToStream                   EWriteError "Stream write error" when the
//                                  stream takes no more bytes (a file stream:
//                                  "Stream write error: %s")
//   vEvents()[i], Items, SetItems  EArgumentOutOfRangeException "Argument out
//                                  of range" for an index outside the events;
//                                  Insert(i) likewise, after appending
//   SetvEvents, Assign of lists    EConvertError "Cannot assign a %s to a %s"
//                                  from anything but a collection (a string
//                                  list), or none ("nil")
//   TvTimeZone::LoadFromXml        EXmlParseError for text that is not XML;
//                                  EConvertError "'%s' is not a valid integer
//                                  value" or a date error for a bad value;
//                                  EStringListError "List index out of bounds
//                                  (0)" for an empty value element
//   VDateToDateTime                the two date errors above
//   TFileStringList::ReadLn        EStringListError "List index out of bounds
//                                  (%d)" at the end of the list
//
// The reader reads a stream from its position to its end, and must be able
// to seek back there: it reads the text once as UTF-8 and, when a line is not
// valid UTF-8, reads it again as Windows-1252. A text starting with a UTF-16
// byte-order mark is read as UTF-16. NUL bytes are left out, as if they were
// not there. What it makes of the habits of real
// calendar files (folded lines, blocks inside events, quoted-printable and
// CHARSET values, descriptions over several lines) is listed in the README,
// "What reading makes of real-world files".
#pragma once

#include "classlib/DateTime.h"
#include "classlib/Exceptions.h"
#include "classlib/Files.h"
#include "classlib/Streams.h"
#include "classlib/StringList.h"
#include "vCal/Calendar.h"
#include "vCal/Codecs.h"
#include "vCal/Details.h"
#include "vCal/FileStringList.h"
#include "vCal/Recurrence.h"
#include "vCal/SystemZones.h"
#include "vCal/Types.h"
#include "vCal/XmlError.h"
#include "vCal/ZoneRules.h"
