// PNG and icon files: round trips, palette and grey PNGs written by libpng itself, choosing an icon
// entry, the AND mask, cursors, format detection and damaged files.

#include "platform/gfx/image.h"
#include "platform/gfx/image_bmp.h"
#include "platform/gfx/image_ico.h"
#include "platform/gfx/image_png.h"

#include <png.h>

#include <gtest/gtest.h>

#include <functional>

using namespace plat;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each channel is a different function of the position, masked to a byte, so neighbouring pixels
// differ and a wrong row order or channel swap shows; `alphaBits` is OR-ed into the top byte. For
// example (2, 3) gives red 74, green 153, blue 6, that is 0x4A9906, and x = 7 wraps red to 259 &
// 0xFF = 3.
Surface gradient(int w, int h, Pixel alphaBits = 0)
{
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.setPixel(x, y, alphaBits | static_cast<Pixel>((x * 37) & 0xFF) << 16 | static_cast<Pixel>((y * 51) & 0xFF) << 8 |
                                 static_cast<Pixel>((x * y) & 0xFF));
    return s;
}

// A PNG written by libpng's own simplified writer, so the reader is checked against files it did not make.
Bytes libpngWrite(png_uint_32 format, int w, int h, const std::vector<std::uint8_t>& pixels, const std::vector<std::uint8_t>& colormap = {})
{
    // The simplified API needs a zeroed image structure with its version set before any call;
    // colormap_entries counts four-byte RGBA entries, so a 12-byte map is 3 entries.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = format;
    image.colormap_entries = static_cast<png_uint_32>(colormap.size() / 4);
    png_alloc_size_t size = 0;
    const void* map = colormap.empty() ? nullptr : colormap.data();
    // The first pass, with a null buffer, only reports the size needed; the second writes into a
    // buffer of that size, and the resize keeps the length actually used. A row stride of 0 lets
    // libpng work the stride out from width and format.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, map));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, map));
    out.resize(size);
    return out;
}

// Writes v little-endian at byte offset `at`; the vector must already hold four bytes there.
void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A packed icon bitmap: colour rows at `bpp`, then the AND mask rows (1 = transparent).
Bytes iconDib(const Surface& s, int bpp, const std::function<bool(int, int)>& transparent)
{
    Bytes dib = encodeDib(s, {.bitsPerPixel = bpp});
    // Offset 8 of the packed header is the height; an icon bitmap states twice the picture height
    // because the AND mask rows follow the colour rows.
    put32(dib, 8, static_cast<std::uint32_t>(2 * s.height()));
    // Mask rows are one bit per pixel padded to whole 32-bit words: width 5 gives (5 + 31) / 32 *
    // 4 = 4 bytes, width 33 gives 8.
    std::size_t stride = ((static_cast<std::size_t>(s.width()) + 31) / 32) * 4;
    // Rows go from the bottom up, the same order as the colour rows of the default bottom-up
    // bitmap.
    for (int y = s.height() - 1; y >= 0; --y) {
        Bytes row(stride, 0);
        for (int x = 0; x < s.width(); ++x)
            if (transparent(x, y)) row[static_cast<std::size_t>(x) >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        dib.insert(dib.end(), row.begin(), row.end());
    }
    return dib;
}

// One directory entry and its data; the hotspot is written only when the file type is 2.
struct IcoEntry {
    int w, h, bpp;
    Bytes data;
    std::uint16_t hotX = 0, hotY = 0;
};

Bytes makeIco(const std::vector<IcoEntry>& entries, std::uint16_t type = 1)
{
    // Six-byte header: two reserved zero bytes, the type (1 for icons here, 2 for the cursor test)
    // and the entry count in a single byte.
    Bytes b = {0, 0, static_cast<std::uint8_t>(type), 0, static_cast<std::uint8_t>(entries.size()), 0};
    // Data starts after the 16-byte directory entries: one entry puts it at byte 22, which the
    // damaged-file table relies on.
    std::size_t offset = 6 + 16 * entries.size();
    for (const IcoEntry& e : entries) {
        Bytes d(16, 0);
        // Width and height get one byte each, so 256 would be written as 0.
        d[0] = static_cast<std::uint8_t>(e.w & 0xFF);
        d[1] = static_cast<std::uint8_t>(e.h & 0xFF);
        // Bytes 4 to 7 hold planes and bit count for an icon, but the hotspot for a cursor.
        std::uint16_t f1 = type == 2 ? e.hotX : 1, f2 = type == 2 ? e.hotY : static_cast<std::uint16_t>(e.bpp);
        d[4] = static_cast<std::uint8_t>(f1);
        d[5] = static_cast<std::uint8_t>(f1 >> 8);
        d[6] = static_cast<std::uint8_t>(f2);
        d[7] = static_cast<std::uint8_t>(f2 >> 8);
        // Each entry's size and offset; the offset advances so the data blocks lie back to back in
        // directory order.
        put32(d, 8, static_cast<std::uint32_t>(e.data.size()));
        put32(d, 12, static_cast<std::uint32_t>(offset));
        offset += e.data.size();
        b.insert(b.end(), d.begin(), d.end());
    }
    for (const IcoEntry& e : entries) b.insert(b.end(), e.data.begin(), e.data.end());
    return b;
}

} // namespace

