// The paint cycle: update regions, invalidation and validation, WM_NCPAINT / WM_ERASEBKGND /
// WM_PAINT, and the window contexts painting draws through.
//
// Invalidating a window without WS_CLIPCHILDREN also invalidates the children under the area (the
// parent's painting covers them). An area uncovered by moving, sizing, hiding or destroying a child
// is invalidated in the parent with erasing, children included. WM_PAINT goes to windows parents
// first, in z-order, so children paint over their parent.

#include "platform/ui/internal.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/metrics.h"

#include <algorithm>
#include <utility>

namespace plat {

using namespace ui;

// ---- WindowDc -----------------------------------------------------------------------------------

WindowDc::WindowDc(HWND hwnd, std::shared_ptr<Surface> surface, Point origin, std::vector<Rect> clip)
    : m_hwnd(hwnd), m_surface(std::move(surface)), m_origin(origin), m_clip(std::move(clip))
{
}

// The source is left with hwnd 0 and no surface, so its own release returns at once without
// marking anything.
WindowDc::WindowDc(WindowDc&& other) noexcept
    : m_hwnd(std::exchange(other.m_hwnd, 0))
    , m_surface(std::move(other.m_surface))
    , m_origin(other.m_origin)
    , m_clip(std::move(other.m_clip))
    , m_touched(std::exchange(other.m_touched, Rect{}))
    , m_dc(std::move(other.m_dc))
{
}

WindowDc& WindowDc::operator=(WindowDc&& other) noexcept
{
    // The self-move guard matters because `release` would otherwise drop the very surface about to
    // be taken.
    if (this != &other) {
        release();
        m_hwnd = std::exchange(other.m_hwnd, 0);
        m_surface = std::move(other.m_surface);
        m_origin = other.m_origin;
        m_clip = std::move(other.m_clip);
        m_touched = std::exchange(other.m_touched, Rect{});
        m_dc = std::move(other.m_dc);
    }
    return *this;
}

WindowDc::~WindowDc()
{
    release();
}

Dc& WindowDc::dc()
{
    // The `Dc` is built on first use from the origin, the clip rectangles and the screen DPI.
    // Without a surface it draws into a static empty `Surface`, so callers always get a `Dc`.
    if (!m_dc) {
        static Surface empty;
        DcOptions options;
        options.origin = m_origin;
        options.baseClip = Region::fromRects(m_clip);
        options.dpiX = options.dpiY = screenDpi();
        m_dc = std::make_unique<Dc>(m_surface ? *m_surface : empty, options);
    }
    return *m_dc;
}

void WindowDc::fillRect(const Rect& rect, COLORREF color)
{
    if (!m_surface) return;
    // The rectangle is in context coordinates. It is shifted by the origin into surface
    // coordinates, clipped to the surface, then clipped to each clip rectangle in turn.
    const Rect target = rect.normalized().offset(m_origin.x, m_origin.y).intersected(m_surface->bounds());
    const Pixel px = toPixel(color);
    for (const Rect& c : m_clip) {
        const Rect r = target.intersected(c);
        for (int y = r.top; y < r.bottom; ++y) std::fill(m_surface->row(y) + r.left, m_surface->row(y) + r.right, px);
    }
}

void WindowDc::invertRect(const Rect& rect)
{
    if (!m_surface) return;
    const Rect target = rect.normalized().offset(m_origin.x, m_origin.y).intersected(m_surface->bounds());
    for (const Rect& c : m_clip) {
        const Rect r = target.intersected(c);
        for (int y = r.top; y < r.bottom; ++y)
            for (Pixel* p = m_surface->row(y) + r.left; p != m_surface->row(y) + r.right; ++p) *p ^= 0x00FFFFFF;
    }
}

Pixel WindowDc::pixel(Point p) const
{
    if (!m_surface) return 0;
    const Point s{p.x + m_origin.x, p.y + m_origin.y};
    // A null surface and points off the surface both read as 0.
    return m_surface->bounds().contains(s) ? m_surface->pixel(s.x, s.y) : 0;
}

void WindowDc::release()
{
    // Nothing happens without a surface, so a released or moved-from context is not marked twice.
    if (!m_surface) return;
    Rect bounds;
    // The area marked dirty is the bounding box of all clip rectangles, not just the pixels drawn.
    for (const Rect& c : m_clip) bounds = bounds.united(c);
    // The surface belongs to the top-level window of m_hwnd, unless that window was since destroyed
    // or resized: then there is nothing to present.
    if (Window* top = topLevelOf(state().find(m_hwnd)); top && top->surface == m_surface && !bounds.isEmpty())
        markSurfaceDirty(*top, bounds);
    // Clearing the surface here is what lets later calls and the destructor skip the work.
    m_dc.reset();
    m_surface.reset();
    m_clip.clear();
}

namespace ui {

namespace {

// `wholeWindow` picks the window's or the client's top-left as the origin. `clientLimit` is given
// relative to that origin and is shifted into surface coordinates before it narrows the visible
// region. Without a top-level window the context is null.
WindowDc makeDc(Window& w, bool wholeWindow, const RectRegion* clientLimit)
{
    Window* top = topLevelOf(&w);
    if (!top) return {};
    ensureSurface(*top);
    const Rect wr = surfaceRect(w);
    const Point origin = wholeWindow ? wr.topLeft() : Point{wr.left + w.client.left, wr.top + w.client.top};
    RectRegion clip = visibleRegion(w, wholeWindow, true);
    if (clientLimit) {
        RectRegion limit = *clientLimit;
        limit.offset(origin.x, origin.y);
        clip.intersect(limit);
    }
    return WindowDc(w.hwnd, top->surface, origin, clip.rects());
}

// Returns the client size at (0, 0), with negative sizes clamped to 0.
Rect clientBounds(const Window& w)
{
    return {0, 0, std::max(0, w.client.width()), std::max(0, w.client.height())};
}

} // namespace

// Starts from the whole-window visible clip and subtracts the client rectangle, moved to surface
// coordinates, so drawing stays on the frame.
WindowDc nonClientDc(Window& w)
{
    WindowDc dc = makeDc(w, true, nullptr);
    if (dc.isNull()) return dc;
    RectRegion clip;
    for (const Rect& r : dc.clip()) clip.add(r);
    const Rect wr = surfaceRect(w);
    clip.subtract(w.client.offset(wr.left, wr.top));
    const HWND h = w.hwnd;
    Window* top = topLevelOf(&w);
    // On return the temporary `dc` is destroyed, and its release marks its clip bounds dirty on
    // the surface.
    return WindowDc(h, top->surface, dc.origin(), clip.rects());
}

void invalidateWindow(Window& w, const RectRegion* clientArea, bool erase, bool frame, bool children)
{
    // Hidden windows, the desktop and windows with `noRedraw` take nothing, and their children are
    // not reached either.
    if (!reallyVisible(w) || w.hwnd == state().desktop || w.noRedraw) return;
    RectRegion area = clientArea ? *clientArea : RectRegion(clientBounds(w));
    area.intersect(clientBounds(w));
    if (!area.isEmpty()) {
        w.update.add(area);
        if (erase) w.erase = true;
    }
    // `paintMaybePending` lets `findPaintCandidate` return at once when nothing could need
    // painting.
    if (frame) w.ncDirty = true;
    if (frame || !area.isEmpty()) state().paintMaybePending = true;
    if (!children) return;
    // Children see the area in their own coordinates; the part over their frame repaints the frame.
    RectRegion full = clientArea ? *clientArea : RectRegion(clientBounds(w));
    const std::vector<HWND> list = w.children;
    for (HWND h : list) {
        Window* c = state().find(h);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        RectRegion part = full;
        part.intersect(c->rect);
        if (part.isEmpty()) continue;
        // Converts to the child's client coordinates. Example: a child at (10,10)-(50,40) with its
        // client at (2,2) maps parent point (12,12) to (0,0). Negative results fall on the child's
        // frame, which is why the recursive call marks the frame dirty.
        part.offset(-c->rect.left - c->client.left, -c->rect.top - c->client.top);
        invalidateWindow(*c, &part, erase, true, true);
    }
}

// Only a transparent non-top-level window passes. Its parent (never the desktop) repaints with
// erasing under the given area, so the parent's painting is redone beneath it.
void invalidateBeneath(Window& w, const RectRegion& clientArea)
{
    if (!(w.exStyle & WS_EX_TRANSPARENT) || isTopLevel(w)) return;
    Window* parent = state().find(w.parent);
    if (!parent || parent->hwnd == state().desktop) return;
    RectRegion beneath = clientArea;
    beneath.intersect(clientBounds(w));
    // Converts from this window's client coordinates to the parent's, adding the window's position
    // and then its client offset.
    beneath.offset(w.rect.left + w.client.left, w.rect.top + w.client.top);
    beneath.intersect(shapedArea(w, w.rect));
    // Only the parent's own painting: its children under the area are not this window's business,
    // except this window itself, which the caller invalidates.
    if (!beneath.isEmpty()) invalidateWindow(*parent, &beneath, true, false, false);
}

// Always erases and includes the children, for an area that a child left uncovered.
void invalidateScreenArea(Window& parent, const Rect& parentClientArea)
{
    if (parent.hwnd == state().desktop) return;
    RectRegion area(parentClientArea);
    invalidateWindow(parent, &area, true, false, true);
}

// Children are pushed in reverse, so the first child pops first. Each window is checked before its
// children, so a parent is found before them.
Window* findPaintCandidate(std::thread::id thread)
{
    if (!state().paintMaybePending) return nullptr;
    // Depth-first, parents before children, topmost first.
    bool otherThreads = false;
    std::vector<HWND> stack;
    Window* d = state().find(state().desktop);
    for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        const HWND h = stack.back();
        stack.pop_back();
        Window* w = state().find(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if (!w->update.isEmpty() || w->ncDirty || w->internalPaint) {
            // A window of another thread is skipped, but it keeps the pending flag set.
            if (w->thread == thread) return w;
            otherThreads = true;
        }
        for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) stack.push_back(*it);
    }
    // The flag is cleared only when no window of any thread needs painting.
    if (!otherThreads) state().paintMaybePending = false;
    return nullptr;
}

} // namespace ui

