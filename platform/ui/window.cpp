// Window life (creation and destruction order), hierarchy, geometry, z-order, showing, states.
//
// Creation sends, in order: WM_GETMINMAXINFO (top-level windows), WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE, WM_SIZE, WM_MOVE, then for a top-level window created visible WM_SHOWWINDOW and the
// position change that shows and activates it. Destruction sends WM_DESTROY to the window before
// its children and WM_NCDESTROY to the children before the window; the handle dies with
// WM_NCDESTROY.

#include "platform/ui/internal.h"
#include "platform/ui/metrics.h"

#include <algorithm>
#include <utility>

namespace plat {

using namespace ui;

namespace ui {

bool isTopLevel(const Window& w)
{
    // Top-level means a direct child of the desktop whatever the style bits, so owned popups
    // qualify: createWindowEx reparents every non-child window to the desktop.
    return w.parent == state().desktop;
}

Window* topLevelOf(Window* w)
{
    while (w && w->hwnd != state().desktop && !isTopLevel(*w)) w = state().find(w->parent);
    return w && w->hwnd != state().desktop ? w : nullptr;
}

Rect screenRect(const Window& w)
{
    if (w.hwnd == state().desktop) return w.rect;
    const Window* p = state().find(w.parent);
    // rect is relative to the parent's client area, so the screen position adds the parent's
    // client origin, recursively; with no parent record the rect is returned unchanged.
    if (!p) return w.rect;
    const Rect pc = clientScreenRect(*p);
    return w.rect.offset(pc.left, pc.top);
}

Rect clientScreenRect(const Window& w)
{
    if (w.hwnd == state().desktop) return w.rect;
    const Rect s = screenRect(w);
    // client is stored relative to the window's own rect, so it is offset by the window's screen
    // origin.
    return w.client.offset(s.left, s.top);
}

Rect surfaceRect(const Window& w)
{
    // Position inside the top-level window's backing surface: the top-level sits at (0,0), and
    // each child adds its parent's surface position plus the parent's client origin. A top-level
    // client at (4,23) puts a child at rect (10,10) at surface (14,33).
    if (isTopLevel(w) || w.hwnd == state().desktop) return {0, 0, w.rect.width(), w.rect.height()};
    const Window* p = state().find(w.parent);
    if (!p) return w.rect;
    const Rect ps = surfaceRect(*p);
    return w.rect.offset(ps.left + p->client.left, ps.top + p->client.top);
}

bool reallyVisible(const Window& w)
{
    const Window* cur = &w;
    // Every window up to the desktop must carry WS_VISIBLE; a chain broken by a missing parent
    // ends with a null pointer and counts as invisible.
    while (cur && cur->hwnd != state().desktop) {
        if (!(cur->style & WS_VISIBLE)) return false;
        cur = state().find(cur->parent);
    }
    return cur != nullptr;
}

RectRegion shapedArea(const Window& w, const Rect& placed)
{
    if (!w.shape) return RectRegion(placed);
    // The shape is stored relative to the window's top-left, so it is moved to the placed
    // rectangle and clipped to it.
    RectRegion area = *w.shape;
    area.offset(placed.left, placed.top);
    area.intersect(placed);
    return area;
}

bool coversPoint(const Window& w, Point p)
{
    if (!w.rect.contains(p)) return false;
    // p is in the parent's client coordinates, like rect; the shape is tested in window-relative
    // coordinates.
    return !w.shape || w.shape->contains(Point{p.x - w.rect.left, p.y - w.rect.top});
}

RectRegion visibleRegion(const Window& w, bool wholeWindow, bool clipChildren)
{
    // The region is in the top-level surface's coordinates (see surfaceRect); it is empty for a
    // window that is not really visible.
    RectRegion region;
    if (!reallyVisible(w)) return region;
    const Rect wr = surfaceRect(w);
    region.add(wholeWindow ? wr : w.client.offset(wr.left, wr.top));
    // A shaped window paints only inside its shape, and so do its children.
    if (w.shape) region.intersect(shapedArea(w, wr));
    // Ancestors clip to their client areas (and shapes); WS_CLIPSIBLINGS on this window or an
    // ancestor removes the siblings above it, as far as their shapes cover.
    const Window* cur = &w;
    // The walk stops at the top-level window, whose surface is its own, so nothing outside it
    // clips.
    while (cur && !isTopLevel(*cur) && cur->hwnd != state().desktop) {
        const Window* p = state().find(cur->parent);
        if (!p) break;
        const Rect ps = surfaceRect(*p);
        region.intersect(p->client.offset(ps.left, ps.top));
        if (p->shape) region.intersect(shapedArea(*p, ps));
        if (cur->style & WS_CLIPSIBLINGS) {
            // The children list runs from top to bottom of the z-order, so only the siblings
            // before this window are above it, and the loop stops on reaching it.
            for (HWND sib : p->children) {
                if (sib == cur->hwnd) break;
                const Window* s = state().find(sib);
                if (s && (s->style & WS_VISIBLE)) region.subtract(shapedArea(*s, surfaceRect(*s)));
            }
        }
        cur = p;
    }
    // A transparent child is painted over what its parent paints beneath it, so it is not cut out.
    if (clipChildren && (w.style & WS_CLIPCHILDREN)) {
        for (HWND child : w.children) {
            const Window* c = state().find(child);
            if (c && (c->style & WS_VISIBLE) && !(c->exStyle & WS_EX_TRANSPARENT)) region.subtract(shapedArea(*c, surfaceRect(*c)));
        }
    }
    return region;
}

void ensureSurface(Window& top)
{
    const Size size = top.rect.size();
    // A zero-sized window still gets a 1×1 surface; a new surface is filled with grey, and one is
    // only reallocated when the size changes, losing its content.
    const int cx = std::max(size.cx, 1);
    const int cy = std::max(size.cy, 1);
    if (!top.surface || top.surface->width() != cx || top.surface->height() != cy)
        top.surface = std::make_shared<Surface>(cx, cy, toPixel(0xC0C0C0));
}

void markSurfaceDirty(Window& top, const Rect& area)
{
    // The dirty area is kept as one bounding rectangle in surface coordinates, clipped to the
    // window; the global flag lets flushSurfaces return at once when nothing is marked.
    top.surfaceDirty = top.surfaceDirty.united(area.intersected({0, 0, top.rect.width(), top.rect.height()}));
    if (!top.surfaceDirty.isEmpty()) state().surfacesDirty = true;
}

void flushSurfaces()
{
    if (!state().surfacesDirty) return;
    // The flag is cleared before presenting, so anything marked while presenting sets it again for
    // the next flush.
    state().surfacesDirty = false;
    // Handles are collected first and each is looked up again, so a window gone by its turn is
    // skipped rather than presented.
    std::vector<HWND> dirty;
    state().forEachWindow([&](const Window& w) {
        if (w.surface && !w.surfaceDirty.isEmpty()) dirty.push_back(w.hwnd);
    });
    for (HWND h : dirty) {
        Window* w = state().find(h);
        if (!w || !w->surface) continue;
        const Rect area = std::exchange(w->surfaceDirty, Rect{});
        state().backend().present(h, *w->surface, area);
    }
}

// Sends WM_PARENTNOTIFY to each ancestor in turn, while each window on the way is a WS_CHILD
// without WS_EX_NOPARENTNOTIFY; the desktop is never told.
void notifyParents(HWND child, WORD event, const Point* screenPoint)
{
    // Up the chain of parents, stopping at a window that asked not to tell its parent.
    UiState& s = state();
    Window* c = s.find(child);
    // The id is the originating child's, and the same id and child handle go to every level.
    const WORD id = c ? LOWORD(static_cast<DWORD>(c->id)) : 0;
    HWND cur = child;
    while (Window* w = s.find(cur)) {
        if (!(w->style & WS_CHILD) || (w->exStyle & WS_EX_NOPARENTNOTIFY)) return;
        const HWND parent = w->parent;
        Window* p = s.find(parent);
        if (!p || parent == s.desktop) return;
        LPARAM lp = static_cast<LPARAM>(child);
        WPARAM wp = MAKELONG(event, id);
        // With a point, lParam carries it in each receiving parent's client coordinates, truncated
        // to 16 signed bits, and the id is dropped from wParam.
        if (screenPoint) {
            const Rect pc = clientScreenRect(*p);
            lp = MAKELPARAM(static_cast<WORD>(static_cast<std::int16_t>(screenPoint->x - pc.left)),
                            static_cast<WORD>(static_cast<std::int16_t>(screenPoint->y - pc.top)));
            wp = MAKELONG(event, 0);
        }
        sendTo(*p, WM_PARENTNOTIFY, wp, lp);
        cur = parent;
    }
}

LRESULT sendTo(Window& w, UINT msg, WPARAM wp, LPARAM lp)
{
    // Hold the record: the procedure may destroy the window; the memory stays valid until we return.
    std::shared_ptr<Window> keep = state().lookup(w.hwnd);
    // A window that is gone or has no procedure answers 0.
    if (!keep || !keep->proc) return 0;
    return keep->proc(keep->hwnd, msg, wp, lp);
}

} // namespace ui

namespace {

// Uncaptioned popups (drop-downs, menus, tips) bypass the display's window manager; captioned ones
// (dialogs, message boxes) are managed windows like any other.
bool unmanagedPopup(DWORD style)
{
    // Every WS_CAPTION bit must be set for a popup to count as captioned.
    return (style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION;
}

Window* parentWindow(const Window& w)
{
    return state().find(w.parent);
}

void unlinkFromParent(Window& w)
{
    if (Window* p = parentWindow(w)) {
        auto& list = p->children;
        // Removes every occurrence of the handle; nothing happens when the parent record is
        // missing.
        list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
    }
}

// Inserts into the parent's z-order list; topmost top-level windows stay above the others.
void linkIntoParent(Window& w, HWND insertAfter)
{
    Window* p = parentWindow(w);
    if (!p) return;
    auto& list = p->children;
    // The window is removed first, so the insertion index is computed over the list without it.
    list.erase(std::remove(list.begin(), list.end(), w.hwnd), list.end());
    const bool topLevel = isTopLevel(w);
    auto isTopmost = [](HWND h) {
        const Window* x = state().find(h);
        return x && (x->exStyle & WS_EX_TOPMOST);
    };
    std::size_t pos = 0;
    if (insertAfter == HWND_BOTTOM) {
        pos = list.size();
    } else if (insertAfter == HWND_TOP || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        pos = 0;
    } else {
        auto it = std::find(list.begin(), list.end(), insertAfter);
        // An insertAfter not found in the list puts the window at the top.
        pos = it == list.end() ? 0 : static_cast<std::size_t>(it - list.begin()) + 1;
    }
    if (topLevel) {
        std::size_t firstNormal = 0;
        while (firstNormal < list.size() && isTopmost(list[firstNormal])) ++firstNormal;
        // Top-level windows are kept in two bands. With two topmost windows first, a normal window
        // inserted at HWND_TOP lands at index 2, and a topmost one sent to HWND_BOTTOM is capped
        // at index 2.
        if (w.exStyle & WS_EX_TOPMOST) pos = std::min(pos, firstNormal);
        else pos = std::max(pos, firstNormal);
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(pos, list.size())), w.hwnd);
}

MINMAXINFO defaultMinMax(const Window& w)
{
    MINMAXINFO mmi;
    const int fx = frameWidth(w.style, w.exStyle, false);
    const int fy = frameWidth(w.style, w.exStyle, true);
    Size area = state().backend().screenSize();
    if (!isTopLevel(w))
        if (const Window* p = parentWindow(w)) area = p->client.size();
    // The maximised size is the available area plus the frame on both sides, placed at minus the
    // frame width, so the frame falls outside the area; children use their parent's client size.
    mmi.ptMaxSize = {area.cx + 2 * fx, area.cy + 2 * fy};
    mmi.ptMaxPosition = {-fx, -fy};
    // Room for the frame and caption (so a panel can shrink to its caption bar), never below the
    // classic minimum width.
    mmi.ptMinTrackSize = {getSystemMetrics(SM_CXMINTRACK), nonClientExtent(w.style, w.exStyle).cy};
    // Windows with neither a full caption nor a thick frame have no minimum tracking size.
    if ((w.style & WS_CAPTION) != WS_CAPTION && !(w.style & WS_THICKFRAME))
        mmi.ptMinTrackSize = {0, 0};
    mmi.ptMaxTrackSize = {getSystemMetrics(SM_CXMAXTRACK), getSystemMetrics(SM_CYMAXTRACK)};
    return mmi;
}

MINMAXINFO queryMinMax(Window& w)
{
    MINMAXINFO mmi = defaultMinMax(w);
    const HWND h = w.hwnd;
    sendTo(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    // The procedure may destroy the window while handling the message, so minTrack is only stored
    // if it still exists; the filled structure is returned either way.
    if (Window* again = state().find(h)) again->minTrack = mmi.ptMinTrackSize;
    return mmi;
}

void activateAnother(HWND leaving)
{
    // Only the active window's departure moves the activation. The owner is preferred when it is
    // visible and enabled; otherwise the first suitable top-level in z-order wins, and with none
    // at all everything is deactivated.
    if (state().active != leaving) return;
    Window* w = state().find(leaving);
    HWND next = 0;
    if (w && w->owner && isWindowVisible(w->owner) && isWindowEnabled(w->owner)) next = w->owner;
    if (!next)
        if (Window* d = state().find(state().desktop))
            for (HWND h : d->children) {
                const Window* c = state().find(h);
                // Tool windows (tips, palettes) never take over the activation.
                if (h != leaving && c && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED) && !c->destroying
                    && !(c->exStyle & WS_EX_TOOLWINDOW)) {
                    next = h;
                    break;
                }
            }
    if (next) activateTopLevel(next, WA_ACTIVE);
    else activateTopLevel(0, WA_INACTIVE);
}

bool containsOrIs(HWND ancestor, HWND h)
{
    // A zero handle never matches, so callers do nothing when there is no focus, capture or
    // tracking.
    return h && (h == ancestor || isChild(ancestor, h));
}

void sendDestroyTopDown(HWND h)
{
    Window* w = state().find(h);
    if (!w) return;
    // WM_DESTROY reaches this window before its children; the window is looked up again after each
    // send because the handler may destroy it.
    sendTo(*w, WM_DESTROY, 0, 0);
    w = state().find(h);
    if (!w) return;
    // The children list is copied because handlers may change it, and each child is marked
    // destroying before it is told.
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        Window* cw = state().find(c);
        if (cw) {
            cw->destroying = true;
            sendDestroyTopDown(c);
        }
    }
}

void sendNcDestroyBottomUp(HWND h)
{
    Window* w = state().find(h);
    if (!w) return;
    // Children are finished first, so WM_NCDESTROY reaches the deepest windows before their
    // parents.
    const std::vector<HWND> children = w->children;
    for (HWND c : children) {
        if (Window* cw = state().find(c)) {
            cw->destroying = true;
            sendNcDestroyBottomUp(c);
        }
    }
    w = state().find(h);
    if (!w) return;
    killTimersOf(h);
    caretWindowGone(h);
    menuWindowGone(h);
    popupsWindowGone(h);
    if (state().tracking.hwnd == h) state().tracking = {};
    if (state().lastClick.hwnd == h) state().lastClick = {};
    std::shared_ptr<Window> keep = state().lookup(h);
    // WM_NCDESTROY goes only to windows marked created; createWindowEx sets this before
    // WM_NCCREATE, so a window refused there still receives it.
    if (keep->created) sendTo(*keep, WM_NCDESTROY, 0, 0);
    unlinkFromParent(*keep);
    // Balances the count raised in createWindowEx; only windows with a surface have a backend
    // window to drop.
    if (keep->cls) --keep->cls->windowCount;
    if (keep->surface) state().backend().windowDestroyed(h);
    keep->props.clear();
    state().release(h);
}

Point defaultPosition()
{
    // One counter for all windows cascades defaults through ten positions, step = caption + frame
    // height; with a step of 22 the eleventh call returns (0,0) again.
    static int cascade = 0;
    const int step = getSystemMetrics(SM_CYCAPTION) + getSystemMetrics(SM_CYFRAME);
    const int n = cascade++ % 10;
    return {n * step, n * step};
}

void placeMinimized(Window& w, Rect& out)
{
    const int cx = getSystemMetrics(SM_CXMINIMIZED);
    const int cy = getSystemMetrics(SM_CYMINIMIZED);
    Size area = state().backend().screenSize();
    if (!isTopLevel(w))
        if (const Window* p = parentWindow(w)) area = p->client.size();
    // Next free slot along the bottom edge, left to right.
    const Window* p = parentWindow(w);
    int slot = 0;
    // slot only advances when a minimised sibling already has its left edge at slot*cx; with slots
    // 0 and 1 taken the result spans 2cx..3cx along the bottom of the area.
    for (bool taken = true; taken; ++slot) {
        taken = false;
        if (p)
            for (HWND h : p->children) {
                const Window* s = state().find(h);
                if (s && s != &w && (s->style & WS_MINIMIZE) && s->rect.left == slot * cx) taken = true;
            }
        if (!taken) break;
    }
    out = {slot * cx, area.cy - cy, slot * cx + cx, area.cy};
}

} // namespace