// Opaque surfaces come back at 24 bits; with the alpha option the top byte 0x7F and the fully
// transparent pixel at (3, 4) survive at 32 bits.
TEST(Png, RoundTripsOpaqueAndWithAlpha)
{
    Surface opaque = gradient(17, 9);
    DecodedImage a = decodePng(encodePng(opaque));
    EXPECT_EQ(a.surface, opaque);
    EXPECT_FALSE(a.hasAlpha);
    EXPECT_EQ(a.bitsPerPixel, 24);

    Surface translucent = gradient(17, 9, 0x7F000000);
    translucent.setPixel(3, 4, 0x00000000);
    DecodedImage b = decodePng(encodePng(translucent, {.alpha = true}));
    EXPECT_EQ(b.surface, translucent);
    EXPECT_TRUE(b.hasAlpha);
    EXPECT_EQ(b.bitsPerPixel, 32);
    EXPECT_TRUE(b.isTransparentAt(3, 4));

    // Without the alpha option the top byte is dropped, and the read image is opaque with top byte 0.
    DecodedImage c = decodePng(encodePng(translucent));
    EXPECT_FALSE(c.hasAlpha);
    EXPECT_EQ(c.surface.pixel(0, 0), translucent.pixel(0, 0) & 0xFFFFFF);
}

