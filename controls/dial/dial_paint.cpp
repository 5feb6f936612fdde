// Painting the dial: everything goes into a memory context of the face's size and is copied to the
// target at once, so a turning dial never flickers.
//
//   1. AutoSize with a picture: the control takes the picture's size and paints next time
//   2. background and border (none, rectangle, rounded rectangle)
//   3. the picture as wallpaper
//   4. the disc
//   5. tick marks
//   6. the caption, centred on one line
//   7. the indicator for the current value

#include "controls/dial/dial_ctrl.h"

#include "platform/com/site.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/pen.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/window.h"
#include "runtime/units.h"
#include "runtime/wallpaper.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kvdial {

using namespace plat;

namespace {

// Faces larger than this are not drawn (a forged size must not drive a huge allocation).
constexpr int kMaxFace = 16384;

} // namespace

void CKvDialCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&) { paint(dc, bounds); }

// The control's own size, told to the host through the extender so that it moves the window and keeps
// its record of the size; a container without one gets the window resized directly.
void CKvDialCtrl::resizeTo(Size size)
{
    if (const auto site = clientSite()) {
        if (const auto ext = site->extender()) {
            try {
                com::dispPut(*ext, "Width", com::Variant(static_cast<std::int32_t>(rt::XPixelsToTwips(size.cx))));
                com::dispPut(*ext, "Height", com::Variant(static_cast<std::int32_t>(rt::YPixelsToTwips(size.cy))));
                return;
            } catch (const com::DispException&) {
            }
        }
    }
    if (hasWindow()) rt::windowResizer(m_hWnd)(size);
}

// True when the control resized itself to its picture (and paints nothing this time). The picture's
// himetric size is taken whole: pictures larger than 65536 himetric units (about 26 inches) are real.
bool CKvDialCtrl::autoSizeToPicture(const Rect& bounds)
{
    if (!m_autoSize || m_picture.isBlank() || !m_picture.picture()) return false;
    const auto& p = m_picture.picture();
    const Size want{rt::XHimetricToPixels(p->width()), rt::YHimetricToPixels(p->height())};
    if (want.cx <= 0 || want.cy <= 0 || want.cx > kMaxFace || want.cy > kMaxFace) return false;
    if (want == bounds.size()) return false;
    resizeTo(want);
    return true;
}

