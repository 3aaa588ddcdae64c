/*
 * Holds the copy, creation and lookup code of the calendar model. A text set through SharedText
 * shares its block with the last equal text set on the same thread. Assign on offsets, time zones
 * and events copies only from a source of the same class, and never from itself; CopyFrom does the
 * field copy. An event created in a collection takes the owning calendar for its time zone, and
 * the calendar finds its time zones by TZID, newest first.
 */
#include "classlib/Exceptions.h"
#include "vCal/Calendar.h"
#include "vCal/Codecs.h"

namespace vcal {

// --- detail::SharedText ---

detail::SharedText& detail::SharedText::operator=(std::string_view value) {
  // An empty text holds no block at all.
  if (value.empty()) {
    Release();
    return *this;
  }
  // Each thread keeps the last text it set, so an equal text set again shares that block instead
  // of allocating a new one.
  thread_local SharedText last;
  if (!last.text_ || last.text_->text != value) {
    auto* block = new Block{{1}, std::string(value)};  // value may be a part of the old text
    last.Release();
    last.text_ = block;
  }
  return *this = last;
}

// --- TvTimeZoneOffset ---

void TvTimeZoneOffset::Assign(const classlib::TPersistent* Source) {
  // A null source, a source of another class, or this object itself changes nothing.
  const auto* s = dynamic_cast<const TvTimeZoneOffset*>(Source);
  if (s && s != this) CopyFrom(*s);
}

void TvTimeZoneOffset::CopyFrom(const TvTimeZoneOffset& Source) {
  FOffsetFrom = Source.FOffsetFrom;
  FOffsetTo = Source.FOffsetTo;
  FDTStart = Source.FDTStart;
  FName = Source.FName;
  FRRule = Source.FRRule;
}

// --- TvTimeZone ---

void TvTimeZone::Assign(const classlib::TPersistent* Source) {
  const auto* s = dynamic_cast<const TvTimeZone*>(Source);
  if (s && s != this) CopyFrom(*s);
}

void TvTimeZone::CopyFrom(const TvTimeZone& Source) {
  FID = Source.FID;
  FURL = Source.FURL;
  // Both sides' observances are plain TvTimeZoneOffset members, never the
  // same object here: no class test is needed.
  FStandard.CopyFrom(Source.FStandard);
  FDayLight.CopyFrom(Source.FDayLight);
}

// --- TvEvent ---

namespace {

// The calendar that owns the collection an event is created in.
TvCalendar* CalendarOf(classlib::TCollection* collection) {
  // Null when the collection is no TvEventCollection, and the event's time zone then has no
  // calendar.
  const auto* events = dynamic_cast<TvEventCollection*>(collection);
  return events ? events->Calendar() : nullptr;
}

}  // namespace

TvEvent::TvEvent(classlib::TCollection* Collection)
    : classlib::TCollectionItem(Collection), FvTimeZone(CalendarOf(Collection)) {}

TvEvent::TvEvent(TvEventCollection& Events)
    : classlib::TCollectionItem(&Events), FvTimeZone(Events.Calendar()) {}

void TvEvent::Assign(const classlib::TPersistent* Source) {
  const auto* s = dynamic_cast<const TvEvent*>(Source);
  if (!s || s == this) return;
  FAlarmTime = s->FAlarmTime;
  FCategories = s->FCategories;
  FClass = s->FClass;
  FDescription.Assign(&s->FDescription);
  FDTEnd = s->FDTEnd;
  FDTStart = s->FDTStart;
  FLocation = s->FLocation;
  FPriority = s->FPriority;
  FRecurrency = s->FRecurrency;
  FResources.Assign(&s->FResources);
  FStatus = s->FStatus;
  FSummary = s->FSummary;
  FTrans = s->FTrans;
  FURL = s->FURL;
  FUID = s->FUID;
  FvTimeZone.CopyFrom(s->FvTimeZone);
  FDTStartZone = s->FDTStartZone;
  FDTEndZone = s->FDTEndZone;
  // When the source has no rare texts, ours are reset to their defaults but their block is kept.
  if (s->FRare) {
    Rare() = *s->FRare;
  } else if (FRare) {
    *FRare = RareTexts{};
  }
  FDTStartIsDate = s->FDTStartIsDate;
  FCancelled = s->FCancelled;
  FDetails = s->FDetails;
}

TvEvent::RareTexts& TvEvent::Rare() {
  if (!FRare) FRare = std::make_unique<RareTexts>();
  return *FRare;
}

// --- TvEventCollection ---

TvEvent& TvEventCollection::Add() { return *new TvEvent(*this); }

TvEvent& TvEventCollection::Insert(int Index) {
  // The event is created at the end first, then moved to Index.
  TvEvent& event = Add();
  event.SetIndex(Index);  // throws for a bad index; the event stays at the end
  return event;
}

TvEvent& TvEventCollection::GetvEvent(int Index) { return static_cast<TvEvent&>(Item(Index)); }

const TvEvent& TvEventCollection::GetvEvent(int Index) const {
  return static_cast<const TvEvent&>(Item(Index));
}

void TvEventCollection::SetvEvent(int Index, const TvEvent& Value) {
  GetvEvent(Index).Assign(&Value);
}

classlib::TPersistent* TvEventCollection::GetOwner() const { return FOwner; }

// --- TvCalendar ---

const TvTimeZone& TvCalendar::vTimeZones(int Index) const {
  // A bad index throws here instead of reading past the list.
  if (Index < 0 || Index >= vTimeZoneCount())
    throw classlib::EArgumentOutOfRangeException(classlib::msg::kArgumentOutOfRange);
  return *FvTimeZones[static_cast<std::size_t>(Index)];
}

TvTimeZone& TvCalendar::AddvTimeZone(const TvTimeZone& Value) {
  // The new zone is owned by this calendar's list and constructed with the calendar as owner;
  // Assign then copies Value into it.
  FvTimeZones.push_back(std::make_unique<TvTimeZone>(this));
  FvTimeZones.back()->Assign(&Value);
  return *FvTimeZones.back();
}

const TvTimeZone* TvCalendar::FindvTimeZone(std::string_view TZID) const {
  if (TZID.empty()) return nullptr;
  // Newest first: when two zones share a TZID, the one added last wins, and an empty TZID finds
  // none.
  for (auto it = FvTimeZones.rbegin(); it != FvTimeZones.rend(); ++it) {
    if (SameTZID((*it)->ID(), TZID)) return it->get();
  }
  return nullptr;
}

std::string TvCalendar::Version() {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!s.empty()) s += '.';
    s += std::to_string((kVersion >> shift) & 0xFF);
  }
  return s;
}

}  // namespace vcal
