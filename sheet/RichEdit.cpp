#include "sheet/RichEdit.h"

#include <algorithm>
#include <iterator>

#include "classlib/Files.h"
#include "classlib/Utf8.h"
#include "sheet/Rtf.h"

namespace gui {
namespace {

int Units(std::string_view text) { return static_cast<int>(classlib::Utf16Length(text)); }

int Units(const TParagraph& paragraph) {
  int n = 0;
  for (const TTextRun& run : paragraph.Runs) n += Units(run.Text);
  return n;
}

// Appends a run, dropping empty text and joining it to an equal predecessor
// (a link only to the same link).
void AppendRun(std::vector<TTextRun>& runs, std::string_view text, TTextAttributes attributes,
               std::string_view link = {}) {
  if (text.empty()) return;
  if (!runs.empty() && runs.back().Attributes == attributes && runs.back().Link == link) {
    runs.back().Text += text;
    return;
  }
  // Most paragraphs hold a label and its value: room for both at once.
  if (runs.empty()) runs.reserve(2);
  runs.push_back({std::string(text), attributes, std::string(link)});
}

// Splits runs at a UTF-16 offset into the part before and the part after.
void SplitRuns(const std::vector<TTextRun>& runs, int offset, std::vector<TTextRun>& before,
               std::vector<TTextRun>& after) {
  for (const TTextRun& run : runs) {
    const int n = Units(run.Text);
    if (offset >= n) {
      AppendRun(before, run.Text, run.Attributes, run.Link);
    } else if (offset <= 0) {
      AppendRun(after, run.Text, run.Attributes, run.Link);
    } else {
      const std::string_view head = classlib::Utf16Copy(run.Text, 1, offset);
      AppendRun(before, head, run.Attributes, run.Link);
      AppendRun(after, std::string_view(run.Text).substr(head.size()), run.Attributes, run.Link);
    }
    offset -= n;
  }
}

// Calls on_piece for each part of the text cut at CR LF, CR and LF.
template <class OnPiece>
void ForEachPiece(std::string_view text, OnPiece&& on_piece) {
  // The next CR and the next LF, each searched for again only once passed.
  std::size_t cr = text.find('\r'), lf = text.find('\n');
  std::size_t start = 0;
  for (std::size_t i; (i = std::min(cr, lf)) != std::string_view::npos;) {
    on_piece(text.substr(start, i - start));
    if (i == cr && lf == i + 1) ++i;
    start = i + 1;
    if (cr < start) cr = text.find('\r', start);
    if (lf < start) lf = text.find('\n', start);
  }
  on_piece(text.substr(start));
}

// The text cut at CR LF, CR and LF.
std::vector<std::string_view> SplitAtBreaks(std::string_view text) {
  std::vector<std::string_view> pieces;
  ForEachPiece(text, [&pieces](std::string_view piece) { pieces.push_back(piece); });
  return pieces;
}

}  // namespace

std::string TParagraph::Text() const {
  std::string text;
  for (const TTextRun& run : Runs) text += run.Text;
  return text;
}

TRichEdit::TRichEdit(classlib::TComponent* AOwner) : classlib::TComponent(AOwner) { Clear(); }

void TRichEdit::SetFont(TFont Value) {
  Font = std::move(Value);
  Clear();
}

void TRichEdit::Clear() {
  paragraphs_.assign(1, TParagraph{{}, DefaultAttributes()});
  sel_start_ = 0;
  text_len_ = 0;
  sel_attributes_ = DefaultAttributes();
}

int TRichEdit::GetTextLen() const { return text_len_; }

std::size_t TRichEdit::ParagraphAt(int& offset) const {
  // Text is mostly appended: the end of the text is in the last paragraph.
  if (offset == text_len_) {
    offset = Units(paragraphs_.back());
    return paragraphs_.size() - 1;
  }
  std::size_t p = 0;
  for (int units; offset > (units = Units(paragraphs_[p])); ++p) offset -= units + 1;
  return p;
}

TTextAttributes TRichEdit::AttributesBefore(std::size_t paragraph, int offset) const {
  if (offset == 0) {
    if (paragraph > 0) return paragraphs_[paragraph - 1].Break;
    const auto& runs = paragraphs_[0].Runs;
    return runs.empty() ? paragraphs_[0].Break : runs.front().Attributes;
  }
  for (const TTextRun& run : paragraphs_[paragraph].Runs) {
    offset -= Units(run.Text);
    if (offset <= 0) return run.Attributes;
  }
  return paragraphs_[paragraph].Break;
}

void TRichEdit::SetSelStart(int Value) {
  sel_start_ = std::clamp(Value, 0, GetTextLen());
  int offset = sel_start_;
  const std::size_t p = ParagraphAt(offset);
  sel_attributes_ = AttributesBefore(p, offset);
}

void TRichEdit::SetSelText(std::string_view Text) {
  if (sel_start_ == text_len_) {
    // Text added at the end, as a sheet is built: the first piece extends
    // the last paragraph, each further one starts a new paragraph after it.
    const TTextAttributes old_break = paragraphs_.back().Break;
    int units = -1;
    ForEachPiece(Text, [&](std::string_view piece) {
      if (++units > 0) {
        paragraphs_.back().Break = sel_attributes_;
        paragraphs_.emplace_back();
      }
      AppendRun(paragraphs_.back().Runs, piece, sel_attributes_, sel_link_);
      units += Units(piece);
    });
    paragraphs_.back().Break = old_break;
    sel_start_ += units;
    text_len_ += units;
    return;
  }

  int offset = sel_start_;
  const std::size_t p = ParagraphAt(offset);
  std::vector<TTextRun> before, after;
  SplitRuns(paragraphs_[p].Runs, offset, before, after);
  const TTextAttributes old_break = paragraphs_[p].Break;
  const std::vector<std::string_view> pieces = SplitAtBreaks(Text);

  std::vector<TParagraph> inserted(pieces.size());
  inserted.front().Runs = std::move(before);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    AppendRun(inserted[i].Runs, pieces[i], sel_attributes_, sel_link_);
    inserted[i].Break = sel_attributes_;
  }
  for (TTextRun& run : after) AppendRun(inserted.back().Runs, run.Text, run.Attributes, run.Link);
  inserted.back().Break = old_break;

