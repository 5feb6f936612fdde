#include "platform/gfx/raster.h"

#include <unistd.h>

#include <algorithm>
#include <cwchar>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::raster {

namespace {

// One loop per operation so the compiler vectorises each; `op` is inlined.
template <class Op>
inline void rowLoop(Pixel* dst, int n, Op op)
{
    for (int i = 0; i < n; ++i) dst[i] = op(dst[i]);
}

// The row loops are built for the baseline and for AVX2; the loader picks the one the processor runs
// (wider stores are what fills and copies are bound by).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QUILLON_ROW_LOOP __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define QUILLON_ROW_LOOP
#endif

// Runs larger than the last-level cache gain from streaming stores (they skip reading the lines
// first); anything that fits is better written through the cache, where the next draw finds it.
int streamPixels()
{
    static const int pixels = [] {
        const long cache = sysconf(_SC_LEVEL3_CACHE_SIZE) > 0 ? sysconf(_SC_LEVEL3_CACHE_SIZE) : sysconf(_SC_LEVEL2_CACHE_SIZE);
        const long bytes = cache > 0 ? cache : 8L << 20;
        return static_cast<int>(std::min<long>(bytes / 4, 1L << 30));
    }();
    return pixels;
}


// A solid run: the C library's 32-bit fill is tuned per processor like memset (wchar_t is 32 bits on
// every platform we build for).
inline void fillPixels(Pixel* dst, int n, Pixel p)
{
    static_assert(sizeof(wchar_t) == sizeof(Pixel));
#if defined(__x86_64__) && defined(__GNUC__)
    // Long runs: the processor's string store, which moves whole lines at a time as memset does.
    if (n >= 4096) {
        std::size_t count = static_cast<std::size_t>(n);
        asm volatile("rep stosl" : "+D"(dst), "+c"(count) : "a"(p) : "memory");
        return;
    }
#endif
    std::wmemset(reinterpret_cast<wchar_t*>(dst), static_cast<wchar_t>(p), static_cast<std::size_t>(n));
}

} // namespace

QUILLON_ROW_LOOP void fillRowRop2(Pixel* dst, int n, Pixel p, int r2)
{
    if (n <= 0) return;
    p &= kRgbMask;
    switch (r2) {
    case R2_COPYPEN:
#if defined(__SSE2__)
        if (n >= streamPixels()) {
            int i = 0;
            while (i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 15u)) dst[i++] = p;
            const __m128i v = _mm_set1_epi32(static_cast<int>(p));
            for (; i + 4 <= n; i += 4) _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), v);
            for (; i < n; ++i) dst[i] = p;
            _mm_sfence();
            return;
        }
#endif
        fillPixels(dst, n, p);
        return;
    case R2_BLACK:
        for (int i = 0; i < n; ++i) dst[i] = 0;
        return;
    case R2_WHITE:
        for (int i = 0; i < n; ++i) dst[i] = kRgbMask;
        return;
    case R2_NOP: return;
    case R2_NOT: rowLoop(dst, n, [](Pixel d) { return ~d & kRgbMask; }); return;
    case R2_XORPEN: rowLoop(dst, n, [p](Pixel d) { return (d ^ p) & kRgbMask; }); return;
    case R2_NOTXORPEN: rowLoop(dst, n, [p](Pixel d) { return ~(d ^ p) & kRgbMask; }); return;
    case R2_MASKPEN: rowLoop(dst, n, [p](Pixel d) { return d & p; }); return;
    case R2_MERGEPEN: rowLoop(dst, n, [p](Pixel d) { return (d | p) & kRgbMask; }); return;
    default: {
        const int r = r2;
        rowLoop(dst, n, [p, r](Pixel d) { return rop2(r, p, d); });
        return;
    }
    }
}

