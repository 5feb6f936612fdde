#pragma once
// Text drawn flat or with a raised or lowered 3-D look. The caller selects the font and sets a
// transparent background first; the copies are laid over each other, so an opaque background would
// hide all but the last.
//
// Copies, drawn in this order, offset from the text's own place (x, y in pixels):
//   None (0)                    text
//   Raised (1)                  light at (-1, -1), shadow at (+1, +1), text
//   Raised, more shading (2)    light at (-1, -1), shadow at (+2, +2) and (+1, +1), text
//   Lowered (3)                 shadow at (-1, -1), light at (+1, +1), text
//   Lowered, more shading (4)   shadow at (-2, -2) and (-1, -1), light at (+1, +1), text
// Any other style draws flat text.

#include "platform/gfx/geometry.h"
#include "platform/types.h"

#include <string_view>

namespace plat {
class Dc;
}

namespace rt {

enum FontStyle : int {
    kFontNone = 0,
    kFontRaised = 1,
    kFontRaisedShading = 2,
    kFontLowered = 3,
    kFontLoweredShading = 4,
};

struct Text3DColors {
    plat::OLE_COLOR text = 0x80000008;
    plat::OLE_COLOR light = 0x80000005;
    plat::OLE_COLOR shadow = 0x80000010;
};

// Draws `text` into `rect` with the text-format flags of drawText and returns the height of the text,
// as drawText does. With DT_CALCRECT nothing is drawn and `rect` receives the text's extent. The
// context's text colour is put back afterwards.
int drawText3D(plat::Dc& dc, std::string_view text, plat::Rect& rect, plat::UINT format, int fontStyle,
               const Text3DColors& colors);

} // namespace rt
