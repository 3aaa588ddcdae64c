// A form as the plain data of the window module's interface (gui/QtAbi.h).
#pragma once

#include <vector>

#include "gui/Forms.h"
#include "gui/QtAbi.h"

namespace gui {

// The form's plain-data view; owns the arrays the pointers point into and
// borrows the texts of the form, which must outlive it.
struct TQtFormData {
  std::vector<std::vector<EvloraRun>> runs;
  std::vector<std::vector<EvloraParagraph>> paragraphs;
  std::vector<EvloraRichEdit> controls;
  EvloraForm form{};

  explicit TQtFormData(const TForm& source) {
    for (const TRichEdit* control : source.Controls()) {
      std::vector<EvloraParagraph>& ps = paragraphs.emplace_back();
      for (const TParagraph& p : control->Paragraphs()) {
        std::vector<EvloraRun>& rs = runs.emplace_back();
        for (const TTextRun& r : p.Runs) {
          rs.push_back({r.Text.c_str(), r.Attributes.Size, r.Attributes.Style});
        }
        ps.push_back({rs.data(), static_cast<int>(rs.size()), p.Break.Size, p.Break.Style});
      }
      controls.push_back({control->Left, control->Top, control->Width, control->Height,
                          control->Anchors, control->Font.Name.c_str(), control->Font.Size,
                          control->ReadOnly, control->WordWrap, control->ScrollBars ? 3 : 0,
                          ps.data(), static_cast<int>(ps.size())});
    }
    form = {source.Caption.c_str(),   source.ClientWidth,
            source.ClientHeight,      source.Sizeable,
            source.Font.Name.c_str(), source.Font.Size,
            controls.data(),          static_cast<int>(controls.size())};
  }
};

}  // namespace gui