TEST(Png, PaletteGreyAndTransparentFilesFromLibpng)
{
    // Colour-mapped with a transparent entry: 2x2 pixels indexing a 3-entry RGBA map.
    std::vector<std::uint8_t> map = {255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0};
    // Indexes 0, 1, 2, 1 give red, blue, the transparent entry and blue; decoded pixels read as
    // 0xAARRGGBB, so opaque red is 0xFFFF0000 and only the alpha of the transparent one is
    // checked.
    DecodedImage p = decodePng(libpngWrite(PNG_FORMAT_RGBA_COLORMAP, 2, 2, {0, 1, 2, 1}, map));
    EXPECT_TRUE(p.hasAlpha);
    EXPECT_EQ(p.surface.pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(p.surface.pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(p.surface.pixel(0, 1) >> 24, 0u);
    EXPECT_GE(p.colorTable.size(), 3u);
    EXPECT_LE(p.bitsPerPixel, 8);

    // A grey level fills all three channels: 128 becomes 0x808080.
    DecodedImage g = decodePng(libpngWrite(PNG_FORMAT_GRAY, 3, 1, {0, 128, 255}));
    EXPECT_FALSE(g.hasAlpha);
    EXPECT_EQ(g.bitsPerPixel, 8);
    EXPECT_EQ(g.surface.pixel(0, 0), 0x000000u);
    EXPECT_EQ(g.surface.pixel(1, 0), 0x808080u);
    EXPECT_EQ(g.surface.pixel(2, 0), 0xFFFFFFu);
}

TEST(Png, DamagedFilesAreRefused)
{
    const Bytes good = encodePng(gradient(6, 5));
    // Every cut is an error, down to the empty file.
    for (std::size_t n = 0; n < good.size(); ++n) {
        Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(decodePng(cut), ImageError) << n;
    }
    // Byte 1 lies inside the eight-byte signature.
    Bytes badSig = good;
    badSig[1] = 'X';
    EXPECT_THROW(decodePng(badSig), ImageError);
    // The signature (8 bytes), the chunk length and type (4 each) and 13 bytes of header data put
    // the header CRC at bytes 29 to 32.
    Bytes badCrc = good;
    badCrc[29] ^= 0xFF; // inside the header chunk's CRC
    EXPECT_THROW(decodePng(badCrc), ImageError);
    Bytes hugeHeader = good;
    hugeHeader[16] = 0x00; // width becomes 0x00010006 + … > 32768
    hugeHeader[17] = 0x01;
    EXPECT_THROW(decodePng(hugeHeader), ImageError);
    // The file is 6 by 5: a side limit of 4 is below the width, and a pixel limit of 29 is one
    // below 6 * 5 = 30.
    EXPECT_THROW(decodePng(good, ImageLimits{4, 1000}), ImageError);
    EXPECT_THROW(decodePng(good, ImageLimits{100, 29}), ImageError);
    // An empty surface has nothing to encode and must throw.
    EXPECT_THROW(encodePng(Surface()), ImageError);
}

TEST(Ico, EncodedIconKeepsItsMask)
{
    DecodedImage icon;
    icon.surface = gradient(16, 16);
    // The mask holds one byte per pixel in row order, 1 meaning transparent, so index i * 16 + i
    // is the pixel (i, i).
    icon.mask.assign(16 * 16, 0);
    for (int i = 0; i < 16; ++i) icon.mask[static_cast<std::size_t>(i * 16 + i)] = 1; // a transparent diagonal
    DecodedImage back = decodeIco(encodeIco(icon));
    EXPECT_EQ(back.surface, icon.surface);
    EXPECT_EQ(back.mask, icon.mask);
    EXPECT_FALSE(back.hasAlpha);
    EXPECT_TRUE(back.isTransparentAt(5, 5));
    EXPECT_FALSE(back.isTransparentAt(5, 6));

    // Alpha without a mask: the mask is made from the fully transparent pixels.
    DecodedImage alpha;
    // An opaque gradient with one pixel made fully transparent; the encoder must set mask index 3
    // * 8 + 2 for it and leave 0 elsewhere, as at index 0.
    alpha.surface = gradient(8, 8, 0xFF000000);
    alpha.surface.setPixel(2, 3, 0);
    alpha.hasAlpha = true;
    DecodedImage a = decodeIco(encodeIco(alpha));
    EXPECT_TRUE(a.hasAlpha);
    EXPECT_EQ(a.surface, alpha.surface);
    EXPECT_EQ(a.mask[3 * 8 + 2], 1);
    EXPECT_EQ(a.mask[0], 0);
}

TEST(Ico, ReadsIndexedBitmapEntriesWithTheirMask)
{
    Surface s(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) s.setPixel(x, y, (x + y) % 2 ? 0xFFFFFF : 0x0000FF);
    // Two colours in a checker fit every depth from 1 bit upward; only the four corners are
    // masked.
    auto corners = [](int x, int y) { return (x == 0 || x == 4) && (y == 0 || y == 3); };
    for (int bpp : {1, 4, 8, 24}) {
        SCOPED_TRACE(bpp);
        DecodedImage img = decodeIco(makeIco({{5, 4, bpp, iconDib(s, bpp, corners)}}));
        EXPECT_EQ(img.surface, s);
        EXPECT_EQ(img.bitsPerPixel, bpp);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) EXPECT_EQ(img.isTransparentAt(x, y), corners(x, y)) << x << "," << y;
    }
}

TEST(Ico, ChoosesTheBestEntry)
{
    auto none = [](int, int) { return false; };
    // s32deep differs from gradient(32, 32) only at (0, 0), so the assertions can tell which
    // 32-pixel entry was taken.
    Surface s16 = gradient(16, 16), s32 = gradient(32, 32), s48 = gradient(48, 48);
    Surface s32deep = gradient(32, 32);
    s32deep.setPixel(0, 0, 0x123456);
    Bytes png48 = encodePng(s48);
    Bytes file = makeIco({
        {16, 16, 24, iconDib(s16, 24, none)},
        {32, 32, 8, iconDib(gradient(32, 32), 24, none)}, // claims 8 bits, really 24
        {32, 32, 32, iconDib(s32deep, 32, none)},
        {48, 48, 32, png48},
    });
    // With no wanted size the largest entry wins. The third argument asks for a size: an exact
    // match prefers the entry with most bits, otherwise the next larger is taken, and when none is
    // large enough the largest; 8 by 8 picks the 16 entry, the smallest that covers it.
    EXPECT_EQ(decodeIco(file).surface, s48); // largest, and a PNG entry
    EXPECT_EQ(decodeIco(file, {}, {32, 32}).surface, s32deep); // exact size, deepest
    EXPECT_EQ(decodeIco(file, {}, {20, 20}).surface, s32deep); // next larger
    EXPECT_EQ(decodeIco(file, {}, {64, 64}).surface, s48);     // none large enough: the largest
    EXPECT_EQ(decodeIco(file, {}, {8, 8}).surface, s16);
}

TEST(Ico, CursorsCarryTheirHotspot)
{
    Surface s = gradient(8, 8);
    // Type 2 makes a cursor, and the hotspot 3, 5 fills the fields an icon uses for planes and bit
    // count.
    Bytes cur = makeIco({{8, 8, 24, iconDib(s, 24, [](int, int) { return false; }), 3, 5}}, 2);
    EXPECT_EQ(detectImageFormat(cur), ImageFormat::Cur);
    DecodedImage img = decodeImage(cur);
    EXPECT_EQ(img.hotspot, (Point{3, 5}));
    EXPECT_EQ(img.surface, s);
}

TEST(Ico, DamagedFilesAreRefused)
{
    auto none = [](int, int) { return false; };
    Surface s = gradient(8, 8);
    // With one entry the directory entry starts at byte 6 and the data at 22: 6 + 8 is the entry's
    // size, 6 + 12 its offset, 22 + 8 the height inside the bitmap header.
    const Bytes good = makeIco({{8, 8, 24, iconDib(s, 24, none)}});
    struct Case {
        const char* name;
        std::function<Bytes()> make;
    };
    const Case cases[] = {
        {"empty", [] { return Bytes{}; }},
        {"reserved field set", [&] { Bytes b = good; b[0] = 1; return b; }},
        {"type 3", [&] { Bytes b = good; b[2] = 3; return b; }},
        {"no entries", [&] { Bytes b = good; b[4] = 0; return b; }},
        {"directory longer than the file", [&] { Bytes b = good; b[4] = 200; return b; }},
        {"entry beyond the file", [&] { Bytes b = good; put32(b, 6 + 12, 0x10000); return b; }},
        {"entry size beyond the file", [&] { Bytes b = good; put32(b, 6 + 8, 0xFFFFFFF0u); return b; }},
        {"mask cut short", [&] { return Bytes(good.begin(), good.end() - 8); }},
        {"odd stored height", [&] { Bytes b = good; put32(b, 22 + 8, 15); return b; }},
        {"top-down icon bitmap", [&] { Bytes b = good; put32(b, 22 + 8, static_cast<std::uint32_t>(-16)); return b; }},
        {"run-length icon bitmap",
         [&] { return makeIco({{8, 8, 8, [&] { Bytes d = iconDib(s, 8, none); put32(d, 16, BI_RLE8); return d; }()}}); }},
        {"broken PNG entry", [&] { Bytes p = encodePng(s); p.resize(p.size() / 2); return makeIco({{8, 8, 32, p}}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = c.make();
        EXPECT_THROW(decodeIco(b), ImageError);
    }
    // A surface 300 pixels wide must be refused by the encoder.
    DecodedImage big;
    big.surface = Surface(300, 2);
    EXPECT_THROW(encodeIco(big), ImageError);
}

TEST(ImageFormat, DetectsBySignature)
{
    Surface s = gradient(4, 4);
    DecodedImage icon;
    icon.surface = s;
    // wmfPlain begins with the words 1, 9 and 0x0300, the same type, header size and version
    // WmfBuilder writes; wmfPlaceable begins with the four bytes the placeable-header test
    // expects.
    const Bytes wmfPlaceable = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0};
    const Bytes wmfPlain = {1, 0, 9, 0, 0, 3, 0, 0};
    const Bytes junk = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(detectImageFormat(encodeBmp(s)), ImageFormat::Bmp);
    EXPECT_EQ(detectImageFormat(encodePng(s)), ImageFormat::Png);
    EXPECT_EQ(detectImageFormat(encodeIco(icon)), ImageFormat::Ico);
    EXPECT_EQ(detectImageFormat(wmfPlaceable), ImageFormat::Wmf);
    EXPECT_EQ(detectImageFormat(wmfPlain), ImageFormat::Wmf);
    EXPECT_EQ(detectImageFormat(junk), ImageFormat::Unknown);
    EXPECT_EQ(detectImageFormat({}), ImageFormat::Unknown);
    // Each raster format detected here also decodes back to the same surface.
    for (const Bytes& b : {encodeBmp(s), encodePng(s), encodeIco(icon)}) EXPECT_EQ(decodeImage(b).surface, s);
    // A WMF is recognised but decodeImage does not turn it into a surface, so it throws just as
    // junk does.
    EXPECT_THROW(decodeImage(wmfPlaceable), ImageError);
    EXPECT_THROW(decodeImage(junk), ImageError);
}
