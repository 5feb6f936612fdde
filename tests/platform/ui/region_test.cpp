// The update-region rectangle lists against a plain pixel grid.

#include "platform/ui/region.h"

#include <gtest/gtest.h>

#include <random>

using plat::Point;
using plat::Rect;
using plat::ui::RectRegion;

TEST(RectRegionTest, RandomUnionsAndDifferencesMatchAPixelGrid)
{
    // Seed 7 makes every run draw the same rectangles, so a failure repeats. Coordinates 0..40
    // with half-open rectangles always fit the 40 x 40 grid.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> coord(0, 40);
    for (int round = 0; round < 200; ++round) {
        RectRegion region;
        bool grid[40][40] = {};
        for (int op = 0; op < 8; ++op) {
            int a = coord(rng), b = coord(rng), c = coord(rng), d = coord(rng);
            // normalized() orders the corners, so a draw such as (30, 5, 10, 20) becomes {10, 5,
            // 30, 20}, and a degenerate one covers no pixels.
            const Rect r = Rect{a, b, c, d}.normalized();
            // About two thirds of the operations add and the rest subtract. The grid loop below
            // applies the same change one pixel at a time.
            const bool add = rng() % 3 != 0;
            if (add) region.add(r);
            else region.subtract(r);
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) grid[y][x] = add;
        }
        // Half the rounds also intersect with {5, 5, 30, 30}, clearing every grid pixel outside
        // it.
        if (rng() % 2) {
            const Rect clip{5, 5, 30, 30};
            region.intersect(clip);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    if (!clip.contains({x, y})) grid[y][x] = false;
        }
        // Disjoint: every pixel is covered at most once, and exactly where the grid says.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                int covered = 0;
                for (const Rect& r : region.rects()) covered += r.contains({x, y});
                // A count of 2 would mean overlapping rectangles and 0 a missing pixel. The round
                // and pixel in the message locate the failure.
                ASSERT_EQ(covered, grid[y][x] ? 1 : 0) << "round " << round << " at " << x << "," << y;
            }
    }
}

TEST(RectRegionTest, AdjacentPiecesMergeIntoOneRectangle)
{
    RectRegion r;
    // The two side-by-side squares and the strip below them merge into a single 20 x 20 rectangle,
    // and subtracting that rectangle empties the region.
    r.add({0, 0, 10, 10});
    r.add({10, 0, 20, 10});
    r.add({0, 10, 20, 20});
    ASSERT_EQ(r.rects().size(), 1u);
    EXPECT_EQ(r.rects()[0], (Rect{0, 0, 20, 20}));
    r.subtract({0, 0, 20, 20});
    EXPECT_TRUE(r.isEmpty());
}
