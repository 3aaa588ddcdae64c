/*
 * Tests for the vCalendar writer: each test builds a TvCalendar with events, saves it through
 * SaveToStream, SaveToString or SaveToFile, and compares the text byte for byte or one event line
 * at a time. Several tests load the saved text back with LoadFromStream to show that values
 * survive the round trip. The helpers Saved, EventLines and Line read the output of the first
 * event. ShortStream stands in for a full disk so that a short write can be checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestSupport.h"
#include "classlib/Files.h"
#include "vCal/vCal.h"

using namespace vcal;
using classlib::EncodeDate;
using classlib::EncodeTime;

namespace {

std::string Saved(const TvCalendar& cal) {
  // The stream starts out longer than most expected outputs, so any whole-text comparison fails if
  // saving leaves the old tail behind.
  classlib::TMemoryStream stream("previous content that is longer than the new text will be......");
  cal.SaveToStream(stream);
  return stream.DataString();
}

// The lines of one event between BEGIN:VEVENT and END:VEVENT.
std::vector<std::string> EventLines(const TvCalendar& cal) {
  classlib::TStringList all;
  all.LoadFromBytes(Saved(cal));
  std::vector<std::string> lines;
  // The flag is set after the push, so BEGIN:VEVENT itself is left out. The break on END:VEVENT
  // stops at the first event, so only its lines are returned.
  bool in = false;
  for (const auto& l : all.Lines()) {
    if (l == "END:VEVENT") break;
    if (in) lines.push_back(l);
    if (l == "BEGIN:VEVENT") in = true;
  }
  return lines;
}

std::string Line(const TvCalendar& cal, std::string_view prefix) {
  for (const auto& l : EventLines(cal))
    if (l.starts_with(prefix)) return l;
  // This text cannot be a real property line, so a missing line stays distinct from one with an
  // empty value.
  return "(none)";
}

}  // namespace

TEST(Writer, WorkedExampleByteForByte) {
  TvCalendar cal(nullptr);
  cal.SetProdID("Demo");
  TvEvent& e = cal.vEvents().Add();
  e.SetDTStart(EncodeDate(2013, 12, 10) + EncodeTime(9, 30, 0));
  e.SetDTEnd(EncodeDate(2013, 12, 10) + EncodeTime(10, 0, 0));
  e.SetSummary("Team meeting");
  e.SetLocation("Room 1");
  e.SetCategories({caBusiness, caMeeting});
  e.Resources().Add("Projector");
  e.Description().Add("Agenda: a=b");
  e.Description().Add("Bring notes");
  // Description lines are joined with an encoded CR LF and a soft break ("=" then CRLF and a
  // leading space), and "=" in a value becomes "=3D".
  const std::string expected =
      "BEGIN:VCALENDAR\r\nPRODID:Demo\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
      "DTSTART:20131210T093000\r\nDTEND:20131210T100000\r\nPRIORITY:0\r\n"
      "STATUS:NEEDS ACTION\r\nCLASS:PUBLIC\r\nSUMMARY:Team meeting\r\nTRANSP:0\r\n"
      "LOCATION:Room 1\r\nCATEGORIES:BUSINESS;MEETING\r\nRESOURCES:Projector\r\n"
      "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Agenda: a=3Db=0D=0A=\r\n Bring notes\r\n"
      "END:VEVENT\r\nEND:VCALENDAR\r\n";
  // The size check pins the expected text itself, so an accidental edit to the literal shows up
  // here.
  EXPECT_EQ(expected.size(), 352u);
  EXPECT_EQ(Saved(cal), expected);
}

TEST(Writer, EmptyCalendarAndDefaults) {
  TvCalendar cal(nullptr);
  EXPECT_EQ(Saved(cal), "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nEND:VCALENDAR\r\n");
  // The 45 bytes are 17 for the BEGIN line, 13 for VERSION and 15 for END, each counted with its
  // CRLF.
  EXPECT_EQ(Saved(cal).size(), 45u);
  cal.SetTimeZone("+01:00");
  EXPECT_EQ(Saved(cal), "BEGIN:VCALENDAR\r\nTZ:+01:00\r\nVERSION:1.0\r\nEND:VCALENDAR\r\n");
  // An event without an end gets no DTEND.
  cal.vEvents().Add();
  // DTSTART and SUMMARY are written even when unset, so a zero date appears as 18991230T000000.
  // The lines that are absent here, such as UID or LOCATION, are written only when set.
  EXPECT_EQ(EventLines(cal), (std::vector<std::string>{"DTSTART:18991230T000000", "PRIORITY:0",
                                                       "STATUS:NEEDS ACTION", "CLASS:PUBLIC",
                                                       "SUMMARY:", "TRANSP:0"}));
}

TEST(Writer, ConditionalLinesAndValueForms) {
  TvCalendar cal(nullptr);
  TvEvent& e = cal.vEvents().Add();
  e.SetAlarmMessage("Wake");
  // A message alone writes no DALARM line; the line also needs a nonzero alarm time.
  EXPECT_EQ(Line(cal, "DALARM"), "(none)");  // no alarm time
  e.SetAlarmTime(EncodeDate(2013, 1, 5));
  e.SetAlarmMessage("a=b");
  // The fields are the time, PT5M, 2 and the message, with "=" in the message encoded without an
  // ENCODING parameter.
  EXPECT_EQ(Line(cal, "DALARM"), "DALARM:20130105T000000;PT5M;2;a=3Db");
  e.SetPriority(-5);
  e.SetTransp(etOther);
  e.SetClassification(ecConfidential);
  e.SetStatus(esDelegated);
  EXPECT_EQ(Line(cal, "PRIORITY"), "PRIORITY:-5");
  EXPECT_EQ(Line(cal, "TRANSP"), "TRANSP:2");
  EXPECT_EQ(Line(cal, "CLASS"), "CLASS:CONFIDENTIAL");
  EXPECT_EQ(Line(cal, "STATUS"), "STATUS:DELEGATED");
  e.SetCategories({caVacation});
  EXPECT_EQ(Line(cal, "CATEGORIES"), "CATEGORIES:VACATION");
  // All low 16 bits set yields the twelve known names in one fixed order, whatever order they were
  // set in.
  e.SetCategories(TvEventCategories::FromMask(0xFFFF));
  EXPECT_EQ(Line(cal, "CATEGORIES"),
            "CATEGORIES:APPOINTMENT;BUSINESS;EDUCATION;HOLIDAY;MEETING;MISCELLANEOUS;PERSONAL;"
            "PHONE CALL;SICK DAY;SPECIAL OCCASION;TRAVEL;VACATION");

  struct Case {
    std::vector<std::string> resources;
    std::string line;
  } cases[] = {
      {{"", "A"}, "RESOURCES:A"}, {{"A", "", "B"}, "RESOURCES:A;;B"}, {{""}, "RESOURCES:"}};
  for (const auto& c : cases) {
    e.Resources().Lines() = c.resources;
    EXPECT_EQ(Line(cal, "RESOURCES"), c.line);
  }
  // Only "=", CR and LF are encoded; the UTF-8 bytes are written raw.
  e.SetSummary("\xC3\xBC=\r\n");
  EXPECT_EQ(Line(cal, "SUMMARY"), "SUMMARY:\xC3\xBC=3D=0D=0A");
  e.Description().Lines() = {"one", "two=", "three"};
  // Every description line but the last ends with an encoded CRLF and a soft break, so "two="
  // becomes "two=3D=0D=0A=".
  EXPECT_EQ(Line(cal, "DESCRIPTION"), "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:one=0D=0A=");
  EXPECT_EQ(Line(cal, " two"), " two=3D=0D=0A=");
  EXPECT_EQ(Line(cal, " three"), " three");
}

TEST(Writer, ValuesNeverBreakTheLineStructure) {
  // A line break or an escape in a value written as it is would start a new
  // line or change on reading back: such values are written encoded.
  TvCalendar cal(nullptr);
  TvEvent& e = cal.vEvents().Add();
  // Written as is, these line breaks would end the event and start a forged one; the expected line
  // keeps everything on one encoded line.
  e.SetLocation("Room\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nSUMMARY:injected");
  // The value already looks like an escape, so it is encoded to "a=3D3Db" and decodes back to
  // itself.
  e.SetUID("a=3Db");
  e.SetURL("http://x/?q=1");
  e.Resources().Add("Pro\njector");
  EXPECT_EQ(Line(cal, "LOCATION"),
            "LOCATION;ENCODING=QUOTED-PRINTABLE:Room=0D=0AEND:VEVENT=0D=0ABEGIN:VEVENT=0D="
            "0ASUMMARY:injected");
  EXPECT_EQ(Line(cal, "UID"), "UID;ENCODING=QUOTED-PRINTABLE:a=3D3Db");
  EXPECT_EQ(Line(cal, "URL"), "URL:http://x/?q=1");  // a plain "=" stays
  classlib::TMemoryStream stream;
  cal.SaveToStream(stream);
  TvCalendar back(nullptr);
  // Saving leaves the position at the end, so it is reset before reading.
  stream.SetPosition(0);
  back.LoadFromStream(stream);
  ASSERT_EQ(back.vEvents().Count(), 1);
  EXPECT_EQ(back.vEvents()[0].Location(), e.Location());
  EXPECT_EQ(back.vEvents()[0].UID(), "a=3Db");
  EXPECT_EQ(back.vEvents()[0].Resources()[0], "Pro\njector");
}

TEST(Writer, DescriptionLinesNeverEndTheEvent) {
  // Later description lines stand on lines of their own after a soft break,
  // so one that looks like a block line reads back as a description line.
  TvCalendar cal(nullptr);
  TvEvent& e = cal.vEvents().Add();
  // The lines mimic block lines, with spacing variants, a trailing space and an empty line; each
  // must come back as description text.
  const std::vector<std::string> lines = {"a ",         "END:VEVENT",       "", "BEGIN : VEVENT",
                                          "  indented", "BEGIN:VTIMEZONE x"};
  e.Description().Lines() = lines;
  cal.vEvents().Add().SetSummary("second");
  const std::string text = Saved(cal);
  EXPECT_NE(text.find("DESCRIPTION;ENCODING=QUOTED-PRINTABLE:a =0D=0A=\r\n END:VEVENT=0D=0A=\r\n"
                      " =0D=0A=\r\n BEGIN : VEVENT=0D=0A=\r\n   indented=0D=0A=\r\n"
                      " BEGIN:VTIMEZONE x\r\n"),
            std::string::npos)
      << text;
  TvCalendar back(nullptr);
  classlib::TMemoryStream stream(text);
  back.LoadFromStream(stream);
  ASSERT_EQ(back.vEvents().Count(), 2);
  EXPECT_EQ(back.vEvents()[0].Description().Lines(), lines);
  EXPECT_EQ(back.vEvents()[1].Summary(), "second");
  // An empty zone ID shows that the last description line did not open a VTIMEZONE block.
  EXPECT_EQ(back.vTimeZone().ID(), "");
}

TEST(Writer, RoundTripKeepsEverythingWritten) {
  TvCalendar cal(nullptr);
  // The example's first event carries a time zone, which drives the one-hour shift checked below.
  cal.LoadFromFile(ExampleFile("meeting.ics"));
  TvEvent& e = cal.vEvents().Add();
  e.SetSummary("Møte = viktig");
  e.Description().Lines() = {"first=", "second \xF0\x9F\x8E\x89", "third"};
  e.SetLocation("Tromsø");
  e.SetCategories({caPhonecall, caSickDay});
  e.Resources().Lines() = {"A", "B"};
  e.SetStatus(esTentative);
  e.SetClassification(ecPrivate);
  e.SetPriority(9);
  e.SetTransp(etNotFree);
  // The dates sit at the edges of the range the writer accepts.
  e.SetDTStart(classlib::EncodeDate(1601, 1, 1) + classlib::EncodeTime(2, 0, 0));
  e.SetDTEnd(classlib::EncodeDate(9999, 12, 31));
  e.SetUID("uid");
  e.SetURL("http://u");
  e.SetRecurrency("FREQ=WEEKLY;COUNT=3");

  TvCalendar back(nullptr);
  classlib::TMemoryStream stream;
  cal.SaveToStream(stream);
  stream.SetPosition(0);
  back.LoadFromStream(stream);
  ASSERT_EQ(back.vEvents().Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TvEvent& a = cal.vEvents()[i];
    const TvEvent& b = back.vEvents()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(b.Summary(), a.Summary());
    EXPECT_EQ(b.Description().Lines(), a.Description().Lines());
    EXPECT_EQ(b.Location(), a.Location());
    EXPECT_EQ(b.Categories(), a.Categories());
    EXPECT_EQ(b.Resources().Lines(), a.Resources().Lines());
    EXPECT_EQ(b.Status(), a.Status());
    EXPECT_EQ(b.Classification(), a.Classification());
    EXPECT_EQ(b.Priority(), a.Priority());
    EXPECT_EQ(b.Transp(), a.Transp());
    // The example's times in its zone come back in UTC, an hour earlier.
    const double moved = i == 0 ? 1.0 / 24 : 0;
    EXPECT_NEAR(b.DTStart(), a.DTStart() - moved, 1e-9);
    EXPECT_NEAR(b.DTEnd(), a.DTEnd() - moved, 1e-9);
    EXPECT_EQ(b.DTStartZone(), i == 0 ? "UTC" : "");
    EXPECT_EQ(b.UID(), a.UID());
    EXPECT_EQ(b.URL(), a.URL());
    EXPECT_EQ(b.Recurrency(), a.Recurrency());
  }
}

// An event read with a DURATION and no DTEND gets its DURATION back in
// place of DTEND; with a DTEND, DTEND stays.
TEST(Writer, DurationStandsForAMissingEnd) {
  TvCalendar cal(nullptr);
  TvEvent& e = cal.vEvents().Add();
  e.SetDTStart(classlib::EncodeDate(2024, 5, 17) + classlib::EncodeTime(9, 30, 0));
  e.SetDuration("PT1H30M");
  std::string text = cal.SaveToString();
  EXPECT_NE(text.find("DTSTART:20240517T093000\r\nDURATION:PT1H30M\r\nPRIORITY:0\r\n"),
            std::string::npos)
      << text;
  TvCalendar back(nullptr);
  classlib::TMemoryStream stream(text);
  back.LoadFromStream(stream);
  EXPECT_EQ(back.vEvents()[0].Duration(), "PT1H30M");
  // Reading back keeps the DURATION text and leaves DTEnd at zero; no end is computed from the
  // duration.
  EXPECT_EQ(back.vEvents()[0].DTEnd(), 0.0);

  // A negative duration is not accepted, so with no DTEND either, neither line is written.
  e.SetDuration("-PT1H");  // not a duration: neither line
  text = cal.SaveToString();
  EXPECT_EQ(text.find("DTEND"), std::string::npos);
  EXPECT_EQ(text.find("DURATION"), std::string::npos);
  e.SetDuration("PT1H");
  // Once DTEND is set, it is written and DURATION is dropped.
  e.SetDTEnd(classlib::EncodeDate(2024, 5, 17) + classlib::EncodeTime(12, 0, 0));
  text = cal.SaveToString();
  EXPECT_NE(text.find("\r\nDTEND:20240517T120000\r\n"), std::string::npos);
  EXPECT_EQ(text.find("DURATION"), std::string::npos);
}

TEST(Writer, SaveToFileReplacesOnlyWhenWritten) {
  TempDir dir;
  TvCalendar cal(nullptr);
  // The file starts with other content, so the check below shows that it was replaced, not
  // appended to.
  WriteFile(dir / "cal.vcs", "old");
  cal.SaveToFile(dir / "cal.vcs");
  EXPECT_EQ(ReadFile(dir / "cal.vcs"), "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nEND:VCALENDAR\r\n");
  // The directory does not exist, so creation fails with EFCreateError, whose message carries the
  // expanded path and the system's reason.
  EXPECT_THROW_MSG(cal.SaveToFile(dir / "none/cal.vcs"), classlib::EFCreateError,
                   "Cannot create file \"" + classlib::ExpandFileName(dir / "none/cal.vcs") +
                       "\". No such file or directory");
}

namespace {
// A stream that accepts only a few bytes, like a full disk.
class ShortStream final : public classlib::TStream {
 public:
  std::size_t Read(void*, std::size_t) override { return 0; }
  std::size_t Write(const void*, std::size_t count) override {
    // At most 10 bytes are ever accepted. A first 17-byte write returns 10 and every later one
    // returns 0. written_ never passes 10, so the subtraction cannot wrap.
    const std::size_t n = std::min<std::size_t>(count, 10 - written_);
    written_ += n;
    return n;
  }
  std::int64_t Position() const override { return static_cast<std::int64_t>(written_); }
  void SetPosition(std::int64_t) override {}
  std::int64_t Size() const override { return static_cast<std::int64_t>(written_); }
  // Truncating resets the count, so the stream can again take up to 10 bytes.
  void SetSize(std::int64_t) override { written_ = 0; }

 private:
  std::size_t written_ = 0;
};
}  // namespace

TEST(Writer, ShortWriteIsAnError) {
  TvCalendar cal(nullptr);
  ShortStream full;
  // SaveToStream must compare each write's returned count with the request and raise EWriteError
  // when fewer bytes were taken.
  EXPECT_THROW_MSG(cal.SaveToStream(full), classlib::EWriteError, "Stream write error");
}

// Every property set, so that a line missing, misplaced or swapped shows.
TEST(Writer, FullyPopulatedEventByteForByte) {
  TvCalendar cal(nullptr);
  cal.SetProdID("-//Demo//EN");
  cal.SetTimeZone("+01:00");
  TvEvent& e = cal.vEvents().Add();
  e.SetDTStart(EncodeDate(2013, 12, 10) + EncodeTime(9, 30, 0));
  // Five seconds past the hour shows that seconds are written, not rounded away.
  e.SetDTEnd(EncodeDate(2013, 12, 10) + EncodeTime(10, 0, 5));
  e.SetPriority(-2);
  e.SetStatus(esDelegated);
  e.SetClassification(ecConfidential);
  e.SetSummary("Sum=mary");
  e.SetTransp(etOther);
  e.SetUID("uid-1");
  // URL keeps a plain "=", while SUMMARY encodes its "=" as "=3D".
  e.SetURL("http://x/?a=b");
  e.SetLocation("Room 1");
  e.SetRecurrency("FREQ=WEEKLY");
  e.SetAlarmMessage("Wake up");
  e.SetAlarmTime(EncodeDate(2013, 12, 10) + EncodeTime(9, 25, 0));
  e.SetCategories({caAppointment, caVacation});
  e.Resources().Lines() = {"Projector", "Screen"};
  e.Description().Lines() = {"One", "Two"};
  EXPECT_EQ(Saved(cal),
            "BEGIN:VCALENDAR\r\n"
            "PRODID:-//Demo//EN\r\n"
            "TZ:+01:00\r\n"
            "VERSION:1.0\r\n"
            "BEGIN:VEVENT\r\n"
            "DTSTART:20131210T093000\r\n"
            "DTEND:20131210T100005\r\n"
            "PRIORITY:-2\r\n"
            "STATUS:DELEGATED\r\n"
            "CLASS:CONFIDENTIAL\r\n"
            "SUMMARY:Sum=3Dmary\r\n"
            "TRANSP:2\r\n"
            "UID:uid-1\r\n"
            "URL:http://x/?a=b\r\n"
            "LOCATION:Room 1\r\n"
            "RRULE:FREQ=WEEKLY\r\n"
            "DALARM:20131210T092500;PT5M;2;Wake up\r\n"
            "CATEGORIES:APPOINTMENT;VACATION\r\n"
            "RESOURCES:Projector;Screen\r\n"
            "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:One=0D=0A=\r\n"
            " Two\r\n"
            "END:VEVENT\r\n"
            "END:VCALENDAR\r\n");
}

TEST(Writer, RefusesDatesItCannotReadBack) {
  // This is the last moment of year 9999; adding 1 moves it a whole day into year 10000.
  const TDateTime last = EncodeDate(9999, 12, 31) + EncodeTime(23, 59, 59, 999);
  for (const auto set : {&TvEvent::SetDTStart, &TvEvent::SetDTEnd, &TvEvent::SetAlarmTime}) {
    TvCalendar cal(nullptr);
    TvEvent& e = cal.vEvents().Add();
    e.SetAlarmMessage("a");
    // A nonzero alarm time makes DALARM get written (see the alarm-message test), so the alarm
    // setter's date is really checked.
    e.SetAlarmTime(1);
    (e.*set)(last);
    // The cast discards the returned text; only the absence of an exception matters.
    EXPECT_NO_THROW((void)cal.SaveToString());
    (e.*set)(last + 1);
    classlib::TMemoryStream stream("kept");
    EXPECT_THROW_MSG(cal.SaveToStream(stream), classlib::EConvertError,
                     "Cannot write a date after the year 9999");
    // The stream is unchanged after the failure, so the date check runs before anything is
    // written.
    EXPECT_EQ(stream.DataString(), "kept");
  }
}
