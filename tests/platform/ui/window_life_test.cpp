// Creation and destruction order, stale handles, window data, subclassing, properties, states.

#include "ui_fixture.h"

using namespace plat;
using namespace uitest;

namespace {
using WindowLife = UiTest;

// Only these messages are compared, so other traffic during creation or destruction does not upset
// the expected sequences.
const std::vector<UINT> kLifeMessages = {WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE,
                                         WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED,
                                         WM_ACTIVATE, WM_SETFOCUS, WM_DESTROY, WM_NCDESTROY};
} // namespace

TEST_F(WindowLife, TopLevelCreationFollowsThePlatformOrder)
{
    const HWND h = topLevel();
    ASSERT_TRUE(isWindow(h));
    const std::vector<UINT> seq = messagesOf(h, kLifeMessages);
    // The first four messages are checked by position; the rest are checked only for relative
    // order through inOrder.
    ASSERT_GE(seq.size(), 4u);
    EXPECT_EQ(seq[0], WM_GETMINMAXINFO);
    EXPECT_EQ(seq[1], WM_NCCREATE);
    EXPECT_EQ(seq[2], WM_NCCALCSIZE);
    EXPECT_EQ(seq[3], WM_CREATE);
    EXPECT_TRUE(inOrder(seq, {WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
    EXPECT_TRUE(inOrder(seq, {WM_SHOWWINDOW, WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(getActiveWindow(), h);
    EXPECT_EQ(getFocus(), h);
    // The client area is inside the sizing frame and below the caption.
    Rect wr, cr;
    ASSERT_TRUE(getWindowRect(h, wr));
    ASSERT_TRUE(getClientRect(h, cr));
    EXPECT_EQ(wr, (Rect{100, 100, 400, 300}));
    // The default rectangle is 300 x 200. The frame takes 4 pixels per side, 8 in each dimension,
    // and the caption takes 19, which leaves 292 x 173 with its screen origin at (104, 123).
    EXPECT_EQ(cr, (Rect{0, 0, 300 - 8, 200 - 8 - 19}));
    Point origin{0, 0};
    clientToScreen(h, origin);
    EXPECT_EQ(origin, (Point{104, 104 + 19}));
}

TEST_F(WindowLife, ChildCreationSendsNoMinMaxAndNoShowWindow)
{
    const HWND top = topLevel();
    g_log.clear();
    const HWND c = child(top, {10, 10, 60, 40});
    const std::vector<UINT> seq = messagesOf(c, kLifeMessages);
    // The child rectangle {10, 10, 60, 40} is 50 x 30, packed as MAKELPARAM(width, height).
    EXPECT_EQ(seq, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
    const auto sizes = recordsOf(c, WM_SIZE);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].lParam, MAKELPARAM(50, 30));
}

TEST_F(WindowLife, DestroyGoesParentFirstThenNcDestroyChildrenFirst)
{
    const HWND top = topLevel();
    const HWND a = child(top, {0, 0, 50, 50});
    const HWND a1 = child(a, {0, 0, 10, 10});
    const HWND b = child(top, {60, 0, 100, 50});
    g_log.clear();
    ASSERT_TRUE(destroyWindow(top));
    // WM_DESTROY goes downward: the parent first, then siblings topmost first, each before its own
    // children. WM_NCDESTROY comes back up, children before parents, so top receives the first
    // WM_DESTROY and the last WM_NCDESTROY.
    std::vector<std::pair<HWND, UINT>> order;
    for (const Rec& r : g_log)
        if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) order.emplace_back(r.hwnd, r.msg);
    // Children are listed topmost first: b was created last, so it is on top.
    const std::vector<std::pair<HWND, UINT>> expected = {
        {top, WM_DESTROY}, {b, WM_DESTROY},     {a, WM_DESTROY},     {a1, WM_DESTROY},
        {b, WM_NCDESTROY}, {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}, {top, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    for (HWND h : {top, a, a1, b}) EXPECT_FALSE(isWindow(h));
}

TEST_F(WindowLife, FailedCreationLeavesNoWindow)
{
    // Refusing WM_NCCREATE with FALSE or WM_CREATE with -1 makes creation return 0. The hook keeps
    // the handle it was shown, so the test can check that it is no longer a window. WM_DESTROY
    // arrives only when WM_NCCREATE had succeeded.
    for (UINT refuse : {WM_NCCREATE, WM_CREATE}) {
        HWND seen = 0;
        g_hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != refuse) return std::nullopt;
            seen = h;
            return refuse == WM_CREATE ? -1 : FALSE;
        };
        EXPECT_EQ(topLevel(), 0u) << refuse;
        g_hook = nullptr;
        EXPECT_NE(seen, 0u);
        EXPECT_FALSE(isWindow(seen));
        EXPECT_EQ(recordsOf(seen, WM_NCDESTROY).size(), 1u) << "WM_NCDESTROY is owed once WM_NCCREATE was sent";
        EXPECT_EQ(recordsOf(seen, WM_DESTROY).size(), refuse == WM_CREATE ? 1u : 0u);
    }
    // An unknown class name gives 0.
    EXPECT_EQ(createWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 10, 10, 0), 0u);
    EXPECT_EQ(createWindowEx(0, "Rec", "", WS_CHILD, 0, 0, 10, 10, 0), 0u) << "a child needs a parent";
}

TEST_F(WindowLife, StaleHandlesFailCleanlyAndSlotsAreNotConfused)
{
    const HWND a = topLevel(WS_POPUP);
    setProp(a, "p", reinterpret_cast<HANDLE>(1));
    ASSERT_TRUE(destroyWindow(a));
    const HWND b = topLevel(WS_POPUP); // likely reuses storage, never the handle
    EXPECT_NE(a, b);
    EXPECT_FALSE(isWindow(a));
    // Every call on the stale handle returns its failure value. The final check on b shows that
    // none of them reached the new window.
    EXPECT_EQ(sendMessage(a, WM_USER, 1, 2), 0);
    EXPECT_FALSE(postMessage(a, WM_USER));
    EXPECT_EQ(setWindowLong(a, GWL_STYLE, 0), 0);
    EXPECT_EQ(getWindowLong(a, GWL_STYLE), 0);
    EXPECT_EQ(getProp(a, "p"), nullptr);
    EXPECT_EQ(getWindowText(a), "");
    EXPECT_FALSE(setWindowPos(a, 0, 0, 0, 1, 1, 0));
    EXPECT_FALSE(showWindow(a, SW_SHOW));
    EXPECT_EQ(setFocus(a), 0u);
    EXPECT_EQ(setCapture(a), 0u);
    EXPECT_FALSE(destroyWindow(a));
    EXPECT_EQ(setTimer(a, 1, 100), 0u);
    Rect r;
    EXPECT_FALSE(getWindowRect(a, r));
    EXPECT_FALSE(isWindow(0));
    EXPECT_FALSE(isWindow(0x12345678));
    EXPECT_TRUE(isWindow(b));
}

TEST_F(WindowLife, WindowDestroyedInsideItsOwnHandlerStaysDead)
{
    const HWND top = topLevel();
    const HWND c = child(top, {0, 0, 50, 50});
    std::vector<LRESULT> after;
    // The hook acts only on c's WM_USER and destroys c during that send; the outer sendMessage
    // still returns the hook's 7.
    g_hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h != c || m != WM_USER) return std::nullopt;
        destroyWindow(h);
        // Everything after the destruction fails and touches nothing.
        after.push_back(sendMessage(h, WM_USER + 1));
        after.push_back(getWindowLong(h, GWL_ID));
        after.push_back(setWindowText(h, "x"));
        after.push_back(invalidateRect(h, nullptr, true));
        after.push_back(defWindowProc(h, WM_GETTEXTLENGTH, 0, 0));
        return 7;
    };
    EXPECT_EQ(sendMessage(c, WM_USER), 7);
    EXPECT_EQ(after, (std::vector<LRESULT>{0, 0, 0, 0, 0}));
    EXPECT_FALSE(isWindow(c));
    EXPECT_TRUE(isWindow(top));
    // The parent goes on receiving posted messages after its child died inside a handler.
    postMessage(top, WM_USER + 2);
    pump();
    EXPECT_EQ(recordsOf(top, WM_USER + 2).size(), 1u);
}

TEST_F(WindowLife, DestroyingTwiceFromWmDestroyIsRefused)
{
    const HWND top = topLevel();
    // second starts true, so a false result shows that the nested destroyWindow really ran and was
    // refused.
    bool second = true;
    g_hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_DESTROY) second = destroyWindow(h);
        return std::nullopt;
    };
    EXPECT_TRUE(destroyWindow(top));
    EXPECT_FALSE(second);
    EXPECT_EQ(recordsOf(top, WM_NCDESTROY).size(), 1u);
}

