// A form as the plain data of the window module's interface (gui/QtAbi.h).
#pragma once

#include <functional>
#include <vector>

#include "gui/Forms.h"
#include "gui/QtAbi.h"

namespace gui {

// The form's plain-data view; owns the arrays the pointers point into and
// borrows the texts of the form, which must outlive it.
struct TQtFormData {
  // One run array per paragraph across all controls. Each EvloraParagraph keeps data() of its
  // inner vector, which survives the outer vector's reallocation because moving a vector keeps its
  // buffer.
  std::vector<std::vector<EvloraRun>> runs;
  std::vector<std::vector<EvloraParagraph>> paragraphs;
  std::vector<EvloraRichEdit> controls;
  std::vector<std::vector<EvloraMenuItem>> items;
  std::vector<EvloraMenu> menus;
  // Item ids are positions in this list, numbered across all menus in order. Two menus of 3 and 2
  // items get ids 0–2 and 3–4, and Command looks the action up by that id.
  std::vector<std::function<void()>> actions;  // by menu item id
  // Its pointers refer into this object's own vectors and the source's strings. A copy would still
  // point into the original.
  EvloraForm form{};

  explicit TQtFormData(const TForm& source) {
    for (const TRichEdit* control : source.Controls()) {
      std::vector<EvloraParagraph>& ps = paragraphs.emplace_back();
      for (const TParagraph& p : control->Paragraphs()) {
        std::vector<EvloraRun>& rs = runs.emplace_back();
        for (const TTextRun& r : p.Runs) {
          rs.push_back({r.Text.c_str(), r.Attributes.Size, r.Attributes.Style, r.Link.c_str()});
        }
        // Pushed only after rs is complete, so rs.data() and the count describe the final array.
        ps.push_back({rs.data(), static_cast<int>(rs.size()), p.Break.Size, p.Break.Style,
                      p.PageBreak ? 1 : 0});
      }
      controls.push_back({control->Left, control->Top, control->Width, control->Height,
                          control->Anchors, control->Font.Name.c_str(), control->Font.Size,
                          control->ReadOnly, control->WordWrap, control->ScrollBars, ps.data(),
                          static_cast<int>(ps.size())});
    }
    for (const TMenu& menu : source.Menus) {
      std::vector<EvloraMenuItem>& is = items.emplace_back();
      for (const TMenuItem& item : menu.Items) {
        is.push_back(
            {item.Caption.c_str(), item.ShortCut.c_str(), static_cast<int>(actions.size())});
        // OnClick is copied, so an action stays callable after the menus are rebuilt.
        actions.push_back(item.OnClick);
      }
    }
    // Menus are linked in a second pass, after every item list is complete.
    for (std::size_t m = 0; m < source.Menus.size(); ++m) {
      menus.push_back(
          {source.Menus[m].Caption.c_str(), items[m].data(), static_cast<int>(items[m].size())});
    }
    // Filled last, once the controls and menus arrays no longer change.
    form = {source.Caption.c_str(),
            source.ClientWidth,
            source.ClientHeight,
            source.Sizeable,
            source.Font.Name.c_str(),
            source.Font.Size,
            controls.data(),
            static_cast<int>(controls.size()),
            menus.data(),
            static_cast<int>(menus.size()),
            source.StatusBar,
            source.StatusText.c_str(),
            source.Modified,
            source.ContentVersion};
  }
};

// Paragraphs handed back by the window as the document model holds them:
// empty runs left out, adjacent runs of equal attributes joined.
inline std::vector<TParagraph> ParagraphsFromQt(const EvloraParagraph* paragraphs, int count) {
  std::vector<TParagraph> result;
  for (int p = 0; p < count; ++p) {
    const EvloraParagraph& source = paragraphs[p];
    TParagraph& paragraph = result.emplace_back();
    paragraph.Break = {source.break_size_pt, static_cast<TFontStyles>(source.break_style)};
    paragraph.PageBreak = source.page_break != 0;
    for (int r = 0; r < source.run_count; ++r) {
      const EvloraRun& run = source.runs[r];
      const TTextAttributes attributes{run.size_pt, static_cast<TFontStyles>(run.style)};
      // Empty runs are dropped before the join test, so the runs on either side of one can merge.
      if (run.text[0] == '\0') continue;
      // A null link counts as empty, so it compares equal to a plain text run.
      const char* link = run.link ? run.link : "";
      // Example: "Ab" and "c", both bold at 10 pt without a link, become one run "Abc".
      if (!paragraph.Runs.empty() && paragraph.Runs.back().Attributes == attributes &&
          paragraph.Runs.back().Link == link) {
        paragraph.Runs.back().Text += run.text;
      } else {
        paragraph.Runs.push_back({run.text, attributes, link});
      }
    }
  }
  return result;
}

}  // namespace gui
