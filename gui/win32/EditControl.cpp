#include "gui/win32/EditControl.h"

#include <richedit.h>

#include <algorithm>
#include <optional>

#include "classlib/Utf8.h"
#include "gui/RichTextReader.h"
#include "sheet/Rtf.h"

namespace gui {
namespace {

// Hands the RTF bytes to EM_STREAMIN piece by piece.
struct TRtfSource {
  const std::string& Bytes;
  std::size_t Offset = 0;
};

DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* read) {
  auto* source = reinterpret_cast<TRtfSource*>(cookie);
  const std::size_t n =
      std::min(static_cast<std::size_t>(size), source->Bytes.size() - source->Offset);
  std::copy_n(source->Bytes.data() + source->Offset, n, buffer);
  source->Offset += n;
  *read = static_cast<LONG>(n);
  return 0;
}

// A paragraph that ends with a page break (RTF \page) is followed by one
// marked to begin a new page, which is how the control tells the break when
// the text is read back: the control need not keep what \page says (Wine's
// takes it for \par).
void MarkPageBreaks(HWND edit, const std::vector<TParagraph>& paragraphs) {
  LONG start = 0;
  for (std::size_t i = 0; i + 1 < paragraphs.size(); ++i) {
    start += static_cast<LONG>(classlib::Utf16Length(paragraphs[i].Text())) + 1;
    if (!paragraphs[i].PageBreak) continue;
    CHARRANGE at{start, start};
    ::SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    format.dwMask = PFM_PAGEBREAKBEFORE;
    format.wEffects = PFE_PAGEBREAKBEFORE;
    ::SendMessageW(edit, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  }
  ::SendMessageW(edit, EM_EMPTYUNDOBUFFER, 0, 0);
}

// The RichEdit control's answers about ranges of its text, through its
// selection (EM_EXSETSEL, EM_GETCHARFORMAT, EM_GETPARAFORMAT).
class TEditReader final : public TRangeReader {
 public:
  explicit TEditReader(HWND edit) : edit_(edit) {}

  std::optional<TTextAttributes> Attributes(int begin, int end) override {
    if (!Select(begin, end)) return std::nullopt;
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    ::SendMessageW(edit_, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    constexpr DWORD kUniform = CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT;
    if ((format.dwMask & kUniform) != kUniform) return std::nullopt;
    TFontStyles style = 0;
    if (format.dwEffects & CFE_BOLD) style |= fsBold;
    if (format.dwEffects & CFE_ITALIC) style |= fsItalic;
    if (format.dwEffects & CFE_UNDERLINE) style |= fsUnderline;
    if (format.dwEffects & CFE_STRIKEOUT) style |= fsStrikeOut;
    return TTextAttributes{(format.yHeight + 10) / 20, style};  // twips to points
  }

  bool PageBreakBefore(int start) override {
    if (!Select(start, start)) return false;
    PARAFORMAT2 format{};
    format.cbSize = sizeof format;
    ::SendMessageW(edit_, EM_GETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
    return (format.dwMask & PFM_PAGEBREAKBEFORE) && (format.wEffects & PFE_PAGEBREAKBEFORE);
  }

 private:
  // Selects [begin, end); false when the control holds no such range (the
  // final paragraph mark cannot be selected).
  bool Select(int begin, int end) {
    CHARRANGE range{begin, end};
    ::SendMessageW(edit_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
    CHARRANGE selected{};
    ::SendMessageW(edit_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selected));
    return selected.cpMin == begin && selected.cpMax == end;
  }

  HWND edit_;
};

// The control's text as shown, paragraph breaks as CR.
std::u16string EditText(HWND edit) {
  GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
  const auto units = static_cast<std::size_t>(
      ::SendMessageW(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
  std::u16string text(units + 1, u'\0');
  GETTEXTEX get{};
  get.cb = static_cast<DWORD>(text.size() * sizeof(char16_t));
  get.flags = GT_DEFAULT;
  get.codepage = 1200;  // UTF-16
  const auto copied = static_cast<std::size_t>(::SendMessageW(
      edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data())));
  text.resize(std::min(copied, units));
  return text;
}

// Keeps the user's selection and scroll position while the selection is
// moved over the text, and draws nothing meanwhile.
class TKeepView {
 public:
  explicit TKeepView(HWND edit) : edit_(edit) {
    ::SendMessageW(edit_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
    ::SendMessageW(edit_, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
    ::SendMessageW(edit_, WM_SETREDRAW, FALSE, 0);
  }
  ~TKeepView() {
    ::SendMessageW(edit_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection_));
    ::SendMessageW(edit_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll_));
    ::SendMessageW(edit_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(edit_, nullptr, TRUE);
  }
  TKeepView(const TKeepView&) = delete;
  TKeepView& operator=(const TKeepView&) = delete;

 private:
  HWND edit_;
  CHARRANGE selection_{};
  POINT scroll_{};
};

}  // namespace

void StreamIn(HWND edit, const std::string& rtf) {
  TRtfSource source{rtf};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadRtf;
  ::SendMessageW(edit, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
}

void ShowDocument(HWND edit, const TRichEdit& control) {
  // Links as underlined text: Wine's RichEdit drops field groups with their
  // text, and the control's URL detection makes the address clickable anyway.
  StreamIn(edit, WriteRtf(control.Paragraphs(), control.Font.Name, /*link_fields=*/false));
  MarkPageBreaks(edit, control.Paragraphs());
  ::SendMessageW(edit, EM_SETSEL, 0, 0);
  ::SendMessageW(edit, EM_SETMODIFY, FALSE, 0);
}

std::vector<TParagraph> ReadEdit(HWND edit, const TFont& font) {
  const TKeepView keep(edit);
  TEditReader reader(edit);
  return ReadParagraphs(EditText(edit), reader, {font.Size, 0});
}

}  // namespace gui
