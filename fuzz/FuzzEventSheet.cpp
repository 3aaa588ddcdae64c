// The event sheet and the RTF writer on arbitrary event texts. The input,
// cut at NUL bytes, gives summary, location, description line, font name and
// the credit switch; the first bytes also give the two dates. The RTF must
// keep its groups balanced and a small RTF reader must get every character of
// the sheet back out of it: the decoded RTF text equals the document model's
// text (paragraphs joined by line breaks, each malformed UTF-8 byte shown as
// U+FFFD), and that text holds summary and location, each on one line with
// its escapes resolved, in order.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "classlib/Utf8.h"
#include "sheet/EventSheet.h"
#include "sheet/RichEdit.h"
#include "sheet/Rtf.h"
#include "vCal/vCal.h"

namespace {

// The text as the RTF writer can show it: malformed UTF-8 as U+FFFD.
std::string Shown(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size();)
    classlib::AppendUtf8(classlib::NextCodePoint(text, i), out);
  return out;
}

// The plain text of an RTF document as the writer builds it: "\par" is a line
// break, "\tab" a tab, "\uN" one UTF-16 unit whose one-character fallback is
// skipped, "\'hh" one byte, escaped "\\", "\{", "\}"; other control words are
// formatting; raw CR and LF are not text; the font-table group is skipped.
// Fails unless the groups balance and nothing follows the outer group.
std::string RtfText(std::string_view rtf) {
  std::string out;
  int depth = 0;
  int skip_depth = -1;  // inside the font table while depth >= skip_depth
  char16_t high = 0;
  bool skip_fallback = false;
  const auto text = [&](char32_t cp) {
    if (skip_fallback) {
      skip_fallback = false;
      return;
    }
    if (skip_depth < 0 || depth < skip_depth) classlib::AppendUtf8(cp, out);
  };
  std::size_t i = 0;
  for (; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '{') {
      ++depth;
    } else if (c == '}') {
      FUZZ_CHECK(depth > 0, "unbalanced '}' at " + std::to_string(i));
      if (depth == skip_depth) skip_depth = -1;
      if (--depth == 0) break;
    } else if (c == '\r' || c == '\n') {
    } else if (c != '\\') {
      text(static_cast<unsigned char>(c));
    } else {
      FUZZ_CHECK(i + 1 < rtf.size(), "backslash at the end");
      const char n = rtf[++i];
      if (n == '\\' || n == '{' || n == '}') {
        text(static_cast<unsigned char>(n));
      } else if (n == '\'') {
        FUZZ_CHECK(i + 2 < rtf.size(), "cut hex escape");
        const int byte = std::stoi(std::string(rtf.substr(i + 1, 2)), nullptr, 16);
        i += 2;
        text(static_cast<char32_t>(byte));
      } else {
        std::size_t end = i;
        while (end < rtf.size() && ((rtf[end] >= 'a' && rtf[end] <= 'z'))) ++end;
        const std::string word(rtf.substr(i, end - i));
        FUZZ_CHECK(!word.empty(), "control symbol \\" + std::string(1, n));
        std::size_t num_end = end;
        if (num_end < rtf.size() && rtf[num_end] == '-') ++num_end;
        while (num_end < rtf.size() && rtf[num_end] >= '0' && rtf[num_end] <= '9') ++num_end;
        const std::string number(rtf.substr(end, num_end - end));
        i = num_end;
        if (i < rtf.size() && rtf[i] != ' ') --i;  // the delimiter belongs to the text
        if (word == "fonttbl") {
          skip_depth = depth;
        } else if (word == "par") {
          text('\n');
        } else if (word == "tab") {
          text('\t');
        } else if (word == "u") {
          const auto unit = static_cast<char16_t>(static_cast<std::int16_t>(std::stoi(number)));
          if (unit >= 0xD800 && unit < 0xDC00) {
            high = unit;
          } else if (unit >= 0xDC00 && unit < 0xE000 && high) {
            text(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
            high = 0;
          } else {
            text(unit);
          }
          skip_fallback = true;
        }
      }
    }
  }
  FUZZ_CHECK(depth == 0, "groups left open");
  FUZZ_CHECK(i < rtf.size() && rtf.substr(i + 1) == "\r\n", "text after the document");
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  double dates[2] = {0, 0};
  if (bytes.size() >= sizeof dates) {
    std::memcpy(dates, bytes.data(), sizeof dates);
    bytes.remove_prefix(sizeof dates);
  }
  std::vector<std::string> fields(5);
  for (std::size_t f = 0, start = 0; f < fields.size() && start <= bytes.size(); ++f) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    fields[f] = bytes.substr(start, end - start);
    start = end + 1;
  }

  vcal::TvCalendar calendar(nullptr);
  vcal::TvEvent& event = calendar.vEvents().Add();
  event.SetSummary(fields[0]);
  event.SetLocation(fields[1]);
  event.Description().Add(fields[2]);
  event.SetDTStart(dates[0]);
  event.SetDTEnd(dates[1]);
  gui::TRichEdit edit(nullptr);
  evlora::RenderEventSheet(edit, event, evlora::TDateFormats{}, !fields[4].empty());

  std::string model;
  for (const gui::TParagraph& p : edit.Paragraphs()) {
    if (&p != &edit.Paragraphs().front()) model += '\n';
    model += Shown(p.Text());
  }
  const std::string rtf = gui::WriteRtf(edit.Paragraphs(), fields[3]);
  const std::string decoded = RtfText(rtf);
  FUZZ_CHECK_EQ(decoded, model, "RTF text");
  // Title and place stand on one line each, in order, escapes resolved.
  std::size_t at = 0;
  for (const std::string& field : {fields[0], fields[1]}) {
    const std::string shown = Shown(evlora::PrepareInline(field));
    at = model.find(shown, at);
    FUZZ_CHECK(at != std::string::npos, "missing " + fuzz::Quote(field));
    at += shown.size();
  }

  // The sheet of the event twice over, written while it is rendered, is the
  // sheet rendered whole and then written.
  const vcal::TvEvent* const twice[] = {&event, &event};
  gui::TRichEdit whole(nullptr), streamed(nullptr);
  evlora::RenderEventSheets(whole, twice, evlora::TDateFormats{}, !fields[4].empty());
  std::string written;
  evlora::WriteEventSheets(
      streamed, [&written](std::string_view piece) { written += piece; }, twice,
      evlora::TDateFormats{}, !fields[4].empty());
  FUZZ_CHECK_EQ(written, gui::WriteRtf(whole.Paragraphs(), whole.Font.Name),
                "RTF written while rendered");
  return 0;
}
