// Painting the roll-up panel: the client area (colour, picture, the design-time face) and the roll
// button over the caption bar.

#include "controls/rollup/rollup_ctrl.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/system_bitmaps.h"
#include "platform/ui/window.h"
#include "platform/ui/window_dc.h"
#include "runtime/units.h"

#include <algorithm>

namespace kvroll {

using namespace plat;

void CKvRollupCtrl::onDraw(Dc& dc, const Rect& bounds, const Rect&)
{
    // 1. The background.
    dc.fillRect(bounds, Brush(translateColor(backColor())));
    // 2, 3. The picture, stretched or at its natural size.
    if (!m_picture.isBlank()) {
        Rect target = bounds;
        if (m_useBitBlt) {
            const int w = rt::XHimetricToPixels(m_picture.picture()->width());
            const int h = rt::YHimetricToPixels(m_picture.picture()->height());
            target = Rect{bounds.left, bounds.top, bounds.left + w, bounds.top + h};
        }
        m_picture.Render(dc, target, 0, 0, 0, 0, SRCCOPY, &bounds);
    }
    if (!designMode()) {
        // 4. The caption bar's button stays on top of whatever the system drew.
        paintCaption();
        return;
    }
    // 5. At design time there is no caption bar: the caption sits in the middle, framed.
    const std::string caption = text();
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(sysColor(COLOR_BTNTEXT));
    Rect r = bounds;
    dc.drawText(caption, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX); // 2085
    dc.frameRect(bounds, Brush(sysColor(COLOR_WINDOWFRAME)));
}

void CKvRollupCtrl::paintCaption()
{
    if (designMode() || !m_hWnd || !isWindowVisible(m_hWnd)) return;
    const bool pressed = m_pressed && m_pressedDrawn;
    const int obm = m_windowState == 0 ? (pressed ? OBM_UPARROWD : OBM_UPARROW) : (pressed ? OBM_DNARROWD : OBM_DNARROW);
    const Bitmap arrow = systemBitmap(obm);
    if (arrow.width() <= 0) return;
    const CaptionMetrics m = captionMetrics(m_borderStyle);
    Rect wr;
    getWindowRect(m_hWnd, wr);
    // The source skips the bitmap's own top-left edge when released, so the arrow sits flat.
    const int skip = pressed ? 0 : 1;
    const int srcW = std::min(m.buttonWidth, arrow.width() - skip);
    const int srcH = std::min(m.buttonHeight, arrow.height() - skip);
    if (srcW <= 0 || srcH <= 0) return;
    WindowDc wdc = getWindowDC(m_hWnd);
    Dc mem = Dc::createCompatible(nullptr);
    auto guard = mem.select(arrow);
    const int x = wr.width() - m.buttonWidth - m.frameOffset - 2;
    const int y = m.frameOffset + 2;
    wdc.dc().stretchBlt(x, y, m.buttonWidth, m.buttonHeight, mem, skip, skip, srcW, srcH, SRCCOPY);
    releaseDC(m_hWnd, wdc);
}

} // namespace kvroll
