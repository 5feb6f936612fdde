// Glyph coverage blends over every pixel by one rule, whichever loop (four pixels at once or one by one)
// takes the pixel: channel = (dst * (255 - a) + colour * a + 127) / 255; full coverage puts the colour
// itself (reserved byte included), no coverage leaves the pixel alone. A noisy background with set
// reserved bytes and glyphs at every alignment and cut by a clip show any lane or tail that differs.
#include "platform/gfx/font.h"
#include "platform/gfx/font_face.h"
#include "platform/gfx/text_paint.h"

#include <gtest/gtest.h>

#include <random>

using namespace plat;

namespace {

Pixel reference(Pixel dst, Pixel src, unsigned a)
{
    if (a == 0) return dst;
    if (a == 255) return src;
    auto ch = [&](int shift) { return ((((dst >> shift) & 0xFF) * (255 - a) + ((src >> shift) & 0xFF) * a + 127) / 255) << shift; };
    return (dst & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

TEST(TextBlend, EveryPixelFollowsTheBlendRuleAtEveryAlignmentAndClip)
{
    LogFont lf;
    lf.height = -29;
    lf.faceName = "DejaVu Sans";
    const Font font(lf);
    ASSERT_NE(font.face(), nullptr);
    const Glyph& g = font.face()->glyph(U'W');
    ASSERT_GT(g.width, 8);
    const Pixel colour = 0x00C83214;
    std::mt19937 rng(3);
    for (int dx = 0; dx < 4; ++dx)
        for (const Rect clip : {Rect{0, 0, 64, 64}, Rect{13, 11, 31, 40}}) {
            Surface s(64, 64);
            for (Pixel& p : s.pixels()) p = rng();
            const Surface before = s;
            const Point pen{8 + dx, 40};
            const std::u32string text = U"W";
            paintGlyphRun(s, std::span<const Rect>(&clip, 1), {font.face(), text, pen, {}}, colour);
            const int left = pen.x + g.left, top = pen.y - g.top;
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    const bool inGlyph = x >= left && x < left + g.width && y >= top && y < top + g.height;
                    const bool inClip = x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom;
                    const unsigned a = inGlyph && inClip ? g.coverage[static_cast<std::size_t>((y - top) * g.width + (x - left))] : 0;
                    ASSERT_EQ(s.pixel(x, y), reference(before.pixel(x, y), colour, a)) << "x=" << x << " y=" << y << " dx=" << dx;
                }
        }
}

} // namespace
