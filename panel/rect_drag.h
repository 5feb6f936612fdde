#pragma once
// Dragging a design rectangle with the right mouse button at design time, and the cursors that
// show what a drag at the pointer would move.
//
//   right button down   a drag under way (or any capture) ends; otherwise the rectangle and edge
//                       with the highest hit code under the point are taken, the focus frame is
//                       drawn (XOR) and the mouse captured
//   mouse move          frame erased, the edge moved by the mouse's displacement (all four edges
//                       for a hit inside), the rectangle normalised into the table, frame drawn
//   right button up,    frame erased, capture released; the caller gets the final rectangle to
//   capture lost        write back
//
// The drag tracks on mouse moves while it holds the capture; it posts nothing to itself, so a
// message loop settles while a drag is under way.

#include "panel/design_rects.h"
#include "platform/ui/cursor.h"

#include <optional>

namespace panel {

class RectDrag {
public:
    struct Result {
        std::int32_t kind = 0;
        plat::Rect rect;
    };

    // Right button down at `p` (client coordinates). Returns a result when the press ended a drag.
    std::optional<Result> rightDown(plat::HWND window, plat::Point p);
    void mouseMove(plat::HWND window, plat::Point p);
    // Right button up, or the capture went elsewhere (`captureLost`: nothing to release).
    std::optional<Result> finish(plat::HWND window, bool captureLost = false);

    bool active() const { return m_active; }
    // The window went: the drag is forgotten without drawing.
    void abandon() { m_active = false; }

private:
    void drawFrame(plat::HWND window) const;

    bool m_active = false;
    std::int32_t m_kind = 0;
    int m_code = kInside;
    plat::Rect m_rect;
    plat::Point m_last;
};

// The cursor for a hit code: the arrow outside every rectangle, the module's own horizontal-sizing
// cursor on a left or right edge, its vertical-sizing one on a top or bottom edge, its move cursor
// inside.
plat::HCURSOR designCursor(int hitCode);
// Resource numbers of the three cursors in every module that links the panel code.
inline constexpr int kCursorSizeWE = 201, kCursorSizeNS = 202, kCursorMove = 203;

} // namespace panel