namespace ui {

void destroyTree(HWND hwnd)
{
    Window* w = state().find(hwnd);
    if (!w) return;
    // Marked destroying before any message, so a re-entrant destroyWindow on it returns false.
    w->destroying = true;
    sendDestroyTopDown(hwnd);
    sendNcDestroyBottomUp(hwnd);
}

} // namespace ui

HWND getDesktopWindow()
{
    return state().desktop;
}

bool isWindow(HWND hwnd)
{
    return hwnd && state().find(hwnd) != nullptr;
}

HWND createWindowEx(DWORD exStyle, std::string_view className, std::string_view windowName, DWORD style, int x,
                    int y, int width, int height, HWND parent, UINT_PTR idOrMenu, void* createParams)
{
    UiState& s = state();
    s.backend(); // the screen size is known from here on
    auto cls = findClassByName(className);
    // An unknown class name creates nothing and returns 0.
    if (!cls) return 0;
    HWND owner = 0;
    if (style & WS_CHILD) {
        if (!parent || !s.find(parent)) return 0;
    } else {
        if (parent && !s.find(parent)) return 0;
        // A top-level window's owner is always a top-level window.
        if (parent) {
            Window* o = topLevelOf(s.find(parent));
            owner = o ? o->hwnd : 0;
        }
        // A non-child window always hangs under the desktop; the given parent only chooses its
        // owner.
        parent = s.desktop;
        // Overlapped windows always have a caption and clip their siblings.
        if (!(style & WS_POPUP)) style |= WS_CAPTION | WS_CLIPSIBLINGS;
    }

    auto w = std::make_shared<Window>();
    w->cls = cls;
    w->proc = cls->wc.lpfnWndProc;
    // Visible, minimised and maximised bits are stripped here and applied after WM_CREATE through
    // showWindow or invalidation.
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->exStyle = exStyle;
    w->parent = parent;
    w->owner = owner;
    w->text = std::string(windowName);
    // Only a child keeps idOrMenu as its id; a top-level window still passes it as cs.hMenu.
    w->id = (style & WS_CHILD) ? idOrMenu : 0;
    w->extra.assign(static_cast<std::size_t>(cls->wc.cbWndExtra), 0);
    w->thread = std::this_thread::get_id();

    const bool topLevel = !(style & WS_CHILD);
    if (topLevel) {
        const Size screen = s.backend().screenSize();
        if (x == CW_USEDEFAULT) {
            // A defaulted x also replaces y with the cascade position.
            const Point p = defaultPosition();
            x = p.x;
            y = p.y;
        }
        if (width == CW_USEDEFAULT) {
            // A defaulted width also sets the height: a 1024×768 screen gives 768×576.
            width = screen.cx * 3 / 4;
            height = screen.cy * 3 / 4;
        }
    } else {
        // For children, a defaulted x or width sets both coordinates or both sizes to 0.
        if (x == CW_USEDEFAULT) x = y = 0;
        if (width == CW_USEDEFAULT) width = height = 0;
    }
    const HWND hwnd = s.allocate(w);
    if (!hwnd) return 0;
    ++cls->windowCount;
    // Linked in at the top of the z-order before any message, so procedures already find it in the
    // hierarchy.
    linkIntoParent(*w, HWND_TOP);

    CREATESTRUCT cs;
    cs.lpCreateParams = createParams;
    cs.hMenu = idOrMenu;
    // hwndParent is the parent for a child and the owner (possibly 0) for a top-level window.
    cs.hwndParent = (style & WS_CHILD) ? parent : owner;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.style = static_cast<LONG>(style);
    // A std::string copy gives a NUL-terminated name, which a string_view does not promise.
    const std::string nameCopy(windowName);
    cs.lpszName = nameCopy.c_str();
    cs.lpszClass = cls->wc.lpszClassName.c_str();
    cs.dwExStyle = exStyle;

    if (topLevel || (style & WS_THICKFRAME)) {
        const MINMAXINFO mmi = queryMinMax(*w);
        if (!s.find(hwnd)) return 0;
        if (topLevel) {
            // Only top-level sizes are clamped; the lower bound is capped at the maximum so clamp
            // always gets lo ≤ hi, e.g. a minimum of 112 and maximum of 100 clamp into 100..100.
            width = std::clamp(width, std::min(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x), mmi.ptMaxTrackSize.x);
            height = std::clamp(height, std::min(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y), mmi.ptMaxTrackSize.y);
            cs.cx = width;
            cs.cy = height;
        }
    }
    // Negative sizes give an empty rectangle at (x, y).
    w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->restore = w->rect;
    if (topLevel) {
        ensureSurface(*w);
        s.backend().windowCreated(hwnd, w->rect, unmanagedPopup(style));
        if (owner) s.backend().windowOwner(hwnd, owner);
        s.backend().windowTitle(hwnd, w->text);
    }

    // Set before WM_NCCREATE, so a refusal still leads to WM_NCDESTROY.
    w->created = true;
    if (!sendTo(*w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // Refused before it was created: it only gets WM_NCDESTROY.
        if (Window* again = s.find(hwnd)) {
            again->destroying = true;
            sendNcDestroyBottomUp(hwnd);
        }
        return 0;
    }
    // After each message the window may have been destroyed by its procedure; creation then stops
    // and returns 0.
    if (!s.find(hwnd)) return 0;
    Rect r = w->rect;
    sendTo(*w, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if (!s.find(hwnd)) return 0;
    w->client = r.offset(-w->rect.left, -w->rect.top);
    // Returning -1 from WM_CREATE destroys the window through destroyWindow, so both WM_DESTROY
    // and WM_NCDESTROY follow.
    if (sendTo(*w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        destroyWindow(hwnd);
        return 0;
    }
    if (!s.find(hwnd)) return 0;
    sendTo(*w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(w->client.width()), static_cast<WORD>(w->client.height())));
    if (!s.find(hwnd)) return 0;
    sendTo(*w, WM_MOVE, 0,
           MAKELPARAM(static_cast<WORD>(w->rect.left + w->client.left), static_cast<WORD>(w->rect.top + w->client.top)));
    if (!s.find(hwnd)) return 0;
    if (!topLevel) {
        notifyParents(hwnd, WM_CREATE, nullptr);
        if (!s.find(hwnd)) return 0;
    }

    if (style & (WS_MINIMIZE | WS_MAXIMIZE)) {
        // WS_VISIBLE is set first so minimising or maximising shows it without WM_SHOWWINDOW; the
        // SW_SHOW below then finds it visible and only activates.
        if (style & WS_VISIBLE) w->style |= WS_VISIBLE;
        showWindow(hwnd, (style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE : SW_SHOWMAXIMIZED);
        if (!s.find(hwnd)) return 0;
    }
    if (style & WS_VISIBLE) {
        if (topLevel) {
            showWindow(hwnd, SW_SHOW);
        } else {
            // A visible child is shown by setting the bit and invalidating, with no WM_SHOWWINDOW.
            w->style |= WS_VISIBLE;
            invalidateWindow(*w, nullptr, true, true, true);
        }
    }
    return s.find(hwnd) ? hwnd : 0;
}

bool destroyWindow(HWND hwnd)
{
    UiState& s = state();
    Window* w = s.find(hwnd);
    // The desktop, unknown handles and windows already going down are refused.
    if (!w || hwnd == s.desktop || w->destroying) return false;

    // Owned top-level windows go first, as the owner cannot outlive... the reverse.
    std::vector<HWND> owned;
    s.forEachWindow([&](const Window& x) {
        if (x.owner == hwnd && !x.destroying) owned.push_back(x.hwnd);
    });
    for (HWND o : owned) destroyWindow(o);
    // Destroying owned windows may already have destroyed this one, so it is looked up again.
    w = s.find(hwnd);
    if (!w || w->destroying) return false;
    // The parents hear of it first, while the child is still whole; not when they go down with it.
    if ((w->style & WS_CHILD) && !(s.find(w->parent) && s.find(w->parent)->destroying)) {
        notifyParents(hwnd, WM_DESTROY, nullptr);
        w = s.find(hwnd);
        // If the notification destroyed the window this still returns true; if it only started
        // destroying it, false.
        if (!w || w->destroying) return !w;
    }
    w->destroying = true;

    if (containsOrIs(hwnd, s.tracking.hwnd)) cancelTracking();
    if (containsOrIs(hwnd, s.capture)) releaseCapture();
    if (containsOrIs(hwnd, s.focus)) {
        // The focus leaves before WM_DESTROY so a control sees its focus loss with a living window.
        const HWND old = s.focus;
        s.focus = 0;
        if (Window* f = s.find(old)) sendTo(*f, WM_KILLFOCUS, 0, 0);
    }
    w = s.find(hwnd);
    if (!w) return true;
    // A visible child's old area in its parent is invalidated so the parent repaints it.
    if (reallyVisible(*w) && !isTopLevel(*w)) {
        if (Window* p = parentWindow(*w)) invalidateScreenArea(*p, w->rect);
    }
    const bool wasTop = isTopLevel(*w);
    // The top-level backend window is hidden before the tree is torn down.
    if (wasTop && w->surface) s.backend().windowShown(hwnd, false);
    destroyTree(hwnd);
    if (wasTop) activateAnother(hwnd);
    if (s.active == hwnd) s.active = 0;
    return true;
}

// ---- Hierarchy ----------------------------------------------------------------------------------

HWND getParent(HWND hwnd)
{
    Window* w = state().find(hwnd);
    if (!w) return 0;
    // A child reports its parent, a top-level window its owner (0 when unowned); the desktop is
    // never returned.
    if (w->style & WS_CHILD) return w->parent;
    return w->owner;
}

HWND setParent(HWND hwnd, HWND newParent)
{
    UiState& s = state();
    Window* w = s.find(hwnd);
    if (!w || hwnd == s.desktop) return 0;
    // 0 means the desktop; a window cannot become its own parent or a child of its own descendant.
    if (!newParent) newParent = s.desktop;
    Window* np = s.find(newParent);
    if (!np || newParent == hwnd || isChild(hwnd, newParent)) return 0;
    const HWND old = w->parent;
    const bool wasVisible = reallyVisible(*w);
    if (wasVisible && !isTopLevel(*w))
        if (Window* p = parentWindow(*w)) invalidateScreenArea(*p, w->rect);
    // Leaving top-level status drops the surface and backend window; becoming top-level creates
    // them below. WS_CHILD is not changed.
    if (w->surface && newParent != s.desktop) {
        s.backend().windowDestroyed(hwnd);
        w->surface.reset();
    }
    unlinkFromParent(*w);
    w->parent = newParent;
    linkIntoParent(*w, HWND_TOP);
    if (newParent == s.desktop && !w->surface) {
        ensureSurface(*w);
        s.backend().windowCreated(hwnd, w->rect, unmanagedPopup(w->style));
        sendShapeToBackend(*w);
        if (w->style & WS_VISIBLE) s.backend().windowShown(hwnd, true);
    }
    if (reallyVisible(*w)) invalidateWindow(*w, nullptr, true, true, true);
    // The old parent is returned, or 0 when it was the desktop.
    return old == s.desktop ? 0 : old;
}

HWND getWindow(HWND hwnd, UINT cmd)
{
    Window* w = state().find(hwnd);
    if (!w) return 0;
    // The children list is in z-order from the top, so GW_CHILD is the topmost child.
    if (cmd == GW_CHILD) return w->children.empty() ? 0 : w->children.front();
    if (cmd == GW_OWNER) return w->owner;
    Window* p = parentWindow(*w);
    if (!p) return 0;
    const auto& list = p->children;
    auto it = std::find(list.begin(), list.end(), hwnd);
    // A window missing from its parent's list has no siblings to report.
    if (it == list.end()) return 0;
    switch (cmd) {
    case GW_HWNDFIRST: return list.front();
    case GW_HWNDLAST: return list.back();
    case GW_HWNDNEXT: return it + 1 == list.end() ? 0 : *(it + 1);
    case GW_HWNDPREV: return it == list.begin() ? 0 : *(it - 1);
    default: return 0;
    }
}

HWND getTopWindow(HWND hwnd)
{
    // 0 means the desktop, giving the topmost top-level window.
    return getWindow(hwnd ? hwnd : state().desktop, GW_CHILD);
}

HWND getAncestorTopLevel(HWND hwnd)
{
    Window* top = topLevelOf(state().find(hwnd));
    return top ? top->hwnd : 0;
}

bool isChild(HWND parent, HWND hwnd)
{
    Window* w = state().find(hwnd);
    // Only WS_CHILD links are followed, so an owned popup is never a child of its owner and a
    // top-level window is never a child of the desktop.
    while (w && (w->style & WS_CHILD)) {
        if (w->parent == parent) return true;
        w = state().find(w->parent);
    }
    return false;
}

namespace {
bool enumRecursive(HWND parent, const std::function<bool(HWND)>& proc)
{
    Window* p = state().find(parent);
    if (!p) return true;
    // Depth-first, each window before its children, over a copy of the list; windows destroyed
    // meanwhile are skipped, and a false from proc stops the whole walk.
    const std::vector<HWND> children = p->children;
    for (HWND c : children) {
        if (!state().find(c)) continue;
        if (!proc(c)) return false;
        if (!enumRecursive(c, proc)) return false;
    }
    return true;
}
} // namespace

bool enumChildWindows(HWND parent, const std::function<bool(HWND)>& proc)
{
    if (!state().find(parent)) return false;
    return enumRecursive(parent, proc);
}

bool enumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc) return false;
    return enumChildWindows(parent, [&](HWND h) { return proc(h, lParam) != FALSE; });
}

bool enumWindows(const std::function<bool(HWND)>& proc)
{
    Window* d = state().find(state().desktop);
    // Visits only top-level windows, in z-order from the top.
    const std::vector<HWND> tops = d->children;
    for (HWND h : tops)
        if (state().find(h) && !proc(h)) return false;
    return true;
}

HWND findWindow(std::string_view className, std::string_view windowName)
{
    HWND found = 0;
    enumWindows([&](HWND h) {
        Window* w = state().find(h);
        // Empty strings match anything; classes are compared as resolved class records, not by
        // name text. The first match in z-order stops the walk.
        const bool classOk = className.empty() || (w->cls && findClassByName(className) == w->cls);
        const bool nameOk = windowName.empty() || w->text == windowName;
        if (classOk && nameOk) found = h;
        return found == 0;
    });
    return found;
}

// ---- Geometry -----------------------------------------------------------------------------------

bool getWindowRect(HWND hwnd, Rect& rect)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    rect = screenRect(*w);
    return true;
}

