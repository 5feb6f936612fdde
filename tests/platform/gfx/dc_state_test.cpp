/*
 * Tests the Dc drawing context by what it visibly does: mapping modes and the logical-to-device
 * transform, the saveDC/restoreDC stack, program clips layered inside a base clip, device caps and
 * memory contexts, system colours, palettes, and how long selected bitmaps live. Each test builds
 * a Surface with DcOptions, or uses test::Canvas, drives the context through its setters, then
 * checks getters or reads pixels straight off the surface. Many setters are checked by their
 * return value, which is the previous setting, or 0 when the input is rejected. System colours are
 * global, so the colour test resets them both before and after it runs.
 */
#include "gfx_test_util.h"

#include "platform/gfx/syscolor.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using test::Canvas;

TEST(DcMapping, ChartPrintedSevenAndAHalfInchesWideAt600Dpi)
{
    Surface page(5100, 6600);
    DcOptions printer;
    printer.dpiX = printer.dpiY = 600;
    printer.technology = DT_RASPRINTER;
    Dc dc(page, printer);
    ASSERT_EQ(dc.getDeviceCaps(LOGPIXELSX), 600);
    ASSERT_EQ(dc.getDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    const int w = 300, h = 200;
    // 600 * 15 is computed first, then halved: 9000 / 2 = 4500 pixels, which is seven and a half
    // inches at 600 dpi.
    const int vx = dc.getDeviceCaps(LOGPIXELSX) * 15 / 2;
    // w / h is integer division, 300 / 200 = 1, so vy starts at 4500 and the isotropic step has to
    // shrink it.
    const int vy = (w / h) * vx;
    EXPECT_EQ(vx, 4500);
    // setMapMode returns the previous mode, and a new context starts in MM_TEXT.
    EXPECT_EQ(dc.setMapMode(MM_ISOTROPIC), MM_TEXT);
    dc.setWindowExt(w, h);
    dc.setViewportExt(vx, vy);
    // Units stay square: the taller-scaled axis is shrunk to 15 device pixels per unit.
    EXPECT_EQ(dc.getViewportExt(), (Size{4500, 3000}));
    EXPECT_EQ(dc.lpToDp(Point{300, 200}), (Point{4500, 3000}));
    EXPECT_EQ(dc.lpToDp(Point{1, 1}), (Point{15, 15}));
    EXPECT_EQ(dc.dpToLp(Point{4500, 3000}), (Point{300, 200}));
    // Drawing lands on the mapped pixels.
    dc.fillRect({10, 10, 20, 20}, Brush(0x0000FF));
    EXPECT_EQ(fromPixel(page.pixel(150, 150)), 0x0000FFu);
    EXPECT_EQ(fromPixel(page.pixel(299, 299)), 0x0000FFu);
    EXPECT_EQ(fromPixel(page.pixel(300, 300)), 0x000000u);
    // Returning to MM_TEXT reports the isotropic mode and brings back the identity mapping.
    EXPECT_EQ(dc.setMapMode(MM_TEXT), MM_ISOTROPIC);
    EXPECT_EQ(dc.lpToDp(Point{300, 200}), (Point{300, 200}));
}

TEST(DcMapping, AnisotropicScalesEachAxisAndRounds)
{
    Canvas c(100, 100);
    c.dc.setMapMode(MM_ANISOTROPIC);
    c.dc.setWindowExt(3, 2);
    // A negative viewport y extent flips the y axis, and the viewport origin puts logical y = 0 at
    // device row 50.
    c.dc.setViewportExt(10, -10);
    c.dc.setViewportOrg(0, 50);
    EXPECT_EQ(c.dc.getViewportExt(), (Size{10, -10})); // no isotropic adjustment
    EXPECT_EQ(c.dc.lpToDp(Point{1, 1}), (Point{3, 45}));   // 3.33 -> 3, 50 - 5
    EXPECT_EQ(c.dc.lpToDp(Point{2, -1}), (Point{7, 55}));  // 6.67 -> 7
    // The reverse mapping gives x = 7 * 3 / 10 = 2.1, which becomes 2, and y = (55 - 50) * 2 / -10
    // = -1.
    EXPECT_EQ(c.dc.dpToLp(Point{7, 55}), (Point{2, -1}));
    c.dc.setWindowOrg(3, 0);
    // The window origin is subtracted before scaling, so logical x = 3 now lands on the viewport
    // origin.
    EXPECT_EQ(c.dc.lpToDp(Point{3, 0}), (Point{0, 50}));
}

TEST(DcMapping, ExtentsIgnoredInTextMode)
{
    Canvas c(10, 10);
    c.dc.setWindowExt(5, 5);
    c.dc.setViewportExt(50, 50);
    // In MM_TEXT the extent setters have no effect and both extents stay 1×1.
    EXPECT_EQ(c.dc.getWindowExt(), (Size{1, 1}));
    EXPECT_EQ(c.dc.lpToDp(Point{2, 3}), (Point{2, 3}));
    // An unknown mode is rejected with 0.
    EXPECT_EQ(c.dc.setMapMode(42), 0);
}

TEST(DcState, SaveAndRestoreWithAbsoluteAndRelativeLevels)
{
    Canvas c(10, 10);
    c.dc.setTextColor(1);
    // saveDC returns the new stack depth, starting at 1.
    EXPECT_EQ(c.dc.saveDC(), 1);
    c.dc.setTextColor(2);
    EXPECT_EQ(c.dc.saveDC(), 2);
    c.dc.setTextColor(3);
    EXPECT_EQ(c.dc.saveDC(), 3);
    c.dc.setTextColor(4);
    // A relative level of -1 restores the most recent save and pops it.
    EXPECT_TRUE(c.dc.restoreDC(-1));
    EXPECT_EQ(c.dc.getTextColor(), 3u);
    EXPECT_TRUE(c.dc.restoreDC(1)); // pops everything above and including save 1
    EXPECT_EQ(c.dc.getTextColor(), 1u);
    // The stack is now empty, so absolute, relative and zero levels all fail.
    EXPECT_FALSE(c.dc.restoreDC(1));
    EXPECT_FALSE(c.dc.restoreDC(-1));
    EXPECT_FALSE(c.dc.restoreDC(0));
}

TEST(DcState, RestoreBringsBackObjectsMappingAndClip)
{
    Canvas c(20, 20);
    const Pen red(PS_SOLID, 1, 0x0000FF);
    const int level = c.dc.saveDC();
    c.dc.selectObject(red);
    c.dc.setMapMode(MM_ANISOTROPIC);
    c.dc.intersectClipRect({0, 0, 5, 5});
    // One restore undoes the pen, the mapping mode and the clip all together.
    c.dc.restoreDC(level);
    EXPECT_EQ(c.dc.getMapMode(), MM_TEXT);
    EXPECT_FALSE(c.dc.currentPen().sameObject(red));
    Rect box;
    // With no program clip, the clip box is the whole 20×20 surface.
    EXPECT_EQ(c.dc.getClipBox(box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{0, 0, 20, 20}));
}

TEST(DcState, SelectGuardPutsTheOldObjectBackAndKeepsItsOwnCopy)
{
    Canvas c(10, 10);
    const Pen before = c.dc.currentPen();
    {
        auto g = c.dc.select(Pen(PS_SOLID, 1, 0x00FF00)); // the temporary dies here; the Dc keeps it
        EXPECT_EQ(c.dc.currentPen().color(), 0x00FF00u);
        c.dc.moveTo(0, 0);
        c.dc.lineTo(5, 0);
        // Pixel 4 lies on the line drawn with the guarded pen.
        EXPECT_EQ(c.at(4, 0), 0x00FF00u);
    }
    // When the guard is destroyed at the end of the block, it puts back the pen that was current
    // before.
    EXPECT_TRUE(c.dc.currentPen().sameObject(before));
}

TEST(DcState, ModeSettersRejectUnknownValues)
{
    Canvas c(4, 4);
    // Defaults are R2_COPYPEN, OPAQUE, BLACKONWHITE and ALTERNATE; a rejected value returns 0 and
    // leaves the mode as it was.
    EXPECT_EQ(c.dc.setROP2(R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(c.dc.setROP2(17), 0);
    EXPECT_EQ(c.dc.getROP2(), R2_XORPEN);
    EXPECT_EQ(c.dc.setBkMode(TRANSPARENT), OPAQUE);
    EXPECT_EQ(c.dc.setBkMode(3), 0);
    EXPECT_EQ(c.dc.setStretchBltMode(COLORONCOLOR), BLACKONWHITE);
    EXPECT_EQ(c.dc.setPolyFillMode(WINDING), ALTERNATE);
}

TEST(DcClip, ProgramClipCannotEscapeTheBaseClipOfAChildWindow)
{
    // A child window at (10, 10) of a 40×40 top-level surface, visible only where its parent
    // lets it be: x in [10, 20).
    Surface top(40, 40, toPixel(test::kWhite));
    DcOptions child;
    child.origin = {10, 10};
    // The base clip is given in surface coordinates, while origin moves the child's own coordinate
    // system.
    child.baseClip = Region(Rect{10, 10, 20, 30});
    Dc dc(top, child);
    Region wide(Rect{-100, -100, 100, 100});
    // Even a program clip larger than everything is still intersected with the base clip.
    dc.selectClipRgn(wide);
    dc.fillRect({0, 0, 40, 40}, Brush(0));
    EXPECT_EQ(fromPixel(top.pixel(10, 10)), 0u);
    EXPECT_EQ(fromPixel(top.pixel(19, 29)), 0u);
    EXPECT_EQ(fromPixel(top.pixel(20, 10)), test::kWhite);
    EXPECT_EQ(fromPixel(top.pixel(9, 10)), test::kWhite);
    EXPECT_EQ(fromPixel(top.pixel(10, 30)), test::kWhite);
    Rect box;
    EXPECT_EQ(dc.getClipBox(box), SIMPLEREGION);
    // Base clip {10,10,20,30} minus origin (10,10) gives {0,0,10,20}.
    EXPECT_EQ(box, (Rect{0, 0, 10, 20})); // in the child's own coordinates
    EXPECT_EQ(dc.getPixel(0, 0), 0u);
    // Child x = 10 is surface x = 20, outside the clip, so getPixel reports CLR_INVALID.
    EXPECT_EQ(dc.getPixel(10, 0), CLR_INVALID);
}

TEST(DcClip, IntersectExcludeAndSelectNull)
{
    Canvas c(10, 10);
    c.dc.intersectClipRect({2, 2, 8, 8});
    // The return value gives the region's shape; cutting a hole makes it complex.
    EXPECT_EQ(c.dc.excludeClipRect({4, 4, 6, 6}), COMPLEXREGION);
    c.dc.fillRect({0, 0, 10, 10}, Brush(0));
    EXPECT_EQ(c.picture(), test::rows({
                               "..........",
                               "..........",
                               "..######..",
                               "..######..",
                               "..##..##..",
                               "..##..##..",
                               "..######..",
                               "..######..",
                               "..........",
                               "..........",
                           }));
    Region r;
    // getClipRgn returns 1 while a program clip exists and 0 after selecting null.
    EXPECT_EQ(c.dc.getClipRgn(r), 1);
    EXPECT_FALSE(r.contains({5, 5}));
    EXPECT_TRUE(c.dc.ptVisible({2, 2}));
    EXPECT_FALSE(c.dc.ptVisible({5, 5}));
    EXPECT_TRUE(c.dc.rectVisible({0, 0, 3, 3}));
    // Right and bottom edges are exclusive, so {0,0,2,2} stops short of the clip at (2,2), while
    // {0,0,3,3} covers that pixel.
    EXPECT_FALSE(c.dc.rectVisible({0, 0, 2, 2}));
    c.dc.selectClipRgn(nullptr);
    EXPECT_EQ(c.dc.getClipRgn(r), 0);
    EXPECT_TRUE(c.dc.ptVisible({5, 5}));
    // Excluding with no clip yet starts from everything.
    c.dc.excludeClipRect({0, 0, 5, 10});
    EXPECT_FALSE(c.dc.ptVisible({4, 0}));
    EXPECT_TRUE(c.dc.ptVisible({5, 0}));
}

TEST(DcClip, OffsetClipRegionMovesTheProgramClip)
{
    Canvas c(10, 10);
    c.dc.intersectClipRect({0, 0, 2, 2});
    // The clip {0,0,2,2} becomes {3,4,5,6}, so (5,6) lies just outside it.
    c.dc.offsetClipRgn(3, 4);
    EXPECT_FALSE(c.dc.ptVisible({0, 0}));
    EXPECT_TRUE(c.dc.ptVisible({3, 4}));
    EXPECT_TRUE(c.dc.ptVisible({4, 5}));
    EXPECT_FALSE(c.dc.ptVisible({5, 6}));
}

TEST(DcDevice, CapsOfDisplayMemoryAndMonochromeContexts)
{
    Canvas c(64, 48);
    EXPECT_EQ(c.dc.getDeviceCaps(LOGPIXELSX), 96);
    EXPECT_EQ(c.dc.getDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(c.dc.getDeviceCaps(HORZRES), 64);
    EXPECT_EQ(c.dc.getDeviceCaps(VERTRES), 48);
    EXPECT_EQ(c.dc.getDeviceCaps(BITSPIXEL), 32);
    EXPECT_EQ(c.dc.getDeviceCaps(PLANES), 1);
    EXPECT_EQ(c.dc.getDeviceCaps(NUMCOLORS), -1);
    EXPECT_EQ(c.dc.getDeviceCaps(TECHNOLOGY), DT_RASDISPLAY);
    EXPECT_TRUE(c.dc.getDeviceCaps(RASTERCAPS) & RC_BITBLT);
    EXPECT_TRUE(c.dc.getDeviceCaps(RASTERCAPS) & RC_STRETCHDIB);
    // A memory context made from the display starts with a 1×1 monochrome bitmap, as the BITSPIXEL
    // check shows.
    Dc mem = Dc::createCompatible(&c.dc);
    EXPECT_TRUE(mem.isMemoryDc());
    EXPECT_EQ(mem.getDeviceCaps(BITSPIXEL), 1); // the initial 1×1 monochrome bitmap
    auto g = mem.select(Bitmap(8, 8));
    EXPECT_EQ(mem.getDeviceCaps(BITSPIXEL), 32);
    EXPECT_EQ(mem.getDeviceCaps(HORZRES), 8);
    // A fresh memory context makes monochrome compatible bitmaps, while the display context makes
    // 32-bit ones.
    EXPECT_TRUE(Dc::createCompatible().createCompatibleBitmap(3, 3).isMonochrome());
    EXPECT_EQ(c.dc.createCompatibleBitmap(3, 2).bitCount(), 32);
    EXPECT_EQ(mem.createCompatibleBitmap(3, 2).size(), (Size{3, 2}));
    // Only memory contexts take bitmaps.
    EXPECT_TRUE(c.dc.selectObject(Bitmap(4, 4)).isNull());
}

TEST(SysColors, ClassicSchemeAndOleTranslation)
{
    // Start from the classic scheme, since system colours are shared global state.
    resetSysColors();
    struct Case {
        int index;
        COLORREF color;
    };
    const Case cases[] = {
        {COLOR_BTNFACE, 0xC0C0C0},   {COLOR_WINDOW, 0xFFFFFF},     {COLOR_WINDOWTEXT, 0},
        {COLOR_BTNSHADOW, 0x808080}, {COLOR_BTNHIGHLIGHT, 0xFFFFFF}, {COLOR_WINDOWFRAME, 0},
        {COLOR_HIGHLIGHT, 0x800000}, {COLOR_HIGHLIGHTTEXT, 0xFFFFFF}, {COLOR_GRAYTEXT, 0x808080},
        {COLOR_INFOBK, 0xE1FFFF},    {COLOR_INFOTEXT, 0},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(sysColor(k.index), k.color) << k.index;
        // A value with 0x80000000 set names a system colour by index, and translateColor returns
        // that colour's current value.
        EXPECT_EQ(translateColor(0x80000000u + static_cast<DWORD>(k.index)), k.color) << k.index;
    }
    // Without the high bit, the value passes through unchanged.
    EXPECT_EQ(translateColor(0x00123456), 0x123456u);
    // Indices out of range yield 0.
    EXPECT_EQ(sysColor(-1), 0u);
    EXPECT_EQ(sysColor(400), 0u);
    setSysColor(COLOR_BTNFACE, 0x112233);
    // 0x8000000F is COLOR_BTNFACE's index with the high bit set, so it follows the colour set just
    // above.
    EXPECT_EQ(translateColor(0x8000000F), 0x112233u);
    // Restore the defaults so later tests see the classic scheme.
    resetSysColors();
    // A system colour passed straight to a drawing call is drawn in its current value.
    Canvas c(2, 2);
    // Index 16 here is COLOR_BTNSHADOW, which resolves to 0x808080 when the brush fills.
    c.dc.fillRect({0, 0, 2, 2}, Brush(0x80000010));
    EXPECT_EQ(c.at(1, 1), 0x808080u);
}

} // namespace
} // namespace plat

namespace plat {
namespace {

TEST(DcMapping, MetricAndEnglishModesMapInchesWithYUp)
{
    struct Case {
        int mode;
        int unitsPerInch;
    };
    // Each of these modes has y growing upward, so one inch at negative y maps to positive device
    // y.
    for (const Case k : {Case{MM_LOMETRIC, 254}, Case{MM_HIMETRIC, 2540}, Case{MM_LOENGLISH, 100}, Case{MM_HIENGLISH, 1000}, Case{MM_TWIPS, 1440}}) {
        test::Canvas c(200, 200);
        c.dc.setMapMode(k.mode);
        // At 96 dpi, one inch is 96 device pixels.
        EXPECT_EQ(c.dc.lpToDp(Point{k.unitsPerInch, -k.unitsPerInch}), (Point{96, 96})) << k.mode;
        c.dc.setWindowExt(1, 1); // fixed extents: ignored
        EXPECT_EQ(c.dc.lpToDp(Point{k.unitsPerInch, 0}), (Point{96, 0})) << k.mode;
    }
}

TEST(DcPalette, SelectedAndRealisedWithoutChangingColours)
{
    test::Canvas c(2, 1);
    const PaletteEntry entries[] = {{255, 0, 0, 0}, {0, 0, 255, 0}, {10, 10, 10, 0}};
    const Palette pal(entries);
    // nearestIndex picks the closest entry: (250,5,5) goes to red at index 0, and black goes to
    // (10,10,10) at index 2.
    EXPECT_EQ(pal.nearestIndex(RGB(250, 5, 5)), 0u);
    EXPECT_EQ(pal.nearestIndex(RGB(0, 0, 0)), 2u);
    const Palette old = c.dc.selectPalette(pal);
    // The palette returned is the previous default, which has 20 entries.
    EXPECT_EQ(old.entries().size(), 20u); // the default palette
    // On this true-colour surface, realizing the palette reports 0.
    EXPECT_EQ(c.dc.realizePalette(), 0u);
    EXPECT_TRUE(c.dc.currentPalette().sameObject(pal));
    c.dc.setPixel(0, 0, RGB(1, 2, 3)); // true colour: no snapping to palette entries
    EXPECT_EQ(c.dc.getPixel(0, 0), RGB(1, 2, 3));
}

} // namespace
} // namespace plat

namespace plat {
namespace {

TEST(DcMemory, MovedContextKeepsDrawingIntoItsBitmapWhichItKeepsAlive)
{
    Bitmap shared(4, 4);
    // The lambda builds the context and moves it out, so the later drawing goes through the moved
    // object.
    Dc moved = [&] {
        Dc mem = Dc::createCompatible();
        // Selecting shared replaces this bitmap, which only the context held.
        mem.selectObject(Bitmap(4, 4)); // the only handle to this bitmap is the context's
        mem.selectObject(shared);
        return mem;
    }();
    moved.fillRect({1, 1, 3, 3}, Brush(0x00FF00));
    EXPECT_EQ(fromPixel(shared.surface().pixel(1, 1)), 0x00FF00u);
    // The fill's bottom-right edge is exclusive, so (3,3) keeps its initial 0.
    EXPECT_EQ(fromPixel(shared.surface().pixel(3, 3)), 0u);
    Dc other = Dc::createCompatible();
    {
        Bitmap temporary(2, 2);
        // temporary's handle dies with the block, but the context keeps the bitmap alive, so the
        // writes below still land in a 2-pixel-wide bitmap.
        other.selectObject(temporary);
    }
    other.setPixel(1, 1, 0x0000FF);
    EXPECT_EQ(other.getPixel(1, 1), 0x0000FFu);
    EXPECT_EQ(other.currentBitmap().width(), 2);
}

TEST(DcDevice, MovingTheDeviceOriginMovesTheProgramClipWithIt)
{
    Surface top(20, 10, toPixel(test::kWhite));
    DcOptions child;
    child.origin = {0, 0};
    Dc dc(top, child);
    dc.intersectClipRect({0, 0, 3, 3});
    // The program clip {0,0,3,3} was set before the origin moved, and it follows the origin to
    // surface {10,5,13,8}.
    dc.setDeviceOrigin({10, 5});
    dc.setBaseClip(Region(Rect{10, 5, 20, 10}));
    dc.fillRect({0, 0, 20, 20}, Brush(0));
    EXPECT_EQ(fromPixel(top.pixel(10, 5)), 0u);
    EXPECT_EQ(fromPixel(top.pixel(12, 7)), 0u);
    // x = 13 is outside the moved clip.
    EXPECT_EQ(fromPixel(top.pixel(13, 7)), test::kWhite);
    // (0,0) lies outside the base clip.
    EXPECT_EQ(fromPixel(top.pixel(0, 0)), test::kWhite);
    dc.setBaseClip(std::nullopt); // the whole surface again
    dc.selectClipRgn(nullptr);
    // Logical (-10,-5) plus origin (10,5) is surface (0,0).
    dc.fillRect({-10, -5, -9, -4}, Brush(0));
    EXPECT_EQ(fromPixel(top.pixel(0, 0)), 0u);
}

} // namespace
} // namespace plat
