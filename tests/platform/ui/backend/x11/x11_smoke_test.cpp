/*
 * Drives the platform UI layer against a private Xvfb server, feeding it real input through XTest
 * and checking the results over a separate Xlib connection. The first test clicks and types into a
 * popup window, reads its pixels back from the root window, toggles Caps Lock and sets cursors.
 * The second moves clipboard text both ways between the backend and another X client. The third
 * runs a modal dialog whose own timers type and press Enter. DISPLAY and QUILLON_BACKEND must be
 * set before the UI layer is first used, and the first and third tests end their loops by timer
 * rather than hang.
 */
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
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

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Filled by proc in arrival order; the first test expects exactly one press followed by one
// release.
std::vector<plat::MSG> g_mouse;
std::vector<plat::MSG> g_keys;

// Each runMessageLoop in the first test returns after one complete click (quit on the release) or
// one key stroke (quit on WM_CHAR), with exit code 0 so it can be told apart from giveUp's 1.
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
            // For the click at client (30, 40) this covers about 27..34 by 37..44, which takes in
            // screen point (40, 50) because the window sits at (10, 10). The colour is in the
            // backend's order and reads back from the server as 0x0000FF.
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
        // WM_KEYDOWN arrives first and only adds an entry, so the recorded pair is always down
        // then char; key-up is not recorded.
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

// Coordinates are screen coordinates because the root window is read. XSync first so earlier
// drawing requests have been handled. 0xFFFFFFFF marks a failed read, and no value masked to 24
// bits can equal it.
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
    // The backend is made on first use, so these must be set before any plat call.
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QUILLON_BACKEND", "x11", 1);

    using namespace plat;
    Display* dpy = XOpenDisplay(server.display().c_str());
    ASSERT_NE(dpy, nullptr);
    int ev = 0, err = 0, major = 0, minor = 0;
    // Without XTest the fake pointer and key events below cannot be sent.
    ASSERT_TRUE(XTestQueryExtension(dpy, &ev, &err, &major, &minor));

    WNDCLASS wc;
    wc.lpfnWndProc = proc;
    wc.hbrBackground = ClassBackground::solid(0x0000FF); // red
    wc.lpszClassName = "X11Smoke";
    ASSERT_NE(registerClass(wc), 0);
    // Popup at screen (10, 10), 100 by 80, so screen (40, 50) is client (30, 40).
    const HWND h = createWindowEx(0, "X11Smoke", "smoke", WS_POPUP | WS_VISIBLE, 10, 10, 100, 80, 0);
    ASSERT_TRUE(isWindow(h));
    // 800 matches the 800x600 screen Xvfb is started with.
    EXPECT_EQ(getSystemMetrics(SM_CXSCREEN), 800) << "screen size comes from the server";
    updateWindow(h);
    // After 20 s giveUp posts quit code 1, so a missing event fails the EXPECT_EQ on
    // runMessageLoop instead of blocking.
    const UINT_PTR watchdog = setTimer(0, 0, 20000, &giveUp);

    // A real click through the server, then the ordinary message loop until the release arrives.
    XTestFakeMotionEvent(dpy, -1, 40, 50, CurrentTime);
    // Pointer moved to screen (40, 50) on the current screen, then button 1 pressed and released
    // there.
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
    EXPECT_EQ(runMessageLoop(), 0);
    ASSERT_EQ(g_mouse.size(), 2u);
    EXPECT_EQ(g_mouse[0].message, WM_LBUTTONDOWN);
    // 40 − 10 = 30 and 50 − 10 = 40: screen to client.
    EXPECT_EQ(GET_X_LPARAM(g_mouse[0].lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(g_mouse[0].lParam), 40);
    EXPECT_EQ(g_mouse[1].message, WM_LBUTTONUP);

    // What the window painted is on the server: red background, the blue mark at the click.
    processPendingMessages();
    // (15, 15) lies inside the window's background, and (5, 5) is left of and above it.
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
    // The virtual key is the upper-case letter code, while the character keeps the unshifted 'a'.
    EXPECT_EQ(g_keys[0].wParam, static_cast<WPARAM>('A'));
    EXPECT_EQ(g_keys[1].message, WM_CHAR);
    EXPECT_EQ(g_keys[1].wParam, static_cast<WPARAM>('a'));

    // Caps Lock synthesised here is the server's Caps Lock.
    XkbStateRec st{};
    // The lock state is read first so the check holds whichever state the server starts in.
    XkbGetState(dpy, XkbUseCoreKbd, &st);
    const bool before = (st.locked_mods & LockMask) != 0;
    keybdEvent(0x14, 0, 0);
    keybdEvent(0x14, 0, KEYEVENTF_KEYUP);
    processPendingMessages();
    // processPendingMessages sends the backend's requests, and XSync on this connection waits
    // until the server has applied them before the state is read again.
    XSync(dpy, False);
    XkbGetState(dpy, XkbUseCoreKbd, &st);
    EXPECT_EQ((st.locked_mods & LockMask) != 0, !before);
    // Bit 0 of getKeyState is the toggle state, which must follow the server.
    EXPECT_EQ((getKeyState(0x14) & 1) != 0, !before);

    // Cursor shapes go to the server: a standard one and one made from an image.
    auto own = createCursor(Surface(16, 16, 0xFF000000), {2, 3});
    // Hotspot (2, 3) on a 16 by 16 image; own stays alive until the end of the scope, after the
    // standard cursor replaces it.
    ASSERT_TRUE(own);
    setCursor(own.get());
    setCursor(loadCursor(nullptr, IDC_CROSS));
    XSync(dpy, False);

    // The watchdog is stopped before the window goes so it cannot post a quit into a later test.
    killTimer(0, watchdog);
    destroyWindow(h);
    processPendingMessages();
    XCloseDisplay(dpy);
}

