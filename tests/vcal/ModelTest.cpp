/*
 * Checks the calendar object model. It covers the defaults of a new calendar and event, and Assign
 * copying every property into parts the target already owns. Setters copy into owned objects
 * rather than keeping the argument, and zone texts are shared among copies yet replaced whole when
 * set. Collection insert, index and assignment errors are checked, as is freeing a calendar
 * through its owner component.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "vCal/vCal.h"

using namespace vcal;

TEST(Model, NewCalendarAndEventDefaults) {
  TvCalendar cal(nullptr);
  EXPECT_EQ(cal.vEvents().Count(), 0);
  EXPECT_EQ(cal.ProdID(), "");
  EXPECT_EQ(cal.TimeZone(), "");
  EXPECT_EQ(cal.vCalendarVersion(), vv1);
  EXPECT_EQ(cal.Version(), "1.2.0.0");
  cal.SetVersion("9.9");
  EXPECT_EQ(cal.Version(), "1.2.0.0");
  const TvTimeZone& z = cal.vTimeZone();
  // The calendar's own time zone names the calendar as its owner.
  EXPECT_EQ(z.Owner(), &cal);
  EXPECT_EQ(z.ID(), "");
  EXPECT_EQ(z.Standard().OffsetFrom(), 0);
  EXPECT_EQ(z.Daylight().DTStart(), 0.0);

  TvEvent& e = cal.vEvents().Add();
  EXPECT_EQ(e.Status(), esNeedsAction);
  EXPECT_EQ(e.Classification(), ecPublic);
  EXPECT_EQ(e.Transp(), etFree);
  EXPECT_TRUE(e.Categories().Empty());
  EXPECT_EQ(e.Description().Count(), 0);
  EXPECT_EQ(e.Resources().Count(), 0);
  EXPECT_EQ(e.DTStart(), 0.0);
  EXPECT_EQ(e.DTEnd(), 0.0);
  EXPECT_EQ(e.AlarmTime(), 0.0);
  // An event's zone is also owned by the calendar, not by the event.
  EXPECT_EQ(e.vTimeZone().Owner(), &cal);
  EXPECT_EQ(e.Collection(), &cal.vEvents());
  EXPECT_EQ(cal.vEvents().GetOwner(), &cal);
  // The status and category enums must stay one byte each.
  static_assert(sizeof(TvEventStatus) == 1 && sizeof(TvEventCategory) == 1);
}

TEST(Model, AssignCopiesAndNeverShares) {
  TvCalendar cal(nullptr);
  TvEvent& source = cal.vEvents().Add();
  source.SetSummary("S");
  source.Description().Add("line");
  source.vTimeZone().Standard().SetName("CET");
  source.SetCategories({caHoliday});
  source.SetDTStartZone("UTC");
  source.SetDTEndZone("Europe/Oslo");
  source.vTimeZone().Daylight().SetRRule("FREQ=YEARLY");
  TvEvent& target = cal.vEvents().Add();
  // The later changes to source at the next two lines must not reach target, so Assign copies the
  // description and zone rather than sharing them.
  target.Assign(&source);
  source.Description().Add("more");
  source.vTimeZone().Standard().SetName("changed");
  EXPECT_EQ(target.Summary(), "S");
  EXPECT_EQ(target.Description().Count(), 1);
  EXPECT_EQ(target.vTimeZone().Standard().Name(), "CET");
  EXPECT_EQ(target.Categories(), TvEventCategories{caHoliday});
  // Index is the target's own position in the collection and is not copied from source at index 0.
  EXPECT_EQ(target.Index(), 1);
  EXPECT_EQ(target.DTStartZone(), "UTC");
  EXPECT_EQ(target.DTEndZone(), "Europe/Oslo");
  EXPECT_EQ(target.vTimeZone().Daylight().RRule(), "FREQ=YEARLY");

  // Assign ignores an object of another class, null and self-assignment, leaving every value as it
  // was.
  target.Assign(&cal);  // another class: ignored
  target.Assign(nullptr);
  target.Assign(&target);
  EXPECT_EQ(target.Summary(), "S");
  EXPECT_EQ(target.Description().Count(), 1);
}

TEST(Model, OwnedObjectsAreWrittenByCopy) {
  TvCalendar cal(nullptr);
  TvTimeZone& zone = cal.vTimeZone();
  TvTimeZoneOffset* own = &zone.Standard();
  {
    auto other = std::make_unique<TvTimeZoneOffset>();
    other->SetOffsetTo(60);
    other->SetName("X");
    // SetStandard copies into the zone's existing offset; other is destroyed at the end of the
    // block, and the checks below show the zone kept its own object.
    zone.SetStandard(*other);
  }
  EXPECT_EQ(&zone.Standard(), own);
  EXPECT_EQ(zone.Standard().OffsetTo(), 60);
  EXPECT_EQ(zone.Standard().Name(), "X");

  TvEvent& e = cal.vEvents().Add();
  classlib::TStringList lines{"a", "b"};
  classlib::TStringList* own_list = &e.Description();
  // The description setter copies the lines into the event's own list.
  e.SetDescription(lines);
  EXPECT_EQ(&e.Description(), own_list);
  EXPECT_EQ(e.Description().Lines(), lines.Lines());
  TvTimeZone other_zone(&cal);
  other_zone.SetID("Z");
  other_zone.Daylight().SetName("D");
  const TvTimeZone* own_zone = &e.vTimeZone();
  const TvTimeZoneOffset* own_daylight = &e.vTimeZone().Daylight();
  // SetvTimeZone copies the ID and both offsets into the event's existing zone and offset objects.
  e.SetvTimeZone(other_zone);
  EXPECT_EQ(&e.vTimeZone(), own_zone);
  EXPECT_EQ(&e.vTimeZone().Daylight(), own_daylight);
  EXPECT_EQ(e.vTimeZone().ID(), "Z");
  EXPECT_EQ(e.vTimeZone().Daylight().Name(), "D");
  other_zone.SetID("Y");  // the event's copy is its own
  other_zone.Daylight().SetName("E");
  EXPECT_EQ(e.vTimeZone().ID(), "Z");
  EXPECT_EQ(e.vTimeZone().Daylight().Name(), "D");

  // A whole event assigned copies into the parts the target already has.
  TvEvent& f = cal.vEvents().Add();
  const classlib::TStringList* f_lists[] = {&f.Description(), &f.Resources()};
  const TvTimeZoneOffset* f_standard = &f.vTimeZone().Standard();
  // Assign copies into f's existing lists and offsets, so the addresses taken above still hold.
  f.Assign(&e);
  EXPECT_EQ(&f.Description(), f_lists[0]);
  EXPECT_EQ(&f.Resources(), f_lists[1]);
  EXPECT_EQ(&f.vTimeZone().Standard(), f_standard);
  EXPECT_EQ(f.Description().Lines(), lines.Lines());
  EXPECT_EQ(f.vTimeZone().Daylight().Name(), "D");
}

// The zone names and rules that copies share: a text set from a part of the
// text it replaces, or of the text set last, or emptied, is taken whole and
// leaves every other holder of the old text as it was.
TEST(Model, SharedTextsTakeEveryValueWhole) {
  TvTimeZone zone(nullptr);
  zone.SetID("Europe/Oslo");
  TvTimeZone copy(nullptr);
  copy.Assign(&zone);
  // The argument views the very text being replaced: "Europe/Oslo" from 7 on gives "Oslo", so
  // SetID must take the whole value before letting go of the old text.
  zone.SetID(std::string_view(zone.ID()).substr(7));  // the old text's only other holder is copy
  EXPECT_EQ(zone.ID(), "Oslo");
  EXPECT_EQ(copy.ID(), "Europe/Oslo");
  // Now copy is the only holder of "Europe/Oslo", and it is set from its own first six characters,
  // "Europe".
  copy.SetID(std::string_view(copy.ID()).substr(0, 6));
  EXPECT_EQ(copy.ID(), "Europe");
  EXPECT_EQ(zone.ID(), "Oslo");

  // RRule and ID now hold the same text, so emptying the ID must leave the rule "Oslo".
  zone.Standard().SetRRule(zone.ID());  // the text set last, shared
  zone.SetID("");
  EXPECT_EQ(zone.ID(), "");
  EXPECT_EQ(zone.Standard().RRule(), "Oslo");
  // Setting a text from itself keeps it unchanged.
  zone.Standard().SetRRule(zone.Standard().RRule());
  EXPECT_EQ(zone.Standard().RRule(), "Oslo");
}

// Every property of an event and of its time zone, so that a property left out
// of Assign shows.
TEST(Model, AssignCopiesEveryProperty) {
  TvCalendar cal(nullptr);
  TvEvent& s = cal.vEvents().Add();
  s.SetAlarmMessage("alarm");
  s.SetAlarmTime(3.25);
  s.SetCategories({caTravel, caSickDay});
  s.SetClassification(ecPrivate);
  s.Description().Lines() = {"d1", "d2"};
  s.SetDTEnd(5.5);
  s.SetDTStart(4.5);
  s.SetLocation("loc");
  s.SetPriority(-7);
  s.SetRecurrency("FREQ=DAILY");
  s.Resources().Lines() = {"r"};
  s.SetStatus(esDeclined);
  s.SetSummary("sum");
  s.SetTransp(etOther);
  s.SetURL("url");
  s.SetUID("uid");
  s.SetDTStartZone("UTC");
  s.SetDTEndZone("Europe/Oslo");
  s.SetDuration("PT1H");
  s.SetDTStartIsDate(true);
  TvTimeZone& z = s.vTimeZone();
  z.SetID("id");
  z.SetURL("zurl");
  // Values scale with k, 1 for standard and 2 for daylight, so a copy that swaps the two offsets
  // shows: daylight's DTStart is 61.0, standard's 30.5.
  for (TvTimeZoneOffset* o : {&z.Standard(), &z.Daylight()}) {
    const int k = o == &z.Standard() ? 1 : 2;
    o->SetOffsetFrom(10 * k);
    o->SetOffsetTo(20 * k);
    o->SetDTStart(30.5 * k);
    o->SetName("name" + std::to_string(k));
    o->SetRRule("rule" + std::to_string(k));
  }

  TvEvent& t = cal.vEvents().Add();
  t.Assign(&s);
  EXPECT_EQ(t.AlarmMessage(), "alarm");
  EXPECT_EQ(t.AlarmTime(), 3.25);
  EXPECT_EQ(t.Categories(), (TvEventCategories{caTravel, caSickDay}));
  EXPECT_EQ(t.Classification(), ecPrivate);
  EXPECT_EQ(t.Description().Lines(), (std::vector<std::string>{"d1", "d2"}));
  EXPECT_EQ(t.DTEnd(), 5.5);
  EXPECT_EQ(t.DTStart(), 4.5);
  EXPECT_EQ(t.Location(), "loc");
  EXPECT_EQ(t.Priority(), -7);
  EXPECT_EQ(t.Recurrency(), "FREQ=DAILY");
  EXPECT_EQ(t.Resources().Lines(), std::vector<std::string>{"r"});
  EXPECT_EQ(t.Status(), esDeclined);
  EXPECT_EQ(t.Summary(), "sum");
  EXPECT_EQ(t.Transp(), etOther);
  EXPECT_EQ(t.URL(), "url");
  EXPECT_EQ(t.UID(), "uid");
  EXPECT_EQ(t.DTStartZone(), "UTC");
  EXPECT_EQ(t.DTEndZone(), "Europe/Oslo");
  EXPECT_EQ(t.Duration(), "PT1H");
  EXPECT_TRUE(t.DTStartIsDate());
  const TvTimeZone& tz = t.vTimeZone();
  EXPECT_EQ(tz.ID(), "id");
  EXPECT_EQ(tz.URL(), "zurl");
  // The copied zone stays owned by the calendar, not by the source event.
  EXPECT_EQ(tz.Owner(), &cal);
  for (const TvTimeZoneOffset* o : {&tz.Standard(), &tz.Daylight()}) {
    const int k = o == &tz.Standard() ? 1 : 2;
    SCOPED_TRACE(k);
    EXPECT_EQ(o->OffsetFrom(), 10 * k);
    EXPECT_EQ(o->OffsetTo(), 20 * k);
    EXPECT_EQ(o->DTStart(), 30.5 * k);
    EXPECT_EQ(o->Name(), "name" + std::to_string(k));
    EXPECT_EQ(o->RRule(), "rule" + std::to_string(k));
  }

  // An event that never had the rarely set texts (and no resources) empties
  // them, and the resource list stays where it was.
  const classlib::TStringList* resources = &t.Resources();
  t.Assign(&cal.vEvents().Add());
  EXPECT_EQ(&t.Resources(), resources);
  EXPECT_TRUE(t.Resources().Lines().empty());
  EXPECT_EQ(t.AlarmMessage(), "");
  EXPECT_EQ(t.AlarmTime(), 0);
  EXPECT_EQ(t.Duration(), "");
}

TEST(Model, CollectionWriteInsertAndIndexErrors) {
  TvCalendar source(nullptr), target(nullptr);
  for (const char* s : {"a", "b", "c"}) source.vEvents().Add().SetSummary(s);
  for (int i = 0; i < 5; ++i) target.vEvents().Add();
  // SetvEvents replaces the target's five events with copies of the three, and each copy's zone is
  // owned by target.
  target.SetvEvents(source.vEvents());
  ASSERT_EQ(target.vEvents().Count(), 3);
  EXPECT_EQ(target.vEvents()[2].Summary(), "c");
  EXPECT_EQ(target.vEvents()[0].vTimeZone().Owner(), &target);

  // Inserting at the new event's own position leaves it at the end.
  target.vEvents().Insert(3).SetSummary("last");
  EXPECT_EQ(target.vEvents()[3].Summary(), "last");
  // Removes the added event so the next insert starts from the three copies.
  target.vEvents().Delete(3);

  // Insert(0) shifts the others up: "new", "a", "b", "c".
  TvEvent& first = target.vEvents().Insert(0);
  first.SetSummary("new");
  EXPECT_EQ(target.vEvents()[0].Summary(), "new");
  EXPECT_EQ(target.vEvents()[1].Summary(), "a");
  EXPECT_EQ(target.vEvents()[3].Summary(), "c");

  // Count is 4 before this call; Insert appends an event, making 5, then rejects position 9.
  EXPECT_THROW_MSG((void)target.vEvents().Insert(9), classlib::EArgumentOutOfRangeException,
                   "Argument out of range");
  EXPECT_EQ(target.vEvents().Count(), 5);  // the new event stays at the end
  // Valid indices are 0 to 4, so 5 is out of range, as is -1 for SetItems.
  EXPECT_THROW_MSG((void)target.vEvents().Items(5), classlib::EArgumentOutOfRangeException,
                   "Argument out of range");
  EXPECT_THROW_MSG(target.vEvents().SetItems(-1, first), classlib::EArgumentOutOfRangeException,
                   "Argument out of range");
  // SetItems copies the event at 1 ("a") over position 4 by value.
  target.vEvents().SetItems(4, target.vEvents()[1]);
  EXPECT_EQ(target.vEvents()[4].Summary(), "a");

  // The pointer overload of SetvEvents rejects null and any object that is not an event
  // collection, naming the class in the message; a string list's Assign does the same.
  EXPECT_THROW_MSG(target.SetvEvents(nullptr), classlib::EConvertError,
                   "Cannot assign a nil to a TvEventCollection");
  EXPECT_THROW_MSG(target.SetvEvents(&source), classlib::EConvertError,
                   "Cannot assign a TvCalendar to a TvEventCollection");
  EXPECT_THROW_MSG(first.Description().Assign(&source), classlib::EConvertError,
                   "Cannot assign a TvCalendar to a TStringList");
}

TEST(Model, OwnerComponentFreesTheCalendar) {
  classlib::TComponent form(nullptr);
  // The calendar is never deleted here: the form owns it and frees it when the form goes out of
  // scope.
  auto* cal = new TvCalendar(&form);
  cal->vEvents().Add().Description().Add("x");
  EXPECT_EQ(form.ComponentCount(), 1);
  // Freed with the form; the sanitizer build reports a leak or a double free.
}
