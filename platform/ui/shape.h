#pragma once
// Shaped windows: a window region in window coordinates (0, 0 is the window's top-left corner) that
// the window keeps its own copy of. It clips the window's painting and its hit testing (points
// outside go to the window beneath, real or injected input), and the parent and siblings paint
// outside it. A top-level window is shaped on the screen too where the back end can (X11 with the
// Shape extension). Our window manager composites child windows itself, so headless and X11 behave
// alike.

#include "platform/gfx/region.h"
#include "platform/types.h"

#include <optional>

namespace plat {

// nullopt makes the window rectangular again. With `redraw` the window and what its old shape hid
// repaint. False for a window that does not exist.
bool setWindowRgn(HWND hwnd, std::optional<Region> region, bool redraw);
// The shape's complexity (SIMPLEREGION, COMPLEXREGION, NULLREGION) with a copy of it in `region`;
// RGN_ERROR for a window without a shape.
int getWindowRgn(HWND hwnd, Region& region);

} // namespace plat
