/*
 * Draws a window's non-client area in the classic bevelled look from one FrameInfo snapshot. paint
 * works from the outside in: it peels off the sizing, dialog or thin border, then the caption bar
 * with its boxes and title, then the client or static edge. It then fills the scroll bars and size
 * box in the gap between info.client and what is left. Every shape is built from one-pixel
 * fillRect strips (hLine, vLine, ring), so no pens are involved. thumbExtent and positionForThumb
 * share one geometry, so a drawn thumb and a dragged thumb map to the same positions.
 */
#include "platform/ui/frame_painter.h"

#include "platform/gfx/font.h"
#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/metrics.h"
#include "platform/ui/styles.h"

#include <algorithm>

namespace plat {

namespace {

// A one-pixel-high strip from x0 up to but not including x1; vLine is the same along y.
void hLine(WindowDc& dc, int x0, int x1, int y, COLORREF c)
{
    dc.fillRect({x0, y, x1, y + 1}, c);
}

void vLine(WindowDc& dc, int x, int y0, int y1, COLORREF c)
{
    dc.fillRect({x, y0, x + 1, y1}, c);
}

// One ring of a bevel: top and left in tl, bottom and right in br.
void ring(WindowDc& dc, const Rect& r, COLORREF tl, COLORREF br)
{
    // The br lines run the full length and are drawn last, so only the top-left corner pixel keeps
    // tl; the other three corners end up in br.
    if (r.isEmpty()) return;
    hLine(dc, r.left, r.right - 1, r.top, tl);
    vLine(dc, r.left, r.top, r.bottom - 1, tl);
    hLine(dc, r.left, r.right, r.bottom - 1, br);
    vLine(dc, r.right - 1, r.top, r.bottom, br);
}

void frameBand(WindowDc& dc, const Rect& outer, int width, COLORREF c)
{
    // width concentric rings, each one pixel further in; a width of zero or less draws nothing.
    // With SM_CXFRAME 4, paint asks for a band of 2 inside the 2-pixel raised edge.
    for (int i = 0; i < width; ++i) ring(dc, outer.inflated(-i, -i), c, c);
}

void closeGlyph(WindowDc& dc, const Rect& r, COLORREF c)
{
    // An X of two-pixel-wide diagonals, centred.
    const int size = std::min(r.width(), r.height()) - 6;
    // For a 16 by 14 button size is 8: each of the 8 rows puts a two-pixel dab on each diagonal.
    // Below 3 there is no room and nothing is drawn.
    if (size < 3) return;
    const int x0 = r.left + (r.width() - size) / 2;
    const int y0 = r.top + (r.height() - size) / 2;
    for (int i = 0; i < size; ++i) {
        dc.fillRect({x0 + i, y0 + i, x0 + i + 2, y0 + i + 1}, c);
        dc.fillRect({x0 + size - 1 - i, y0 + i, x0 + size + 1 - i, y0 + i + 1}, c);
    }
}

void minimizeGlyph(WindowDc& dc, const Rect& r, COLORREF c)
{
    // A bar two pixels high, 3 to 5 pixels above the bottom. For a 16-wide button w is 8, x0 is
    // left+4 and the bar spans 6 pixels from there.
    const int w = std::max(2, r.width() - 8);
    const int x0 = r.left + (r.width() - w) / 2;
    dc.fillRect({x0, r.bottom - 5, x0 + w - 2, r.bottom - 3}, c);
}

void maximizeGlyph(WindowDc& dc, const Rect& r, COLORREF c)
{
    const Rect box{r.left + 3, r.top + 2, r.right - 4, r.bottom - 3};
    if (box.isEmpty()) return;
    ring(dc, box, c, c);
    // The second line thickens the box's top edge to two pixels, like a title bar.
    hLine(dc, box.left, box.right, box.top + 1, c);
}

void restoreGlyph(WindowDc& dc, const Rect& r, COLORREF c)
{
    // Two overlapping boxes. The back one is drawn first; the front one is then filled with the
    // button face so the back box's lines vanish beneath it, and only then outlined. Swapping the
    // order would show both outlines crossing.
    const Rect back{r.left + 5, r.top + 2, r.right - 3, r.bottom - 6};
    const Rect front{r.left + 3, r.top + 5, r.right - 5, r.bottom - 3};
    if (back.isEmpty() || front.isEmpty()) return;
    ring(dc, back, c, c);
    hLine(dc, back.left, back.right, back.top + 1, c);
    dc.fillRect(front, sysColor(COLOR_BTNFACE));
    ring(dc, front, c, c);
    hLine(dc, front.left, front.right, front.top + 1, c);
}

void sysMenuGlyph(WindowDc& dc, const Rect& r)
{
    // A small window: white body with a caption stripe and a dark outline.
    const Rect body = r.inflated(-2, -2);
    if (body.isEmpty()) return;
    dc.fillRect(body, sysColor(COLOR_WINDOW));
    // Colour 0 is black, giving the dark outline; the caption stripe fills the three rows just
    // inside the top edge.
    ring(dc, body, 0, 0);
    dc.fillRect({body.left + 1, body.top + 1, body.right - 1, body.top + 4}, sysColor(COLOR_ACTIVECAPTION));
}

void captionText(WindowDc& dc, const Rect& area, const std::string& title, bool active, bool tool)
{
    // The two fonts are static, built on the first captioned paint and shared by every window
    // after.
    if (title.empty() || area.isEmpty()) return;
    // The classic caption font: bold, 8 points (11 pixels at 96 dots per inch), smaller on tool windows.
    static const Font normal([] {
        LogFont lf;
        lf.height = -11;
        lf.weight = FW_BOLD;
        return lf;
    }());
    static const Font small([] {
        LogFont lf;
        lf.height = -9;
        lf.weight = FW_BOLD;
        return lf;
    }());
    Dc& d = dc.dc();
    // Saving and restoring the context keeps the caption clip, the transparent mode and the text
    // colour from leaking into the rest of the frame's drawing.
    const int savedDepth = d.saveDC();
    d.intersectClipRect(area);
    d.setBkMode(TRANSPARENT);
    d.setTextColor(sysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    auto font = d.select(tool ? small : normal);
    Rect r = area;
    // DT_NOPREFIX shows '&' as itself rather than as a mnemonic; DT_END_ELLIPSIS shortens a title
    // that does not fit the space left by the boxes.
    d.drawText(title, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    font.release();
    d.restoreDC(savedDepth);
}

// The track is painted pixel by pixel, choosing colour by the parity of x+y.
void scrollBar(WindowDc& dc, const Rect& r, bool vertical, const ScrollBarView& view)
{
    if (r.isEmpty()) return;
    // Track: the classic checker of highlight and face.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            dc.fillRect({x, y, x + 1, y + 1},
                        ((x + y) & 1) ? sysColor(COLOR_BTNHIGHLIGHT) : sysColor(COLOR_SCROLLBAR));
    const int length = vertical ? r.height() : r.width();
    const int breadth = vertical ? r.width() : r.height();
    // Buttons are square unless the bar is shorter than two breadths, when each takes half. A
    // vertical bar 16 wide and 100 tall gets two 16-pixel buttons and a 68-pixel track.
    const int button = std::min(breadth, length / 2);
    const Rect first = vertical ? Rect{r.left, r.top, r.right, r.top + button} : Rect{r.left, r.top, r.left + button, r.bottom};
    const Rect second = vertical ? Rect{r.left, r.bottom - button, r.right, r.bottom}
                                 : Rect{r.right - button, r.top, r.right, r.bottom};
    FramePainter::buttonFace(dc, first, false);
    FramePainter::buttonFace(dc, second, false);
    const ThumbExtent thumb = FramePainter::thumbExtent(length, breadth, view);
    // Arrows are greyed exactly when there is no thumb, i.e. nothing to scroll.
    const COLORREF glyph = sysColor(thumb.empty() ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    FramePainter::arrowGlyph(dc, first, vertical ? FramePainter::Arrow::Up : FramePainter::Arrow::Left, glyph);
    FramePainter::arrowGlyph(dc, second, vertical ? FramePainter::Arrow::Down : FramePainter::Arrow::Right, glyph);
    if (!thumb.empty()) {
        // thumbExtent already counts the first button in start, so only the bar's own origin is
        // added.
        const Rect t = vertical ? Rect{r.left, r.top + thumb.start, r.right, r.top + thumb.end}
                                : Rect{r.left + thumb.start, r.top, r.left + thumb.end, r.bottom};
        FramePainter::buttonFace(dc, t, false);
    }
}

} // namespace

ThumbExtent FramePainter::thumbExtent(int length, int breadth, const ScrollBarView& v)
{
    // The button size must match scrollBar's, or the thumb would be placed against a different
    // track.
    const int button = std::min(breadth, length / 2);
    const int track = length - 2 * button;
    const long long range = static_cast<long long>(v.max) - v.min + 1;
    // No thumb when the track has no room, the range is a single value or inverted, or one page
    // shows the whole range.
    if (track <= 0 || v.max <= v.min || (v.page > 0 && range <= static_cast<long long>(v.page))) return {};
    // A proportional thumb with a page, a square one without; never smaller than half a button.
    int size = v.page > 0 ? static_cast<int>(track * static_cast<long long>(v.page) / range) : breadth;
    // Worked example: length 100, breadth 16, min 0, max 99, page 10, pos 45. This gives a track
    // of 68 and range 100, so the raw size is 68*10/100 = 6, raised to max(8, 6) = 8.
    size = std::clamp(size, std::max(breadth / 2, 6), track);
    const long long span = v.page > 0 ? range - v.page : range - 1;
    const long long offset = std::clamp<long long>(v.pos - v.min, 0, span);
    // Continuing the example: span is 90 and offset 45, so start is 16 + 60*45/90 = 46 and the
    // thumb covers 46 to 54. Without a page the thumb is breadth square and span is max-min.
    const int start = button + static_cast<int>((track - size) * offset / span);
    return {start, start + size};
}

int FramePainter::positionForThumb(int length, int breadth, const ScrollBarView& v, int thumbStart)
{
    const ThumbExtent t = thumbExtent(length, breadth, v);
    // With no thumb there is nothing to drag, so the position stays as it is.
    if (t.empty()) return v.pos;
    const int button = std::min(breadth, length / 2);
    const int free = length - 2 * button - (t.end - t.start);
    const long long range = static_cast<long long>(v.max) - v.min + 1;
    const long long span = v.page > 0 ? range - v.page : range - 1;
    // A thumb filling the whole track can only stand for the first position.
    if (free <= 0) return v.min;
    // The inverse of thumbExtent. For the example above, a thumb at 46 gives offset 30 of the 60
    // free pixels, and (30*90 + 30)/60 gives back 45.
    const long long offset = std::clamp(thumbStart - button, 0, free);
    // Rounded to the nearest position, so the thumb lands where the pointer left it.
    return v.min + static_cast<int>((offset * span + free / 2) / free);
}

void FramePainter::raisedEdge(WindowDc& dc, const Rect& r)
{
    // Two one-pixel rings, so the edge is two pixels deep; paint relies on that when it insets by
    // 2 before the frame band.
    ring(dc, r, sysColor(COLOR_3DLIGHT), sysColor(COLOR_3DDKSHADOW));
    ring(dc, r.inflated(-1, -1), sysColor(COLOR_BTNHIGHLIGHT), sysColor(COLOR_BTNSHADOW));
}

void FramePainter::sunkenEdge(WindowDc& dc, const Rect& r)
{
    // The raised edge's colours reversed, making the area look recessed; also two pixels deep.
    ring(dc, r, sysColor(COLOR_BTNSHADOW), sysColor(COLOR_BTNHIGHLIGHT));
    ring(dc, r.inflated(-1, -1), sysColor(COLOR_3DDKSHADOW), sysColor(COLOR_3DLIGHT));
}

void FramePainter::buttonFace(WindowDc& dc, const Rect& r, bool pressed)
{
    if (r.isEmpty()) return;
    dc.fillRect(r, sysColor(COLOR_BTNFACE));
    // Pressed uses sunken-order colours; callers also shift the glyph one pixel right and down to
    // match.
    if (pressed) {
        ring(dc, r, sysColor(COLOR_3DDKSHADOW), sysColor(COLOR_BTNHIGHLIGHT));
        ring(dc, r.inflated(-1, -1), sysColor(COLOR_BTNSHADOW), sysColor(COLOR_3DLIGHT));
    } else {
        ring(dc, r, sysColor(COLOR_BTNHIGHLIGHT), sysColor(COLOR_3DDKSHADOW));
        ring(dc, r.inflated(-1, -1), sysColor(COLOR_3DLIGHT), sysColor(COLOR_BTNSHADOW));
    }
}

void FramePainter::arrowGlyph(WindowDc& dc, const Rect& r, Arrow direction, COLORREF color)
{
    // A solid triangle: 4 rows for a 16-pixel button, scaled down for smaller ones.
    const int rows = std::max(1, std::min(r.width(), r.height()) / 4);
    const int cx = r.left + r.width() / 2;
    const int cy = r.top + r.height() / 2;
    for (int i = 0; i < rows; ++i) {
        switch (direction) {
        case Arrow::Up: hLine(dc, cx - i - 1, cx + i, cy - rows / 2 + i, color); break;
        case Arrow::Down: hLine(dc, cx - i - 1, cx + i, cy + rows / 2 - i, color); break;
        case Arrow::Left: vLine(dc, cx - rows / 2 + i, cy - i - 1, cy + i, color); break;
        case Arrow::Right: vLine(dc, cx + rows / 2 - i, cy - i - 1, cy + i, color); break;
        }
    }
}

void FramePainter::paint(WindowDc& dc, const FrameInfo& info)
{
    const Rect all{0, 0, info.size.cx, info.size.cy};
    const DWORD style = info.style;
    const DWORD ex = info.exStyle;
    // A minimised window gets only its frame and caption; paint returns right after the caption.
    const bool iconic = (style & WS_MINIMIZE) != 0;
    Rect inner = all;

    // Outer frame.
    if (style & WS_THICKFRAME) {
        // Raised edge, then a band of SM_CXFRAME-2 in the border colour. The interior then starts
        // SM_CXFRAME in from each side, using the X metric for both axes.
        raisedEdge(dc, inner);
        const int f = getSystemMetrics(SM_CXFRAME);
        frameBand(dc, inner.inflated(-2, -2), f - 2,
                  sysColor(info.active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER));
        // With f = 4, the edge takes pixels 0 and 1, the band 2 and 3, and the interior starts at
        // 4.
        inner = inner.inflated(-f, -f);
    } else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) {
        raisedEdge(dc, inner);
        const int f = getSystemMetrics(SM_CXDLGFRAME);
        frameBand(dc, inner.inflated(-2, -2), f - 2, sysColor(COLOR_BTNFACE));
        inner = inner.inflated(-f, -f);
    } else if (style & WS_BORDER) {
        ring(dc, inner, sysColor(COLOR_WINDOWFRAME), sysColor(COLOR_WINDOWFRAME));
        inner = inner.inflated(-1, -1);
    }

    // Caption bar, with the separating line below it.
    const bool captioned = (style & WS_CAPTION) == WS_CAPTION || iconic;
    if (captioned && !inner.isEmpty()) {
        const bool tool = (ex & WS_EX_TOOLWINDOW) != 0;
        const int ch = getSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
        // The bar stops one row short of the caption height; that last row is the separating line,
        // and inner.top later skips both.
        const Rect bar{inner.left, inner.top, inner.right, std::min(inner.bottom, inner.top + ch - 1)};
        dc.fillRect(bar, sysColor(info.active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
        hLine(dc, inner.left, inner.right, bar.bottom, sysColor(COLOR_BTNFACE));
        int textLeft = bar.left + 2;
        int textRight = bar.right - 2;
        if (style & WS_SYSMENU) {
            // Boxes are 2 narrower and 4 shorter than the size metric, sitting 2 pixels below the
            // bar top and 2 in from its right end.
            const int bw = getSystemMetrics(tool ? SM_CXSMSIZE : SM_CXSIZE) - 2;
            const int bh = getSystemMetrics(tool ? SM_CYSMSIZE : SM_CYSIZE) - 4;
            const int top = bar.top + 2;
            const Rect close{bar.right - 2 - bw, top, bar.right - 2, top + bh};
            textRight = close.left - 2;
            buttonFace(dc, close, info.pressed == CaptionButton::Close);
            const int shift = info.pressed == CaptionButton::Close ? 1 : 0;
            closeGlyph(dc, close.offset(shift, shift), sysColor(COLOR_BTNTEXT));
            // Minimise and maximise are drawn together whenever either flag is set; the missing
            // one gets a grey glyph. They abut each other and sit 2 pixels left of the close box.
            if (!tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
                const Rect max{close.left - 2 - bw, top, close.left - 2, top + bh};
                const Rect min{max.left - bw, top, max.left, top + bh};
                const bool maxPressed = info.pressed == CaptionButton::Maximize;
                const bool minPressed = info.pressed == CaptionButton::Minimize;
                textRight = min.left - 2;
                buttonFace(dc, max, maxPressed);
                buttonFace(dc, min, minPressed);
                const COLORREF maxColor = sysColor((style & WS_MAXIMIZEBOX) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
                const COLORREF minColor = sysColor((style & WS_MINIMIZEBOX) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
                // Offsetting by the bool moves the glyph by one pixel only while that box is
                // pressed.
                const Rect maxGlyph = max.offset(maxPressed, maxPressed);
                // A maximised or minimised window shows restore on the maximise box; the minimise
                // box shows restore only when minimised.
                if (style & (WS_MAXIMIZE | WS_MINIMIZE)) restoreGlyph(dc, maxGlyph, maxColor);
                else maximizeGlyph(dc, maxGlyph, maxColor);
                const Rect minGlyph = min.offset(minPressed, minPressed);
                if (style & WS_MINIMIZE) restoreGlyph(dc, minGlyph, minColor);
                else minimizeGlyph(dc, minGlyph, minColor);
            }
            // Tool windows get no system-menu icon; otherwise the title starts 2 pixels past the
            // icon.
            if (!tool) {
                const int icon = getSystemMetrics(SM_CXSMICON);
                sysMenuGlyph(dc, Rect{bar.left + 1, bar.top + 1, bar.left + 1 + icon, bar.top + 1 + icon}.intersected(bar));
                textLeft = bar.left + 1 + icon + 2;
            }
        }
        // On a minimised window the title is drawn only when the bar is wider than 40 pixels.
        if (!iconic || bar.width() > 40)
            captionText(dc, {textLeft, bar.top, textRight, bar.bottom}, info.title, info.active, tool);
        inner.top += ch;
    }
    if (iconic || inner.isEmpty()) return;

    // Client edge.
    if (ex & WS_EX_CLIENTEDGE) {
        sunkenEdge(dc, inner);
        inner = inner.inflated(-2, -2);
    } else if (ex & WS_EX_STATICEDGE) {
        ring(dc, inner, sysColor(COLOR_BTNSHADOW), sysColor(COLOR_BTNHIGHLIGHT));
        inner = inner.inflated(-1, -1);
    }

    // Scroll bars and the size box between them.
    const Rect& c = info.client;
    // The scroll bars fill the gap between the client rectangle and the interior: the vertical bar
    // to the right of the client, the horizontal one below it. The corner square is filled when
    // both exist.
    if (style & WS_VSCROLL) scrollBar(dc, {c.right, c.top, inner.right, c.bottom}, true, info.vscroll);
    if (style & WS_HSCROLL) scrollBar(dc, {c.left, c.bottom, c.right, inner.bottom}, false, info.hscroll);
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL))
        dc.fillRect({c.right, c.bottom, inner.right, inner.bottom}, sysColor(COLOR_BTNFACE));
}

} // namespace plat
