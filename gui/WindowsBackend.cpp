// The window backend of the Windows build: no window module yet, so every
// message and every form's text goes to the console backend.
#include "gui/Backend.h"

namespace gui {

std::unique_ptr<TBackend> LoadQtBackend(int&, char**) { return nullptr; }

}  // namespace gui
