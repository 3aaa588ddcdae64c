// The message boxes of the Windows window (Windows builds only): a dialog
// sized to its text, which wraps (long paths included) and is never clipped.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace gui {

enum class TMessageIcon { None, Error, Warning, Question };

struct TMessageButton {
  int Id;             // what the dialog returns when it is pressed
  std::wstring Text;  // "&Yes": the access key after "&"
};

struct TMessage {
  std::wstring Caption;
  std::wstring Text;  // lines end in "\n"
  TMessageIcon Icon = TMessageIcon::None;
  // From left to right; the first is the default (Enter). Esc and the close
  // box give CancelId.
  std::vector<TMessageButton> Buttons;
  int CancelId = IDCANCEL;
  // When not empty, a button "Copy address" that puts it on the clipboard
  // and leaves the dialog open.
  std::wstring CopyText;
};

// Shows `message` modally, owned by `owner` (none: task-modal on the
// screen); the Id of the button pressed.
int ShowMessage(HWND owner, const TMessage& message);

}  // namespace gui
