// The calendar model: a TvCalendar owns a collection of events and one time
// zone; each event owns its description and resource lists and its own copy
// of a time zone; each time zone owns its two observances. An event's lists
// and zone and a zone's observances are members: created and destroyed with
// their owner, never exchanged, at one address for the owner's whole life.
//
// The model is plain data: no property checks what it is given. Writing a
// property that holds an owned object copies into that object; owned objects
// are never exchanged. Assign copies only from an object of the same class
// (or a derived one) and silently ignores any other source or none.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/Persistent.h"
#include "classlib/StringList.h"
#include "vCal/SharedText.h"
#include "vCal/Types.h"

namespace classlib {
class TStream;
}

namespace vcal {

class TvCalendar;
class TvEventCollection;

// One observance of a time zone (standard or daylight time).
class TvTimeZoneOffset : public classlib::TPersistent {
 public:
  TvTimeZoneOffset() = default;

  // UTC offset in minutes in force before the observance starts.
  [[nodiscard]] std::int32_t OffsetFrom() const noexcept { return FOffsetFrom; }
  void SetOffsetFrom(std::int32_t Value) noexcept { FOffsetFrom = Value; }
  // The moment the observance starts.
  [[nodiscard]] TDateTime DTStart() const noexcept { return FDTStart; }
  void SetDTStart(TDateTime Value) noexcept { FDTStart = Value; }
  // UTC offset in minutes during the observance.
  [[nodiscard]] std::int32_t OffsetTo() const noexcept { return FOffsetTo; }
  void SetOffsetTo(std::int32_t Value) noexcept { FOffsetTo = Value; }
  [[nodiscard]] const std::string& Name() const noexcept { return FName; }
  void SetName(std::string_view Value) { FName = Value; }
  // The rule that repeats the observance's start, as text (RRULE), such as
  // "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10"; empty when the observance has none.
  [[nodiscard]] const std::string& RRule() const noexcept { return FRRule; }
  void SetRRule(std::string_view Value) { FRRule = Value; }

  void Assign(const classlib::TPersistent* Source) override;
  [[nodiscard]] std::string ClassName() const override { return "TvTimeZoneOffset"; }

 private:
  friend class TvTimeZone;
  // Copies every value from Source, another object: what Assign does once it
  // knows the source's class, as a zone knows its own observances'.
  void CopyFrom(const TvTimeZoneOffset& Source);

  // The two offsets side by side: no padding, a smaller zone in every event.
  std::int32_t FOffsetFrom = 0;
  std::int32_t FOffsetTo = 0;
  TDateTime FDTStart = 0;
  detail::SharedText FName;
  detail::SharedText FRRule;
};

// A time zone: identifier, URL and two observances.
class TvTimeZone : public classlib::TPersistent {
 public:
  explicit TvTimeZone(TvCalendar* Owner) : FOwner(Owner) {}

  // The calendar this time zone belongs to (not copied by Assign).
  [[nodiscard]] TvCalendar* Owner() const noexcept { return FOwner; }
  [[nodiscard]] const std::string& ID() const noexcept { return FID; }
  void SetID(std::string_view Value) { FID = Value; }
  [[nodiscard]] const std::string& URL() const noexcept { return FURL; }
  void SetURL(std::string_view Value) { FURL = Value; }
  [[nodiscard]] TvTimeZoneOffset& Standard() noexcept { return FStandard; }
  [[nodiscard]] const TvTimeZoneOffset& Standard() const noexcept { return FStandard; }
  void SetStandard(const TvTimeZoneOffset& Value) { FStandard.Assign(&Value); }
  [[nodiscard]] TvTimeZoneOffset& Daylight() noexcept { return FDayLight; }
  [[nodiscard]] const TvTimeZoneOffset& Daylight() const noexcept { return FDayLight; }
  void SetDaylight(const TvTimeZoneOffset& Value) { FDayLight.Assign(&Value); }

  // The ten values as XML: <vcardcollection><timezone><id>..</id>...
  // without declaration or whitespace, CR LF after every line of the text.
  [[nodiscard]] std::string ToXml() const;
  // Takes values from the XML text: value elements inside "vtimezone" (or
  // "timezone") children of the root, matched by local name with case, stored
  // as they are met, the last occurrence winning. Throws EXmlParseError for
  // text that is not well-formed XML or has no root (nothing stored), and
  // EConvertError for bad integer or date text (earlier values stay stored).
  void LoadFromXml(std::string_view XMLData);

  void Assign(const classlib::TPersistent* Source) override;
  [[nodiscard]] std::string ClassName() const override { return "TvTimeZone"; }

 private:
  friend class TvEvent;
  friend class TvCalendar;
  // Copies every value but the owner from Source, another zone: what Assign
  // does once it knows the source's class, as the owner of a zone member does.
  void CopyFrom(const TvTimeZone& Source);

