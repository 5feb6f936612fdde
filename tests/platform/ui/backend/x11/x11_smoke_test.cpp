#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/metrics.h"
#include "platform/ui/window.h"

#include "xvfb.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<plat::MSG> g_mouse;
std::vector<plat::MSG> g_keys;

plat::LRESULT proc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l)
{
    using namespace plat;
    if (m == WM_LBUTTONDOWN || m == WM_LBUTTONUP) {
        MSG msg;
        msg.hwnd = h;
        msg.message = m;
        msg.wParam = w;
        msg.lParam = l;
        g_mouse.push_back(msg);
        if (m == WM_LBUTTONDOWN) {
            // Mark the click: a blue square around it.
            WindowDc dc = getDC(h);
            const int x = GET_X_LPARAM(l);
            const int y = GET_Y_LPARAM(l);
            dc.fillRect({x - 3, y - 3, x + 4, y + 4}, 0xFF0000);
        }
        if (m == WM_LBUTTONUP) postQuitMessage(0);
        return 0;
    }
    if (m == WM_KEYDOWN || m == WM_CHAR) {
        MSG msg;
        msg.hwnd = h;
        msg.message = m;
        msg.wParam = w;
        g_keys.push_back(msg);
        if (m == WM_CHAR) postQuitMessage(0);
        return 0;
    }
    return defWindowProc(h, m, w, l);
}

// Ends a message loop that waits for server events that never come, instead of hanging the suite.
void giveUp(plat::HWND, plat::UINT, plat::UINT_PTR, plat::DWORD)
{
    plat::postQuitMessage(1);
}

unsigned long pixelAt(Display* dpy, int x, int y)
{
    XSync(dpy, False);
    XImage* img = XGetImage(dpy, DefaultRootWindow(dpy), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return 0xFFFFFFFF;
    const unsigned long p = XGetPixel(img, 0, 0) & 0xFFFFFF;
    XDestroyImage(img);
    return p;
}

} // namespace

TEST(X11Backend, WindowClickAndPixelsGoThroughARealServer)
{
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb& server = Xvfb::instance();
    ASSERT_TRUE(server.available()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QUILLON_BACKEND", "x11", 1);

    using namespace plat;
    Display* dpy = XOpenDisplay(server.display().c_str());
    ASSERT_NE(dpy, nullptr);
    int ev = 0, err = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(dpy, &ev, &err, &major, &minor));

    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.hbrBackground = ClassBackground::solid(0x0000FF); // red
    wc.lpszClassName = "X11Smoke";
    ASSERT_NE(registerClass(wc), 0);
    const HWND h = createWindowEx(0, "X11Smoke", "smoke", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, 0);
    ASSERT_TRUE(isWindow(h));
    EXPECT_EQ(getSystemMetrics(SM_CXSCREEN), 800) << "screen size comes from the server";
    updateWindow(h);
    const UINT_PTR watchdog = setTimer(0, 0, 20000, &giveUp);

    // A real click through the server, then the ordinary message loop until the release arrives.
    XTestFakeMotionEvent(dpy, -1, 40, 50, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    EXPECT_EQ(runMessageLoop(), 0);
    ASSERT_EQ(g_mouse.size(), 2u);
    EXPECT_EQ(g_mouse[0].message, WM_LBUTTONDOWN);
    EXPECT_EQ(GET_X_LPARAM(g_mouse[0].lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(g_mouse[0].lParam), 40);
    EXPECT_EQ(g_mouse[1].message, WM_LBUTTONUP);

    // What the window painted is on the server: red background, the blue mark at the click.
    processPendingMessages();
    EXPECT_EQ(pixelAt(dpy, 15, 15), 0xFF0000u);
    EXPECT_EQ(pixelAt(dpy, 40, 50), 0x0000FFu);
    EXPECT_NE(pixelAt(dpy, 5, 5), 0xFF0000u) << "outside the window";

    // A real key press reaches the active window as a virtual key and a character.
    EXPECT_EQ(getActiveWindow(), h);
    const KeyCode a = XKeysymToKeycode(dpy, XK_a);
    XTestFakeKeyEvent(dpy, a, True, CurrentTime);
    XTestFakeKeyEvent(dpy, a, False, CurrentTime);
    XFlush(dpy);
    EXPECT_EQ(runMessageLoop(), 0);
    ASSERT_EQ(g_keys.size(), 2u);
    EXPECT_EQ(g_keys[0].message, WM_KEYDOWN);
    EXPECT_EQ(g_keys[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(g_keys[1].message, WM_CHAR);
    EXPECT_EQ(g_keys[1].wParam, static_cast<WPARAM>('a'));

    // Caps Lock synthesised here is the server's Caps Lock.
    XkbStateRec st{};
    XkbGetState(dpy, XkbUseCoreKbd, &st);
    const bool before = (st.locked_mods & LockMask) != 0;
    keybdEvent(0x14, 0, 0);
    keybdEvent(0x14, 0, KEYEVENTF_KEYUP);
    processPendingMessages();
    XSync(dpy, False);
    XkbGetState(dpy, XkbUseCoreKbd, &st);
    EXPECT_EQ((st.locked_mods & LockMask) != 0, !before);
    EXPECT_EQ((getKeyState(0x14) & 1) != 0, !before);

    // Cursor shapes go to the server: a standard one and one made from an image.
    auto own = createCursor(Surface(16, 16, 0xFF000000), {2, 3});
    ASSERT_TRUE(own);
    setCursor(own.get());
    setCursor(loadCursor(nullptr, IDC_CROSS));
    XSync(dpy, False);

    killTimer(0, watchdog);
    destroyWindow(h);
    processPendingMessages();
    XCloseDisplay(dpy);
}
