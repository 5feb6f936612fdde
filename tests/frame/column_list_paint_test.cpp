// The bevelled, column-divided list look: item heights, dividers, and title captions over their
// columns with hidden columns skipped.

#include <gtest/gtest.h>

#include "frame/column_list_paint.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"

using namespace frame;

namespace {

constexpr plat::COLORREF kFill = 0xE0E0E0, kLight = 0xFFFFFF, kShadow = 0x008000, kBorder = 0x0000FF, kText = 0;

ColumnListLook testLook(int divider)
{
    ColumnListLook l;
    l.fill = kFill;
    l.light = kLight;
    l.shadow = kShadow;
    l.border = kBorder;
    l.text = kText;
    l.dividerStyle = divider;
    return l;
}

// Pixels that differ from the fill in columns [x0, x1).
int inkBetween(const plat::Dc& dc, int x0, int x1, int height)
{
    int ink = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = x0; x < x1; ++x) ink += dc.getPixel(x, y) != kFill ? 1 : 0;
    }
    return ink;
}

} // namespace

TEST(ColumnListPaint, ItemHeights)
{
    struct Case {
        int letter, bevel, divider, height;
    } cases[] = {
        {13, 0, 0, 15}, {13, 0, 1, 16}, {13, 0, 2, 16}, {13, 0, 3, 17}, {13, 0, 4, 17},
        {13, 1, 3, 17},     // a bevel of 1 already gives the two rows
        {13, 2, 1, 19},     {13, -4, 3, 17}, // a negative bevel leaves room for the divider only
        {13, 30000, 0, 255}, {-40, 0, 0, 1},  // kept within what a list box item can be
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columnItemHeight(c.letter, c.bevel, c.divider), c.height) << c.bevel << " " << c.divider;
    }
}

TEST(ColumnListPaint, DividersAlongAnUnselectedItem)
{
    struct Case {
        int style;
        plat::COLORREF secondLast, last;
    } cases[] = {
        {0, kFill, kFill}, {1, kFill, kBorder}, {2, kFill, kShadow}, {3, kShadow, kLight}, {4, kLight, kShadow},
    };
    for (const auto& c : cases) {
        plat::Surface s(40, 12);
        plat::Dc dc(s);
        drawColumnItem(dc, {0, 0, 40, 12}, "", false, testLook(c.style), {});
        EXPECT_EQ(dc.getPixel(20, 10), c.secondLast) << c.style;
        EXPECT_EQ(dc.getPixel(20, 11), c.last) << c.style;
        EXPECT_EQ(dc.getPixel(20, 5), kFill) << c.style;
    }
}

TEST(ColumnListPaint, TitleCaptionsSkipHiddenColumns)
{
    // Column 2 has no width: its wide caption is not drawn, and column 3 shows its own narrow one.
    const int stops[] = {30, 60, 60, 90, 120};
    const std::int16_t align[] = {0, 0, 0, 0, 0};
    plat::Surface s(120, 20);
    plat::Dc dc(s);
    dc.setBkMode(plat::TRANSPARENT);
    drawTitleStrip(dc, {0, 0, 120, 20}, "A\tB\tWWWWWWWWWW\t.\t\t", testLook(0), {stops, align}, 0);
    EXPECT_GT(inkBetween(dc, 0, 30, 19), 0);
    EXPECT_GT(inkBetween(dc, 30, 60, 19), 0);
    const int narrow = inkBetween(dc, 60, 90, 19);
    EXPECT_GT(narrow, 0);
    EXPECT_LT(narrow, 12); // a dot, not a row of W
    EXPECT_EQ(dc.getPixel(100, 19), kBorder);
    // Scrolled sideways, the captions follow the items left.
    plat::Surface t(120, 20);
    plat::Dc scrolled(t);
    scrolled.setBkMode(plat::TRANSPARENT);
    drawTitleStrip(scrolled, {0, 0, 120, 20}, "A\tB\t", testLook(0), {stops, align}, 30);
    EXPECT_GT(inkBetween(scrolled, 0, 30, 19), 0);
    EXPECT_EQ(inkBetween(scrolled, 30, 120, 19), 0);
}
