// Painting the marquee: back buffer, frame, picture, the moving caption, design outlines.

#include "controls/marquee/marquee_ctrl.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "runtime/text3d.h"
#include "runtime/units.h"
#include "runtime/wallpaper.h"

namespace kvmarquee {

using namespace plat;

void CKvMarqueCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&) { paint(dc, bounds); }

void CKvMarqueCtrl::paint(Dc& target, const Rect& bounds)
{
    const int w = bounds.width(), h = bounds.height();
    if (w <= 0 || h <= 0) return;
    const bool run = !designMode();

    // 1. Everything is composed off-screen and copied once, so the scrolling caption never flickers.
    Dc mem = Dc::createCompatible(nullptr);
    auto bitmapGuard = mem.select(backBuffer(w, h));
    const Rect face{0, 0, w, h};

    // 2. The picture: the cycle's current one, the first at design time or with a static picture, and
    //    the first again where the chosen one is empty.
    if (!run || m_style == 1 || m_style == 3) m_pictureIndex = 0;
    const rt::CKvPictureHolder* picture = &m_pictures[static_cast<std::size_t>(m_pictureIndex % 3)];
    if (picture->isBlank()) picture = &m_pictures[0];
    if (picture->isBlank()) picture = nullptr;

    // 3. The face, and the inner face inside the three-pixel frame.
    const Brush outer(translateColor(m_colors[panel::kOuterFillColor]));
    mem.fillRect(Rect{0, 0, w + 1, h + 1}, outer);
    mem.fillRect(face.inflated(-3, -3), outer);

    // 4. The frame.
    panel::drawFrame(mem, face, frameColors());

    // 5. The picture at its natural size from the top-left insets, or stretched between the insets.
    if (picture) {
        Rect target;
        if (m_autosize) {
            const int pw = rt::XHimetricToPixels(picture->picture()->width());
            const int ph = rt::YHimetricToPixels(picture->picture()->height());
            const int l = m_pictureInsets.pixels(panel::kLeft), t = m_pictureInsets.pixels(panel::kTop);
            target = Rect{l, t, l + pw, t + ph};
        } else {
            target = m_pictureInsets.apply(face);
        }
        if (!target.isEmpty()) picture->Render(mem, target, rt::kWallpaperStretch, 0, 0, 0, SRCCOPY, nullptr);
    }

    // 6. The caption, moved one space's width per run-time paint and wrapped at the rectangle's edges.
    const std::string caption = text();
    if (!caption.empty()) {
        auto fontGuard = mem.select(captionFont());
        const Rect box = captionRect(face);
        mem.setBkColor(translateColor(m_colors[panel::kTextFillColor]));
        mem.setBkMode(m_fontTransparent ? TRANSPARENT : OPAQUE);
        constexpr UINT kFormat = DT_SINGLELINE | DT_VCENTER; // 36
        const OLE_COLOR textColor = run && !enabled() ? disabledTextColor() : m_colors[panel::kTextColor];
        if (!picture && !box.isEmpty()) mem.fillRect(box, Brush(translateColor(m_colors[panel::kTextFillColor])));

        Rect measure{0, 0, 0, 0};
        mem.drawText(caption, measure, kFormat | DT_CALCRECT);
        Rect space{0, 0, 0, 0};
        mem.drawText(" ", space, kFormat | DT_CALCRECT);
        const int captionWidth = measure.width(), spaceWidth = space.width();

        if (!run) m_offset = 0;
        else m_offset += m_direction == 1 ? spaceWidth : -spaceWidth;
        if (captionWidth + m_offset < -1) m_offset = box.width();
        else if (m_offset > box.width()) m_offset = -captionWidth;
        if (m_style == 2 || m_style == 3) m_offset = 0;

        Rect textRect{box.left + m_offset, box.top, box.left + m_offset + captionWidth, box.bottom};
        if (!box.isEmpty()) {
            const int saved = mem.saveDC();
            mem.intersectClipRect(box);
            rt::drawText3D(mem, caption, textRect, kFormat, m_fontStyle,
                           rt::Text3DColors{textColor, m_colors[panel::kLightColor], m_colors[panel::kShadowColor]});
            mem.restoreDC(saved);
        }
    }

    // 7. One copy to the target.
    target.bitBlt(bounds.left, bounds.top, w, h, mem, 0, 0, SRCCOPY);

    // 8. Where the rectangles lie, for the developer.
    if (!run) drawDesignOutlines(target, bounds);
}

} // namespace kvmarquee
