// BMP reading and writing: round trips at every depth and header, hand-built run-length and bit-field
// data, and a table of damaged files that must be refused.

#include "platform/gfx/image_bmp.h"

#include <gtest/gtest.h>

#include <functional>

using namespace plat;

namespace {

using Bytes = std::vector<std::uint8_t>;

// An odd-sized picture (row padding matters) using at most `colours` distinct colours.
Surface testImage(int colours, int w = 13, int h = 7)
{
    static const Pixel palette[] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF,
                                    0x800000, 0x008000, 0x000080, 0x808000, 0x008080, 0x800080, 0xC0C0C0, 0x808080};
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int i = (x * 3 + y * 5 + x * y) % colours;
            s.setPixel(x, y, colours <= 16 ? palette[i] : static_cast<Pixel>((i * 0x010307 + x * 0x1100 + y * 0x11) & 0xFFFFFF));
        }
    return s;
}

void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

// A BMP file with the 40-byte header around hand-written pixel data.
Bytes handMade(int w, int h, int bpp, std::uint32_t compression, const std::vector<Pixel>& palette, const Bytes& extraHeader,
               const Bytes& bits)
{
    Bytes b(14 + 40, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 14, 40);
    put32(b, 18, static_cast<std::uint32_t>(w));
    put32(b, 22, static_cast<std::uint32_t>(h));
    put16(b, 26, 1);
    put16(b, 28, static_cast<std::uint16_t>(bpp));
    put32(b, 30, compression);
    put32(b, 34, static_cast<std::uint32_t>(bits.size()));
    put32(b, 46, static_cast<std::uint32_t>(palette.size()));
    b.insert(b.end(), extraHeader.begin(), extraHeader.end());
    for (Pixel c : palette) {
        b.push_back(static_cast<std::uint8_t>(c));
        b.push_back(static_cast<std::uint8_t>(c >> 8));
        b.push_back(static_cast<std::uint8_t>(c >> 16));
        b.push_back(0);
    }
    put32(b, 10, static_cast<std::uint32_t>(b.size()));
    b.insert(b.end(), bits.begin(), bits.end());
    put32(b, 2, static_cast<std::uint32_t>(b.size()));
    return b;
}

} // namespace