QUILLON_ROW_LOOP void fillRectRop2(Pixel* dst, std::ptrdiff_t stride, int n, int rows, Pixel p, int r2)
{
    if (n <= 0) return;
    p &= kRgbMask;
    if (r2 == R2_COPYPEN) {
        for (int y = 0; y < rows; ++y, dst += stride) fillPixels(dst, n, p);
        return;
    }
    for (int y = 0; y < rows; ++y, dst += stride) fillRowRop2(dst, n, p, r2);
}

QUILLON_ROW_LOOP void patternRowRop2(Pixel* dst, int n, const Pixel* pattern, const std::uint8_t* mask, int period, int phase, int r2)
{
    int k = phase;
    for (int i = 0; i < n; ++i) {
        if (!mask || mask[k]) dst[i] = rop2(r2, pattern[k], dst[i]);
        if (++k == period) k = 0;
    }
}

QUILLON_ROW_LOOP void blitRowRop3(Pixel* dst, const Pixel* src, int n, const Pixel* pattern, int period, int phase, BYTE code)
{
    if (n <= 0) return;
    switch (code) {
    case 0xCC: // SRCCOPY
#if defined(__SSE2__)
        if (n >= streamPixels()) {
            int i = 0;
            while (i < n && (reinterpret_cast<std::uintptr_t>(dst + i) & 15u)) {
                dst[i] = src[i] & kRgbMask;
                ++i;
            }
            const __m128i mask = _mm_set1_epi32(static_cast<int>(kRgbMask));
            for (; i + 4 <= n; i += 4) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
                _mm_stream_si128(reinterpret_cast<__m128i*>(dst + i), _mm_and_si128(v, mask));
            }
            for (; i < n; ++i) dst[i] = src[i] & kRgbMask;
            _mm_sfence();
            return;
        }
#endif
        for (int i = 0; i < n; ++i) dst[i] = src[i] & kRgbMask;
        return;
    case 0x88: // SRCAND
        for (int i = 0; i < n; ++i) dst[i] = dst[i] & src[i] & kRgbMask;
        return;
    case 0xEE: // SRCPAINT
        for (int i = 0; i < n; ++i) dst[i] = (dst[i] | src[i]) & kRgbMask;
        return;
    case 0x66: // SRCINVERT
        for (int i = 0; i < n; ++i) dst[i] = (dst[i] ^ src[i]) & kRgbMask;
        return;
    case 0x33: // NOTSRCCOPY
        for (int i = 0; i < n; ++i) dst[i] = ~src[i] & kRgbMask;
        return;
    case 0x55: // DSTINVERT
        for (int i = 0; i < n; ++i) dst[i] = ~dst[i] & kRgbMask;
        return;
    case 0x00: // BLACKNESS
        for (int i = 0; i < n; ++i) dst[i] = 0;
        return;
    case 0xFF: // WHITENESS
        for (int i = 0; i < n; ++i) dst[i] = kRgbMask;
        return;
    case 0xAA: return; // destination unchanged
    default: break;
    }
    if (period == 1 && pattern) {
        const Pixel p = pattern[0] & kRgbMask;
        switch (code) {
        case 0xF0: // PATCOPY
            for (int i = 0; i < n; ++i) dst[i] = p;
            return;
        case 0x5A: // PATINVERT
            for (int i = 0; i < n; ++i) dst[i] = (dst[i] ^ p) & kRgbMask;
            return;
        default: break;
        }
    }
    // The general case: the truth table, minterm by minterm, over whole words.
    int k = phase;
    for (int i = 0; i < n; ++i) {
        const Pixel p = pattern ? pattern[k] : 0;
        const Pixel s = src ? src[i] : 0;
        dst[i] = rop3(code, p, s, dst[i]);
        if (++k == period) k = 0;
    }
}

std::span<const int> penDashes(int style)
{
    static constexpr int dash[] = {18, 6};
    static constexpr int dot[] = {3, 3};
    static constexpr int dashDot[] = {9, 6, 3, 6};
    static constexpr int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return {};
    }
}

} // namespace plat::raster
