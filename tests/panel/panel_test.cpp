// The panel library: inset conversion, the design-rectangle table (growth, normalisation, removal,
// one table per module), hit codes, and the drag on a real headless window.

#include "panel/design_rects.h"
#include "panel/insets.h"
#include "panel/panel_paint.h"
#include "panel/rect_drag.h"

#include "platform/res/module.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plat;
using panel::DesignRectTable;

TEST(PanelInsets, TwipsConvertToPixelsAtTheDisplayResolution)
{
    // 96 pixels per inch: 15 twips to the pixel, half a pixel rounding up.
    panel::Insets in(105, 150, 7, 8);
    EXPECT_EQ(in.pixels(panel::kTop), 7);
    EXPECT_EQ(in.pixels(panel::kLeft), 10);
    EXPECT_EQ(in.pixels(panel::kRight), 0);
    EXPECT_EQ(in.pixels(panel::kBottom), 1);
    EXPECT_EQ(in.twips(panel::kLeft), 150);
    EXPECT_EQ(in.apply(Rect{0, 0, 100, 50}), (Rect{10, 7, 100, 49}));
    // Insets wider than the panel give an inverted rectangle: nothing to draw.
    in.set(panel::kLeft, 3000);
    EXPECT_TRUE(in.apply(Rect{0, 0, 100, 50}).isEmpty());
}

TEST(PanelFrame, TwelveLinesLeaveTheCorners)
{
    const auto lines = panel::frameLines(Rect{0, 0, 10, 8});
    for (const auto& l : lines) {
        for (Point corner : {Point{0, 0}, Point{9, 0}, Point{0, 7}, Point{9, 7}}) {
            // Lines are horizontal or vertical and exclude their end point.
            const bool horizontal = l.from.y == l.to.y;
            const bool hits = horizontal ? corner.y == l.from.y && corner.x >= l.from.x && corner.x < l.to.x
                                         : corner.x == l.from.x && corner.y >= l.from.y && corner.y < l.to.y;
            EXPECT_FALSE(hits) << "corner " << corner.x << "," << corner.y;
        }
    }
}

TEST(DesignRects, GrowsNormalisesAndFreesWhenEmpty)
{
    DesignRectTable t;
    EXPECT_FALSE(t.hasTable());
    t.put(1, panel::kCaptionRect, Rect{50, 40, 10, 20});
    ASSERT_TRUE(t.hasTable());
    EXPECT_EQ(t.capacity(), 20u);
    EXPECT_EQ(t.find(1, panel::kCaptionRect), (Rect{10, 20, 50, 40}));
    // Registering again replaces the slot.
    t.put(1, panel::kCaptionRect, Rect{1, 2, 3, 4});
    EXPECT_EQ(t.size(), 1u);
    // Ten more windows with two rectangles each: the 21st slot grows the table to 40.
    for (HWND w = 2; w <= 11; ++w) {
        t.put(w, panel::kCaptionRect, Rect{0, 0, 5, 5});
        t.put(w, panel::kPictureRect, Rect{0, 0, 6, 6});
    }
    EXPECT_EQ(t.size(), 21u);
    EXPECT_EQ(t.capacity(), 40u);
    EXPECT_EQ(t.find(11, panel::kPictureRect), (Rect{0, 0, 6, 6}));
    t.remove(5);
    EXPECT_EQ(t.size(), 19u);
    EXPECT_FALSE(t.find(5, panel::kCaptionRect));
    // A freed slot is taken again before the table grows.
    t.put(12, panel::kCaptionRect, Rect{});
    EXPECT_EQ(t.capacity(), 40u);
    for (HWND w = 1; w <= 12; ++w) t.remove(w);
    EXPECT_FALSE(t.hasTable());
}

