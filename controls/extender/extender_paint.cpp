// The tip's layout and face: bevel and border, wallpaper, caption.

#include "controls/extender/extender_ctrl.h"

#include "frame/font_shortcuts.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/text.h"
#include "platform/ui/window.h"
#include "runtime/frame3d.h"
#include "runtime/text3d.h"
#include "runtime/units.h"

#include <cmath>

namespace zbext {

using namespace plat;

namespace {

// Alignment 1 and 2 give right and centre, and vAlignment 1 and 2 give bottom and middle; any
// other value keeps the default left or top placement.
UINT textFormat(bool multiline, bool noPrefix, int alignment, int vAlignment)
{
    UINT f = multiline ? DT_WORDBREAK : DT_SINGLELINE;
    if (noPrefix) f |= DT_NOPREFIX;
    if (alignment == 1) f |= DT_RIGHT;
    else if (alignment == 2) f |= DT_CENTER;
    // Vertical placement only applies to a single line; a wrapped caption is placed by hand.
    if (!multiline) {
        if (vAlignment == 1) f |= DT_BOTTOM;
        else if (vAlignment == 2) f |= DT_VCENTER;
    }
    return f;
}

} // namespace

// The size comes from the first case that applies: an autosized picture, then the window's own
// client size, then the measured caption. Only the picture case sets the height; a 32×32 picture
// with bevel 2 gives 36×36.
Size CZbExtenderCtrl::tipSize()
{
    Rect own{0, 0, 0, 0};
    if (m_hWnd) getClientRect(m_hWnd, own);
    const int bevel = std::max<int>(m_bevelSize, 0);
    if (m_autosize && !m_picture.isBlank()) {
        const Size p = m_picture.pixelSize(nullptr);
        return Size{p.cx + 2 * bevel, p.cy + 2 * bevel};
    }
    if (!m_autosizeToText) return Size{own.width(), own.height()};
    Dc dc = Dc::createCompatible(nullptr);
    const Font f = frame::drawingFont(font() ? font()->desc() : com::FontDesc{});
    auto guard = dc.select(f);
    Rect box{0, 0, kMeasureWidth, 0};
    const std::string caption = text();
    if (!caption.empty()) dc.drawText(caption, box, textFormat(m_multiline, m_noPrefix, m_alignment, 0) | DT_CALCRECT);
    else box.right = 0;
    // The caption's measured width gets a bevel on each side and 2 more pixels, plus 2 with a
    // border: a 100-pixel caption, bevel 2 and a border give 108. An empty caption counts as 0
    // wide.
    int width = box.width() + 2 * bevel + 2;
    if (m_borderStyle != 0) width += 2;
    return Size{width, own.height()};
}

void CZbExtenderCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&) { paintFace(dc, bounds); }

void CZbExtenderCtrl::paintFace(Dc& dc, const Rect& bounds)
{
    // An empty or inverted area draws nothing, not even the frame.
    if (bounds.width() <= 0 || bounds.height() <= 0) return;
    rt::Frame3D frame;
    frame.bevelSize = m_bevelSize;
    frame.borderWidth = m_borderStyle != 0 ? 1 : 0;
    frame.borderStyle = m_borderStyle;
    frame.bevelStyle = m_bevelStyle == 1 ? rt::kBevelRaised : rt::kBevelLowered;
    frame.innerCode = m_bevelStyle == 1 ? 0 : 3;
    frame.shadowColor = m_shadowColor;
    frame.lightColor = m_lightColor;
    frame.fillColor = m_fillColor;
    frame.borderColor = m_borderColor;
    frame.innerFace = true;
    // The frame is drawn first and returns the area inside bevel and border; the picture and the
    // caption are both confined to that area.
    const Rect inner = rt::drawFrame3D(dc, bounds, frame);
    if (!m_picture.isBlank() && !inner.isEmpty()) m_picture.Render(dc, inner, m_wallpaper, 0, 0, 0, SRCCOPY, &inner);

    const std::string caption = text();
    if (caption.empty() || inner.isEmpty()) return;
    const Font f = frame::drawingFont(font() ? font()->desc() : com::FontDesc{});
    auto guard = dc.select(f);
    const UINT format = textFormat(m_multiline, m_noPrefix, m_alignment, m_vAlignment);
    Rect box = inner;
    // Inner height 50 and wrapped text 30 high leave 20 spare, so bottom alignment moves the top
    // down 20 and centring moves it 10; text taller than the area keeps the top.
    if (m_multiline && m_vAlignment != 0) {
        Rect measure{0, 0, inner.width(), 0};
        dc.drawText(caption, measure, format | DT_CALCRECT);
        const int spare = inner.height() - measure.height();
        if (spare > 0) box.top += m_vAlignment == 1 ? spare : spare / 2;
    }
    // The fill covers only the caption box, which for a moved multiline caption starts below the
    // inner area's top.
    if (!m_fontTransparent) dc.fillRect(box, Brush(rt::TranslateColor3D(m_fillColor)));
    dc.setBkMode(TRANSPARENT);
    // restoreDC undoes the clip set for the caption, so later drawing on this context is not held
    // to the inner area.
    const int saved = dc.saveDC();
    dc.intersectClipRect(inner);
    rt::drawText3D(dc, caption, box, format, m_fontStyle, rt::Text3DColors{m_textColor, m_lightColor, m_shadowColor});
    dc.restoreDC(saved);
}

} // namespace zbext
