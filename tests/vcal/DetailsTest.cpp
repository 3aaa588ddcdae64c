// The invitation's details: what the reader keeps of organizer, attendees,
// join links, excluded dates, alarms and attachments, in both versions, and
// how the model copies them.
#include <gtest/gtest.h>

#include "CalendarText.h"
#include "vCal/DetailLines.h"
#include "vCal/vCal.h"

using namespace vcal;

namespace {

// Details of the i-th event of a loaded calendar; the reference is valid only while the calendar
// lives.
const TvEventDetails& DetailsOf(const std::unique_ptr<TvCalendar>& cal, int i = 0) {
  return cal->vEvents()[i].Details();
}

}  // namespace

TEST(Details, AttendeesOfAnIcalendarInvitation) {
  // In iCalendar form, ORGANIZER names the organizer and each ATTENDEE line becomes one attendee,
  // in file order.
  const auto cal = Load(InEvent({
      "ORGANIZER;CN=Kari Nordmann:mailto:kari@example.no",
      "ATTENDEE;CN=\"Nordmann, Ola\";ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE:MAILTO:ola@"
      "example.no",
      "ATTENDEE;ROLE=OPT-PARTICIPANT;PARTSTAT=TENTATIVE;CN=\"Per \\\"P\\\" ^'Hansen^' ^^\":mailto:"
      "per@example.no",
      "ATTENDEE;CUTYPE=ROOM;CN=Rom 4;PARTSTAT=NEEDS-ACTION:mailto:rom4@example.no",
      "SUMMARY:Styremøte",
  }));
  const TvEventDetails& d = DetailsOf(cal);
  EXPECT_EQ(d.Organizer.CommonName, "Kari Nordmann");
  EXPECT_EQ(d.Organizer.Address, "mailto:kari@example.no");
  ASSERT_EQ(d.Attendees.size(), 3u);
  // Fields in order are common name, address, role, reply, an empty fifth field and RSVP; the
  // quotes around the CN are removed and the MAILTO prefix keeps its case.
  EXPECT_EQ(d.Attendees[0], (TvAttendee{"Nordmann, Ola", "MAILTO:ola@example.no", "REQ-PARTICIPANT",
                                        "ACCEPTED", "", "TRUE"}));
  // In the quoted CN, backslash-quote and ^' both become a plain quote, and ^^ becomes a single
  // caret.
  EXPECT_EQ(d.Attendees[1].CommonName, "Per \"P\" \"Hansen\" ^");
  EXPECT_EQ(d.Attendees[1].Role, "OPT-PARTICIPANT");
  EXPECT_EQ(d.Attendees[2].CuType, "ROOM");
  EXPECT_EQ(d.Attendees[2].CommonName, "Rom 4");
  // The lines do not touch the specified properties.
  EXPECT_EQ(cal->vEvents()[0].Summary(), "Styremøte");
  EXPECT_EQ(cal->vEvents()[0].Description().Count(), 0);
}

TEST(Details, AttendeesOfAVCalendarPhone) {
  // vCalendar 1.0 has no ORGANIZER property here, so the ATTENDEE with ROLE=ORGANIZER becomes the
  // organizer, and its address is kept whole with the name included.
  const auto cal = Load(
      "BEGIN:VCALENDAR\r\nVERSION:1.0\r\nBEGIN:VEVENT\r\n"
      "ATTENDEE;ROLE=ORGANIZER;STATUS=CONFIRMED:Kari Nordmann <kari@example.no>\r\n"
      "ATTENDEE;ROLE=ATTENDEE;STATUS=NEEDS ACTION;RSVP=YES:ola@example.no\r\n"
      "ATTENDEE;STATUS=CONFIRMED;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C3=85se "
      "<ase@example.no>\r\n"
      "END:VEVENT\r\nBEGIN:VEVENT\r\nORGANIZER:MAILTO:per@example.no\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n");
  const TvEventDetails& d = DetailsOf(cal);
  EXPECT_EQ(d.Organizer.Address, "Kari Nordmann <kari@example.no>");
  EXPECT_EQ(d.Organizer.Role, "ORGANIZER");
  ASSERT_EQ(d.Attendees.size(), 2u);  // the organizer is not among them
  EXPECT_EQ(d.Attendees[0].PartStat, "NEEDS ACTION");
  EXPECT_EQ(d.Attendees[0].Rsvp, "YES");
  // The value is decoded from quoted-printable as UTF-8 before it is kept.
  EXPECT_EQ(d.Attendees[1].Address, "Åse <ase@example.no>");
  // 1.0's CONFIRMED counts as an accepted reply.
  EXPECT_EQ(ReplyOf(d.Attendees[1].PartStat), rpAccepted);
  // A 2.0-style ORGANIZER line is read in a 1.0 file too.
  EXPECT_EQ(DetailsOf(cal, 1).Organizer.Address, "MAILTO:per@example.no");
}

