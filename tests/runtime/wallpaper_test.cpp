/*
 * Checks rt::drawWallpaper against a 3 × 2 bitmap whose every pixel has its own colour, so a probe
 * shows which source pixel, if any, landed there. Each test draws into a fresh Canvas, whose
 * untouched pixels read kBack, and passes an inclusive destination rectangle. BitBlt copies once
 * and fills the rest with the background brush, Replicate tiles, and Stretch and unknown modes
 * scale. With autoSize, the resize callback is asked for the bitmap's size before stretching.
 */
#include "runtime/wallpaper.h"

#include "platform/gfx/dc.h"

#include "pixels.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using plat::COLORREF;
using plat::RGB;
using rt::test::Canvas;
using rt::test::kBack;

// Background brush colour: in BitBlt mode the part of the face the bitmap leaves uncovered reads
// this, while pixels outside the face keep kBack.
constexpr COLORREF kBrush = RGB(0, 90, 0);

// 3 × 2 pixels, each a colour of its own.
COLORREF px(int x, int y) { return RGB(static_cast<plat::BYTE>(10 + x), static_cast<plat::BYTE>(20 + y), 77); }

// Builds a fresh bitmap on each call, filled so that pixel (x, y) holds px(x, y).
plat::Bitmap tile()
{
    plat::Bitmap b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) b.surface().setPixel(x, y, plat::toPixel(px(x, y)));
    return b;
}

// Options for mode m with the kBrush background; every other field keeps the value
// WallpaperOptions starts with.
rt::WallpaperOptions mode(int m)
{
    rt::WallpaperOptions o;
    o.mode = m;
    o.background = plat::Brush(kBrush);
    return o;
}

TEST(Wallpaper, BitBltCopiesOnceCutToTheFace)
{
    Canvas small(8, 6);
    rt::drawWallpaper(small.dc, {1, 1, 2, 1}, tile(), mode(rt::kWallpaperBitBlt)); // W = 2, H = 1
    EXPECT_EQ(small.at(1, 1), px(0, 0));
    EXPECT_EQ(small.at(2, 1), px(1, 0));
    EXPECT_EQ(small.at(3, 1), kBack);
    EXPECT_EQ(small.at(1, 2), kBack);

    Canvas big(8, 6);
    rt::drawWallpaper(big.dc, {1, 1, 5, 4}, tile(), mode(rt::kWallpaperBitBlt)); // W = 5, H = 4
    EXPECT_EQ(big.at(1, 1), px(0, 0));
    EXPECT_EQ(big.at(3, 2), px(2, 1));
    // The bitmap covers x 1..3 and y 1..2 of the 5 × 4 face, so (4, 1) and (1, 3) fall in the
    // brush-filled rest.
    EXPECT_EQ(big.at(4, 1), kBrush);
    EXPECT_EQ(big.at(1, 3), kBrush);
    EXPECT_EQ(big.at(5, 4), kBrush) << "the destination is inclusive";
    EXPECT_EQ(big.at(6, 4), kBack);
    EXPECT_EQ(big.at(5, 5), kBack);
}

TEST(Wallpaper, ReplicateTilesAndCutsAtTheEdges)
{
    struct Case {
        plat::Rect inclusive;
        std::vector<std::pair<plat::Point, COLORREF>> probes;
    };
    // Tiles start every 3 columns and 2 rows from the face's corner: for W = 7 the columns begin
    // at x = 0, 3 and 6, and for H = 5 the rows at y = 0, 2 and 4, so (6, 4) is px(0, 0) and (6,
    // 3) is px(0, 1).
    const Case cases[] = {
        // W = 7, H = 5: 3 columns (the last one pixel wide) and 3 rows (the last one pixel high).
        {{0, 0, 6, 4},
         {{{0, 0}, px(0, 0)}, {{5, 3}, px(2, 1)}, {{6, 4}, px(0, 0)}, {{6, 3}, px(0, 1)}, {{7, 4}, kBack}, {{6, 5}, kBack}}},
        // W = 6, H = 4: an exact fit; the extra column and row land outside and draw nothing.
        {{0, 0, 5, 3}, {{{5, 3}, px(2, 1)}, {{3, 2}, px(0, 0)}, {{6, 0}, kBack}, {{0, 4}, kBack}}},
        // Offset face.
        {{2, 1, 4, 2}, {{{2, 1}, px(0, 0)}, {{4, 2}, px(2, 1)}, {{5, 2}, kBack}, {{1, 1}, kBack}}},
    };
    for (const auto& c : cases) {
        Canvas canvas(10, 8);
        rt::drawWallpaper(canvas.dc, c.inclusive, tile(), mode(rt::kWallpaperReplicate));
        for (const auto& [p, color] : c.probes) EXPECT_EQ(canvas.at(p.x, p.y), color) << p.x << "," << p.y;
    }
}

