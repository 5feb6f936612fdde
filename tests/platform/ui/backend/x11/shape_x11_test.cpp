// A shaped top-level window on a real X server (a private Xvfb): the X11 back end gives the server
// window the same shape for drawing and for input, and takes it away again.

#include "platform/ui/shape.h"
#include "platform/ui/window.h"
#include "xvfb.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <vector>

namespace {

using namespace plat;

// Only default handling is needed; the test inspects the server window, not the messages.
LRESULT popupProc(HWND h, UINT m, WPARAM w, LPARAM l) { return defWindowProc(h, m, w, l); }

::Window serverWindowAt(Display* dpy, const Rect& r)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XSync(dpy, False);
    // Only direct children of the root are scanned, and a match needs position and size exactly
    // equal to the rectangle, so a window with any other geometry is missed and 0 is returned.
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count)) return 0;
    ::Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(dpy, children[i], &a) && a.x == r.left && a.y == r.top && a.width == r.width() && a.height == r.height())
            found = children[i];
    }
    if (children) XFree(children);
    return found;
}

// The server's rectangles of one shape kind, sorted.
std::vector<Rect> serverShape(Display* dpy, ::Window w, int kind)
{
    XSync(dpy, False);
    int count = 0, ordering = 0;
    // The rectangle array is allocated by Xlib and freed with XFree below; a count of 0 leaves the
    // vector empty.
    XRectangle* rects = XShapeGetRectangles(dpy, w, kind, &count, &ordering);
    std::vector<Rect> out;
    for (int i = 0; i < count; ++i) out.push_back(Rect{rects[i].x, rects[i].y, rects[i].x + rects[i].width, rects[i].y + rects[i].height});
    if (rects) XFree(rects);
    // Sorting by top and then left makes the comparisons independent of the order the server
    // reports rectangles in.
    std::sort(out.begin(), out.end(), [](const Rect& a, const Rect& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
    return out;
}

TEST(X11Shape, ATopLevelRegionShapesTheServerWindow)
{
    if (!xvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
    Xvfb& server = Xvfb::instance();
    ASSERT_TRUE(server.available()) << "Xvfb did not start";
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QUILLON_BACKEND", "x11", 1);
    Display* dpy = XOpenDisplay(server.display().c_str());
    ASSERT_NE(dpy, nullptr);
    int event = 0, error = 0;
    // Without the Shape extension there is nothing to query, so the display is closed before
    // skipping.
    if (!XShapeQueryExtension(dpy, &event, &error)) {
        XCloseDisplay(dpy);
        GTEST_SKIP() << "the server has no Shape extension";
    }

    WNDCLASS wc;
    wc.lpfnWndProc = popupProc;
    wc.hbrBackground = ClassBackground::solid(0xFFFFFF);
    wc.lpszClassName = "X11ShapePopup";
    ASSERT_NE(registerClass(wc), 0);
    const HWND popup = createWindowEx(0, "X11ShapePopup", "", WS_POPUP | WS_VISIBLE, 50, 60, 40, 30, 0);
    processPendingMessages();
    // The popup is created at (50, 60) with size 40 by 30, so its server window should sit at
    // exactly 50,60 to 90,90 in root coordinates.
    const ::Window xw = serverWindowAt(dpy, {50, 60, 90, 90});
    ASSERT_NE(xw, 0u) << "no server window for the popup";

    // In window coordinates: a bar 10 wide over the full height, united with a separate 20 by 10
    // island at x 20 to 40, y 10 to 20.
    const plat::Region shape = plat::Region(Rect{0, 0, 10, 30}).united(plat::Region(Rect{20, 10, 40, 20}));
    ASSERT_TRUE(setWindowRgn(popup, shape, true));
    auto covers = [](const std::vector<Rect>& rects, Point p) {
        return std::any_of(rects.begin(), rects.end(), [&](const Rect& r) { return r.contains(p); });
    };
    // The drawn (bounding) shape and the input shape must both follow the region.
    for (int kind : {ShapeBounding, ShapeInput}) {
        const auto got = serverShape(dpy, xw, kind);
        // Points (5,5) and (5,25) fall in the bar and (30,15) in the island; (15,5) lies in the
        // gap, (30,25) below the island and (35,5) above it.
        for (Point p : {Point{5, 5}, Point{5, 25}, Point{30, 15}}) EXPECT_TRUE(covers(got, p)) << kind << " at " << p.x << "," << p.y;
        for (Point p : {Point{15, 5}, Point{30, 25}, Point{35, 5}}) EXPECT_FALSE(covers(got, p)) << kind << " at " << p.x << "," << p.y;
    }

    // No region: the whole rectangle again.
    ASSERT_TRUE(setWindowRgn(popup, std::nullopt, true));
    // Removing the region leaves one rectangle covering the whole 40 by 30 window for both kinds.
    EXPECT_EQ(serverShape(dpy, xw, ShapeBounding), (std::vector<Rect>{{0, 0, 40, 30}}));
    EXPECT_EQ(serverShape(dpy, xw, ShapeInput), (std::vector<Rect>{{0, 0, 40, 30}}));

    destroyWindow(popup);
    processPendingMessages();
    XCloseDisplay(dpy);
}

} // namespace
