// Shaped windows: the region a window keeps, and what it changes — the window's own painting, where
// it takes the mouse, what its parent and siblings may paint — and transparent children, painted
// over what their parent paints beneath them.

#include "platform/gfx/color.h"
#include "platform/gfx/constants.h"
#include "platform/ui/shape.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

class Shape : public UiTest {
protected:
    // A 20 x 20 window whose shape is its left half.
    static Region leftHalf() { return Region(Rect{0, 0, 10, 20}); }
    static COLORREF pixelOf(HWND top, Point p) { return fromPixel(headless::capture(top).pixel(p.x, p.y)); }
    static void fill(HWND h, COLORREF color)
    {
        Rect r;
        getClientRect(h, r);
        WindowDc dc = getDC(h);
        dc.fillRect(r, color);
    }
};

TEST_F(Shape, TheWindowKeepsItsOwnCopyUntilItIsRemoved)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const HWND c = child(top, {10, 10, 30, 30});
    Region out;
    EXPECT_EQ(getWindowRgn(c, out), RGN_ERROR) << "no shape yet";
    Region shape = leftHalf();
    ASSERT_TRUE(setWindowRgn(c, shape, true));
    shape = Region(Rect{0, 0, 1, 1}); // the caller's region is its own again
    EXPECT_EQ(getWindowRgn(c, out), SIMPLEREGION);
    EXPECT_EQ(out.rects(), (std::vector<Rect>{{0, 0, 10, 20}}));
    ASSERT_TRUE(setWindowRgn(c, Region(Rect{0, 0, 4, 4}).united(Region(Rect{6, 6, 9, 9})), false));
    EXPECT_EQ(getWindowRgn(c, out), COMPLEXREGION);
    ASSERT_TRUE(setWindowRgn(c, std::nullopt, true));
    EXPECT_EQ(getWindowRgn(c, out), RGN_ERROR);
    EXPECT_FALSE(setWindowRgn(0x7777, leftHalf(), true)) << "a window that does not exist";
}

TEST_F(Shape, PaintingAndTheSiblingsBeneathFollowTheShape)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100}, "RecPlain");
    const HWND lower = child(top, {10, 10, 30, 30}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    const HWND upper = child(top, {10, 10, 30, 30}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    setWindowRgn(upper, leftHalf(), true);
    pump();
    fill(upper, 0x0000FF);
    fill(lower, 0x00FF00);
    fill(top, 0xFF0000);
    // Surface points: the upper window's shape covers (10..19, 10..29).
    struct Case {
        Point p;
        COLORREF color;
        const char* what;
    } const cases[] = {
        {{12, 15}, 0x0000FF, "inside the shape: the shaped window"},
        {{25, 15}, 0x00FF00, "beside the shape: the sibling beneath"},
        {{35, 15}, 0xFF0000, "beyond both: the parent"},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelOf(top, c.p), c.color) << c.what;
    // Without siblings the parent paints beside the shape.
    destroyWindow(lower);
    pump();
    fill(top, 0xFF0000);
    EXPECT_EQ(pixelOf(top, {25, 15}), 0xFF0000u);
    EXPECT_NE(pixelOf(top, {12, 15}), 0xFF0000u) << "a clip-children parent stays off the shape";
}

TEST_F(Shape, PointsOutsideTheShapeGoToTheWindowBeneath)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const HWND lower = child(top, {10, 10, 30, 30});
    const HWND upper = child(top, {10, 10, 30, 30});
    setWindowRgn(upper, leftHalf(), true);
    pump();
    EXPECT_EQ(windowFromPoint({12, 15}), upper);
    EXPECT_EQ(windowFromPoint({25, 15}), lower);
    EXPECT_EQ(childWindowFromPoint(top, {25, 15}), lower);
    // Injected input finds its target the same way.
    g_log.clear();
    headless::click(Point{25, 15});
    pump();
    EXPECT_TRUE(recordsOf(upper, WM_LBUTTONDOWN).empty());
    EXPECT_EQ(recordsOf(lower, WM_LBUTTONDOWN).size(), 1u);
    headless::click(Point{12, 15});
    pump();
    EXPECT_EQ(recordsOf(upper, WM_LBUTTONDOWN).size(), 1u);
    // Removing the shape gives the whole rectangle back.
    setWindowRgn(upper, std::nullopt, true);
    EXPECT_EQ(windowFromPoint({25, 15}), upper);
}

TEST_F(Shape, ATransparentChildIsPaintedOverItsParentsPainting)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100}, "RecPlain");
    const HWND glass = createWindowEx(WS_EX_TRANSPARENT, "Rec", "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, top, 0);
    pump();
    // Invalidating the child invalidates the part of the parent beneath it, and the parent paints
    // first, from the message loop and from an immediate update alike.
    const auto paints = [&] {
        std::vector<HWND> order;
        for (const Rec& r : g_log)
            if (r.msg == WM_PAINT) order.push_back(r.hwnd);
        return order;
    };
    for (const bool immediate : {false, true}) {
        g_log.clear();
        invalidateRect(glass, nullptr, true);
        EXPECT_EQ(getUpdateRgn(top), (std::vector<Rect>{{10, 10, 30, 30}}));
        if (immediate) updateWindow(glass);
        else pump();
        EXPECT_EQ(paints(), (std::vector<HWND>{top, glass})) << (immediate ? "updateWindow" : "message loop");
    }
    // A clip-children parent still paints beneath it.
    fill(top, 0xFF0000);
    EXPECT_EQ(pixelOf(top, {15, 15}), 0xFF0000u);
    // An opaque child is not: its parent stays as it was.
    const HWND solid = child(top, {50, 50, 70, 70});
    pump();
    invalidateRect(solid, nullptr, true);
    EXPECT_TRUE(getUpdateRgn(top).empty());
}

} // namespace