  // The first new paragraph takes the place of the one split; the rest follow it.
  paragraphs_[p] = std::move(inserted.front());
  paragraphs_.insert(paragraphs_.begin() + static_cast<std::ptrdiff_t>(p) + 1,
                     std::make_move_iterator(inserted.begin() + 1),
                     std::make_move_iterator(inserted.end()));
  int units = static_cast<int>(pieces.size()) - 1;
  for (std::string_view piece : pieces) units += Units(piece);
  sel_start_ += units;
  text_len_ += units;
}

void TRichEdit::SetSelLink(std::string_view Text, std::string_view Url) {
  // A link never holds a paragraph break: its pieces would each link alone.
  std::string text(Text);
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  sel_link_ = Url;
  SetSelText(text);
  sel_link_.clear();
}

void TRichEdit::AddPageBreak() {
  SetSelStart(GetTextLen());
  if (!paragraphs_.back().Runs.empty()) SetSelText("\r\n");
  paragraphs_.back().PageBreak = true;
  SetSelText("\r\n");
}

void TRichEdit::SetParagraphs(std::vector<TParagraph> Value) {
  if (Value.empty()) {
    Clear();
    return;
  }
  paragraphs_ = std::move(Value);
  text_len_ = static_cast<int>(paragraphs_.size()) - 1;
  for (const TParagraph& p : paragraphs_) text_len_ += Units(p);
  SetSelStart(text_len_);
}

void TRichEdit::TakeParagraphs(std::vector<TParagraph>& out) {
  out.clear();
  if (paragraphs_.size() <= 2) return;
  const auto kept = paragraphs_.end() - 2;
  int units = 0;
  for (auto p = paragraphs_.begin(); p != kept; ++p) units += Units(*p) + 1;
  out.assign(std::make_move_iterator(paragraphs_.begin()), std::make_move_iterator(kept));
  paragraphs_.erase(paragraphs_.begin(), kept);
  text_len_ -= units;
  sel_start_ = std::max(sel_start_ - units, 0);
}

int TRichEditLines::Count() const {
  const auto& paragraphs = owner_.Paragraphs();
  const bool last_empty = paragraphs.back().Runs.empty();
  return static_cast<int>(paragraphs.size()) - (last_empty ? 1 : 0);
}

std::string TRichEditLines::Strings(int Index) const {
  if (Index < 0 || Index >= Count()) return {};
  return owner_.Paragraphs()[static_cast<std::size_t>(Index)].Text();
}

void TRichEditLines::Add(std::string_view S) {
  owner_.SetSelStart(owner_.GetTextLen());
  if (!owner_.Paragraphs().back().Runs.empty()) owner_.SetSelText("\r\n");
  // At the end of the text, S and its break one after the other are S with
  // its break.
  owner_.SetSelText(S);
  owner_.SetSelText("\r\n");
}

std::string TRichEditLines::Text() const {
  std::string text;
  for (int i = 0; i < Count(); ++i) text += Strings(i) + "\n";
  return text;
}

void TRichEditLines::SaveToFile(const std::string& FileName) const {
  classlib::SaveFileAtomic(FileName, [this](const classlib::TWriteSink& write) {
    const std::span<const TParagraph> paragraphs(owner_.Paragraphs());
    TRtfWriter rtf(owner_.Font.Name);
    for (std::size_t p = 0; p + 1 < paragraphs.size(); ++p) {
      rtf.Add(paragraphs.subspan(p, 1));
      rtf.Flush(write);
    }
    rtf.End(paragraphs.last(1));
    rtf.Flush(write, /*all=*/true);
  });
}

}  // namespace gui
