/*
 * Checks Region as a set of pixels held in horizontal bands of rectangles, written {left, top,
 * right, bottom} with right and bottom exclusive. The tests cover how a union splits overlapping
 * squares into bands and how touching pieces coalesce, the boolean operations including a region
 * with a hole, offset and hit tests, and regions traced from a polygon and an ellipse. Each test
 * builds its own regions and shares no state.
 */
#include "platform/gfx/region.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(Region, UnionOfOverlappingRectanglesIsBandedAndCoalesced)
{
    const Region r = Region(Rect{0, 0, 10, 10}).united(Region(Rect{5, 5, 15, 15}));
    // Rows 0-5 hold only the first square; in rows 5-10 both squares join into x 0-15; rows 10-15
    // hold only the second square.
    const std::vector<Rect> expected = {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}};
    EXPECT_EQ(r.rects(), expected);
    EXPECT_EQ(r.bounds(), (Rect{0, 0, 15, 15}));
    EXPECT_EQ(r.complexity(), COMPLEXREGION);
}

TEST(Region, SideBySideRectanglesMergeIntoOne)
{
    const Rect parts[] = {{0, 0, 5, 10}, {5, 0, 10, 10}, {0, 10, 10, 20}};
    // The two halves of rows 0-10 merge into one 0-10 span, which then matches the band below and
    // coalesces with it.
    const Region r = Region::fromRects(parts);
    ASSERT_EQ(r.rects().size(), 1u);
    EXPECT_EQ(r.rects()[0], (Rect{0, 0, 10, 20}));
    EXPECT_EQ(r, Region(Rect{0, 0, 10, 20}));
}

TEST(Region, Operations)
{
    const Region a(Rect{0, 0, 10, 10});
    const Region b(Rect{5, 0, 15, 10});
    EXPECT_EQ(a.intersected(b), Region(Rect{5, 0, 10, 10}));
    EXPECT_EQ(a.subtracted(b), Region(Rect{0, 0, 5, 10}));
    const Rect xr[] = {{0, 0, 5, 10}, {10, 0, 15, 10}};
    EXPECT_EQ(a.xored(b), Region::fromRects(xr));
    EXPECT_TRUE(a.subtracted(a).isEmpty());
    EXPECT_EQ(a.subtracted(a).complexity(), NULLREGION);
    EXPECT_EQ(Region::combine(a, b, RGN_COPY), a);
    // A hole: frame = outer minus inner.
    const Region frame = Region(Rect{0, 0, 10, 10}).subtracted(Region(Rect{2, 2, 8, 8}));
    EXPECT_FALSE(frame.contains({5, 5}));
    EXPECT_TRUE(frame.contains({1, 5}));
    EXPECT_TRUE(frame.contains({9, 9}));
    // Right edges are exclusive, so x 10 lies outside the 0-10 square.
    EXPECT_FALSE(frame.contains({10, 9}));
    // The bands are rows 0-2 at full width, rows 2-8 split into strips 0-2 and 8-10, and rows 8-10
    // at full width, which makes four rectangles.
    EXPECT_EQ(frame.rects().size(), 4u);
    EXPECT_EQ(frame.united(Region(Rect{2, 2, 8, 8})), a);
}

TEST(Region, OffsetContainsAndIntersects)
{
    const Region r = Region(Rect{0, 0, 4, 4}).offset(10, 20);
    EXPECT_EQ(r.bounds(), (Rect{10, 20, 14, 24}));
    EXPECT_TRUE(r.contains({13, 23}));
    EXPECT_FALSE(r.contains({14, 23}));
    EXPECT_TRUE(r.intersects(Rect{13, 23, 30, 30}));
    // A rectangle starting at x 14 meets only the exclusive right edge, so it shares no pixel with
    // the region.
    EXPECT_FALSE(r.intersects(Rect{14, 0, 30, 30}));
}

TEST(Region, ShapesFromSpans)
{
    const Point tri[] = {{0, 0}, {4, 0}, {0, 4}};
    const Region t = Region::polygon(tri);
    EXPECT_TRUE(t.contains({0, 0}));
    EXPECT_TRUE(t.contains({3, 0}));
    EXPECT_FALSE(t.contains({4, 0}));
    EXPECT_FALSE(t.contains({3, 3}));
    const Region e = Region::ellipse({0, 0, 10, 10});
    EXPECT_EQ(e.bounds(), (Rect{0, 0, 10, 10}));
    EXPECT_FALSE(e.contains({0, 0}));
    EXPECT_TRUE(e.contains({5, 5}));
}

} // namespace
} // namespace plat