TEST(DesignRects, HitCodesWithinTwoPixelsTheLaterWinning)
{
    const Rect r{10, 20, 50, 40};
    struct Case {
        Point p;
        int code;
    } cases[] = {
        {{7, 30}, -1},  {{30, 17}, -1}, {{53, 30}, -1}, {{30, 43}, -1}, // outside the widened rectangle
        {{8, 30}, 1},   {{12, 30}, 1},  {{48, 30}, 2},  {{52, 30}, 2},   // left, right
        {{30, 18}, 3},  {{30, 22}, 3},  {{30, 38}, 4},  {{30, 42}, 4},   // top, bottom
        {{13, 30}, 0},  {{30, 30}, 0},  {{47, 37}, 0},                   // inside
        {{10, 20}, 3},  {{50, 20}, 3},  {{10, 40}, 4},  {{50, 40}, 4},   // corners: top and bottom win
    };
    for (const auto& c : cases) EXPECT_EQ(panel::hitCode(r, c.p), c.code) << c.p.x << "," << c.p.y;

    // Among a window's rectangles the highest code wins; other windows' rectangles are not looked at.
    DesignRectTable t;
    t.put(1, panel::kCaptionRect, Rect{0, 0, 100, 100});
    t.put(1, panel::kPictureRect, Rect{20, 20, 40, 40});
    t.put(2, panel::kPictureRect, Rect{0, 0, 100, 100});
    auto hit = t.hitTest(1, Point{40, 30});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, panel::kPictureRect);
    EXPECT_EQ(hit->code, 2);
    hit = t.hitTest(1, Point{30, 30});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->code, 0);
    EXPECT_FALSE(t.hitTest(3, Point{30, 30}));
}

TEST(DesignRects, EachModuleKeepsItsOwnTable)
{
    const auto a = res::loadLibrary("panelrects_a");
    const auto b = res::loadLibrary("panelrects_b");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    using Put = void (*)(HWND, int);
    using Size = unsigned (*)();
    auto putA = reinterpret_cast<Put>(res::getProcAddress(a, "rectsPut"));
    auto sizeA = reinterpret_cast<Size>(res::getProcAddress(a, "rectsSize"));
    auto sizeB = reinterpret_cast<Size>(res::getProcAddress(b, "rectsSize"));
    ASSERT_TRUE(putA && sizeA && sizeB);
    putA(7, 0);
    putA(7, 1);
    EXPECT_EQ(sizeA(), 2u);
    EXPECT_EQ(sizeB(), 0u);
    EXPECT_EQ(panel::moduleDesignRects().size(), 0u);
}

namespace {
LRESULT plainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return defWindowProc(h, m, w, l); }
} // namespace

TEST(RectDrag, EdgeFollowsTheMouseAndEndsWithTheButton)
{
    setenv("QUILLON_BACKEND", "headless", 1);
    WNDCLASS wc;
    wc.lpfnWndProc = &plainProc;
    wc.lpszClassName = "PanelDragTest";
    ASSERT_NE(registerClass(wc), 0);
    const HWND w = createWindowEx(0, "PanelDragTest", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, 0);
    ASSERT_NE(w, 0u);
    auto& table = panel::moduleDesignRects();
    table.put(w, panel::kPictureRect, Rect{20, 10, 60, 30});

    panel::RectDrag drag;
    EXPECT_FALSE(drag.rightDown(w, Point{60, 20})); // the right edge
    EXPECT_TRUE(drag.active());
    EXPECT_EQ(getCapture(), w);
    // Past the left edge: the dragged edge becomes the left one and keeps following the mouse.
    drag.mouseMove(w, Point{10, 20});
    EXPECT_EQ(table.find(w, panel::kPictureRect), (Rect{10, 10, 20, 30}));
    drag.mouseMove(w, Point{5, 20});
    EXPECT_EQ(table.find(w, panel::kPictureRect), (Rect{5, 10, 20, 30}));
    const auto done = drag.finish(w);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->rect, (Rect{5, 10, 20, 30}));
    EXPECT_FALSE(drag.active());
    EXPECT_EQ(getCapture(), 0u);

    // Inside: all four edges move. A second right press ends the drag like a release.
    EXPECT_FALSE(drag.rightDown(w, Point{12, 20}));
    drag.mouseMove(w, Point{22, 25});
    const auto moved = drag.rightDown(w, Point{22, 25});
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->rect, (Rect{15, 15, 30, 35}));
    EXPECT_EQ(getCapture(), 0u);

    // A press outside every rectangle starts nothing; the cursors differ by zone.
    EXPECT_FALSE(drag.rightDown(w, Point{150, 80}));
    EXPECT_FALSE(drag.active());
    EXPECT_NE(panel::designCursor(panel::kLeftEdge), panel::designCursor(panel::kTopEdge));
    EXPECT_NE(panel::designCursor(panel::kInside), panel::designCursor(panel::kOutside));
    EXPECT_EQ(panel::designCursor(panel::kLeftEdge), panel::designCursor(panel::kRightEdge));
    destroyWindow(w);
    table.remove(w);
}
