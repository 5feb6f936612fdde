// Multiple-document windows: children created through the client, maximising (titles and the
// bar's boxes), the window menu, and Ctrl+F4 / Ctrl+F6.

#include "ui_fixture.h"

#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"

using namespace plat;
using namespace uitest;

namespace {

using Mdi = UiTest;

// This is the window procedure of the "MdiKid" class. It records every message in g_log so tests
// can inspect the children, then lets defMDIChildProc give the answer.
LRESULT kidProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    g_log.push_back({hwnd, msg, wParam, lParam, 0});
    return defMDIChildProc(hwnd, msg, wParam, lParam);
}

// bar is the frame's menu, windows is the "Window" popup in which the client lists the children,
// and barItems is the bar's item count before any child is maximised, the baseline for counting
// the added system menu and boxes.
struct Scene {
    HWND frame = 0;
    HWND client = 0;
    HMENU bar = 0;
    HMENU windows = 0;
    int barItems = 0;
};

Scene makeScene()
{
    // A function-local static makes registration run once per process, so later scenes reuse the
    // class.
    static const bool registered = [] {
        WNDCLASS wc;
        wc.lpfnWndProc = &kidProc;
        wc.hbrBackground = ClassBackground::solid(0xFFFFFF);
        wc.lpszClassName = "MdiKid";
        return registerClass(wc) != 0;
    }();
    EXPECT_TRUE(registered);
    Scene s;
    s.bar = createMenu();
    const HMENU file = createPopupMenu();
    appendMenu(file, MF_STRING, 100, "&New");
    s.windows = createPopupMenu();
    appendMenu(s.windows, MF_STRING, 110, "&Cascade");
    appendMenu(s.bar, MF_POPUP, file, "&File");
    appendMenu(s.bar, MF_POPUP, s.windows, "&Window");
    // The count is taken before any child exists, so later counts can be compared with it. It is 2
    // here: File and Window.
    s.barItems = getMenuItemCount(s.bar);
    s.frame = createWindowEx(0, "Rec", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 50, 50, 600, 450, 0);
    setMenu(s.frame, s.bar);
    // The window popup, plus 1000 as the command id of the first child's entry. The second child
    // takes 1001, as TheWindowMenuListsTheChildren checks.
    CLIENTCREATESTRUCT ccs{s.windows, 1000};
    Rect r;
    getClientRect(s.frame, r);
    // The client is sized to the frame's client rect, so a maximised child fills exactly that
    // area.
    s.client = createWindowEx(WS_EX_CLIENTEDGE, "MDIClient", "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, r.width(), r.height(),
                              s.frame, 0, &ccs);
    const HWND frame = s.frame, client = s.client;
    // The frame uses the "Rec" class, so the hook sends all of the frame's messages through
    // defFrameProc together with the client handle. This is how window-menu WM_COMMANDs sent to
    // the frame reach the client.
    g_hook = [frame, client](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (h == frame) return defFrameProc(frame, client, m, w, l);
        return std::nullopt;
    };
    processPendingMessages();
    return s;
}

