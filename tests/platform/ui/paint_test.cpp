// Update regions, WM_PAINT synthesis, erasing, clipping of children and siblings.

#include "ui_fixture.h"

#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/caret.h"

using namespace plat;
using namespace uitest;

namespace {

using Paint = UiTest;

Pixel at(HWND h, Point client)
{
    // Read back through the window's own surface, in client coordinates.
    WindowDc dc = getDC(h);
    return dc.pixel(client);
}

} // namespace

TEST_F(Paint, InvalidationsCoalesceIntoOnePaint)
{
    // Invalidating a again adds nothing new, so the region keeps two rectangles. The bounding box
    // of {0, 0, 10, 10} and {50, 50, 60, 70} is {0, 0, 60, 70}.
    const HWND h = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    pump();
    g_log.clear();
    Rect a{0, 0, 10, 10};
    Rect b{50, 50, 60, 70};
    invalidateRect(h, &a, false);
    invalidateRect(h, &b, false);
    invalidateRect(h, &a, false);
    EXPECT_EQ(getUpdateRgn(h).size(), 2u);
    Rect bounds;
    EXPECT_TRUE(getUpdateRect(h, &bounds, false));
    EXPECT_EQ(bounds, (Rect{0, 0, 60, 70}));
    std::vector<Rect> painted;
    // A single WM_PAINT arrives whose rcPaint is that bounding box, with fErase false because
    // every invalidation passed false.
    g_hook = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        beginPaint(w, ps);
        painted.push_back(ps.rcPaint);
        EXPECT_FALSE(ps.fErase);
        endPaint(w, ps);
        return 0;
    };
    pump();
    EXPECT_EQ(painted, (std::vector<Rect>{{0, 0, 60, 70}}));
    EXPECT_TRUE(recordsOf(h, WM_ERASEBKGND).empty()) << "invalidated without erasing";
    // endPaint validated everything, so no update area is left.
    EXPECT_FALSE(getUpdateRect(h, nullptr, false));
}

TEST_F(Paint, ValidationRemovesPartsAndEraseFollowsTheFlag)
{
    const HWND h = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    pump();
    g_log.clear();
    // The whole window is invalidated with erasing. Validating the left half leaves only {50, 0,
    // 100, 100}, which gets one erase and one paint.
    invalidateRect(h, nullptr, true);
    Rect left{0, 0, 50, 100};
    validateRect(h, &left);
    EXPECT_EQ(getUpdateRgn(h), (std::vector<Rect>{{50, 0, 100, 100}}));
    pump();
    EXPECT_EQ(recordsOf(h, WM_ERASEBKGND).size(), 1u);
    EXPECT_EQ(recordsOf(h, WM_PAINT).size(), 1u);
    // The default erase filled only the update area with the class background (white).
    EXPECT_EQ(fromPixel(at(h, {75, 50})), 0xFFFFFFu);
}

TEST_F(Paint, PaintIsSynthesisedOnlyWhenTheQueueIsEmptyAndParentsPaintFirst)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const HWND c = child(top, {10, 10, 50, 50});
    pump();
    g_log.clear();
    // WM_USER is posted before the pump, so it is handled first: a paint is made only once no
    // posted message is waiting, and then the parent paints before its child.
    invalidateRect(top, nullptr, true); // no WS_CLIPCHILDREN: the child is invalidated too
    postMessage(top, WM_USER);
    pump();
    std::vector<std::pair<HWND, UINT>> order;
    for (const Rec& r : g_log)
        if (r.msg == WM_PAINT || r.msg == WM_USER) order.emplace_back(r.hwnd, r.msg);
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{top, WM_USER}, {top, WM_PAINT}, {c, WM_PAINT}}));
}