bool getClientRect(HWND hwnd, Rect& rect)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    // Always at the origin, with sizes clamped at 0.
    rect = {0, 0, std::max(0, w->client.width()), std::max(0, w->client.height())};
    return true;
}

bool clientToScreen(HWND hwnd, Point& pt)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    const Rect c = clientScreenRect(*w);
    pt = {pt.x + c.left, pt.y + c.top};
    return true;
}

bool screenToClient(HWND hwnd, Point& pt)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    const Rect c = clientScreenRect(*w);
    pt = {pt.x - c.left, pt.y - c.top};
    return true;
}

int mapWindowPoints(HWND from, HWND to, Point* points, int count)
{
    Point a{0, 0};
    Point b{0, 0};
    // A zero handle stands for the screen.
    if (from && !clientToScreen(from, a)) return 0;
    if (to && !clientToScreen(to, b)) return 0;
    const int dx = a.x - b.x;
    const int dy = a.y - b.y;
    for (int i = 0; i < count; ++i) points[i] = {points[i].x + dx, points[i].y + dy};
    // dx in the low word and dy in the high word, each truncated to 16 bits: dx = -10 gives
    // 0xFFF6.
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

bool setWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    UiState& s = state();
    Window* w = s.find(hwnd);
    if (!w || hwnd == s.desktop) return false;
    if (insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM && insertAfter != HWND_TOPMOST
        && insertAfter != HWND_NOTOPMOST && !(flags & SWP_NOZORDER)) {
        Window* a = s.find(insertAfter);
        // An insertAfter that is missing, has a different parent or is the window itself quietly
        // cancels the z-order change.
        if (!a || a->parent != w->parent || insertAfter == hwnd) flags |= SWP_NOZORDER;
    }
    WINDOWPOS wp;
    wp.hwnd = hwnd;
    wp.hwndInsertAfter = insertAfter;
    wp.x = (flags & SWP_NOMOVE) ? w->rect.left : x;
    wp.y = (flags & SWP_NOMOVE) ? w->rect.top : y;
    wp.cx = (flags & SWP_NOSIZE) ? w->rect.width() : cx;
    wp.cy = (flags & SWP_NOSIZE) ? w->rect.height() : cy;
    wp.flags = flags;
    // Show or hide flags that would not change anything are dropped, so neither the backend nor
    // the procedures see a redundant change.
    if ((flags & SWP_SHOWWINDOW) && (w->style & WS_VISIBLE)) wp.flags &= ~SWP_SHOWWINDOW;
    if ((flags & SWP_HIDEWINDOW) && !(w->style & WS_VISIBLE)) wp.flags &= ~SWP_HIDEWINDOW;
    if (!(flags & SWP_NOSENDCHANGING)) {
        sendTo(*w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        w = s.find(hwnd);
        if (!w) return false;
    }
    // WM_WINDOWPOSCHANGING may rewrite the position and flags; from here the rewritten values
    // rule.
    flags = wp.flags;
    const Rect oldRect = w->rect;
    const Rect oldClient = w->client.offset(oldRect.left, oldRect.top);
    const bool wasVisible = reallyVisible(*w);
    const Rect newRect{wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
    const bool moved = newRect.topLeft() != oldRect.topLeft();
    const bool sized = newRect.size() != oldRect.size();

    Rect newClient = oldClient;
    // rgrc holds the new window rect, the old one and the old client rect in parent coordinates;
    // the procedure leaves the new client rect in rgrc[0].
    if (moved || sized || (flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS p;
        p.rgrc[0] = newRect;
        p.rgrc[1] = oldRect;
        p.rgrc[2] = oldClient;
        p.lppos = &wp;
        sendTo(*w, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&p));
        w = s.find(hwnd);
        if (!w) return false;
        newClient = p.rgrc[0];
    }
    w->rect = newRect;
    w->client = newClient.offset(-newRect.left, -newRect.top);
    if (!(flags & SWP_NOZORDER)) {
        // Topmost status changes only for top-level windows.
        if (isTopLevel(*w)) {
            if (insertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
            if (insertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
        }
        linkIntoParent(*w, insertAfter);
    }
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    const bool nowVisible = reallyVisible(*w);

    if (isTopLevel(*w)) {
        // A resized top-level gets a new surface (see ensureSurface), then the backend and any
        // popups anchored to it follow.
        if (sized) ensureSurface(*w);
        if (moved || sized) s.backend().windowMoved(hwnd, w->rect);
        if (moved || sized) popupsOwnerMoved(hwnd);
        if (flags & SWP_SHOWWINDOW) s.backend().windowShown(hwnd, true);
        if (flags & SWP_HIDEWINDOW) s.backend().windowShown(hwnd, false);
        if (!(flags & SWP_NOZORDER) && insertAfter != HWND_BOTTOM) s.backend().windowRaised(hwnd);
    }
    const bool geometry = moved || sized || (flags & (SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW));
    const bool zChanged = !(flags & SWP_NOZORDER);
    if (!(flags & SWP_NOREDRAW) && (geometry || zChanged)) {
        if (wasVisible && !isTopLevel(*w) && (geometry || zChanged))
            if (Window* p = parentWindow(*w)) invalidateScreenArea(*p, oldRect);
        // A child that only changed z-order is repainted; for a top-level window the backend's
        // raise covers that.
        if (nowVisible && (geometry || (zChanged && !isTopLevel(*w))))
            invalidateWindow(*w, nullptr, true, true, true);
    }
    if (flags & SWP_HIDEWINDOW) {
        // A hidden child passes the focus to its parent; a hidden top-level leaves no focus.
        if (containsOrIs(hwnd, s.focus)) setFocus(isTopLevel(*w) ? 0 : w->parent);
        if (containsOrIs(hwnd, s.capture)) releaseCapture();
    }

    wp.x = newRect.left;
    wp.y = newRect.top;
    wp.cx = newRect.width();
    wp.cy = newRect.height();
    if (newClient.topLeft() == oldClient.topLeft()) wp.flags |= 0x1000; // SWP_NOCLIENTMOVE
    if (newClient.size() == oldClient.size() && !(flags & SWP_FRAMECHANGED)) wp.flags |= 0x0800; // SWP_NOCLIENTSIZE
    if (!moved) wp.flags |= SWP_NOMOVE;
    if (!sized) wp.flags |= SWP_NOSIZE;
    sendTo(*w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    w = s.find(hwnd);
    if (!w) return true;
    // Activation follows WM_WINDOWPOSCHANGED, and only for top-level windows shown without
    // SWP_NOACTIVATE.
    if ((flags & SWP_SHOWWINDOW) && isTopLevel(*w) && !(flags & SWP_NOACTIVATE)) activateTopLevel(hwnd, WA_ACTIVE);
    if ((flags & SWP_HIDEWINDOW) && isTopLevel(*w)) activateAnother(hwnd);
    return true;
}

bool moveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint)
{
    // The 0 insertAfter is ignored because of SWP_NOZORDER.
    return setWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool bringWindowToTop(HWND hwnd)
{
    // Top-level windows still obey the topmost bands of linkIntoParent.
    return setWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

void sendShowWindow(HWND hwnd, bool show)
{
    if (Window* w = state().find(hwnd)) sendTo(*w, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
}

void applyState(HWND hwnd, DWORD newStateBits, const Rect& rect, bool show, bool activate)
{
    Window* w = state().find(hwnd);
    if (!w) return;
    // Replaces the minimised/maximised bits; SWP_FRAMECHANGED makes setWindowPos recompute the
    // client area for the new state.
    w->style = (w->style & ~(WS_MINIMIZE | WS_MAXIMIZE)) | newStateBits;
    UINT flags = SWP_FRAMECHANGED | SWP_NOZORDER;
    if (show) flags |= SWP_SHOWWINDOW;
    if (!activate) flags |= SWP_NOACTIVATE;
    setWindowPos(hwnd, 0, rect.left, rect.top, rect.width(), rect.height(), flags);
    if (activate && isWindow(hwnd) && isTopLevel(*state().find(hwnd))) activateTopLevel(hwnd, WA_ACTIVE);
}

void minimizeWindow(HWND hwnd, bool activate)
{
    Window* w = state().find(hwnd);
    if (!w || (w->style & WS_MINIMIZE)) return;
    // A maximised window keeps its saved normal rectangle, and restoreMaximized records that
    // restoring should maximise again.
    if (!(w->style & WS_MAXIMIZE)) w->restore = w->rect;
    w->restoreMaximized = (w->style & WS_MAXIMIZE) != 0;
    const bool show = !(w->style & WS_VISIBLE);
    // A hidden window first gets WM_SHOWWINDOW, and the state change then shows it.
    if (show) sendShowWindow(hwnd, true);
    w = state().find(hwnd);
    if (!w) return;
    Rect r;
    placeMinimized(*w, r);
    applyState(hwnd, WS_MINIMIZE, r, show, activate);
    // A minimised window has no client area to type into: it and its children lose the focus
    // (activation may have given it to the window just now).
    if (containsOrIs(hwnd, state().focus)) setFocus(0);
}

void maximizeWindow(HWND hwnd)
{
    Window* w = state().find(hwnd);
    if (!w) return;
    // The normal rectangle is saved only from the normal state; restoring from
    // minimised-after-maximised relies on this.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->restore = w->rect;
    const bool show = !(w->style & WS_VISIBLE);
    if (show) sendShowWindow(hwnd, true);
    w = state().find(hwnd);
    if (!w) return;
    const MINMAXINFO mmi = queryMinMax(*w);
    // With a 4-pixel frame on a 1024×768 screen this is (-4,-4) with size 1032×776.
    const Rect r = Rect::fromSize({mmi.ptMaxPosition.x, mmi.ptMaxPosition.y}, {mmi.ptMaxSize.x, mmi.ptMaxSize.y});
    applyState(hwnd, WS_MAXIMIZE, r, show, true);
}

void restoreWindow(HWND hwnd, bool activate)
{
    Window* w = state().find(hwnd);
    if (!w) return;
    const bool show = !(w->style & WS_VISIBLE);
    if (show) sendShowWindow(hwnd, true);
    w = state().find(hwnd);
    if (!w) return;
    // A window minimised from maximised returns to maximised.
    if ((w->style & WS_MINIMIZE) && w->restoreMaximized) {
        w->restoreMaximized = false;
        maximizeWindow(hwnd); // still minimised here, so the normal rectangle is kept
        return;
    }
    applyState(hwnd, 0, w->restore, show, activate);
}

} // namespace

bool showWindow(HWND hwnd, int cmd)
{
    Window* w = state().find(hwnd);
    if (!w || hwnd == state().desktop) return false;
    // The result is this window's own previous WS_VISIBLE bit, whatever its ancestors show.
    const bool wasVisible = (w->style & WS_VISIBLE) != 0;
    const bool topLevel = isTopLevel(*w);
    switch (cmd) {
    case SW_HIDE:
        if (!wasVisible) return false;
        sendShowWindow(hwnd, false);
        setWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_FORCEMINIMIZE:
        minimizeWindow(hwnd, false);
        // Only SW_MINIMIZE passes the activation on; SW_SHOWMINNOACTIVE and SW_FORCEMINIMIZE leave
        // it where it is.
        if (cmd == SW_MINIMIZE && state().active == hwnd) activateAnother(hwnd);
        break;
    case SW_SHOWMINIMIZED:
        minimizeWindow(hwnd, topLevel);
        break;
    case SW_SHOWMAXIMIZED:
        maximizeWindow(hwnd);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
        // Restore-type commands on a normal window fall through to the plain show.
        if (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) {
            restoreWindow(hwnd, topLevel);
            break;
        }
        [[fallthrough]];
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE: {
        // An already visible window is not shown again; SW_SHOW only activates it.
        if (wasVisible) {
            if (cmd == SW_SHOW && topLevel) activateTopLevel(hwnd, WA_ACTIVE);
            break;
        }
        sendShowWindow(hwnd, true);
        // SW_SHOWNA and SW_SHOWNOACTIVATE never activate, and children are never activated.
        const bool activate = topLevel && (cmd == SW_SHOW || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT || cmd == SW_RESTORE);
        setWindowPos(hwnd, 0, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | (activate ? 0 : SWP_NOACTIVATE));
        break;
    }
    // Unknown commands change nothing.
    default: return wasVisible;
    }
    return wasVisible;
}

bool isWindowVisible(HWND hwnd)
{
    Window* w = state().find(hwnd);
    return w && reallyVisible(*w);
}

bool isIconic(HWND hwnd)
{
    Window* w = state().find(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

bool isZoomed(HWND hwnd)
{
    Window* w = state().find(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

bool getRestoreRect(HWND hwnd, Rect& rect)
{
    Window* w = state().find(hwnd);
    if (!w) return false;
    // For a minimised or maximised window this is the saved normal rectangle, otherwise the
    // current one.
    rect = (w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->restore : w->rect;
    return true;
}

bool enableWindow(HWND hwnd, bool enable)
{
    Window* w = state().find(hwnd);
    if (!w || hwnd == state().desktop) return false;
    const bool wasDisabled = (w->style & WS_DISABLED) != 0;
    // The result is the previous disabled state; an unchanged state sends no WM_ENABLE.
    if (wasDisabled == !enable) return wasDisabled;
    if (!enable) {
        w->style |= WS_DISABLED;
        // A disabled window and its descendants lose the focus and the capture before WM_ENABLE.
        if (containsOrIs(hwnd, state().focus)) setFocus(0);
        if (containsOrIs(hwnd, state().capture)) releaseCapture();
    } else {
        w->style &= ~WS_DISABLED;
    }
    if (Window* again = state().find(hwnd)) {
        sendTo(*again, WM_ENABLE, enable ? TRUE : FALSE, 0);
        if (Window* third = state().find(hwnd); third && reallyVisible(*third))
            invalidateWindow(*third, nullptr, false, true, false);
    }
    return wasDisabled;
}

bool isWindowEnabled(HWND hwnd)
{
    Window* w = state().find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

} // namespace plat
