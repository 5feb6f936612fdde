// Default message handling: what a window gets when its procedure passes a message on.

#include "platform/ui/internal.h"
#include "platform/ui/keyboard.h"

#include <algorithm>
#include <cstring>

namespace plat {

using namespace ui;

namespace {

// Set by an Alt press that is not an auto-repeat. A key down, a system character or any other
// system key clears it, and the Alt release consumes it to open the menu bar. It is shared by all
// windows.
bool g_altAlone = false; // Alt went down and nothing else has happened since

// Returns TRUE when a cursor was set. The client area uses the class cursor, and a class without
// one returns FALSE. Border hit codes get the matching sizing arrows, HTERROR sets nothing, and
// every other area gets the arrow.
LRESULT defSetCursor(Window& w, WPARAM wParam, LPARAM lParam)
{
    const HWND hwnd = w.hwnd;
    // A child first lets its parent decide, so containers can override their children's cursors.
    if ((w.style & WS_CHILD) && w.parent)
        if (sendMessage(w.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
    // Looked up again after the parent's answer, and FALSE is returned if the window is gone by
    // then.
    Window* self = state().find(hwnd);
    if (!self) return FALSE;
    // The hit code is the low word taken as a signed 16-bit value, so negative codes such as
    // HTERROR compare correctly.
    const LRESULT hit = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam)));
    switch (hit) {
    case HTCLIENT:
        if (self->cls && self->cls->wc.hCursor) {
            setCursor(self->cls->wc.hCursor);
            return TRUE;
        }
        return FALSE;
    case HTLEFT: case HTRIGHT: setCursor(loadStandardCursor(IDC_SIZEWE)); return TRUE;
    case HTTOP: case HTBOTTOM: setCursor(loadStandardCursor(IDC_SIZENS)); return TRUE;
    case HTTOPLEFT: case HTBOTTOMRIGHT: setCursor(loadStandardCursor(IDC_SIZENWSE)); return TRUE;
    case HTTOPRIGHT: case HTBOTTOMLEFT: setCursor(loadStandardCursor(IDC_SIZENESW)); return TRUE;
    case HTERROR: return FALSE;
    default: setCursor(loadStandardCursor(IDC_ARROW)); return TRUE;
    }
}

LRESULT defSysCommand(Window& w, WPARAM wParam, LPARAM lParam)
{
    // The low four bits of wParam carry extra data, such as the edge for SC_SIZE, and are masked
    // off to find the command.
    const WPARAM cmd = wParam & 0xFFF0;
    const HWND hwnd = w.hwnd;
    switch (cmd) {
    case SC_CLOSE:
        // A class with CS_NOCLOSE ignores the close command; otherwise WM_CLOSE is sent, and its
        // default handling destroys the window.
        if (w.cls && (w.cls->wc.style & CS_NOCLOSE)) return 0;
        sendMessage(hwnd, WM_CLOSE);
        return 0;
    case SC_MINIMIZE: showWindow(hwnd, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: showWindow(hwnd, SW_MAXIMIZE); return 0;
    case SC_RESTORE: showWindow(hwnd, SW_RESTORE); return 0;
    case SC_KEYMENU:
        // lParam holds the typed character. When menuKeyCommand does not take the request, 0 (Alt
        // or F10 alone) and a space send no WM_MENUCHAR.
        if (menuKeyCommand(hwnd, lParam)) return 0;
        // No menu bar here: the window may still answer the mnemonic through WM_MENUCHAR.
        if (lParam && lParam != ' ')
            sendMessage(hwnd, WM_MENUCHAR, MAKELONG(static_cast<WORD>(lParam), 0), 0);
        return 0;
    case SC_MOUSEMENU:
        menuMouseOnBar(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case SC_MOVE:
        // A maximised window cannot be moved.
        if (!(w.style & WS_MAXIMIZE)) startTracking(w, Tracking::Kind::Move, HTCAPTION);
        return 0;
    case SC_SIZE: {
        // Sizing needs a thick frame and a window that is neither maximised nor minimised. The
        // edge in the low bits maps back to a hit code: edge 1 is HTLEFT and edge 8 is
        // HTBOTTOMRIGHT. Any other edge value is ignored.
        if (!(w.style & WS_THICKFRAME) || (w.style & (WS_MAXIMIZE | WS_MINIMIZE))) return 0;
        const int edge = static_cast<int>(wParam & 0x0F);
        if (edge >= 1 && edge <= 8) startTracking(w, Tracking::Kind::Size, HTLEFT + edge - 1);
        return 0;
    }
    default: return 0;
    }
}

// Turns a press on the frame into the matching system command, or starts a tracking loop for the
// caption buttons and scroll bars.
LRESULT defNcButtonDown(Window& w, WPARAM hit, LPARAM lParam)
{
    const HWND hwnd = w.hwnd;
    switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION: sendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lParam); break;
    case HTLEFT: case HTRIGHT: case HTTOP: case HTTOPLEFT: case HTTOPRIGHT: case HTBOTTOM: case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        // The edge is encoded as its offset from HTLEFT plus one, which relies on HTLEFT through
        // HTBOTTOMRIGHT being consecutive. HTLEFT becomes SC_SIZE + 1, and defSysCommand decodes
        // it back.
        sendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hit - HTLEFT + 1), lParam);
        break;
    case HTCLOSE: startTracking(w, Tracking::Kind::Button, HTCLOSE); break;
    case HTMENU: sendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam); break;
    case HTSYSMENU:
        if (w.style & WS_SYSMENU) menuMouseOnSystemBox(hwnd);
        break;
    case HTVSCROLL:
    case HTHSCROLL:
        startScrollTracking(w, static_cast<LRESULT>(hit) == HTVSCROLL, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        break;
    case HTMINBUTTON:
        // The minimise and maximise buttons react only when their style bit is present.
        if (w.style & WS_MINIMIZEBOX) startTracking(w, Tracking::Kind::Button, HTMINBUTTON);
        break;
    case HTMAXBUTTON:
        if (w.style & WS_MAXIMIZEBOX) startTracking(w, Tracking::Kind::Button, HTMAXBUTTON);
        break;
    default: break;
    }
    return 0;
}