  TvCalendar* FOwner;
  detail::SharedText FID;
  TvTimeZoneOffset FDayLight;
  detail::SharedText FURL;
  TvTimeZoneOffset FStandard;
};

// One calendar event. It always lives in a collection, which owns it.
class TvEvent : public classlib::TCollectionItem {
 public:
  // Appends a new event with the defaults to Collection. Its time zone's owner
  // is the calendar that owns the collection.
  explicit TvEvent(classlib::TCollection* Collection);

  [[nodiscard]] TDateTime DTEnd() const noexcept { return FDTEnd; }
  void SetDTEnd(TDateTime Value) noexcept { FDTEnd = Value; }
  [[nodiscard]] TDateTime DTStart() const noexcept { return FDTStart; }
  void SetDTStart(TDateTime Value) noexcept { FDTStart = Value; }
  // The zone DTStart and DTEnd were written in, as the reader found it: "UTC"
  // for a value ending in "Z", the TZID parameter's text without quotes, or
  // empty for a floating time or a date without a time. The values themselves
  // are always the time as written.
  [[nodiscard]] const std::string& DTStartZone() const noexcept { return FDTStartZone; }
  void SetDTStartZone(std::string_view Value) { FDTStartZone = Value; }
  [[nodiscard]] const std::string& DTEndZone() const noexcept { return FDTEndZone; }
  void SetDTEndZone(std::string_view Value) { FDTEndZone = Value; }
  // Whether DTSTART was written as a date without a time (VALUE=DATE).
  [[nodiscard]] bool DTStartIsDate() const noexcept { return FDTStartIsDate; }
  void SetDTStartIsDate(bool Value) noexcept { FDTStartIsDate = Value; }
  // The DURATION value as written (such as "PT1H30M"), empty without one.
  // An event that has no DTEND lasts this long (see ParseDuration); DTEnd
  // itself stays as read.
  [[nodiscard]] const std::string& Duration() const noexcept {
    return FRare ? FRare->Duration : detail::kNoText;
  }
  void SetDuration(std::string_view Value) {
    if (FRare || !Value.empty()) Rare().Duration = Value;
  }
  [[nodiscard]] std::int32_t Priority() const noexcept { return FPriority; }
  void SetPriority(std::int32_t Value) noexcept { FPriority = Value; }
  [[nodiscard]] TvEventStatus Status() const noexcept { return FStatus; }
  void SetStatus(TvEventStatus Value) noexcept { FStatus = Value; }
  [[nodiscard]] const std::string& Summary() const noexcept { return FSummary; }
  void SetSummary(std::string Value) { FSummary = std::move(Value); }
  [[nodiscard]] TvEventTransp Transp() const noexcept { return FTrans; }
  void SetTransp(TvEventTransp Value) noexcept { FTrans = Value; }
  [[nodiscard]] classlib::TStringList& Description() noexcept { return FDescription; }
  [[nodiscard]] const classlib::TStringList& Description() const noexcept { return FDescription; }
  void SetDescription(const classlib::TStringList& Value) { FDescription.Assign(&Value); }
  [[nodiscard]] const std::string& URL() const noexcept { return FURL; }
  void SetURL(std::string Value) { FURL = std::move(Value); }
  [[nodiscard]] const std::string& UID() const noexcept { return FUID; }
  void SetUID(std::string Value) { FUID = std::move(Value); }
  [[nodiscard]] const std::string& Location() const noexcept { return FLocation; }
  void SetLocation(std::string Value) { FLocation = std::move(Value); }
  [[nodiscard]] TvEventClass Classification() const noexcept { return FClass; }
  void SetClassification(TvEventClass Value) noexcept { FClass = Value; }
  [[nodiscard]] TvEventCategories Categories() const noexcept { return FCategories; }
  void SetCategories(TvEventCategories Value) noexcept { FCategories = Value; }
  [[nodiscard]] classlib::TStringList& Resources() noexcept { return FResources; }
  [[nodiscard]] const classlib::TStringList& Resources() const noexcept { return FResources; }
  void SetResources(const classlib::TStringList& Value) { FResources.Assign(&Value); }
  [[nodiscard]] const std::string& AlarmMessage() const noexcept {
    return FRare ? FRare->AlarmMessage : detail::kNoText;
  }
  void SetAlarmMessage(std::string Value) {
    if (FRare || !Value.empty()) Rare().AlarmMessage = std::move(Value);
  }
  [[nodiscard]] TDateTime AlarmTime() const noexcept { return FAlarmTime; }
  void SetAlarmTime(TDateTime Value) noexcept { FAlarmTime = Value; }
  // The recurrence rule, as text.
  [[nodiscard]] const std::string& Recurrency() const noexcept { return FRecurrency; }
  void SetRecurrency(std::string Value) { FRecurrency = std::move(Value); }
  [[nodiscard]] TvTimeZone& vTimeZone() noexcept { return FvTimeZone; }
  [[nodiscard]] const TvTimeZone& vTimeZone() const noexcept { return FvTimeZone; }
  void SetvTimeZone(const TvTimeZone& Value) {
    if (&Value != &FvTimeZone) FvTimeZone.CopyFrom(Value);
  }

