// Calendar text for the component's tests, and loading it.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "vCal/vCal.h"

// A calendar with one event holding `lines`, each already ended by CR LF.
inline std::string InEvent(std::string_view lines) {
  return "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\n" + std::string(lines) +
         "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// A calendar with one event holding the lines, each ended with CR LF.
inline std::string InEvent(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return InEvent(std::string_view(text));
}

// ASCII text as UTF-16, either byte order, with or without byte-order mark.
inline std::string Utf16(std::string_view ascii, bool little_endian, bool bom = true) {
  std::string s;
  if (bom) s = little_endian ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : ascii) {
    s += little_endian ? c : '\0';
    s += little_endian ? '\0' : c;
  }
  return s;
}

// Any text as UTF-16, either byte order, without byte-order mark.
inline std::string Utf16Units(std::u16string_view text, bool little_endian) {
  std::string s;
  for (const char16_t unit : text) {
    const char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
    s += little_endian ? lo : hi;
    s += little_endian ? hi : lo;
  }
  return s;
}

// A new calendar loaded from the text.
inline std::unique_ptr<vcal::TvCalendar> Load(std::string_view text) {
  auto cal = std::make_unique<vcal::TvCalendar>(nullptr);
  classlib::TMemoryStream stream(text);
  cal->LoadFromStream(stream);
  return cal;
}
