/*
 * Paints the raised panel frame and the design-time outlines. frameLines turns the bounds into
 * twelve one-pixel segments, and drawFrame strokes them in array order with one pen per colour, so
 * where two segments share pixels the later colour stays.
 */
#include "panel/panel_paint.h"

#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/syscolor.h"

namespace panel {

using plat::Point;

std::array<FrameLine, 12> frameLines(const plat::Rect& b)
{
    const int l = b.left, t = b.top, r = b.right, bo = b.bottom;
    using P = FrameLine;
    return {{
        {P::Border, {l + 1, t}, {r - 1, t}},
        {P::Border, {r - 1, t + 1}, {r - 1, bo - 1}},
        {P::Border, {l + 1, bo - 1}, {r - 1, bo - 1}},
        {P::Border, {l, t + 1}, {l, bo - 1}},
        {P::Light, {l + 1, t + 1}, {r - 1, t + 1}},
        {P::Light, {l + 1, t + 2}, {r - 1, t + 2}},
        {P::Light, {l + 1, t + 1}, {l + 1, bo - 1}},
        {P::Light, {l + 2, t + 2}, {l + 2, bo - 2}},
        {P::Shadow, {r - 2, t + 2}, {r - 2, bo - 1}},
        {P::Shadow, {r - 3, t + 3}, {r - 3, bo - 1}},
        {P::Shadow, {l + 3, bo - 3}, {r - 1, bo - 3}},
        {P::Shadow, {l + 2, bo - 2}, {r - 1, bo - 2}},
    }};
}

void drawFrame(plat::Dc& dc, const plat::Rect& bounds, const FrameColors& colors)
{
    // Indexed by FrameLine::Pen, so this order must match the enum's: Border, Light, Shadow.
    const plat::Pen pens[3] = {
        plat::Pen(plat::PS_SOLID, 1, plat::translateColor(colors.border)),
        plat::Pen(plat::PS_SOLID, 1, plat::translateColor(colors.light)),
        plat::Pen(plat::PS_SOLID, 1, plat::translateColor(colors.shadow)),
    };
    // For bounds (0,0)-(10,8) the first segment runs from (1,0) to (9,0) and lights x 1 to 8 of
    // the top row.
    for (const FrameLine& line : frameLines(bounds)) {
        auto guard = dc.select(pens[line.pen]);
        dc.moveTo(line.from.x, line.from.y);
        dc.lineTo(line.to.x, line.to.y);
    }
}

void drawDesignOutline(plat::Dc& dc, const plat::Rect& r)
{
    if (r.isEmpty()) return;
    dc.frameRect(r, plat::Brush(plat::RGB(0, 0, 0)));
}

} // namespace panel