// ---- Public painting API ------------------------------------------------------------------------

bool invalidateRect(HWND hwnd, const Rect* rect, bool erase)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    // The desktop reports success without invalidating anything.
    if (hwnd == state().desktop) return true;
    RectRegion area = rect ? RectRegion(rect->normalized()) : RectRegion(clientBounds(*w));
    invalidateBeneath(*w, area);
    // Children are included unless the window has WS_CLIPCHILDREN.
    invalidateWindow(*w, &area, erase, false, !(w->style & WS_CLIPCHILDREN));
    return true;
}

bool invalidateRgn(HWND hwnd, const std::vector<Rect>& region, bool erase)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    RectRegion area;
    // An empty region invalidates nothing.
    for (const Rect& r : region) area.add(r.normalized());
    invalidateBeneath(*w, area);
    invalidateWindow(*w, &area, erase, false, !(w->style & WS_CLIPCHILDREN));
    return true;
}

bool validateRect(HWND hwnd, const Rect* rect)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    // A null rectangle validates everything, the internal-paint flag included. A rectangle only
    // subtracts and keeps `erase` while anything remains. Neither touches `ncDirty`.
    if (!rect) {
        w->update.clear();
        w->erase = false;
        w->internalPaint = false;
    } else {
        w->update.subtract(rect->normalized());
        if (w->update.isEmpty()) w->erase = false;
    }
    return true;
}