namespace {

// Brings this process onto the private server (the back end is made on first use).
bool useServer()
{
    // Returns false so callers can skip when no server can be had.
    if (!xvfbInstalled() || !Xvfb::instance().available()) return false;
    setenv("DISPLAY", Xvfb::instance().display().c_str(), 1);
    setenv("QUILLON_BACKEND", "x11", 1);
    return true;
}

// Another X client that owns CLIPBOARD with `text` and answers requests until told to stop.
struct OtherProgram {
    // Shared between the test thread and the client thread; owning turns true only after the
    // server confirms the ownership.
    std::atomic<bool> stop{false};
    std::atomic<bool> owning{false};
    std::thread thread;
    explicit OtherProgram(const std::string& display, std::string text)
    {
        // display and text are captured by copy, so the thread does not depend on the caller's
        // strings.
        thread = std::thread([this, display, text] {
            Display* dpy = XOpenDisplay(display.c_str());
            if (!dpy) return;
            const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
            const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
            const Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);
            XSetSelectionOwner(dpy, clipboard, w, CurrentTime);
            XSync(dpy, False);
            owning = XGetSelectionOwner(dpy, clipboard) == w;
            while (!stop) {
                while (XPending(dpy)) {
                    XEvent ev;
                    XNextEvent(dpy, &ev);
                    // Every other event is read and dropped.
                    if (ev.type != SelectionRequest) continue;
                    const XSelectionRequestEvent& req = ev.xselectionrequest;
                    XSelectionEvent reply{};
                    reply.type = SelectionNotify;
                    reply.requestor = req.requestor;
                    reply.selection = req.selection;
                    reply.target = req.target;
                    reply.time = req.time;
                    // Any target other than UTF8_STRING is refused by answering with property
                    // None.
                    reply.property = None;
                    if (req.target == utf8) {
                        XChangeProperty(dpy, req.requestor, req.property, utf8, 8, PropModeReplace,
                                        reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
                        reply.property = req.property;
                    }
                    XSendEvent(dpy, req.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                    XFlush(dpy);
                }
                // Polling every 2 ms means a stop request is seen within a few milliseconds.
                usleep(2000);
            }
            XDestroyWindow(dpy, w);
            XCloseDisplay(dpy);
        });
    }
    ~OtherProgram()
    {
        // stop must be set before join, or the loop never ends and join blocks.
        stop = true;
        thread.join();
    }
};

} // namespace

TEST(X11Backend, ClipboardTextTravelsThroughTheServer)
{
    if (!useServer()) GTEST_SKIP() << "Xvfb is not available";
    using namespace plat;
    Display* dpy = XOpenDisplay(Xvfb::instance().display().c_str());
    ASSERT_NE(dpy, nullptr);
    const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    const Atom prop = XInternAtom(dpy, "TEST_PASTE", False);
    const Window me = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0);

