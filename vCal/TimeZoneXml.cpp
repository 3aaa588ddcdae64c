// The XML form of a time zone, on pugixml. pugixml never resolves external
// entities, so no document can make the loader read a file or the network.

#include <pugixml.hpp>

#include <array>
#include <climits>
#include <cstring>

#include "classlib/Exceptions.h"
#include "classlib/Lines.h"
#include "classlib/Utf8.h"
#include "vCal/Calendar.h"
#include "vCal/Codecs.h"
#include "vCal/CodecsInternal.h"
#include "vCal/XmlError.h"

namespace vcal {
namespace {

std::string_view LocalName(const pugi::xml_node& node) noexcept {
  std::string_view name = node.name();
  if (const auto colon = name.rfind(':'); colon != std::string_view::npos)
    name.remove_prefix(colon + 1);
  return name;
}

// Integer text of the XML form: leading spaces, one optional sign, then
// decimal digits within the 32-bit range or a "$", "x", "X", "0x", "0X"
// prefix and at most eight significant hexadecimal digits (a 32-bit
// pattern). Nothing may follow.
std::int32_t XmlToInt(std::string_view text) {
  const auto fail = [text] {
    throw classlib::EConvertError(classlib::msg::NotAValidInteger(text));
  };
  const auto [negative, hex, digits] = SplitIntegerText(text);
  if (digits.empty()) fail();
  std::uint64_t value = 0;
  int significant = 0;
  for (const char c : digits) {
    const int d = DigitValue(c, hex);
    if (d < 0) fail();
    if (value != 0 || d != 0) ++significant;
    value = value * (hex ? 16 : 10) + static_cast<unsigned>(d);
    if (hex ? significant > 8 : value > 2147483648ull) fail();
  }
  if (hex) {
    const auto pattern = static_cast<std::uint32_t>(value);
    return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
  }
  if (!negative && value > INT32_MAX) fail();
  return negative ? static_cast<std::int32_t>(0 - value) : static_cast<std::int32_t>(value);
}

// The text of a value element: its first child's text, or the empty text
// when it has no content (or its first child is an element).
std::string_view ValueText(const pugi::xml_node& element) noexcept {
  const pugi::xml_node first = element.first_child();
  if (first.type() == pugi::node_pcdata || first.type() == pugi::node_cdata) return first.value();
  return {};
}

// The parser's error as "reason", line break, "Line: n", line break, and at
// most the first 40 characters of the source line the error is on.
[[noreturn]] void ThrowParseError(std::string_view xml, const pugi::xml_parse_result& result) {
  const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, result.offset));
  const std::size_t at = std::min(offset, xml.size());
  const std::size_t line_start = xml.rfind('\n', at == 0 ? 0 : at - 1);
  const std::size_t begin = (line_start == std::string_view::npos || at == 0) ? 0 : line_start + 1;
  std::size_t end = xml.find_first_of("\r\n", begin);
  if (end == std::string_view::npos) end = xml.size();
  long long line = 1;
  for (std::size_t i = 0; i < begin; ++i) line += xml[i] == '\n';
  std::string message = result.description();
  message.append("\nLine: ").append(std::to_string(line)).append("\n");
  message.append(classlib::Utf16Copy(xml.substr(begin, end - begin), 1, 40));
  throw EXmlParseError(message);
}

struct StringWriter final : pugi::xml_writer {
  std::string text;
  void write(const void* data, std::size_t size) override {
    text.append(static_cast<const char*>(data), size);
  }
};

}  // namespace

std::string TvTimeZone::ToXml() const {
  pugi::xml_document doc;
  pugi::xml_node zone = doc.append_child("vcardcollection").append_child("timezone");
  const auto add = [&zone](const char* name, const std::string& value) {
    zone.append_child(name).append_child(pugi::node_pcdata).set_value(value.c_str());
  };
  add("id", FID);
  add("dloffsetfrom", std::to_string(FDayLight.OffsetFrom()));
  add("dldtstart", DateTimeToVDate(FDayLight.DTStart()));
  add("dloffsetto", std::to_string(FDayLight.OffsetTo()));
  add("dlname", FDayLight.Name());
  add("url", FURL);
  add("soffsetfrom", std::to_string(FStandard.OffsetFrom()));
  add("sdtstart", DateTimeToVDate(FStandard.DTStart()));
  add("soffsetto", std::to_string(FStandard.OffsetTo()));
  add("sname", FStandard.Name());

  StringWriter writer;
  doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  std::string out;
  out.reserve(writer.text.size() + 2);
  classlib::ForEachLine(writer.text,
                        [&out](std::string_view line) { out.append(line).append("\r\n"); });
  return out;
}

void TvTimeZone::LoadFromXml(std::string_view XMLData) {
  pugi::xml_document doc;
  const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
  const pugi::xml_parse_result result =
      doc.load_buffer(XMLData.data(), XMLData.size(), options, pugi::encoding_utf8);
  if (!result) ThrowParseError(XMLData, result);
  const pugi::xml_node root = doc.document_element();
  if (!root) {
    pugi::xml_parse_result none;
    none.status = pugi::status_no_document_element;
    none.offset = static_cast<std::ptrdiff_t>(XMLData.size());
    ThrowParseError(XMLData, none);
  }
  for (const pugi::xml_node& container : root.children()) {
    const std::string_view kind = LocalName(container);
    const bool own_form = kind == "timezone";  // what ToXml writes
    if (kind != "vtimezone" && !own_form) continue;
    for (const pugi::xml_node& value : container.children()) {
      const std::string_view name = LocalName(value);
      if (value.type() != pugi::node_element) continue;
      const std::string_view text = ValueText(value);
      if (name == "id") {
        FID = text;
      } else if (name == "dloffsetfrom") {
        FDayLight.SetOffsetFrom(XmlToInt(text));
      } else if (name == "dldtstart") {
        FDayLight.SetDTStart(VDateToDateTime(text));
      } else if (name == "dloffsetto") {
        FDayLight.SetOffsetTo(XmlToInt(text));
      } else if (name == "dlname") {
        FDayLight.SetName(text);
      } else if (name == "dlurl" || (own_form && name == "url")) {
        FURL = text;
      } else if (name == "soffsetfrom") {
        FStandard.SetOffsetFrom(XmlToInt(text));
      } else if (name == "sdtstart") {
        FStandard.SetDTStart(VDateToDateTime(text));
      } else if (name == "soffsetto") {
        FStandard.SetOffsetTo(XmlToInt(text));
      } else if (name == "sname") {
        FStandard.SetName(text);
      }
    }
  }
}

}  // namespace vcal