TEST(Details, Replies) {
  // 1.0 and 2.0 spellings alike, in any case; empty means no reply yet, and any other word, even
  // another status, is rpOther.
  const std::pair<std::string_view, TvReply> cases[] = {
      {"", rpNeedsAction},        {"NEEDS-ACTION", rpNeedsAction}, {"NEEDS ACTION", rpNeedsAction},
      {"accepted", rpAccepted},   {"CONFIRMED", rpAccepted},       {"DECLINED", rpDeclined},
      {"TENTATIVE", rpTentative}, {"DELEGATED", rpDelegated},      {"X-WAITING", rpOther},
      {"COMPLETED", rpOther},
  };
  for (const auto& [text, reply] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ReplyOf(text), reply);
  }
}

TEST(Details, JoinLinksExDatesAndAttachments) {
  const auto cal = Load(InEvent({
      "X-MICROSOFT-SKYPETEAMSMEETINGURL:https://teams.microsoft.com/l/meetup-join/19%3ameeting",
      "CONFERENCE;VALUE=URI;FEATURE=PHONE;LABEL=Ring inn:tel:+47-22-00-00-00",
      "CONFERENCE;VALUE=URI;FEATURE=VIDEO:https://meet.example.com/abc",
      "X-GOOGLE-CONFERENCE:https://meet.google.com/abc-defg-hij",
      "X-GOOGLE-CONFERENCE-EXTRA:not a link of ours",
      "EXDATE;TZID=Europe/Oslo:20240105T100000,20240112T100000",
      "EXDATE;VALUE=DATE:20240119",
      "EXDATE:20240126T090000Z",
      "ATTACH;FMTTYPE=application/pdf;FILENAME=agenda.pdf:https://files.example.com/a/agenda.pdf",
      "ATTACH;ENCODING=BASE64;VALUE=BINARY;X-FILENAME=notat.txt:SGVpIGFsbGUh",
      "ATTACH:https://files.example.com/b/referat.docx",
  }));
  const TvEventDetails& d = DetailsOf(cal);
  // Only four of the five URL-like lines count: X-GOOGLE-CONFERENCE-EXTRA does not, so the
  // property name must match whole; links keep file order.
  ASSERT_EQ(d.JoinLinks.size(), 4u);
  EXPECT_EQ(d.JoinLinks[0].Property, "X-MICROSOFT-SKYPETEAMSMEETINGURL");
  EXPECT_EQ(d.JoinLinks[0].Uri, "https://teams.microsoft.com/l/meetup-join/19%3ameeting");
  // A CONFERENCE link keeps its FEATURE and LABEL parameters after the property and URI.
  EXPECT_EQ(d.JoinLinks[1], (TvJoinLink{"CONFERENCE", "tel:+47-22-00-00-00", "PHONE", "Ring inn"}));
  EXPECT_EQ(d.JoinLinks[3].Property, "X-GOOGLE-CONFERENCE");
  // A comma list gives one entry per date, each with the line's TZID; a date value has no zone,
  // and a trailing Z gives the zone UTC.
  EXPECT_EQ(d.ExDates, (std::vector<TvExDate>{{"20240105T100000", "Europe/Oslo"},
                                              {"20240112T100000", "Europe/Oslo"},
                                              {"20240119", ""},
                                              {"20240126T090000Z", "UTC"}}));
  ASSERT_EQ(d.Attachments.size(), 3u);
  // The name comes from FILENAME or X-FILENAME, and the last field marks inline content.
  EXPECT_EQ(d.Attachments[0], (TvAttachment{"agenda.pdf", "https://files.example.com/a/agenda.pdf",
                                            "application/pdf", false}));
  // Inline content is never kept, only its name.
  EXPECT_EQ(d.Attachments[1], (TvAttachment{"notat.txt", "", "", true}));
  EXPECT_EQ(d.Attachments[2].Uri, "https://files.example.com/b/referat.docx");
}