    // Our text, asked for by another program.
    ASSERT_TRUE(setClipboardText("h\xC3\xA9llo"));
    XConvertSelection(dpy, clipboard, utf8, prop, me, CurrentTime);
    XFlush(dpy);
    XEvent ev{};
    bool answered = false;
    // At most 500 rounds of about 10 ms each.
    for (int i = 0; i < 500 && !answered; ++i) {
        // Our side answers from its event loop: a short wait for server events in getMessage.
        const UINT_PTR tick = setTimer(0, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) {});
        MSG m;
        if (getMessage(m) > 0) dispatchMessage(m);
        killTimer(0, tick);
        answered = XCheckTypedWindowEvent(dpy, me, SelectionNotify, &ev);
    }
    ASSERT_TRUE(answered);
    ASSERT_NE(ev.xselection.property, static_cast<Atom>(None));
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Reads up to 1024 32-bit units and deletes the property.
    ASSERT_EQ(XGetWindowProperty(dpy, me, prop, 0, 1024, True, AnyPropertyType, &type, &format, &count, &after, &data), Success);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), count), "h\xC3\xA9llo");
    XFree(data);
    EXPECT_EQ(getClipboardText().value_or(""), "h\xC3\xA9llo") << "our own text comes back without a round trip";

    // Another program's text, with a byte that is no UTF-8.
    {
        OtherProgram other(Xvfb::instance().display(), "from \xFF outside");
        // Waits up to about 2 s for the other client to own CLIPBOARD.
        for (int i = 0; i < 2000 && !other.owning; ++i) usleep(1000);
        ASSERT_TRUE(other.owning);
        // The 0xFF byte comes back as U+FFFD, encoded EF BF BD.
        EXPECT_EQ(getClipboardText().value_or("<none>"), "from \xEF\xBF\xBD outside");
    }
    XDestroyWindow(dpy, me);
    XCloseDisplay(dpy);
}

TEST(X11Backend, AModalDialogRunsItsLoopUntilItEnds)
{
    if (!useServer()) GTEST_SKIP() << "Xvfb is not available";
    using namespace plat;
    DialogTemplate t;
    t.caption = "Loop";
    t.style |= DS_CENTER;
    t.cx = 120;
    t.cy = 50;
    t.items = {{"EDIT", "", 10, "name", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 5, 5, 110, 12},
               {"BUTTON", "OK", IDOK, "", BS_DEFPUSHBUTTON | WS_TABSTOP, 35, 30, 50, 14}};
    // static so the lambda, which captures nothing, can still set it.
    static bool typed = false;
    const LRESULT result = dialogBox(t, 0, [](HWND dlg, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_INITDIALOG) {
            setTimer(dlg, 1, 50);  // types into the field, then presses Enter
            setTimer(dlg, 2, 10000); // never hang the suite
            return TRUE;
        }
        if (msg == WM_TIMER && wParam == 1) {
            killTimer(dlg, 1);
            injectCharacter(U'x');
            keybdEvent(static_cast<BYTE>(VK_RETURN), 0, 0);
            keybdEvent(static_cast<BYTE>(VK_RETURN), 0, KEYEVENTF_KEYUP);
            return TRUE;
        }
        if (msg == WM_TIMER && wParam == 2) {
            // −2 tells a timeout apart from the 7 given by OK.
            endDialog(dlg, -2);
            return TRUE;
        }
        if (msg == WM_COMMAND && LOWORD(static_cast<DWORD>(wParam)) == IDOK) {
            // 10 is the edit item's id in the template.
            typed = getDlgItemText(dlg, 10) == "x";
            endDialog(dlg, 7);
            return TRUE;
        }
        return FALSE;
    });
    EXPECT_EQ(result, 7) << "Enter pressed the default button inside the dialog's own loop";
    EXPECT_TRUE(typed);
    // Once the dialog is destroyed, findWindow finds no dialog-class window with this caption.
    EXPECT_EQ(findWindow("#32770", "Loop"), 0u) << "the dialog is gone";
}