  // Copies all seventeen properties and the zones, duration and date flag
  // the reader records; collection and position stay.
  void Assign(const classlib::TPersistent* Source) override;
  [[nodiscard]] std::string ClassName() const override { return "TvEvent"; }

 private:
  friend class TvEventCollection;
  // An event of the calendar's own collection, which Add makes.
  explicit TvEvent(TvEventCollection& Events);

  // The texts most events leave empty, kept apart so that an event without
  // them holds one pointer instead of their room; made when one of them is
  // set, then kept for the event's life.
  struct RareTexts {
    std::string AlarmMessage;
    std::string Duration;
  };
  RareTexts& Rare();

  TDateTime FDTEnd = 0;
  TDateTime FDTStart = 0;
  // The small values side by side: apart, each would be padded to a word.
  std::int32_t FPriority = 0;
  TvEventStatus FStatus = esNeedsAction;
  TvEventTransp FTrans = etFree;
  TvEventClass FClass = ecPublic;
  bool FDTStartIsDate = false;
  TvEventCategories FCategories;
  std::string FSummary;
  classlib::TStringList FDescription;
  std::string FURL;
  std::string FUID;
  std::string FLocation;
  classlib::TStringList FResources;
  TDateTime FAlarmTime = 0;
  std::string FRecurrency;
  TvTimeZone FvTimeZone;
  detail::SharedText FDTStartZone;
  detail::SharedText FDTEndZone;
  std::unique_ptr<RareTexts> FRare;
};

// The events of a calendar, in file order.
class TvEventCollection : public classlib::TCollection {
 public:
  explicit TvEventCollection(TvCalendar* AOwner) : FOwner(AOwner) {}

  // A new event with the defaults, at the end.
  TvEvent& Add();
  // A new event, appended and then moved to Index. Throws
  // EArgumentOutOfRangeException "Argument out of range" for an Index outside
  // 0..Count()-1 (counting the new event), which then stays at the end.
  TvEvent& Insert(int Index);
  // The event at Index; outside 0..Count()-1 throws
  // EArgumentOutOfRangeException "Argument out of range".
  [[nodiscard]] TvEvent& Items(int Index) { return GetvEvent(Index); }
  [[nodiscard]] const TvEvent& Items(int Index) const { return GetvEvent(Index); }
  [[nodiscard]] TvEvent& operator[](int Index) { return GetvEvent(Index); }
  [[nodiscard]] const TvEvent& operator[](int Index) const { return GetvEvent(Index); }
  // Assigns Value into the event at Index; the stored event stays. Throws
  // EArgumentOutOfRangeException for an Index outside the collection.
  void SetItems(int Index, const TvEvent& Value) { SetvEvent(Index, Value); }

  [[nodiscard]] TvEvent& GetvEvent(int Index);
  [[nodiscard]] const TvEvent& GetvEvent(int Index) const;
  void SetvEvent(int Index, const TvEvent& Value);

  // The owning calendar.
  [[nodiscard]] classlib::TPersistent* GetOwner() const override;
  [[nodiscard]] TvCalendar* Calendar() const noexcept { return FOwner; }
  [[nodiscard]] std::string ClassName() const override { return "TvEventCollection"; }

 protected:
  classlib::TCollectionItem& NewItem() override { return Add(); }

 private:
  TvCalendar* FOwner;
};

// A line that a load reading on past problems could not read: the line (from
// 1) its property begins on, the property's name in upper case ("DTSTART"),
// the index in vEvents of the event it stands in (-1 outside events and in
// time-zone blocks) and the error's text ("Invalid argument to date encode").
struct TvLoadProblem {
  int Line = 0;
  std::string Property;
  int Event = -1;
  std::string Message;
};

// The calendar component: reads and writes vCalendar text.
class TvCalendar : public classlib::TComponent {
 public:
  // A calendar with an owner is destroyed by it; without one, by its creator.
  explicit TvCalendar(classlib::TComponent* AOwner) : classlib::TComponent(AOwner) {}

