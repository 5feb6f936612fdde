// A combo box's drop-down on a real X server (a private Xvfb): a click through the server opens it
// as an X window of its own, override-redirect and placed under the field, holding the pointer; a
// click outside closes it and lets the pointer go.

#include "platform/ui/controls/combo_box.h"
#include "platform/ui/popup.h"
#include "platform/ui/window.h"

#include "xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <functional>

namespace {

using namespace plat;

std::vector<WORD> g_codes;
std::function<bool()> g_until;
int g_ticks = 0;

LRESULT formProc(HWND h, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_COMMAND && l) g_codes.push_back(HIWORD(static_cast<DWORD>(w)));
    return defWindowProc(h, m, w, l);
}

// Ends the message loop once the condition holds, or after about ten seconds.
void check(HWND, UINT, UINT_PTR, DWORD)
{
    if (g_until() || ++g_ticks > 500) postQuitMessage(g_ticks > 500 ? 1 : 0);
}

bool runUntil(std::function<bool()> until)
{
    g_until = std::move(until);
    g_ticks = 0;
    const UINT_PTR timer = setTimer(0, 0, 20, &check);
    const int code = runMessageLoop();
    killTimer(0, timer);
    return code == 0;
}

void clickAt(Display* dpy, Point p)
{
    XTestFakeMotionEvent(dpy, -1, p.x, p.y, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
}

// The server's top-level window at exactly this rectangle, or 0.
::Window serverWindowAt(Display* dpy, const Rect& r, XWindowAttributes& attrs)
{
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned count = 0;
    XSync(dpy, False);
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(dpy, children[i], &a) && a.x == r.left && a.y == r.top && a.width == r.width()
            && a.height == r.height()) {
            found = children[i];
            attrs = a;
        }
    }
    if (children) XFree(children);
    return found;
}

bool pointerIsGrabbed(Display* dpy)
{
    const int r = XGrabPointer(dpy, DefaultRootWindow(dpy), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                               CurrentTime);
    if (r == GrabSuccess) XUngrabPointer(dpy, CurrentTime);
    XSync(dpy, False);
    return r == AlreadyGrabbed;
}

} // namespace

TEST(X11Combo, DropDownIsItsOwnServerWindowAndAnOutsideClickClosesIt)
{
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb& server = Xvfb::instance();
    ASSERT_TRUE(server.available()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QUILLON_BACKEND", "x11", 1);
    Display* dpy = XOpenDisplay(server.display().c_str());
    ASSERT_NE(dpy, nullptr);

    WNDCLASS wc;
    wc.lpfnWndProc = formProc;
    wc.hbrBackground = ClassBackground::solid(0xFFFFFF);
    wc.lpszClassName = "X11ComboForm";
    ASSERT_NE(registerClass(wc), 0);
    const HWND form = createWindowEx(0, "X11ComboForm", "combo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 400, 300, 0);
    const HWND combo = createWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS, 20, 20, 150,
                                      200, form, 5);
    ASSERT_TRUE(isWindow(combo));
    for (const char* s : {"red", "green", "blue"}) sendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    sendMessage(combo, CB_SETCURSEL, 1);
    updateWindow(form);
    processPendingMessages();

    // Press the drop button through the server.
    Rect field;
    getWindowRect(combo, field);
    clickAt(dpy, {field.right - 6, field.top + field.height() / 2});
    ASSERT_TRUE(runUntil([&] { return sendMessage(combo, CB_GETDROPPEDSTATE) != 0; })) << "the drop-down did not open";
    const HWND list = openPopups().back();
    updateWindow(list);
    processPendingMessages();
    Rect dropped;
    getWindowRect(list, dropped);
    EXPECT_EQ(dropped.top, field.bottom);

    XWindowAttributes attrs{};
    const ::Window xw = serverWindowAt(dpy, dropped, attrs);
    ASSERT_NE(xw, 0u) << "no server window where the drop-down is";
    EXPECT_TRUE(attrs.override_redirect);
    EXPECT_EQ(attrs.map_state, IsViewable);
    EXPECT_TRUE(pointerIsGrabbed(dpy));
    // The selected line is drawn in the highlight colour on the server.
    {
        XImage* img = XGetImage(dpy, xw, attrs.width / 2, attrs.height / 2, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(XGetPixel(img, 0, 0) & 0xFFFFFF, 0x000080u);
        XDestroyImage(img);
    }
    // The keyboard focus stays with the combo box's window.
    EXPECT_EQ(getFocus(), combo);

    // A click on the form, outside the drop-down, cancels and unmaps it and frees the pointer.
    g_codes.clear();
    Rect formRect;
    getWindowRect(form, formRect);
    clickAt(dpy, {formRect.left + 300, formRect.top + 250});
    ASSERT_TRUE(runUntil([&] { return sendMessage(combo, CB_GETDROPPEDSTATE) == 0; })) << "the drop-down did not close";
    EXPECT_EQ(g_codes, (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    XSync(dpy, False);
    XGetWindowAttributes(dpy, xw, &attrs);
    EXPECT_EQ(attrs.map_state, IsUnmapped);
    EXPECT_FALSE(pointerIsGrabbed(dpy));

    destroyWindow(form);
    processPendingMessages();
    XCloseDisplay(dpy);
}
