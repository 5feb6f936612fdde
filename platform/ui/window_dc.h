#pragma once
// A drawing context on a window: the top-level window's surface, the origin of the window (or of
// its client area) on that surface, and the visible part as a clip list in surface coordinates.
// dc() is the full device context over exactly these three things; fillRect and pixel are the few
// direct operations the windowing layer itself uses.

#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/types.h"

#include <memory>
#include <vector>

namespace plat {

class WindowDc {
public:
    WindowDc() = default;
    WindowDc(HWND hwnd, std::shared_ptr<Surface> surface, Point origin, std::vector<Rect> clip);
    WindowDc(WindowDc&& other) noexcept;
    WindowDc& operator=(WindowDc&& other) noexcept;
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    ~WindowDc();

    bool isNull() const { return m_surface == nullptr; }
    HWND hwnd() const { return m_hwnd; }
    Surface* surface() const { return m_surface.get(); }
    // Where the context's (0,0) lies on the surface.
    Point origin() const { return m_origin; }
    // Visible area in surface coordinates (disjoint rectangles).
    const std::vector<Rect>& clip() const { return m_clip; }

    // The device context for everything else (pens, brushes, text, blits). Null-surface contexts
    // give a context over an empty surface, so callers never crash on a bad window.
    Dc& dc();

    // Minimal drawing the windowing layer itself needs (backgrounds, frames); rectangles are in
    // context coordinates and are clipped.
    void fillRect(const Rect& rect, COLORREF color);
    // Inverts the colour bits (the caret, drag outlines); doing it twice restores the pixels.
    void invertRect(const Rect& rect);
    Pixel pixel(Point p) const;

    // Tells the back end what was drawn and detaches from the surface. Called by the destructor.
    void release();

private:
    HWND m_hwnd = 0;
    // Shared so that a window resized or destroyed while a context is out never leaves it dangling.
    std::shared_ptr<Surface> m_surface;
    Point m_origin;
    std::vector<Rect> m_clip;
    Rect m_touched;
    std::unique_ptr<Dc> m_dc;
};

} // namespace plat
