// Painting the 2-D slider, and the off-screen repaint that keeps a moving button from flickering.
//
//   1. the first paint lays the control out
//   2. the ground is the brush the parent answers the colour message (25) with
//   3. the slide fills the area the button's centre can reach: stretched, copied once (taking the
//      slide's size once with Autosize) or tiled
//   4. everything outside that area gets the ground
//   5. the button: its mask with SRCAND, then the button with SRCPAINT, so where the mask is black
//      the button shows and where it is white (over a black button) the slide does

#include "controls/slider2d/slider_ctrl.h"

#include "platform/com/site.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "runtime/units.h"
#include "runtime/wallpaper.h"

#include <algorithm>

namespace zbslider {

using namespace plat;

namespace {
// Faces larger than this are not drawn (a forged size must not drive a huge allocation).
constexpr int kMaxFace = 16384;
} // namespace

void CZb2DSlideCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    // Without a window the host's bounds give the size (a windowless draw, a metafile).
    if (!hasWindow() && bounds.size() != m_controlSize) {
        m_controlSize = bounds.size();
        m_needsLayout = true;
    }
    const int saved = dc.saveDC();
    dc.offsetViewportOrg(bounds.left, bounds.top);
    paint(dc);
    dc.restoreDC(saved);
}

// The parent's answer to the colour message for this context and window; null when it gives none.
const Brush* CZb2DSlideCtrl::parentBrush(Dc& dc) const
{
    if (!hasWindow()) return nullptr;
    const HWND parent = getParent(m_hWnd);
    if (!parent) return nullptr;
    const LRESULT answer = sendMessage(parent, WM_CTLCOLOR, reinterpret_cast<WPARAM>(&dc), static_cast<LPARAM>(m_hWnd));
    return reinterpret_cast<const Brush*>(answer);
}

void CZb2DSlideCtrl::paint(Dc& dc)
{
    if (m_needsLayout) layout();
    const int cw = m_controlSize.cx, ch = m_controlSize.cy;
    if (cw <= 0 || ch <= 0 || cw > kMaxFace || ch > kMaxFace) return;
    const int bw = m_buttonSize.cx, bh = m_buttonSize.cy;

    const Brush* answered = parentBrush(dc);
    const Brush ground = answered ? *answered : Brush(translateColor(ambientBackColor()));

    const Rect area{bw / 2, bh / 2, cw - bw / 2, ch - bh / 2};
    const Bitmap& slide = m_working[kSlide].bitmap();
    if (!slide.isNull() && area.width() > 0 && area.height() > 0) {
        Dc src = Dc::createCompatible(&dc);
        auto guard = src.select(slide);
        const int sw = slide.width(), sh = slide.height();
        if (m_wallPaper == 1) {
            if (m_autosize && !m_autosized && hasWindow()) {
                // Once only: the control takes the slide's size plus a button's, where it stands.
                m_autosized = true;
                const Size want{m_slideSize.cx + bw, m_slideSize.cy + bh};
                bool told = false;
                if (const auto site = clientSite()) {
                    if (const auto ext = site->extender()) {
                        try {
                            com::dispPut(*ext, "Width", com::Variant(static_cast<std::int32_t>(rt::XPixelsToTwips(want.cx))));
                            com::dispPut(*ext, "Height", com::Variant(static_cast<std::int32_t>(rt::YPixelsToTwips(want.cy))));
                            told = true;
                        } catch (const com::DispException&) {
                        }
                    }
                }
                if (!told) rt::windowResizer(m_hWnd)(want);
                updateWindow(m_hWnd);
            }
            dc.bitBlt(area.left, area.top, sw, sh, src, 0, 0, SRCCOPY);
        } else if (m_wallPaper == 2) {
            for (int y = area.top; y < area.bottom; y += sh) {
                for (int x = area.left; x < area.right; x += sw) {
                    dc.bitBlt(x, y, std::min(sw, area.right - x), std::min(sh, area.bottom - y), src, 0, 0, SRCCOPY);
                }
            }
        } else {
            const int previous = dc.setStretchBltMode(COLORONCOLOR);
            dc.stretchBlt(area.left, area.top, cw - bw, ch - bh, src, 0, 0, sw, sh, SRCCOPY);
            dc.setStretchBltMode(previous);
        }
    }

    // The ground round the slide area (a slide copied at its size may have run past the area).
    dc.fillRect(Rect{0, 0, cw, area.top}, ground);
    dc.fillRect(Rect{0, area.bottom, cw, ch}, ground);
    dc.fillRect(Rect{0, area.top, area.left, area.bottom}, ground);
    dc.fillRect(Rect{area.right, area.top, cw, area.bottom}, ground);

    // The button over its mask, both at the button's size.
    const Bitmap& mask = m_working[kMask].bitmap();
    const Bitmap& button = m_working[kButton].bitmap();
    const Rect& b = m_buttonRect;
    if (!mask.isNull()) {
        Dc src = Dc::createCompatible(&dc);
        auto guard = src.select(mask);
        dc.bitBlt(b.left, b.top, bw, bh, src, 0, 0, SRCAND);
    }
    if (!button.isNull()) {
        Dc src = Dc::createCompatible(&dc);
        auto guard = src.select(button);
        dc.bitBlt(b.left, b.top, bw, bh, src, 0, 0, SRCPAINT);
    }
}

// The union of where the button was and where it is now, painted whole into a bitmap of that size
// (its origin moved to the union's corner) and copied to the window in one go.
void CZb2DSlideCtrl::repaintUnion(const Rect& before)
{
    Rect client;
    if (!getClientRect(m_hWnd, client)) return;
    const Rect dirty = before.united(m_buttonRect).intersected(client);
    if (dirty.isEmpty()) return;
    WindowDc window = getDC(m_hWnd);
    if (window.isNull()) return;
    Dc mem = Dc::createCompatible(&window.dc());
    const Bitmap bitmap(dirty.width(), dirty.height());
    auto guard = mem.select(bitmap);
    mem.setWindowOrg(dirty.left, dirty.top);
    if (const Brush* answered = parentBrush(mem)) {
        mem.fillRect(dirty, *answered);
    } else {
        mem.fillRect(dirty, Brush(translateColor(ambientBackColor())));
    }
    paint(mem);
    mem.setWindowOrg(0, 0);
    window.dc().bitBlt(dirty.left, dirty.top, dirty.width(), dirty.height(), mem, 0, 0, SRCCOPY);
}

} // namespace zbslider
