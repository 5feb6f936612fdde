/*
 * Checks drawText3D and its C entry by drawing "HI" in a large aliased bold font and finding the
 * bounding box of each colour. The text, light and shadow colours all differ from the grey canvas.
 * For each 3D style, the offsets of the light and shadow copies therefore show up as differences
 * between box edges.
 */
#include "runtime/text3d.h"
#include "runtime/zb32r60.h"

#include "platform/gfx/font.h"
#include "platform/gfx/text.h"

#include "pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace {

using plat::COLORREF;
using plat::RGB;
using rt::test::Canvas;

constexpr COLORREF T = RGB(0, 0, 0);
constexpr COLORREF L = RGB(255, 255, 255);
constexpr COLORREF S = RGB(128, 0, 0);

struct Box {
    // The box starts inverted so the first matching pixel sets all four edges. A left edge still
    // at INT_MAX means no pixel matched.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool empty() const { return left == INT_MAX; }
};

Box boxOf(const Canvas& c, COLORREF color)
{
    Box b;
    for (int y = 0; y < c.surface->height(); ++y)
        for (int x = 0; x < c.surface->width(); ++x)
            if (c.at(x, y) == color) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// Aliased glyphs, so every drawn pixel has exactly one of the three colours.
Canvas drawn(int style)
{
    Canvas canvas(60, 40, RGB(192, 192, 192));
    plat::LogFont lf;
    lf.height = -24;
    lf.weight = 700;
    lf.quality = plat::NONANTIALIASED_QUALITY;
    const plat::Font font(lf);
    auto guard = canvas.dc.select(font);
    canvas.dc.setBkMode(plat::TRANSPARENT);
    canvas.dc.setTextColor(RGB(1, 2, 3));
    plat::Rect r{0, 0, 60, 40};
    // The face is drawn in T from the colour triple, not in the context's own text colour RGB(1,
    // 2, 3).
    const int h = rt::drawText3D(canvas.dc, "HI", r, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE, style,
                                 {T, L, S});
    EXPECT_GT(h, 0);
    EXPECT_EQ(canvas.dc.getTextColor(), RGB(1, 2, 3)) << "text colour put back";
    return canvas;
}

struct StyleCase {
    int style;
    COLORREF before;  // the copy up and left of the text
    int beforeOffset;
    COLORREF after;   // the copy down and right
    int afterOffset;
};

// Raised styles put the light copy up-left and the shadow down-right, and lowered styles do the
// reverse. The shading variants push one copy out 2 pixels instead of 1.
constexpr StyleCase kStyles[] = {
    {rt::kFontRaised, L, 1, S, 1},
    {rt::kFontRaisedShading, L, 1, S, 2},
    {rt::kFontLowered, S, 1, L, 1},
    {rt::kFontLoweredShading, S, 2, L, 1},
};

TEST(Text3D, CopiesSitAtTheirOffsetsInTheLightAndShadowColours)
{
    for (const auto& c : kStyles) {
        const Canvas canvas = drawn(c.style);
        const Box text = boxOf(canvas, T);
        const Box before = boxOf(canvas, c.before);
        const Box after = boxOf(canvas, c.after);
        ASSERT_FALSE(text.empty());
        ASSERT_FALSE(before.empty()) << c.style;
        ASSERT_FALSE(after.empty()) << c.style;
        // Only the outer edges are compared. The up-left copy's top-left corner lies beforeOffset
        // pixels beyond the text's, and the down-right copy's bottom-right corner lies afterOffset
        // pixels beyond.
        EXPECT_EQ(before.left, text.left - c.beforeOffset) << c.style;
        EXPECT_EQ(before.top, text.top - c.beforeOffset) << c.style;
        EXPECT_EQ(after.right, text.right + c.afterOffset) << c.style;
        EXPECT_EQ(after.bottom, text.bottom + c.afterOffset) << c.style;
    }
}

TEST(Text3D, FlatTextAndUnknownStylesUseOnlyTheTextColour)
{
    // 5 and -1 match no style constant and fall back to flat text.
    for (int style : {int{rt::kFontNone}, 5, -1}) {
        const Canvas canvas = drawn(style);
        EXPECT_FALSE(boxOf(canvas, T).empty());
        EXPECT_TRUE(boxOf(canvas, L).empty()) << style;
        EXPECT_TRUE(boxOf(canvas, S).empty()) << style;
    }
}

TEST(Text3D, CalcRectMeasuresWithoutDrawing)
{
    Canvas canvas(60, 40, RGB(192, 192, 192));
    plat::Rect r{0, 0, 60, 40};
    const int h = rt::drawText3D(canvas.dc, "HI", r, plat::DT_CALCRECT | plat::DT_SINGLELINE, rt::kFontRaised, {T, L, S});
    EXPECT_GT(h, 0);
    EXPECT_GT(r.width(), 0);
    EXPECT_LT(r.width(), 60);
    // With DT_CALCRECT nothing is painted. r narrows to the text's width, and a height is still
    // returned.
    EXPECT_TRUE(boxOf(canvas, T).empty());
    EXPECT_TRUE(boxOf(canvas, L).empty());
}

TEST(Text3D, TheCEntryTakesALengthOrZeroTermination)
{
    Canvas a(60, 40, RGB(192, 192, 192));
    Canvas b(60, 40, RGB(192, 192, 192));
    plat::Rect ra{0, 0, 60, 40};
    plat::Rect rb{0, 0, 60, 40};
    ::DrawText3D(&a.dc, "HI", -1, &ra, plat::DT_SINGLELINE, 1, T, L, S);
    ::DrawText3D(&b.dc, "HIXX", 2, &rb, plat::DT_SINGLELINE, 1, T, L, S);
    // Length -1 reads up to the terminating zero, and length 2 cuts "HIXX" to "HI", so both
    // surfaces match pixel for pixel.
    EXPECT_EQ(*a.surface, *b.surface);
    EXPECT_FALSE(boxOf(a, L).empty());
    EXPECT_EQ(::DrawText3D(nullptr, "HI", -1, &ra, 0, 0, T, L, S), 0);
}

} // namespace
