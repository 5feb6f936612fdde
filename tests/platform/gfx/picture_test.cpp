// Pictures: types, himetric sizes, loading by signature, saving back, and rendering each kind.

#include "platform/gfx/picture.h"
#include "platform/gfx/image_bmp.h"
#include "platform/gfx/image_ico.h"
#include "platform/gfx/image_png.h"
#include "platform/gfx/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace plat;

namespace {

using Bytes = std::vector<std::uint8_t>;
// Background colour: any pixel a render leaves untouched still reads as kGrey.
constexpr Pixel kGrey = 0x808080;

// Four distinct quadrant colours, so stretching or cropping can be checked one corner at a time:
// top left red, top right green, bottom left blue, bottom right yellow.
Surface quadrants()
{
    Surface s(2, 2);
    s.setPixel(0, 0, 0xFF0000);
    s.setPixel(1, 0, 0x00FF00);
    s.setPixel(0, 1, 0x0000FF);
    s.setPixel(1, 1, 0xFFFF00);
    return s;
}

// A 100 by 100 red fill. The placeable header sets 1440 units per inch, which gives the himetric
// sizes below: 100 / 1440 inch × 2540 ≈ 176.4, kept as 176.
Metafile redSquare(bool placeable)
{
    MetafileRecorder rec;
    rec.dc().fillRect({0, 0, 100, 100}, Brush(RGB(255, 0, 0)));
    Metafile mf = rec.close();
    if (placeable) mf.setPlaceable(PlaceableHeader{{0, 0, 100, 100}, 1440});
    return mf;
}

} // namespace

TEST(Picture, TypesAndSizes)
{
    EXPECT_EQ(Picture().type(), PICTYPE_NONE);
    EXPECT_EQ(Picture::uninitialized().type(), PICTYPE_UNINITIALIZED);
    EXPECT_TRUE(Picture::uninitialized().save().empty());

    Bitmap bmp(32, 16);
    Picture p = Picture::fromBitmap(bmp);
    EXPECT_EQ(p.type(), PICTYPE_BITMAP);
    EXPECT_EQ(p.pixelSize(), (Size{32, 16}));
    // Worked: 32 × 2540 / 96 ≈ 846.7, giving 847, and 16 × 2540 / 96 ≈ 423.3, giving 423.
    EXPECT_EQ(p.himetricSize(), (Size{847, 423})); // 32 and 16 pixels at 96 dpi, rounded

    Picture mf = Picture::fromMetafile(redSquare(true));
    EXPECT_EQ(mf.type(), PICTYPE_METAFILE);
    EXPECT_EQ(mf.himetricSize(), (Size{176, 176})); // 100 units at 1440 per inch
    // The pixel size comes back from himetric: 176 × 96 / 2540 ≈ 6.65, which rounds to 7.
    EXPECT_EQ(mf.pixelSize(), (Size{7, 7}));

    DecodedImage icon;
    icon.surface = Surface(32, 32);
    // Passing true makes a decoded image an icon picture; a 32 by 32 icon gets the same 847
    // himetric as the 32 pixel wide bitmap.
    EXPECT_EQ(Picture::fromImage(icon, true).type(), PICTYPE_ICON);
    EXPECT_EQ(Picture::fromImage(icon, true).himetricSize(), (Size{847, 847}));
}

TEST(Picture, BitmapPicturesAreCopies)
{
    Bitmap bmp(4, 4);
    Picture p = Picture::fromBitmap(bmp);
    // The picture must hold its own pixels: writing to the source bitmap afterwards leaves the
    // picture's pixel at 0,0 black.
    bmp.surface().setPixel(0, 0, 0xFFFFFF);
    EXPECT_EQ(p.bitmap().surface().pixel(0, 0), 0u);
}

