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

struct FrameInfo {
    DWORD style = 0;
    DWORD exStyle = 0;
    Size size;           // window size
    Rect client;         // client rectangle in window coordinates
    bool active = false; // caption drawn in the active colours
    std::string title;
    CaptionButton pressed = CaptionButton::None;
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
    static void arrowGlyph(WindowDc& dc, const Rect& r, Arrow direction, COLORREF color);
};

} // namespace plat
