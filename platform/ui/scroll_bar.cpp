// Frame scroll bars: state, the show/hide rule, and the mouse on them (arrows and page areas repeat
// while held, the thumb is dragged), all without a nested message loop.
//
// Pressing an arrow or a page area sends its request at once, again after 400 ms and then every
// 50 ms while the pointer stays on that part; the thumb sends SB_THUMBTRACK as it moves and
// SB_THUMBPOSITION on release; every press ends with SB_ENDSCROLL.

#include "platform/ui/scroll_bar.h"

#include "platform/ui/frame_painter.h"
#include "platform/ui/internal.h"
#include "platform/ui/metrics.h"

#include <algorithm>

namespace plat {

using namespace ui;

namespace {

constexpr UINT kFirstRepeatMs = 400;
constexpr UINT kRepeatMs = 50;

// SB_CTL and SB_BOTH give null, so the callers below treat them as a bad bar and return 0 or
// false.
ScrollState* barOf(Window& w, int bar)
{
    if (bar == SB_VERT) return &w.vscroll;
    if (bar == SB_HORZ) return &w.hscroll;
    return nullptr;
}

// This is the last position at which the page still fits inside the range. Example: min 0, max 99,
// page 10 gives 90. Page 0 gives max, and a page larger than the range gives min.
int maxPos(const ScrollState& s)
{
    return std::max(s.min, s.max - std::max(static_cast<int>(s.page) - 1, 0));
}

bool needed(const ScrollState& s)
{
    // The range counts both ends. It is computed in long long so that extreme min and max cannot
    // overflow. Example: min 0, max 99, page 100 gives range 100, which is not above the page, so
    // no bar is needed.
    const long long range = static_cast<long long>(s.max) - s.min + 1;
    return s.max > s.min && (s.page == 0 || range > static_cast<long long>(s.page));
}

void redrawBars(HWND hwnd)
{
    if (Window* w = state().find(hwnd); w && reallyVisible(*w)) paintNonClient(*w);
}

// The bar's rectangle in window coordinates.
Rect barRect(const Window& w, bool vertical)
{
    const Rect& c = w.client;
    // The bars sit just outside the client rectangle, on its right and bottom edges, with their
    // breadth taken from the system metrics.
    if (vertical) return {c.right, c.top, c.right + getSystemMetrics(SM_CXVSCROLL), c.bottom};
    return {c.left, c.bottom, c.right, c.bottom + getSystemMetrics(SM_CYHSCROLL)};
}

ScrollBarView viewOf(const ScrollState& s)
{
    return {s.min, s.max, s.page, s.pos};
}

// Which part of the bar lies under a point (window coordinates); -1 for none.
int partAt(const Window& w, bool vertical, Point p, int* along = nullptr)
{
    const Rect r = barRect(w, vertical);
    if (!r.contains(p)) return -1;
    const int length = vertical ? r.height() : r.width();
    const int breadth = vertical ? r.width() : r.height();
    const int a = vertical ? p.y - r.top : p.x - r.left;
    if (along) *along = a;
    // Each arrow button is square, but on a short bar it shrinks to half the length so that both
    // arrows fit.
    const int button = std::min(breadth, length / 2);
    const ThumbExtent t = FramePainter::thumbExtent(length, breadth, viewOf(vertical ? w.vscroll : w.hscroll));
    if (t.empty()) return -1; // nothing to scroll: the bar is inert
    if (a < button) return SB_LINEUP;
    if (a >= length - button) return SB_LINEDOWN;
    if (a < t.start) return SB_PAGEUP;
    if (a >= t.end) return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

void sendScroll(HWND hwnd, bool vertical, WORD code, int pos = 0)
{
    sendMessage(hwnd, vertical ? WM_VSCROLL : WM_HSCROLL, MAKELONG(code, static_cast<WORD>(pos)), 0);
}

// A timer that no longer belongs to the current scroll-bar tracking kills itself.
void repeatProc(HWND, UINT, UINT_PTR id, DWORD)
{
    Tracking& t = state().tracking;
    Window* w = state().find(t.hwnd);
    if (t.kind != Tracking::Kind::ScrollBar || !w || t.repeatTimer != id) {
        killTimer(0, id);
        return;
    }
    // Re-arming the same id replaces the first 400 ms delay with the 50 ms repeat.
    setTimer(0, id, kRepeatMs, &repeatProc);
    const Rect wr = screenRect(*w);
    const Point p{state().cursorPos.x - wr.left, state().cursorPos.y - wr.top};
    // The request repeats only while the pointer stays on the part pressed (for a page area: until
    // the thumb has come under the pointer).
    if (partAt(*w, t.vertical, p) == t.part) sendScroll(t.hwnd, t.vertical, static_cast<WORD>(t.part));
}

} // namespace

namespace ui {

void startScrollTracking(Window& w, bool vertical, Point screen)
{
    const Rect wr = screenRect(w);
    const Point p{screen.x - wr.left, screen.y - wr.top};
    int along = 0;
    // The part is found before cancelTracking, so a press on an inert bar leaves any tracking
    // already under way untouched.
    const int part = partAt(w, vertical, p, &along);
    if (part < 0) return;
    cancelTracking();
    UiState& s = state();
    const HWND hwnd = w.hwnd;
    s.tracking = {};
    s.tracking.kind = Tracking::Kind::ScrollBar;
    s.tracking.hwnd = hwnd;
    s.tracking.vertical = vertical;
    s.tracking.part = part;
    s.tracking.start = screen;
    if (part == SB_THUMBTRACK) {
        const Rect r = barRect(w, vertical);
        const ScrollState& st = vertical ? w.vscroll : w.hscroll;
        const ThumbExtent t = FramePainter::thumbExtent(vertical ? r.height() : r.width(), vertical ? r.width() : r.height(), viewOf(st));
        // grabOffset remembers where inside the thumb it was grabbed, so the thumb does not jump
        // under the pointer. A thumb press sends nothing until the pointer moves.
        s.tracking.grabOffset = along - t.start;
        (vertical ? w.vscroll : w.hscroll).trackPos = st.pos;
        return;
    }
    sendScroll(hwnd, vertical, static_cast<WORD>(part));
    // The SB_* handler may have cancelled the tracking or destroyed the window, so the repeat
    // timer starts only if the tracking is still this one.
    if (s.tracking.kind == Tracking::Kind::ScrollBar && s.tracking.hwnd == hwnd)
        s.tracking.repeatTimer = setTimer(0, 0, kFirstRepeatMs, &repeatProc);
}

void scrollTrackingMouse(const RawInput& in)
{
    UiState& s = state();
    // This is a copy, because the messages sent below may change s.tracking.
    Tracking t = s.tracking;
    Window* w = s.find(t.hwnd);
    if (!w) {
        if (t.repeatTimer) killTimer(0, t.repeatTimer);
        s.tracking = {};
        return;
    }
    if (in.kind == RawInput::Kind::ButtonUp) {
        if (t.repeatTimer) killTimer(0, t.repeatTimer);
        // The tracking is cleared before the messages go out, so their handlers no longer see a
        // drag in progress.
        s.tracking = {};
        if (t.part == SB_THUMBTRACK) {
            const int pos = (t.vertical ? w->vscroll : w->hscroll).trackPos;
            sendScroll(t.hwnd, t.vertical, SB_THUMBPOSITION, pos);
        }
        // The SB_THUMBPOSITION handler may have destroyed the window, so the window is looked up
        // again.
        if (s.find(t.hwnd)) sendScroll(t.hwnd, t.vertical, SB_ENDSCROLL);
        redrawBars(t.hwnd);
        return;
    }
    if (in.kind != RawInput::Kind::MouseMove || t.part != SB_THUMBTRACK) return;
    const Rect r = barRect(*w, t.vertical);
    const Rect wr = screenRect(*w);
    // This is the pointer's offset along the bar in window coordinates, the same frame that partAt
    // uses.
    const int along = t.vertical ? in.screen.y - wr.top - r.top : in.screen.x - wr.left - r.left;
    ScrollState& st = t.vertical ? w->vscroll : w->hscroll;
    const int pos = FramePainter::positionForThumb(t.vertical ? r.height() : r.width(), t.vertical ? r.width() : r.height(),
                                                   viewOf(st), along - t.grabOffset);
    // An unchanged position sends no duplicate SB_THUMBTRACK.
    if (pos == st.trackPos) return;
    st.trackPos = pos;
    sendScroll(t.hwnd, t.vertical, SB_THUMBTRACK, pos);
    redrawBars(t.hwnd);
}

} // namespace ui

int setScrollInfo(HWND hwnd, int bar, const SCROLLINFO& info, bool redraw)
{
    Window* w = state().find(hwnd);
    ScrollState* s = w ? barOf(*w, bar) : nullptr;
    if (!s) return 0;
    if (info.fMask & SIF_RANGE) {
        s->min = info.nMin;
        // max never falls below min, and the page is clamped to [0, range].
        s->max = std::max(info.nMin, info.nMax);
    }
    if (info.fMask & SIF_PAGE) s->page = static_cast<UINT>(std::clamp<long long>(info.nPage, 0, static_cast<long long>(s->max) - s->min + 1));
    if (info.fMask & SIF_POS) s->pos = info.nPos;
    // The position is re-clamped even when only the range or the page changed.
    s->pos = std::clamp(s->pos, s->min, maxPos(*s));
    const int pos = s->pos;
    // A bar with nothing to scroll goes away, one with something to scroll appears, unless asked to
    // stay (disabled) as it is.
    const DWORD bit = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    const bool has = (w->style & bit) != 0;
    const bool need = needed(*s);
    // A change to the position alone never makes a hidden bar appear; only SIF_RANGE or SIF_PAGE
    // can.
    if (has && !need && !(info.fMask & SIF_DISABLENOSCROLL)) showScrollBar(hwnd, bar, false);
    else if (!has && need && (info.fMask & (SIF_RANGE | SIF_PAGE))) showScrollBar(hwnd, bar, true);
    else if (redraw && has) redrawBars(hwnd);
    // The position was read before showScrollBar, whose frame change can run window procedures.
    return pos;
}

bool getScrollInfo(HWND hwnd, int bar, SCROLLINFO& info)
{
    Window* w = state().find(hwnd);
    ScrollState* s = w ? barOf(*w, bar) : nullptr;
    if (!s) return false;
    if (info.fMask & SIF_RANGE) {
        info.nMin = s->min;
        info.nMax = s->max;
    }
    if (info.fMask & SIF_PAGE) info.nPage = s->page;
    if (info.fMask & SIF_POS) info.nPos = s->pos;
    if (info.fMask & SIF_TRACKPOS) {
        const Tracking& t = state().tracking;
        const bool dragging = t.kind == Tracking::Kind::ScrollBar && t.hwnd == hwnd && t.part == SB_THUMBTRACK
                              && t.vertical == (bar == SB_VERT);
        // The drag position is reported only while this very bar's thumb is held; otherwise it is
        // the set position.
        info.nTrackPos = dragging ? s->trackPos : s->pos;
    }
    return true;
}

int setScrollPos(HWND hwnd, int bar, int pos, bool redraw)
{
    Window* w = state().find(hwnd);
    ScrollState* s = w ? barOf(*w, bar) : nullptr;
    if (!s) return 0;
    const int old = s->pos;
    SCROLLINFO si;
    si.fMask = SIF_POS;
    si.nPos = pos;
    // Going through setScrollInfo applies the same clamping and show/hide rule.
    setScrollInfo(hwnd, bar, si, redraw);
    return old;
}

int getScrollPos(HWND hwnd, int bar)
{
    Window* w = state().find(hwnd);
    ScrollState* s = w ? barOf(*w, bar) : nullptr;
    return s ? s->pos : 0;
}

bool setScrollRange(HWND hwnd, int bar, int minPos, int maxPos, bool redraw)
{
    // The bar is checked here because setScrollInfo returns 0 for a bad bar, which is also a valid
    // position.
    if (!state().find(hwnd) || (bar != SB_VERT && bar != SB_HORZ)) return false;
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    si.nMin = minPos;
    si.nMax = maxPos;
    setScrollInfo(hwnd, bar, si, redraw);
    return true;
}

bool getScrollRange(HWND hwnd, int bar, int& minPos, int& maxPos)
{
    SCROLLINFO si;
    si.fMask = SIF_RANGE;
    if (!getScrollInfo(hwnd, bar, si)) return false;
    minPos = si.nMin;
    maxPos = si.nMax;
    return true;
}

bool showScrollBar(HWND hwnd, int bar, bool show)
{
    Window* w = state().find(hwnd);
    if (!w || bar < SB_HORZ || bar > SB_BOTH || bar == SB_CTL) return false;
    DWORD bits = 0;
    if (bar == SB_VERT || bar == SB_BOTH) bits |= WS_VSCROLL;
    if (bar == SB_HORZ || bar == SB_BOTH) bits |= WS_HSCROLL;
    const DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    // When nothing changes, no frame recompute happens.
    if (style == w->style) return true;
    w->style = style;
    // SWP_FRAMECHANGED recomputes the frame, so the client area grows or shrinks around the bar
    // without moving, resizing, reordering or activating the window.
    setWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

} // namespace plat
