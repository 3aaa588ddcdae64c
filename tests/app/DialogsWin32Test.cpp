// The Windows window's own dialogs on a desktop: the message box laid out
// from its text (every line shown, inside the screen) at the screen's dpi,
// and the event chooser worked with keys as a user works it. Each dialog is
// modal: a timer of the test's thread finds it while its loop runs.
#include <windows.h>
// windows.h first: commctrl.h needs its types.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "classlib/WideText.h"
#include "gui/EventSearch.h"
#include "gui/win32/EventChooser.h"
#include "gui/win32/MessageDialog.h"

namespace gui {
namespace {

// Laid out at the screen's dpi, as evlora.exe (its manifest) is.
const bool kDpiAware = ::SetProcessDPIAware() != FALSE;

// Holds the work for the next dialog, because a timer callback gets no data of its own. OnTimer
// empties it before running it.
std::function<void(HWND)> g_while_shown;

// An EnumThreadWindows callback. "#32770" is the window class of system dialogs. Returning FALSE
// stops at the first such window, whose handle is written through `found`.
BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  if (std::wstring(name) != L"#32770") return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// Fires every 20 ms while the dialog's modal loop dispatches the thread's messages. Until a dialog
// exists it returns and waits for the next tick.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND dialog = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
  if (!dialog) return;  // not made yet
  ::KillTimer(nullptr, timer);
  // Moved out first, so g_while_shown is empty by the time the work runs and a later WhileShown
  // sets a fresh one.
  const std::function<void(HWND)> work = std::move(g_while_shown);
  work(dialog);
}

// Has `work` called with the modal dialog that the next call opens.
void WhileShown(std::function<void(HWND)> work) {
  // A thread timer with no window gets a new id, which OnTimer receives. Call this before the call
  // that opens the dialog, since only that dialog's loop will dispatch the timer.
  g_while_shown = std::move(work);
  ::SetTimer(nullptr, 0, 20, OnTimer);
}

// EnumChildWindows visits grandchildren too, so this finds the first descendant of the class,
// compared ignoring case. It returns nullptr when there is none.
HWND ChildOfClass(HWND parent, const wchar_t* name) {
  struct TSearch {
    const wchar_t* Name;
    HWND Found;
  } search{name, nullptr};
  ::EnumChildWindows(
      parent,
      [](HWND child, LPARAM data) -> BOOL {
        auto& s = *reinterpret_cast<TSearch*>(data);
        wchar_t seen[32] = {};
        ::GetClassNameW(child, seen, 32);
        if (::lstrcmpiW(seen, s.Name) != 0) return TRUE;
        s.Found = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// `inner`, in the client coordinates of `outer`'s parent, lies inside `outer`.
bool Inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Maps the window's screen rectangle, as two POINTs, into its parent's client coordinates, the
// frame Inside compares against.
RECT ChildRect(HWND child) {
  RECT rect{};
  ::GetWindowRect(child, &rect);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// All false and zero until LookAt finds them. A dialog with no Edit child keeps everything after
// InsideScreen false.
struct TShownText {
  bool InsideScreen = false, TextInside = false, ButtonsInside = false, ButtonsBelow = false;
  bool Scrolls = false, AllLinesShown = false;
  int Lines = 0;
  std::wstring Text;
};

// What a message box shows of its text, and where.
TShownText LookAt(HWND dialog) {
  TShownText seen;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY), &monitor);
  RECT frame{};
  ::GetWindowRect(dialog, &frame);
  // rcWork is the monitor's area without the taskbar, so the whole frame must fit inside it.
  seen.InsideScreen = Inside(frame, monitor.rcWork);
  RECT client{};
  ::GetClientRect(dialog, &client);
  HWND edit = ChildOfClass(dialog, L"Edit");
  if (!edit) return seen;
  const RECT text = ChildRect(edit);
  seen.TextInside = Inside(text, client);
  // Start true and AND in each button, so one misplaced button makes the result false. A dialog
  // with no buttons leaves both true.
  seen.ButtonsInside = seen.ButtonsBelow = true;
  for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    ::GetClassNameW(child, name, 16);
    if (::lstrcmpiW(name, L"Button") != 0) continue;
    const RECT button = ChildRect(child);
    seen.ButtonsInside = seen.ButtonsInside && Inside(button, client);
    seen.ButtonsBelow = seen.ButtonsBelow && button.top >= text.bottom;
  }
  seen.Scrolls = (::GetWindowLongPtrW(edit, GWL_STYLE) & WS_VSCROLL) != 0;
  seen.Lines = static_cast<int>(::SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
  // The last line's bottom: the line under the last one, or a line's
  // height under the last line's top.
  HDC dc = ::GetDC(edit);
  // The edit's own font is selected so the line height measured is the one it draws with. The old
  // object is put back before the DC is released.
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(edit, dc);
  RECT inside{};
  ::GetClientRect(edit, &inside);
  // EM_LINEINDEX gives the first character of the last line, and EM_POSFROMCHAR gives its client
  // position packed into the result. HIWORD cast to short keeps a negative top for a line scrolled
  // above the view.
  const auto last_start = static_cast<WPARAM>(
      ::SendMessageW(edit, EM_LINEINDEX, static_cast<WPARAM>(seen.Lines - 1), 0));
  const LRESULT where = ::SendMessageW(edit, EM_POSFROMCHAR, last_start, 0);
  const int last_top = static_cast<short>(HIWORD(where));
  // Every line is visible only when nothing is scrolled past, the last line's top is not above the
  // client area, and its top plus one line height still fits.
  seen.AllLinesShown = ::SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0) == 0 && last_top >= 0 &&
                       last_top + metrics.tmHeight <= inside.bottom;
  // One more character for the terminator GetWindowTextW writes, then shrink to the count it
  // copied.
  seen.Text.resize(static_cast<std::size_t>(::GetWindowTextLengthW(edit)) + 1);
  seen.Text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(edit, seen.Text.data(), static_cast<int>(seen.Text.size()))));
  return seen;
}