namespace {
// Each subclass procedure keeps the procedure it replaced and calls through to it, which forms a
// chain from the newest procedure down to recordingProc.
WNDPROC g_prevB = nullptr;
WNDPROC g_prevC = nullptr;
std::vector<char> g_chain;
LRESULT subB(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_USER) g_chain.push_back('B');
    return callWindowProc(g_prevB, h, m, w, l);
}
LRESULT subC(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_USER) g_chain.push_back('C');
    return callWindowProc(g_prevC, h, m, w, l);
}
LONG g_tokenPrev = 0;
LRESULT subToken(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_USER) g_chain.push_back('T');
    return callWindowProc(g_tokenPrev, h, m, w, l);
}
} // namespace

TEST_F(WindowLife, SubclassChainsCallThroughAndRestore)
{
    const HWND h = topLevel(WS_POPUP);
    g_chain.clear();
    // Replacing GWL_WNDPROC returns the previous procedure as a LONG_PTR.
    g_prevB = reinterpret_cast<WNDPROC>(setWindowLongPtr(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&subB)));
    EXPECT_EQ(g_prevB, &recordingProc);
    g_prevC = setWindowProc(h, &subC);
    EXPECT_EQ(g_prevC, &subB);
    g_log.clear();
    sendMessage(h, WM_USER);
    // The newest procedure runs first: C, then B, then recordingProc.
    EXPECT_EQ(g_chain, (std::vector<char>{'C', 'B'}));
    EXPECT_EQ(recordsOf(h, WM_USER).size(), 1u) << "the original procedure ran once, at the end";
    // Unhooking in reverse order restores each level.
    EXPECT_EQ(setWindowProc(h, g_prevC), &subC);
    g_chain.clear();
    sendMessage(h, WM_USER);
    EXPECT_EQ(g_chain, (std::vector<char>{'B'}));
    setWindowProc(h, g_prevB);
    EXPECT_EQ(getWindowProc(h), &recordingProc);
    // The 32-bit form goes through procedure tokens.
    g_tokenPrev = getWindowLong(h, GWL_WNDPROC);
    ASSERT_NE(g_tokenPrev, 0);
    EXPECT_EQ(wndProcFromToken(g_tokenPrev), &recordingProc);
    EXPECT_EQ(setWindowLong(h, GWL_WNDPROC, wndProcToken(&subToken)), g_tokenPrev);
    g_chain.clear();
    sendMessage(h, WM_USER);
    EXPECT_EQ(g_chain, (std::vector<char>{'T'}));
    // A value that is not a token is refused with 0, and the installed procedure stays.
    EXPECT_EQ(setWindowLong(h, GWL_WNDPROC, 12345), 0) << "a forged token is refused";
    EXPECT_EQ(getWindowProc(h), &subToken);
}

