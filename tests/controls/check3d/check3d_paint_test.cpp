// The check box's owner-drawn item painted into a memory surface with explicit colours: the box's
// place for each bevel style and side, its edges and crosses pixel by pixel, the flat system cells
// with the pressed columns, and the pictures per state.

#include "controls/check3d/check3d_ctrl.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/picture.h"
#include "platform/com/picture_object.h"
#include "platform/gfx/surface.h"
#include "platform/ui/system_bitmaps.h"

#include <gtest/gtest.h>

using namespace plat;
using kvchk::CKv3dCheckCtrl;
using kvchk::ItemPaint;

namespace {

// Each colour role gets its own colour, so one pixel read tells which role painted it: grey face,
// white back, red border, blue shadow, green light.
constexpr COLORREF kFace = RGB(200, 200, 200), kBack = RGB(255, 255, 255), kBorder = RGB(255, 0, 0),
                   kShadow = RGB(0, 0, 255), kLight = RGB(0, 255, 0);

// Each case builds a fresh Item, so no case inherits another's value, size or pictures; the
// surface is exactly the 60 x 30 rectangle that paint() hands to paintItem.
struct Item {
    com::RefPtr<CKv3dCheckCtrl> box = com::makeRef<CKv3dCheckCtrl>();
    Surface surface{60, 30};
    Dc dc{surface};
    Item()
    {
        box->setColor<CKv3dCheckCtrl::kFillColor>(kFace);
        box->setColor<CKv3dCheckCtrl::kBorderColor>(kBorder);
        box->setColor<CKv3dCheckCtrl::kShadowColor>(kShadow);
        box->setColor<CKv3dCheckCtrl::kLightColor>(kLight);
        box->setBackColor(kBack);
    }
    // Every paint covers the whole surface; cases that need no pressed state pass ItemPaint{}.
    void paint(ItemPaint what = {}) { box->paintItem(dc, Rect{0, 0, 60, 30}, what); }
    COLORREF at(int x, int y) const { return dc.getPixel(x, y); }
};

// The rows follow the rule in the comment below: a 13-pixel box in a 30-pixel item starts at y =
// 15 - 6 = 9, style 4 moves it down by half of the 4-pixel bevel to 11, and style 3 moves it up to
// 7; on the right side an unbordered style 0 box starts at 60 - 6 - 13 = 41.
TEST(Check3dBox, OriginPerBevelStyleAndSide)
{
    struct Case {
        int bevelStyle, bevelSize;
        bool bordered, right;
        Point expected;
    };
    // A 60 x 30 item, a 13-pixel box: y = 15 - 6, shifted by half the bevel for the shadowed styles.
    const Case cases[] = {
        {0, 4, false, false, {6, 9}},  {0, 4, true, false, {7, 9}},  {3, 4, true, false, {3, 7}},
        {4, 4, false, false, {6, 11}}, {0, 4, false, true, {41, 9}}, {4, 4, true, true, {44, 11}},
        {3, 4, true, true, {40, 7}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kvchk::boxOrigin({60, 30}, 13, c.bevelSize, c.bevelStyle, c.bordered, c.right), c.expected)
            << "style " << c.bevelStyle << " bordered " << c.bordered << " right " << c.right;
    }
}

// Value 0 unpressed shows the back colour inside, value 2 the shadow colour, and pressed shows the
// face for both 0 and 1; the frame is the same in every case.
TEST(Check3dBox, EdgesAndInteriorPerState)
{
    struct Case {
        std::int16_t value;
        bool pressed;
        COLORREF interior;
    };
    for (const Case c : {Case{0, false, kBack}, Case{2, false, kShadow}, Case{0, true, kFace}, Case{1, true, kFace}}) {
        Item item;
        item.box->setValue(c.value);
        item.paint(ItemPaint{.pressed = c.pressed});
        const int x = 2, y = 9, s = 13; // box at the left of a frameless item
        // Top and left edges are shadow on the outer line and border on the line just inside; the
        // right and bottom light edges sit at x + s and y + s, so the frame spans s + 1 pixels.
        EXPECT_EQ(item.at(x, y + 5), kShadow);
        EXPECT_EQ(item.at(x + 5, y), kShadow);
        EXPECT_EQ(item.at(x, y), kFace) << "the corner is left out";
        EXPECT_EQ(item.at(x + 1, y + 5), kBorder);
        EXPECT_EQ(item.at(x + 5, y + 1), kBorder);
        EXPECT_EQ(item.at(x + s, y + 5), kLight);
        EXPECT_EQ(item.at(x + 5, y + s), kLight);
        EXPECT_EQ(item.at(x + s - 1, y + 5), kFace) << "the column inside the light edge keeps the face";
        // The interior is sampled at x + 2 and x + s - 2, just inside the two-line frame on each
        // side.
        EXPECT_EQ(item.at(x + 2, y + 6), c.interior) << "value " << c.value << " pressed " << c.pressed;
        EXPECT_EQ(item.at(x + s - 2, y + 6), c.interior);
    }
}

// For s = 13, y = 15 - 6 = 9 and last = 13 - 3 = 10, so one diagonal runs from (3, 3) to (10, 10)
// and the other from (10, 3) to (3, 10), both relative to the box.
TEST(Check3dBox, CrossThinUpToTenDoubledFromFourteen)
{
    struct Case {
        int s, inset;
        bool doubled;
    };
    for (const Case c : {Case{10, 2, false}, Case{13, 3, false}, Case{14, 3, true}}) {
        Item item;
        item.box->setShortValue<CKv3dCheckCtrl::kBoxSize>(static_cast<std::int16_t>(c.s));
        item.box->setValue(1);
        item.paint();
        const int x = 2, y = 15 - c.s / 2;
        const int last = c.s - c.inset; // the last pixel of each diagonal
        for (int k = c.inset; k <= last; ++k) {
            EXPECT_EQ(item.at(x + k, y + k), kBorder) << "s " << c.s << " diagonal at " << k;
            EXPECT_EQ(item.at(x + c.s - k, y + k), kBorder) << "s " << c.s << " other diagonal at " << k;
        }
        // Only s = 10 has inset 2, and there the pixel before the inset, (x + 1, y + 1), lies on
        // the inner border line; for inset 3, (x + 2, y + 2) must not be border.
        EXPECT_EQ(item.at(x + c.inset - 1, y + c.inset - 1) == kBorder, c.inset - 1 == 1) << "s " << c.s << ": nothing before the inset but the inner line";
        EXPECT_NE(item.at(x + last + 1, y + last + 1), kBorder) << "s " << c.s << ": the end point is not drawn";
        // The thickening lines run beside the diagonal, one pixel below and one to the right.
        const COLORREF beside = c.doubled ? kBorder : kBack;
        EXPECT_EQ(item.at(x + c.inset, y + c.inset + 1), beside) << "s " << c.s;
        EXPECT_EQ(item.at(x + c.inset + 1, y + c.inset), beside) << "s " << c.s;
    }
}

// The system bitmap holds 4 columns by 3 rows of cells; the cases expect the pressed state to add
// 2 to the column (0 to 2, 1 to 3) and value 2 to use row 2.
TEST(Check3dBox, FlatSystemCellsWithPressedColumns)
{
    const Bitmap cells = systemBitmap(OBM_CHECKBOXES);
    ASSERT_FALSE(cells.isNull());
    const int cw = cells.width() / 4, ch = cells.height() / 3;
    struct Case {
        std::int16_t value;
        bool pressed;
        int column, row;
    };
    const Case cases[] = {{0, false, 0, 0}, {1, false, 1, 0}, {2, false, 1, 2}, {0, true, 2, 0}, {1, true, 3, 0}, {2, true, 3, 2}};
    for (const Case& c : cases) {
        Item item;
        item.box->setFlag<CKv3dCheckCtrl::kCheckBox2d>(true);
        item.box->setValue(c.value);
        item.paint(ItemPaint{.pressed = c.pressed});
        // In flat mode the box size is one cell of the system bitmap, not the 13-pixel 3-D box.
        EXPECT_EQ(item.box->boxSize(), (Size{cw, ch}));
        const int x = 2, y = 15 - ch / 2;
        // Every pixel of the painted cell is compared with the chosen cell, and the count of
        // differences must be zero.
        int differing = 0;
        for (int j = 0; j < ch; ++j)
            for (int i = 0; i < cw; ++i)
                differing += item.at(x + i, y + j) != fromPixel(cells.surface().pixel(c.column * cw + i, c.row * ch + j));
        EXPECT_EQ(differing, 0) << "value " << c.value << " pressed " << c.pressed;
    }
}

// A pressed box shows the pressed picture even when checked; otherwise the value picks the picture
// (checked for 1, grayed for 2), and with no unchecked picture value 0 falls back to the 3-D box.
TEST(Check3dBox, StatePictureForPressedElseValue)
{
    // Builds a 4 x 4 bitmap filled with one colour and wraps it as a picture object; paintItem
    // draws it over the whole 13-pixel square.
    auto solid = [](COLORREF color) {
        Bitmap b = Bitmap::create(4, 4, 32);
        Dc dc = Dc::createCompatible(nullptr);
        auto guard = dc.select(b);
        dc.fillRect(Rect{0, 0, 4, 4}, Brush(color));
        return com::createPictureObject(Picture::fromBitmap(b));
    };
    // These colours differ from every fixture colour, and none is 0, so 0 can mark the case where
    // no picture is expected.
    const COLORREF checked = RGB(1, 1, 1), pressed = RGB(2, 2, 2), grayed = RGB(3, 3, 3);
    struct Case {
        std::int16_t value;
        bool pressed;
        COLORREF inside; // 0: the 3-D box (no picture for that state)
    };
    for (const Case c : {Case{1, false, checked}, Case{1, true, pressed}, Case{2, false, grayed}, Case{0, false, 0}}) {
        Item item;
        item.box->setPicture<CKv3dCheckCtrl::kPicChecked>(solid(checked));
        item.box->setPicture<CKv3dCheckCtrl::kPicPressed>(solid(pressed));
        item.box->setPicture<CKv3dCheckCtrl::kPicGrayed>(solid(grayed));
        item.box->setValue(c.value);
        item.paint(ItemPaint{.pressed = c.pressed});
        const int x = 2, y = 9;
        if (c.inside) {
            EXPECT_EQ(item.at(x, y), c.inside) << "value " << c.value << " pressed " << c.pressed;
            EXPECT_EQ(item.at(x + 12, y + 12), c.inside);
            EXPECT_EQ(item.at(x + 13, y + 13), kFace) << "the picture fills the box square only";
        } else {
            EXPECT_EQ(item.at(x + 1, y + 5), kBorder) << "no unchecked picture: the 3-D box";
        }
    }
}

} // namespace
