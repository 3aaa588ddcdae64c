// The command line as Windows hands it to a program: one text, split here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gui {

// The parameters of a Windows command line (UTF-8), the program's own name
// first: outside double quotes every character up to U+0020 separates
// parameters; a double quote opens or closes a quoted stretch, in which
// blanks belong to the parameter; the quotes themselves are dropped, and
// there is no escape character ("a\"b" is a\b).
std::vector<std::string> SplitWindowsCommandLine(std::string_view command_line);

}  // namespace gui