bool validateRgn(HWND hwnd, const std::vector<Rect>& region)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    for (const Rect& r : region) w->update.subtract(r.normalized());
    if (w->update.isEmpty()) w->erase = false;
    return true;
}

std::vector<Rect> getUpdateRgn(HWND hwnd)
{
    Window* w = state().find(hwnd);
    return w ? w->update.rects() : std::vector<Rect>{};
}

bool getUpdateRect(HWND hwnd, Rect* rect, bool erase)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    // Gets the bounds of the update region.
    if (rect) *rect = w->update.bounds();
    const bool pending = !w->update.isEmpty();
    // The erase flag is cleared before WM_ERASEBKGND is sent, so a nested call does not erase
    // again. The context is clipped to the update region.
    if (pending && erase && w->erase) {
        WindowDc dc = makeDc(*w, false, &w->update);
        w->erase = false;
        sendTo(*w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    }
    return pending;
}

bool beginPaint(HWND hwnd, PAINTSTRUCT& ps)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    // The steps run in this order: hide the caret, repaint a dirty frame, take and clear the
    // region, invalidate the children under it, make the context, then erase.
    caretBeforePaint(hwnd);
    if (w->ncDirty) {
        w->ncDirty = false;
        sendTo(*w, WM_NCPAINT, 1, 0);
        // A WM_NCPAINT handler may destroy the window, so it is looked up again.
        w = state().find(hwnd);
        if (!w) return false;
    }
    // The region and erase flag are copied, then cleared before any message is sent, so
    // invalidations made during painting wait for the next cycle.
    const RectRegion area = w->update;
    const bool erase = w->erase;
    ++w->paintsBegun;
    w->update.clear();
    w->erase = false;
    w->internalPaint = false;
    if (!area.isEmpty()) {
        // This painting covers the children under the area (frames included), whatever they drew
        // before: they paint again after their parent. With WS_CLIPCHILDREN only transparent
        // children lie under the parent's painting.
        const bool clipChildren = (w->style & WS_CLIPCHILDREN) != 0;
        // Iterates over a copy of the child list.
        for (HWND h : std::vector<HWND>(w->children)) {
            Window* c = state().find(h);
            if (!c || !(c->style & WS_VISIBLE)) continue;
            if (clipChildren && !(c->exStyle & WS_EX_TRANSPARENT)) continue;
            RectRegion part = area;
            part.intersect(c->rect);
            if (part.isEmpty()) continue;
            part.offset(-c->rect.left - c->client.left, -c->rect.top - c->client.top);
            invalidateWindow(*c, &part, true, true, true);
        }
    }
    ps.rcPaint = area.bounds();
    // The context is clipped to exactly what was invalid.
    ps.hdc = makeDc(*w, false, &area);
    ps.fErase = false;
    // `fErase` becomes true when WM_ERASEBKGND returns 0, meaning the background was not erased.
    // Without a pending erase it stays false.
    if (erase) ps.fErase = sendTo(*w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&ps.hdc), 0) == 0;
    return true;
}

