// Mouse routing, double-clicks, capture, focus and activation, keyboard messages and lock keys.

#include "ui_fixture.h"

using namespace plat;
using namespace uitest;

namespace {

using Input = UiTest;

// A top-level popup at (0,0) 200x200 with a child at (50,50) 100x100 (client = window, no frames).
struct Scene {
    HWND top = 0;
    HWND kid = 0;
};

Scene makeScene(const char* childClass = "Rec")
{
    Scene s;
    s.top = createWindowEx(0, "Rec", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, 0);
    s.kid = createWindowEx(0, childClass, "", WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, s.top);
    // Creation messages are pumped and then the log is wiped, so each test sees only the messages
    // caused by its own input.
    processPendingMessages();
    g_log.clear();
    return s;
}

} // namespace

TEST_F(Input, AClickIsHitTestedActivatedCursoredThenDelivered)
{
    const Scene s = makeScene();
    // Screen point (60,70) lies inside the child, because the child starts at (50,50) in a parent
    // placed at the screen origin.
    headless::mouseDown({60, 70});
    pump();
    // Filtering to these four kinds and comparing with the same list checks that each arrives
    // exactly once and in this order.
    EXPECT_EQ(messagesOf(s.kid, {WM_NCHITTEST, WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN}),
              (std::vector<UINT>{WM_NCHITTEST, WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN}));
    const Rec down = recordsOf(s.kid, WM_LBUTTONDOWN).at(0);
    EXPECT_EQ(down.wParam, MK_LBUTTON);
    // The coordinates are relative to the child's client area: 60 - 50 = 10 and 70 - 50 = 20.
    EXPECT_EQ(GET_X_LPARAM(down.lParam), 10);
    EXPECT_EQ(GET_Y_LPARAM(down.lParam), 20);
    const Rec act = recordsOf(s.kid, WM_MOUSEACTIVATE).at(0);
    // The wParam of WM_MOUSEACTIVATE names the top-level window that would be activated, not the
    // child that was clicked.
    EXPECT_EQ(act.wParam, s.top);
    // The lParam packs the hit-test code in the low word and the mouse message that caused the
    // question in the high word.
    EXPECT_EQ(act.lParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(recordsOf(s.top, WM_MOUSEACTIVATE).size(), 1u) << "the default passes it to the parent";
    EXPECT_EQ(getCursor(), loadCursor(nullptr, IDC_ARROW));
    headless::mouseUp({60, 70});
    pump();
    EXPECT_EQ(recordsOf(s.kid, WM_LBUTTONUP).at(0).wParam, 0u) << "the button is up in its own message";
    // getMessagePos reports the last message's point in screen coordinates, packed with x in the
    // low word and y in the high word.
    EXPECT_EQ(getMessagePos(), static_cast<DWORD>(MAKELONG(60, 70)));
}

TEST_F(Input, MouseActivateAnswersCanEatTheClick)
{
    const Scene s = makeScene();
    // The newer top-level window becomes active, so the click on the scene has an activation to
    // take away from it.
    const HWND other = topLevel(WS_POPUP | WS_VISIBLE, {300, 0, 400, 100});
    pump();
    ASSERT_EQ(getActiveWindow(), other);
    // When the hook returns a value, that value answers the message for that window; nullopt
    // leaves the message to the usual handling.
    g_hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == s.kid && m == WM_MOUSEACTIVATE) return MA_NOACTIVATEANDEAT;
        return std::nullopt;
    };
    headless::click({60, 70});
    pump();
    // MA_NOACTIVATEANDEAT keeps `other` active and also drops the button-down that caused the
    // question.
    EXPECT_TRUE(recordsOf(s.kid, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(getActiveWindow(), other);
    // Once the hook is gone, the child's default answer passes the question to s.top, which then
    // activates.
    g_hook = nullptr;
    headless::click({60, 70});
    pump();
    EXPECT_EQ(getActiveWindow(), s.top);
    // WA_CLICKACTIVE in the low word records that the activation came from a mouse click.
    EXPECT_EQ(recordsOf(s.top, WM_ACTIVATE).back().wParam, MAKELONG(WA_CLICKACTIVE, 0));
}

TEST_F(Input, TransparentAndDisabledWindows)
{
    const Scene s = makeScene();
    // Because glass is created after s.kid, it lies above it in z-order and covers the click
    // point.
    const HWND glass = child(s.top, {40, 40, 120, 120}); // above the child
    g_hook = [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (h == glass && m == WM_NCHITTEST) return HTTRANSPARENT;
        return std::nullopt;
    };
    headless::click({60, 70});
    pump();
    EXPECT_EQ(recordsOf(s.kid, WM_LBUTTONDOWN).size(), 1u) << "HTTRANSPARENT passes to the window beneath";
    EXPECT_TRUE(recordsOf(glass, WM_LBUTTONDOWN).empty());
    // windowFromPoint also honours the HTTRANSPARENT answer and skips glass.
    EXPECT_EQ(windowFromPoint({60, 70}), s.kid);
    g_log.clear();
    // The hook still makes glass transparent, so the hit test lands on the now disabled kid.
    enableWindow(s.kid, false);
    headless::click({60, 70});
    pump();
    EXPECT_TRUE(recordsOf(s.kid, WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(recordsOf(s.top, WM_LBUTTONDOWN).empty()) << "a disabled window swallows the click";
    EXPECT_EQ(windowFromPoint({60, 70}), s.top) << "windowFromPoint skips disabled windows";
    // Unlike windowFromPoint, childWindowFromPoint returns glass even though glass answers
    // HTTRANSPARENT.
    EXPECT_EQ(childWindowFromPoint(s.top, {60, 70}), glass);
    // A point inside the parent but outside every child returns the parent itself, and (500,5)
    // lies outside the 200-wide parent, so it returns 0.
    EXPECT_EQ(childWindowFromPoint(s.top, {5, 5}), s.top);
    EXPECT_EQ(childWindowFromPoint(s.top, {500, 5}), 0u);
}

namespace {
// Describes one double-click trial: what labels failures, cls is the child's class, gapMs is the
// clock advance between the clicks, dx/dy is the second click's offset from (100,100), and second
// is the message expected for that click.
struct ClickCase {
    const char* what;
    const char* cls;
    std::uint64_t gapMs;
    int dx;
    int dy;
    UINT second;
};
// The limits as traced: a 500 ms gap still pairs but 501 ms does not, and an offset of 2 pixels on
// either axis pairs but 3 does not. The 100 ms gaps keep the distance and class cases away from
// the time limit.
const ClickCase kClicks[] = {
    {"inside time and distance", "Rec", 500, 2, -2, WM_LBUTTONDBLCLK},
    {"too late", "Rec", 501, 0, 0, WM_LBUTTONDOWN},
    {"too far across", "Rec", 100, 3, 0, WM_LBUTTONDOWN},
    {"too far down", "Rec", 100, 0, -3, WM_LBUTTONDOWN},
    {"class without CS_DBLCLKS", "RecPlain", 100, 0, 0, WM_LBUTTONDOWN},
};
} // namespace

TEST_F(Input, DoubleClickTimeAndDistance)
{
    for (const ClickCase& c : kClicks) {
        // Each trial builds a fresh scene, and makeScene clears the log, so seq holds only this
        // trial's two clicks.
        const Scene s = makeScene(c.cls);
        headless::click({100, 100});
        pump();
        advance(c.gapMs);
        headless::click({100 + c.dx, 100 + c.dy});
        pump();
        const auto seq = messagesOf(s.kid, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
        ASSERT_EQ(seq.size(), 2u) << c.what;
        EXPECT_EQ(seq[1], c.second) << c.what;
        // Destroying the scene and moving the clock on by 1000 ms stops the last click of one
        // trial from pairing with the first click of the next.
        destroyWindow(s.top);
        advance(1000);
    }
}

TEST_F(Input, ThirdClickStartsAFreshPair)
{
    const Scene s = makeScene();
    // Four clicks 10 ms apart are pumped together. The second pairs with the first, the third
    // starts a new pair instead of extending the double-click, and the fourth pairs with the
    // third.
    for (int i = 0; i < 4; ++i) {
        headless::click({100, 100});
        advance(10);
    }
    pump();
    EXPECT_EQ(messagesOf(s.kid, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));
}

TEST_F(Input, CaptureHandOverAndRelease)
{
    const Scene s = makeScene();
    // setCapture returns the previous capture window, which is 0 here.
    EXPECT_EQ(setCapture(s.kid), 0u);
    headless::mouseMove({190, 190}); // outside the child
    pump();
    const auto moves = recordsOf(s.kid, WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    // 190 - 50 = 140: under capture the child receives points beyond its 100-pixel width, still
    // measured from its own origin.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 140) << "client coordinates, even outside";
    EXPECT_TRUE(recordsOf(s.kid, WM_SETCURSOR).empty()) << "no cursor negotiation while captured";
    // Handing capture to another window returns the old owner and sends it WM_CAPTURECHANGED,
    // whose lParam names the new owner.
    EXPECT_EQ(setCapture(s.top), s.kid);
    const auto changed = recordsOf(s.kid, WM_CAPTURECHANGED);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(static_cast<HWND>(changed[0].lParam), s.top);
    EXPECT_EQ(getCapture(), s.top);
    releaseCapture();
    // Releasing capture sends the last owner WM_CAPTURECHANGED with lParam 0.
    EXPECT_EQ(recordsOf(s.top, WM_CAPTURECHANGED).at(0).lParam, 0);
    EXPECT_EQ(getCapture(), 0u);
    setCapture(s.kid);
    destroyWindow(s.kid);
    EXPECT_EQ(getCapture(), 0u) << "destroying the capture window releases the capture";
}

TEST_F(Input, FocusAndActivationMessages)
{
    // a1 is a child of a, and b is created last, so b is the active window when the test starts.
    const HWND a = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const HWND a1 = child(a, {0, 0, 10, 10});
    const HWND b = topLevel(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
    ASSERT_EQ(getActiveWindow(), b);
    g_log.clear();
    // setFocus on a child of an inactive top-level window first activates that top-level window,
    // then returns the window that had focus, which is b.
    EXPECT_EQ(setFocus(a1), b);
    EXPECT_EQ(getActiveWindow(), a);
    EXPECT_EQ(getFocus(), a1);
    // b is deactivated, non-client part before client part, before it loses focus.
    EXPECT_TRUE(inOrder(messagesOf(b), {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
    EXPECT_TRUE(inOrder(messagesOf(a), {WM_NCACTIVATE, WM_ACTIVATE}));
    EXPECT_EQ(recordsOf(a, WM_NCACTIVATE).at(0).wParam, static_cast<WPARAM>(TRUE));
    EXPECT_EQ(recordsOf(a1, WM_SETFOCUS).size(), 1u);
    g_log.clear();
    setFocus(a);
    // The wParam of WM_KILLFOCUS names the window gaining focus, and the wParam of WM_SETFOCUS
    // names the window losing it.
    EXPECT_EQ(static_cast<HWND>(recordsOf(a1, WM_KILLFOCUS).at(0).wParam), a);
    EXPECT_EQ(static_cast<HWND>(recordsOf(a, WM_SETFOCUS).at(0).wParam), a1);
    // Hiding the active window activates another, never a tool window such as a tip.
    const HWND tip = createWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "Rec", "", WS_POPUP, 0, 0, 10, 10, 0);
    // SW_SHOWNA shows the tip without taking activation, so a stays active.
    showWindow(tip, SW_SHOWNA);
    EXPECT_EQ(getActiveWindow(), a);
    showWindow(a, SW_HIDE);
    EXPECT_EQ(getActiveWindow(), b);
}

TEST_F(Input, KeysGoToTheFocusAndTranslateToCharacters)
{
    const HWND h = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    setFocus(h);
    pump();
    g_log.clear();
    // The text mixes case, punctuation and a non-ASCII letter, and each character must come back
    // as one WM_CHAR carrying the same code point.
    headless::typeText(U"aB!\u00e9");
    pump();
    std::u32string typed;
    for (const Rec& r : recordsOf(h, WM_CHAR)) typed.push_back(static_cast<char32_t>(r.wParam));
    EXPECT_EQ(typed, U"aB!\u00e9");
    const auto downs = recordsOf(h, WM_KEYDOWN);
    ASSERT_FALSE(downs.empty());
    // The virtual key for 'a' is 'A': letter case appears only in WM_CHAR.
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('A'));
    // Bit 30 of a key message's lParam is the previous key state, and bit 31 is the transition
    // state, which is set on a release.
    EXPECT_EQ((static_cast<DWORD>(downs[0].lParam) >> 30) & 1, 0u) << "previous state: up";
    const auto ups = recordsOf(h, WM_KEYUP);
    EXPECT_EQ((static_cast<DWORD>(ups.at(0).lParam) >> 31) & 1, 1u) << "transition bit of a release";
    // With Alt held, keys are system keys and characters become WM_SYSCHAR.
    g_log.clear();
    headless::keyDown(VK_MENU);
    headless::keyPress('F');
    headless::keyUp(VK_MENU);
    pump();
    // Alt and F each produce a WM_SYSKEYDOWN. The character is a lower-case 'f' because Shift is
    // not held.
    EXPECT_TRUE(inOrder(messagesOf(h), {WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
    EXPECT_EQ(recordsOf(h, WM_SYSCHAR).at(0).wParam, static_cast<WPARAM>('f'));
    // Unanswered, the mnemonic goes to the top-level window's menu, which asks WM_MENUCHAR.
    const auto keymenu = recordsOf(h, WM_SYSCOMMAND);
    ASSERT_EQ(keymenu.size(), 1u);
    EXPECT_EQ(keymenu[0].wParam, SC_KEYMENU);
    // SC_KEYMENU carries the typed character in lParam.
    EXPECT_EQ(keymenu[0].lParam, 'f');
    EXPECT_EQ(recordsOf(h, WM_MENUCHAR).at(0).wParam, static_cast<WPARAM>('f'));
}

TEST_F(Input, AltF4ClosesTheTopLevelWindowFromAnyControl)
{
    const HWND top = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 200, 200});
    // inner is a grandchild of top, so the focus sits two levels below the window that must close.
    const HWND inner = child(child(top, {0, 0, 100, 100}), {0, 0, 50, 50});
    setFocus(inner);
    pump();
    g_log.clear();
    headless::keyDown(VK_MENU);
    // VK_F1 + 3 is VK_F4.
    headless::keyPress(VK_F1 + 3);
    headless::keyUp(VK_MENU);
    pump();
    // The close request arrives at the top-level window rather than at the focused control, and
    // the default handling then destroys that window.
    const auto close = recordsOf(top, WM_SYSCOMMAND);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0].wParam, SC_CLOSE);
    EXPECT_FALSE(isWindow(top));
}

TEST_F(Input, LockKeysToggleThroughKeyEventsAndKeyboardState)
{
    const HWND h = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    setFocus(h);
    pump();
    for (UINT vk : {VK_CAPITAL, VK_NUMLOCK, VK_SCROLL}) {
        // The low bit of a key state is the toggle state.
        const bool before = (getKeyState(vk) & 1) != 0;
        // The async state changes as soon as the event is injected, while getKeyState follows only
        // messages that have already been processed.
        keybdEvent(static_cast<BYTE>(vk), 0, 0);
        EXPECT_EQ((getAsyncKeyState(vk) & 1) != 0, !before) << vk << " async state changes at once";
        EXPECT_EQ((getKeyState(vk) & 1) != 0, before) << vk << " message state waits for the message";
        // The release and the pump bring the message-based state up to date.
        keybdEvent(static_cast<BYTE>(vk), 0, KEYEVENTF_KEYUP);
        pump();
        EXPECT_EQ((getKeyState(vk) & 1) != 0, !before) << vk;
        // Writing the state back through the keyboard-state array turns it off again.
        std::array<BYTE, 256> keys{};
        getKeyboardState(keys);
        // Only the low bit is written, set back to its earlier value with no down bit, and both
        // getKeyState and getAsyncKeyState then read it back.
        keys[vk] = before ? 1 : 0;
        setKeyboardState(keys);
        EXPECT_EQ((getKeyState(vk) & 1) != 0, before) << vk;
        EXPECT_EQ((getAsyncKeyState(vk) & 1) != 0, before) << vk;
    }
    // Three lock keys, each pressed once, give three WM_KEYDOWN messages.
    EXPECT_EQ(recordsOf(h, WM_KEYDOWN).size(), 3u);
    // Caps Lock turns letters upper case.
    keybdEvent(static_cast<BYTE>(VK_CAPITAL), 0, 0);
    keybdEvent(static_cast<BYTE>(VK_CAPITAL), 0, KEYEVENTF_KEYUP);
    g_log.clear();
    headless::keyPress('Q');
    pump();
    EXPECT_EQ(recordsOf(h, WM_CHAR).at(0).wParam, static_cast<WPARAM>('Q'));
    // Toggling Caps Lock again returns it to its state before this step, and the pump lets the
    // message-based state catch up.
    keybdEvent(static_cast<BYTE>(VK_CAPITAL), 0, 0);
    keybdEvent(static_cast<BYTE>(VK_CAPITAL), 0, KEYEVENTF_KEYUP);
    pump();
}

TEST_F(Input, SetCursorFollowsTheHitTestAndTheClassCursor)
{
    const HWND h = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    pump();
    // The window spans x from 100 to 400, so x = 100 is its left border, which answers HTLEFT.
    headless::mouseMove({100, 200}); // left sizing edge
    pump();
    EXPECT_EQ(getCursor(), loadCursor(nullptr, IDC_SIZEWE));
    const auto sc = recordsOf(h, WM_SETCURSOR);
    ASSERT_FALSE(sc.empty());
    EXPECT_EQ(sc.back().lParam, MAKELPARAM(static_cast<WORD>(HTLEFT), WM_MOUSEMOVE));
    // (399,299) is the bottom-right corner pixel, hit-tested as the corner that takes the diagonal
    // cursor.
    headless::mouseMove({399, 299});
    pump();
    EXPECT_EQ(getCursor(), loadCursor(nullptr, IDC_SIZENWSE));
    // Over the client area the cursor comes from the class, so changing the class cursor changes
    // what the next move sets.
    setClassCursor(h, loadCursor(nullptr, IDC_CROSS));
    headless::mouseMove({200, 200});
    pump();
    EXPECT_EQ(getCursor(), loadCursor(nullptr, IDC_CROSS));
    setClassCursor(h, loadCursor(nullptr, IDC_ARROW));
    Point p;
    setCursorPos(5, 6);
    getCursorPos(p);
    EXPECT_EQ(p, (Point{5, 6}));
    // loadCursor returns null for an id it does not know.
    EXPECT_EQ(loadCursor(nullptr, 12345), nullptr);
}

TEST_F(Input, ParentsHearOfChildrenCreatedDestroyedAndClicked)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
    // The last argument is the child id (3 here, 7 for leaf), which WM_PARENTNOTIFY reports.
    const HWND mid = child(top, {20, 20, 180, 180}, WS_CHILD | WS_VISIBLE, "Rec", 3);
    g_log.clear();
    const HWND leaf = child(mid, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE, "Rec", 7);
    auto notes = [&](HWND h) { return recordsOf(h, WM_PARENTNOTIFY); };
    ASSERT_EQ(notes(mid).size(), 1u);
    // For WM_CREATE the low word is the event and the high word is the child's id, and lParam is
    // the child's handle.
    EXPECT_EQ(notes(mid)[0].wParam, MAKELONG(WM_CREATE, 7));
    EXPECT_EQ(static_cast<HWND>(notes(mid)[0].lParam), leaf);
    ASSERT_EQ(notes(top).size(), 1u) << "and up the chain";
    g_log.clear();
    headless::click({35, 40}); // leaf client (5, 10); mid client (15, 20); top client (35, 40)
    pump();
    ASSERT_EQ(notes(mid).size(), 1u);
    // For a button event, wParam carries only the message, and lParam is the point in the
    // receiving parent's own client coordinates: (15,20) for mid and (35,40) for top.
    EXPECT_EQ(notes(mid)[0].wParam, static_cast<WPARAM>(WM_LBUTTONDOWN));
    EXPECT_EQ(notes(mid)[0].lParam, MAKELPARAM(15, 20));
    EXPECT_EQ(notes(top)[0].lParam, MAKELPARAM(35, 40));
    g_log.clear();
    // The style is set on mid rather than on leaf, so mid still hears of leaf's destruction.
    setWindowLong(mid, GWL_EXSTYLE, WS_EX_NOPARENTNOTIFY);
    destroyWindow(leaf);
    ASSERT_EQ(notes(mid).size(), 1u);
    EXPECT_EQ(notes(mid)[0].wParam, MAKELONG(WM_DESTROY, 7));
    EXPECT_TRUE(notes(top).empty()) << "mid does not pass it on";
    g_log.clear();
    destroyWindow(top);
    EXPECT_TRUE(notes(top).empty()) << "no notes from children going down with their parent";
}
