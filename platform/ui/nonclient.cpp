// Non-client geometry: where the frame, caption, buttons and scroll bars lie for each style, the
// default hit test over them, and painting the frame through the frame painter.
//
// Frame widths: WS_THICKFRAME 4 (SM_CXFRAME); else a dialog frame 3 (WS_DLGFRAME, which WS_CAPTION
// includes, or WS_EX_DLGMODALFRAME); else WS_BORDER 1. Inside the frame: the caption (SM_CYCAPTION,
// the bar plus a separating line; SM_CYSMCAPTION for tool windows), then WS_EX_CLIENTEDGE 2 or
// WS_EX_STATICEDGE 1, then the vertical and horizontal scroll bars (16) at the right and bottom.

#include "platform/ui/frame_painter.h"
#include "platform/ui/internal.h"
#include "platform/ui/metrics.h"

#include <algorithm>

namespace plat::ui {

namespace {

bool hasCaption(DWORD style)
{
    // WS_CAPTION is two bits, so both must be set. WS_DLGFRAME alone gives a frame but no caption.
    return (style & WS_CAPTION) == WS_CAPTION;
}

int captionHeight(DWORD style, DWORD exStyle)
{
    if (!hasCaption(style)) return 0;
    // Tool windows use the small caption height.
    return getSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

int edgeWidth(DWORD exStyle)
{
    // A client edge takes its width from the metrics, while a static edge is always 1 pixel.
    if (exStyle & WS_EX_CLIENTEDGE) return getSystemMetrics(SM_CXEDGE);
    if (exStyle & WS_EX_STATICEDGE) return 1;
    return 0;
}

} // namespace

// Only the first matching frame counts: thick, then dialog, then border. `vertical` picks the Y
// metric, which is the thickness of the top and bottom sides.
int frameWidth(DWORD style, DWORD exStyle, bool vertical)
{
    if (style & WS_THICKFRAME) return getSystemMetrics(vertical ? SM_CYFRAME : SM_CXFRAME);
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return getSystemMetrics(vertical ? SM_CYDLGFRAME : SM_CXDLGFRAME);
    if (style & WS_BORDER) return getSystemMetrics(vertical ? SM_CYBORDER : SM_CXBORDER);
    return 0;
}

Size nonClientExtent(DWORD style, DWORD exStyle)
{
    // Frame and edge count on both sides of each axis, and the caption counts once, in the height.
    // Example: thick frame 4, client edge 2 and caption C give width 2*(4+2) = 12 and height 12 +
    // C.
    const int edge = edgeWidth(exStyle);
    return {2 * (frameWidth(style, exStyle, false) + edge),
            2 * (frameWidth(style, exStyle, true) + edge) + captionHeight(style, exStyle)};
}

Rect defaultClientFor(DWORD style, DWORD exStyle, const Rect& windowRect)
{
    // A minimized window gets an empty client at its top-left corner.
    if (style & WS_MINIMIZE) return {windowRect.left, windowRect.top, windowRect.left, windowRect.top};
    // Negative inflation shrinks each side by the frame width.
    Rect r = windowRect.inflated(-frameWidth(style, exStyle, false), -frameWidth(style, exStyle, true));
    r.top += captionHeight(style, exStyle);
    const int edge = edgeWidth(exStyle);
    r = r.inflated(-edge, -edge);
    // Scroll bars only take room that exists, so a tiny window never gets a negative client.
    if (style & WS_VSCROLL) r.right -= std::min(getSystemMetrics(SM_CXVSCROLL), std::max(0, r.width()));
    // Example: with 10 pixels left across and a 16-pixel bar, min(16, 10) = 10 is taken, leaving
    // width 0 rather than -6.
    if (style & WS_HSCROLL) r.bottom -= std::min(getSystemMetrics(SM_CYHSCROLL), std::max(0, r.height()));
    // Clamps a rectangle that the frame, caption and edge shrinking may have turned inside out.
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

CaptionButtons captionLayout(const Window& w)
{
    CaptionButtons b;
    // An iconic window gets a caption band even without WS_CAPTION, sized SM_CYCAPTION.
    const bool iconic = (w.style & WS_MINIMIZE) != 0;
    if (!hasCaption(w.style) && !iconic) return b;
    const int fx = frameWidth(w.style, w.exStyle, false);
    const int fy = frameWidth(w.style, w.exStyle, true);
    const bool tool = (w.exStyle & WS_EX_TOOLWINDOW) != 0;
    const int ch = iconic && !hasCaption(w.style) ? getSystemMetrics(SM_CYCAPTION) : captionHeight(w.style, w.exStyle);
    // The band is in window coordinates, just inside the frame. Its bottom stops one row short,
    // and `defaultHitTest` adds that row back.
    b.caption = {fx, fy, w.rect.width() - fx, fy + ch - 1};
    if (b.caption.isEmpty()) return b;
    if (!(w.style & WS_SYSMENU)) return b;
    // Buttons are the size metric minus 2 wide and minus 4 high, placed 2 pixels below the caption
    // top.
    const int bw = getSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
    const int bh = getSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
    const int top = b.caption.top + 2;
    // The close box is inset 2 pixels from the caption's right end.
    b.closeBox = {b.caption.right - 2 - bw, top, b.caption.right - 2, top + bh};
    // Either box style adds both boxes. The maximize box sits 2 pixels left of the close box, and
    // the minimize box touches the maximize box.
    if (!tool && (w.style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
        b.maxBox = {b.closeBox.left - 2 - bw, top, b.closeBox.left - 2, top + bh};
        b.minBox = {b.maxBox.left - bw, top, b.maxBox.left, top + bh};
    }
    if (!tool) {
        const int icon = getSystemMetrics(SM_CXSMICON);
        b.sysMenu = {b.caption.left + 1, b.caption.top + 1, b.caption.left + 1 + icon, b.caption.top + 1 + icon};
        // The icon is clipped to the caption, so a short caption gives a short system-menu area.
        b.sysMenu = b.sysMenu.intersected(b.caption);
    }
    return b;
}

LRESULT defaultHitTest(const Window& w, Point screen)
{
    const Rect wr = screenRect(w);
    if (!wr.contains(screen)) return HTNOWHERE;
    // From here on, everything is in window coordinates, the same frame as `w.client` and the
    // caption layout.
    const Point p{screen.x - wr.left, screen.y - wr.top};
    const int width = wr.width();
    const int height = wr.height();
    const CaptionButtons buttons = captionLayout(w);
    auto captionHit = [&]() -> LRESULT {
        if (buttons.closeBox.contains(p)) return HTCLOSE;
        if (buttons.maxBox.contains(p)) return HTMAXBUTTON;
        if (buttons.minBox.contains(p)) return HTMINBUTTON;
        if (buttons.sysMenu.contains(p)) return HTSYSMENU;
        return HTCAPTION;
    };
    // On a minimized window every point is caption or a caption button.
    if (w.style & WS_MINIMIZE) return captionHit();
    // The client is tested before the frame, so a client area that reaches into the frame still
    // reports HTCLIENT.
    if (w.client.contains(p)) return HTCLIENT;

    const int fx = frameWidth(w.style, w.exStyle, false);
    const int fy = frameWidth(w.style, w.exStyle, true);
    // True when the point lies within the frame thickness of any side.
    const bool inFrame = p.x < fx || p.x >= width - fx || p.y < fy || p.y >= height - fy;
    if (inFrame) {
        // Frames that cannot be sized, and maximized windows, report only HTBORDER.
        if (!(w.style & WS_THICKFRAME) || (w.style & WS_MAXIMIZE)) return HTBORDER;
        // Corners take the frame plus a caption button's size along each edge.
        const int cx = getSystemMetrics(SM_CXSIZE) + fx;
        const int cy = getSystemMetrics(SM_CYSIZE) + fy;
        const bool left = p.x < cx;
        const bool right = p.x >= width - cx;
        const bool top = p.y < cy;
        const bool bottom = p.y >= height - cy;
        // Top and bottom rows are tested before the sides. Example: fx = 4 and SM_CXSIZE = 18 give
        // cx = 22, so (10, 2) is HTTOPLEFT and (30, 2) is HTTOP.
        if (p.y < fy) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.y >= height - fy) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.x < fx) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (!buttons.caption.isEmpty()) {
        // The band takes one row more than the caption, covering the line under the bar.
        const Rect band{buttons.caption.left, buttons.caption.top, buttons.caption.right, buttons.caption.bottom + 1};
        if (band.contains(p)) return captionHit();
    }
    // The menu bar is tested after the caption, so the caption wins any overlap.
    if (menuBarRect(w).contains(p)) return HTMENU;
    // Scroll bars sit between the edge and the client area.
    const int edge = edgeWidth(w.exStyle);
    const Rect c = w.client;
    // This is the column right of the client. Beside the client it is the vertical bar. Below the
    // client, within the horizontal bar's height, it is the corner square: a grow box only on
    // resizable windows.
    if ((w.style & WS_VSCROLL) && p.x >= c.right && p.x < c.right + getSystemMetrics(SM_CXVSCROLL)) {
        if (p.y >= c.top && p.y < c.bottom) return HTVSCROLL;
        if ((w.style & WS_HSCROLL) && p.y >= c.bottom && p.y < c.bottom + getSystemMetrics(SM_CYHSCROLL))
            return (w.style & WS_THICKFRAME) ? HTGROWBOX : HTNOWHERE;
    }
    if ((w.style & WS_HSCROLL) && p.y >= c.bottom && p.y < c.bottom + getSystemMetrics(SM_CYHSCROLL) && p.x >= c.left
        && p.x < c.right)
        return HTHSCROLL;
    // Any leftover point inside a client or static edge counts as border.
    if (edge > 0) return HTBORDER;
    return HTNOWHERE;
}

void paintNonClient(Window& w)
{
    // Cleared first, so a hidden or frameless window also stops being dirty.
    w.ncDirty = false;
    if (!reallyVisible(w)) return;
    // Nothing is drawn unless there is a frame, edge, scroll bar, caption, menu bar or minimized
    // state.
    const bool hasFrame = frameWidth(w.style, w.exStyle, false) > 0 || edgeWidth(w.exStyle) > 0
                          || (w.style & (WS_VSCROLL | WS_HSCROLL | WS_MINIMIZE)) || hasCaption(w.style)
                          || menuBarHeight(w.hwnd) > 0;
    if (!hasFrame) return;
    // This context covers the whole window minus the client.
    WindowDc dc = nonClientDc(w);
    if (dc.isNull()) return;
    FrameInfo info;
    info.style = w.style;
    info.exStyle = w.exStyle;
    info.size = w.rect.size();
    info.client = w.client;
    info.active = w.ncActive;
    info.title = w.text;
    const Tracking& t = state().tracking;
    info.vscroll = {w.vscroll.min, w.vscroll.max, w.vscroll.page, w.vscroll.pos};
    info.hscroll = {w.hscroll.min, w.hscroll.max, w.hscroll.page, w.hscroll.pos};
    // While the thumb is dragged it follows the pointer, whatever the window does with the position.
    if (t.kind == Tracking::Kind::ScrollBar && t.hwnd == w.hwnd && t.part == 5 /* SB_THUMBTRACK */)
        (t.vertical ? info.vscroll.pos : info.hscroll.pos) = t.vertical ? w.vscroll.trackPos : w.hscroll.trackPos;
    // A caption button shows pressed only while its tracking has `pressed` set. A hit other than
    // close, maximize or minimize shows none.
    if (t.kind == Tracking::Kind::Button && t.hwnd == w.hwnd && t.pressed) {
        info.pressed = t.hit == HTCLOSE ? CaptionButton::Close
                       : t.hit == HTMAXBUTTON ? CaptionButton::Maximize
                       : t.hit == HTMINBUTTON ? CaptionButton::Minimize
                                              : CaptionButton::None;
    }
    FramePainter::paint(dc, info);
    // The menu bar is painted after the frame, and never while minimized.
    if (!(w.style & WS_MINIMIZE)) paintMenuBar(w, dc);
}

} // namespace plat::ui
