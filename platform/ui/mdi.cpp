// Multiple-document windows: the "MDIClient" class, its children and the frame's default procedure.

#include "platform/ui/mdi.h"

#include "platform/ui/controls/control_common.h"
#include "platform/ui/internal.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/metrics.h"

#include <algorithm>

namespace plat {

using namespace ui;
using ui::controls::PerWindow;

namespace {

// Per-client bookkeeping, created on the client's WM_NCCREATE and dropped on its WM_NCDESTROY; the
// free functions below reach it only through clients().get(client), so each one must cope with a
// null result.
struct ClientState {
    HWND frame = 0;
    HMENU windowMenu = 0;
    UINT idFirstChild = 0;
    std::vector<HWND> children; // creation order: the window list and its ids follow it
    HWND active = 0;
    bool maximized = false;     // the active child is maximised (new ones come maximised too)
    std::string frameTitle;     // the frame's own title, before a maximised child's joins it
    bool barShowsChild = false;
    // Counts children placed at the default position; createChild takes it modulo eight, so the
    // ninth such child starts again at the client's top-left corner.
    int cascade = 0;
};

// A single process-wide table of client states, keyed by the client window's handle.
PerWindow<ClientState>& clients()
{
    static PerWindow<ClientState> s;
    return s;
}

HWND clientOf(HWND child)
{
    // A window counts as an MDI child only when its parent has client state; any other parent
    // gives 0, which the callers treat as "no client".
    const HWND p = getParent(child);
    return clients().get(p) ? p : 0;
}

void composeFrameTitle(ClientState& st)
{
    // Sent straight to defWindowProc, not through the frame's procedure, so defFrameProc's
    // WM_SETTEXT case does not store the combined text back into frameTitle. Example: frame
    // "Editor", maximised child "a.txt" gives "Editor - [a.txt]"; with an empty frame title it is
    // "[a.txt]".
    if (!isWindow(st.frame)) return;
    std::string title = st.frameTitle;
    if (st.maximized && isWindow(st.active)) {
        const std::string child = getWindowText(st.active);
        if (!child.empty()) title += (title.empty() ? "[" : " - [") + child + "]";
    }
    defWindowProc(st.frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(title.c_str()));
}

// The maximised child's boxes on the frame's bar: its system menu first, minimise, restore and
// close at the right end.
void showChildBoxes(ClientState& st, bool show)
{
    const HMENU bar = getMenu(st.frame);
    if (st.barShowsChild && bar) {
        // Walks from the end so removing an item never shifts the positions still to be checked;
        // every item marked MF_SYSMENU is taken out, not just the four added below.
        for (int i = getMenuItemCount(bar) - 1; i >= 0; --i)
            if (getMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_SYSMENU) removeMenu(bar, static_cast<UINT>(i), MF_BYPOSITION);
        setMenuBarChild(bar, 0);
    }
    st.barShowsChild = false;
    if (show && bar && isWindow(st.active)) {
        // The child's system menu goes in at position 0 and the three boxes are appended with
        // MF_HELP; barShowsChild records that they are there so the next call removes them first.
        insertMenu(bar, 0, MF_BYPOSITION | MF_POPUP | MF_SYSMENU, getSystemMenu(st.active, false), "");
        appendMenu(bar, MF_STRING | MF_SYSMENU | MF_HELP, SC_MINIMIZE, "");
        appendMenu(bar, MF_STRING | MF_SYSMENU | MF_HELP, SC_RESTORE, "");
        appendMenu(bar, MF_STRING | MF_SYSMENU | MF_HELP, SC_CLOSE, "");
        setMenuBarChild(bar, st.active);
        st.barShowsChild = true;
    }
    if (bar) drawMenuBar(st.frame);
}

// The window menu's list of children: "&1 Title" … with ids from idFirstChild, the active one checked.
void refreshWindowMenu(ClientState& st)
{
    // Without a window menu or a first id there is no list to keep, so nothing is touched.
    if (!isMenu(st.windowMenu) || !st.idFirstChild) return;
    for (int i = getMenuItemCount(st.windowMenu) - 1; i >= 0; --i) {
        const UINT id = getMenuItemID(st.windowMenu, i);
        const bool listed = id != static_cast<UINT>(-1) && id >= st.idFirstChild && id < st.idFirstChild + 0x1000;
        // Because the loop runs backwards, listed items after a separator are already gone when it
        // is checked, so the separator this function appended last time is the last item and is
        // removed too.
        const bool ourSeparator = (getMenuState(st.windowMenu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
                                  && i == getMenuItemCount(st.windowMenu) - 1;
        if (listed || ourSeparator) removeMenu(st.windowMenu, static_cast<UINT>(i), MF_BYPOSITION);
    }
    if (st.children.empty()) return;
    // The separator only divides the list from existing items; an empty menu gets none.
    if (getMenuItemCount(st.windowMenu) > 0) appendMenu(st.windowMenu, MF_SEPARATOR, 0);
    // Only the first nine children are listed. Example: idFirstChild 100 and three children give
    // "&1 …" to "&3 …" with ids 100, 101 and 102, the active one checked.
    for (std::size_t i = 0; i < st.children.size() && i < 9; ++i) {
        const std::string text = "&" + std::to_string(i + 1) + " " + getWindowText(st.children[i]);
        appendMenu(st.windowMenu, MF_STRING | (st.children[i] == st.active ? MF_CHECKED : 0), st.idFirstChild + i, text);
    }
}

void setActive(HWND client, ClientState& st, HWND child)
{
    // Re-activating the current child only brings the focus back to it; no activation messages are
    // sent.
    if (child == st.active) {
        if (child) setFocus(child);
        return;
    }
    const HWND old = st.active;
    // Decided before st.active changes: the maximised state passes on only when the outgoing child
    // really is zoomed.
    const bool wasMax = st.maximized && isWindow(old) && isZoomed(old);
    st.active = child;
    if (isWindow(old)) {
        sendMessage(old, WM_NCACTIVATE, FALSE, 0);
        sendMessage(old, WM_MDIACTIVATE, static_cast<WPARAM>(old), static_cast<LPARAM>(child));
    }
    if (child) {
        // Brings the child to the top of the client's z-order without activating anything, so
        // WM_MDINEXT and WM_MDIDESTROY find it first.
        setWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // A maximised child hands the maximised state to the one that takes its place.
        if (wasMax && !isZoomed(child)) {
            showChildBoxes(st, false);
            showWindow(child, SW_SHOWMAXIMIZED);
            if (isWindow(old)) showWindow(old, SW_RESTORE);
        }
        sendMessage(child, WM_NCACTIVATE, TRUE, 0);
        sendMessage(child, WM_MDIACTIVATE, static_cast<WPARAM>(old), static_cast<LPARAM>(child));
        // Leaves the focus alone when it is already on one of the child's own descendants.
        if (!isChild(child, getFocus())) setFocus(child);
    }
    // The sent messages may destroy the client, so its state is fetched again instead of trusting
    // st.
    if (ClientState* again = clients().get(client)) {
        again->maximized = child && isZoomed(child);
        showChildBoxes(*again, again->maximized);
        composeFrameTitle(*again);
        refreshWindowMenu(*again);
    }
}

void arrange(HWND client, ClientState& st, bool tile, WPARAM how)
{
    Rect area;
    getClientRect(client, area);
    std::vector<HWND> list;
    for (HWND h : st.children)
        if (isWindowVisible(h) && !isIconic(h) && !((how & MDITILE_SKIPDISABLED) && !isWindowEnabled(h))) list.push_back(h);
    if (list.empty()) return;
    // A maximised child is restored first, otherwise the moves below would only change its saved
    // normal rectangle.
    if (st.maximized && isWindow(st.active)) showWindow(st.active, SW_RESTORE);
    const int n = static_cast<int>(list.size());
    if (!tile) {
        const int stepBy = getSystemMetrics(SM_CYCAPTION) + getSystemMetrics(SM_CYFRAME);
        // Example: an 800×600 client gives each cascaded child 600×450, offset by one
        // caption-plus-frame step per child.
        const int w = std::max(area.width() * 3 / 4, 100), h = std::max(area.height() * 3 / 4, 60);
        for (int i = 0; i < n; ++i)
            moveWindow(list[static_cast<std::size_t>(i)], i * stepBy, i * stepBy, w, h);
        return;
    }
    const bool horizontal = how & MDITILE_HORIZONTAL;
    for (int i = 0; i < n; ++i) {
        // Horizontal tiling stacks full-width rows; a 600-pixel-high client and three children
        // give rows at 0, 200 and 400, each 200 high. Integer division can leave a few pixels
        // uncovered.
        if (horizontal) moveWindow(list[static_cast<std::size_t>(i)], 0, area.height() * i / n, area.width(), area.height() / n);
        else moveWindow(list[static_cast<std::size_t>(i)], area.width() * i / n, 0, area.width() / n, area.height());
    }
}

HWND createChild(HWND client, ClientState& st, const MDICREATESTRUCT& mcs)
{
    Rect area;
    getClientRect(client, area);
    int x = mcs.x, y = mcs.y, cx = mcs.cx, cy = mcs.cy;
    // When either coordinate is CW_USEDEFAULT both are replaced by the next cascade position.
    if (x == CW_USEDEFAULT || y == CW_USEDEFAULT) {
        const int stepBy = getSystemMetrics(SM_CYCAPTION) + getSystemMetrics(SM_CYFRAME);
        x = y = (st.cascade++ % 8) * stepBy;
    }
    if (cx == CW_USEDEFAULT || cy == CW_USEDEFAULT) {
        cx = std::max(area.width() * 3 / 4, 100);
        cy = std::max(area.height() * 3 / 4, 60);
    }
    const DWORD style = mcs.style | WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME
                        | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    // A child joins maximised when the client is already in maximised mode or its own style asks
    // for it.
    const bool maximise = st.maximized || (mcs.style & WS_MAXIMIZE);
    // The id is the child's index in creation order, which refreshWindowMenu and defFrameProc's
    // WM_COMMAND rely on.
    const UINT id = st.idFirstChild + static_cast<UINT>(st.children.size());
    MDICREATESTRUCT copy = mcs;
    // Created hidden and not maximised; the child is shown and maximised only after it is in the
    // children list, so setActive and childStateChanged can find it.
    const HWND child = createWindowEx(WS_EX_MDICHILD, mcs.szClass, mcs.szTitle, style & ~(WS_VISIBLE | WS_MAXIMIZE), x, y, cx, cy,
                                      client, id, &copy);
    if (!child) return 0;
    ClientState* s = clients().get(client);
    // If the client's state went away during creation, the child is returned but never listed.
    if (!s) return child;
    s->children.push_back(child);
    showWindow(child, SW_SHOW);
    setActive(client, *s, child);
    if (maximise && (s = clients().get(client)) && isWindow(child) && !isZoomed(child)) showWindow(child, SW_SHOWMAXIMIZED);
    return child;
}

LRESULT clientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The state must exist before the lookup below, because every other message is passed to
    // defWindowProc while there is none.
    if (msg == WM_NCCREATE) {
        ClientState& st = clients().create(hwnd);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpCreateParams) {
            const auto* ccs = static_cast<const CLIENTCREATESTRUCT*>(cs->lpCreateParams);
            st.windowMenu = ccs->hWindowMenu;
            st.idFirstChild = ccs->idFirstChild;
        }
        st.frame = cs ? cs->hwndParent : 0;
        st.frameTitle = getWindowText(st.frame);
    }
    ClientState* st = clients().get(hwnd);
    if (!st) return defWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    // WM_NCDESTROY is the client's last message, so its state is dropped here.
    case WM_NCDESTROY: clients().drop(hwnd); return defWindowProc(hwnd, msg, wParam, lParam);
    case WM_MDICREATE: {
        const auto* mcs = reinterpret_cast<const MDICREATESTRUCT*>(lParam);
        return mcs ? static_cast<LRESULT>(createChild(hwnd, *st, *mcs)) : 0;
    }
    case WM_MDIDESTROY: {
        const auto child = static_cast<HWND>(wParam);
        // Ignores windows that are not this client's children.
        if (getParent(child) != hwnd) return 0;
        const bool wasActive = st->active == child;
        const bool wasMax = wasActive && st->maximized;
        // The boxes of a maximised active child leave the bar before it goes.
        if (wasMax) showChildBoxes(*st, false);
        st->children.erase(std::remove(st->children.begin(), st->children.end(), child), st->children.end());
        if (wasActive) st->active = 0;
        destroyWindow(child);
        // destroyWindow runs the child's handlers, which may destroy the client as well; the state
        // is looked up again and the message ends if it is gone.
        if (!(st = clients().get(hwnd))) return 0;
        // The next child in the z-order takes over (maximised when the closed one was).
        HWND next = 0;
        // After the removal the topmost visible listed child is the candidate to take over.
        for (HWND h = getWindow(hwnd, GW_CHILD); h; h = getWindow(h, GW_HWNDNEXT))
            if (isWindowVisible(h) && std::find(st->children.begin(), st->children.end(), h) != st->children.end()) {
                next = h;
                break;
            }
        if (wasActive) {
            st->maximized = false;
            // maximized is cleared first so setActive does not try to hand the maximised state
            // over from a child that no longer exists.
            if (next && wasMax) showWindow(next, SW_SHOWMAXIMIZED);
            if ((st = clients().get(hwnd))) setActive(hwnd, *st, next);
        } else {
            refreshWindowMenu(*st);
        }
        if ((st = clients().get(hwnd))) composeFrameTitle(*st);
        return 0;
    }
    case WM_MDIACTIVATE:
        if (getParent(static_cast<HWND>(wParam)) == hwnd) setActive(hwnd, *st, static_cast<HWND>(wParam));
        return 0;
    case WM_MDIGETACTIVE:
        // lParam optionally points at a BOOL that receives whether the active child is maximised.
        if (auto* maxed = reinterpret_cast<BOOL*>(lParam)) *maxed = st->maximized ? TRUE : FALSE;
        return static_cast<LRESULT>(st->active);
    case WM_MDINEXT: {
        const HWND from = wParam ? static_cast<HWND>(wParam) : st->active;
        std::vector<HWND> order;
        for (HWND h = getWindow(hwnd, GW_CHILD); h; h = getWindow(h, GW_HWNDNEXT))
            if (isWindowVisible(h) && std::find(st->children.begin(), st->children.end(), h) != st->children.end()) order.push_back(h);
        if (order.size() < 2) return 0;
        // lParam nonzero means backwards. From the front of the z-order, forward picks the second
        // child and backward the last; otherwise the neighbour of `from`, wrapping at either end.
        HWND target = lParam ? order.back() : order[1];
        if (from != order.front()) {
            auto it = std::find(order.begin(), order.end(), from);
            if (it == order.end()) return 0;
            target = lParam ? (it == order.begin() ? order.back() : *(it - 1)) : (it + 1 == order.end() ? order.front() : *(it + 1));
        }
        setActive(hwnd, *st, target);
        // Forward: the one left goes to the back, so repeated Ctrl+F6 visits every child.
        if (!lParam && isWindow(from)) setWindowPos(from, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    case WM_MDIMAXIMIZE: {
        const auto child = static_cast<HWND>(wParam);
        if (getParent(child) == hwnd) showWindow(child, SW_SHOWMAXIMIZED);
        return 0;
    }
    case WM_MDIRESTORE: {
        const auto child = static_cast<HWND>(wParam);
        if (getParent(child) == hwnd) showWindow(child, SW_RESTORE);
        return 0;
    }
    case WM_MDITILE: arrange(hwnd, *st, true, wParam); return TRUE;
    case WM_MDICASCADE: arrange(hwnd, *st, false, wParam); return TRUE;
    case WM_MDIICONARRANGE: {
        Rect area;
        getClientRect(hwnd, area);
        int x = 0;
        // Minimised children are lined up along the client's bottom edge, left to right in
        // creation order, one SM_CXMINTRACK apart.
        const int w = getSystemMetrics(SM_CXMINTRACK);
        for (HWND h : st->children)
            if (isIconic(h)) {
                Rect r;
                getWindowRect(h, r);
                moveWindow(h, x, area.bottom - r.height(), r.width(), r.height());
                x += w;
            }
        return 0;
    }
    case WM_MDISETMENU: {
        const HMENU old = getMenu(st->frame);
        // A zero wParam keeps the current bar; a new bar loses the child's boxes from the old one
        // and gets them back when a child is maximised. The old bar is returned either way.
        if (wParam && static_cast<HMENU>(wParam) != old) {
            if (st->barShowsChild) showChildBoxes(*st, false);
            setMenu(st->frame, static_cast<HMENU>(wParam));
            if (st->maximized) showChildBoxes(*st, true);
        }
        if (lParam) {
            st->windowMenu = static_cast<HMENU>(lParam);
            refreshWindowMenu(*st);
        }
        return static_cast<LRESULT>(old);
    }
    case WM_MDIREFRESHMENU: refreshWindowMenu(*st); return static_cast<LRESULT>(getMenu(st->frame));
    case WM_SIZE:
        // A maximised child keeps filling the client.
        if (st->maximized && isWindow(st->active)) {
            showWindow(st->active, SW_SHOWMAXIMIZED);
        }
        return 0;
    case WM_SETFOCUS:
        // A minimised active child does not take the focus from the client.
        if (isWindow(st->active) && !isIconic(st->active)) setFocus(st->active);
        return 0;
    default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

// Called from defMDIChildProc when a child's state changes.
namespace {
void childStateChanged(HWND child, WPARAM sizeKind)
{
    const HWND client = clientOf(child);
    ClientState* st = client ? clients().get(client) : nullptr;
    if (!st) return;
    // Only maximising, or the active maximised child leaving that state, changes the bar and
    // title; any other size change returns early.
    if (sizeKind == SIZE_MAXIMIZED) {
        if (st->active != child) setActive(client, *st, child);
        // setActive may have destroyed the client, so the state is looked up again.
        if (!(st = clients().get(client))) return;
        st->maximized = true;
        showChildBoxes(*st, true);
    } else if (st->active == child && st->maximized) {
        st->maximized = false;
        showChildBoxes(*st, false);
    } else {
        return;
    }
    composeFrameTitle(*st);
}
} // namespace

LRESULT defMDIChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const HWND client = clientOf(child);
    switch (msg) {
    case WM_GETMINMAXINFO: {
        // Maximised, the frame and caption lie outside the client's area.
        LRESULT r = defWindowProc(child, msg, wParam, lParam);
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
        Window* w = state().find(child);
        if (mmi && w && client) {
            Rect area;
            getClientRect(client, area);
            // The client inset is measured on a 1000×1000 window with the maximise bits removed.
            // Example: an inset of 4 on the sides and 24 on top gives position (-4, -24) and size
            // 8 and 28 larger than the client area, so the frame and caption fall outside.
            const Rect inner = defaultClientFor(w->style & ~(WS_MINIMIZE | WS_MAXIMIZE), w->exStyle, {0, 0, 1000, 1000});
            mmi->ptMaxPosition = {-inner.left, -inner.top};
            mmi->ptMaxSize = {area.width() + 1000 - inner.width(), area.height() + 1000 - inner.height()};
        }
        return r;
    }
    case WM_SIZE: {
        const LRESULT r = defWindowProc(child, msg, wParam, lParam);
        // The default handling runs first, so the child's state is current when the client reacts
        // to it.
        childStateChanged(child, wParam);
        return r;
    }
    case WM_SETTEXT: {
        const LRESULT r = defWindowProc(child, msg, wParam, lParam);
        if (ClientState* st = client ? clients().get(client) : nullptr) {
            // The frame title and the window menu both show this child's text, so both are redone.
            composeFrameTitle(*st);
            refreshWindowMenu(*st);
        }
        return r;
    }
    case WM_CLOSE:
        // Closing goes through WM_MDIDESTROY so the client removes the child from its list and
        // picks the next one.
        if (client) sendMessage(client, WM_MDIDESTROY, static_cast<WPARAM>(child));
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command carry no command, so they are masked off before
        // comparing.
        switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            if (client) sendMessage(client, WM_MDINEXT, static_cast<WPARAM>(child), (wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        default: return defWindowProc(child, msg, wParam, lParam);
        }
    case WM_MOUSEACTIVATE:
    case WM_CHILDACTIVATE:
        // A mouse activation still returns the default answer; WM_CHILDACTIVATE is answered with
        // 0.
        if (ClientState* st = client ? clients().get(client) : nullptr; st && st->active != child) setActive(client, *st, child);
        return msg == WM_MOUSEACTIVATE ? defWindowProc(child, msg, wParam, lParam) : 0;
    case WM_SETFOCUS:
        if (ClientState* st = client ? clients().get(client) : nullptr; st && st->active != child) setActive(client, *st, child);
        return 0;
    case WM_NCACTIVATE: return defWindowProc(child, msg, wParam, lParam);
    default: return defWindowProc(child, msg, wParam, lParam);
    }
}

LRESULT defFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ClientState* st = client ? clients().get(client) : nullptr;
    switch (msg) {
    case WM_COMMAND:
        if (st && st->idFirstChild) {
            const UINT id = LOWORD(static_cast<DWORD>(wParam));
            // Example: idFirstChild 100 and three children accept ids 100 to 102; id 101 activates
            // the second child created.
            if (id >= st->idFirstChild && id < st->idFirstChild + st->children.size()) {
                sendMessage(client, WM_MDIACTIVATE, static_cast<WPARAM>(st->children[id - st->idFirstChild]));
                return 0;
            }
        }
        // Any other command is swallowed here rather than passed on.
        return 0;
    case WM_SIZE:
        if (client && isWindow(client)) {
            Rect r;
            getClientRect(frame, r);
            // The client always fills the frame's whole client area.
            moveWindow(client, 0, 0, r.width(), r.height());
        }
        return 0;
    case WM_SETTEXT: {
        // The frame's own title; a maximised child's joins it on screen.
        if (!st) return defWindowProc(frame, msg, wParam, lParam);
        const char* text = reinterpret_cast<const char*>(lParam);
        // A null text is stored as an empty title; the message answers TRUE without calling
        // defWindowProc.
        st->frameTitle = text ? text : "";
        composeFrameTitle(*st);
        return TRUE;
    }
    case WM_SETFOCUS:
        // The frame passes its focus to the client, which passes it on to the active child.
        if (client && isWindow(client)) setFocus(client);
        return 0;
    default: return defWindowProc(frame, msg, wParam, lParam);
    }
}

bool translateMDISysAccel(HWND client, const MSG& msg)
{
    ClientState* st = clients().get(client);
    if (!st || !isWindow(st->active) || (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)) return false;
    // Only Ctrl combinations without Alt are handled; Shift is looked at for Ctrl+F6 alone.
    if (getKeyState(VK_CONTROL) >= 0 || getKeyState(VK_MENU) < 0) return false;
    // The key must come from the active child or a window inside it.
    if (msg.hwnd != st->active && !isChild(st->active, msg.hwnd)) return false;
    // Ctrl+F4 closes the active child through its system command.
    if (msg.wParam == VK_F1 + 3) {
        sendMessage(st->active, WM_SYSCOMMAND, SC_CLOSE, 0);
        return true;
    }
    if (msg.wParam == VK_F1 + 5) {
        // Ctrl+F6 goes to the next child, Ctrl+Shift+F6 to the previous one, through the
        // SC_NEXTWINDOW and SC_PREVWINDOW path of defMDIChildProc.
        sendMessage(st->active, WM_SYSCOMMAND, getKeyState(VK_SHIFT) < 0 ? SC_PREVWINDOW : SC_NEXTWINDOW, 0);
        return true;
    }
    return false;
}

namespace ui::controls {
// Registers the client class with clientProc, an arrow cursor and the application-workspace
// colour; true when registration succeeded.
bool registerMdiClientClass()
{
    WNDCLASS wc;
    wc.lpfnWndProc = &clientProc;
    wc.hCursor = loadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = ClassBackground::systemColor(COLOR_APPWORKSPACE);
    wc.lpszClassName = "MDIClient";
    return registerClass(wc) != 0;
}
} // namespace ui::controls

} // namespace plat
