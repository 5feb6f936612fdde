/*
 * Exercises CKvPictureHolder with a 3 × 2 FakePicture in which every pixel has its own colour, so
 * each probe tells which source pixel landed where. Render is checked for alignment, clipping to
 * the face and to an optional clip, tiling, stretching and raster operations. Mask is checked for
 * its transparent key, and a holder without a picture for its return values.
 */
#include "runtime/picture_holder.h"
#include "runtime/wallpaper.h"

#include "fake_picture.h"
#include "pixels.h"

#include <gtest/gtest.h>

namespace {

using plat::COLORREF;
using plat::RGB;
using rt::test::Canvas;
using rt::test::FakePicture;
using rt::test::kBack;

// Red follows x and green follows y, so every source pixel is distinct.
COLORREF px(int x, int y) { return RGB(static_cast<plat::BYTE>(10 + x), static_cast<plat::BYTE>(20 + y), 77); }
constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kFace = RGB(0, 0, 90);

// 3 × 2 pixels, each a colour of its own; (1, 0) optionally the transparent key.
rt::CKvPictureHolder holder(bool withKey = false)
{
    plat::Bitmap b(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) b.surface().setPixel(x, y, plat::toPixel(withKey && x == 1 && y == 0 ? kKey : px(x, y)));
    rt::CKvPictureHolder h;
    h.setPicture(FakePicture::make(b));
    return h;
}

TEST(PictureHolder, BitBltAlignsInBothDirections)
{
    // Face {1,1,9,7}: 8 × 6 for a 3 × 2 picture.
    const int xs[] = {1, 6, 3}; // left, right, centre
    const int ys[] = {1, 5, 3}; // top, bottom, centre
    for (int h = 0; h < 3; ++h) {
        for (int v = 0; v < 3; ++v) {
            Canvas canvas(10, 8);
            EXPECT_TRUE(holder().Render(canvas.dc, {1, 1, 9, 7}, rt::kWallpaperBitBlt, h, v, kFace, plat::SRCCOPY, nullptr));
            // Across the 8-pixel width, the picture sits at x = 1 (left), 9 − 3 = 6 (right) or 1 +
            // (8 − 3) / 2 = 3 (centre). Down the 6-pixel height it sits at y = 1, 7 − 2 = 5 or 1 +
            // (6 − 2) / 2 = 3.
            const int x = xs[h], y = ys[v];
            EXPECT_EQ(canvas.at(x, y), px(0, 0)) << h << "," << v;
            EXPECT_EQ(canvas.at(x + 2, y + 1), px(2, 1)) << h << "," << v;
            // The probed column is 8, or 1 when the picture is right-aligned, and the row is 6 or
            // 1 the same way. The picture never covers that pixel.
            EXPECT_EQ(canvas.at(h == 1 ? 1 : 8, v == 1 ? 1 : 6), kFace) << "background fills the rest";
            EXPECT_EQ(canvas.at(0, 0), kBack);
            EXPECT_EQ(canvas.at(9, 7), kBack);
        }
    }
}

TEST(PictureHolder, DrawingStaysInsideTheFaceAndTheClip)
{
    Canvas canvas(10, 8);
    // The picture is larger than the face: cut at the face's edge.
    holder().Render(canvas.dc, {2, 2, 4, 3}, rt::kWallpaperBitBlt, 0, 0, 0, plat::SRCCOPY, nullptr);
    EXPECT_EQ(canvas.at(3, 2), px(1, 0));
    EXPECT_EQ(canvas.at(4, 2), kBack);
    EXPECT_EQ(canvas.at(2, 3), kBack);

    // Tiles stop at the clip; background 0 fills nothing.
    Canvas tiled(10, 8);
    const plat::Rect clip{0, 0, 5, 8};
    // 3 × 2 tiles repeat from the face's top-left. (4, 3) is tile pixel (1, 1), and (3, 4) wraps
    // back to (0, 0). x = 5 lies beyond the clip and y = 5 beyond the face.
    holder().Render(tiled.dc, {0, 0, 8, 5}, rt::kWallpaperReplicate, 0, 0, 0, plat::SRCCOPY, &clip);
    EXPECT_EQ(tiled.at(3, 0), px(0, 0));
    EXPECT_EQ(tiled.at(4, 3), px(1, 1));
    EXPECT_EQ(tiled.at(3, 4), px(0, 0));
    EXPECT_EQ(tiled.at(5, 0), kBack);
    EXPECT_EQ(tiled.at(3, 5), kBack);
    // The context's own clip is back as it was.
    tiled.dc.setPixel(9, 7, kFace);
    EXPECT_EQ(tiled.at(9, 7), kFace);
}

TEST(PictureHolder, StretchFillsTheFaceAndOtherRopsCombine)
{
    Canvas canvas(8, 6);
    // A 6 × 4 face doubles the 3 × 2 picture, so (5, 3) comes from source pixel (2, 1).
    holder().Render(canvas.dc, {0, 0, 6, 4}, rt::kWallpaperStretch, 0, 0, 0, plat::SRCCOPY, nullptr);
    EXPECT_EQ(canvas.at(1, 1), px(0, 0));
    EXPECT_EQ(canvas.at(5, 3), px(2, 1));
    EXPECT_EQ(canvas.at(6, 3), kBack);

    Canvas inverted(8, 6);
    holder().Render(inverted.dc, {0, 0, 3, 2}, rt::kWallpaperStretch, 0, 0, 0, plat::SRCINVERT, nullptr);
    // A 3 × 2 face means no scaling, and SRCINVERT XORs each source pixel with the canvas
    // background.
    EXPECT_EQ(inverted.at(2, 1), px(2, 1) ^ kBack);
}

TEST(PictureHolder, MaskLeavesTheTransparentColourShowingThrough)
{
    Canvas canvas(8, 6);
    // At double size, the key pixel (1, 0) covers x 2–3 and y 0–1, and those pixels keep the
    // background.
    EXPECT_TRUE(holder(true).Mask(canvas.dc, {0, 0, 6, 4}, kKey, nullptr));
    EXPECT_EQ(canvas.at(0, 0), px(0, 0));
    EXPECT_EQ(canvas.at(2, 0), kBack);
    EXPECT_EQ(canvas.at(3, 1), kBack);
    EXPECT_EQ(canvas.at(4, 0), px(2, 0));
    EXPECT_EQ(canvas.at(3, 2), px(1, 1));
    EXPECT_EQ(canvas.at(6, 0), kBack);

    Canvas clipped(8, 6);
    const plat::Rect clip{0, 0, 2, 6};
    holder(true).Mask(clipped.dc, {0, 0, 6, 4}, kKey, &clip);
    EXPECT_EQ(clipped.at(1, 0), px(0, 0));
    // (4, 0) would show picture pixel (2, 0) but lies outside the clip.
    EXPECT_EQ(clipped.at(4, 0), kBack);
}

TEST(PictureHolder, ABlankHolderDrawsNoPicture)
{
    rt::CKvPictureHolder none;
    EXPECT_EQ(none.type(), plat::com::PICTYPE_UNINITIALIZED);
    Canvas canvas(4, 4);
    EXPECT_FALSE(none.Render(canvas.dc, {0, 0, 4, 4}, rt::kWallpaperStretch, 0, 0, kFace, plat::SRCCOPY, nullptr));
    EXPECT_EQ(canvas.at(2, 2), kFace) << "the background is still laid";
    none.createEmpty();
    EXPECT_EQ(none.type(), plat::com::PICTYPE_NONE);
    EXPECT_TRUE(none.isBlank());
    EXPECT_FALSE(none.Mask(canvas.dc, {0, 0, 4, 4}, kKey, nullptr));
    // FakePicture reports 79 × 53 himetric, which convert back to 3 × 2 pixels.
    EXPECT_EQ(holder().pixelSize(nullptr), (plat::Size{3, 2}));
}

} // namespace
