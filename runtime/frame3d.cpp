/*
 * Draws the classic 3-D face in a fixed order. It first normalises the sizes and, for a rounded
 * border, clips to the rounded shape. It then steps in past the border, paints the bevel, and
 * fills the interior or lays a wallpaper over it. The border line is drawn last, over everything
 * else. The helpers fill, ring and bevel paint the bevel pixels, and ShapeClip keeps the rounded
 * clip active for the whole call, restoring the context's saved state when it is destroyed.
 */
#include "runtime/frame3d.h"

#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/region.h"
#include "platform/gfx/syscolor.h"

#include <algorithm>
#include <array>
#include <optional>

namespace rt {

plat::COLORREF TranslateColor3D(plat::OLE_COLOR color)
{
    return plat::translateColor(color);
}

namespace {

void fill(plat::Dc& dc, int left, int top, int right, int bottom, const plat::Brush& brush)
{
    // Empty or inverted spans are skipped, so bands that collapse on small faces paint nothing.
    if (right > left && bottom > top) dc.fillRect({left, top, right, bottom}, brush);
}

// One ring of a lowered or raised bevel: `first` on top and left, `second` on bottom and right.
void ring(plat::Dc& dc, const plat::Rect& r, const plat::Brush& first, const plat::Brush& second)
{
    fill(dc, r.left, r.top, r.right - 1, r.top + 1, first);       // top row, last pixel left out
    fill(dc, r.left, r.top, r.left + 1, r.bottom - 1, first);     // left column, last pixel left out
    fill(dc, r.left, r.bottom - 1, r.right, r.bottom, second);    // bottom row
    fill(dc, r.right - 1, r.top, r.right, r.bottom, second);      // right column
}

void bevel(plat::Dc& dc, const plat::Rect& r, int n, int style, const plat::Brush& light, const plat::Brush& shadow)
{
    const int l = r.left, t = r.top, rt = r.right, b = r.bottom;
    switch (style) {
    case kBevelShadowedRight:
        fill(dc, l, t, rt - n, t + n, light);
        fill(dc, l, t + n, l + n, b - n, light);
        fill(dc, rt - n, t + n, rt, b, shadow);
        fill(dc, l + n, b - n, rt - n, b, shadow);
        return;
    case kBevelShadowedLeft:
        fill(dc, l + n, t, rt, t + n, light);
        fill(dc, rt - n, t + n, rt, b - n, light);
        fill(dc, l, t + n, l + n, b, shadow);
        fill(dc, l + n, b - n, rt - n, b, shadow);
        return;
    default:
        break;
    }
    // Chiseled splits the rings: for n = 5, outer = 3, so rings 0–2 are lowered and rings 3–4
    // raised.
    const int outer = style == kBevelChiseled ? (n + 1) / 2 : n;
    for (int i = 0; i < n; ++i) {
        const plat::Rect ri = r.inflated(-i, -i);
        // Raised is never lowered. Lowered, and any style value not handled above, is lowered on
        // every ring.
        const bool lowered = style == kBevelRaised ? false : (style != kBevelChiseled || i < outer);
        if (lowered)
            ring(dc, ri, shadow, light);
        else
            ring(dc, ri, light, shadow);
    }
}

// Restricts drawing to `shape` (device units of the context) on top of any clip already set, until
// destroyed.
class ShapeClip {
public:
    ShapeClip(plat::Dc& dc, const plat::Region& shape) : m_dc(dc), m_saved(dc.saveDC())
    {
        plat::Region existing;
        // When getClipRgn reports 1, a clip region is already set and the shape is intersected
        // with it. Otherwise the shape alone becomes the clip.
        plat::Region clip = dc.getClipRgn(existing) == 1 ? existing.intersected(shape) : shape;
        dc.selectClipRgn(clip);
    }
    ~ShapeClip()
    {
        // A zero save level means saveDC failed, so there is nothing to restore.
        if (m_saved) m_dc.restoreDC(m_saved);
    }
    ShapeClip(const ShapeClip&) = delete;
    ShapeClip& operator=(const ShapeClip&) = delete;

private:
    plat::Dc& m_dc;
    int m_saved;
};

} // namespace

plat::Rect drawFrame3D(plat::Dc& dc, const plat::Rect& rect, const Frame3D& frame, const ClientResizer& resize)
{
    int bevelSize = frame.bevelSize;
    // A border width counts only when there is a border style.
    int borderWidth = frame.borderStyle != kBorderNone ? frame.borderWidth : 0;
    int borderStyle = frame.borderStyle;
    // A negative sum asks for no frame at all; a negative part alone counts as 0.
    if (bevelSize + borderWidth < 0) {
        bevelSize = 0;
        borderWidth = 0;
        borderStyle = kBorderNone;
    }
    bevelSize = std::max(bevelSize, 0);
    borderWidth = std::max(borderWidth, 0);
    // A zero width turns the style off, so a rounded style with width 0 neither clips nor draws a
    // line.
    if (borderWidth == 0) borderStyle = kBorderNone;

    // The rectangle is normalised so that inverted input still draws. outer keeps the full face
    // for the border and for the auto-size insets.
    plat::Rect r = rect.normalized();
    const plat::Rect outer = r;

    std::optional<ShapeClip> roundClip;
    int diameter = 0;
    if (borderStyle == kBorderRounded && !r.isEmpty()) {
        // The diameter is capped by the face, so a 5 × 20 face gets 5.
        diameter = std::min({kRoundCornerDiameter, r.width(), r.height()});
        std::array<plat::Point, 2> corners{r.topLeft(), r.bottomRight()};
        // The clip region is in device units, so the corners are mapped through the context and
        // the ellipse is scaled by the same ratio. For example, diameter 8 on a face 100 wide that
        // maps to 200 device pixels gives dx 16.
        dc.lpToDp(corners);
        const plat::Rect device = plat::Rect{corners[0].x, corners[0].y, corners[1].x, corners[1].y}.normalized();
        const int dx = std::max(1, diameter * device.width() / std::max(1, r.width()));
        const int dy = std::max(1, diameter * device.height() / std::max(1, r.height()));
        // The clip is held in an optional so it stays active until the function returns, covering
        // the bevel, fill, wallpaper and border.
        roundClip.emplace(dc, plat::Region::roundRect(device, dx, dy));
    }

    // The border goes on last, so a rounded line keeps its whole curve over the corners of the bevel
    // and the fill; only the interior rectangle is worked out here.
    for (int i = 0; i < borderWidth && !r.isEmpty(); ++i) r = r.inflated(-1, -1);

    if (bevelSize > 0 && !r.isEmpty()) {
        // The bevel is capped at half the smaller side: bevelSize 10 on a 12 × 30 rectangle gives
        // n = 6.
        const int n = std::min({bevelSize, r.width() / 2, r.height() / 2});
        if (n > 0) {
            const plat::Brush light(TranslateColor3D(frame.lightColor));
            const plat::Brush shadow(TranslateColor3D(frame.shadowColor));
            bevel(dc, r, n, frame.bevelStyle, light, shadow);
        }
    }

    // The interior is inset by the full bevelSize, not by n. When that overshoots, the collapsed
    // side is pinned to r's centre: left 0, right 10, bevel 8 gives left 8 and right 2, and both
    // become 5.
    plat::Rect interior = r.inflated(-bevelSize, -bevelSize);
    if (interior.right < interior.left) interior.left = interior.right = (r.left + r.right) / 2;
    if (interior.bottom < interior.top) interior.top = interior.bottom = (r.top + r.bottom) / 2;

    if (!interior.isEmpty()) {
        const plat::Brush fillBrush(TranslateColor3D(frame.fillColor));
        // The brush is built even when there is no fill, because the wallpaper uses it as its
        // background.
        if (frame.fill) dc.fillRect(interior, fillBrush);
        if (frame.picture && !frame.picture->isNull()) {
            WallpaperOptions options;
            options.mode = frame.wallpaper;
            options.background = fillBrush;
            options.autoSize = frame.autoSize && !frame.innerFace;
            // The face grows with the window by the frame around the interior.
            if (options.autoSize && resize) {
                // around is the frame's total thickness on each axis, and inset is its thickness
                // on each side. The callback adds around to the requested face size, asks the
                // window for the client rectangle, and shrinks that back by inset to give the new
                // interior.
                const plat::Size around{outer.width() - interior.width(), outer.height() - interior.height()};
                const plat::Rect inset{interior.left - outer.left, interior.top - outer.top,
                                       outer.right - interior.right, outer.bottom - interior.bottom};
                options.resize = [&resize, around, inset](plat::Size size) {
                    const plat::Rect client = resize({size.cx + around.cx, size.cy + around.cy});
                    return plat::Rect{client.left + inset.left, client.top + inset.top,
                                      client.right - inset.right, client.bottom - inset.bottom};
                };
            }
            drawWallpaper(dc, {interior.left, interior.top, interior.right - 1, interior.bottom - 1}, *frame.picture, options);
        }
    }
    if (borderStyle != kBorderNone) {
        const plat::COLORREF color = TranslateColor3D(frame.borderColor);
        const plat::Brush borderBrush(color);
        plat::Rect ring = outer;
        // Each pass draws a one-pixel line and then steps in by one, so width 3 gives three nested
        // lines. The rounded ones shrink the diameter by 2 per step, for example 8, 6, 4.
        for (int i = 0; i < borderWidth && !ring.isEmpty(); ++i) {
            if (borderStyle == kBorderRounded) {
                const plat::Pen pen(plat::PS_SOLID, 1, color);
                auto penGuard = dc.select(pen);
                // Selecting the null brush keeps roundRect to an outline, so it does not paint
                // over the face.
                auto brushGuard = dc.select(plat::Brush::null());
                const int d = std::max(0, diameter - 2 * i);
                dc.roundRect(ring, {d, d});
            } else {
                dc.frameRect(ring, borderBrush);
            }
            ring = ring.inflated(-1, -1);
        }
    }
    // The interior is returned even when it is empty, as the centred collapsed rectangle.
    return interior;
}

} // namespace rt
