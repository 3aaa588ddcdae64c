// The main window's commands after the conversion: its menus, the event
// shown, the status line and the question before edits are lost. The
// backends only wire keys, menus and dialogs to these.
#include <algorithm>

#include "Unit1/EventRows.h"
#include "Unit1/FileNames.h"
#include "Unit1/RunFlow.h"
#include "Unit1/Texts.h"
#include "Unit1/Unit1.h"
#include "sheet/EventSheet.h"
#include "vCal/vCal.h"

namespace evlora {
namespace {

// The Event menu names this many events, those nearest today; Choose... finds
// any other.
constexpr std::size_t kListedEvents = 20;

// Keeps what follows the last slash or backslash, so both separators count: C:\cal\a.vcs gives
// a.vcs, and a path with neither is returned whole.
std::string FileNameOf(const std::string& path) {
  const std::size_t split = path.find_last_of("/\\");
  return split == std::string::npos ? path : path.substr(split + 1);
}

}  // namespace

// With no edits it returns true without asking. Yes saves as Ctrl+S does, so a failed or cancelled
// save keeps the edits and gives false; No gives them up; Cancel falls through to false.
bool TForm1::KeepEdits() {
  if (!Modified) return true;
  switch (Application.AskYesNoCancel(kSaveChangesQuestion)) {
    case gui::mrYes:
      return SaveTo(false);
    case gui::mrNo:
      return true;
    case gui::mrCancel:
      break;
  }
  return false;
}

// Modified is cleared after the copy so that the next KeepEdits does not ask about the new sheet;
// the status is updated last because it reads input_ and event_.
void TForm1::ShowSheet(const gui::TRichEdit& document, const std::string& input, int event) {
  RichEdit1->SetParagraphs(document.Paragraphs());
  input_ = input;
  event_ = event;
  Modified = false;
  ++ContentVersion;
  UpdateStatus();
}

void TForm1::FormOpen(classlib::TComponent* Sender) {
  std::string folder;
  // The dialog starts in the folder of the proposed save path, separator kept; with no calendar,
  // or with standard input, the folder stays empty.
  if (!input_.empty() && input_ != kStandardStream) {
    const std::string proposed = ProposedSavePath(input_);
    folder = proposed.substr(0, proposed.find_last_of("/\\") + 1);
  }
  const std::optional<std::string> chosen = Application.AskOpenFileName(folder);
  if (chosen) FormDropFile(Sender, *chosen);
}

void TForm1::FormGoToEvent(classlib::TComponent*, int Number) {
  const int count = vCalendar1->vEvents().Count();
  // This is checked before KeepEdits so that a step that changes nothing asks nothing: Next on the
  // last of 5 events asks for min(6, 5) = 5, the event shown, and returns here.
  if (input_.empty() || Number < 0 || Number > count || Number == event_) return;
  if (!KeepEdits()) return;
  std::vector<const vcal::TvEvent*> events;
  if (Number == 0) {
    for (int i = 0; i < count; ++i) events.push_back(&vCalendar1->vEvents()[i]);
  } else {
    events.push_back(&vCalendar1->vEvents()[Number - 1]);
  }
  // The sheet is rendered into a separate control first, so a render that throws leaves the sheet
  // shown as it was.
  gui::TRichEdit document(nullptr);
  document.SetFont(RichEdit1->Font);
  try {
    const TEventChoice choice{Number == 0, Number};
    RenderEventSheets(document, events, date_formats_, options_.NoCredit, options_.LocalTime,
                      options_.Details, ShownLeftOut(choice, left_out_));
  } catch (const std::exception& e) {
    Application.ShowException(e);
    return;
  }
  // The new sheet is unsaved, so the status line drops the old Saved: path.
  saved_to_.clear();
  ShowSheet(document, input_, Number);
}

void TForm1::FormChooseEvent(classlib::TComponent* Sender) {
  if (input_.empty() || rows_.Rows.empty()) return;
  const std::optional<std::size_t> chosen = Application.AskEvent("Choose event", rows_.Rows);
  // The chooser's row is mapped to its event number; a cancel, or an index past rows_.Numbers,
  // does nothing.
  if (chosen && *chosen < rows_.Numbers.size()) FormGoToEvent(Sender, rows_.Numbers[*chosen]);
}

bool TForm1::FormCloseQuery(classlib::TComponent*) { return KeepEdits(); }

void TForm1::UpdateMenus() {
  using gui::TMenuItem;
  Menus.clear();
  Menus.push_back({"&File",
                   {
                       {"&Open\xE2\x80\xA6", "Ctrl+O", [this] { FormOpen(this); }},
                       {"&Save", "Ctrl+S", [this] { FormSave(this); }},
                       {"Save &As\xE2\x80\xA6", "", [this] { FormSaveAs(this); }},
                       {"&Print\xE2\x80\xA6", "Ctrl+P", [this] { Application.PrintMainForm(); }},
                       {"", "", {}},
                       {"E&xit", "", [this] { Application.CloseMainForm(); }},
                   }});
  gui::TMenu events{"&Event", {}};
  const int count = input_.empty() ? 0 : vCalendar1->vEvents().Count();
  // Emptied first so that with no events the chooser has no rows and FormChooseEvent returns at
  // once.
  rows_ = {};
  if (count > 0) {
    events.Items.push_back(
        {"&Previous", "Ctrl+PgUp", [this] { FormGoToEvent(this, std::max(event_ - 1, 1)); }});
    events.Items.push_back({"&Next", "Ctrl+PgDn",
                            [this, count] { FormGoToEvent(this, std::min(event_ + 1, count)); }});
    events.Items.push_back({"&All", "", [this] { FormGoToEvent(this, 0); }});
    events.Items.push_back({"", "", {}});
    rows_ = EventRows(*vCalendar1, date_formats_, options_.LocalTime, left_out_);
    // Only the kListedEvents rows nearest now get items, and each item captures its event number
    // by value.
    for (const std::size_t row : NearestRows(rows_, ReaderNow(), kListedEvents)) {
      events.Items.push_back({RowMenuText(rows_.Rows[row]), "",
                              [this, n = rows_.Numbers[row]] { FormGoToEvent(this, n); }});
    }
    events.Items.push_back({"", "", {}});
    events.Items.push_back({"&Choose\xE2\x80\xA6", "Ctrl+E", [this] { FormChooseEvent(this); }});
  }
  Menus.push_back(std::move(events));
}

void TForm1::UpdateStatus() {
  if (input_.empty()) {
    StatusText = "No calendar open";
    return;
  }
  const std::string name =
      input_ == kStandardStream ? std::string(kStandardInputName) : FileNameOf(input_);
  StatusText = name + "   " + EventStatus(event_, vCalendar1->vEvents().Count());
  if (!saved_to_.empty()) StatusText += "   Saved: " + saved_to_;
}

}  // namespace evlora