LRESULT defNcDoubleClick(Window& w, WPARAM hit, LPARAM lParam)
{
    const HWND hwnd = w.hwnd;
    // A quick second press on a scroll bar is just another press.
    if (static_cast<LRESULT>(hit) == HTVSCROLL || static_cast<LRESULT>(hit) == HTHSCROLL)
        return defNcButtonDown(w, hit, lParam);
    // A double click on the system box closes the window. On the caption it restores a minimised
    // window, or toggles maximised when the window has a maximise box.
    if (static_cast<LRESULT>(hit) == HTSYSMENU) {
        sendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
    } else if (static_cast<LRESULT>(hit) == HTCAPTION) {
        if (w.style & WS_MINIMIZE) sendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
        else if (w.style & WS_MAXIMIZEBOX)
            sendMessage(hwnd, WM_SYSCOMMAND, (w.style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
    }
    return 0;
}

} // namespace

LRESULT defWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The shared pointer keeps the Window object alive for the whole call, even if a handler below
    // destroys the window. An unknown handle answers 0.
    std::shared_ptr<Window> keep = state().lookup(hwnd);
    if (!keep) return 0;
    Window& w = *keep;
    switch (msg) {
    case WM_NCCREATE: return TRUE;
    // Shrinks the proposed rectangle to the client area, then takes the menu bar off its top; a
    // minimised window gets no bar. A nonzero wParam means lParam is NCCALCSIZE_PARAMS; otherwise
    // lParam points at a lone Rect.
    case WM_NCCALCSIZE: {
        // A menu bar lies under the caption, above the client area.
        const int bar = (w.style & WS_MINIMIZE) ? 0 : menuBarHeight(hwnd);
        auto withBar = [&](Rect r) {
            r = defaultClientFor(w.style, w.exStyle, r);
            // The top never passes the bottom. With top 20, bottom 30 and a 19-pixel bar, top
            // becomes 30 and the client area is empty.
            r.top = std::min(r.top + bar, std::max(r.bottom, r.top));
            return r;
        };
        if (wParam) {
            auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
            if (p) p->rgrc[0] = withBar(p->rgrc[0]);
        } else if (auto* r = reinterpret_cast<Rect*>(lParam)) {
            *r = withBar(*r);
        }
        return 0;
    }
    case WM_NCHITTEST: return defaultHitTest(w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: paintNonClient(w); return 0;
    case WM_NCACTIVATE:
        w.ncActive = wParam != 0;
        paintNonClient(w);
        return TRUE;
    // Answers 1 only when it filled the client area with the class background. It answers 0 when
    // there is no context, no class or no background, leaving the area unerased.
    case WM_ERASEBKGND: {
        auto* dc = reinterpret_cast<WindowDc*>(wParam);
        if (!dc || !w.cls || w.cls->wc.hbrBackground.kind == ClassBackground::Kind::None) return 0;
        fillBackground(*dc, {0, 0, w.client.width(), w.client.height()}, w.cls->wc.hbrBackground);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        beginPaint(hwnd, ps);
        endPaint(hwnd, ps);
        return 0;
    }
    case WM_SETTEXT: {
        const char* text = reinterpret_cast<const char*>(lParam);
        // A null text is stored as an empty string. Only a top-level window with a surface updates
        // the back end's title, and only a window with the full caption style repaints its frame.
        w.text = text ? text : "";
        if (isTopLevel(w) && w.surface) state().backend().windowTitle(hwnd, w.text);
        if ((w.style & WS_CAPTION) == WS_CAPTION) paintNonClient(w);
        return TRUE;
    }
    case WM_GETTEXT: {
        char* buffer = reinterpret_cast<char*>(lParam);
        // Copies at most wParam - 1 characters and always adds the terminator: text "Hello" with
        // wParam 4 gives "Hel" and returns 3. A null buffer or a zero size writes nothing.
        if (!buffer || wParam == 0) return 0;
        const std::size_t n = std::min<std::size_t>(w.text.size(), wParam - 1);
        std::memcpy(buffer, w.text.data(), n);
        buffer[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w.text.size());
    case WM_CLOSE: destroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND: return defSysCommand(w, wParam, lParam);
    case WM_NCLBUTTONDOWN: return defNcButtonDown(w, wParam, lParam);
    case WM_NCMOUSEMOVE:
        if (static_cast<LRESULT>(wParam) == HTMENU) menuMouseMoveOnBar(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_NCLBUTTONDBLCLK: return defNcDoubleClick(w, wParam, lParam);
    // A child lets its parent answer first. A nonzero answer from the parent wins; otherwise the
    // window activates.
    case WM_MOUSEACTIVATE:
        if ((w.style & WS_CHILD) && w.parent) {
            const LRESULT r = sendMessage(w.parent, WM_MOUSEACTIVATE, wParam, lParam);
            if (r) return r;
        }
        return MA_ACTIVATE;
    case WM_SETCURSOR: return defSetCursor(w, wParam, lParam);
    case WM_MOUSEWHEEL:
        // A child passes the wheel to its parent; a top-level window answers 0.
        if ((w.style & WS_CHILD) && w.parent) return sendMessage(w.parent, msg, wParam, lParam);
        return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp) return 0;
        // Unless the flag bit tested here is set, WM_MOVE carries the client area's origin, which
        // is the window position plus the client offset.
        if (!(wp->flags & 0x1000))
            sendMessage(hwnd, WM_MOVE, 0,
                        MAKELPARAM(static_cast<WORD>(w.rect.left + w.client.left), static_cast<WORD>(w.rect.top + w.client.top)));
        Window* again = state().find(hwnd);
        // The window is looked up again because the WM_MOVE handler may have destroyed it. The
        // size kind follows the style: minimised first, then maximised, else restored. WM_SIZE is
        // skipped when the other flag bit tested here is set.
        if (again && !(wp->flags & 0x0800)) {
            const WPARAM kind = (again->style & WS_MINIMIZE) ? SIZE_MINIMIZED : (again->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
            sendMessage(hwnd, WM_SIZE, kind,
                        MAKELPARAM(static_cast<WORD>(again->client.width()), static_cast<WORD>(again->client.height())));
        }
        return 0;
    }
    case WM_ACTIVATE:
        // Activation other than WA_INACTIVE, with a zero high word, moves the focus to this
        // window, unless the window or one of its descendants already has it.
        if (LOWORD(static_cast<DWORD>(wParam)) != WA_INACTIVE && !HIWORD(static_cast<DWORD>(wParam))) {
            const HWND f = getFocus();
            if (f != hwnd && !isChild(hwnd, f)) setFocus(hwnd);
        }
        return 0;
    // Bit 30 is the key's previous state, so an auto-repeat of a held Alt does not set the flag,
    // and any other system key clears it. Bit 29 marks Alt held down.
    case WM_SYSKEYDOWN:
        // Alt alone (pressed and released with nothing between) or F10 selects the menu bar.
        g_altAlone = wParam == VK_MENU && !(lParam & (1 << 30));
        // Alt+F4 closes the top-level window whichever of its controls has the focus.
        if (wParam == VK_F1 + 3 && (lParam & (1 << 29)))
            if (const HWND top = getAncestorTopLevel(hwnd)) sendMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        // F10 without Alt opens the top-level window's menu, with 0 in lParam as for Alt alone.
        if (wParam == VK_F1 + 9 && !(lParam & (1 << 29)))
            if (const HWND top = getAncestorTopLevel(hwnd)) sendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSKEYUP:
        // When Alt is released with nothing typed since its press, the flag is cleared first and
        // the top-level window's menu opens.
        if (wParam == VK_MENU && g_altAlone) {
            g_altAlone = false;
            if (const HWND top = getAncestorTopLevel(hwnd)) sendMessage(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_KEYDOWN: g_altAlone = false; return 0;
    case WM_SYSCHAR:
        g_altAlone = false;
        // Alt plus a character asks the top-level window's menu for that mnemonic; Alt+- goes to
        // the nearest child window with a system menu of its own (an MDI child).
        if (lParam & (1 << 29)) {
            // Only a character typed with Alt held goes to a menu, and the character travels in
            // lParam for the menu to match.
            HWND target = getAncestorTopLevel(hwnd);
            // The walk climbs only through child windows. If none of them has WS_SYSMENU, the
            // top-level window stays the target.
            if (wParam == '-')
                for (HWND h = hwnd; h && (getWindowLong(h, GWL_STYLE) & static_cast<LONG>(WS_CHILD)); h = getParent(h))
                    if (getWindowLong(h, GWL_STYLE) & static_cast<LONG>(WS_SYSMENU)) {
                        target = h;
                        break;
                    }
            if (target) sendMessage(target, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        }
        return 0;
    case WM_SETREDRAW:
        // Off: invalidations are dropped (a list being filled does not flicker); on again, the
        // window invalidates itself when it wants to show the result.
        w.noRedraw = wParam == 0;
        return 0;
    case WM_CANCELMODE:
        // Only the capture and tracking that belong to this window are cancelled.
        if (state().capture == hwnd) releaseCapture();
        if (state().tracking.hwnd == hwnd) cancelTracking();
        return 0;
    case WM_QUERYENDSESSION:
    // Ending the session and restoring from an icon are always allowed.
    case WM_QUERYOPEN: return TRUE;
    // Every other message is ignored and answers 0.
    default: return 0;
    }
}

} // namespace plat