  [[nodiscard]] TvEventCollection& vEvents() noexcept { return FvEvents; }
  [[nodiscard]] const TvEventCollection& vEvents() const noexcept { return FvEvents; }
  // Replaces the events with copies of Value's (collection Assign). Anything
  // but a collection, or none, throws EConvertError "Cannot assign a %s to a
  // TvEventCollection" with the source's class name (or "nil").
  void SetvEvents(const classlib::TPersistent* Value) { FvEvents.Assign(Value); }
  void SetvEvents(const TvEventCollection& Value) { FvEvents.Assign(&Value); }
  [[nodiscard]] const std::string& ProdID() const noexcept { return FProdID; }
  void SetProdID(std::string Value) { FProdID = std::move(Value); }
  // The calendar's time-zone text, written as the "TZ:" line.
  [[nodiscard]] const std::string& TimeZone() const noexcept { return FTimeZone; }
  void SetTimeZone(std::string Value) { FTimeZone = std::move(Value); }
  [[nodiscard]] TvTimeZone& vTimeZone() noexcept { return FvTimeZone; }
  [[nodiscard]] const TvTimeZone& vTimeZone() const noexcept { return FvTimeZone; }
  void SetvTimeZone(const TvTimeZone& Value) {
    if (&Value != &FvTimeZone) FvTimeZone.CopyFrom(Value);
  }
  // Every VTIMEZONE block read, in file order, each with only its own
  // values (vTimeZone merges them all). The load methods clear the list; the
  // insert methods add to it.
  [[nodiscard]] int vTimeZoneCount() const noexcept { return static_cast<int>(FvTimeZones.size()); }
  // The block at Index; outside 0..vTimeZoneCount()-1 throws
  // EArgumentOutOfRangeException "Argument out of range".
  [[nodiscard]] const TvTimeZone& vTimeZones(int Index) const;
  // Appends a copy of Value; returns the stored zone.
  TvTimeZone& AddvTimeZone(const TvTimeZone& Value);
  void ClearvTimeZones() noexcept { FvTimeZones.clear(); }
  // The last block whose TZID names the same zone as TZID (SameTZID), or
  // nullptr when none does or TZID is empty.
  [[nodiscard]] const TvTimeZone* FindvTimeZone(std::string_view TZID) const;
  [[nodiscard]] TvCalenderVersion vCalendarVersion() const noexcept { return FvCalendarVersion; }
  void SetvCalendarVersion(TvCalenderVersion Value) noexcept { FvCalendarVersion = Value; }
  // The component's version, always "1.2.0.0"; writing it has no effect.
  [[nodiscard]] static std::string Version();
  void SetVersion(std::string_view) noexcept {}

  // Reading. The load methods remove all events first; the insert methods
  // append. The stream is read from its position to its end and must be able
  // to seek back there: the text is read as UTF-8 and, when a line is not
  // valid UTF-8, read again as Windows-1252 (a UTF-16 byte-order mark makes
  // it UTF-16). Errors: EFOpenError "Cannot open file "%s". %s" when the file
  // cannot be opened; EReadError from the stream; EConvertError for an
  // impossible date in a DTSTART or DTEND value (events read before it stay).
  // The calendar's vTimeZone keeps values that the text does not set.
  void LoadFromFile(const std::string& FileName);
  void LoadFromStream(classlib::TStream& Stream);
  void InsertFromFile(const std::string& FileName);
  void InsertFromStream(classlib::TStream& Stream);
  // The same, reading on past an impossible date: its property is left
  // unset, the problem is appended to Problems (in file order), and the rest
  // of the text is read. Only the open and read errors are thrown.
  void LoadFromFile(const std::string& FileName, std::vector<TvLoadProblem>& Problems);
  void LoadFromStream(classlib::TStream& Stream, std::vector<TvLoadProblem>& Problems);

  // Writing: the calendar as vCalendar 1.0/2.0 text in UTF-8, CR LF after
  // every line. SaveToStream empties the stream and writes the whole text,
  // writing on after a short write; EWriteError when the stream takes
  // nothing more, or from the stream itself. A date after the year 9999,
  // which the text form cannot hold, throws EConvertError "Cannot write a
  // date after the year 9999" before anything is written. SaveToFile replaces the file
  // only once the whole text is written (classlib::SaveFileAtomic); it throws
  // EFCreateError "Cannot create file "%s". %s" and leaves the file as it was.
  void SaveToFile(const std::string& FileName) const;
  void SaveToStream(classlib::TStream& Stream) const;
  // The text SaveToStream writes.
  [[nodiscard]] std::string SaveToString() const;

  [[nodiscard]] std::string ClassName() const override { return "TvCalendar"; }

 private:
  // InsertFromStream, recording problems instead of throwing when Problems
  // is given.
  void ReadFromStream(classlib::TStream& Stream, std::vector<TvLoadProblem>* Problems);

  TvEventCollection FvEvents{this};
  std::string FProdID;
  std::string FTimeZone;
  TvTimeZone FvTimeZone{this};
  TvCalenderVersion FvCalendarVersion = vv1;
  std::vector<std::unique_ptr<TvTimeZone>> FvTimeZones;
};

// The component's version number, one part per byte: 1.2.0.0.
inline constexpr std::uint32_t kVersion = 0x01020000;

}  // namespace vcal
