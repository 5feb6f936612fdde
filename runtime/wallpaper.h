#pragma once
// A bitmap laid over a face as a wallpaper: stretched, copied once, or tiled.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/palette.h"
#include "platform/types.h"

#include <functional>

namespace plat {
class Dc;
}

namespace rt {

// Wallpaper modes, with the values the controls persist.
enum WallpaperMode : int {
    kWallpaperStretch = 0,   // stretched to the face (colour on colour)
    kWallpaperBitBlt = 1,    // copied once at its natural size into the top-left corner
    kWallpaperReplicate = 2, // tiled from the top-left corner
};

// Resizes the window that shows the face so that its client area gets `size` (position and z-order
// kept) and returns the new client rectangle (exclusive). The auto-size rule calls it.
using ClientResizer = std::function<plat::Rect(plat::Size size)>;

// The resizer for a real window: its outer size grows or shrinks by what the client area must change,
// position and z-order kept. Null (an empty function) for window 0.
ClientResizer windowResizer(plat::HWND window);

struct WallpaperOptions {
    int mode = kWallpaperStretch;           // any value other than 1 and 2 stretches
    plat::Brush background;                 // fills the face under a BitBlt copy
    const plat::Palette* palette = nullptr; // selected and realised into the memory context when given
    bool autoSize = false;
    ClientResizer resize;                   // needed for autoSize; without it the face is not resized
};

// Lays `bitmap` over the destination. `inclusive` names its last column and row (right and bottom are
// inside the face): W = right - left + 1, H = bottom - top + 1.
//   BitBlt:    the face is filled with the background, then the bitmap is copied once to the top-left
//              corner, cut to min(bw, W) × min(bh, H).
//   Replicate: W / bw + 1 columns and H / bh + 1 rows of tiles from the top-left corner, the last
//              ones cut at the face's edge.
//   Stretch:   the bitmap stretched to W × H with COLORONCOLOR; the context's stretch mode is put back.
//   Auto-size (stretch only): when W or H differs from the bitmap's size by more than 3 pixels, the
//   window is resized to the bitmap's size first and the face becomes its new client area.
// A null or empty bitmap or an empty face draws nothing.
void drawWallpaper(plat::Dc& dc, plat::Rect inclusive, const plat::Bitmap& bitmap, const WallpaperOptions& options);

} // namespace rt
