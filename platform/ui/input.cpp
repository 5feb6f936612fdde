// Input: raw mouse and key events become window messages when retrieved. Routing, hit testing,
// WM_MOUSEACTIVATE, WM_SETCURSOR, double-clicks, capture, focus, activation, keyboard state, and the
// mouse-driven move/size tracker.
//
// Mouse press, in order: WM_NCHITTEST to the window under the pointer (deepest visible child;
// HTTRANSPARENT passes to the window beneath), WM_MOUSEACTIVATE when the window is not the active
// window (activating its top-level window unless it answers MA_NOACTIVATE…, eating the click for
// …ANDEAT), WM_SETCURSOR, then the button message: client messages with MK_* flags and client
// coordinates for HTCLIENT, WM_NC* messages with the hit-test code and screen coordinates
// otherwise. While a window holds the capture it gets every mouse message as client input.
// A disabled window swallows mouse input (after WM_SETCURSOR with HTERROR).

#include "platform/ui/internal.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/metrics.h"

#include "platform/sys/clock.h"

#include <algorithm>
#include <utility>
#include <cstdlib>

namespace plat {

using namespace ui;

namespace {

// All four tables are indexed by button number (0 left, 1 right, 2 middle), so their orders must
// agree; convertMouse clamps the button into 0..2 before indexing.
const UINT kDownMsg[3] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
const UINT kUpMsg[3] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
const UINT kDblMsg[3] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
const UINT kButtonVk[3] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};

// Adding this to a client mouse message gives its WM_NC counterpart; that holds only because both
// message ranges list move, down, up and double-click in the same order.
constexpr UINT kNcOffset = WM_NCMOUSEMOVE - WM_MOUSEMOVE;

// Built from the queue-synchronous key state, so the flags describe input as far as it has been
// retrieved, not as it is now.
WPARAM mouseKeyFlags(const sys::KeyboardState& k)
{
    WPARAM f = 0;
    if (k.isDown(VK_LBUTTON)) f |= MK_LBUTTON;
    if (k.isDown(VK_RBUTTON)) f |= MK_RBUTTON;
    if (k.isDown(VK_MBUTTON)) f |= MK_MBUTTON;
    if (k.isDown(VK_SHIFT)) f |= MK_SHIFT;
    if (k.isDown(VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

LPARAM packPoint(Point p)
{
    // Each coordinate is cut to a signed 16-bit word, so negative screen positions survive as
    // sign-extended words; values outside -32768..32767 wrap.
    return MAKELPARAM(static_cast<WORD>(static_cast<std::int16_t>(p.x)), static_cast<WORD>(static_cast<std::int16_t>(p.y)));
}

// Deepest visible window under p among parent's children. Disabled windows are returned as they
// are (they absorb the input); windows answering HTTRANSPARENT let the search go on beneath.
HWND pick(HWND parentHandle, Point p, LRESULT& hit, bool skipDisabled)
{
    // Recurses from the desktop down. Each level converts the screen point into the parent's
    // client coordinates, which is what children's rectangles are measured in.
    Window* parent = state().find(parentHandle);
    if (!parent) return 0;
    // Children's rectangles are relative to the parent's client area: compare in those terms.
    const Rect pc = clientScreenRect(*parent);
    const Point local{p.x - pc.left, p.y - pc.top};
    // A copy, since WM_NCHITTEST handlers may create or destroy windows and change the live list.
    const std::vector<HWND> children = parent->children;
    // The first match wins. activateTopLevel puts raised windows at the front, so the list is
    // walked from the top of the z-order down.
    for (HWND h : children) {
        Window* c = state().find(h);
        // A shaped window takes only the points inside its shape; the rest fall through beneath it.
        if (!c || !(c->style & WS_VISIBLE) || !coversPoint(*c, local)) continue;
        // windowFromPoint passes skipDisabled and keeps looking among siblings; input routing
        // instead lands on the disabled window with HTERROR so the input is swallowed.
        if (c->style & WS_DISABLED) {
            if (skipDisabled) continue;
            hit = HTERROR;
            return h;
        }
        // Descends only when the point is in the child's client area; a point in its frame is
        // hit-tested on the child itself.
        if (c->client.offset(c->rect.left, c->rect.top).contains(local))
            if (HWND deeper = pick(h, p, hit, skipDisabled)) return deeper;
        // Looked up again because a hit test deeper down may have destroyed this child; one
        // destroyed during its own hit test is passed over like a transparent one.
        c = state().find(h);
        if (!c) continue;
        const LRESULT r = sendTo(*c, WM_NCHITTEST, 0, packPoint(p));
        if (r == HTTRANSPARENT || !state().find(h)) continue;
        hit = r;
        return h;
    }
    return 0;
}

bool isLockKey(UINT vk)
{
    return vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL;
}

void pressKey(sys::KeyboardState& k, UINT vk, bool down)
{
    // Sided keys also drive the generic VK_SHIFT, VK_CONTROL and VK_MENU entries, which
    // mouseKeyFlags and convertKey test.
    auto apply = [&](UINT key) { down ? k.press(key) : k.release(key); };
    apply(vk);
    switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: apply(VK_SHIFT); break;
    case VK_LCONTROL: case VK_RCONTROL: apply(VK_CONTROL); break;
    case VK_LMENU: case VK_RMENU: apply(VK_MENU); break;
    default: break;
    }
}

void queueInput(const RawInput& in)
{
    UiState& s = state();
    // Input always goes to the UI thread's queue whichever thread raises it. The lock covers only
    // the push, then any thread waiting on the queue is woken.
    ThreadQueue& q = s.queueFor(s.uiThread);
    {
        std::lock_guard lock(s.queueMutex);
        q.input.push_back(in);
    }
    s.queueSignal.notify_all();
    // From another thread the UI thread may be blocked inside the back end, so the back end is
    // woken too.
    if (std::this_thread::get_id() != s.uiThread) s.backend().wake();
}

bool convertMouse(const RawInput& in, MSG& out)
{
    UiState& s = state();
    // The cursor position follows every event, even those that end up producing no message.
    s.cursorPos = in.screen;
    // While a move, size, caption-box or scroll-bar drag runs, the tracker takes all mouse input
    // except the wheel and no message is produced; button state is still kept.
    if (s.tracking.kind != Tracking::Kind::None && in.kind != RawInput::Kind::Wheel) {
        if (in.kind == RawInput::Kind::ButtonDown) s.keys.press(kButtonVk[in.button]);
        if (in.kind == RawInput::Kind::ButtonUp) s.keys.release(kButtonVk[in.button]);
        trackingMouse(in);
        return false;
    }
    const int button = std::clamp(in.button, 0, 2);
    if (in.kind == RawInput::Kind::ButtonDown) s.keys.press(kButtonVk[button]);
    if (in.kind == RawInput::Kind::ButtonUp) s.keys.release(kButtonVk[button]);

    out = {};
    out.time = in.time;
    out.pt = in.screen;

    if (in.kind == RawInput::Kind::Wheel) {
        // The wheel goes to the focus (else the active window), not to the window under the
        // pointer. The high word of wParam is the signed delta, the low word the MK_ flags, and
        // lParam the screen point.
        HWND target = s.focus ? s.focus : s.active;
        if (!target) return false;
        out.hwnd = target;
        out.message = WM_MOUSEWHEEL;
        out.wParam = MAKELONG(static_cast<WORD>(mouseKeyFlags(s.keys)), static_cast<WORD>(static_cast<std::int16_t>(in.wheelDelta)));
        out.lParam = packPoint(in.screen);
        return true;
    }

    UINT clientMsg = WM_MOUSEMOVE;
    if (in.kind == RawInput::Kind::ButtonDown) clientMsg = kDownMsg[button];
    if (in.kind == RawInput::Kind::ButtonUp) clientMsg = kUpMsg[button];

    // A press outside the open popups closes them and goes no further, as on a grabbed pointer.
    if (in.kind == RawInput::Kind::ButtonDown && popupsButtonDown(in.screen)) return false;

    HWND target = 0;
    LRESULT hit = HTCLIENT;
    if (s.capture && s.find(s.capture)) {
        // Under capture hit stays HTCLIENT, so the captor always gets client messages in its own
        // coordinates.
        target = s.capture;
    } else {
        target = pick(s.desktop, in.screen, hit, false);
        if (!target) return false;
    }
    Window* w = s.find(target);
    if (!w) return false;

    // A disabled window gets only WM_SETCURSOR with HTERROR; the button or move message itself is
    // dropped.
    if (hit == HTERROR) {
        sendTo(*w, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(static_cast<std::int16_t>(HTERROR)), static_cast<WORD>(clientMsg)));
        return false;
    }

    Window* pressedTop = topLevelOf(w);
    // Popups are never activated: the keyboard stays with the window that opened them.
    if (in.kind == RawInput::Kind::ButtonDown && !s.capture && target != s.active && !(pressedTop && isOpenPopup(pressedTop->hwnd))) {
        Window* top = pressedTop;
        const LRESULT r = sendTo(*w, WM_MOUSEACTIVATE, top ? top->hwnd : 0,
                                 MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(clientMsg)));
        // An answer of 0 (unhandled) activates like MA_ACTIVATE.
        if ((r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) && top && top->hwnd != s.active && s.find(top->hwnd))
            activateTopLevel(top->hwnd, WA_CLICKACTIVE);
        // The eat answers end the press here: activation (if any) happened, but no button message
        // follows.
        if (r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT) return false;
        w = s.find(target);
        if (!w) return false;
    }
    // WM_SETCURSOR goes out for moves and presses, not for releases or under capture.
    if (!s.capture && in.kind != RawInput::Kind::ButtonUp) {
        sendTo(*w, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(clientMsg)));
        w = s.find(target);
        if (!w) return false;
    }