TEST_F(Paint, ClipChildrenKeepsChildrenOutOfParentPaintAndInvalidation)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100}, "RecPlain");
    const HWND c = child(top, {10, 10, 50, 50});
    pump();
    g_log.clear();
    // WS_CLIPCHILDREN keeps the child's area out of the parent's invalidation, so the child's
    // region stays empty and it is never asked to paint.
    invalidateRect(top, nullptr, true);
    EXPECT_TRUE(getUpdateRgn(c).empty());
    pump();
    EXPECT_TRUE(recordsOf(c, WM_PAINT).empty());
    // Drawing over the whole parent leaves the child's pixels alone.
    {
        WindowDc dc = getDC(top);
        // Blue 0x0000FF covers the parent's whole client area, yet client (5, 5) of the child at
        // (10, 10) keeps its white background.
        dc.fillRect({0, 0, 100, 100}, 0x0000FF);
    }
    EXPECT_EQ(fromPixel(at(top, {5, 5})), 0x0000FFu);
    EXPECT_EQ(fromPixel(at(c, {5, 5})), 0xFFFFFFu) << "child still shows its white background";
}

TEST_F(Paint, ClipSiblingsKeepsALowerSiblingOffAnUpperOne)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    // Both children clip their siblings. The second-created child is the upper one: its point (5,
    // 5) is parent (35, 35), which lies inside lower's green fill area yet stays white.
    const HWND lower = child(top, {0, 0, 60, 60}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    const HWND upper = child(top, {30, 30, 90, 90}, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS);
    pump();
    {
        WindowDc dc = getDC(lower);
        dc.fillRect({0, 0, 60, 60}, 0x00FF00);
    }
    EXPECT_EQ(fromPixel(at(lower, {10, 10})), 0x00FF00u);
    EXPECT_EQ(fromPixel(at(upper, {5, 5})), 0xFFFFFFu);
}

TEST_F(Paint, UncoveredAreaOfAMovedChildRepaintsTheParent)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    const HWND c = child(top, {10, 10, 30, 30});
    pump();
    // Moving the child from {10, 10, 30, 30} to (60, 60) leaves exactly its old rectangle invalid
    // in the parent, and pump() clears that.
    moveWindow(c, 60, 60, 20, 20);
    EXPECT_EQ(getUpdateRgn(top), (std::vector<Rect>{{10, 10, 30, 30}}));
    pump();
    EXPECT_FALSE(getUpdateRect(top, nullptr, false));
}

TEST_F(Paint, ParentPaintingOverChildrenMakesThemPaintAgain)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, "RecPlain");
    const HWND framed = child(top, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    sendMessage(framed, WM_NCPAINT, 1, 0); // frame drawn before the parent's first paint
    pump();
    // The parent's erase ran over the child; the child painted again on top of it.
    const Surface s = headless::capture(top);
    // Parent (10, 30) is the child's left border column at x = 10, and (30, 30) is inside the
    // child's client area.
    EXPECT_EQ(fromPixel(s.pixel(10, 30)), 0x000000u) << "the thin border survives";
    EXPECT_EQ(fromPixel(s.pixel(30, 30)), 0xFFFFFFu) << "the child's own background";
    EXPECT_EQ(fromPixel(s.pixel(5, 5)), 0xC0C0C0u) << "the parent's background";
}

TEST_F(Paint, AProcedureIgnoringPaintDoesNotLoopForever)
{
    const HWND h = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    // The handler never calls beginPaint, so the update area stays. Only one WM_PAINT is logged,
    // so pump() does not keep making paints for an area that is never validated.
    g_hook = [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_PAINT) return 0; // never validates
        return std::nullopt;
    };
    invalidateRect(h, nullptr, false);
    pump();
    EXPECT_EQ(recordsOf(h, WM_PAINT).size(), 1u);
}

TEST_F(Paint, InvalidatingWhilePaintingAsksForAnotherPaint)
{
    // A paint handler that finds it must draw more (a control that sized itself to its picture)
    // invalidates before its painting is over; that area is painted next, not dropped.
    const HWND h = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
    pump();
    std::vector<Rect> painted;
    g_hook = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        beginPaint(w, ps);
        painted.push_back(ps.rcPaint);
        // Only the first paint invalidates more; a handler that did so on every paint would never
        // let the update area empty.
        if (painted.size() == 1) {
            const Rect more{40, 40, 90, 90};
            invalidateRect(w, &more, false);
        }
        endPaint(w, ps);
        return 0;
    };
    const Rect first{0, 0, 20, 20};
    invalidateRect(h, &first, false);
    pump();
    // beginPaint had already taken the first area, so the new rectangle becomes its own second
    // paint instead of being merged into or lost from the first.
    EXPECT_EQ(painted, (std::vector<Rect>{{0, 0, 20, 20}, {40, 40, 90, 90}}));
    EXPECT_FALSE(getUpdateRect(h, nullptr, false));
}

