// The rich-text control as a document model: paragraphs of runs that carry a
// size in points and a style, a caret with the attributes of the next
// insertion, and the line list through which text is appended and the whole
// content is saved as RTF. Backends only display this model. It is the
// event sheet's document, so it lives with the conversion; it keeps the GUI
// library's names (namespace gui, TRichEdit) because the main window shows it
// as its rich-text control RichEdit1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/Persistent.h"

namespace gui {

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;  // a set of TFontStyle bits; 0 is regular

struct TFont {
  std::string Name = "Tahoma";
  int Size = 8;  // points
};

// What a run of text looks like. The font name is the control's.
struct TTextAttributes {
  int Size = 8;  // points
  TFontStyles Style = 0;
  bool operator==(const TTextAttributes&) const = default;
};

struct TTextRun {
  std::string Text;  // UTF-8, never holds a paragraph break
  TTextAttributes Attributes;
  // The address the run links to (an RTF HYPERLINK field); empty for text.
  std::string Link{};
};

// One paragraph: its runs (adjacent runs differ in attributes) and the
// attributes of its paragraph break, which may begin a new page.
struct TParagraph {
  std::vector<TTextRun> Runs;
  TTextAttributes Break;
  bool PageBreak = false;  // RTF \page instead of \par; an empty line on screen
  [[nodiscard]] std::string Text() const;
};

enum TAnchorKind : std::uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = std::uint8_t;

enum TScrollStyle : std::uint8_t { ssNone = 0, ssHorizontal = 1, ssVertical = 2, ssBoth = 3 };

class TRichEdit;

// The control's content as lines, one per paragraph.
class TRichEditLines {
 public:
  explicit TRichEditLines(TRichEdit& owner) : owner_(owner) {}

  // Paragraphs, not counting an empty last one.
  [[nodiscard]] int Count() const;
  // The plain text of paragraph Index (0-based).
  [[nodiscard]] std::string Strings(int Index) const;
  [[nodiscard]] std::string operator[](int Index) const { return Strings(Index); }
  // Appends S and a paragraph break at the end of the text (after a break of
  // its own when the last line is not empty); the caret ends behind them.
  void Add(std::string_view S);
  // Every line followed by "\n".
  [[nodiscard]] std::string Text() const;
  // Writes the whole content as RTF, replacing the file only once all of it
  // is written (classlib::SaveFileAtomic). Throws EFCreateError on failure.
  void SaveToFile(const std::string& FileName) const;

 private:
  TRichEdit& owner_;
};

class TRichEdit : public classlib::TComponent {
 public:
  explicit TRichEdit(classlib::TComponent* AOwner);
  TRichEdit(const TRichEdit&) = delete;
  TRichEdit& operator=(const TRichEdit&) = delete;
  [[nodiscard]] std::string ClassName() const override { return "TRichEdit"; }

  // Design-time settings, read by the backends.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  TAnchors Anchors = akLeft | akTop;
  TScrollStyle ScrollBars = ssNone;  // shown when the text does not fit
  bool ReadOnly = false;
  bool WordWrap = true;
  // The control's font: the default attributes of text after Clear.
  TFont Font;
  void SetFont(TFont Value);

  // Removes all text; the caret goes to 0 with the font's attributes.
  void Clear();
  // Characters in the text, counted in UTF-16 units; a paragraph break is one.
  [[nodiscard]] int GetTextLen() const;
  [[nodiscard]] int SelStart() const noexcept { return sel_start_; }
  // Puts the caret at Value (clamped to the text); the insertion attributes
  // become those of the character before it.
  void SetSelStart(int Value);
  // The attributes that the next insertion at the caret carries.
  [[nodiscard]] TTextAttributes& SelAttributes() noexcept { return sel_attributes_; }
  // Inserts Text at the caret with SelAttributes; CR LF, CR and LF become
  // paragraph breaks. The caret ends behind the inserted text.
  void SetSelText(std::string_view Text);

  // Inserts Text at the caret as SetSelText does, as one link to Url: a
  // run of its own that joins no other. The caller makes sure that Url is
  // one to follow.
  void SetSelLink(std::string_view Text, std::string_view Url);

  // Appends a page break at the end of the text: an empty paragraph (after
  // a break of its own when the last one is not empty) whose break begins a
  // new page. The caret ends behind it.
  void AddPageBreak();
  // Makes room for `count` paragraphs in all, so that a long text built at
  // the end is not moved to larger storage as it grows.
  void ReserveParagraphs(std::size_t count) { paragraphs_.reserve(count); }
  // Moves every paragraph but the last two into `out` (replacing what it
  // held): the text then begins with those two, and the caret keeps its
  // place in them (a caret before them goes to the start). Inserting at the
  // end reads no paragraph before them, so a long text built at the end can
  // be written out and let go of as it grows.
  void TakeParagraphs(std::vector<TParagraph>& out);
  // Replaces the whole content, as a backend hands back the text the user
  // edited; an empty list gives an empty control. The caret goes to the end.
  void SetParagraphs(std::vector<TParagraph> Value);

  [[nodiscard]] TRichEditLines& Lines() noexcept { return lines_; }
  [[nodiscard]] const TRichEditLines& Lines() const noexcept { return lines_; }
  // The content; never empty (an empty control holds one empty paragraph).
  [[nodiscard]] const std::vector<TParagraph>& Paragraphs() const noexcept { return paragraphs_; }

 private:
  [[nodiscard]] TTextAttributes DefaultAttributes() const { return {Font.Size, 0}; }
  [[nodiscard]] TTextAttributes AttributesBefore(std::size_t paragraph, int offset) const;
  // The paragraph that holds text position offset; offset becomes the
  // position within it.
  std::size_t ParagraphAt(int& offset) const;

  std::vector<TParagraph> paragraphs_;
  std::string sel_link_;  // the link of the text being inserted
  int sel_start_ = 0;
  int text_len_ = 0;  // GetTextLen, kept as text is inserted
  TTextAttributes sel_attributes_;
  TRichEditLines lines_{*this};
};

}  // namespace gui