TEST(Bmp, RoundTripsAtEveryDepthAndHeader)
{
    using H = BmpWriteOptions::Header;
    struct Case {
        const char* name;
        int colours;
        BmpWriteOptions options;
    };
    const Case cases[] = {
        {"1 bit", 2, {1, H::Info}},
        {"1 bit OS/2", 2, {1, H::Core}},
        {"4 bit", 16, {4, H::Info}},
        {"4 bit RLE", 16, {4, H::Info, true}},
        {"4 bit OS/2", 9, {4, H::Core}},
        {"8 bit", 16, {8, H::Info}},
        {"8 bit RLE", 16, {8, H::Info, true}},
        {"8 bit top-down", 16, {8, H::Info, false, false, true}},
        {"8 bit OS/2", 16, {8, H::Core}},
        {"16 bit 5-5-5", 2, {16, H::Info}},
        {"16 bit 5-6-5", 8, {16, H::Info, false, true}},
        {"24 bit", 200, {24, H::Info}},
        {"24 bit top-down", 200, {24, H::Info, false, false, true}},
        {"24 bit OS/2", 200, {24, H::Core}},
        {"32 bit", 200, {32, H::Info}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface original = testImage(c.colours);
        Bytes file = encodeBmp(original, c.options);
        DecodedImage back = decodeBmp(file);
        EXPECT_EQ(back.surface, original);
        EXPECT_EQ(back.bitsPerPixel, c.options.bitsPerPixel);
        EXPECT_FALSE(back.hasAlpha);
        if (c.options.bitsPerPixel <= 8) {
            EXPECT_LE(back.colorTable.size(), std::size_t{1} << c.options.bitsPerPixel);
            EXPECT_GE(back.colorTable.size(), static_cast<std::size_t>(std::min(c.colours, 13 * 7)));
        } else {
            EXPECT_TRUE(back.colorTable.empty());
        }
        // The packed form carries the same picture.
        EXPECT_EQ(decodeDib(encodeDib(original, c.options)).surface, original);
    }
}

TEST(Bmp, AlphaSurvivesAThirtyTwoBitRoundTrip)
{
    Surface s = testImage(200, 5, 4);
    for (Pixel& p : s.pixels()) p |= 0x80000000;
    s.setPixel(0, 0, 0x00123456);
    DecodedImage back = decodeBmp(encodeBmp(s, {.bitsPerPixel = 32, .alpha = true}));
    EXPECT_TRUE(back.hasAlpha);
    EXPECT_EQ(back.surface, s);
    EXPECT_TRUE(back.isTransparentAt(0, 0));
    EXPECT_FALSE(back.isTransparentAt(1, 0));
    // Without the alpha option the top byte is not written, and the read image is opaque.
    DecodedImage opaque = decodeBmp(encodeBmp(s, {.bitsPerPixel = 32}));
    EXPECT_FALSE(opaque.hasAlpha);
    EXPECT_EQ(opaque.surface.pixel(1, 0), s.pixel(1, 0) & 0xFFFFFF);
}

TEST(Bmp, IndexedWritingWithAGivenPaletteTakesTheNearestColour)
{
    Surface s(2, 1);
    s.setPixel(0, 0, 0x101010);
    s.setPixel(1, 0, 0xF0F0E0);
    DecodedImage back = decodeBmp(encodeBmp(s, {.bitsPerPixel = 1, .palette = {0x000000, 0xFFFFFF}}));
    EXPECT_EQ(back.surface.pixel(0, 0), 0x000000u);
    EXPECT_EQ(back.surface.pixel(1, 0), 0xFFFFFFu);
    EXPECT_THROW(encodeBmp(testImage(3), {.bitsPerPixel = 1}), ImageError);
    EXPECT_THROW(encodeBmp(testImage(3), {.bitsPerPixel = 32, .header = BmpWriteOptions::Header::Core}), ImageError);
    EXPECT_THROW(encodeBmp(Surface(), {}), ImageError);
}

TEST(Bmp, RunLengthEscapes)
{
    const std::vector<Pixel> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    // 6x3, bottom-up. Row 0 (bottom): two runs. Row 1: a literal run of 3 (padded), then a move of
    // (2, 1) into row 2, one pixel, and the end of the bitmap; the rest stays colour 0.
    Bytes rle8 = {3, 1, 3, 2, 0, 0, /* row 1 */ 0, 3, 3, 2, 1, 0, 0, 2, 2, 1, 1, 3, 0, 1};
    DecodedImage a = decodeBmp(handMade(6, 3, 8, BI_RLE8, pal, {}, rle8));
    const Pixel expected8[3][6] = {
        {0, 0, 0, 0, 0, 0x0000FF},
        {0x0000FF, 0x00FF00, 0xFF0000, 0, 0, 0},
        {0xFF0000, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x00FF00},
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(a.surface.pixel(x, y), expected8[y][x]) << x << "," << y;

    // RLE4: a run alternates the two nibbles; a literal run of 3 nibbles takes 2 bytes, padded to 4.
    Bytes rle4 = {5, 0x12, 0, 0, 0, 3, 0x31, 0x20, 0, 0, 0, 1};
    DecodedImage b = decodeBmp(handMade(5, 2, 4, BI_RLE4, pal, {}, rle4));
    const Pixel expected4[2][5] = {{0x0000FF, 0xFF0000, 0x00FF00, 0, 0}, {0xFF0000, 0x00FF00, 0xFF0000, 0x00FF00, 0xFF0000}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(b.surface.pixel(x, y), expected4[y][x]) << x << "," << y;

    // Runs past the right edge and rows past the top are dropped, not written.
    Bytes wild = {255, 1, 0, 2, 200, 200, 9, 2, 0, 1};
    DecodedImage c = decodeBmp(handMade(4, 2, 8, BI_RLE8, pal, {}, wild));
    EXPECT_EQ(c.surface.pixel(3, 1), 0xFF0000u);
    EXPECT_EQ(c.surface.pixel(0, 0), 0u);
}

TEST(Bmp, BitFieldMasksOfAnyWidth)
{
    // 32 bits as 10-10-10 with 2 alpha bits; one pixel of full red, half green, no blue, opaque.
    Bytes masks(12);
    put32(masks, 0, 0x3FF00000);
    put32(masks, 4, 0x000FFC00);
    put32(masks, 8, 0x000003FF);
    std::uint32_t v = (0x3FFu << 20) | (0x200u << 10);
    Bytes bits = {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
                  static_cast<std::uint8_t>(v >> 24)};
    DecodedImage img = decodeBmp(handMade(1, 1, 32, BI_BITFIELDS, {}, masks, bits));
    EXPECT_EQ(img.surface.pixel(0, 0), 0x00FF8000u);
    EXPECT_FALSE(img.hasAlpha);

    // 16 bits with a 1-bit alpha (BI_ALPHABITFIELDS carries four masks).
    Bytes masks4(16);
    put32(masks4, 0, 0x7C00);
    put32(masks4, 4, 0x03E0);
    put32(masks4, 8, 0x001F);
    put32(masks4, 12, 0x8000);
    Bytes px = {0x1F, 0x80, 0x00, 0x7C}; // blue and opaque; red and transparent
    DecodedImage a = decodeBmp(handMade(2, 1, 16, BI_ALPHABITFIELDS, {}, masks4, px));
    EXPECT_TRUE(a.hasAlpha);
    EXPECT_EQ(a.surface.pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(a.surface.pixel(1, 0), 0x00FF0000u);
}

TEST(Bmp, DamagedFilesAreRefused)
{
    const Bytes good8 = encodeBmp(testImage(16), {.bitsPerPixel = 8});
    const Bytes good24 = encodeBmp(testImage(200), {.bitsPerPixel = 24});
    const Bytes rle = encodeBmp(testImage(16), {.bitsPerPixel = 8, .rle = true});
    struct Case {
        const char* name;
        std::function<Bytes()> make;
    };
    const Case cases[] = {
        {"empty", [] { return Bytes{}; }},
        {"signature only", [] { return Bytes{'B', 'M'}; }},
        {"wrong signature", [&] { Bytes b = good24; b[1] = 'N'; return b; }},
        {"truncated header", [&] { return Bytes(good24.begin(), good24.begin() + 30); }},
        {"unknown header size", [&] { Bytes b = good24; put32(b, 14, 20); return b; }},
        {"bit depth 3", [&] { Bytes b = good24; put16(b, 28, 3); return b; }},
        {"JPEG compression", [&] { Bytes b = good24; put32(b, 30, 4); return b; }},
        {"RLE8 at 24 bits", [&] { Bytes b = good24; put32(b, 30, BI_RLE8); return b; }},
        {"zero width", [&] { Bytes b = good24; put32(b, 18, 0); return b; }},
        {"negative width", [&] { Bytes b = good24; put32(b, 18, static_cast<std::uint32_t>(-5)); return b; }},
        {"zero height", [&] { Bytes b = good24; put32(b, 22, 0); return b; }},
        {"side beyond 32768", [&] { Bytes b = good24; put32(b, 18, 40000); return b; }},
        {"too many pixels", [&] { Bytes b = good24; put32(b, 18, 30000); put32(b, 22, 30000); return b; }},
        {"most negative height", [&] { Bytes b = good24; put32(b, 22, 0x80000000u); return b; }},
        {"pixel data cut short", [&] { return Bytes(good24.begin(), good24.end() - 40); }},
        {"data offset beyond the file", [&] { Bytes b = good24; put32(b, 10, 0x7FFFFFF0); return b; }},
        {"colour table larger than 256", [&] { Bytes b = good8; put32(b, 46, 300); return b; }},
        {"colour table cut short", [&] { return Bytes(good8.begin(), good8.begin() + 14 + 40 + 20); }},
        {"top-down RLE", [&] { Bytes b = rle; put32(b, 22, static_cast<std::uint32_t>(-7)); return b; }},
        {"literal run cut short", [] { return handMade(4, 1, 8, BI_RLE8, {0, 0xFFFFFF}, {}, {0, 40, 1, 1}); }},
        {"bit fields masks missing", [] { return handMade(1, 1, 32, BI_BITFIELDS, {}, {}, {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes b = c.make();
        EXPECT_THROW(decodeBmp(b), ImageError);
    }
    // Tighter limits than the platform's are honoured before anything is allocated.
    EXPECT_THROW(decodeBmp(good24, ImageLimits{8, 1000}), ImageError);
    EXPECT_THROW(decodeBmp(good24, ImageLimits{100, 50}), ImageError);
    EXPECT_NO_THROW(decodeBmp(good24, ImageLimits{13, 91}));
}

TEST(Bmp, EveryTruncationIsRefused)
{
    // Cutting a file anywhere must never read past the end; a cut inside the pixels is an error.
    // (Eight 4-bit pixels fill a row exactly, so there is no padding a reader could do without.)
    const Bytes file = encodeBmp(testImage(16, 8, 3), {.bitsPerPixel = 4});
    for (std::size_t n = 0; n < file.size(); ++n) {
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(decodeBmp(cut), ImageError) << n;
    }
}