bool endPaint(HWND hwnd, PAINTSTRUCT& ps)
{
    // The context is released even when the window is gone. In that case the result is false and
    // the caret is not restored.
    ps.hdc.release();
    if (!state().find(hwnd)) return false;
    caretAfterPaint(hwnd);
    return true;
}

WindowDc getDC(HWND hwnd)
{
    Window* w = state().find(hwnd);
    // An unknown window or the desktop gets a null context.
    if (!w || hwnd == state().desktop) return {};
    return makeDc(*w, false, nullptr);
}

WindowDc getWindowDC(HWND hwnd)
{
    Window* w = state().find(hwnd);
    if (!w || hwnd == state().desktop) return {};
    return makeDc(*w, true, nullptr);
}

bool releaseDC(HWND hwnd, WindowDc& dc)
{
    // The context is released in every case. The result is false for a null context or one that
    // belongs to another window.
    const bool ok = !dc.isNull() && dc.hwnd() == hwnd;
    dc.release();
    return ok;
}

void fillBackground(WindowDc& dc, const Rect& rect, const ClassBackground& background)
{
    switch (background.kind) {
    case ClassBackground::Kind::None: return;
    case ClassBackground::Kind::SystemColor: dc.fillRect(rect, sysColor(static_cast<int>(background.value))); return;
    case ClassBackground::Kind::Solid: dc.fillRect(rect, background.value); return;
    // A brush draws through the `Dc` built on first use, while colours fill the surface directly.
    case ClassBackground::Kind::Brush: dc.dc().fillRect(rect, background.brush); return;
    }
}

