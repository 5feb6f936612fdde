/*
 * Checks the Dc transfer operations against known pixel values: bitBlt with ternary raster
 * operations, monochrome and colour conversion, overlapping copies on one surface, stretchBlt
 * modes, and DIB set, get, stretch, validate, pack and unpack. Each test builds Canvas objects (a
 * Dc drawing onto a Surface whose untouched pixels read as kWhite) and memory contexts from
 * Dc::createCompatible. A bitmap must be selected into a memory context before that context can
 * serve as a blit source, and the guard returned by select is kept in a local for as long as the
 * context is used. Results are read either as raw surface pixels or through Canvas::at.
 */
#include "gfx_test_util.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

using test::Canvas;
using test::kBlack;
using test::kWhite;

// Gives each of the 16 pixels a distinct grey, 0x101010 times its row-major index, so a read-back
// value names the source cell it came from: (0,0) is 0, (2,2) is index 10 or 0xA0A0A0, (3,3) is
// index 15 or 0xF0F0F0.
Bitmap pattern4x4()
{
    Bitmap b(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) b.surface().setPixel(x, y, static_cast<Pixel>(0x101010 * (y * 4 + x)));
    return b;
}

TEST(DcBlit, SrcCopyFromAMemoryContextClipsToTheSource)
{
    Canvas screen(8, 8);
    Dc mem = Dc::createCompatible(&screen.dc);
    auto g = mem.select(pattern4x4());
    // Source (0,0) lands at (2,3) and source (3,3) at (5,6); (6,6) lies past the four copied
    // columns and so keeps the canvas white.
    EXPECT_TRUE(screen.dc.bitBlt(2, 3, 4, 4, mem, 0, 0, SRCCOPY));
    EXPECT_EQ(screen.surface.pixel(2, 3), 0u);
    EXPECT_EQ(screen.surface.pixel(5, 6), 0xF0F0F0u);
    EXPECT_EQ(screen.at(6, 6), kWhite);
    // Source partly outside its bitmap: only the covered part is drawn.
    Canvas s2(8, 8);
    // Starting at source (2,2) of a 4×4 bitmap leaves only a 2×2 block inside it, so destination
    // (0,0) gets index 10 and (1,1) index 15, while column 2 and row 2 onward are left white.
    s2.dc.bitBlt(0, 0, 8, 8, mem, 2, 2, SRCCOPY);
    EXPECT_EQ(s2.surface.pixel(0, 0), 0xA0A0A0u);
    EXPECT_EQ(s2.surface.pixel(1, 1), 0xF0F0F0u);
    EXPECT_EQ(s2.at(2, 0), kWhite);
    EXPECT_EQ(s2.at(0, 2), kWhite);
}

// Per channel P is 0xF0, S is 0xCC and D is 0xAA, so bit k of the three bytes together runs
// through every P,S,D combination exactly once; the result bit at that position is the truth-table
// bit for that combination, which makes the output byte equal to the operation code itself. For
// code 0xCC (copy the source) every channel comes out 0xCC.
TEST(DcBlit, AllTernaryOperationsFollowTheTruthTable)
{
    // Pattern, source and destination bits chosen so each of the eight minterms appears.
    const Pixel P = 0xF0F0F0, S = 0xCCCCCC, D = 0xAAAAAA;
    Dc mem = Dc::createCompatible();
    Bitmap src(1, 1);
    src.surface().setPixel(0, 0, S);
    auto g = mem.select(src);
    for (int code = 0; code < 256; ++code) {
        Canvas c(1, 1, fromPixel(D));
        auto b = c.dc.select(Brush(fromPixel(P)));
        // Only bits 16 to 23 are set, so the expectation holds only if bitBlt takes the operation
        // from that byte and ignores the low word.
        const DWORD rop = static_cast<DWORD>(code) << 16;
        c.dc.bitBlt(0, 0, 1, 1, mem, 0, 0, rop);
        const Pixel byte = static_cast<Pixel>(code);
        EXPECT_EQ(c.surface.pixel(0, 0), byte | (byte << 8) | (byte << 16)) << "rop " << code;
    }
}