TEST(MessageDialog, ShowsEveryLineOfItsTextInsideTheScreen) {
  // 192 characters with no space, so the dialog must break the path inside a word, which the Wraps
  // flag checks. The 300 lines below must make the text scroll instead.
  const std::wstring path = L"C:\\Users\\Someone\\Documents\\" +
                            std::wstring(8 * 24, L'x').replace(0, 1, L"a") + L"\\calendar.ics";
  std::wstring tall;
  for (int i = 1; i <= 300; ++i) tall += L"Line " + std::to_wstring(i) + L"\n";
  struct TCase {
    const char* What;
    std::wstring Text;
    TMessageIcon Icon;
    bool Wraps, Scrolls;
  };
  const TCase cases[] = {
      {"a sentence", L"Invalid argument to date encode.", TMessageIcon::Error, false, false},
      {"a path wider than the screen", L"Can't find inputfile: " + path, TMessageIcon::None, true,
       false},
      {"lines of their own", L"First line.\n\nThird line, after an empty one.",
       TMessageIcon::Question, false, false},
      {"more lines than the screen holds", tall, TMessageIcon::Warning, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TShownText seen;
    // The dialog is looked at, then answered by a posted click on No, so ShowMessage returns IDNO.
    WhileShown([&seen](HWND dialog) {
      seen = LookAt(dialog);
      ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    });
    // Title, text, icon, buttons as id and label, the answer that cancelling gives, and an address
    // to copy, empty here.
    const TMessage message{L"evlora", c.Text,
                           c.Icon,    {{IDYES, L"&Yes"}, {IDNO, L"&No"}, {IDCANCEL, L"Cancel"}},
                           IDCANCEL,  {}};
    EXPECT_EQ(ShowMessage(nullptr, message), IDNO);
    EXPECT_TRUE(seen.InsideScreen);
    EXPECT_TRUE(seen.TextInside);
    EXPECT_TRUE(seen.ButtonsInside);
    EXPECT_TRUE(seen.ButtonsBelow);
    EXPECT_EQ(seen.Scrolls, c.Scrolls);
    if (!c.Scrolls) {
      EXPECT_TRUE(seen.AllLinesShown) << seen.Lines << " lines";
    }
    if (c.Wraps) {
      EXPECT_GT(seen.Lines, 1);
    }
    // An edit control holds line breaks as CRLF, so each "\n" of the text is expected as "\r\n".
    std::wstring expected;
    for (const wchar_t ch : c.Text)
      expected += ch == L'\n' ? std::wstring(L"\r\n") : std::wstring(1, ch);
    EXPECT_EQ(seen.Text, expected);
  }
}

// Esc gives the cancel answer; the address button copies without closing.
TEST(MessageDialog, EscCancelsAndCopyAddressKeepsTheDialog) {
  // The address in the last field gives the dialog a "&Copy address" button, found below by its
  // label. IDOK is both the only button and the cancel answer.
  TMessage message{
      L"evlora", L"The link could not be opened.", TMessageIcon::Warning, {{IDOK, L"OK"}},
      IDOK,      L"https://example.org/a?b=c"};
  bool open_after_copy = false;
  WhileShown([&open_after_copy](HWND dialog) {
    HWND copy = nullptr;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      wchar_t text[32] = {};
      ::GetWindowTextW(child, text, 32);
      if (std::wstring(text) == L"&Copy address") copy = child;
    }
    ASSERT_NE(copy, nullptr);
    ::SendMessageW(copy, BM_CLICK, 0, 0);
    open_after_copy = ::IsWindow(dialog) != FALSE;
    ::PostMessageW(::GetFocus() ? ::GetFocus() : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
  });
  // Esc gives the cancel answer, IDOK.
  EXPECT_EQ(ShowMessage(nullptr, message), IDOK);
  EXPECT_TRUE(open_after_copy);
  // The clipboard is checked only when it can be opened.
  if (::OpenClipboard(nullptr)) {
    const auto data = static_cast<HGLOBAL>(::GetClipboardData(CF_UNICODETEXT));
    const auto* text = data ? static_cast<const wchar_t*>(::GlobalLock(data)) : nullptr;
    EXPECT_EQ(std::wstring(text ? text : L""), L"https://example.org/a?b=c");
    if (text) ::GlobalUnlock(data);
    ::CloseClipboard();
  }
}

// 8,000 events in start order; every 500th is "Møte på Ærø n".
std::vector<TChoiceRow> ManyRows() {
  // Titles of the form "Møte på Ærø n" fall where i % 500 == 7: rows 7, 507 and so on to 7507, 16
  // rows. The organizer "Kari" is on every row where i % 3 == 0: 0, 3 and so on to 7998, 2667
  // rows.
  std::vector<TChoiceRow> rows;
  for (int i = 0; i < 8000; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back(
        {"01.01.2026 " + n,
         i % 500 == 7 ? "M\xC3\xB8te p\xC3\xA5 \xC3\x86r\xC3\xB8 " + n : "Forelesning " + n,
         "Rom " + std::to_string(i % 40), i % 3 ? "" : "Kari"});
  }
  return rows;
}

// A key pressed in the control that has the focus, through the dialog's loop.
void Press(HWND dialog, WPARAM key) {
  HWND focus = ::GetFocus();
  ::PostMessageW(focus ? focus : dialog, WM_KEYDOWN, key, 0);
}

struct TChooserSeen {
  // -1 means the dialog was never looked at.
  int AllShown = -1, Shown = -1;
  bool SearchHasFocus = false;
  std::wstring FirstTitle;
};

TEST(EventChooser, TypingFiltersAndEnterChoosesTheSelectedRow) {
  const std::vector<TChoiceRow> rows = ManyRows();
  struct TCase {
    const char* What;
    std::wstring Typed;
    std::vector<WPARAM> Keys;  // in the search field, then Enter, then Esc
    int Shown;
    std::size_t First;  // the first row shown
    std::optional<std::size_t> Chosen;
  };
  // "AERO" matches "Ærø" with accents ignored, shows 16 rows from row 7, and Down selects the
  // second, row 507. For "kari", PageDown and PageUp come back to the top, and Down selects row 3.
  // Three Downs and an Up select row 2. With no match, Enter does nothing and Esc cancels.
  const TCase cases[] = {
      {"Enter at once: the first row", L"", {}, 8000, 0, 0},
      {"Down and Up move in the list", L"", {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}, 8000, 0, 2},
      {"part of a title, accents ignored", L"AERO", {VK_DOWN}, 16, 7, 507},
      {"an organizer", L"kari", {VK_NEXT, VK_PRIOR, VK_DOWN}, 2667, 0, 3},
      {"nothing matches: Enter waits, Esc cancels", L"zzz", {}, 0, 0, std::nullopt},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TChooserSeen seen;
    WhileShown([&seen, &c](HWND dialog) {
      HWND search = ChildOfClass(dialog, L"Edit");
      HWND list = ChildOfClass(dialog, WC_LISTVIEWW);
      ASSERT_NE(search, nullptr);
      ASSERT_NE(list, nullptr);
      seen.SearchHasFocus = ::GetFocus() == search;
      seen.AllShown = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
      // Sent one character at a time, so the list is filtered as the user types. Shown is read
      // only after the last character.
      for (const wchar_t typed : c.Typed) ::SendMessageW(search, WM_CHAR, typed, 0);
      seen.Shown = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
      wchar_t title[64] = {};
      LVITEMW item{};
      item.iSubItem = 1;
      item.pszText = title;
      item.cchTextMax = 64;
      ::SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
      seen.FirstTitle = title;
      // Keys sent to the search field move the list's selection, as the field keeps the focus.
      for (const WPARAM key : c.Keys) ::SendMessageW(search, WM_KEYDOWN, key, 0);
      Press(dialog, VK_RETURN);
      Press(dialog, VK_ESCAPE);
    });
    // The result is the chosen row's index in `rows`, or nullopt when the dialog was cancelled.
    EXPECT_EQ(EventChooser(nullptr, "Choose event", rows), c.Chosen);
    EXPECT_TRUE(seen.SearchHasFocus);
    EXPECT_EQ(seen.AllShown, 8000);
    EXPECT_EQ(seen.Shown, c.Shown);
    if (c.Shown > 0) {
      // The list holds wide text, so the title is compared after Widen.
      EXPECT_EQ(seen.FirstTitle, classlib::Widen(rows[c.First].Title));
    }
  }
}

}  // namespace
}  // namespace gui
