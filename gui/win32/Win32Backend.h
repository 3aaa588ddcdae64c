// The Windows display backend (Windows builds only).
#pragma once

#include <memory>

#include "gui/Backend.h"

namespace gui {

// Message boxes as MessageBoxW; a form as a native window with RichEdit
// controls showing the document's RTF. Closing the window ends ShowForm.
std::unique_ptr<TBackend> MakeWin32Backend();

}  // namespace gui
