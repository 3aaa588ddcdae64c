/*
 * Checks the RTF written from paragraphs: the header, size and style words that appear only where
 * runs change, paragraph and page breaks, escaping, and links as hyperlink fields. It also checks
 * that a TRtfWriter fed in parts produces the same text as one WriteRtf call. Body cuts off the
 * fixed header so expectations start at the first run. The last test saves a control to a file and
 * reads it back with the unrtf tool.
 */
#include "sheet/Rtf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "sheet/RichEdit.h"

namespace gui {
namespace {

std::string Body(const std::vector<TParagraph>& paragraphs) {
  const std::string rtf = WriteRtf(paragraphs, "Tahoma");
  // RTF counts \fs in half-points, so the header's \fs24 is 12 point, 13 is written as \fs26 and 8
  // as \fs16.
  const std::string head = "\\viewkind4\\pard\\f0\\fs24 ";
  return rtf.substr(rtf.find(head) + head.size());
}

TEST(Rtf, HeaderDeclaresTahomaAndNoByteOrderMark) {
  const std::string rtf = WriteRtf({TParagraph{}}, "Tahoma");
  EXPECT_EQ(rtf,
            "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss\\fcharset0 Tahoma;}}\r\n"
            "\\viewkind4\\pard\\f0\\fs24 }\r\n");
}

TEST(Rtf, SwitchesSizeAndStyleWhereRunsChangeAndBreaksAllButTheLastParagraph) {
  const std::vector<TParagraph> doc = {
      {{{"Tittel: ", {13, fsBold}}, {"A", {13, 0}}}, {13, 0}},
      {{}, {8, 0}},
      {{{"c", {8, fsItalic | fsUnderline}}}, {8, 0}},
  };
  // The empty paragraph still switches to \fs16 before its \par, italic and underline each get
  // their own word, and the last paragraph closes the group instead of writing \par.
  EXPECT_EQ(Body(doc), "\\fs26 \\b Tittel: \\b0 A\\par\r\n\\fs16 \\par\r\n\\i \\ul c}\r\n");
}

TEST(Rtf, ALinkIsAHyperlinkFieldThatShowsItsText) {
  TRichEdit edit(nullptr);
  edit.SelAttributes() = {13, fsBold};
  edit.SetSelText("Lenke: ");
  edit.SelAttributes() = {13, 0};
  // The expected output shows "\r\n" inside link text as two spaces and the braces escaped.
  edit.SetSelLink("m\u00f8te\r\n{x}", "https://example.com/a?b=1&c=%7b");
  edit.SetSelText(" etter");
  const auto& runs = edit.Paragraphs()[0].Runs;
  ASSERT_EQ(runs.size(), 3u);  // the link joins neither neighbour
  EXPECT_EQ(runs[1].Link, "https://example.com/a?b=1&c=%7b");
  EXPECT_EQ(runs[2].Link, "");
  EXPECT_EQ(
      Body(edit.Paragraphs()),
      "\\fs26 \\b Lenke: \\b0 {\\field{\\*\\fldinst{HYPERLINK "
      "\"https://example.com/a?b=1&c=%7b\"}}{\\fldrslt{\\ul m\\u248\\'3fte  \\{x\\}}}} etter}\r\n");
  // Without fields (for a control that drops them) the text stays, underlined.
  const std::string plain = WriteRtf(edit.Paragraphs(), "Tahoma", /*link_fields=*/false);
  // Without fields, the link text is written as a plain underlined group.
  EXPECT_NE(plain.find("\\b0 {\\ul m\\u248\\'3fte  \\{x\\}} etter}"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("field"), std::string::npos);
}

TEST(Rtf, WrittenInPartsAsWrittenWhole) {
  const std::vector<TParagraph> doc = {
      {{{"Tittel: ", {13, fsBold}}, {"A", {13, 0}}}, {13, 0}},
      {{}, {13, 0}, true},
      {{{"go", {13, 0}, "https://example.com/"}}, {8, 0}},
      {{{"c", {8, fsItalic}}}, {8, 0}},
  };
  const std::string whole = WriteRtf(doc, "Tahoma");
  // Every cut, including 0, splits the document into a flushed first part and a rest passed to
  // End.
  for (std::size_t cut = 0; cut < doc.size(); ++cut) {
    TRtfWriter writer("Tahoma");
    std::string parts;
    writer.Add(std::span(doc).first(cut));
    writer.Flush([&parts](std::string_view piece) { parts += piece; }, /*all=*/true);
    // Flushing with all set hands over everything buffered, so nothing is left to repeat in Text.
    EXPECT_TRUE(writer.Text().empty());
    writer.End(std::span(doc).subspan(cut));
    EXPECT_EQ(parts + writer.Text(), whole) << cut;
  }
}

TEST(Rtf, APageBreakEndsItsParagraphWithPage) {
  TParagraph page{{}, {13, 0}};
  page.PageBreak = true;
  const std::vector<TParagraph> doc = {
      {{{"a", {13, 0}}}, {13, 0}}, page, {{{"b", {13, 0}}}, {13, 0}}};
  // The empty page paragraph is written as \page in place of \par, with no \fs because its size
  // matches.
  EXPECT_EQ(Body(doc), "\\fs26 a\\par\r\n\\page\r\nb}\r\n");
}

TEST(Rtf, EscapesEveryCharacterThatIsNotPlainAscii) {
  struct Case {
    const char* text;
    const char* rtf;
  } cases[] = {
      {"a\\b{c}", "a\\\\b\\{c\\}"},
      {"\\par}{\\rtf1", "\\\\par\\}\\{\\\\rtf1"},
      {"\xC3\xB8", "\\u248\\'3f"},                          // U+00F8
      {"\xEE\x80\x80", "\\u-8192\\'3f"},                    // U+E000: above 32767
      {"\xF0\x9F\x98\x80", "\\u-10179\\'3f\\u-8704\\'3f"},  // U+1F600: a surrogate pair
      {"a\tb\x01", "a\\tab b\\'01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Body({{{{c.text, {12, 0}}}, {12, 0}}}), std::string(c.rtf) + "}\r\n");
  }
}

std::string Capture(const std::string& command) {
  // pclose is the deleter, so the pipe is closed on every return path. The loop ends when fread
  // returns 0.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

// unrtf, a real RTF reader, sees the runs, sizes and text that were written,
// and calendar text cannot inject control words.
TEST(Rtf, UnrtfReadsWhatWasWritten) {
  // The test is skipped rather than failed where unrtf is not on the PATH.
  if (std::system("command -v unrtf >/dev/null") != 0) GTEST_SKIP() << "unrtf is not installed";
  TRichEdit edit(nullptr);
  edit.Clear();
  edit.SelAttributes() = {13, fsBold};
  edit.SetSelText("Tittel: ");
  edit.SelAttributes() = {13, 0};
  // Braces, backslashes and control words in the text must come back from unrtf as literal
  // characters, not as formatting.
  edit.SetSelText(
      "Sm\xC3\xB8rbr\xC3\xB8"
      "d }{\\b x\\par y\r\n");
  edit.SelAttributes().Size = 8;
  edit.SetSelText("credit");
  const auto path = std::filesystem::temp_directory_path() / "evlora-rtf-test.rtf";
  edit.Lines().SaveToFile(path.string());
  // "2>&1" puts unrtf's error output into the captured text, so a failure shows in the assertion
  // messages.
  const std::string html = Capture("unrtf --html '" + path.string() + "' 2>&1");
  std::filesystem::remove(path);
  EXPECT_NE(html.find("<b>Tittel: </b>Sm&oslash;rbr&oslash;d }{\\b x\\par y"), std::string::npos)
      << html;
  EXPECT_NE(html.find("font-size:13pt"), std::string::npos) << html;
  EXPECT_NE(html.find("<font size=\"1\">credit</font>"), std::string::npos) << html;
}

}  // namespace
}  // namespace gui
