// The reader's part for an invitation's details (vCal/Details.h): the
// organizer, attendees, join links, excluded dates, attachments and alarms
// of the current event, gathered line by line and stored into the event
// when it ends.
#pragma once

#include <string>
#include <string_view>

#include "classlib/StringList.h"
#include "vCal/Calendar.h"
#include "vCal/PropertyLine.h"

namespace vcal::reader {

// Calls f(name, value) for each parameter of a property line: those between
// its name and the colon where its value starts, the first one outside
// double quotes. A value in double quotes comes without them; a parameter
// without "=" has an empty name.
template <class F>
void ForEachParam(std::string_view text, F&& f);

// The common name of a CN parameter: RFC 6868's ^n, ^' and ^^ and the
// backslash escapes of text (\, \; \\ \") resolved.
std::string CommonNameOf(std::string_view cn);

class DetailLines {
 public:
  // A line of the event itself, naming one of the detail keys; text is the
  // working text, value its value.
  void Line(Key key, std::string_view text, std::string_view value, std::string_view tzid);
  // An RRULE the event had before the one that now replaces it.
  void ExtraRRule(std::string_view value);
  // Forgets the rules ExtraRRule kept for the event.
  void ClearExtraRRules();
  // A block nested in the event begins or ends; depth counts the blocks
  // open around it, 0 for one directly in the event.
  void BeginBlock(std::string_view name, std::size_t depth);
  void EndBlock(std::string_view name, std::size_t depth);
  // A line inside the blocks nested in the event, depth as above.
  void NestedLine(Key key, std::string_view text, std::string_view value, std::size_t depth);
  // Stores what was gathered into its event, once, and starts afresh.
  void Flush();
  // The event the lines after this belong to.
  void SetEvent(TvEvent* event) noexcept { event_ = event; }

 private:
  TvEventDetails& Gathering();

  TvEvent* event_ = nullptr;
  TvEvent* gathered_for_ = nullptr;  // the event details_ belongs to, or none
  TvEventDetails details_;
  TvAlarm alarm_;  // the VALARM block being read
  bool in_alarm_ = false;
  std::string organizer_text_;  // the last ORGANIZER line read, and its person
  TvAttendee organizer_;
};

template <class F>
void ForEachParam(std::string_view text, F&& f) {
  std::size_t i = NameEnd(text);
  while (i < text.size() && text[i] == ';') {
    const std::size_t start = ++i;
    std::size_t eq = std::string_view::npos;
    bool quoted = false;
    for (; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '"') quoted = !quoted;
      if (quoted) continue;
      if (c == ';' || c == ':') break;
      if (c == '=' && eq == std::string_view::npos) eq = i;
    }
    const std::string_view param = text.substr(start, i - start);
    std::string_view name;
    std::string_view value = param;
    if (eq != std::string_view::npos) {
      name = classlib::Trim(param.substr(0, eq - start));
      value = param.substr(eq - start + 1);
    }
    value = classlib::Trim(value);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    f(name, value);
  }
}

}  // namespace vcal::reader
