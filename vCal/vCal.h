// The calendar component: a model of one calendar (events and a time zone),
// its reader and writer for vCalendar text (1.0, and 2.0 ".ics" files that
// share the syntax), and the XML form of a time zone.
//
//   vcal::TvCalendar cal(nullptr);
//   cal.LoadFromFile("meeting.ics");
//   if (cal.vEvents().Count() > 0) use(cal.vEvents()[0].Summary());
//
// Text is UTF-8 in std::string. Errors are exceptions derived from
// classlib::Exception whose what() is the message for the user.
#pragma once

#include "classlib/DateTime.h"
#include "classlib/Exceptions.h"
#include "classlib/Files.h"
#include "classlib/Streams.h"
#include "classlib/StringList.h"
#include "vCal/Calendar.h"
#include "vCal/Codecs.h"
#include "vCal/FileStringList.h"
#include "vCal/Types.h"
#include "vCal/XmlError.h"