namespace {

void paintNow(HWND hwnd, bool children)
{
    Window* w = state().find(hwnd);
    if (!w || !reallyVisible(*w)) return;
    // WM_PAINT is sent for an update region or an internal paint, and `beginPaint` repaints the
    // frame then. Otherwise only a dirty frame gets WM_NCPAINT. The window is looked up again
    // after each send.
    if (!w->update.isEmpty() || w->internalPaint) {
        sendTo(*w, WM_PAINT, 0, 0);
        w = state().find(hwnd);
        if (!w) return;
    } else if (w->ncDirty) {
        w->ncDirty = false;
        sendTo(*w, WM_NCPAINT, 1, 0);
        w = state().find(hwnd);
        if (!w) return;
    }
    if (!children) return;
    const std::vector<HWND> list = w->children;
    for (HWND c : list) paintNow(c, true);
}

// A transparent window shows its parent's painting beneath it: that painting comes first.
void paintBeneath(HWND hwnd)
{
    // The recursion climbs through transparent ancestors, so the outermost painting comes first.
    // Each parent paints without its children.
    Window* w = state().find(hwnd);
    if (!w || !(w->exStyle & WS_EX_TRANSPARENT) || isTopLevel(*w)) return;
    const HWND parent = w->parent;
    paintBeneath(parent);
    paintNow(parent, false);
}

} // namespace

bool updateWindow(HWND hwnd)
{
    if (!state().find(hwnd)) return false;
    paintBeneath(hwnd);
    paintNow(hwnd, true);
    // Presents what the painting marked dirty.
    flushSurfaces();
    return true;
}

bool redrawWindow(HWND hwnd, const Rect* rect, const std::vector<Rect>* region, UINT flags)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    RectRegion area;
    if (region) {
        for (const Rect& r : *region) area.add(r.normalized());
    } else if (rect) {
        area.add(rect->normalized());
    } else {
        area.add(clientBounds(*w));
    }
    // RDW_ALLCHILDREN beats RDW_NOCHILDREN. Without either, WS_CLIPCHILDREN decides.
    const bool children = (flags & RDW_ALLCHILDREN) ? true : (flags & RDW_NOCHILDREN) ? false : !(w->style & WS_CLIPCHILDREN);
    // The frame is invalidated only for a whole-window redraw, with no rectangle and no region.
    const bool frame = (flags & RDW_FRAME) && !rect && !region;
    // RDW_INVALIDATE wins when both it and RDW_VALIDATE are given.
    if (flags & RDW_INVALIDATE) {
        invalidateBeneath(*w, area);
        invalidateWindow(*w, &area, (flags & RDW_ERASE) != 0, frame, children);
        if (flags & RDW_INTERNALPAINT) {
            w->internalPaint = true;
            state().paintMaybePending = true;
        }
    } else if (flags & RDW_VALIDATE) {
        // A `std::function` lets the lambda call itself. Validation descends into every child,
        // visible or not, with the area moved into each child's client coordinates.
        std::function<void(Window&, const RectRegion&)> validate = [&](Window& x, const RectRegion& a) {
            x.update.subtract(a);
            if (flags & RDW_NOERASE) x.erase = false;
            if (flags & RDW_NOFRAME) x.ncDirty = false;
            if (flags & RDW_NOINTERNALPAINT) x.internalPaint = false;
            // The erase flag goes whenever no update region is left.
            if (x.update.isEmpty()) x.erase = false;
            if (!children) return;
            for (HWND h : x.children) {
                Window* c = state().find(h);
                if (!c) continue;
                RectRegion part = a;
                part.intersect(c->rect);
                part.offset(-c->rect.left - c->client.left, -c->rect.top - c->client.top);
                validate(*c, part);
            }
        };
        validate(*w, area);
    }
    // RDW_UPDATENOW paints fully. RDW_ERASENOW only repaints a dirty frame and sends a pending
    // erase, never WM_PAINT.
    if (flags & RDW_UPDATENOW) {
        paintBeneath(hwnd);
        paintNow(hwnd, children);
        flushSurfaces();
    } else if (flags & RDW_ERASENOW) {
        if (Window* again = state().find(hwnd); again && again->ncDirty) {
            again->ncDirty = false;
            sendTo(*again, WM_NCPAINT, 1, 0);
        }
        getUpdateRect(hwnd, nullptr, true);
    }
    return true;
}

} // namespace plat