TEST(Details, AlarmsOfBothVersions) {
  const auto cal = Load(InEvent({
      "SUMMARY:Tannlege",
      "BEGIN:VALARM",
      "ACTION:DISPLAY",
      "DESCRIPTION:Reminder",
      "TRIGGER;RELATED=END:-PT15M",
      "END:VALARM",
      "BEGIN:VALARM",
      "TRIGGER;VALUE=DATE-TIME:20240105T080000Z",
      "ACTION:AUDIO",
      "BEGIN:X-NESTED",
      "TRIGGER:-P1D",
      "END:X-NESTED",
      "END:VALARM",
      "AALARM:20240105T084500;PT5M;2;",
      "DALARM:20240105T084000;;;Husk kortet",
      "AALARM:;;;",
      "TRIGGER:-PT5M",
  }));
  const TvEvent& e = cal->vEvents()[0];
  const std::vector<TvAlarm>& a = e.Details().Alarms;
  // Two VALARM blocks and two 1.0 lines give four alarms; the empty AALARM and the TRIGGER outside
  // any VALARM give none.
  ASSERT_EQ(a.size(), 4u);
  // A relative trigger: the third field is false, and RELATED=END sets the fourth.
  EXPECT_EQ(a[0], (TvAlarm{"DISPLAY", "-PT15M", false, true, "Reminder", "", ""}));
  // VALUE=DATE-TIME marks the trigger absolute, and the TRIGGER inside the nested block does not
  // replace it.
  EXPECT_EQ(a[1], (TvAlarm{"AUDIO", "20240105T080000Z", true, false, "", "", ""}));
  // AALARM reads as AUDIO and DALARM as DISPLAY; the trigger is the first ;-field, DALARM's fourth
  // field is the text, and the source property and raw value are kept.
  EXPECT_EQ(a[2], (TvAlarm{"AUDIO", "20240105T084500", true, false, "", "AALARM",
                           "20240105T084500;PT5M;2;"}));
  EXPECT_EQ(a[3], (TvAlarm{"DISPLAY", "20240105T084000", true, false, "Husk kortet", "DALARM",
                           "20240105T084000;;;Husk kortet"}));
  // The alarm's lines leave the event's own properties alone.
  EXPECT_EQ(e.Description().Count(), 0);
  EXPECT_EQ(e.AlarmTime(), 0.0);
  EXPECT_EQ(e.Summary(), "Tannlege");
}

