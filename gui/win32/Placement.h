// Where the Windows window's controls sit (Windows builds only): created at
// the form's design, scaled to the screen's dpi, and kept at their distances
// to the anchored sides of the client area.
#pragma once

#include <windows.h>

#include <vector>

#include "sheet/RichEdit.h"

namespace gui {

// Where a control sits and how it follows the window's client area.
struct TPlacement {
  HWND Edit;
  TRichEdit* Control;
  TAnchors Anchors;
  int Left, Top, Right, Bottom, Width, Height;  // scaled pixels
};

int Scale(int pixels, int dpi);
int ScreenDpi();
HFONT MakeFont(const TFont& font, int dpi);

// A control anchored to both opposite sides stretches with the client area
// of `width` x `height`; to the far side alone it moves; otherwise it stays.
void PlaceControls(const std::vector<TPlacement>& placements, int width, int height);

// Creates the rich-text control that shows `control` inside the window's
// client area of the given size, with its font (added to `fonts`), and
// records where it is placed; false when it cannot be created.
bool AddEdit(std::vector<TPlacement>& placements, std::vector<HFONT>& fonts, HWND window,
             HINSTANCE instance, TRichEdit& control, int dpi, int client_width, int client_height);

}  // namespace gui