    const bool nonClient = hit != HTCLIENT;
    // A press in a child's client area first notifies its parents, which may destroy the child,
    // hence the lookup after.
    if (in.kind == RawInput::Kind::ButtonDown && !nonClient && (w->style & WS_CHILD)) {
        notifyParents(target, static_cast<WORD>(clientMsg), &in.screen);
        w = s.find(target);
        if (!w) return false;
    }
    UINT msg = nonClient ? clientMsg + kNcOffset : clientMsg;
    if (in.kind == RawInput::Kind::ButtonDown) {
        UiState::LastClick& lc = s.lastClick;
        const int halfX = getSystemMetrics(SM_CXDOUBLECLK) / 2;
        const int halfY = getSystemMetrics(SM_CYDOUBLECLK) / 2;
        const bool allowed = nonClient || (w->cls && (w->cls->wc.style & CS_DBLCLKS));
        // A double click needs the same window, button and client/frame area as the last press,
        // within the double-click time and half the double-click rectangle each way. A client
        // window also needs CS_DBLCLKS. With a 4 by 4 rectangle, presses 2 pixels apart still
        // pair.
        const bool isDouble = allowed && !lc.wasDouble && lc.hwnd == target && lc.button == button
                              && lc.nonClient == nonClient && in.time - lc.time <= getDoubleClickTime()
                              && std::abs(in.screen.x - lc.pt.x) <= halfX && std::abs(in.screen.y - lc.pt.y) <= halfY;
        if (isDouble) {
            msg = nonClient ? kDblMsg[button] + kNcOffset : kDblMsg[button];
            // wasDouble makes a third quick press start a new pair instead of producing a second
            // double click.
            lc.wasDouble = true;
        } else {
            lc = {target, button, in.time, in.screen, nonClient, false};
        }
    }
    out.hwnd = target;
    out.message = msg;
    // Frame messages carry the hit code and screen coordinates; client messages carry MK_ flags
    // and client coordinates.
    if (nonClient) {
        out.wParam = static_cast<WPARAM>(hit);
        out.lParam = packPoint(in.screen);
    } else {
        const Rect c = clientScreenRect(*w);
        out.wParam = mouseKeyFlags(s.keys);
        out.lParam = packPoint({in.screen.x - c.left, in.screen.y - c.top});
    }
    return true;
}

