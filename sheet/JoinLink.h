// The link to join a meeting, and which links the sheet lets a reader follow.
#pragma once

#include <string>
#include <string_view>

namespace vcal {
class TvEvent;
}

namespace evlora {

// Whether a link may become a clickable field: it starts with "https://" or
// "http://" (in any letter case) and holds printable ASCII only, without a
// double quote, brace, backslash or blank. Anything else (data:, file:,
// javascript:, a link with a control character) is shown as text only.
bool IsFollowableLink(std::string_view url) noexcept;

// The event's link to join its meeting: X-MICROSOFT-SKYPETEAMSMEETINGURL
// first, then the first https link of CONFERENCE, then
// X-GOOGLE-CONFERENCE, then the event's URL where it is an https link to a
// known meeting service, then the first https link to a known meeting service
// (Teams, Zoom, Google Meet, Webex, GoToMeeting, Whereby, Jitsi, BlueJeans,
// Chime) in the description or the place, without trailing punctuation or
// angle brackets. Empty when there is none.
std::string JoinLinkOf(const vcal::TvEvent& event);

// The first https link to a known meeting service in text (escapes of the
// calendar text already resolved); empty when there is none.
std::string MeetingLinkIn(std::string_view text);

}  // namespace evlora
