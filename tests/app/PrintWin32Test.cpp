// The Windows window's printing, without a printer: the pages EM_FORMATRANGE
// lays out are drawn into an enhanced metafile, and the text drawn on each
// page is read back from its records.
#include <windows.h>
// windows.h first: richedit.h needs its types.
#include <gtest/gtest.h>
#include <richedit.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "Unit1/RunFlow.h"
#include "classlib/WideText.h"
#include "gui/win32/Print.h"
#include "sheet/RichEdit.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

constexpr char kPageMark[] = "evlora page";

// The text drawn on each page of a metafile whose pages begin at a
// GdiComment kPageMark.
int CALLBACK CollectText(HDC, HANDLETABLE*, const ENHMETARECORD* record, int, LPARAM data) {
  auto& pages = *reinterpret_cast<std::vector<std::wstring>*>(data);
  if (record->iType == EMR_GDICOMMENT) {
    const auto* comment = reinterpret_cast<const EMRGDICOMMENT*>(record);
    if (comment->cbData == sizeof kPageMark &&
        std::string(reinterpret_cast<const char*>(comment->Data)) == kPageMark) {
      pages.emplace_back();
    }
  } else if (record->iType == EMR_EXTTEXTOUTW && !pages.empty()) {
    const auto* text = reinterpret_cast<const EMREXTTEXTOUTW*>(record);
    const auto* chars = reinterpret_cast<const wchar_t*>(reinterpret_cast<const BYTE*>(record) +
                                                         text->emrtext.offString);
    pages.back().append(chars, text->emrtext.nChars);
  }
  return 1;
}

TEST(PrintWin32, EachEventOfTheSheetOnPagesOfItsOwn) {
  TempDir dir;
  std::string calendar = "BEGIN:VCALENDAR\r\n";
  for (const char* title : {"First talk", "Second talk"}) {
    calendar += "BEGIN:VEVENT\r\nSUMMARY:" + std::string(title) +
                "\r\nDTSTART:20131210T093000\r\nEND:VEVENT\r\n";
  }
  WriteFile(dir / "two.ics", calendar + "END:VCALENDAR\r\n");
  vcal::TvCalendar events(nullptr);
  gui::TRichEdit document(nullptr);
  TRunOptions options;
  options.Event = "All";
  ASSERT_FALSE(Convert(dir / "two.ics", options, events, document, TDateFormats{}));

  ASSERT_TRUE(::LoadLibraryW(L"Msftedit.dll"));
  // A hidden window holds the control, as the main window does.
  HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 600, 400, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(window);
  HWND edit = ::CreateWindowExW(0, MSFTEDIT_CLASS, L"", WS_CHILD | ES_MULTILINE, 0, 0, 600, 400,
                                window, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_TRUE(edit);
  HDC screen = ::GetDC(nullptr);
  HDC metafile = ::CreateEnhMetaFileW(screen, nullptr, nullptr, nullptr);
  ::ReleaseDC(nullptr, screen);
  ASSERT_TRUE(metafile);
  const RECT area{720, 720, 720 + 6 * 1440, 720 + 4 * 1440};  // 6 x 4 inches
  const int pages = gui::FormatPages(
      edit, document.Paragraphs(), document.Font.Name, metafile, area, [metafile](bool begin) {
        if (begin)
          ::GdiComment(metafile, sizeof kPageMark, reinterpret_cast<const BYTE*>(kPageMark));
      });
  HENHMETAFILE drawn = ::CloseEnhMetaFile(metafile);
  std::vector<std::wstring> texts;
  ::EnumEnhMetaFile(nullptr, drawn, CollectText, &texts, nullptr);
  ::DeleteEnhMetaFile(drawn);
  ::DestroyWindow(window);

  EXPECT_EQ(pages, 2);
  ASSERT_EQ(texts.size(), 2u);
  const std::string first = classlib::Narrow(texts[0]), second = classlib::Narrow(texts[1]);
  EXPECT_NE(first.find("First talk"), std::string::npos) << first;
  EXPECT_EQ(first.find("Second talk"), std::string::npos) << first;
  EXPECT_NE(second.find("Second talk"), std::string::npos) << second;
  EXPECT_NE(second.find("Start:"), std::string::npos) << second;
}

}  // namespace
}  // namespace evlora
