/*
 * Pins down drawFrame3D pixel by pixel on small canvases. Each test draws a frame whose light,
 * shadow, fill and border are four distinct colours, then probes single pixels and the returned
 * interior. Cases cover every bevel style, single and rounded borders, fill switched off, negative
 * and oversized bevels, system colour indices and a tiled picture. The C entry points are checked
 * too, including the window resize done for auto-sizing.
 */
#include "runtime/frame3d.h"
#include "runtime/zb32r60.h"

#include "platform/gfx/pen.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

#include "pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using plat::COLORREF;
using plat::RGB;
using rt::test::Canvas;
using rt::test::kBack;

// The four colours differ from each other and from the canvas background, so a probed pixel shows
// which part of the frame painted it.
constexpr COLORREF L = RGB(200, 0, 0);
constexpr COLORREF S = RGB(0, 0, 200);
constexpr COLORREF F = RGB(0, 200, 0);
constexpr COLORREF B = RGB(200, 200, 0);
constexpr COLORREF G = kBack;

// Only bevel width and style vary. Border, fill, picture and wallpaper keep Frame3D's defaults
// unless a test sets them.
rt::Frame3D frame(int bevel, int style)
{
    rt::Frame3D f;
    f.bevelSize = bevel;
    f.bevelStyle = style;
    f.lightColor = L;
    f.shadowColor = S;
    f.fillColor = F;
    f.borderColor = B;
    return f;
}

struct Probe {
    int x;
    int y;
    COLORREF color;
};

struct BevelCase {
    const char* name;
    int style;
    std::vector<Probe> probes;
};

// Bevel 2 on the 10 × 10 face {2,2,12,12}: the interior is {4,4,10,10}.
const std::vector<BevelCase> kBevels = {
    {"lowered", rt::kBevelLowered,
     {{2, 2, S}, {3, 3, S}, {10, 2, S}, {11, 2, L}, {2, 10, S}, {2, 11, L}, {11, 11, L}, {10, 10, L},
      {3, 10, L}, {10, 3, L}, {4, 4, F}, {9, 9, F}, {1, 1, G}, {12, 12, G}}},
    {"raised", rt::kBevelRaised,
     {{2, 2, L}, {3, 3, L}, {10, 2, L}, {11, 2, S}, {2, 11, S}, {11, 11, S}, {10, 10, S}, {4, 4, F}}},
    {"chiseled", rt::kBevelChiseled,
     {{2, 2, S}, {11, 11, L}, {11, 2, L}, {3, 3, L}, {10, 10, S}, {10, 3, S}, {4, 4, F}}},
    {"shadowed right", rt::kBevelShadowedRight,
     {{2, 2, L}, {9, 3, L}, {10, 2, G}, {11, 3, G}, {2, 9, L}, {2, 11, G}, {3, 10, G}, {11, 4, S},
      {11, 11, S}, {4, 11, S}, {9, 10, S}, {4, 4, F}, {9, 9, F}}},
    {"shadowed left", rt::kBevelShadowedLeft,
     {{2, 2, G}, {3, 3, G}, {4, 2, L}, {11, 2, L}, {11, 9, L}, {11, 11, G}, {10, 10, G}, {2, 4, S},
      {2, 11, S}, {9, 11, S}, {4, 10, S}, {4, 4, F}, {9, 9, F}}},
};

// In the lowered case, light and shadow meet on a diagonal at the top-right and bottom-left
// corners. Row 2 is shadow up to x = 10 and light at 11, while row 3 is light from x = 10. In the
// shadowed styles the opposite corners stay background, like a drop shadow offset by the bevel.
TEST(Frame3D, EachBevelStylePlacesLightAndShadowOnExactPixels)
{
    for (const auto& c : kBevels) {
        Canvas canvas(14, 14);
        // The bevel takes 2 from each side, so the face {2, 2, 12, 12} leaves {4, 4, 10, 10} for
        // every style.
        const plat::Rect interior = rt::drawFrame3D(canvas.dc, {2, 2, 12, 12}, frame(2, c.style));
        EXPECT_EQ(interior, (plat::Rect{4, 4, 10, 10})) << c.name;
        for (const auto& p : c.probes) {
            EXPECT_EQ(canvas.at(p.x, p.y), p.color) << c.name << " at " << p.x << "," << p.y;
        }
    }
}

