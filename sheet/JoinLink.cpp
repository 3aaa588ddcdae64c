#include "sheet/JoinLink.h"

#include <array>

#include "classlib/Ascii.h"
#include "sheet/EventSheet.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

using namespace std::string_view_literals;

// The hosts of the meeting services, matched as the host itself or a part
// of a longer host name ("us02web.zoom.us").
constexpr std::array<std::string_view, 12> kMeetingHosts = {
    "teams.microsoft.com", "teams.live.com",  "zoom.us",       "meet.google.com",
    "webex.com",           "gotomeeting.com", "meet.goto.com", "whereby.com",
    "meet.jit.si",         "bluejeans.com",   "chime.aws",     "8x8.vc"};

bool IsMeetingHost(std::string_view host) {
  for (const std::string_view known : kMeetingHosts) {
    if (host.size() < known.size()) continue;
    const std::string_view tail = host.substr(host.size() - known.size());
    if (classlib::EqualsNoCase(tail, known) &&
        (host.size() == known.size() || host[host.size() - known.size() - 1] == '.'))
      return true;
  }
  return false;
}

bool IsHttps(std::string_view url) { return classlib::StartsWithNoCase(url, "https://"sv); }

// Whether the https link leads to a known meeting service.
bool LeadsToMeeting(std::string_view url) {
  if (!IsHttps(url)) return false;
  const std::string_view rest = url.substr(8);
  return IsMeetingHost(rest.substr(0, rest.find_first_of("/?#:")));
}

// A byte that ends a link in running text.
bool EndsLink(char c) {
  return static_cast<unsigned char>(c) <= 0x20 || c == '<' || c == '>' || c == '"' || c == '\'' ||
         c == '{' || c == '}' || c == '\\' || c == '|' || c == '^' || c == '`';
}

}  // namespace

bool IsFollowableLink(std::string_view url) noexcept {
  if (!classlib::StartsWithNoCase(url, "https://"sv) &&
      !classlib::StartsWithNoCase(url, "http://"sv))
    return false;
  for (const char c : url) {
    const auto b = static_cast<unsigned char>(c);
    if (b <= 0x20 || b >= 0x7F || c == '"' || c == '{' || c == '}' || c == '\\') return false;
  }
  return url.size() > (IsHttps(url) ? 8u : 7u);
}

std::string MeetingLinkIn(std::string_view text) {
  for (std::size_t at = 0; at + 8 <= text.size(); ++at) {
    if ((text[at] != 'h' && text[at] != 'H') || !IsHttps(text.substr(at))) continue;
    std::size_t end = at;
    while (end < text.size() && !EndsLink(text[end])) ++end;
    std::string_view url = text.substr(at, end - at);
    // Punctuation that ends a sentence or closes a bracket is not the link's.
    while (!url.empty() && std::string_view(".,;:!?)]").find(url.back()) != std::string_view::npos)
      url.remove_suffix(1);
    if (LeadsToMeeting(url)) return std::string(url);
    at = end;
  }
  return {};
}

std::string JoinLinkOf(const vcal::TvEvent& event) {
  const auto& links = event.Details().JoinLinks;
  const auto first = [&links](std::string_view property, bool https_only) -> const std::string* {
    for (const vcal::TvJoinLink& l : links)
      if (l.Property == property && (!https_only || IsHttps(l.Uri))) return &l.Uri;
    return nullptr;
  };
  if (const auto* u = first("X-MICROSOFT-SKYPETEAMSMEETINGURL"sv, false)) return *u;
  if (const auto* u = first("CONFERENCE"sv, true)) return *u;
  if (const auto* u = first("X-GOOGLE-CONFERENCE"sv, false)) return *u;
  // The event's own link, where it leads to a meeting (Apple keeps it there).
  if (LeadsToMeeting(event.URL()) && event.URL().find_first_of(" \t") == std::string::npos)
    return event.URL();
  for (const std::string& line : event.Description().Lines())
    if (std::string url = MeetingLinkIn(PrepareDescription(line)); !url.empty()) return url;
  return MeetingLinkIn(PrepareInline(event.Location()));
}

}  // namespace evlora
