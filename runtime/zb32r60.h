#pragma once
// The entry points of libzb32r60.so with C linkage, for modules that look them up by name. Our own
// code calls the C++ API of units.h, frame3d.h, text3d.h, wallpaper.h and picture_holder.h instead.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/types.h"

namespace plat {
class Dc;
}

extern "C" {

plat::COLORREF TranslateColor3D(plat::OLE_COLOR color);

// Returns the height of the text; 0 when the context or the rectangle is missing. length -1 (or any
// negative length) means zero-terminated text.
int DrawText3D(plat::Dc* dc, const char* text, int length, plat::Rect* rect, plat::UINT format, int fontStyle,
               plat::OLE_COLOR textColor, plat::OLE_COLOR lightColor, plat::OLE_COLOR shadowColor);

// Draws a face and shrinks *rect to its interior. `picture` is a bitmap laid over the face with the
// wallpaper mode, or null. The two constant arguments (callers pass 1 and 0) are accepted and unused.
// Returns 1, or 0 when the context or the rectangle is missing.
int DrawFrame3D(plat::HWND window, plat::Dc* dc, int bevelSize, int borderWidth, int borderStyle, int bevelStyle,
                int innerCode, int fillFlag, plat::OLE_COLOR shadowColor, plat::OLE_COLOR lightColor,
                plat::OLE_COLOR fillColor, plat::OLE_COLOR borderColor, const plat::Bitmap* picture, int autoSize,
                int constantOne, int wallpaper, int constantZero, int innerFace, plat::Rect* rect);

int XTwipsToPixels(int twips, const plat::Dc* dc);
int YTwipsToPixels(int twips, const plat::Dc* dc);
int XPixelsToTwips(int pixels, const plat::Dc* dc);
int YPixelsToTwips(int pixels, const plat::Dc* dc);
int XHimetricToPixels(int himetric, const plat::Dc* dc);
int YHimetricToPixels(int himetric, const plat::Dc* dc);

} // extern "C"