TEST(Details, CancellationAndMethod) {
  const auto cal = Load(
      "BEGIN:VCALENDAR\r\nMETHOD:CANCEL\r\nBEGIN:VEVENT\r\nSTATUS:CANCELLED\r\nEND:VEVENT\r\n"
      "BEGIN:VEVENT\r\nSTATUS:CONFIRMED\r\nMETHOD:REQUEST\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  EXPECT_EQ(cal->Method(), "CANCEL");  // a METHOD inside an event is not the calendar's
  // STATUS:CANCELLED is held by the Cancelled flag, apart from Status.
  EXPECT_TRUE(cal->vEvents()[0].Cancelled());
  EXPECT_EQ(cal->vEvents()[0].Status(), esNeedsAction);  // Status has no value for it
  EXPECT_FALSE(cal->vEvents()[1].Cancelled());
  EXPECT_EQ(cal->vEvents()[1].Status(), esConfirmed);
  // A new load starts without the old METHOD.
  classlib::TMemoryStream plain(InEvent({"SUMMARY:x"}));
  cal->LoadFromStream(plain);
  EXPECT_EQ(cal->Method(), "");
}

TEST(Details, FoldedAndWindows1252Lines) {
  // A folded ATTENDEE line, in a Windows-1252 text (read a second time).
  const auto cal = Load(
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\n"
      "ATTENDEE;CN=\"S\xF8rensen, Bj\xF8rn\";PARTSTAT=DECLINED:mailto:bjorn@exam\r\n"
      " ple.no\r\nSUMMARY:M\xF8te\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  // The folded continuation joins the address without its leading space, and the bytes that are
  // not UTF-8 come out as UTF-8 through Windows-1252.
  const TvEventDetails& d = DetailsOf(cal);
  ASSERT_EQ(d.Attendees.size(), 1u);
  EXPECT_EQ(d.Attendees[0].CommonName, "Sørensen, Bjørn");
  EXPECT_EQ(d.Attendees[0].Address, "mailto:bjorn@example.no");
  EXPECT_EQ(ReplyOf(d.Attendees[0].PartStat), rpDeclined);
}

TEST(Details, AnEventWithoutThemHasNone) {
  const auto cal = Load(InEvent({"SUMMARY:x", "X-ALT-DESC:y", "COMMENT:z"}));
  // X-ALT-DESC and COMMENT are not details.
  EXPECT_TRUE(DetailsOf(cal).empty());
  EXPECT_FALSE(cal->vEvents()[0].Cancelled());
}

// Events read with equal details share one object, yet a change to one event's details must not
// reach any other event.
TEST(Details, AssignCopiesAndCopiesStayApart) {
  const auto cal = Load(
      "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nSTATUS:CANCELLED\r\nORGANIZER:mailto:a@example.no\r\n"
      "END:VEVENT\r\nBEGIN:VEVENT\r\nORGANIZER:mailto:a@example.no\r\nEND:VEVENT\r\n"
      "END:VCALENDAR\r\n");
  TvEvent& source = cal->vEvents()[0];
  // Equal details read for two events are held once.
  EXPECT_EQ(&source.Details(), &cal->vEvents()[1].Details());

  TvCalendar other(nullptr);
  TvEvent& target = other.vEvents().Add();
  // Assign copies the details and the cancelled flag into an event of another calendar.
  target.Assign(&source);
  EXPECT_TRUE(target.Cancelled());
  EXPECT_EQ(target.Details().Organizer.Address, "mailto:a@example.no");

  TvEventDetails changed = source.Details();
  changed.Attendees.push_back({"B", "mailto:b@example.no", "", "", "", ""});
  // SetDetails replaces only this event's details: the shared copy still held by event 1 and the
  // target's copy stay as they were.
  source.SetDetails(changed);
  source.SetCancelled(false);
  EXPECT_EQ(source.Details().Attendees.size(), 1u);
  EXPECT_TRUE(target.Details().Attendees.empty());
  EXPECT_TRUE(cal->vEvents()[1].Details().Attendees.empty());
  EXPECT_TRUE(target.Cancelled());

  // Assigning an event without details clears them.
  target.Assign(&other.vEvents().Add());
  EXPECT_TRUE(target.Details().empty());
  EXPECT_FALSE(target.Cancelled());
  // The whole collection, too.
  other.SetvEvents(cal->vEvents());
  // SetvEvents carries each event's details into the other calendar.
  EXPECT_EQ(other.vEvents()[0].Details(), source.Details());
}

TEST(Details, CommonNames) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Kari", "Kari"},
      {"Nordmann\\, Kari", "Nordmann, Kari"},
      {"a^nb", "a\nb"},
      {"^'q^' ^^ ^x \\n", "\"q\" ^ ^x \\n"},
  };
  for (const auto& [cn, name] : cases) {
    SCOPED_TRACE(cn);
    // CommonNameOf turns ^n into a line break, ^' into a quote, ^^ into a caret and
    // backslash-comma into a comma; an unknown ^ escape and a backslash-n stay as written.
    EXPECT_EQ(reader::CommonNameOf(cn), name);
  }
}
