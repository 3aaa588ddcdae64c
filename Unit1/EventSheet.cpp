/*
 * Renders an event into the rich-text control as labelled paragraphs and supplies the text helpers
 * behind it. Dates go through DateTimeText with strftime formats, by default the locale's from
 * LocaleDateFormats. Titles and places go through PrepareInline and description lines through
 * PrepareDescription, both built on ResolveEscapes. RenderEventSheet clears the control first, so
 * each call replaces the sheet.
 */
#include "Unit1/EventSheet.h"

#include <langinfo.h>

#include <chrono>
#include <ctime>

#include "Unit1/Texts.h"
#include "classlib/StringList.h"
#include "gui/RichEdit.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

// Removes %Z and %z with the blanks before them.
std::string WithoutTimeZone(std::string format) {
  // %Z is sought before %z; each pass erases one field and the blanks before it, so "%H:%M:%S %Z"
  // becomes "%H:%M:%S".
  for (std::size_t i; (i = format.find("%Z")) != std::string::npos ||
                      (i = format.find("%z")) != std::string::npos;) {
    std::size_t start = i;
    while (start > 0 && format[start - 1] == ' ') --start;
    format.erase(start, i + 2 - start);
  }
  return format;
}

std::string Format(const std::string& format, const std::tm& tm) {
  char buffer[256];
  // strftime returns 0 when the text would not fit in 256 bytes, so such a format gives "".
  const std::size_t n = std::strftime(buffer, sizeof buffer, format.c_str(), &tm);
  return std::string(buffer, n);
}

// Resolves the text escapes of calendar values in one pass from left to
// right: backslash-n (either case) gives line_break, backslash-comma a comma,
// backslash-semicolon a semicolon, two backslashes one. Any other backslash
// stays as written.
std::string ResolveEscapes(std::string_view text, std::string_view line_break) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    // The escaped character is consumed with its backslash, so two backslashes then n give a
    // backslash and n, not a line break; a backslash at the end sees NUL and stays.
    if (c == '\\' && (next == 'n' || next == 'N')) {
      out += line_break;
      ++i;
    } else if (c == '\\' && (next == ',' || next == ';' || next == '\\')) {
      out += next;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

TDateFormats LocaleDateFormats() {
  TDateFormats formats;
  formats.ShortDate = ::nl_langinfo(D_FMT);
  formats.LongTime = WithoutTimeZone(::nl_langinfo(T_FMT));
  // An empty format, from the locale or left after removing a zone field, falls back to these.
  if (formats.ShortDate.empty()) formats.ShortDate = "%x";
  if (formats.LongTime.empty()) formats.LongTime = "%H:%M:%S";
  return formats;
}

std::string DateTimeText(classlib::TDateTime value, const TDateFormats& formats) {
  const classlib::DateTimeParts parts = classlib::DecodeDateTime(value);
  if (!parts.valid) return "";
  using namespace std::chrono;
  const year_month_day date{year{parts.year}, month{static_cast<unsigned>(parts.month)},
                            day{static_cast<unsigned>(parts.day)}};
  const year_month_day new_year{year{parts.year}, January, day{1}};
  std::tm tm{};
  tm.tm_year = parts.year - 1900;
  tm.tm_mon = parts.month - 1;
  tm.tm_mday = parts.day;
  tm.tm_hour = parts.hour;
  tm.tm_min = parts.minute;
  tm.tm_sec = parts.second;
  // Nothing here calls mktime, so weekday and day of year are set by hand for formats like %a or
  // %j. For example, 1 March 2024 gives tm_yday 60 (31 + 29 days before it).
  tm.tm_wday = static_cast<int>(weekday{sys_days{date}}.c_encoding());
  tm.tm_yday = static_cast<int>((sys_days{date} - sys_days{new_year}).count());
  tm.tm_isdst = -1;
  std::string text = Format(formats.ShortDate, tm);
  // Exact midnight shows the date alone; milliseconds alone still bring in the time, as
  // "00:00:00".
  if (parts.hour || parts.minute || parts.second || parts.msec) {
    text += ' ';
    text += Format(formats.LongTime, tm);
  }
  return text;
}

std::string PrepareDescription(std::string_view line) {
  // An escaped break indents the next line by the same two spaces RenderEventSheet puts before
  // each description line.
  return std::string(classlib::Trim(ResolveEscapes(line, "\r\n  ")));
}

std::string PrepareInline(std::string_view text) {
  std::string out = ResolveEscapes(text, " ");
  std::size_t to = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A CR just before LF is dropped, so CR LF gives one space like a lone CR or LF: "a\r\nb"
    // becomes "a b". Writing at to, never past i, compacts in place.
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
    out[to++] = out[i] == '\r' || out[i] == '\n' ? ' ' : out[i];
  }
  out.resize(to);
  return out;
}

void RenderEventSheet(gui::TRichEdit& edit, const vcal::TvEvent& event, const TDateFormats& formats,
                      bool no_credit) {
  using gui::fsBold;
  edit.Clear();
  // The caret goes to the end so that each insert appends, with the size and style set just before
  // it.
  edit.SetSelStart(edit.GetTextLen());
  const auto insert = [&edit](int size, gui::TFontStyles style, const std::string& text) {
    edit.SelAttributes().Size = size;
    edit.SelAttributes().Style = style;
    edit.SetSelText(text);
  };
  insert(13, fsBold, "Tittel: ");
  insert(13, 0, PrepareInline(event.Summary()) + "\r\n");
  // Every description line, or one empty paragraph when there is none.
  const auto& description = event.Description().Lines();
  if (description.empty()) edit.Lines().Add("  ");
  for (const std::string& line : description) edit.Lines().Add("  " + PrepareDescription(line));
  insert(13, fsBold, "Hvor: ");
  insert(13, 0, PrepareInline(event.Location()) + "\r\n");
  insert(13, fsBold, "Start: ");
  insert(13, 0, DateTimeText(event.DTStart(), formats) + "\r\n");
  insert(13, fsBold, "Slutt: ");
  insert(13, 0, DateTimeText(event.DTEnd(), formats) + "\r\n");
  if (!no_credit) {
    edit.SelAttributes().Size = 8;
    edit.SetSelText("\r\n\r\nvCal converter - from " + std::string(kMakerUrl));
  }
}

}  // namespace evlora
