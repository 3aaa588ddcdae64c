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
  const std::size_t n = std::strftime(buffer, sizeof buffer, format.c_str(), &tm);
  return std::string(buffer, n);
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to,
                       bool ignore_case_of_last) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const bool match = text.substr(i, from.size()) == from ||
                       (ignore_case_of_last && text.size() - i >= from.size() &&
                        text.substr(i, from.size() - 1) == from.substr(0, from.size() - 1) &&
                        (text[i + from.size() - 1] | 0x20) == from.back());
    if (match) {
      out += to;
      i += from.size();
    } else {
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

TDateFormats LocaleDateFormats() {
  TDateFormats formats;
  formats.ShortDate = ::nl_langinfo(D_FMT);
  formats.LongTime = WithoutTimeZone(::nl_langinfo(T_FMT));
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
  tm.tm_wday = static_cast<int>(weekday{sys_days{date}}.c_encoding());
  tm.tm_yday = static_cast<int>((sys_days{date} - sys_days{new_year}).count());
  tm.tm_isdst = -1;
  std::string text = Format(formats.ShortDate, tm);
  if (parts.hour || parts.minute || parts.second || parts.msec) {
    text += ' ';
    text += Format(formats.LongTime, tm);
  }
  return text;
}

std::string PrepareDescription(std::string_view line) {
  const std::string broken = ReplaceAll(line, "\\n", "\r\n  ", true);
  return ReplaceAll(classlib::Trim(broken), "\\,", ",", false);
}

void RenderEventSheet(gui::TRichEdit& edit, const vcal::TvEvent& event, const TDateFormats& formats,
                      bool no_credit) {
  using gui::fsBold;
  const classlib::TStringList& description = event.Description();
  const std::string first_line = description.Count() > 0 ? description[0] : std::string();
  const std::string prepared = first_line.empty() ? first_line : PrepareDescription(first_line);

  edit.Clear();
  edit.SetSelStart(edit.GetTextLen());
  const auto insert = [&edit](int size, gui::TFontStyles style, const std::string& text) {
    edit.SelAttributes().Size = size;
    edit.SelAttributes().Style = style;
    edit.SetSelText(text);
  };
  insert(13, fsBold, "Tittel: ");
  insert(13, 0, event.Summary() + "\r\n");
  edit.Lines().Add("  " + prepared);
  insert(13, fsBold, "Hvor: ");
  insert(13, 0, event.Location() + "\r\n");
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
