// The dice control's built-in faces: each region the control recolours is closed, so a fill from
// one seed reaches no other seed and no corner; and the recolouring pass on a composed face.

#include "controls/dice/dice_ctrl.h"

#include "platform/gfx/brush.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/picture.h"
#include "platform/gfx/surface.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace plat;

namespace {

std::string facePath(int n)
{
    const char* root = std::getenv("QUILLON_SOURCE_DIR");
    return std::string(root ? root : "../../..") + "/controls/dice/res/bitmap" + std::to_string(kvdice::kFirstFaceBitmap + n - 1) + ".bmp";
}

// Face n drawn 1:1 onto a fresh 64 x 64 surface.
struct FaceCanvas {
    Surface surface{kvdice::kImageSize, kvdice::kImageSize};
    Dc dc{surface};
    explicit FaceCanvas(int n)
    {
        const Picture face = Picture::loadFile(facePath(n));
        EXPECT_EQ(face.pixelSize(), (Size{kvdice::kImageSize, kvdice::kImageSize})) << "face " << n;
        dc.bitBlt(0, 0, kvdice::kImageSize, kvdice::kImageSize, nullptr, 0, 0, WHITENESS);
        Dc src = Dc::createCompatible(nullptr);
        auto sel = src.select(face.bitmap());
        dc.bitBlt(0, 0, kvdice::kImageSize, kvdice::kImageSize, src, 0, 0, SRCCOPY);
    }
    COLORREF at(Point p) const { return dc.getPixel(p.x, p.y); }
};

constexpr COLORREF kMark = RGB(1, 2, 3);

TEST(DiceFaces, EachSeedFillsOnlyItsOwnRegion)
{
    std::vector<Point> seeds{kvdice::kTopSeed, kvdice::kLeftSeed, kvdice::kRightSeed};
    seeds.insert(seeds.end(), kvdice::kGroundSeeds.begin(), kvdice::kGroundSeeds.end());
    const Point corners[] = {{0, 0}, {63, 0}, {0, 63}, {63, 63}};
    for (int n = 1; n <= kvdice::kFaces; ++n) {
        for (std::size_t s = 0; s < 3; ++s) { // the three sides
            FaceCanvas canvas(n);
            auto guard = canvas.dc.select(Brush(kMark));
            ASSERT_TRUE(canvas.dc.floodFill(seeds[s].x, seeds[s].y, RGB(0, 0, 0))) << "face " << n << " seed " << s;
            for (std::size_t o = 0; o < seeds.size(); ++o) {
                if (o == s) continue;
                EXPECT_NE(canvas.at(seeds[o]), kMark) << "face " << n << ": the fill from seed " << s << " reached seed " << o;
            }
            for (const Point c : corners) EXPECT_NE(canvas.at(c), kMark) << "face " << n << " seed " << s << " reached a corner";
        }
        // The ground is one region around the die: from a corner it reaches the other ground seeds and
        // none of the sides.
        FaceCanvas canvas(n);
        auto guard = canvas.dc.select(Brush(kMark));
        ASSERT_TRUE(canvas.dc.floodFill(0, 0, RGB(0, 0, 0)));
        for (std::size_t o = 0; o < seeds.size(); ++o) EXPECT_EQ(canvas.at(seeds[o]) == kMark, o >= 3) << "face " << n << " seed " << o;
    }
}

TEST(DiceFaces, RecolorPassPaintsSidesAndGround)
{
    struct Case {
        kvdice::FaceColors colors;
        COLORREF top, left, right;
    };
    const Case cases[] = {
        {{RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0), RGB(9, 9, 9)}, RGB(255, 0, 0), RGB(0, 0, 255), RGB(0, 255, 0)},
        // A side colour of 0 leaves the side as drawn.
        {{0, RGB(0, 0, 255), 0, RGB(9, 9, 9)}, RGB(255, 255, 255), RGB(0, 0, 255), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        FaceCanvas canvas(4);
        kvdice::recolorFace(canvas.dc, c.colors);
        EXPECT_EQ(canvas.at(kvdice::kTopSeed), c.top);
        EXPECT_EQ(canvas.at(kvdice::kLeftSeed), c.left);
        EXPECT_EQ(canvas.at(kvdice::kRightSeed), c.right);
        for (const Point g : kvdice::kGroundSeeds) EXPECT_EQ(canvas.at(g), RGB(9, 9, 9));
    }
}

} // namespace
