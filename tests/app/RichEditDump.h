// The rich-text control's content as text, for comparing in tests.
#pragma once

#include <string>
#include <vector>

#include "sheet/RichEdit.h"

// One string per paragraph: each run as "[text|size|style]", then " /" and
// the size of the paragraph break.
inline std::vector<std::string> Dump(const gui::TRichEdit& edit) {
  std::vector<std::string> out;
  for (const gui::TParagraph& p : edit.Paragraphs()) {
    std::string line;
    for (const gui::TTextRun& r : p.Runs) {
      line += "[" + r.Text + "|" + std::to_string(r.Attributes.Size) + "|" +
              std::to_string(r.Attributes.Style) + "]";
    }
    out.push_back(line + " /" + std::to_string(p.Break.Size));
  }
  return out;
}