TEST(DcBlit, NamedOperationsOnKnownPixels)
{
    struct Case {
        DWORD rop;
        Pixel expected;
    };
    // Each expected value is the boolean formula of the named operation on the three inputs;
    // values built with ~ are masked to 24 bits because Pixel has a fourth byte, so NOTSRCCOPY
    // gives ~0x00FFFF & 0xFFFFFF = 0xFF0000.
    const Pixel P = 0x0000FF, S = 0x00FFFF, D = 0x0F0F0F;
    const Case cases[] = {
        {SRCCOPY, S},  {SRCAND, S & D},          {SRCPAINT, S | D},   {SRCINVERT, S ^ D}, {NOTSRCCOPY, ~S & 0xFFFFFF},
        {PATCOPY, P},  {PATINVERT, P ^ D},       {DSTINVERT, ~D & 0xFFFFFF}, {BLACKNESS, 0}, {WHITENESS, 0xFFFFFF},
        {MERGECOPY, P & S}, {SRCERASE, S & ~D & 0xFFFFFF},
    };
    Dc mem = Dc::createCompatible();
    Bitmap src(2, 2);
    for (Pixel& p : src.surface().pixels()) p = S;
    auto g = mem.select(src);
    for (const Case& k : cases) {
        Canvas c(2, 2, fromPixel(D));
        auto b = c.dc.select(Brush(fromPixel(P)));
        c.dc.bitBlt(0, 0, 2, 2, mem, 0, 0, k.rop);
        EXPECT_EQ(c.surface.pixel(1, 1), k.expected) << std::hex << k.rop;
    }
    // patBlt refuses operations that need a source.
    Canvas c(2, 2);
    // SRCCOPY reads a source, which patBlt has none of, so the call is refused; DSTINVERT needs no
    // source and turns the white pixel black.
    EXPECT_FALSE(c.dc.patBlt(0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(c.dc.patBlt(0, 0, 1, 1, DSTINVERT));
    EXPECT_EQ(c.at(0, 0), kBlack);
}

TEST(DcBlit, MonochromeAndColourConversions)
{
    // Monochrome source onto colour: black takes the destination's text colour, white its
    // background colour.
    Dc mono = Dc::createCompatible();
    // A 2×1 one-bit bitmap: pixel 0 stays as created, which the checks below read as black, and
    // pixel 1 is set white.
    Bitmap m = Bitmap::create(2, 1, 1);
    m.surface().setPixel(1, 0, 0xFFFFFF);
    auto gm = mono.select(m);
    Canvas c(2, 1);
    c.dc.setTextColor(0x0000FF);
    c.dc.setBkColor(0x00FF00);
    // The black source pixel becomes the destination's text colour 0x0000FF and the white one its
    // background colour 0x00FF00.
    c.dc.bitBlt(0, 0, 2, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(c.at(0, 0), 0x0000FFu);
    EXPECT_EQ(c.at(1, 0), 0x00FF00u);
    // Colour source onto monochrome: the source's background colour becomes white, the rest black.
    Canvas colour(3, 1);
    colour.dc.setPixel(0, 0, 0x123456);
    colour.dc.setPixel(1, 0, 0xABCDEF);
    colour.dc.setPixel(2, 0, 0xFFFFFF);
    colour.dc.setBkColor(0x123456);
    Dc mask = Dc::createCompatible();
    auto gk = mask.select(Bitmap::create(3, 1, 1));
    // Only the pixel equal to the source Dc's background colour 0x123456 maps to white; 0xABCDEF
    // and even pure white 0xFFFFFF map to black.
    mask.bitBlt(0, 0, 3, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.getPixel(0, 0), kWhite);
    EXPECT_EQ(mask.getPixel(1, 0), kBlack);
    EXPECT_EQ(mask.getPixel(2, 0), kBlack);
    // The classic transparent-blit idiom built on those rules.
    Canvas dst(3, 1, 0x777777);
    // Black text and white background make the monochrome mask blit as plain black and white onto
    // the colour destination.
    dst.dc.setTextColor(kBlack);
    dst.dc.setBkColor(kWhite);
    // Three passes: dst ^= src, dst &= mask, dst ^= src. At the key pixel the mask is white, so
    // 0x777777 ^ 0x123456 = 0x654321 survives the AND and the second XOR restores 0x777777; at
    // pixel 1 the mask is black, the AND clears to 0 and the second XOR leaves the source
    // 0xABCDEF.
    dst.dc.bitBlt(0, 0, 3, 1, colour.dc, 0, 0, SRCINVERT);
    dst.dc.bitBlt(0, 0, 3, 1, mask, 0, 0, SRCAND);
    dst.dc.bitBlt(0, 0, 3, 1, colour.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(dst.at(0, 0), 0x777777u); // the key colour shows the background
    EXPECT_EQ(dst.at(1, 0), 0xABCDEFu);
}

TEST(DcBlit, OverlappingBlitOnOneSurfaceScrollsCorrectly)
{
    Canvas c(6, 1);
    for (int x = 0; x < 6; ++x) c.dc.setPixel(x, 0, static_cast<COLORREF>(x));
    // Source and destination overlap shifted by one; a plain left-to-right copy would smear pixel
    // 0 across the row, so reading x-1 at every x shows the copy behaves as if taken from an
    // unchanged source.
    c.dc.bitBlt(1, 0, 5, 1, c.dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 6; ++x) EXPECT_EQ(c.at(x, 0), static_cast<COLORREF>(x - 1));
}

TEST(DcStretch, ColorOnColorDoublesAndMirrors)
{
    Dc mem = Dc::createCompatible();
    Bitmap b(2, 1);
    b.surface().setPixel(0, 0, 0x0000FF);
    b.surface().setPixel(1, 0, 0x00FF00);
    auto g = mem.select(b);
    Canvas c(4, 2);
    c.dc.setStretchBltMode(COLORONCOLOR);
    // Doubling 2×1 to 4×2 makes each source pixel fill a 2×2 block: columns 0 and 1 take source
    // pixel 0, columns 2 and 3 source pixel 1, on both rows.
    c.dc.stretchBlt(0, 0, 4, 2, mem, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(c.surface.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(c.surface.pixel(1, 1), 0x0000FFu);
    EXPECT_EQ(c.surface.pixel(2, 0), 0x00FF00u);
    EXPECT_EQ(c.surface.pixel(3, 1), 0x00FF00u);
    Canvas m(2, 1);
    // A width of -2 from x = 1 covers columns 1 and 0 in reverse, so column 0 receives source
    // pixel 1 and column 1 source pixel 0.
    m.dc.stretchBlt(1, 0, -2, 1, mem, 0, 0, 2, 1, SRCCOPY); // negative width mirrors
    EXPECT_EQ(m.surface.pixel(0, 0), 0x00FF00u);
    EXPECT_EQ(m.surface.pixel(1, 0), 0x0000FFu);
}

TEST(DcStretch, ShrinkingModesCombineDroppedPixels)
{
    Dc mem = Dc::createCompatible();
    Bitmap b(2, 1);
    b.surface().setPixel(0, 0, 0xFFFFFF);
    b.surface().setPixel(1, 0, 0x000000);
    auto g = mem.select(b);
    struct Case {
        int mode;
        COLORREF expected;
    };
    // Shrinking white and black into one pixel: BLACKONWHITE keeps black, WHITEONBLACK keeps
    // white, and HALFTONE averages each channel, (0xFF + 0) / 2 = 0x7F.
    for (const Case& k : {Case{BLACKONWHITE, kBlack}, Case{WHITEONBLACK, kWhite}, Case{HALFTONE, 0x7F7F7F}}) {
        Canvas c(1, 1, 0x123456);
        c.dc.setStretchBltMode(k.mode);
        c.dc.stretchBlt(0, 0, 1, 1, mem, 0, 0, 2, 1, SRCCOPY);
        EXPECT_EQ(c.at(0, 0), k.expected) << k.mode;
    }
}

class DibRoundTrip : public testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(DibRoundTrip, SetThenGetGivesTheSameBits)
{
    const auto [bitCount, topDown] = GetParam();
    const int w = 5, h = 3;
    BitmapInfo info;
    info.bmiHeader.biWidth = w;
    // A negative height marks rows stored top-down; a positive one bottom-up.
    info.bmiHeader.biHeight = topDown ? -h : h;
    info.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
    // Palette formats get a full table of 2, 16 or 256 entries.
    if (bitCount <= 8) {
        const int n = 1 << bitCount;
        for (int i = 0; i < n; ++i)
            info.bmiColors.push_back({static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i), static_cast<BYTE>(i * 3), 0});
    }
    // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits are 15 bytes, padded to 16;
    // at 1 bit they fit in one byte, padded to 4.
    const std::size_t stride = dibStride(w, bitCount);
    ASSERT_EQ(stride % 4, 0u);
    std::vector<BYTE> bits(stride * h, 0);
    // Fill the pixel bits with a pattern that stays inside the table, leaving the padding zero.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            BYTE* row = bits.data() + stride * static_cast<std::size_t>(y);
            // v stays between 1 and 27 here. One-bit pixels fill from the high bit of each byte,
            // four-bit pixels put even x in the high nibble, and 32-bit pixels leave their fourth
            // byte zero.
            const int v = (x * 5 + y * 3 + 1);
            switch (bitCount) {
            case 1: if (v & 1) row[x / 8] = static_cast<BYTE>(row[x / 8] | (0x80 >> (x % 8))); break;
            case 4: row[x / 2] = static_cast<BYTE>(row[x / 2] | ((v & 15) << (x % 2 ? 0 : 4))); break;
            case 8: row[x] = static_cast<BYTE>(v * 11); break;
            case 24: for (int k = 0; k < 3; ++k) row[3 * x + k] = static_cast<BYTE>(v * 17 + k * 40); break;
            case 32: for (int k = 0; k < 3; ++k) row[4 * x + k] = static_cast<BYTE>(v * 13 + k * 50); break;
            }
        }
    Canvas screen(1, 1);
    Bitmap bmp = Bitmap::createDIBSection(info);
    ASSERT_FALSE(bmp.isNull());
    EXPECT_EQ(screen.dc.setDIBits(bmp, 0, h, bits, info, DIB_RGB_COLORS), h);
    BitmapInfo out;
    out.bmiHeader.biBitCount = static_cast<WORD>(bitCount);
    out.bmiHeader.biHeight = topDown ? -1 : 1; // the sign asks for the row order
    // Filling the buffer with 0xEE before reading back means the later equality with bits also
    // proves the row padding was written as zeros.
    std::vector<BYTE> back(stride * h, 0xEE);
    // The output header carries only the bit count and the sign of the height; getDIBits fills in
    // width, full height and image size from the bitmap.
    EXPECT_EQ(screen.dc.getDIBits(bmp, 0, h, back, out, DIB_RGB_COLORS), h);
    EXPECT_EQ(out.bmiHeader.biWidth, w);
    EXPECT_EQ(out.bmiHeader.biHeight, topDown ? -h : h);
    EXPECT_EQ(out.bmiHeader.biSizeImage, stride * h);
    EXPECT_EQ(back, bits);
    if (bitCount <= 8) {
        EXPECT_EQ(out.bmiColors, info.bmiColors);
    }
    // Bottom-up storage puts the first stored row at the bottom of the picture.
    const Bitmap plain = Bitmap::fromDib(info, bits);
    ASSERT_FALSE(plain.isNull());
    // Compares the first stored row through both construction paths: picture row 0 for top-down
    // data, row h-1 for bottom-up data.
    EXPECT_EQ(plain.surface().pixel(0, topDown ? 0 : h - 1), bmp.surface().pixel(0, topDown ? 0 : h - 1));
}

// Five bit counts times both row orders give ten runs of the round trip.
INSTANTIATE_TEST_SUITE_P(Formats, DibRoundTrip,
                         testing::Combine(testing::Values(1, 4, 8, 24, 32), testing::Bool()));

TEST(Dib, HeaderQueryAndPartialScanLines)
{
    Canvas screen(1, 1);
    Bitmap b(3, 4);
    for (int y = 0; y < 4; ++y) b.surface().setPixel(0, y, static_cast<Pixel>(y + 1));
    BitmapInfo info;
    // An empty buffer asks for the header only: a 3×4 bitmap comes back as 32 bits per pixel with
    // 12-byte rows, 48 bytes in all, and the call still reports 4 lines.
    EXPECT_EQ(screen.dc.getDIBits(b, 0, 4, {}, info, DIB_RGB_COLORS), 4);
    EXPECT_EQ(info.bmiHeader.biBitCount, 32);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 48u);
    // Scan lines count from the bottom of a bottom-up DIB: lines 1 and 2 are rows 2 and 1.
    std::vector<BYTE> two(24);
    EXPECT_EQ(screen.dc.getDIBits(b, 1, 2, two, info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(two[0], 3);
    EXPECT_EQ(two[12], 2);
    // A buffer too small for the request gets only whole lines.
    std::vector<BYTE> small(20);
    // 20 bytes hold one 12-byte line but not two, so only one line is returned.
    EXPECT_EQ(screen.dc.getDIBits(b, 0, 4, small, info, DIB_RGB_COLORS), 1);
}

TEST(Dib, BadHeadersAndShortDataAreRefused)
{
    Canvas screen(4, 4);
    BitmapInfo info;
    info.bmiHeader.biWidth = 2;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 24;
    // Two 24-bit pixels take 6 bytes, padded to 8 per row, so 16 bytes cover both rows while 8
    // bytes below cover only one and make the call draw nothing.
    std::vector<BYTE> bits(8 * 2);
    EXPECT_EQ(screen.dc.stretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, bits, info, DIB_RGB_COLORS, SRCCOPY), 2);
    std::vector<BYTE> shortBits(8);
    EXPECT_EQ(screen.dc.stretchDIBits(0, 0, 2, 2, 0, 0, 2, 2, shortBits, info, DIB_RGB_COLORS, SRCCOPY), 0);
    for (auto bad : {std::pair<int, int>{0, 2}, {2, 0}, {-1, 2}, {100000, 100000}}) {
        BitmapInfo b = info;
        b.bmiHeader.biWidth = bad.first;
        b.bmiHeader.biHeight = bad.second;
        // dibValidate returns a non-empty message for each rejected header and an empty string
        // when the header is accepted; zero, negative and very large sizes are all rejected here.
        EXPECT_FALSE(dibValidate(b.bmiHeader).empty());
        EXPECT_TRUE(Bitmap::createDIBSection(b).isNull());
    }
    BitmapInfo odd = info;
    odd.bmiHeader.biBitCount = 7;
    EXPECT_FALSE(dibValidate(odd.bmiHeader).empty());
    odd = info;
    odd.bmiHeader.biCompression = BI_RLE8;
    EXPECT_FALSE(dibValidate(odd.bmiHeader).empty());
    // Packed DIBs whose parts run past the data.
    const std::vector<BYTE> packed = dibPack(info, bits);
    BitmapInfo parsed;
    std::span<const BYTE> parsedBits;
    // dibUnpack reports success with an empty string and points parsedBits at the pixel data
    // inside the packed buffer.
    EXPECT_EQ(dibUnpack(packed, parsed, parsedBits), "");
    EXPECT_EQ(parsedBits.size(), bits.size());
    // Cutting the packed data at a few lengths, the last one a single byte short, must each give
    // an error message.
    for (std::size_t cut : {std::size_t{10}, std::size_t{40}, packed.size() - 1})
        EXPECT_NE(dibUnpack(std::span<const BYTE>(packed).first(cut), parsed, parsedBits), "") << cut;
}

TEST(Dib, StretchDIBitsCountsBottomUpSourceRowsFromTheBottom)
{
    // A 1×2 bottom-up DIB: the first stored row (red) is the bottom of the picture.
    BitmapInfo info;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 2;
    info.bmiHeader.biBitCount = 32;
    // Each 32-bit pixel is stored blue, green, red, spare: the first row is red and the second
    // blue, which Canvas::at reports as 0x0000FF and 0xFF0000.
    const std::vector<BYTE> bits = {0, 0, 255, 0, 255, 0, 0, 0};
    Canvas c(1, 2);
    EXPECT_EQ(c.dc.stretchDIBits(0, 0, 1, 2, 0, 0, 1, 2, bits, info, DIB_RGB_COLORS, SRCCOPY), 2);
    EXPECT_EQ(c.at(0, 0), 0xFF0000u); // blue on top
    EXPECT_EQ(c.at(0, 1), 0x0000FFu); // red at the bottom
    Canvas one(1, 1);
    // Copying one source row from y = 0 takes the first stored row, which in bottom-up data is the
    // bottom of the picture.
    one.dc.stretchDIBits(0, 0, 1, 1, 0, 0, 1, 1, bits, info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(one.at(0, 0), 0x0000FFu); // source row 0 is the bottom row
}

} // namespace
} // namespace plat
