// Shaped windows: a window region (window coordinates, owned by the window) limits where the window
// paints, where it takes the mouse, and what it hides of its parent and siblings. Our window manager
// composites child windows itself, so the same rules serve every back end; a top-level window's shape
// also goes to the back end (the X11 one shapes the server window).

#include "platform/ui/shape.h"

#include "platform/ui/internal.h"

namespace plat {

using namespace ui;

namespace {

// Tells the back end the shape of a top-level window (null: rectangular again).
void shapeOnBackend(const Window& w)
{
    if (!isTopLevel(w) || !w.surface) return;
    if (w.shape) state().backend().windowShape(w.hwnd, &w.shape->rects());
    else state().backend().windowShape(w.hwnd, nullptr);
}

} // namespace

namespace ui {
void sendShapeToBackend(const Window& w) { shapeOnBackend(w); }
} // namespace ui

bool setWindowRgn(HWND hwnd, std::optional<Region> region, bool redraw)
{
    Window* w = state().find(hwnd);
    if (!w || hwnd == state().desktop) return false;
    const Rect before = w->rect;
    if (region) {
        RectRegion shape;
        for (const Rect& r : region->rects()) shape.add(r);
        w->shape = std::move(shape);
    } else {
        w->shape.reset();
    }
    shapeOnBackend(*w);
    if (!redraw || !reallyVisible(*w)) return true;
    // What the old shape hid of the parent and the siblings shows again, and the window repaints
    // inside its new one.
    if (!isTopLevel(*w)) {
        if (Window* parent = state().find(w->parent)) invalidateScreenArea(*parent, before);
    }
    if (Window* again = state().find(hwnd)) invalidateWindow(*again, nullptr, true, true, true);
    return true;
}

int getWindowRgn(HWND hwnd, Region& region)
{
    Window* w = state().find(hwnd);
    if (!w || !w->shape) return RGN_ERROR;
    region = Region::fromRects(w->shape->rects());
    return region.complexity();
}

} // namespace plat
