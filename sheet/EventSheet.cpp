#include "sheet/EventSheet.h"

#include "classlib/StringList.h"
#include "sheet/LocalTime.h"
#include "sheet/RichEdit.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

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

std::string PrepareDescription(std::string_view line) {
  return std::string(classlib::Trim(ResolveEscapes(line, "\r\n  ")));
}

std::string PrepareInline(std::string_view text) {
  std::string out = ResolveEscapes(text, " ");
  std::size_t to = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
    out[to++] = out[i] == '\r' || out[i] == '\n' ? ' ' : out[i];
  }
  out.resize(to);
  return out;
}

void RenderEventSheet(gui::TRichEdit& edit, const vcal::TvEvent& event, const TDateFormats& formats,
                      bool no_credit, bool local_time) {
  using gui::fsBold;
  edit.Clear();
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
  // Start and end together: a zone they share is looked up once.
  classlib::TDateTime times[] = {event.DTStart(), event.DTEnd()};
  const std::string_view zones[] = {event.DTStartZone(), event.DTEndZone()};
  if (local_time) ToLocalTimes(times, zones, event.vTimeZone());
  insert(13, fsBold, "Start: ");
  insert(13, 0, DateTimeText(times[0], formats) + "\r\n");
  insert(13, fsBold, "Slutt: ");
  insert(13, 0, DateTimeText(times[1], formats) + "\r\n");
  if (!no_credit) {
    edit.SelAttributes().Size = 8;
    edit.SetSelText("\r\n\r\nvCal converter - from " + std::string(kMakerUrl));
  }
}

}  // namespace evlora