bool convertKey(const RawInput& in, MSG& out)
{
    UiState& s = state();
    // Characters go only to the focus, with a repeat count of 1; without a focus they are dropped.
    if (in.kind == RawInput::Kind::Char) {
        if (!s.focus) return false;
        out = {};
        out.hwnd = s.focus;
        out.message = WM_CHAR;
        out.wParam = static_cast<WPARAM>(in.character);
        out.lParam = 1;
        out.time = in.time;
        out.pt = s.cursorPos;
        return true;
    }
    const bool down = in.kind == RawInput::Kind::KeyDown;
    // Read before pressKey updates the state, for the previous-state bit below.
    const bool wasDown = s.keys.isDown(in.vk);
    pressKey(s.keys, in.vk, down);
    const bool alt = s.keys.isDown(VK_MENU);
    HWND target = s.focus;
    // Alt without Ctrl, F10 (VK_F1+9) and Alt itself give system keys; Ctrl+Alt combinations stay
    // ordinary keys.
    bool sys = (alt && !s.keys.isDown(VK_CONTROL)) || in.vk == VK_F1 + 9 || in.vk == VK_MENU || in.vk == VK_LMENU
               || in.vk == VK_RMENU;
    if (!target || !s.find(target)) {
        target = s.active;
        // Here Alt alone is not needed for a system key, since the target is the active window
        // itself.
        sys = true; // with no focus, keys go to the active window as system keys
    }
    if (!target || !s.find(target)) return false;
    out = {};
    out.hwnd = target;
    out.message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    out.wParam = in.vk;
    // Bits 0-15 are the repeat count (1), 16-23 the scan code, 24 the extended flag, 29 Alt, 30
    // the previous state (always set on a release) and 31 the release flag.
    DWORD lp = 1u | ((in.scanCode & 0xFF) << 16);
    if (in.extended) lp |= 1u << 24;
    if (alt) lp |= 1u << 29;
    if (down ? wasDown : true) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    // Going through int32 sign-extends bit 31 into a wider LPARAM, so a key-up's lParam is
    // negative.
    out.lParam = static_cast<LPARAM>(static_cast<std::int32_t>(lp));
    out.time = in.time;
    out.pt = s.cursorPos;
    // Every key press records its target, key, time and character.
    if (down) s.lastKeyChar = {target, in.vk, in.time, in.character};
    return true;
}