TEST(Picture, LoadsBySignatureAndSavesTheSameBytes)
{
    DecodedImage icon;
    icon.surface = quadrants();
    // Mask entries are in row order, and 1 marks a transparent pixel, so only the top left pixel
    // is see-through; this gives the ICO encoder a mask to carry.
    icon.mask = {1, 0, 0, 0};
    struct Case {
        const char* name;
        Bytes bytes;
        short type;
    };
    // Each case must load as its type by signature and save byte for byte as it came in, so saving
    // keeps the loaded encoding (an 8 bit BMP stays 8 bit) instead of re-encoding. Reloading the
    // saved bytes must then give the same type.
    const Case cases[] = {
        {"BMP", encodeBmp(quadrants(), {.bitsPerPixel = 8}), PICTYPE_BITMAP},
        {"PNG", encodePng(quadrants()), PICTYPE_BITMAP},
        {"ICO", encodeIco(icon), PICTYPE_ICON},
        {"WMF", redSquare(true).toBytes(true), PICTYPE_METAFILE},
        {"WMF without placeable header", redSquare(false).toBytes(false), PICTYPE_METAFILE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture p = Picture::load(c.bytes);
        EXPECT_EQ(p.type(), c.type);
        EXPECT_EQ(p.save(), c.bytes);
        EXPECT_EQ(Picture::load(p.save()).type(), c.type);
    }
    // Empty input gives an empty picture rather than an error, and an empty picture saves as no
    // bytes.
    EXPECT_EQ(Picture::load(Bytes{}).type(), PICTYPE_NONE);
    EXPECT_TRUE(Picture().save().empty());

    // The persistence header some stored forms put in front is skipped.
    Bytes wrapped = {'l', 't', 0, 0, 0, 0, 0, 0};
    Bytes png = encodePng(quadrants());
    // Bytes 4 to 7 hold the little-endian length of the data that follows; only the low two are
    // set because the small PNG is under 65536 bytes.
    wrapped[4] = static_cast<std::uint8_t>(png.size());
    wrapped[5] = static_cast<std::uint8_t>(png.size() >> 8);
    wrapped.insert(wrapped.end(), png.begin(), png.end());
    // Once the eight byte header is skipped, the 2 by 2 PNG inside is read.
    EXPECT_EQ(Picture::load(wrapped).pixelSize(), (Size{2, 2}));
}

TEST(Picture, MadeInMemorySavesAsAFileItCanRead)
{
    // The 3 by 2 bitmap's surface is replaced by the 2 by 2 quadrants. A picture built in memory
    // has no stored bytes, so save must encode it in a form load reads back pixel for pixel.
    Bitmap bmp(3, 2);
    bmp.surface() = quadrants();
    Picture p = Picture::fromBitmap(bmp);
    Picture back = Picture::load(p.save());
    EXPECT_EQ(back.type(), PICTYPE_BITMAP);
    EXPECT_EQ(back.bitmap().surface(), bmp.surface());

    Picture mf = Picture::fromMetafile(redSquare(true));
    // The himetric size surviving the round trip means the saved metafile keeps its placeable
    // bounds and units.
    EXPECT_EQ(Picture::load(mf.save()).himetricSize(), mf.himetricSize());
}

TEST(Picture, BadBytesAreRefusedWithAnImageError)
{
    // The cases are eight bytes matching no signature, a BMP signature with nothing after it, a
    // truncated header, and a persistence header that claims 0xFFFF bytes but is followed by one.
    const Bytes cases[] = {
        {1, 2, 3, 4, 5, 6, 7, 8},
        {'B', 'M', 0, 0},
        {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0},
        {'l', 't', 0, 0, 0xFF, 0xFF, 0, 0, 1},
    };
    for (const Bytes& b : cases) EXPECT_THROW(Picture::load(b), ImageError);
    // A missing file is reported with the same ImageError as bad bytes.
    EXPECT_THROW(Picture::loadFile("/nonexistent/picture.bmp"), ImageError);
}

TEST(Picture, BitmapsStretchOverTheDestination)
{
    // The destination spans 20 pixels, so each source pixel covers 10 by 10. Its right and bottom
    // edges are exclusive, so 24 is the last inked pixel and 25 stays grey.
    Surface target(30, 30, kGrey);
    Dc dc(target);
    Bitmap bmp(2, 2);
    bmp.surface() = quadrants();
    ASSERT_TRUE(Picture::fromBitmap(bmp).render(dc, {5, 5, 25, 25}));
    EXPECT_EQ(target.pixel(5, 5), 0xFF0000u);
    EXPECT_EQ(target.pixel(24, 5), 0x00FF00u);
    EXPECT_EQ(target.pixel(5, 24), 0x0000FFu);
    EXPECT_EQ(target.pixel(24, 24), 0xFFFF00u);
    EXPECT_EQ(target.pixel(4, 4), kGrey);
    EXPECT_EQ(target.pixel(25, 25), kGrey);
    // Render may change the stretch mode, but it must restore what the context had before.
    EXPECT_EQ(dc.getStretchBltMode(), BLACKONWHITE); // state restored
}

TEST(Picture, IconsAndTransparentImagesShowTheBackground)
{
    DecodedImage icon;
    icon.surface = quadrants();
    // Mask positions 0 and 3 are pixels 0,0 and 1,1, the top left and bottom right.
    icon.mask = {1, 0, 0, 1};
    icon.surface.setPixel(0, 0, 0); // transparent pixels of an icon are black in the colour image
    icon.surface.setPixel(1, 1, 0);
    Surface target(4, 4, kGrey);
    Dc dc(target);
    // An unusual text colour, checked after rendering, shows the icon render leaves the context's
    // text colour as it was.
    dc.setTextColor(RGB(1, 2, 3));
    ASSERT_TRUE(Picture::fromImage(icon, true).render(dc, {0, 0, 4, 4}));
    EXPECT_EQ(target.pixel(0, 0), kGrey);
    EXPECT_EQ(target.pixel(3, 3), kGrey);
    // On the 4 by 4 target each picture pixel covers 2 by 2, so 3,0 lies in the green top right
    // quadrant.
    EXPECT_EQ(target.pixel(3, 0), 0x00FF00u);
    EXPECT_EQ(target.pixel(0, 3), 0x0000FFu);
    EXPECT_EQ(dc.getTextColor(), RGB(1, 2, 3));

    Surface alpha = quadrants();
    // Every pixel is made opaque first, so only the two pixels set next carry partial or zero
    // alpha.
    for (Pixel& p : alpha.pixels()) p |= 0xFF000000;
    alpha.setPixel(1, 0, 0x8000FF00); // half transparent green
    alpha.setPixel(0, 1, 0x000000FF); // fully transparent
    Picture png = Picture::load(encodePng(alpha, {.alpha = true}));
    EXPECT_EQ(png.type(), PICTYPE_BITMAP);
    Surface t2(4, 4, kGrey);
    Dc dc2(t2);
    png.render(dc2, {0, 0, 4, 4}); // stretched twice: each picture pixel covers 2x2
    EXPECT_EQ(t2.pixel(1, 1), 0xFF0000u);
    EXPECT_EQ(t2.pixel(2, 0), 0x40C040u); // (0xFF or 0 at 128 + 0x80 at 127 + 127) / 255 per channel
    // The fully transparent blue pixel leaves the background showing.
    EXPECT_EQ(t2.pixel(0, 3), kGrey);
    EXPECT_EQ(t2.pixel(3, 3), 0xFFFF00u);

    // On a recording context there are no pixels to blend with: alpha below half is left out.
    MetafileRecorder rec;
    // Rendering into a recorder still reports success.
    EXPECT_TRUE(png.render(rec.dc(), {0, 0, 4, 4}));
    Metafile mf = rec.close();
    Surface t3(4, 4, kGrey);
    Dc dc3(t3);
    // Playing the recording onto grey shows which pixels were recorded: the transparent one is
    // absent and the opaque red is present.
    mf.play(dc3);
    EXPECT_EQ(t3.pixel(0, 3), kGrey);
    EXPECT_EQ(t3.pixel(1, 1), 0xFF0000u);
}

TEST(Picture, MetafilesPlayIntoTheDestination)
{
    Surface target(40, 40, kGrey);
    Dc dc(target);
    Picture p = Picture::fromMetafile(redSquare(true));
    // The metafile's 100 unit frame is scaled into the 20 pixel destination, filling 10 to 29 and
    // nothing outside.
    ASSERT_TRUE(p.render(dc, {10, 10, 30, 30}));
    EXPECT_EQ(target.pixel(10, 10), 0xFF0000u);
    EXPECT_EQ(target.pixel(29, 29), 0xFF0000u);
    EXPECT_EQ(target.pixel(9, 9), kGrey);
    EXPECT_EQ(target.pixel(30, 30), kGrey);
    // Playback changes the map mode, so MM_TEXT here shows it was restored.
    EXPECT_EQ(dc.getMapMode(), MM_TEXT);
    // An empty picture draws nothing and returns false.
    EXPECT_FALSE(Picture().render(dc, {0, 0, 5, 5}));
}

TEST(Picture, PartsChosenInHimetric)
{
    Bitmap bmp(2, 2);
    bmp.surface() = quadrants();
    Picture p = Picture::fromBitmap(bmp);
    // For 2 pixels at 96 dpi, 2 × 2540 / 96 ≈ 52.9, so hm is 53 by 53.
    const Size hm = p.himetricSize();
    Surface whole(10, 10, kGrey), bottomUp(10, 10, kGrey), part(10, 10, kGrey);
    Dc d1(whole), d2(bottomUp), d3(part);
    p.render(d1, {0, 0, 10, 10});
    // The source rectangle runs bottom up, with top at cy and bottom at 0; it must render exactly
    // like the call with no source rectangle.
    p.render(d2, {0, 0, 10, 10}, {0, hm.cy, hm.cx, 0}); // the component model's whole picture
    EXPECT_EQ(bottomUp, whole);
    // With hm at 53, the range starts at 27, just past the halfway point of 26.5, so the whole
    // target must come out green and none of a neighbouring quadrant is sampled.
    p.render(d3, {0, 0, 10, 10}, {hm.cx / 2 + 1, 0, hm.cx, hm.cy / 2 + 1}); // top right quadrant
    for (Pixel px : part.pixels()) EXPECT_EQ(px, 0x00FF00u);
}

TEST(Picture, RecordedTextPlaysBack)
{
    MetafileRecorder rec;
    LogFont lf;
    lf.height = -20;
    lf.faceName = "DejaVu Sans";
    Font font(lf);
    {
        // The block ends the font selection and state changes before rec.close() runs.
        auto guard = rec.dc().select(font);
        rec.dc().setBkMode(TRANSPARENT);
        rec.dc().setTextColor(RGB(0, 0, 255));
        Rect box{0, 0, 100, 40};
        rec.dc().drawText("Hi", box, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    }
    Metafile mf = rec.close();
    // Bounds of 100 by 40 at 96 units per inch make one unit one pixel at 96 dpi, so the 100 by 40
    // target receives the text unscaled.
    mf.setPlaceable(PlaceableHeader{{0, 0, 100, 40}, 96});
    Surface target(100, 40, kGrey);
    Dc dc(target);
    ASSERT_TRUE(Picture::fromMetafile(mf).render(dc, {0, 0, 100, 40}));
    int blue = 0;
    // The box starts inverted, with left 100 and right 0, so the first inked pixel sets every
    // edge.
    Rect ink{100, 40, 0, 0};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 100; ++x)
            if (target.pixel(x, y) != kGrey) {
                ++blue;
                ink = {std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1), std::max(ink.bottom, y + 1)};
            }
    // More than 20 changed pixels shows the glyphs were really drawn, not just a stray pixel.
    EXPECT_GT(blue, 20);
    // With DT_CENTER the ink's midpoint must fall within 4 pixels of 50, the centre of the 100
    // wide box.
    EXPECT_NEAR((ink.left + ink.right) / 2, 50, 4); // centred as drawn
}

TEST(Picture, LoadsFromAFile)
{
    const std::string path = ::testing::TempDir() + "picture_test.png";
    const Bytes png = encodePng(quadrants());
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(png.data(), 1, png.size(), f);
        std::fclose(f);
    }
    Picture p = Picture::loadFile(path);
    EXPECT_EQ(p.type(), PICTYPE_BITMAP);
    // Loading from a file keeps the original bytes, just as loading from memory does.
    EXPECT_EQ(p.save(), png);
    std::remove(path.c_str());
    // Once the file is removed, loading it raises ImageError.
    EXPECT_THROW(Picture::loadFile(path), ImageError);
}