TEST_F(WindowLife, SuperclassKeepsTheBaseProcedureUnderANewName)
{
    WNDCLASS wc;
    // getClassInfo fills wc from the Rec class, procedure included, so registering the copy under
    // a new name keeps that procedure.
    ASSERT_TRUE(getClassInfo("rec", wc)) << "class names ignore case";
    wc.lpszClassName = "RecSuper";
    wc.style |= CS_NOCLOSE;
    ASSERT_NE(registerClass(wc), 0);
    EXPECT_EQ(registerClass(wc), 0) << "a name registers once";
    const HWND h = topLevel(WS_POPUP, {0, 0, 10, 10}, "RecSuper");
    EXPECT_EQ(getClassName(h), "RecSuper");
    EXPECT_EQ(getWindowProc(h), &recordingProc);
    EXPECT_FALSE(unregisterClass("RecSuper")) << "windows of the class still exist";
    destroyWindow(h);
    EXPECT_TRUE(unregisterClass("RecSuper"));
}

TEST_F(WindowLife, WindowDataAndProperties)
{
    const HWND top = topLevel();
    // The last argument, 42, becomes the control id.
    const HWND c = child(top, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE | WS_TABSTOP, "Rec", 42);
    EXPECT_EQ(getDlgCtrlID(c), 42);
    EXPECT_EQ(getWindowLong(c, GWL_ID), 42);
    EXPECT_EQ(static_cast<DWORD>(getWindowLong(c, GWL_STYLE)), WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    // setWindowLongPtr returns the previous value, 0 for fresh user data; 0x1234567890 needs more
    // than 32 bits, so the round trip checks that the full width is kept.
    EXPECT_EQ(setWindowLongPtr(c, GWL_USERDATA, 0x1234567890LL), 0);
    EXPECT_EQ(getWindowLongPtr(c, GWL_USERDATA), 0x1234567890LL);
    // Extra bytes: 16 of them; reads and writes past the end fail.
    EXPECT_EQ(setWindowLong(c, 12, 77), 0);
    EXPECT_EQ(getWindowLong(c, 12), 77);
    EXPECT_EQ(setWindowLong(c, 13, 1), 0);
    EXPECT_EQ(getWindowLong(c, 13), 0);
    // The 8-byte write at offset 0 covers bytes 0 to 7 and leaves the long at offset 12 untouched.
    EXPECT_EQ(setWindowLongPtr(c, 0, -5), 0);
    EXPECT_EQ(getWindowLongPtr(c, 0), -5);
    EXPECT_EQ(getWindowLong(c, 12), 77);
    EXPECT_EQ(setWindowLongPtr(c, 9, 1), 0) << "8 bytes from offset 9 run past the end";
    // The value is written through c and read through top, which both belong to Rec.
    EXPECT_EQ(setClassLong(c, 4, 9), 0);
    EXPECT_EQ(getClassLong(top, 4), 9) << "class bytes are shared by the class's windows";
    EXPECT_EQ(getClassLong(c, GCL_CBWNDEXTRA), 16);
    // Style changes announce themselves.
    g_log.clear();
    // Changing GWL_STYLE sends WM_STYLECHANGING and then WM_STYLECHANGED.
    setWindowLong(c, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_VISIBLE));
    EXPECT_EQ(messagesOf(c, {WM_STYLECHANGING, WM_STYLECHANGED}), (std::vector<UINT>{WM_STYLECHANGING, WM_STYLECHANGED}));
    // Properties by name, without regard to case.
    int payload = 0;
    EXPECT_TRUE(setProp(c, "ZbTipControl", &payload));
    EXPECT_EQ(getProp(c, "zbtipcontrol"), &payload);
    EXPECT_EQ(getProp(c, "other"), nullptr);
    EXPECT_EQ(removeProp(c, "ZBTIPCONTROL"), &payload);
    EXPECT_EQ(getProp(c, "ZbTipControl"), nullptr);
    // An empty property name is refused.
    EXPECT_FALSE(setProp(c, "", &payload));
    // Text through the messages.
    EXPECT_TRUE(setWindowText(c, "Hello"));
    EXPECT_EQ(getWindowText(c), "Hello");
    EXPECT_EQ(getWindowTextLength(c), 5);
}

