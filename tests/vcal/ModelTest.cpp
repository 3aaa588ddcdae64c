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
  EXPECT_EQ(e.vTimeZone().Owner(), &cal);
  EXPECT_EQ(e.Collection(), &cal.vEvents());
  EXPECT_EQ(cal.vEvents().GetOwner(), &cal);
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
  target.Assign(&source);
  source.Description().Add("more");
  source.vTimeZone().Standard().SetName("changed");
  EXPECT_EQ(target.Summary(), "S");
  EXPECT_EQ(target.Description().Count(), 1);
  EXPECT_EQ(target.vTimeZone().Standard().Name(), "CET");
  EXPECT_EQ(target.Categories(), TvEventCategories{caHoliday});
  EXPECT_EQ(target.Index(), 1);
  EXPECT_EQ(target.DTStartZone(), "UTC");
  EXPECT_EQ(target.DTEndZone(), "Europe/Oslo");
  EXPECT_EQ(target.vTimeZone().Daylight().RRule(), "FREQ=YEARLY");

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
    zone.SetStandard(*other);
  }
  EXPECT_EQ(&zone.Standard(), own);
  EXPECT_EQ(zone.Standard().OffsetTo(), 60);
  EXPECT_EQ(zone.Standard().Name(), "X");

  TvEvent& e = cal.vEvents().Add();
  classlib::TStringList lines{"a", "b"};
  classlib::TStringList* own_list = &e.Description();
  e.SetDescription(lines);
  EXPECT_EQ(&e.Description(), own_list);
  EXPECT_EQ(e.Description().Lines(), lines.Lines());
  TvTimeZone other_zone(&cal);
  other_zone.SetID("Z");
  e.SetvTimeZone(other_zone);
  EXPECT_EQ(e.vTimeZone().ID(), "Z");
}

TEST(Model, CollectionWriteInsertAndIndexErrors) {
  TvCalendar source(nullptr), target(nullptr);
  for (const char* s : {"a", "b", "c"}) source.vEvents().Add().SetSummary(s);
  for (int i = 0; i < 5; ++i) target.vEvents().Add();
  target.SetvEvents(source.vEvents());
  ASSERT_EQ(target.vEvents().Count(), 3);
  EXPECT_EQ(target.vEvents()[2].Summary(), "c");
  EXPECT_EQ(target.vEvents()[0].vTimeZone().Owner(), &target);

  TvEvent& first = target.vEvents().Insert(0);
  first.SetSummary("new");
  EXPECT_EQ(target.vEvents()[0].Summary(), "new");
  EXPECT_EQ(target.vEvents()[1].Summary(), "a");
  EXPECT_EQ(target.vEvents()[3].Summary(), "c");

  EXPECT_THROW_MSG((void)target.vEvents().Insert(9), classlib::EArgumentOutOfRangeException,
                   "Argument out of range");
  EXPECT_EQ(target.vEvents().Count(), 5);  // the new event stays at the end
  EXPECT_THROW_MSG((void)target.vEvents().Items(5), classlib::EArgumentOutOfRangeException,
                   "Argument out of range");
  EXPECT_THROW_MSG(target.vEvents().SetItems(-1, first), classlib::EArgumentOutOfRangeException,
                   "Argument out of range");
  target.vEvents().SetItems(4, target.vEvents()[1]);
  EXPECT_EQ(target.vEvents()[4].Summary(), "a");

  EXPECT_THROW_MSG(target.SetvEvents(nullptr), classlib::EConvertError,
                   "Cannot assign a nil to a TvEventCollection");
  EXPECT_THROW_MSG(target.SetvEvents(&source), classlib::EConvertError,
                   "Cannot assign a TvCalendar to a TvEventCollection");
  EXPECT_THROW_MSG(first.Description().Assign(&source), classlib::EConvertError,
                   "Cannot assign a TvCalendar to a TStringList");
}

TEST(Model, OwnerComponentFreesTheCalendar) {
  classlib::TComponent form(nullptr);
  auto* cal = new TvCalendar(&form);
  cal->vEvents().Add().Description().Add("x");
  EXPECT_EQ(form.ComponentCount(), 1);
  // Freed with the form; the sanitizer build reports a leak or a double free.
}