HWND newChild(const Scene& s, const char* title)
{
    MDICREATESTRUCT mcs;
    mcs.szClass = "MdiKid";
    mcs.szTitle = title;
    // WM_MDICREATE returns the new child's handle, and the tests check that handle for nonzero.
    return static_cast<HWND>(sendMessage(s.client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

// WM_MDIGETACTIVE returns the active child and writes its maximised flag through lParam. maximized
// may be null when the caller does not need the flag.
HWND active(const Scene& s, bool* maximized = nullptr)
{
    BOOL m = FALSE;
    const auto h = static_cast<HWND>(sendMessage(s.client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&m)));
    if (maximized) *maximized = m != FALSE;
    return h;
}

void pumpMdi(HWND client)
{
    MSG m;
    while (peekMessage(m, 0, 0, 0, PM_REMOVE)) {
        // The loop stops at WM_QUIT and leaves any later messages in the queue.
        if (m.message == WM_QUIT) break;
        // translateMDISysAccel sees each message first, so the MDI keys are taken before normal
        // translation, and a message it consumes is never dispatched.
        if (!translateMDISysAccel(client, m)) {
            translateMessage(m);
            dispatchMessage(m);
        }
    }
}

// Ctrl, and Shift if asked, are held around one key and released in reverse order. The queue is
// then pumped through pumpMdi so the MDI keys take effect.
void ctrlKey(HWND client, UINT vk, bool shift = false)
{
    headless::keyDown(VK_CONTROL);
    if (shift) headless::keyDown(VK_SHIFT);
    headless::keyPress(vk);
    if (shift) headless::keyUp(VK_SHIFT);
    headless::keyUp(VK_CONTROL);
    pumpMdi(client);
}

} // namespace

TEST_F(Mdi, MaximisingJoinsTheTitlesAndMovesTheBoxesToTheBar)
{
    const Scene s = makeScene();
    const HWND a = newChild(s, "A");
    const HWND b = newChild(s, "B");
    ASSERT_TRUE(a && b);
    // A child created through the client carries WS_EX_MDICHILD.
    EXPECT_EQ(getWindowLong(b, GWL_EXSTYLE) & static_cast<LONG>(WS_EX_MDICHILD), static_cast<LONG>(WS_EX_MDICHILD));
    EXPECT_EQ(active(s), b) << "a new child is the active one";
    EXPECT_EQ(getFocus(), b);

    sendMessage(s.client, WM_MDIMAXIMIZE, static_cast<WPARAM>(b));
    pump();
    bool maxed = false;
    EXPECT_EQ(active(s, &maxed), b);
    EXPECT_TRUE(maxed);
    EXPECT_EQ(getWindowText(s.frame), "Frame - [B]");
    // Its client area covers the MDI client exactly: frame and caption lie outside.
    Rect kid, area;
    getClientRect(b, kid);
    getClientRect(s.client, area);
    EXPECT_EQ(kid.size(), area.size());
    Point p1{0, 0}, p2{0, 0};
    clientToScreen(b, p1);
    clientToScreen(s.client, p2);
    EXPECT_EQ(p1, p2);
    // The bar: the child's system menu first, its minimise, restore and close boxes last.
    ASSERT_EQ(getMenuItemCount(s.bar), s.barItems + 4);
    EXPECT_EQ(getSubMenu(s.bar, 0), getSystemMenu(b, false));
    EXPECT_TRUE(getMenuState(s.bar, 0, MF_BYPOSITION) & MF_SYSMENU);
    EXPECT_EQ(getMenuItemID(s.bar, s.barItems + 1), SC_MINIMIZE);
    EXPECT_EQ(getMenuItemID(s.bar, s.barItems + 2), SC_RESTORE);
    EXPECT_EQ(getMenuItemID(s.bar, s.barItems + 3), SC_CLOSE);

    setWindowText(b, "B2");
    EXPECT_EQ(getWindowText(s.frame), "Frame - [B2]");
    setWindowText(s.frame, "App");
    EXPECT_EQ(getWindowText(s.frame), "App - [B2]") << "the frame's own title changes under the child's";

    // Activating another child hands the maximised state over.
    sendMessage(s.client, WM_MDIACTIVATE, static_cast<WPARAM>(a));
    pump();
    EXPECT_TRUE(isZoomed(a));
    EXPECT_FALSE(isZoomed(b));
    EXPECT_EQ(getWindowText(s.frame), "App - [A]");
    EXPECT_EQ(getSubMenu(s.bar, 0), getSystemMenu(a, false));

    sendMessage(s.client, WM_MDIRESTORE, static_cast<WPARAM>(a));
    pump();
    EXPECT_FALSE(isZoomed(a));
    EXPECT_EQ(getWindowText(s.frame), "App");
    EXPECT_EQ(getMenuItemCount(s.bar), s.barItems) << "the boxes leave the bar";

    // A new child while one is maximised comes maximised.
    sendMessage(s.client, WM_MDIMAXIMIZE, static_cast<WPARAM>(a));
    // a is maximised without a pump in between. C still comes up maximised, and a goes back to
    // normal.
    const HWND c = newChild(s, "C");
    pump();
    EXPECT_TRUE(isZoomed(c));
    EXPECT_FALSE(isZoomed(a));
    EXPECT_EQ(getWindowText(s.frame), "App - [C]");
    EXPECT_EQ(getMenuItemCount(s.bar), s.barItems + 4) << "one set of boxes";
}

TEST_F(Mdi, TheBarsCloseBoxClosesTheMaximisedChild)
{
    const Scene s = makeScene();
    const HWND a = newChild(s, "A");
    const HWND b = newChild(s, "B");
    sendMessage(s.client, WM_MDIMAXIMIZE, static_cast<WPARAM>(b));
    pump();
    // Alt selects the bar's first item (the child's system box); Left wraps to the close box.
    headless::keyPress(VK_MENU);
    pumpMdi(s.client);
    headless::keyPress(VK_LEFT);
    pumpMdi(s.client);
    headless::keyPress(VK_RETURN);
    pumpMdi(s.client);
    EXPECT_FALSE(isWindow(b));
    bool maxed = false;
    EXPECT_EQ(active(s, &maxed), a);
    EXPECT_TRUE(maxed) << "the next child takes the maximised place";
    EXPECT_EQ(getWindowText(s.frame), "Frame - [A]");
    EXPECT_EQ(getMenuItemCount(s.bar), s.barItems + 4);
    EXPECT_EQ(getSubMenu(s.bar, 0), getSystemMenu(a, false));
}

TEST_F(Mdi, CtrlF6CyclesAndCtrlF4Closes)
{
    const Scene s = makeScene();
    const HWND a = newChild(s, "A");
    const HWND b = newChild(s, "B");
    const HWND c = newChild(s, "C");
    pumpMdi(s.client);
    ASSERT_EQ(active(s), c);
    std::vector<HWND> visited;
    for (int i = 0; i < 3; ++i) {
        // VK_F1 + 5 is F6. Starting from c, each press moves back through creation order, b then
        // a, and then wraps to c.
        ctrlKey(s.client, VK_F1 + 5);
        visited.push_back(active(s));
    }
    EXPECT_EQ(visited, (std::vector<HWND>{b, a, c})) << "every child in turn, then back to the first";
    // With Shift the direction reverses, so from c the activation goes to a.
    ctrlKey(s.client, VK_F1 + 5, true);
    EXPECT_EQ(active(s), a) << "Shift goes back";
    // F4 closes the active child, a, after which another child becomes active and takes focus.
    ctrlKey(s.client, VK_F1 + 3);
    EXPECT_FALSE(isWindow(a));
    EXPECT_TRUE(isWindow(b) && isWindow(c));
    EXPECT_NE(active(s), 0u);
    EXPECT_EQ(getFocus(), active(s));
}

TEST_F(Mdi, TheWindowMenuListsTheChildren)
{
    const Scene s = makeScene();
    const HWND a = newChild(s, "Alpha");
    newChild(s, "Beta");
    ASSERT_EQ(getMenuItemCount(s.windows), 4); // Cascade, separator, two children
    EXPECT_EQ(getMenuString(s.windows, 1000, MF_BYCOMMAND), "&1 Alpha");
    EXPECT_EQ(getMenuState(s.windows, 1001, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED) << "the active child is checked";
    // A WM_COMMAND carrying id 1000, the first child's entry, sent to the frame goes through
    // defFrameProc and activates a.
    sendMessage(s.frame, WM_COMMAND, 1000, 0);
    EXPECT_EQ(active(s), a);
    EXPECT_EQ(getMenuState(s.windows, 1000, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    // Destroying a removes its entry, and Beta moves to id 1000 and to number 1.
    sendMessage(s.client, WM_MDIDESTROY, static_cast<WPARAM>(a));
    EXPECT_EQ(getMenuItemCount(s.windows), 3);
    EXPECT_EQ(getMenuString(s.windows, 1000, MF_BYCOMMAND), "&1 Beta") << "the list renumbers";
}