TEST(Frame3D, BorderLinesSitOutsideTheBevel)
{
    // The border takes the outermost width pixels and the 1-pixel bevel the next ring. For width 2
    // the interior is {3, 3, 9, 9}, and (2, 2) is the first shadow pixel.
    for (int width : {1, 2}) {
        Canvas canvas(12, 12);
        auto f = frame(1, rt::kBevelLowered);
        f.borderStyle = rt::kBorderSingle;
        f.borderWidth = width;
        const plat::Rect interior = rt::drawFrame3D(canvas.dc, {0, 0, 12, 12}, f);
        EXPECT_EQ(interior, (plat::Rect{width + 1, width + 1, 11 - width, 11 - width}));
        for (int i = 0; i < width; ++i) {
            EXPECT_EQ(canvas.at(i, 6), B);
            EXPECT_EQ(canvas.at(11 - i, 6), B);
            EXPECT_EQ(canvas.at(6, 11 - i), B);
        }
        EXPECT_EQ(canvas.at(width, width), S);
        EXPECT_EQ(canvas.at(11 - width, 11 - width), L);
        EXPECT_EQ(canvas.at(width + 1, width + 1), F);
    }
    // A width without a border style draws no border and keeps the face.
    Canvas canvas(8, 8);
    auto f = frame(0, rt::kBevelLowered);
    f.borderWidth = 1;
    EXPECT_EQ(rt::drawFrame3D(canvas.dc, {0, 0, 8, 8}, f), (plat::Rect{0, 0, 8, 8}));
    EXPECT_EQ(canvas.at(0, 0), F);
}

TEST(Frame3D, RoundedCornersLeaveTheOutsideOfTheCurveUntouched)
{
    Canvas canvas(16, 16);
    auto f = frame(1, rt::kBevelRaised);
    f.borderStyle = rt::kBorderRounded;
    f.borderWidth = 1;
    const plat::Rect interior = rt::drawFrame3D(canvas.dc, {0, 0, 16, 16}, f);
    // A 1-pixel border plus a 1-pixel bevel leaves 2 pixels per side, just as a square border
    // does.
    EXPECT_EQ(interior, (plat::Rect{2, 2, 14, 14}));
    // These pixels lie outside the rounded border's curve, so nothing may paint them. The edge
    // midpoints must carry the border colour.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {0, 1}, {15, 0}, {0, 15}, {15, 15}, {14, 15}}) {
        EXPECT_EQ(canvas.at(x, y), G) << x << "," << y;
    }
    for (auto [x, y] : std::vector<std::pair<int, int>>{{8, 0}, {0, 8}, {15, 8}, {8, 15}}) {
        EXPECT_EQ(canvas.at(x, y), B) << x << "," << y;
    }
    EXPECT_EQ(canvas.at(8, 1), L);
    EXPECT_EQ(canvas.at(8, 14), S);
    EXPECT_EQ(canvas.at(8, 8), F);

    // The whole outline of the round rectangle survives: the bevel and the fill never cover it.
    Canvas outline(16, 16);
    {
        // A reference round rectangle with the same corner diameter, drawn with a hollow brush so
        // that only its outline becomes B.
        auto pen = outline.dc.select(plat::Pen(plat::PS_SOLID, 1, B));
        auto brush = outline.dc.select(plat::Brush::null());
        outline.dc.roundRect({0, 0, 16, 16}, {rt::kRoundCornerDiameter, rt::kRoundCornerDiameter});
    }
    int outlinePixels = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (outline.at(x, y) != B) continue;
            ++outlinePixels;
            EXPECT_EQ(canvas.at(x, y), B) << x << "," << y;
        }
    }
    // Guards against the reference drawing nothing, which would let the loop above pass vacuously.
    EXPECT_GT(outlinePixels, 40);
}

