/*
 * Tests the XML form of a calendar's VTIMEZONE. ToXml writes a fixed list of elements under
 * vcardcollection/timezone, escaping the text. LoadFromXml reads them back from any element named
 * vtimezone, matched by local name and case. The tests cover how strictly integers are read, and
 * what is still stored after a value fails to convert or the XML does not parse.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "vCal/vCal.h"

using namespace vcal;

// A zone nobody has set writes every text empty and every offset as 0. Each DTSTART comes out as
// 18991230T000000, the date an unset TDateTime writes as. The output ends with CRLF.
TEST(TimeZoneXml, ToXmlOfANewZone) {
  TvCalendar cal(nullptr);
  EXPECT_EQ(cal.vTimeZone().ToXml(),
            "<vcardcollection><timezone><id></id><dloffsetfrom>0</dloffsetfrom>"
            "<dldtstart>18991230T000000</dldtstart><dloffsetto>0</dloffsetto><dlname></dlname>"
            "<url></url><soffsetfrom>0</soffsetfrom><sdtstart>18991230T000000</sdtstart>"
            "<soffsetto>0</soffsetto><sname></sname></timezone></vcardcollection>\r\n");
}

TEST(TimeZoneXml, ToXmlRoundTripsThroughLoadFromXml) {
  TvCalendar cal(nullptr);
  TvTimeZone& z = cal.vTimeZone();
  z.SetID("W. Europe <&> \"Time\"");
  z.SetURL("http://tz/?a=1&b=2");
  // A negative offset and dates in 1601 check that numbers keep their sign and that old dates
  // survive both directions.
  z.Daylight().SetOffsetFrom(-60);
  z.Daylight().SetDTStart(classlib::EncodeDate(1601, 3, 25) + classlib::EncodeTime(2, 0, 0));
  z.Daylight().SetOffsetTo(120);
  z.Daylight().SetName("Sommertid");
  z.Standard().SetOffsetFrom(120);
  z.Standard().SetDTStart(classlib::EncodeDate(1601, 10, 28) + classlib::EncodeTime(3, 0, 0));
  z.Standard().SetOffsetTo(60);
  // A non-ASCII name must come back byte for byte.
  z.Standard().SetName("Normaltid ø");
  const std::string xml = z.ToXml();
  EXPECT_NE(xml.find("<dloffsetfrom>-60</dloffsetfrom>"), std::string::npos);
  // The ID's <, & and > must appear as entities, or the XML would not parse when loaded again.
  EXPECT_NE(xml.find("&lt;&amp;&gt;"), std::string::npos);

  TvCalendar other(nullptr);
  // A name stored before loading shows that LoadFromXml replaces what it finds in the XML.
  other.vTimeZone().Standard().SetName("overwritten");
  other.vTimeZone().LoadFromXml(xml);
  const TvTimeZone& b = other.vTimeZone();
  EXPECT_EQ(b.ID(), z.ID());
  EXPECT_EQ(b.URL(), z.URL());
  EXPECT_EQ(b.Daylight().OffsetFrom(), -60);
  EXPECT_DOUBLE_EQ(b.Daylight().DTStart(), z.Daylight().DTStart());
  EXPECT_EQ(b.Daylight().OffsetTo(), 120);
  EXPECT_EQ(b.Daylight().Name(), "Sommertid");
  EXPECT_EQ(b.Standard().OffsetFrom(), 120);
  EXPECT_DOUBLE_EQ(b.Standard().DTStart(), z.Standard().DTStart());
  EXPECT_EQ(b.Standard().OffsetTo(), 60);
  EXPECT_EQ(b.Standard().Name(), "Normaltid ø");

  // Loading a new zone's XML over an ID set before shows that an empty element is read and stored,
  // not skipped.
  TvCalendar empty(nullptr);
  empty.vTimeZone().SetID("set");
  empty.vTimeZone().LoadFromXml(TvCalendar(nullptr).vTimeZone().ToXml());
  EXPECT_EQ(empty.vTimeZone().ID(), "");  // an empty element reads as the empty text
}

TEST(TimeZoneXml, LoadMatchesByLocalNameWithCase) {
  TvCalendar cal(nullptr);
  TvTimeZone& z = cal.vTimeZone();
  // Matching runs by local name with case, and a later vtimezone overrides an earlier one. The
  // sname ends as B, not A, and the uppercase VTIMEZONE and the element named other are not read.
  // ID stays empty because the element is spelled ID. The prefixed p:vtimezone is read. Here URL
  // comes from dlurl.
  z.LoadFromXml(
      "<any><vtimezone><sname>A</sname><dlurl>u1</dlurl><url>ignored</url></vtimezone>"
      "<other><sname>no</sname></other>"
      "<vtimezone><sname>B</sname><ID>caps</ID><!-- c --><soffsetto> -$10</soffsetto></vtimezone>"
      "<VTIMEZONE><sname>caps</sname></VTIMEZONE>"
      "<p:vtimezone "
      "xmlns:p=\"urn:x\"><p:dlname>prefixed</p:dlname><dloffsetto>0x7FFFFFFF</dloffsetto>"
      "</p:vtimezone></any>");
  EXPECT_EQ(z.Standard().Name(), "B");
  EXPECT_EQ(z.URL(), "u1");
  EXPECT_EQ(z.ID(), "");
  // " -$10" reads as -16: leading spaces are allowed, '$' marks hex, and 0x10 is 16.
  EXPECT_EQ(z.Standard().OffsetTo(), -16);
  EXPECT_EQ(z.Daylight().Name(), "prefixed");
  // 0x7FFFFFFF, the largest 32-bit value, is accepted.
  EXPECT_EQ(z.Daylight().OffsetTo(), 2147483647);

  // A value element whose first child is an element holds the empty text:
  // fine for a text, not a number.
  z.LoadFromXml("<r><vtimezone><id><b>bold</b>tail</id></vtimezone></r>");
  EXPECT_EQ(z.ID(), "");
  // The message quotes the empty text that was found, so the child element's text is never used.
  EXPECT_THROW_MSG(z.LoadFromXml("<r><vtimezone><soffsetto><b>1</b></soffsetto></vtimezone></r>"),
                   classlib::EConvertError, "'' is not a valid integer value");
}

TEST(TimeZoneXml, IntegerTextIsStrict) {
  struct Case {
    const char* text;
    bool ok;
    // Each case is placed in soffsetfrom. ok says whether loading succeeds, and value is the
    // offset stored when it does.
    std::int32_t value;
  } cases[] = {{"12", true, 12},
               {"  -7", true, -7},
               {"+3", true, 3},
               {"$FFFFFFFF", true, -1},
               {"0x0000000010", true, 16},
               {"-2147483648", true, INT32_MIN},
               {"2147483648", false, 0},
               {"12a", false, 0},
               {"12 ", false, 0},
               {"", false, 0},
               {"-", false, 0},
               {"$", false, 0},
               {"$100000000", false, 0},
               {"1.5", false, 0},
               {"\t1", false, 0}};
  // "$FFFFFFFF" is read as a 32-bit pattern, giving -1. "$100000000" needs 33 bits and fails.
  // Leading zeros past eight digits are fine, and "-2147483648" fits while "2147483648" does not.
  // Leading spaces pass, but a tab or a trailing space fails.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TvCalendar cal(nullptr);
    const std::string xml =
        std::string("<r><vtimezone><soffsetfrom>") + c.text + "</soffsetfrom></vtimezone></r>";
    if (c.ok) {
      cal.vTimeZone().LoadFromXml(xml);
      EXPECT_EQ(cal.vTimeZone().Standard().OffsetFrom(), c.value);
    } else {
      EXPECT_THROW_MSG(cal.vTimeZone().LoadFromXml(xml), classlib::EConvertError,
                       std::string("'") + c.text + "' is not a valid integer value");
    }
  }
}

// Elements are stored as they are read. So an error keeps the values before it and never reaches
// the ones after it.
TEST(TimeZoneXml, FailuresKeepWhatWasStoredBefore) {
  TvCalendar cal(nullptr);
  TvTimeZone& z = cal.vTimeZone();
  EXPECT_THROW_MSG(z.LoadFromXml("<r><vtimezone><id>first</id><soffsetto>12a</soffsetto>"
                                 "<sname>never</sname></vtimezone></r>"),
                   classlib::EConvertError, "'12a' is not a valid integer value");
  // id came before the bad soffsetto and stays stored.
  EXPECT_EQ(z.ID(), "first");
  // sname came after the failure, so it was never read.
  EXPECT_EQ(z.Standard().Name(), "");
  // Month 13 cannot be encoded as a date.
  EXPECT_THROW_MSG(z.LoadFromXml("<r><vtimezone><sdtstart>20131301</sdtstart></vtimezone></r>"),
                   classlib::EConvertError, "Invalid argument to date encode");
  // An empty sdtstart fails the same way, unlike an empty text element.
  EXPECT_THROW_MSG(z.LoadFromXml("<r><vtimezone><sdtstart/></vtimezone></r>"),
                   classlib::EConvertError, "Invalid argument to date encode");
}

// A parse error is raised before anything is stored.
TEST(TimeZoneXml, ParseErrorsStoreNothing) {
  TvCalendar cal(nullptr);
  TvTimeZone& z = cal.vTimeZone();
  z.SetID("kept");
  try {
    z.LoadFromXml("<r>\n<vtimezone><id>x</id></vtimezone>\n<broken attr=></r>");
    FAIL() << "no error";
  } catch (const EXmlParseError& e) {
    const std::string m = e.what();
    // The message gives the line number and that line's text. In the input, the break in the XML
    // is on its third line.
    EXPECT_NE(m.find("\nLine: 3\n<broken attr=></r>"), std::string::npos) << m;
  }
  EXPECT_EQ(z.ID(), "kept");
  // Input with no root element fails even when it holds only spaces or a comment.
  for (const char* no_root : {"", "   ", "<!-- only a comment -->"}) {
    EXPECT_THROW(z.LoadFromXml(no_root), EXmlParseError) << no_root;
  }
  // External entities are never resolved: the reference stays as text.
  z.LoadFromXml(
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
      "<r><vtimezone><id>&x;</id></vtimezone></r>");
  // The ID holds the entity reference exactly as written.
  EXPECT_EQ(z.ID(), "&x;");
}