void CKvDialCtrl::paint(Dc& target, const Rect& bounds)
{
    const int w = bounds.width(), h = bounds.height();
    if (w <= 0 || h <= 0 || w > kMaxFace || h > kMaxFace) return;
    if (autoSizeToPicture(bounds)) return;

    // Our pictures carry no palette and the surfaces are true colour: there is nothing to realise.
    Dc mem = Dc::createCompatible(nullptr);
    const Bitmap face(w, h);
    auto faceGuard = mem.select(face);

    // Background and border.
    {
        const Pen border(PS_SOLID, 1, translateColor(m_borderStyle == 0 ? ambientBackColor() : m_colors[kBorder]));
        const Brush back(translateColor(backColor()));
        auto penGuard = mem.select(border);
        auto brushGuard = mem.select(back);
        mem.fillRect(Rect{0, 0, w, h}, back);
        if (m_borderStyle == 2) {
            mem.roundRect(Rect{0, 0, w, h}, Size{w / 10, h / 10});
        } else {
            mem.rectangle(Rect{0, 0, w, h});
        }
    }

    if (!m_picture.isBlank()) {
        m_picture.Render(mem, Rect{0, 0, w, h}, m_wallPaper, m_picAlign, m_picVAlign, ambientBackColor(), SRCCOPY, nullptr);
    }

    // The disc.
    const int cx = w / 2, cy = h / 2;
    if (m_dialVisible) {
        const int d = static_cast<int>(std::min(std::abs(w), std::abs(h)) / 2.0 * m_dialRadius / 100.0);
        const Pen pen = m_dialBorderStyle == 1 ? Pen(PS_SOLID, 1, translateColor(m_colors[kDialBorder])) : Pen(PS_NULL, 0, 0);
        const Brush brush(translateColor(m_colors[kDial]));
        auto penGuard = mem.select(pen);
        auto brushGuard = mem.select(brush);
        mem.ellipse(Rect{cx - d + 1, cy - d, cx + d + 1, cy + d});
    }

    if (m_ticks > 1) drawTicks(mem, w, h);

    // The caption.
    {
        const com::FontDesc desc = font() ? font()->desc() : com::FontDesc{};
        const Font captionFont = frame::drawingFont(desc);
        auto fontGuard = mem.select(captionFont);
        mem.setBkMode(TRANSPARENT);
        mem.setTextColor(enabled() ? translateColor(m_colors[kText]) : sysColor(COLOR_GRAYTEXT));
        Rect r{0, 0, w, h};
        mem.drawText(text(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    drawIndicator(mem, Rect{0, 0, w, h});
    target.bitBlt(bounds.left, bounds.top, w, h, mem, 0, 0, SRCCOPY);
}

void CKvDialCtrl::drawTicks(Dc& dc, int w, int h) const
{
    const Pen pen(PS_SOLID, m_tickWidth, translateColor(m_colors[kTickMark]));
    auto penGuard = dc.select(pen);
    const int cx = w / 2, cy = h / 2;
    const int t = std::min(std::abs(w), std::abs(h)) / 2;

    double a0 = static_cast<double>(m_range.minDegrees % 360) / 360.0 * kTwoPi;
    double end;
    int intervals;
    // A whole circle gets Ticks marks round it; a part of one gets a mark at both ends.
    if (std::llabs(spanDegrees(m_range)) >= 360) {
        end = a0 + kTwoPi;
        intervals = m_ticks;
    } else {
        end = static_cast<double>(m_range.maxDegrees % 360) / 360.0 * kTwoPi;
        intervals = m_ticks - 1;
    }
    while (a0 < 0) a0 += kTwoPi;
    while (end <= a0) end += kTwoPi;

    const COLORREF colour = translateColor(m_colors[kTickMark]);
    for (int k = 0; k < m_ticks; ++k) {
        const double a = a0 + (end - a0) / intervals * k;
        const double c = std::cos(a), s = std::sin(a);
        auto at = [&](int percent) {
            return Point{cx + static_cast<int>(c * percent * t / 100.0), h - static_cast<int>(s * percent * t / 100.0) - cy - 1};
        };
        const Point inner = at(m_tickInner), outer = at(m_tickOuter);
        if (m_tickInner == m_tickOuter) {
            dc.setPixel(inner.x, inner.y, colour);
        } else {
            dc.moveTo(inner.x, inner.y);
            dc.lineTo(outer.x, outer.y);
        }
    }
}

void CKvDialCtrl::drawIndicator(Dc& dc, const Rect& face) const
{
    const COLORREF colour = translateColor(m_colors[kIndicator]);
    const Indicator ind = indicatorFor(m_value, m_range, m_direction == 1, face, m_indicatorInner, m_indicatorOuter);
    const int r = std::min(face.width() / 2, face.height() / 2);
    switch (m_indicatorStyle) {
    case 0: {
        const Pen pen(PS_SOLID, m_needleWidth, colour);
        auto penGuard = dc.select(pen);
        dc.moveTo(ind.inner.x, ind.inner.y);
        dc.lineTo(ind.outer.x, ind.outer.y);
        break;
    }
    case 1: {
        const Pen pen(PS_SOLID, 1, colour);
        const Brush brush(colour);
        auto penGuard = dc.select(pen);
        auto brushGuard = dc.select(brush);
        const int mx = (ind.inner.x + ind.outer.x) / 2, my = (ind.inner.y + ind.outer.y) / 2;
        const int radius = (m_indicatorOuter - m_indicatorInner) * r / 200;
        dc.ellipse(Rect{mx - radius, my - radius, mx + radius + 1, my + radius + 1});
        break;
    }
    case 2: {
        const Pen pen(PS_SOLID, 1, colour);
        const Brush brush(colour);
        auto penGuard = dc.select(pen);
        auto brushGuard = dc.select(brush);
        const int cx = face.left + face.width() / 2, cy = face.top + face.height() / 2;
        double ux = ind.inner.x - cx, uy = ind.inner.y - cy;
        const double len = std::hypot(ux, uy);
        if (len == 0) {
            ux = 0;
            uy = -1;
        } else {
            ux /= len;
            uy /= len;
        }
        const double base = m_indicatorInner * r / 100.0;
        const double side = r * (m_indicatorOuter - m_indicatorInner) / 100.0;
        const double bx = cx + ux * base, by = cy + uy * base;
        // Sideways is the direction at right angles to the one from the centre.
        const Point corners[3] = {
            ind.outer,
            Point{static_cast<int>(bx - uy * side), static_cast<int>(by + ux * side)},
            Point{static_cast<int>(bx + uy * side), static_cast<int>(by - ux * side)},
        };
        dc.polygon(corners);
        break;
    }
    default: break;
    }
}

} // namespace kvdial
