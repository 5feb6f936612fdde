#pragma once
// The one place that draws non-client chrome in the classic 3-D look: sizing, dialog and thin
// borders, client and static edges, the caption bar with its system-menu box and minimise, maximise
// and close boxes, and scroll-bar frames. Used for top-level and child windows alike.

#include "platform/gfx/geometry.h"
#include "platform/types.h"
#include "platform/ui/window_dc.h"

#include <string>

namespace plat {

enum class CaptionButton { None, SysMenu, Minimize, Maximize, Close };

// What a scroll bar shows: its range, page and position.
struct ScrollBarView {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
};

// Where a scroll bar's thumb lies along it, in pixels from the bar's start; empty when the bar has
// nothing to scroll (no thumb is drawn then).
struct ThumbExtent {
    int start = 0;
    int end = 0;
    bool empty() const { return end <= start; }
};

struct FrameInfo {
    DWORD style = 0;
    DWORD exStyle = 0;
    Size size;           // window size
    Rect client;         // client rectangle in window coordinates
    bool active = false; // caption drawn in the active colours
    std::string title;
    CaptionButton pressed = CaptionButton::None;
    ScrollBarView vscroll;
    ScrollBarView hscroll;
};

class FramePainter {
public:
    // Draws the whole non-client area into a window context whose origin is the window's corner.
    static void paint(WindowDc& dc, const FrameInfo& info);

    // Classic 3-D edges, shared with the system bitmaps.
    static void raisedEdge(WindowDc& dc, const Rect& r);   // window / button edge
    static void sunkenEdge(WindowDc& dc, const Rect& r);   // client edge
    static void buttonFace(WindowDc& dc, const Rect& r, bool pressed);
    enum class Arrow { Up, Down, Left, Right };
    // Thumb geometry shared by drawing and the mouse: length and breadth of the bar in pixels.
    static ThumbExtent thumbExtent(int length, int breadth, const ScrollBarView& view);
    // The position a thumb starting at `thumbStart` pixels stands for.
    static int positionForThumb(int length, int breadth, const ScrollBarView& view, int thumbStart);
    static void arrowGlyph(WindowDc& dc, const Rect& r, Arrow direction, COLORREF color);
};

} // namespace plat