TEST(Frame3D, FillFlagZeroLeavesTheBackground)
{
    Canvas canvas(10, 10);
    auto f = frame(1, rt::kBevelLowered);
    f.fill = false;
    rt::drawFrame3D(canvas.dc, {0, 0, 10, 10}, f);
    // With fill off, only the 1-pixel bevel ring is painted, and all 64 inner pixels keep the
    // background.
    EXPECT_EQ(canvas.at(0, 0), S);
    EXPECT_EQ(canvas.at(9, 9), L);
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 9; ++x) EXPECT_EQ(canvas.at(x, y), G);
}

TEST(Frame3D, NegativeBevelPlusBorderDrawsAPlainFace)
{
    struct Case {
        int bevel;
        int border;
        plat::Rect interior;
        COLORREF corner;
    };
    const Case cases[] = {
        {-3, 1, {0, 0, 10, 10}, F}, // sum below 0: no border, no bevel
        {-1, 1, {1, 1, 9, 9}, B},   // sum 0: the border stays, the bevel counts as 0
        {0, 0, {0, 0, 10, 10}, F},  // nothing at all: the whole face is filled
    };
    for (const auto& c : cases) {
        Canvas canvas(10, 10);
        auto f = frame(c.bevel, rt::kBevelRaised);
        f.borderStyle = rt::kBorderSingle;
        f.borderWidth = c.border;
        EXPECT_EQ(rt::drawFrame3D(canvas.dc, {0, 0, 10, 10}, f), c.interior) << c.bevel << "+" << c.border;
        EXPECT_EQ(canvas.at(0, 0), c.corner);
        EXPECT_EQ(canvas.at(5, 5), F);
    }
}

TEST(Frame3D, ABevelWiderThanTheFaceStaysInside)
{
    Canvas canvas(12, 12);
    // The face is 6 × 8 and the bevel is 50. The interior collapses to an empty rectangle within
    // the face's horizontal span, and pixels just outside the face stay untouched.
    const plat::Rect interior = rt::drawFrame3D(canvas.dc, {2, 2, 8, 10}, frame(50, rt::kBevelLowered));
    EXPECT_TRUE(interior.isEmpty());
    EXPECT_GE(interior.left, 2);
    EXPECT_LE(interior.right, 8);
    EXPECT_EQ(canvas.at(1, 1), G);
    EXPECT_EQ(canvas.at(8, 10), G);
}

TEST(Frame3D, SystemColoursAreDrawnInTheCurrentScheme)
{
    // This changes a global colour table, and resetSysColors at the end restores it for later
    // tests. EXPECT failures do not stop the test before that line.
    plat::setSysColor(plat::COLOR_BTNFACE, RGB(1, 2, 3));
    Canvas canvas(6, 6);
    auto f = frame(1, rt::kBevelLowered);
    // Values with the high bit set name system colours. 0x8000000F resolves to the button face set
    // above and 0x80000010 to the button shadow, while a plain RGB value passes through
    // TranslateColor3D unchanged.
    f.fillColor = 0x8000000F;
    f.shadowColor = 0x80000010;
    rt::drawFrame3D(canvas.dc, {0, 0, 6, 6}, f);
    EXPECT_EQ(canvas.at(3, 3), RGB(1, 2, 3));
    EXPECT_EQ(canvas.at(0, 0), plat::sysColor(plat::COLOR_BTNSHADOW));
    EXPECT_EQ(::TranslateColor3D(0x8000000F), RGB(1, 2, 3));
    EXPECT_EQ(::TranslateColor3D(0x00123456), 0x00123456u);
    plat::resetSysColors();
}

TEST(Frame3D, TheCEntryShrinksTheRectangle)
{
    Canvas canvas(12, 12);
    plat::Rect r{0, 0, 12, 12};
    // These arguments give a 1-pixel border around a 2-pixel raised bevel: border at (0, 0), light
    // at (1, 1) and shadow at (10, 10). The rectangle passed by pointer is shrunk in place from
    // {0, 0, 12, 12} to {3, 3, 9, 9}, and the call returns 1.
    EXPECT_EQ(::DrawFrame3D(0, &canvas.dc, 2, 1, 1, 1, 0, -1, S, L, F, B, nullptr, 0, 1, 0, 0, 0, &r), 1);
    EXPECT_EQ(r, (plat::Rect{3, 3, 9, 9}));
    EXPECT_EQ(canvas.at(0, 0), B);
    EXPECT_EQ(canvas.at(1, 1), L);
    EXPECT_EQ(canvas.at(10, 10), S);
    EXPECT_EQ(canvas.at(3, 3), F);
    EXPECT_EQ(::DrawFrame3D(0, nullptr, 2, 1, 1, 1, 0, -1, S, L, F, B, nullptr, 0, 1, 0, 0, 0, &r), 0);
}

