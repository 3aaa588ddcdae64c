// What an invitation says beyond an event's own properties: who organises
// it and who is invited, how to join, which dates of a repeating event are
// left out, when reminders ring and what is attached. The reader fills it
// from both versions of the text; values are kept as written, so that a
// writer can write them back, and a viewer decides how to show them.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vcal {

// A person or resource on an invitation, as an ORGANIZER or ATTENDEE line
// (or a vCalendar 1.0 ATTENDEE line) wrote it. The texts are the parameter
// values without their quotes; all are empty when the line did not set them.
struct TvAttendee {
  // CN, its RFC 6868 escapes (^n ^' ^^) and backslash escapes resolved:
  // "Nordmann, Kari" for CN="Nordmann, Kari".
  std::string CommonName;
  // The value as written: "mailto:kari@example.no", or in vCalendar 1.0
  // often "Kari Nordmann <kari@example.no>" or a bare address.
  std::string Address;
  // ROLE as written: REQ-PARTICIPANT, OPT-PARTICIPANT, CHAIR,
  // NON-PARTICIPANT; in vCalendar 1.0 ATTENDEE, ORGANIZER, OWNER, DELEGATE.
  std::string Role;
  // The reply: PARTSTAT as written (ACCEPTED, DECLINED, TENTATIVE,
  // NEEDS-ACTION, DELEGATED, ...), or vCalendar 1.0's STATUS parameter
  // (CONFIRMED, NEEDS ACTION, ...). See ReplyOf.
  std::string PartStat;
  // CUTYPE as written: INDIVIDUAL, GROUP, RESOURCE, ROOM, UNKNOWN.
  std::string CuType;
  // RSVP as written: TRUE or FALSE (vCalendar 1.0: YES or NO).
  std::string Rsvp;

  [[nodiscard]] bool empty() const noexcept { return CommonName.empty() && Address.empty(); }
  bool operator==(const TvAttendee&) const = default;
};

// An attendee's reply, as ReplyOf reads PartStat in either version.
enum TvReply : std::uint8_t {
  rpNeedsAction,  // NEEDS-ACTION, 1.0 NEEDS ACTION, or no reply at all
  rpAccepted,     // ACCEPTED, 1.0 CONFIRMED
  rpDeclined,
  rpTentative,
  rpDelegated,
  rpOther  // any other value (COMPLETED, IN-PROCESS, SENT, X-...)
};
[[nodiscard]] TvReply ReplyOf(std::string_view PartStat) noexcept;

// A link to join the meeting, from CONFERENCE (RFC 7986),
// X-GOOGLE-CONFERENCE or X-MICROSOFT-SKYPETEAMSMEETINGURL.
struct TvJoinLink {
  std::string Property;  // the property's name as the list above spells it
  std::string Uri;       // the value as written
  std::string Feature;   // CONFERENCE's FEATURE parameter (AUDIO,VIDEO, ...)
  std::string Label;     // CONFERENCE's LABEL parameter
  bool operator==(const TvJoinLink&) const = default;
};

// One date left out of a repeating event (EXDATE), or added to it (RDATE);
// one value of a list.
struct TvExDate {
  // The date or date-time as written: "20240105", "20240105T100000",
  // "20240105T090000Z"; an RDATE period whole ("20240105T090000Z/PT1H").
  std::string Value;
  // Its zone, as TvEvent::DTStartZone(): "UTC" for a value ending in "Z",
  // else the line's TZID without quotes, else empty.
  std::string Zone;
  bool operator==(const TvExDate&) const = default;
};

// A reminder: a VALARM block, or a vCalendar 1.0 AALARM or DALARM line.
struct TvAlarm {
  // ACTION as written (AUDIO, DISPLAY, EMAIL); AUDIO for AALARM and
  // DISPLAY for DALARM.
  std::string Action;
  // TRIGGER's value as written: a duration such as "-PT15M" counted from
  // the start (from the end with RelatedEnd), or with Absolute a date-time
  // such as "20240105T084500Z" (the first part of a 1.0 alarm's value).
  std::string Trigger;
  bool Absolute = false;    // TRIGGER;VALUE=DATE-TIME, and every 1.0 alarm
  bool RelatedEnd = false;  // TRIGGER;RELATED=END
  // The block's DESCRIPTION; for DALARM its display string.
  std::string Description;
  // vCalendar 1.0: the property ("AALARM" or "DALARM") and its whole value
  // as written ("20240105T084500;PT5M;2;Wake up"); empty for a VALARM.
  std::string Property1;
  std::string Value1;
  bool operator==(const TvAlarm&) const = default;
};

// An attachment, never its content: a URI, or only a name when the content
// was inline (ENCODING=BASE64 or VALUE=BINARY), which is left out.
struct TvAttachment {
  std::string FileName;  // FILENAME, else X-FILENAME, else empty
  std::string Uri;       // the value when it is a link; empty for inline content
  std::string FmtType;   // FMTTYPE as written
  bool Inline = false;   // the content was inline and is not kept
  bool operator==(const TvAttachment&) const = default;
};

// Everything above for one event, in file order within each list.
struct TvEventDetails {
  // ORGANIZER, or a vCalendar 1.0 ATTENDEE with ROLE=ORGANIZER (which is
  // then not among the attendees); empty when the event names none.
  TvAttendee Organizer;
  std::vector<TvAttendee> Attendees;
  std::vector<TvJoinLink> JoinLinks;
  std::vector<TvExDate> ExDates;
  std::vector<TvExDate> RDates;
  // The RRULE values before the event's last one, in file order, as written;
  // the last one is the event's Recurrency().
  std::vector<std::string> ExtraRRules;
  std::vector<TvAlarm> Alarms;
  std::vector<TvAttachment> Attachments;

  [[nodiscard]] bool empty() const noexcept {
    return Organizer.empty() && Attendees.empty() && JoinLinks.empty() && ExDates.empty() &&
           RDates.empty() && ExtraRRules.empty() && Alarms.empty() && Attachments.empty();
  }
  bool operator==(const TvEventDetails&) const = default;
};

namespace detail {

// The details of an event as one pointer that copies share: most events
// have none, and those of one calendar often have the same (the same
// organizer, the same reminder). Setting details equal to ones set shortly
// before on the same thread shares those; a set never changes other copies.
class SharedDetails {
 public:
  SharedDetails() noexcept = default;
  SharedDetails(const SharedDetails& other) noexcept : block_(other.block_) { Retain(); }
  SharedDetails& operator=(const SharedDetails& other) noexcept {
    if (this == &other || block_ == other.block_) return *this;
    Release();
    block_ = other.block_;
    Retain();
    return *this;
  }
  ~SharedDetails() { Release(); }

  void Set(const TvEventDetails& value);
  [[nodiscard]] const TvEventDetails& Get() const noexcept;

 private:
  struct Block {
    std::atomic<std::size_t> refs;
    const TvEventDetails value;
  };
  void Retain() const noexcept {
    if (block_) block_->refs.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() noexcept {
    if (block_ && block_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block_;
    block_ = nullptr;
  }
  Block* block_ = nullptr;
};

}  // namespace detail

}  // namespace vcal
