#include "platform/gfx/text_paint.h"

#include <algorithm>

namespace plat {

namespace {

// dst + (src - dst) * a / 255, rounded as (v + 127) / 255 on each channel. Red and blue share one
// multiply in two 16-bit lanes, and x / 255 for x below 65,536 is (x + 1 + (x >> 8)) >> 8 exactly.
inline Pixel blend(Pixel dst, Pixel src, std::uint32_t a)
{
    if (a == 255) return src;
    const std::uint32_t inv = 255 - a;
    std::uint32_t rb = (dst & 0x00FF00FFu) * inv + (src & 0x00FF00FFu) * a + 0x007F007Fu;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t g = ((dst >> 8) & 0xFFu) * inv + ((src >> 8) & 0xFFu) * a + 127u;
    g = (g + 1 + (g >> 8)) >> 8;
    return (dst & 0xFF000000u) | rb | (g << 8);
}

void paintGlyph(Surface& surface, const Rect& clip, const Glyph& g, int originX, int originY, Pixel color)
{
    Rect box{originX + g.left, originY - g.top, originX + g.left + g.width, originY - g.top + g.height};
    Rect area = box.intersected(clip);
    if (area.isEmpty()) return;
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(y - box.top) * static_cast<std::size_t>(g.width);
        Pixel* row = surface.row(y);
        for (int x = area.left; x < area.right; ++x) {
            std::uint8_t a = cov[x - box.left];
            if (a) row[x] = blend(row[x], color, a);
        }
    }
}

} // namespace

int paintGlyphRun(Surface& surface, std::span<const Rect> clip, const GlyphRun& run, Pixel color)
{
    int x = run.pen.x;
    if (!run.face) return x;
    for (std::size_t i = 0; i < run.text.size(); ++i) {
        const Glyph& g = run.face->glyph(run.text[i]);
        for (const Rect& c : clip) paintGlyph(surface, c.intersected(surface.bounds()), g, x, run.pen.y, color);
        x += i < run.advances.size() ? run.advances[i] : g.advance;
    }
    return x;
}

void fillClipped(Surface& surface, std::span<const Rect> clip, const Rect& area, Pixel color)
{
    for (const Rect& c : clip) {
        Rect r = area.normalized().intersected(c).intersected(surface.bounds());
        for (int y = r.top; y < r.bottom; ++y) std::fill(surface.row(y) + r.left, surface.row(y) + r.right, color);
    }
}

} // namespace plat
