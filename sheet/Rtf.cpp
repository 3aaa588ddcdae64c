#include "sheet/Rtf.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "classlib/Utf8.h"

namespace gui {
namespace {

void AppendUnit(std::string& out, char32_t unit) {
  char number[8];
  const auto end = std::to_chars(number, number + sizeof number,
                                 static_cast<std::int16_t>(static_cast<std::uint16_t>(unit)))
                       .ptr;
  out += "\\u";
  out.append(number, end);
  out += "\\'3f";  // the fallback "?" as a hex escape, which every reader skips as one
}

// Printable ASCII other than the three characters RTF reserves: written as is.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[c] = c != '\\' && c != '{' && c != '}';
  return plain;
}();

void AppendText(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (std::size_t i = 0; i < text.size();) {
    // Plain text, most of any sheet, goes over in one piece.
    std::size_t plain = i;
    while (plain < text.size() && kPlain[static_cast<unsigned char>(text[plain])]) ++plain;
    out.append(text.data() + i, plain - i);
    i = plain;
    if (i == text.size()) break;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const char32_t cp = classlib::NextCodePoint(text, i);
      if (cp >= 0x10000) {
        AppendUnit(out, 0xD800 + ((cp - 0x10000) >> 10));
        AppendUnit(out, 0xDC00 + ((cp - 0x10000) & 0x3FF));
      } else {
        AppendUnit(out, cp);
      }
      continue;
    }
    ++i;
    if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\t') {
      out += "\\tab ";
    } else {  // a control character
      out += "\\'";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
}

// Emits the control words that take the writer from `from` to `to`.
void AppendSwitch(std::string& out, const TTextAttributes& from, const TTextAttributes& to) {
  if (from.Size != to.Size) {
    char number[12];
    out += "\\fs";
    out.append(number, std::to_chars(number, number + sizeof number, to.Size * 2).ptr);
    out += ' ';
  }
  struct Flag {
    TFontStyle style;
    std::string_view on;
    std::string_view off;
  };
  static constexpr Flag kFlags[] = {{fsBold, "\\b ", "\\b0 "},
                                    {fsItalic, "\\i ", "\\i0 "},
                                    {fsUnderline, "\\ul ", "\\ulnone "},
                                    {fsStrikeOut, "\\strike ", "\\strike0 "}};
  for (const Flag& flag : kFlags) {
    const bool was = (from.Style & flag.style) != 0;
    const bool is = (to.Style & flag.style) != 0;
    if (was != is) out += is ? flag.on : flag.off;
  }
}

}  // namespace

TRtfWriter::TRtfWriter(std::string_view font_name, bool link_fields)
    : out_("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 "),
      link_fields_(link_fields) {
  AppendText(out_, font_name);
  // The first run switches from RTF's defaults.
  out_ += ";}}\r\n\\viewkind4\\pard\\f0\\fs24 ";
}

void TRtfWriter::Runs(const TParagraph& paragraph) {
  for (const TTextRun& run : paragraph.Runs) {
    AppendSwitch(out_, state_, run.Attributes);
    state_ = run.Attributes;
    if (run.Link.empty()) {
      AppendText(out_, run.Text);
      continue;
    }
    if (!link_fields_) {
      out_ += "{\\ul ";
      AppendText(out_, run.Text);
      out_ += "}";
      continue;
    }
    // A field group: its result shows the text, underlined as a link is, its
    // instruction the address; after the group the run's attributes hold
    // again.
    out_ += "{\\field{\\*\\fldinst{HYPERLINK \"";
    AppendText(out_, run.Link);
    out_ += "\"}}{\\fldrslt{\\ul ";
    AppendText(out_, run.Text);
    out_ += "}}}";
  }
}

void TRtfWriter::Add(std::span<const TParagraph> paragraphs) {
  for (const TParagraph& paragraph : paragraphs) {
    Runs(paragraph);
    AppendSwitch(out_, state_, paragraph.Break);
    state_ = paragraph.Break;
    out_ += paragraph.PageBreak ? "\\page\r\n" : "\\par\r\n";
  }
}

void TRtfWriter::End(std::span<const TParagraph> paragraphs) {
  if (!paragraphs.empty()) {
    Add(paragraphs.first(paragraphs.size() - 1));
    Runs(paragraphs.back());
  }
  out_ += "}\r\n";
}

void TRtfWriter::Flush(const classlib::TWriteSink& write, bool all) {
  if (out_.empty() || (!all && out_.size() < kPiece)) return;
  write(out_);
  out_.clear();
}

std::string WriteRtf(const std::vector<TParagraph>& paragraphs, std::string_view font_name,
                     bool link_fields) {
  TRtfWriter writer(font_name, link_fields);
  // Room for every byte of text once more: a letter beyond ASCII grows to
  // its \u escape, and the text is copied once, never moved to a larger
  // buffer.
  std::size_t text_size = 0;
  for (const TParagraph& paragraph : paragraphs)
    for (const TTextRun& run : paragraph.Runs) text_size += run.Text.size() + 8;
  writer.Text().reserve(2 * text_size + paragraphs.size() * 16 + 128);
  writer.End(paragraphs);
  return std::move(writer.Text());
}

}  // namespace gui