TEST(Frame3D, APictureCoversTheInteriorWithItsWallpaperMode)
{
    plat::Bitmap tile(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) tile.surface().setPixel(x, y, plat::toPixel(RGB(100 + x, 100 + y, 0)));
    Canvas canvas(10, 10);
    auto f = frame(1, rt::kBevelLowered);
    f.picture = &tile;
    // Tiles start at the interior's top-left, {1, 1}. (4, 2) is at offset (3, 1) and takes tile
    // pixel (1, 1), as does (8, 8) at offset (7, 7). The bevel pixel at (9, 9) is not covered.
    f.wallpaper = rt::kWallpaperReplicate;
    rt::drawFrame3D(canvas.dc, {0, 0, 10, 10}, f);
    EXPECT_EQ(canvas.at(1, 1), RGB(100, 100, 0));
    EXPECT_EQ(canvas.at(4, 2), RGB(101, 101, 0));
    EXPECT_EQ(canvas.at(8, 8), RGB(101, 101, 0));
    EXPECT_EQ(canvas.at(9, 9), L);
}

} // namespace

namespace {

plat::LRESULT plainProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l)
{
    return plat::defWindowProc(h, m, w, l);
}

TEST(Frame3D, AutoSizeResizesTheWindowSoTheInteriorFitsThePicture)
{
    // The final 0 keeps any backend already chosen in the environment.
    setenv("QUILLON_BACKEND", "headless", 0);
    plat::WNDCLASS wc;
    wc.lpfnWndProc = plainProc;
    wc.lpszClassName = "Frame3DAutoSize";
    plat::registerClass(wc);
    const plat::HWND top = plat::createWindowEx(0, "Frame3DAutoSize", "", plat::WS_OVERLAPPEDWINDOW, 0, 0, 200, 150, 0);
    // With WS_BORDER the window and client rectangles differ, so the checks below read the client
    // size.
    const plat::HWND child = plat::createWindowEx(0, "Frame3DAutoSize", "", plat::WS_CHILD | plat::WS_BORDER, 5, 6, 40, 30, top);
    ASSERT_NE(child, 0u);
    plat::Rect before;
    plat::getWindowRect(child, before);

    plat::Bitmap picture(3, 2);
    Canvas canvas(40, 30);
    plat::Rect client;
    plat::getClientRect(child, client);
    // Bevel 1 around a stretched picture: the client must become 3 + 2 by 2 + 2.
    ::DrawFrame3D(child, &canvas.dc, 1, 0, 0, 0, 3, -1, S, L, F, B, &picture, 1, 1, rt::kWallpaperStretch, 0, 0, &client);
    plat::getClientRect(child, client);
    EXPECT_EQ(client.size(), (plat::Size{5, 4}));
    plat::Rect after;
    plat::getWindowRect(child, after);
    EXPECT_EQ(after.topLeft(), before.topLeft()) << "the position is kept";

    // An inner face never resizes the window.
    plat::Rect face{0, 0, 30, 30};
    ::DrawFrame3D(child, &canvas.dc, 1, 0, 0, 0, 3, -1, S, L, F, B, &picture, 1, 1, rt::kWallpaperStretch, 0, -1, &face);
    plat::getClientRect(child, client);
    // The second call passes -1 where the first passed 0, with a 30 × 30 face instead of the
    // client rectangle, and it leaves the 5 × 4 client as it was.
    EXPECT_EQ(client.size(), (plat::Size{5, 4}));
    plat::destroyWindow(top);
}

} // namespace
