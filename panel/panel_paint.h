#pragma once
// The look both panel controls share: the frame of twelve one-pixel lines around the face, and the
// black outlines that show the caption and picture rectangles at design time.

#include "platform/gfx/geometry.h"
#include "platform/types.h"

#include <array>

namespace plat {
class Dc;
}

namespace panel {

struct FrameColors {
    plat::OLE_COLOR border = 0x80000006;
    plat::OLE_COLOR light = 0x80000014;
    plat::OLE_COLOR shadow = 0x80000010;
};

// One line of the frame: from (x0, y0) up to, not including, (x1, y1), relative to the bounds
// (right and bottom one past the last pixel).
struct FrameLine {
    enum Pen { Border, Light, Shadow } pen;
    plat::Point from, to;
};

// The twelve lines for `bounds`, in drawing order: border, then light, then shadow.
//   border  (l+1,t)-(r-1,t)  (r-1,t+1)-(r-1,b-1)  (l+1,b-1)-(r-1,b-1)  (l,t+1)-(l,b-1)
//   light   (l+1,t+1)-(r-1,t+1)  (l+1,t+2)-(r-1,t+2)  (l+1,t+1)-(l+1,b-1)  (l+2,t+2)-(l+2,b-2)
//   shadow  (r-2,t+2)-(r-2,b-1)  (r-3,t+3)-(r-3,b-1)  (l+3,b-3)-(r-1,b-3)  (l+2,b-2)-(r-1,b-2)
// The four outer corners belong to no line: they keep the fill.
std::array<FrameLine, 12> frameLines(const plat::Rect& bounds);
void drawFrame(plat::Dc& dc, const plat::Rect& bounds, const FrameColors& colors);

// A one-pixel black outline of `r` (nothing for an empty or inverted rectangle).
void drawDesignOutline(plat::Dc& dc, const plat::Rect& r);

} // namespace panel
