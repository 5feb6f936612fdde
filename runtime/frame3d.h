#pragma once
// The classic 3-D face: an optional border line (square or with rounded corners), a bevel of a given
// size and style in a light and a shadow colour, and a face filled with a fill colour or covered by a
// wallpaper bitmap. Colours are OLE_COLOR values; system colours are resolved here, so callers pass
// their properties untranslated.
//
// Bevel pixels, ring by ring from the outside in (ring i is the face rectangle inset by i; "top-left"
// colour T paints the ring's top row without its last pixel and its left column without its last
// pixel, "bottom-right" colour B paints the bottom row and the right column whole, so the top-right
// and bottom-left corner pixels take B):
//   Lowered         every ring T = shadow, B = light
//   Raised          every ring T = light,  B = shadow
//   Chiseled        outer (n + 1) / 2 rings as lowered, the inner n / 2 rings as raised (a groove)
//   Shadowed right  bands of width n, not rings: light on the top (all but the last n columns) and on
//                   the left (between the corner squares), shadow on the right (below the top n rows)
//                   and on the bottom (between the corner squares); the top-right and bottom-left n × n
//                   squares are not painted, so the face seems to cast its shadow down and right
//   Shadowed left   the mirror image: shadow on the left and bottom, light on the top and right; the
//                   top-left and bottom-right squares are not painted
// The bevel size is limited to half the face's smaller side.
//
// Rounded corners: the border is a round rectangle whose corner ellipse is kRoundCornerDiameter
// pixels wide (less for faces too small for it); nothing of the bevel or fill is painted outside it,
// and the border line is drawn last so its whole curve shows over the corners of the bevel.

#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/types.h"

#include "runtime/wallpaper.h"

namespace plat {
class Dc;
}

namespace rt {

enum BevelStyle : int {
    kBevelLowered = 0,
    kBevelRaised = 1,
    kBevelChiseled = 2,
    kBevelShadowedRight = 3,
    kBevelShadowedLeft = 4,
};

enum BorderStyle : int {
    kBorderNone = 0,
    kBorderSingle = 1,
    kBorderRounded = 2,
};

inline constexpr int kRoundCornerDiameter = 8;

// Default colours of the face properties (system colours).
inline constexpr plat::OLE_COLOR kDefaultFillColor = 0x8000000F;   // button face
inline constexpr plat::OLE_COLOR kDefaultTextColor = 0x80000008;   // window text
inline constexpr plat::OLE_COLOR kDefaultLightColor = 0x80000005;  // window background
inline constexpr plat::OLE_COLOR kDefaultShadowColor = 0x80000010; // button shadow
inline constexpr plat::OLE_COLOR kDefaultBorderColor = 0x80000006; // window frame

struct Frame3D {
    int bevelSize = 0;
    int borderWidth = 0;          // drawn only when borderStyle is not 0
    int borderStyle = kBorderNone;
    int bevelStyle = kBevelLowered;
    // 3 for a lowered bevel, 0 otherwise. The bevel style already says which way the face is lit, so
    // the code is only carried for callers that pass it; it changes no pixel.
    int innerCode = 3;
    bool fill = true;             // false leaves the face as it was (a transparent face)
    plat::OLE_COLOR shadowColor = kDefaultShadowColor;
    plat::OLE_COLOR lightColor = kDefaultLightColor;
    plat::OLE_COLOR fillColor = kDefaultFillColor;
    plat::OLE_COLOR borderColor = kDefaultBorderColor;
    // Laid over the face after the fill, with the wallpaper mode; null for none.
    const plat::Bitmap* picture = nullptr;
    bool autoSize = false;        // the wallpaper's auto-size rule; only for the control's own face
    int wallpaper = kWallpaperStretch;
    bool innerFace = false;       // a face inside the control (never resizes the window)
};

// OLE_COLOR -> COLORREF, system colours resolved.
plat::COLORREF TranslateColor3D(plat::OLE_COLOR color);

// Draws the face into `rect` and returns the interior left for content: the rectangle inset by the
// border width (when there is a border) and the bevel size. A bevel size plus border width below 0
// draws a plain face (no border, no bevel). `resize` serves the wallpaper's auto-size rule.
plat::Rect drawFrame3D(plat::Dc& dc, const plat::Rect& rect, const Frame3D& frame, const ClientResizer& resize = {});

} // namespace rt