TEST(Wallpaper, StretchUsesColourOnColourAndRestoresTheMode)
{
    for (int m : {int{rt::kWallpaperStretch}, 7}) { // unknown modes stretch too
        Canvas canvas(8, 6);
        canvas.dc.setStretchBltMode(plat::BLACKONWHITE);
        rt::drawWallpaper(canvas.dc, {0, 0, 5, 3}, tile(), mode(m)); // 6 × 4: every pixel doubled
        EXPECT_EQ(canvas.at(0, 0), px(0, 0));
        EXPECT_EQ(canvas.at(1, 1), px(0, 0));
        EXPECT_EQ(canvas.at(2, 0), px(1, 0));
        EXPECT_EQ(canvas.at(5, 3), px(2, 1));
        EXPECT_EQ(canvas.at(6, 3), kBack);
        // While drawing, the stretch mode is colour-on-colour, but afterwards the DC must keep the
        // mode the caller set, here BLACKONWHITE.
        EXPECT_EQ(canvas.dc.getStretchBltMode(), plat::BLACKONWHITE);
    }
}

TEST(Wallpaper, AutoSizeResizesOnlyPastThreePixelsAndOnlyWhenStretching)
{
    struct Case {
        int mode;
        plat::Rect inclusive;
        bool resized;
    };
    // A stretch face of 6 × 5 differs from 3 × 2 by exactly 3 in each direction and keeps its
    // size; 10 wide or 6 high is past that threshold.
    const Case cases[] = {
        {rt::kWallpaperStretch, {0, 0, 9, 1}, true},   // W = 10: 7 too wide
        {rt::kWallpaperStretch, {0, 0, 2, 5}, true},   // H = 6: 4 too high
        {rt::kWallpaperStretch, {0, 0, 5, 4}, false},  // 6 × 5: within 3 on both sides
        {rt::kWallpaperBitBlt, {0, 0, 9, 9}, false},
        {rt::kWallpaperReplicate, {0, 0, 9, 9}, false},
    };
    for (const auto& c : cases) {
        Canvas canvas(12, 12);
        std::optional<plat::Size> asked;
        auto options = mode(c.mode);
        options.autoSize = true;
        // Records the requested size and reports {0, 0, 3, 2} as the new face; the probes then
        // expect a face 3 pixels wide, with x = 3 left at kBack.
        options.resize = [&](plat::Size s) {
            asked = s;
            return plat::Rect{0, 0, s.cx, s.cy};
        };
        rt::drawWallpaper(canvas.dc, c.inclusive, tile(), options);
        EXPECT_EQ(asked.has_value(), c.resized) << c.inclusive.right << "x" << c.inclusive.bottom;
        if (asked) {
            EXPECT_EQ(*asked, (plat::Size{3, 2}));
            // The face is the new client area: the bitmap at its own size.
            EXPECT_EQ(canvas.at(2, 1), px(2, 1));
            EXPECT_EQ(canvas.at(3, 0), kBack);
        }
    }
}

TEST(Wallpaper, NothingToDrawIsHarmless)
{
    Canvas canvas(4, 4);
    // An empty bitmap and a rectangle with right < left and bottom < top must both return without
    // drawing anything.
    rt::drawWallpaper(canvas.dc, {0, 0, 3, 3}, plat::Bitmap(), mode(rt::kWallpaperReplicate));
    rt::drawWallpaper(canvas.dc, {3, 3, 0, 0}, tile(), mode(rt::kWallpaperReplicate));
    EXPECT_EQ(canvas.at(0, 0), kBack);
    EXPECT_EQ(canvas.at(3, 3), kBack);
}

} // namespace
