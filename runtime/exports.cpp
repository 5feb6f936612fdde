/*
 * Exposes the runtime's 3-D drawing and unit conversions as C-linkage entry points. Each one
 * checks its pointers, turns C arguments (raw text with a length, integer flags, a rectangle
 * pointer) into the rt types, and forwards to the matching rt function.
 */
#include "runtime/zb32r60.h"

#include "platform/gfx/dc.h"

#include "runtime/frame3d.h"
#include "runtime/text3d.h"
#include "runtime/units.h"
#include "runtime/wallpaper.h"

#include <cstring>
#include <string_view>

extern "C" {

plat::COLORREF TranslateColor3D(plat::OLE_COLOR color)
{
    return rt::TranslateColor3D(color);
}

int DrawText3D(plat::Dc* dc, const char* text, int length, plat::Rect* rect, plat::UINT format, int fontStyle,
               plat::OLE_COLOR textColor, plat::OLE_COLOR lightColor, plat::OLE_COLOR shadowColor)
{
    // A null context or rectangle draws nothing and returns 0.
    if (!dc || !rect) return 0;
    std::string_view s;
    // A negative length means the text is NUL-terminated, so "abc" with length -1 gives 3
    // characters. A null text draws as an empty view.
    if (text) s = length < 0 ? std::string_view(text) : std::string_view(text, static_cast<std::size_t>(length));
    return rt::drawText3D(*dc, s, *rect, format, fontStyle, {textColor, lightColor, shadowColor});
}

int DrawFrame3D(plat::HWND window, plat::Dc* dc, int bevelSize, int borderWidth, int borderStyle, int bevelStyle,
                int innerCode, int fillFlag, plat::OLE_COLOR shadowColor, plat::OLE_COLOR lightColor,
                plat::OLE_COLOR fillColor, plat::OLE_COLOR borderColor, const plat::Bitmap* picture, int autoSize,
                int /*constantOne*/, int wallpaper, int /*constantZero*/, int innerFace, plat::Rect* rect)
{
    if (!dc || !rect) return 0;
    rt::Frame3D frame;
    frame.bevelSize = bevelSize;
    frame.borderWidth = borderWidth;
    frame.borderStyle = borderStyle;
    frame.bevelStyle = bevelStyle;
    frame.innerCode = innerCode;
    // Integer flags become bools: any nonzero value counts as true. The two unnamed int parameters
    // are accepted and ignored.
    frame.fill = fillFlag != 0;
    frame.shadowColor = shadowColor;
    frame.lightColor = lightColor;
    frame.fillColor = fillColor;
    frame.borderColor = borderColor;
    frame.picture = picture;
    frame.autoSize = autoSize != 0;
    frame.wallpaper = wallpaper;
    frame.innerFace = innerFace != 0;
    // The window serves the wallpaper's auto-size rule.
    *rect = rt::drawFrame3D(*dc, *rect, frame, rt::windowResizer(window));
    // The caller's rectangle has already been overwritten with the interior left for content.
    return 1;
}

// These pass the context through unchecked, so a null context goes straight to the rt conversion.
int XTwipsToPixels(int twips, const plat::Dc* dc) { return rt::XTwipsToPixels(twips, dc); }
int YTwipsToPixels(int twips, const plat::Dc* dc) { return rt::YTwipsToPixels(twips, dc); }
int XPixelsToTwips(int pixels, const plat::Dc* dc) { return rt::XPixelsToTwips(pixels, dc); }
int YPixelsToTwips(int pixels, const plat::Dc* dc) { return rt::YPixelsToTwips(pixels, dc); }
int XHimetricToPixels(int himetric, const plat::Dc* dc) { return rt::XHimetricToPixels(himetric, dc); }
int YHimetricToPixels(int himetric, const plat::Dc* dc) { return rt::YHimetricToPixels(himetric, dc); }

} // extern "C"
