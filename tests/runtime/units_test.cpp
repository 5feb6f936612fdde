/*
 * Pins down the unit conversions. Twips to pixels rounds to the nearest step on both sides of
 * zero, and pixels to twips is an exact multiple that saturates on overflow. Himetric rounds half
 * away from zero, and the per-axis variants read each axis's resolution from a context, or from
 * the screen when the context is null.
 */
#include "runtime/units.h"
#include "runtime/zb32r60.h"

#include "platform/gfx/dc.h"
#include "platform/ui/metrics.h"

#include <gtest/gtest.h>

namespace {

struct TwipsCase {
    int ppi;
    int twips;
    int pixels;
};

// 96 ppi steps 15 twips per pixel, 120 ppi steps 12; a pixel starts at half a step, on both sides
// of 0.
constexpr TwipsCase kTwips[] = {
    {96, 0, 0},    {96, 7, 0},     {96, 8, 1},      {96, 22, 1},   {96, 23, 2},  {96, 1440, 96},
    {96, -7, 0},   {96, -8, -1},   {96, -22, -1},   {96, -23, -2}, {120, 5, 0},  {120, 6, 1},
    {120, 17, 1},  {120, 18, 2},   {120, 1440, 120}, {120, -18, -1},
    // Finer than 1440 ppi: the step cannot drop to 0.
    {2000, 5, 5},
};

// At 2000 ppi, 1440 / 2000 is 0 in integer arithmetic, yet 5 twips still give 5 pixels.
TEST(Units, TwipsToPixelsOnTheRoundingEdges)
{
    for (const auto& c : kTwips) {
        EXPECT_EQ(rt::twipsToPixels(c.twips, c.ppi), c.pixels) << c.twips << " twips at " << c.ppi << " ppi";
    }
}

TEST(Units, PixelsToTwipsIsTheExactInverse)
{
    // Each listed ppi divides 1440 (steps 15, 12, 20 and 10), so the round trip is exact.
    for (int ppi : {96, 120, 72, 144}) {
        for (int px = -100; px <= 100; ++px) {
            const int twips = rt::pixelsToTwips(px, ppi);
            EXPECT_EQ(twips, px * (1440 / ppi));
            EXPECT_EQ(rt::twipsToPixels(twips, ppi), px) << px << " px at " << ppi;
        }
    }
    // 2,000,000,000 × 15 exceeds int, and the result clamps to the maximum instead of wrapping.
    EXPECT_EQ(rt::pixelsToTwips(2'000'000'000, 96), std::numeric_limits<int>::max());
}

TEST(Units, HimetricRoundsHalfAwayFromZero)
{
    EXPECT_EQ(rt::himetricToPixels(2540, 96), 96);
    EXPECT_EQ(rt::himetricToPixels(13, 96), 0);   // 0.49 px
    EXPECT_EQ(rt::himetricToPixels(14, 96), 1);   // 0.53 px
    EXPECT_EQ(rt::himetricToPixels(-14, 96), -1);
    EXPECT_EQ(rt::himetricToPixels(5, 254), 1);   // exactly half
    EXPECT_EQ(rt::himetricToPixels(-5, 254), -1);
    EXPECT_EQ(rt::himetricToPixels(2540, 120), 120);
    EXPECT_EQ(rt::pixelsToHimetric(96, 96), 2540);
    EXPECT_EQ(rt::pixelsToHimetric(1, 96), 26);   // 26.46
}

TEST(Units, EachAxisReadsItsOwnResolutionAndNullMeansTheDisplay)
{
    plat::Surface surface(4, 4);
    plat::DcOptions options;
    options.dpiX = 96;
    options.dpiY = 120;
    plat::Dc dc(surface, options);
    EXPECT_EQ(rt::XTwipsToPixels(1440, &dc), 96);
    EXPECT_EQ(rt::YTwipsToPixels(1440, &dc), 120);
    // 2 pixels are 30 twips at 96 ppi but 24 at 120, so each axis must use its own resolution.
    EXPECT_EQ(rt::XPixelsToTwips(2, &dc), 30);
    EXPECT_EQ(rt::YPixelsToTwips(2, &dc), 24);
    EXPECT_EQ(rt::YHimetricToPixels(2540, &dc), 120);

    const int ppi = plat::screenDpi();
    EXPECT_EQ(rt::XTwipsToPixels(1440, nullptr), ppi);
    // The C entry points answer the same.
    EXPECT_EQ(::XTwipsToPixels(23, &dc), 2);
    EXPECT_EQ(::YTwipsToPixels(18, &dc), 2);
    EXPECT_EQ(::XHimetricToPixels(2540, nullptr), ppi);
}

} // namespace
