/*
 * Checks the line-level helpers the vCal reader builds on: EventKeyOf, ZoneKeyOf and BlockOf
 * classify a raw line by how it begins, ParseParams reads its parameters and where its value
 * starts, and LineDecoder fills a PropertyText with parameters and a decoded, trimmed value. Two
 * tests tie the helpers together: a line's key and block kind must not change with decoding, and
 * the decoder must read parameters as ParseParams does.
 */
#include "vCal/PropertyLine.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace vcal::reader;
using namespace std::string_literals;

// Matching is a case-sensitive prefix test on the keyword: "DTENDX" still gives DTEnd, while
// "DTSTAMP", "UI", "summary", a leading blank and keywords outside the table such as COMMENT give
// None.
TEST(PropertyLine, EventKeyIsTheKeywordTheTextStartsWith) {
  const struct {
    std::string_view text;
    Key key;
  } cases[] = {
      {"DTSTART;TZID=x:20130105T120000", Key::DTStart},
      {"DTEND:20130105", Key::DTEnd},
      {"DTENDX:1", Key::DTEnd},  // a line that merely begins with the keyword counts
      {"DTSTAMP:20130105T120000Z", Key::None},
      {"DT", Key::None},
      {"DURATION:PT1H", Key::Duration},
      {"DESCRIPTION:a", Key::Description},
      {"STATUS:SENT", Key::Status},
      {"SUMMARY", Key::Summary},
      {"PRIORITY:1", Key::Priority},
      {"TRANSP:0", Key::Transp},
      {"URL:u", Key::Url},
      {"UID:1", Key::Uid},
      {"UI:1", Key::None},
      {"LOCATION:l", Key::Location},
      {"CLASS:PRIVATE", Key::Class},
      {"CATEGORIES:x", Key::Categories},
      {"RESOURCES:a;b", Key::Resources},
      {"RRULE:FREQ=DAILY", Key::RRule},
      {"ORGANIZER:mailto:a@b", Key::Organizer},
      {"ATTENDEE;CN=A:mailto:a@b", Key::Attendee},
      {"ATTACH:https://a/b", Key::Attach},
      {"ATTACK:1", Key::None},
      {"CONFERENCE;VALUE=URI:https://a", Key::Conference},
      {"COMMENT:c", Key::None},
      {"X-GOOGLE-CONFERENCE:https://a", Key::GoogleConference},
      {"X-MICROSOFT-SKYPETEAMSMEETINGURL:https://a", Key::TeamsMeetingUrl},
      {"X-MICROSOFT-CDO-BUSYSTATUS:BUSY", Key::None},
      {"EXDATE:20240105", Key::ExDate},
      {"EXRULE:FREQ=DAILY", Key::None},
      {"AALARM:20240105T100000;;;", Key::AAlarm},
      {"DALARM:20240105T100000;;;x", Key::DAlarm},
      {"DAYLIGHT:TRUE", Key::None},
      {"ACTION:DISPLAY", Key::Action},
      {"TRIGGER:-PT15M", Key::Trigger},
      {"METHOD:REQUEST", Key::Method},
      {"summary:lower case", Key::None},
      {" SUMMARY:folded", Key::None},
      {"S", Key::None},
      {"", Key::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EventKeyOf(c.text), c.key);
  }
}

// The reader takes a line's keyword before decoding it: the escapes and
// charsets never change the letters a line begins with, nor whether it is a
// block line.
TEST(PropertyLine, DecodingKeepsTheKeywordAndTheBlock) {
  const std::string lines[] = {
      "SUMMARY:a=3Db=0D=0A",
      "=3DSUMMARY:x",
      "S=3DUMMARY:x",
      "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:=53UMMARY=3A",
      "LOCATION;CHARSET=ISO-8859-1:Tr\xF8ndelag",
      "X-\xE9SUMMARY:x",
      "TZID=0D:x",
      "BEGIN=3A:VEVENT",
      " BEGIN : VALARM",
      "B=0AEGIN:VEVENT",
      "END;X=1:VEVENT",
  };
  // Each line goes through a UTF-8 decoder and a Windows-1252 one, so escapes such as =3D and raw
  // bytes such as \xF8 are checked under both readings.
  for (const bool cp1252 : {false, true}) {
    LineDecoder decoder(cp1252);
    for (const std::string& raw : lines) {
      SCOPED_TRACE(testing::PrintToString(raw) + (cp1252 ? " as Windows-1252" : " as UTF-8"));
      PropertyText line;
      if (!decoder.Decode(raw, false, line)) continue;  // not UTF-8: read again as Windows-1252
      // "S=3DUMMARY:x" must give None before and after decoding, never Summary.
      EXPECT_EQ(EventKeyOf(line.text), EventKeyOf(raw));
      EXPECT_EQ(ZoneKeyOf(line.text), ZoneKeyOf(raw));
      EXPECT_EQ(BlockOf(line.text).kind, BlockOf(raw).kind);
    }
  }
}