TEST_F(WindowLife, HierarchyQueries)
{
    const HWND owner = topLevel();
    const HWND popup = createWindowEx(0, "Rec", "", WS_POPUP, 0, 0, 10, 10, owner);
    const HWND a = child(owner, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, "Rec", 1);
    const HWND b = child(owner, {0, 0, 10, 10}, WS_CHILD | WS_VISIBLE, "Rec", 2);
    const HWND b1 = child(b, {0, 0, 5, 5});
    EXPECT_EQ(getParent(a), owner);
    EXPECT_EQ(getParent(popup), owner) << "a top-level window's parent is its owner";
    EXPECT_EQ(getWindow(popup, GW_OWNER), owner);
    // Children are kept in z-order with the newest on top, so b, created after a, is the first
    // child, and a follows it.
    EXPECT_EQ(getWindow(owner, GW_CHILD), b);
    EXPECT_EQ(getWindow(b, GW_HWNDNEXT), a);
    EXPECT_EQ(getWindow(a, GW_HWNDPREV), b);
    EXPECT_EQ(getWindow(a, GW_HWNDNEXT), 0u);
    EXPECT_EQ(getWindow(a, GW_HWNDFIRST), b);
    EXPECT_EQ(getWindow(b, GW_HWNDLAST), a);
    EXPECT_TRUE(isChild(owner, b1));
    EXPECT_FALSE(isChild(b, a));
    std::vector<HWND> seen;
    // The walk visits descendants depth-first. Destroying a while b1 is visited keeps a from being
    // reported, which leaves b and b1.
    enumChildWindows(owner, [&](HWND h) {
        seen.push_back(h);
        if (h == b1) destroyWindow(a); // destruction during the walk is safe
        return true;
    });
    EXPECT_EQ(seen, (std::vector<HWND>{b, b1}));
    // With a gone, b is the only child, so moving it to the bottom still leaves it first.
    EXPECT_TRUE(setWindowPos(b, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_EQ(getWindow(owner, GW_CHILD), b);
    // The class name matches without regard to case, and "Top" is the text topLevel gives its
    // windows.
    EXPECT_EQ(findWindow("REC", "Top"), owner);
    // setParent returns the old parent, b.
    EXPECT_EQ(setParent(b1, owner), b);
    EXPECT_EQ(getParent(b1), owner);
    EXPECT_EQ(setParent(owner, b1), 0u) << "no cycles";
    destroyWindow(owner);
    EXPECT_FALSE(isWindow(popup)) << "owned windows go with their owner";
}

TEST_F(WindowLife, MinimiseMaximiseRestore)
{
    const HWND h = topLevel();
    g_log.clear();
    showWindow(h, SW_MINIMIZE);
    EXPECT_TRUE(isIconic(h));
    Rect cr;
    getClientRect(h, cr);
    EXPECT_TRUE(cr.isEmpty()) << "a minimised window has an empty client area";
    auto sizes = recordsOf(h, WM_SIZE);
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().wParam, SIZE_MINIMIZED);
    // lParam is 0 because both the width and the height are zero.
    EXPECT_EQ(sizes.back().lParam, 0);
    showWindow(h, SW_RESTORE);
    EXPECT_FALSE(isIconic(h));
    Rect wr;
    getWindowRect(h, wr);
    EXPECT_EQ(wr, (Rect{100, 100, 400, 300}));
    showWindow(h, SW_MAXIMIZE);
    EXPECT_TRUE(isZoomed(h));
    getWindowRect(h, wr);
    // A maximised window pushes its 4-pixel frame past each screen edge: -4..1028 by -4..772 on
    // the 1024 x 768 screen.
    EXPECT_EQ(wr, (Rect{-4, -4, getSystemMetrics(SM_CXSCREEN) + 4, getSystemMetrics(SM_CYSCREEN) + 4}));
    EXPECT_EQ(recordsOf(h, WM_SIZE).back().wParam, SIZE_MAXIMIZED);
    // Restoring a window that was minimised from maximised brings back the maximised state; a
    // second restore returns it to its original rectangle.
    showWindow(h, SW_MINIMIZE);
    showWindow(h, SW_RESTORE);
    EXPECT_TRUE(isZoomed(h)) << "restoring a minimised maximised window maximises it again";
    showWindow(h, SW_RESTORE);
    getWindowRect(h, wr);
    EXPECT_EQ(wr, (Rect{100, 100, 400, 300}));
}

TEST_F(WindowLife, SetWindowPosHonoursFlagsAndLetsTheWindowAdjust)
{
    const HWND top = topLevel();
    const HWND c = child(top, {0, 0, 50, 50});
    // The hook sets cx to 80 during WM_WINDOWPOSCHANGING. The child keeps the requested position
    // (5, 6) relative to its parent's client origin and the height of 10, but takes the forced
    // width.
    g_hook = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (h == c && m == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->cx = 80; // width forced
        return std::nullopt;
    };
    g_log.clear();
    ASSERT_TRUE(setWindowPos(c, 0, 5, 6, 10, 10, SWP_NOZORDER));
    Rect wr;
    getWindowRect(c, wr);
    Point p{0, 0};
    clientToScreen(top, p);
    EXPECT_EQ(wr, Rect::fromSize({p.x + 5, p.y + 6}, {80, 10}));
    EXPECT_EQ(messagesOf(c, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}));
    g_log.clear();
    // With SWP_NOMOVE and SWP_NOSIZE the coordinates are ignored: neither WM_MOVE nor WM_SIZE is
    // sent and the width stays 80.
    setWindowPos(c, 0, 50, 50, 1, 1, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(messagesOf(c, {WM_MOVE, WM_SIZE}).empty());
    getWindowRect(c, wr);
    EXPECT_EQ(wr.width(), 80);
    g_log.clear();
    // With movement, size and z-order all suppressed, these flags change only the visibility.
    setWindowPos(c, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_FALSE(isWindowVisible(c));
    setWindowPos(c, 0, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(isWindowVisible(c));
}
