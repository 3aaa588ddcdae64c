// The Windows command line split into parameters.
#include "gui/CommandLine.h"

#include <gtest/gtest.h>

namespace gui {
namespace {

TEST(SplitWindowsCommandLine, BlanksSeparateAndQuotesGroup) {
  using Params = std::vector<std::string>;
  const struct {
    const char* line;
    Params params;
  } cases[] = {
      {"evlora.exe", {"evlora.exe"}},
      {"\"C:\\Program Files\\Evlora\\evlora.exe\" -Quiet:Yes",
       {"C:\\Program Files\\Evlora\\evlora.exe", "-Quiet:Yes"}},
      {"evlora.exe \"-From:C:\\My Documents\\test.ics\" -To:out.rtf",
       {"evlora.exe", "-From:C:\\My Documents\\test.ics", "-To:out.rtf"}},
      {"evlora.exe -From:\"C:\\My Documents\\test.ics\"",
       {"evlora.exe", "-From:C:\\My Documents\\test.ics"}},
      // Unquoted, the blank separates: the bare form joins them again.
      {"evlora.exe C:\\My Documents\\test.ics", {"evlora.exe", "C:\\My", "Documents\\test.ics"}},
      // Tabs and other controls separate too; runs of them count once.
      {"evlora.exe\t a\x01\x1f"
       "b   c ",
       {"evlora.exe", "a", "b", "c"}},
      // No escape character: a backslash before a quote stays, the quote
      // still opens a stretch.
      {"evlora.exe -From:C:\\dir\\\" x\"", {"evlora.exe", "-From:C:\\dir\\ x"}},
      {"evlora.exe -From:\xE4\xBC\x9A\xE8\xAD\xB0.ics",
       {"evlora.exe", "-From:\xE4\xBC\x9A\xE8\xAD\xB0.ics"}},
      {"evlora.exe \"\" x", {"evlora.exe", "", "x"}},
      {"  ", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(SplitWindowsCommandLine(c.line), c.params);
  }
}

}  // namespace
}  // namespace gui