// BlockOf drops blanks anywhere before matching, so " B E GIN : V ALARM " begins VALARM; the name
// is then matched as a prefix, so "END:VTIMEZONEX" ends VTIMEZONE. A parameter or extra keyword
// letters give Kind::None.
TEST(PropertyLine, BlockLinesAreReadWithoutTheirSpaces) {
  std::string buffer;
  Block b = BlockOf("BEGIN:VEVENT");
  EXPECT_TRUE(b.Begins("VEVENT"));
  EXPECT_FALSE(b.Ends("VEVENT"));
  EXPECT_EQ(b.Name(buffer), "VEVENT");
  b = BlockOf(" B E GIN : V ALARM ");
  EXPECT_EQ(b.kind, Block::Kind::Begin);
  EXPECT_TRUE(b.Begins("VALARM"));
  EXPECT_EQ(b.Name(buffer), "VALARM");
  EXPECT_TRUE(BlockOf("END:VTIMEZONEX").Ends("VTIMEZONE"));
  for (const std::string_view text : {"BEGINX:VEVENT", "BEGIN;X=1:VEVENT", "SUMMARY:BEGIN:X", ""})
    EXPECT_EQ(BlockOf(text).kind, Block::Kind::None) << text;
}

TEST(PropertyLine, ParametersAndWhereTheValueStarts) {
  // A bare QUOTED-PRINTABLE sets the flag, blanks around the CHARSET value are trimmed and TZID
  // loses its quotes.
  const std::string_view line = "DESCRIPTION;QUOTED-PRINTABLE; CHARSET=UTF-8 ;TZID=\"A:B\":value";
  const Params p = ParseParams(line);
  EXPECT_TRUE(p.quoted_printable);
  EXPECT_EQ(p.charset, "UTF-8");
  EXPECT_EQ(p.tzid, "A:B");  // a colon in quotes ends nothing
  EXPECT_EQ(line.substr(p.value), "value");
  EXPECT_EQ(ParseParams("X;TZID=\"Oslo\":v").tzid, "Oslo");
  EXPECT_EQ(ParseParams("X;ENCODING=quoted-printable:v").quoted_printable, true);
  // The value starts just past the first colon outside quotes: "SUMMARY" fills offsets 0 to 6 and
  // the colon is 7, so 8; with X="a:b" the closing quote is at 14 and the colon at 15, giving 16.
  EXPECT_EQ(ParseParams("SUMMARY:a:b").value, 8u);
  EXPECT_EQ(ParseParams("SUMMARY;X=\"a:b\":c").value, 16u);
  EXPECT_EQ(ParseParams("SUMMARY;X=\"a:b").value, std::string_view::npos);  // unclosed quote
  EXPECT_EQ(ParseParams("NO COLON").value, std::string_view::npos);
}

TEST(PropertyLine, DecodedLines) {
  LineDecoder decoder(false);
  PropertyText line;
  // text keeps the line as read, while value is trimmed.
  ASSERT_TRUE(decoder.Decode("SUMMARY: plain ", true, line));
  EXPECT_EQ(line.text, "SUMMARY: plain ");
  EXPECT_EQ(line.value, "plain");
  EXPECT_FALSE(line.soft_break);
  // Without a declared encoding =3D still decodes, and a trailing "=" stays in the value and sets
  // soft_break.
  ASSERT_TRUE(decoder.Decode("SUMMARY:a=3Db=", true, line));
  EXPECT_EQ(line.value, "a=b=");
  EXPECT_TRUE(line.soft_break);
  // The declared charset is converted to UTF-8: =E6 becomes C3 A6.
  ASSERT_TRUE(
      decoder.Decode("SUMMARY;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:=E6=00x", true, line));
  EXPECT_EQ(line.value, "\xC3\xA6x");  // the NUL is left out
  // A UTF-8 decoder rejects a raw non-UTF-8 byte when no charset is declared.
  EXPECT_FALSE(decoder.Decode("SUMMARY:\xE6", false, line));
  ASSERT_TRUE(decoder.Decode("DTSTART;TZID=\"Oslo\":20130105T120000", true, line));
  EXPECT_EQ(line.params.tzid, "Oslo");
  EXPECT_EQ(line.value, "20130105T120000");
  // IsText accepts such a byte in a value with a declared charset, but not in the property name.
  EXPECT_TRUE(decoder.IsText("SUMMARY;CHARSET=ISO-8859-1:\xE6", false));
  EXPECT_FALSE(decoder.IsText("SUMMARY\xE6:x", false));
}

// Lines used as they stand (a block line, one plain TZID) read as the
// parameter parser reads them, and so do the TZIDs it must read itself.
TEST(PropertyLine, LinesUsedAsTheyStandReadAsParsed) {
  const std::string lines[] = {
      "DTSTART;TZID=Europe/Oslo:20130105T120000",
      "DTEND;TZID= Oslo :20130105T120000",
      "DTSTART;tzid=Oslo:x",
      "DTSTART;TZID=Oslo;X=1:x",
      "DTSTART;TZID=:x",
      "DTSTART;TZID=\"a:b\":x",
      "DTSTART;TZID=Oslo",
      "DTSTART;TZID=Oslo\"x:y",
      "BEGIN:VEVENT",
      "END : VEVENT",
      "X-NAME;TZID=Oslo:v",
  };
  LineDecoder decoder(false);
  for (const std::string& raw : lines) {
    SCOPED_TRACE(raw);
    PropertyText line;
    // The key is set before Decode, as the reader sets it before decoding.
    line.key = EventKeyOf(raw);
    ASSERT_TRUE(decoder.Decode(raw, true, line));
    const Params parsed = ParseParams(raw);
    EXPECT_EQ(line.params.tzid, parsed.tzid);
    EXPECT_EQ(line.params.value, parsed.value);
    // With no value start the decoded value must be empty; otherwise it is the raw tail, trimmed.
    EXPECT_EQ(line.value, parsed.value == std::string_view::npos
                              ? std::string_view{}
                              : Trimmed(std::string_view(raw).substr(parsed.value)));
  }
}