void setNcPressed(HWND hwnd, bool pressed)
{
    Tracking& t = state().tracking;
    // Repaints only when the pressed look changes, not on every pointer move over the box.
    if (t.pressed == pressed) return;
    t.pressed = pressed;
    if (Window* w = state().find(hwnd)) paintNonClient(*w);
}

} // namespace

namespace ui {

void queueRawInput(const RawInput& in)
{
    UiState& s = state();
    switch (in.kind) {
    // The async state changes as input is queued, while the queue-synchronous state changes only
    // as messages are retrieved; that is what separates getAsyncKeyState from getKeyState.
    case RawInput::Kind::KeyDown: pressKey(s.asyncKeys, in.vk, true); break;
    case RawInput::Kind::KeyUp: pressKey(s.asyncKeys, in.vk, false); break;
    case RawInput::Kind::ButtonDown: s.asyncKeys.press(kButtonVk[std::clamp(in.button, 0, 2)]); break;
    case RawInput::Kind::ButtonUp: s.asyncKeys.release(kButtonVk[std::clamp(in.button, 0, 2)]); break;
    default: break;
    }
    queueInput(in);
}

bool convertRawInput(const RawInput& in, MSG& out)
{
    switch (in.kind) {
    case RawInput::Kind::MouseMove:
    case RawInput::Kind::ButtonDown:
    case RawInput::Kind::ButtonUp:
    case RawInput::Kind::Wheel: return convertMouse(in, out);
    // Everything that is not a mouse event, including characters, is handled as keyboard input.
    default: return convertKey(in, out);
    }
}

void startTracking(Window& w, Tracking::Kind kind, LRESULT hit)
{
    UiState& s = state();
    // Any drag already running is ended first, with its repaint or WM_EXITSIZEMOVE, before the new
    // one records its start point and rectangle.
    cancelTracking();
    s.tracking = {};
    s.tracking.kind = kind;
    s.tracking.hwnd = w.hwnd;
    s.tracking.hit = hit;
    s.tracking.start = s.cursorPos;
    s.tracking.startRect = w.rect;
    if (kind == Tracking::Kind::Button) {
        // A caption-box drag only draws the box pressed; other kinds are bracketed by
        // WM_ENTERSIZEMOVE here and WM_EXITSIZEMOVE in cancelTracking.
        setNcPressed(w.hwnd, true);
    } else {
        sendTo(w, WM_ENTERSIZEMOVE, 0, 0);
    }
}

void cancelTracking()
{
    UiState& s = state();
    // The state is copied and cleared before any message goes out, so handlers that re-enter see
    // no drag running.
    const Tracking t = s.tracking;
    if (t.kind == Tracking::Kind::None) return;
    s.tracking = {};
    if (t.repeatTimer) killTimer(0, t.repeatTimer);
    if (Window* w = s.find(t.hwnd)) {
        if (t.kind == Tracking::Kind::Button || t.kind == Tracking::Kind::ScrollBar) paintNonClient(*w);
        else sendTo(*w, WM_EXITSIZEMOVE, 0, 0);
    }
}

void trackingMouse(const RawInput& in)
{
    UiState& s = state();
    Tracking& t = s.tracking;
    Window* w = s.find(t.hwnd);
    // The tracked window is gone: the drag is dropped without messages.
    if (!w) {
        t = {};
        return;
    }
    const HWND hwnd = t.hwnd;
    if (t.kind == Tracking::Kind::ScrollBar) {
        scrollTrackingMouse(in);
        return;
    }
    if (t.kind == Tracking::Kind::Button) {
        // The box counts as pressed only while the pointer is over the same hit area it started
        // on; releasing elsewhere fires nothing.
        const bool over = defaultHitTest(*w, in.screen) == t.hit;
        if (in.kind == RawInput::Kind::ButtonUp) {
            const bool fire = over;
            const LRESULT hit = t.hit;
            cancelTracking();
            if (!fire) return;
            // Close is the default; minimise turns into restore on a minimised window, and
            // maximise turns into restore on a maximised or minimised one.
            WPARAM cmd = SC_CLOSE;
            if (hit == HTMINBUTTON) cmd = (w->style & WS_MINIMIZE) ? SC_RESTORE : SC_MINIMIZE;
            if (hit == HTMAXBUTTON) cmd = (w->style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE;
            // Sent after the drag is cleared, so the command runs with no tracking in place.
            sendMessage(hwnd, WM_SYSCOMMAND, cmd, packPoint(in.screen));
            return;
        }
        setNcPressed(hwnd, over);
        return;
    }
    // Any button release ends a move or size drag.
    if (in.kind == RawInput::Kind::ButtonUp) {
        cancelTracking();
        return;
    }
    if (in.kind != RawInput::Kind::MouseMove) return;
    // The offset is measured from the drag's start and applied to the starting rectangle, so
    // rounding never accumulates over many moves.
    const int dx = in.screen.x - t.start.x;
    const int dy = in.screen.y - t.start.y;
    Rect r = t.startRect;
    if (t.kind == Tracking::Kind::Move) {
        setWindowPos(hwnd, 0, r.left + dx, r.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return;
    }
    MINMAXINFO mmi{};
    mmi.ptMinTrackSize = {getSystemMetrics(SM_CXMINTRACK), getSystemMetrics(SM_CYMINTRACK)};
    mmi.ptMaxTrackSize = {getSystemMetrics(SM_CXMAXTRACK), getSystemMetrics(SM_CYMAXTRACK)};
    {
        // The window has its say on the limits at every step, as the roll-up panel needs.
        mmi.ptMinTrackSize.y = std::max(mmi.ptMinTrackSize.y, nonClientExtent(w->style, w->exStyle).cy);
        // The window's answer replaces the limits; the minimum is kept in minTrack.
        sendTo(*w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        w = s.find(hwnd);
        if (!w) return;
        w->minTrack = mmi.ptMinTrackSize;
    }
    const LRESULT h = t.hit;
    const bool left = h == HTLEFT || h == HTTOPLEFT || h == HTBOTTOMLEFT;
    const bool right = h == HTRIGHT || h == HTTOPRIGHT || h == HTBOTTOMRIGHT;
    const bool top = h == HTTOP || h == HTTOPLEFT || h == HTTOPRIGHT;
    const bool bottom = h == HTBOTTOM || h == HTBOTTOMLEFT || h == HTBOTTOMRIGHT;
    // Taking min(lo, hi) as the lower bound lets the maximum win when a window's minimum exceeds
    // it. Dragging the left edge of a 300-wide window by -50 gives width 350 and left = right-350,
    // keeping the right edge fixed.
    auto clampLen = [](int len, int lo, int hi) { return std::clamp(len, std::min(lo, hi), hi); };
    if (left) r.left = r.right - clampLen(r.width() - dx, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    if (right) r.right = r.left + clampLen(r.width() + dx, mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x);
    if (top) r.top = r.bottom - clampLen(r.height() - dy, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    if (bottom) r.bottom = r.top + clampLen(r.height() + dy, mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y);
    setWindowPos(hwnd, 0, r.left, r.top, r.width(), r.height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void syncLockKeysFromBackend()
{
    UiState& s = state();
    for (UINT vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) {
        bool on = false;
        // Only lock keys the back end can report are updated, in both key states.
        if (s.backend().readLockKey(vk, on)) {
            s.keys.setToggled(vk, on);
            s.asyncKeys.setToggled(vk, on);
        }
    }
}

void backendLockKeysChanged()
{
    syncLockKeysFromBackend();
}

void activateTopLevel(HWND hwnd, WORD how)
{
    UiState& s = state();
    const HWND old = s.active;
    // Reactivating the active window sends nothing.
    if (hwnd == old) return;
    if (hwnd && !s.find(hwnd)) return;
    popupsActivated(hwnd);
    if (Window* o = s.find(old)) {
        // The old window hears of its loss first, with the new window in lParam and its minimised
        // state in the high word of wParam.
        sendTo(*o, WM_NCACTIVATE, FALSE, 0);
        if (Window* again = s.find(old))
            sendTo(*again, WM_ACTIVATE, MAKELONG(WA_INACTIVE, (again->style & WS_MINIMIZE) ? 1 : 0), static_cast<LPARAM>(hwnd));
    }
    if (s.active != old) return; // a handler activated something else meanwhile
    s.active = hwnd;
    // The focus is dropped when it lay in the window that lost activation.
    if (old && s.focus && (s.focus == old || isChild(old, s.focus))) setFocus(0);
    Window* w = s.find(hwnd);
    if (!w) return;
    if (w->parent == s.desktop) {
        // Bring it to the top of its band without another round of position messages.
        Window* d = s.find(s.desktop);
        auto& list = d->children;
        list.erase(std::remove(list.begin(), list.end(), hwnd), list.end());
        std::size_t pos = 0;
        // A non-topmost window goes after the run of topmost windows at the front, so it never
        // rises above them; a topmost one goes first.
        if (!(w->exStyle & WS_EX_TOPMOST))
            while (pos < list.size() && s.find(list[pos]) && (s.find(list[pos])->exStyle & WS_EX_TOPMOST)) ++pos;
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(pos), hwnd);
        s.backend().windowRaised(hwnd);
        s.backend().windowActivated(hwnd);
    }
    // The new window then gets WM_NCACTIVATE and WM_ACTIVATE with how and the old window in
    // lParam.
    sendTo(*w, WM_NCACTIVATE, TRUE, 0);
    if (Window* again = s.find(hwnd))
        sendTo(*again, WM_ACTIVATE, MAKELONG(how, (again->style & WS_MINIMIZE) ? 1 : 0), static_cast<LPARAM>(old));
}

void backendFocusChanged(HWND hwnd, bool focused)
{
    Window* w = state().find(hwnd);
    if (!w) return;
    // Only gaining back-end focus acts; losing it changes nothing here.
    if (focused) activateTopLevel(hwnd, WA_ACTIVE);
}

void backendCloseRequested(HWND hwnd)
{
    // A close from the back end goes through SC_CLOSE, the window's usual close path.
    if (Window* w = state().find(hwnd)) sendTo(*w, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void backendExposed(HWND hwnd, const Rect& rect)
{
    // The surface still holds the pixels: show them again, no repaint needed.
    if (Window* w = state().find(hwnd); w && w->surface) markSurfaceDirty(*w, rect);
}

void backendMovedOrResized(HWND hwnd, const Rect& screenRect)
{
    Window* w = state().find(hwnd);
    // Only top-level windows whose rectangle really differs are moved.
    if (!w || !isTopLevel(*w) || w->rect == screenRect) return;
    setWindowPos(hwnd, 0, screenRect.left, screenRect.top, screenRect.width(), screenRect.height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace ui

// ---- Public API ---------------------------------------------------------------------------------

HWND windowFromPoint(Point screen)
{
    LRESULT hit = 0;
    // Disabled windows are skipped here, and the hit code is discarded.
    return pick(state().desktop, screen, hit, true);
}

HWND childWindowFromPoint(HWND parent, Point client)
{
    Window* p = state().find(parent);
    if (!p) return 0;
    // Returns 0 outside the parent's client area, otherwise the first direct child covering the
    // point, or the parent itself; visibility is not checked.
    if (!Rect{0, 0, p->client.width(), p->client.height()}.contains(client)) return 0;
    for (HWND h : p->children)
        if (Window* c = state().find(h); c && coversPoint(*c, client)) return h;
    return parent;
}

HWND setFocus(HWND hwnd)
{
    UiState& s = state();
    const HWND old = s.focus;
    // Passing 0 removes the focus; the loser gets WM_KILLFOCUS with 0.
    if (!hwnd) {
        s.focus = 0;
        popupsFocusChanged(0);
        if (Window* o = s.find(old)) sendTo(*o, WM_KILLFOCUS, 0, 0);
        return old;
    }
    Window* w = s.find(hwnd);
    if (!w || hwnd == s.desktop) return 0;
    if (hwnd == old) return old;
    Window* top = topLevelOf(w);
    // Focusing a window in an inactive top-level activates it first. An activation handler may
    // already have focused the window or destroyed it.
    if (top && top->hwnd != s.active) {
        activateTopLevel(top->hwnd, WA_ACTIVE);
        if (!s.find(hwnd)) return 0;
        if (s.focus == hwnd) return old;
    }
    const HWND previous = s.focus;
    s.focus = hwnd;
    popupsFocusChanged(hwnd);
    if (Window* o = s.find(previous)) sendTo(*o, WM_KILLFOCUS, hwnd, 0);
    // A WM_KILLFOCUS handler may move the focus elsewhere; then WM_SETFOCUS is not sent.
    if (s.focus == hwnd)
        if (Window* n = s.find(hwnd)) sendTo(*n, WM_SETFOCUS, previous, 0);
    // The caller learns who had the focus before its call, even when activation moved it meanwhile.
    return old;
}

HWND getFocus()
{
    return state().find(state().focus) ? state().focus : 0;
}

HWND setActiveWindow(HWND hwnd)
{
    UiState& s = state();
    const HWND old = s.active;
    Window* w = s.find(hwnd);
    if (!w || !isTopLevel(*w)) return 0;
    activateTopLevel(hwnd, WA_ACTIVE);
    return old;
}

HWND getActiveWindow()
{
    return state().find(state().active) ? state().active : 0;
}

HWND getForegroundWindow()
{
    // There is no separate foreground notion: it is the active window.
    return getActiveWindow();
}

bool setForegroundWindow(HWND hwnd)
{
    // Also true when the window was already active, since setActiveWindow then may return 0.
    return setActiveWindow(hwnd) != 0 || getActiveWindow() == hwnd;
}

HWND setCapture(HWND hwnd)
{
    UiState& s = state();
    Window* w = s.find(hwnd);
    if (!w || hwnd == s.desktop) return 0;
    const HWND old = s.capture;
    if (old == hwnd) return old;
    s.capture = hwnd;
    if (Window* o = s.find(old)) sendTo(*o, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(hwnd));
    // The back end is told the captor's top-level window, so the pointer grab follows it.
    s.backend().captureChanged(getAncestorTopLevel(s.capture));
    // The previous captor is returned only while it still exists.
    return s.find(old) ? old : 0;
}

bool releaseCapture()
{
    UiState& s = state();
    const HWND old = s.capture;
    s.capture = 0;
    if (Window* o = s.find(old)) sendTo(*o, WM_CAPTURECHANGED, 0, 0);
    s.backend().captureChanged(0);
    // Without a capture, the pointer grab goes back to the most recently opened popup.
    if (!s.popups.empty()) s.backend().popupGrab(s.popups.back().hwnd);
    return true;
}

HWND getCapture()
{
    return state().find(state().capture) ? state().capture : 0;
}

HCURSOR setCursor(HCURSOR cursor)
{
    UiState& s = state();
    const HCURSOR old = s.cursor;
    if (old == cursor) return old;
    s.cursor = cursor;
    s.backend().setCursor(cursor);
    return old;
}

HCURSOR getCursor()
{
    return state().cursor;
}

bool getCursorPos(Point& pt)
{
    pt = state().cursorPos;
    return true;
}

bool setCursorPos(int x, int y)
{
    UiState& s = state();
    const Size screen = s.backend().screenSize();
    // The point is clamped into the screen, the pointer moved, and a synthetic move queued so hit
    // tests and WM_MOUSEMOVE follow as for real motion.
    const Point p{std::clamp(x, 0, std::max(0, screen.cx - 1)), std::clamp(y, 0, std::max(0, screen.cy - 1))};
    s.backend().warpPointer(p);
    RawInput in;
    in.kind = RawInput::Kind::MouseMove;
    in.screen = p;
    in.time = sys::getTickCount();
    queueRawInput(in);
    // Set at once, so getCursorPos sees the new point before the queued move is retrieved.
    s.cursorPos = p;
    return true;
}

// ---- Keyboard -----------------------------------------------------------------------------------

std::int16_t getKeyState(UINT vk)
{
    // The state as of the messages retrieved so far; getAsyncKeyState reports the state as of
    // queued input.
    return state().keys.keyState(vk);
}

std::int16_t getAsyncKeyState(UINT vk)
{
    return state().asyncKeys.keyState(vk);
}

bool getKeyboardState(std::array<BYTE, 256>& keys)
{
    keys = state().keys.bytes();
    return true;
}

bool setKeyboardState(const std::array<BYTE, 256>& keys)
{
    UiState& s = state();
    // Lock toggles that differ are written to the back end and the async state; everything else
    // replaces only the queue-synchronous state.
    for (UINT vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) {
        const bool on = (keys[vk] & sys::KeyboardState::Toggled) != 0;
        if (on != s.keys.isToggled(vk)) {
            s.backend().writeLockKey(vk, on);
            s.asyncKeys.setToggled(vk, on);
        }
    }
    s.keys.setBytes(keys);
    return true;
}

void keybdEvent(BYTE vk, BYTE scan, DWORD flags, std::uintptr_t)
{
    UiState& s = state();
    RawInput in;
    in.kind = (flags & KEYEVENTF_KEYUP) ? RawInput::Kind::KeyUp : RawInput::Kind::KeyDown;
    in.vk = vk;
    in.scanCode = scan;
    in.extended = (flags & KEYEVENTF_EXTENDEDKEY) != 0;
    in.time = sys::getTickCount();
    // A lock key pressed from the up state flips its toggle in the back end; auto-repeat presses
    // do not, since the key is already down.
    if (in.kind == RawInput::Kind::KeyDown && isLockKey(vk) && !s.asyncKeys.isDown(vk))
        s.backend().writeLockKey(vk, !s.asyncKeys.isToggled(vk));
    queueRawInput(in);
}

void injectCharacter(char32_t ch)
{
    // Characters become WM_CHAR for the focus and do not touch key state.
    RawInput in;
    in.kind = RawInput::Kind::Char;
    in.character = ch;
    in.time = sys::getTickCount();
    queueRawInput(in);
}

} // namespace plat
