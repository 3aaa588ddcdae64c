#include "gui/CommandLine.h"

namespace gui {

std::vector<std::string> SplitWindowsCommandLine(std::string_view command_line) {
  std::vector<std::string> params;
  std::string param;
  bool in_param = false, quoted = false;
  // Characters up to U+0020 and the double quote are single bytes in UTF-8,
  // so the text is split byte by byte.
  for (const char c : command_line) {
    if (c == '"') {
      quoted = !quoted;
      in_param = true;
    } else if (static_cast<unsigned char>(c) <= 0x20 && !quoted) {
      if (in_param) params.push_back(std::move(param));
      param.clear();
      in_param = false;
    } else {
      param += c;
      in_param = true;
    }
  }
  if (in_param) params.push_back(std::move(param));
  return params;
}

}  // namespace gui
