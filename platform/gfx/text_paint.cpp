#include "platform/gfx/text_paint.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
// Four pixels at once, each channel in a 16-bit lane: the same arithmetic as blend(). The reserved
// byte takes the weight 255 where the coverage is full (the colour's own byte, as blend() returns it)
// and 0 elsewhere (the destination's byte stays).
inline void blend4(Pixel* dst, const std::uint8_t* cov, __m128i src16)
{
    std::uint32_t c;
    std::memcpy(&c, cov, 4);
    if (c == 0) return;
    __m128i a = _mm_cvtsi32_si128(static_cast<int>(c));
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a); // each coverage byte four times, one per channel
    const __m128i topBytes = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i full = _mm_cmpeq_epi8(a, _mm_set1_epi8(static_cast<char>(0xFF)));
    a = _mm_or_si128(_mm_andnot_si128(topBytes, a), _mm_and_si128(topBytes, full));
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    const __m128i c255 = _mm_set1_epi16(255), c127 = _mm_set1_epi16(127), one = _mm_set1_epi16(1);
    auto half = [&](__m128i d16, __m128i a16) {
        __m128i v = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(c255, a16)), _mm_mullo_epi16(src16, a16));
        v = _mm_add_epi16(v, c127);
        return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    };
    const __m128i lo = half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(a, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(a, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(lo, hi));
}
#endif

void paintGlyph(Surface& surface, const Rect& clip, const Glyph& g, int originX, int originY, Pixel color)
{
    Rect box{originX + g.left, originY - g.top, originX + g.left + g.width, originY - g.top + g.height};
    Rect area = box.intersected(clip);
    if (area.isEmpty()) return;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(static_cast<int>(color));
    const __m128i src16 = _mm_unpacklo_epi8(colour, _mm_setzero_si128()); // the same for both halves
#endif
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* cov = g.coverage.data() + static_cast<std::size_t>(y - box.top) * static_cast<std::size_t>(g.width);
        Pixel* row = surface.row(y);
        int x = area.left;
#if defined(__SSE2__)
        for (; x + 4 <= area.right; x += 4) blend4(row + x, cov + (x - box.left), src16);
#endif
        for (; x < area.right; ++x) {
            const std::uint8_t a = cov[x - box.left];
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