TEST_F(Paint, RedrawWindowFlags)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, {0, 0, 100, 100});
    const HWND c = child(top, {10, 10, 50, 50});
    pump();
    g_log.clear();
    // RDW_UPDATENOW paints before the call returns. RDW_ALLCHILDREN also reaches the child even
    // though the parent clips children.
    redrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    EXPECT_EQ(recordsOf(top, WM_PAINT).size(), 1u) << "painted at once, without a message loop";
    EXPECT_EQ(recordsOf(c, WM_PAINT).size(), 1u);
    redrawWindow(top, nullptr, nullptr, RDW_INVALIDATE);
    // RDW_VALIDATE cancels the invalidation made just before it.
    redrawWindow(top, nullptr, nullptr, RDW_VALIDATE);
    EXPECT_FALSE(getUpdateRect(top, nullptr, false));
    g_log.clear();
    // RDW_FRAME marks the frame as stale. WM_PAINT is logged first because WM_NCPAINT is sent from
    // inside the paint handling.
    redrawWindow(top, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
    updateWindow(top);
    EXPECT_EQ(messagesOf(top, {WM_NCPAINT, WM_PAINT}), (std::vector<UINT>{WM_PAINT, WM_NCPAINT}))
        << "beginPaint sends WM_NCPAINT for a stale frame";
}

TEST_F(Paint, SetRedrawOffDropsInvalidation)
{
    const HWND h = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    pump();
    // With redraw off, the invalidation leaves no update area. Once redraw is on again, a new
    // invalidation counts.
    sendMessage(h, WM_SETREDRAW, FALSE);
    invalidateRect(h, nullptr, true);
    EXPECT_FALSE(getUpdateRect(h, nullptr, false));
    sendMessage(h, WM_SETREDRAW, TRUE);
    invalidateRect(h, nullptr, true);
    EXPECT_TRUE(getUpdateRect(h, nullptr, false));
}

TEST_F(Paint, CaretBlinksOnVirtualTimeAndSurvivesPainting)
{
    const HWND h = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    pump();
    auto at = [&](Point p) { return fromPixel(getDC(h).pixel(p)); };
    // A 2 x 10 caret at (5, 5) covers x 5..6 and y 5..14. It inverts the white background, so it
    // shows as black, and (7, 5) lies outside it.
    ASSERT_TRUE(createCaret(h, 2, 10));
    setCaretPos(5, 5);
    EXPECT_EQ(at({5, 5}), 0xFFFFFFu) << "created hidden";
    showCaret(h);
    EXPECT_EQ(at({6, 14}), 0x000000u) << "shown: the white background inverted";
    EXPECT_EQ(at({7, 5}), 0xFFFFFFu) << "two pixels wide";
    // Each step of one blink time on the virtual clock flips the caret.
    advance(getCaretBlinkTime());
    EXPECT_EQ(at({5, 5}), 0xFFFFFFu) << "blinked off";
    advance(getCaretBlinkTime());
    EXPECT_EQ(at({5, 5}), 0x000000u) << "and on again";
    // Painting over it leaves exactly one caret.
    invalidateRect(h, nullptr, true);
    pump();
    // After the erase and repaint, (5, 5) is black again, neither wiped out nor inverted twice,
    // and (5, 20) below the caret is untouched.
    EXPECT_EQ(at({5, 5}), 0x000000u);
    EXPECT_EQ(at({5, 20}), 0xFFFFFFu);
    hideCaret(h);
    // Two hides need two shows. After one show the caret is still hidden, and the second one
    // brings it back.
    hideCaret(h);
    showCaret(h);
    EXPECT_EQ(at({5, 5}), 0xFFFFFFu) << "hides nest";
    showCaret(h);
    setCaretPos(20, 20);
    EXPECT_EQ(at({5, 5}), 0xFFFFFFu) << "moved away cleanly";
    EXPECT_EQ(at({20, 20}), 0x000000u);
    destroyWindow(h);
    // Destroying the window also destroyed its caret, so no caret is left to destroy or show.
    EXPECT_FALSE(destroyCaret()) << "the caret went with its window";
    EXPECT_FALSE(showCaret(0));
}
