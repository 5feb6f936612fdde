#pragma once
// Internal raster helpers of the drawing layer: the integer rules that turn shapes into horizontal
// spans, and the row loops that combine colours with the destination. Nothing here clips; the device
// context clips spans before they reach a row loop. Not part of the public interface.

#include "platform/gfx/color.h"
#include "platform/gfx/constants.h"
#include "platform/gfx/geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat::raster {

constexpr Pixel kRgbMask = 0x00FFFFFF;

// ---------------------------------------------------------------------------------------------
// Raster operations on pixels and rows
// ---------------------------------------------------------------------------------------------

// R2_* applied to pen colour p and destination d.
constexpr Pixel rop2(int r2, Pixel p, Pixel d)
{
    const unsigned t = static_cast<unsigned>(r2 - 1) & 15u;
    Pixel r = 0;
    if (t & 1u) r |= ~p & ~d;
    if (t & 2u) r |= ~p & d;
    if (t & 4u) r |= p & ~d;
    if (t & 8u) r |= p & d;
    return r & kRgbMask;
}

// The full ternary truth table over pattern, source and destination.
constexpr Pixel rop3(BYTE code, Pixel p, Pixel s, Pixel d)
{
    Pixel r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((code >> i) & 1u)) continue;
        r |= ((i & 4u) ? p : ~p) & ((i & 2u) ? s : ~s) & ((i & 1u) ? d : ~d);
    }
    return r & kRgbMask;
}

// dst[0..n) = p for the short runs of shapes, inline: whole 16-byte stores, the last one overlapping
// the one before instead of a pixel-by-pixel tail. p must already be masked.
inline void fillShortRun(Pixel* dst, int n, Pixel p)
{
#if defined(__SSE2__)
    if (n >= 4) {
        const __m128i v = _mm_set1_epi32(static_cast<int>(p));
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), v);
        }
        if (i + 4 <= n) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
            i += 4;
        }
        if (i < n) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 4), v);
        return;
    }
#endif
    for (int i = 0; i < n; ++i) dst[i] = p;
}

// dst[0..n) = rop2(p, dst).
void fillRowRop2(Pixel* dst, int n, Pixel p, int r2);
// The same over `rows` rows of `n` pixels, `stride` pixels apart.
void fillRectRop2(Pixel* dst, std::ptrdiff_t stride, int n, int rows, Pixel p, int r2);
// dst[i] = rop2(pattern[(phase + i) % period], dst[i]); entries of `mask` that are 0 leave dst alone
// (a hatched brush on a transparent background). mask may be null.
void patternRowRop2(Pixel* dst, int n, const Pixel* pattern, const std::uint8_t* mask, int period, int phase, int r2);
// dst = rop3(pattern, src, dst) over a row; src may be null when the operation does not use it,
// pattern is a repeating row as above (period 1 for a solid brush).
void blitRowRop3(Pixel* dst, const Pixel* src, int n, const Pixel* pattern, int period, int phase, BYTE code);
// True when the operation reads the source, the pattern or the destination.
constexpr bool rop3UsesSource(BYTE c) { return ((c >> 2) & 0x33) != (c & 0x33); }
constexpr bool rop3UsesPattern(BYTE c) { return ((c >> 4) & 0x0F) != (c & 0x0F); }
constexpr bool rop3UsesDest(BYTE c) { return ((c >> 1) & 0x55) != (c & 0x55); }
constexpr bool rop2UsesDest(int r2)
{
    const unsigned t = static_cast<unsigned>(r2 - 1) & 15u;
    return ((t >> 1) & 5u) != (t & 5u);
}

// ---------------------------------------------------------------------------------------------
// Shapes as spans. emit(y, x0, x1) receives half-open runs, rows in increasing order.
// ---------------------------------------------------------------------------------------------

inline long long floorDiv(long long a, long long b)
{
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
inline long long ceilDiv(long long a, long long b) { return -floorDiv(-a, b); }

// Left end of row y of the ellipse inscribed in box (right and bottom excluded), pixel centres
// tested against the ellipse through the box's outer edges. Every row of the box is at least one
// pixel (two for even widths) wide, so the shape touches all four sides.
inline int ellipseRowLeft(const Rect& box, int y)
{
    const double a = box.width() / 2.0;
    const double b = box.height() / 2.0;
    const double mid = (box.left + box.right - 1) / 2.0; // centre in pixel-index space
    const double dy = (y + 0.5) - (box.top + b);
    double t = 1.0 - (dy * dy) / (b * b);
    if (t < 0) t = 0;
    const double hx = a * std::sqrt(t);
    int left = static_cast<int>(std::ceil(mid - hx - 1e-9));
    return std::min(left, static_cast<int>(std::floor(mid)));
}

// Shapes take a window of rows [yFrom, yTo): only those rows are computed, so a shape far larger
// than the surface costs no more than the visible part.
constexpr int kAllRows = 1 << 30;

template <class Emit>
void ellipseSpans(const Rect& box, Emit&& emit, int yFrom = -kAllRows, int yTo = kAllRows)
{
    if (box.isEmpty()) return;
    const int y0 = std::max(box.top, yFrom), y1 = std::min(box.bottom, yTo);
    for (int y = y0; y < y1; ++y) {
        // Rows mirror about the middle, so both halves use the top half's value.
        const int i = std::min(y - box.top, box.bottom - 1 - y);
        const int l = ellipseRowLeft(box, box.top + i);
        emit(y, l, box.left + box.right - l);
    }
}

template <class Emit>
void roundRectSpans(const Rect& box, int ew, int eh, Emit&& emit, int yFrom = -kAllRows, int yTo = kAllRows)
{
    if (box.isEmpty()) return;
    const int y0 = std::max(box.top, yFrom), y1 = std::min(box.bottom, yTo);
    ew = std::clamp(std::abs(ew), 0, box.width());
    eh = std::clamp(std::abs(eh), 0, box.height());
    if (ew < 2 || eh < 2) {
        for (int y = y0; y < y1; ++y) emit(y, box.left, box.right);
        return;
    }
    const Rect corner{box.left, box.top, box.left + ew, box.top + eh};
    const int band = (eh + 1) / 2;
    for (int y = y0; y < y1; ++y) {
        const int fromTop = y - box.top;
        const int fromBottom = box.bottom - 1 - y;
        int l = box.left;
        if (fromTop < band) l = ellipseRowLeft(corner, corner.top + fromTop);
        else if (fromBottom < band) l = ellipseRowLeft(corner, corner.top + fromBottom);
        emit(y, l, box.left + box.right - l);
    }
}

// Polygons (several, closed implicitly), sampled at integer coordinates: a pixel belongs to the shape
// when its top-left corner lies inside, so right and bottom edges are excluded as for rectangles.
template <class Emit>
void polygonSpans(std::span<const Point> points, std::span<const int> counts, int fillMode, Emit&& emit,
                  int yFrom = -kAllRows, int yTo = kAllRows)
{
    // Each edge steps down one row at a time keeping x = x0 + ceil((y - yTop) * dx / dy) exactly as
    // a quotient and remainder, so no row needs a division.
    struct Edge {
        int yTop, yBottom; // half-open rows [yTop, yBottom)
        int x0;            // top end
        long long dx;
        int x;             // ceil of the exact crossing on the current row
        long long r;       // x * dy - exact numerator, in [0, dy)
        long long dy, stepQ, stepR;
        int dir;
    };
    std::vector<Edge> edges;
    std::size_t base = 0;
    int ymin = 0, ymax = 0;
    bool any = false;
    for (int count : counts) {
        if (count < 0 || base + static_cast<std::size_t>(count) > points.size()) break;
        for (int i = 0; i < count; ++i) {
            const Point a = points[base + static_cast<std::size_t>(i)];
            const Point b = points[base + static_cast<std::size_t>((i + 1) % count)];
            if (a.y == b.y) continue;
            Edge e{};
            e.dir = a.y < b.y ? 1 : -1;
            const Point top = a.y < b.y ? a : b;
            const Point bot = a.y < b.y ? b : a;
            e.yTop = top.y;
            e.yBottom = bot.y;
            e.x0 = top.x;
            e.dy = static_cast<long long>(bot.y) - top.y;
            e.dx = static_cast<long long>(bot.x) - top.x;
            e.stepQ = floorDiv(e.dx, e.dy);
            e.stepR = e.dx - e.stepQ * e.dy;
            if (!any) { ymin = e.yTop; ymax = e.yBottom; any = true; }
            ymin = std::min(ymin, e.yTop);
            ymax = std::max(ymax, e.yBottom);
            edges.push_back(e);
        }
        base += static_cast<std::size_t>(count);
    }
    if (!any) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.yTop < q.yTop; });
    // Active edges by value, next to each other: the row loop walks them in order.
    std::vector<Edge> active;
    active.reserve(edges.size());
    // Crossings as one 64-bit key each: x in the high half, direction + 1 in the low half, so a plain
    // integer sort orders them by x.
    std::vector<long long> xs(edges.size());
    std::size_t next = 0;
    int nextEnd = ymax; // the first row on which an active edge ends
    const int yEnd = std::min(ymax, yTo);
    for (int y = std::max(ymin, yFrom); y < yEnd; ++y) {
        while (next < edges.size() && edges[next].yTop <= y) {
            // Start the edge on this row: x = x0 + ceil((y - yTop) * dx / dy), r the remainder.
            Edge e = edges[next++];
            const long long num = (static_cast<long long>(y) - e.yTop) * e.dx;
            const long long q = ceilDiv(num, e.dy);
            e.x = static_cast<int>(e.x0 + q);
            e.r = q * e.dy - num;
            active.push_back(e);
            nextEnd = std::min(nextEnd, e.yBottom);
        }
        if (y >= nextEnd) {
            std::erase_if(active, [y](const Edge& e) { return e.yBottom <= y; });
            nextEnd = ymax;
            for (const Edge& e : active) nextEnd = std::min(nextEnd, e.yBottom);
        }
        const std::size_t crossings = active.size();
        for (std::size_t k = 0; k < crossings; ++k) {
            Edge& e = active[k];
            xs[k] = static_cast<long long>(static_cast<unsigned long long>(static_cast<long long>(e.x)) << 32) | (e.dir + 1);
            // Advance to the next row without a branch: the remainder's sign says whether x carries.
            e.x += static_cast<int>(e.stepQ);
            e.r -= e.stepR;
            const long long carry = e.r >> 63; // -1 when the remainder went negative
            e.r += e.dy & carry;
            e.x -= static_cast<int>(carry);
        }
        // Few crossings per row, nearly sorted from the row before: insertion sort.
        for (std::size_t i = 1; i < crossings; ++i) {
            const long long v = xs[i];
            std::size_t j = i;
            for (; j > 0 && xs[j - 1] > v; --j) xs[j] = xs[j - 1];
            xs[j] = v;
        }
        auto xAt = [&](std::size_t i) { return static_cast<int>(xs[i] >> 32); };
        if (fillMode == WINDING) {
            int wind = 0;
            for (std::size_t i = 0; i + 1 < crossings; ++i) {
                wind += static_cast<int>(xs[i] & 0xFFFFFFFF) - 1;
                if (wind != 0 && xAt(i + 1) > xAt(i)) emit(y, xAt(i), xAt(i + 1));
            }
        } else {
            for (std::size_t i = 0; i + 1 < crossings; i += 2)
                if (xAt(i + 1) > xAt(i)) emit(y, xAt(i), xAt(i + 1));
        }
    }
}

// Bresenham line from a towards b; b itself is not plotted. Ties keep the minor coordinate, so
// step i lands on minor offset floor((2 i d_minor + d_major - 1) / (2 d_major)). plot(x, y, i) gets
// the step index too (dash patterns follow it). Only steps inside `bounds` are visited: a line far
// longer than the surface costs no more than its visible part.
// The visible steps of a Bresenham line and the error term at the first of them.
struct LineWalk {
    bool xMajor = true;
    long long i0 = 0, i1 = 0; // visible steps [i0, i1)
    long long major = 0, minor = 0;
    long long d = 0;          // error term at step i0
    long long mc = 0, nc = 0; // major and minor coordinate at step i0
    int ms = 1, ns = 1;       // their directions
    bool empty() const { return i0 >= i1; }
    int x() const { return static_cast<int>(xMajor ? mc : nc); }
    int y() const { return static_cast<int>(xMajor ? nc : mc); }
};

inline LineWalk lineWalk(Point a, Point b, const Rect& bounds)
{
    LineWalk w;
    const long long dx = std::abs(static_cast<long long>(b.x) - a.x), dy = std::abs(static_cast<long long>(b.y) - a.y);
    const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    w.xMajor = dx >= dy;
    const long long major = w.xMajor ? dx : dy, minor = w.xMajor ? dy : dx;
    w.major = major;
    w.minor = minor;
    if (major == 0) return w;
    const int ma = w.xMajor ? a.x : a.y, na = w.xMajor ? a.y : a.x;
    const int ms = w.xMajor ? sx : sy, ns = w.xMajor ? sy : sx;
    w.ms = ms;
    w.ns = ns;
    const int mLo = w.xMajor ? bounds.left : bounds.top, mHi = w.xMajor ? bounds.right : bounds.bottom;
    const int nLo = w.xMajor ? bounds.top : bounds.left, nHi = w.xMajor ? bounds.bottom : bounds.right;
    auto minorAt = [&](long long i) { return floorDiv(2 * i * minor + major - 1, 2 * major); };
    // Steps whose major coordinate is inside the bounds.
    long long i0 = 0, i1 = major;
    if (ms > 0) {
        i0 = std::max(i0, static_cast<long long>(mLo) - ma);
        i1 = std::min(i1, static_cast<long long>(mHi) - ma);
    } else {
        i0 = std::max(i0, static_cast<long long>(ma) - (mHi - 1));
        i1 = std::min(i1, static_cast<long long>(ma) - mLo + 1);
    }
    if (i0 >= i1) return w;
    // The minor coordinate only moves one way: find the steps where it is inside too.
    auto minorInside = [&](long long i, bool wantBelowHi) {
        const long long n = na + ns * minorAt(i);
        return wantBelowHi ? (ns > 0 ? n < nHi : n >= nLo) : (ns > 0 ? n >= nLo : n < nHi);
    };
    {
        long long lo = i0, hi = i1; // first step that has reached the near minor edge
        while (lo < hi) {
            const long long mid = lo + (hi - lo) / 2;
            if (minorInside(mid, false)) hi = mid;
            else lo = mid + 1;
        }
        i0 = lo;
        lo = i0;
        hi = i1; // first step past the far minor edge
        while (lo < hi) {
            const long long mid = lo + (hi - lo) / 2;
            if (!minorInside(mid, true)) hi = mid;
            else lo = mid + 1;
        }
        i1 = lo;
    }
    w.i0 = i0;
    w.i1 = i1;
    if (i0 >= i1) return w;
    const long long m = minorAt(i0);
    w.d = 2 * (i0 + 1) * minor - (2 * m + 1) * major;
    w.mc = ma + static_cast<long long>(ms) * i0;
    w.nc = na + ns * m;
    return w;
}

// Bresenham line from a towards b; b itself is not plotted. Ties keep the minor coordinate, so
// step i lands on minor offset floor((2 i d_minor + d_major - 1) / (2 d_major)). plot(x, y, i) gets
// the step index too (dash patterns follow it). Only steps inside `bounds` are visited: a line far
// longer than the surface costs no more than its visible part.
template <class Plot>
void linePixels(Point a, Point b, const Rect& bounds, Plot&& plot)
{
    const LineWalk w = lineWalk(a, b, bounds);
    if (w.empty()) return;
    long long d = w.d, mc = w.mc, nc = w.nc;
    for (long long i = w.i0; i < w.i1; ++i) {
        if (w.xMajor) plot(static_cast<int>(mc), static_cast<int>(nc), static_cast<int>(i));
        else plot(static_cast<int>(nc), static_cast<int>(mc), static_cast<int>(i));
        if (d > 0) {
            nc += w.ns;
            d -= 2 * w.major;
        }
        d += 2 * w.minor;
        mc += w.ms;
    }
}

// The same line written straight into a surface (row 0 at `origin`, rows `stride` pixels apart) with
// one colour: a pointer walk, no per-pixel clip test or row lookup. Every step of the walk lies
// inside `bounds`, which must lie inside the surface.
template <class Combine>
void lineRun(Point a, Point b, const Rect& bounds, Pixel* origin, std::ptrdiff_t stride, Combine combine)
{
    const LineWalk w = lineWalk(a, b, bounds);
    if (w.empty()) return;
    Pixel* p = origin + static_cast<std::ptrdiff_t>(w.y()) * stride + w.x();
    const std::ptrdiff_t majorStep = w.xMajor ? w.ms : w.ms * stride;
    const std::ptrdiff_t minorStep = w.xMajor ? w.ns * stride : w.ns;
    const long long up = 2 * w.minor, down = 2 * w.major;
    long long d = w.d;
    for (long long i = w.i1 - w.i0; i > 0; --i) {
        *p = combine(*p);
        if (d > 0) {
            p += minorStep;
            d -= down;
        }
        d += up;
        p += majorStep;
    }
}

// A wide line with round ends: every pixel whose centre lies within width/2 of the segment. Odd
// widths centre the line on the pixel centres, even widths on the pixel edges, so a width-w
// horizontal line covers exactly w rows.
template <class Emit>
void wideLineSpans(Point a, Point b, int width, Emit&& emit, int yFrom = -kAllRows, int yTo = kAllRows)
{
    const double off = (width & 1) ? 0.5 : 0.0;
    const double ax = a.x + off, ay = a.y + off, bx = b.x + off, by = b.y + off;
    const double r = width / 2.0;
    const double r2 = r * r + 1e-9;
    const double len = std::hypot(bx - ax, by - ay);
    const double ux = len > 0 ? (bx - ax) / len : 1.0, uy = len > 0 ? (by - ay) / len : 0.0;
    const int y0 = static_cast<int>(std::max<double>(std::floor(std::min(ay, by) - r - 1), yFrom));
    const int y1 = static_cast<int>(std::min<double>(std::ceil(std::max(ay, by) + r + 1), yTo - 1));
    for (int y = y0; y <= y1; ++y) {
        const double py = y + 0.5;
        double lo = 1e300, hi = -1e300;
        auto disc = [&](double cx, double cy) {
            const double d = r2 - (py - cy) * (py - cy);
            if (d < 0) return;
            const double h = std::sqrt(d);
            lo = std::min(lo, cx - h);
            hi = std::max(hi, cx + h);
        };
        disc(ax, ay);
        disc(bx, by);
        // Slab: 0 <= (p-a).u <= len and |(p-a).n| <= r, each linear in px.
        double slo = -1e300, shi = 1e300;
        auto constrain = [&](double coef, double constant, double mn, double mx) {
            // mn <= coef*px + constant <= mx
            if (std::abs(coef) < 1e-12) {
                if (constant < mn - 1e-9 || constant > mx + 1e-9) { slo = 1; shi = 0; }
                return;
            }
            double p = (mn - constant) / coef, q = (mx - constant) / coef;
            if (p > q) std::swap(p, q);
            slo = std::max(slo, p);
            shi = std::min(shi, q);
        };
        constrain(ux, -ax * ux + (py - ay) * uy, 0, len);
        constrain(-uy, ax * uy + (py - ay) * ux, -r - 1e-9, r + 1e-9);
        if (slo <= shi) { lo = std::min(lo, slo); hi = std::max(hi, shi); }
        if (lo > hi) continue;
        const int xa = static_cast<int>(std::ceil(lo - 0.5));
        const int xb = static_cast<int>(std::floor(hi - 0.5)) + 1;
        if (xb > xa) emit(y, xa, xb);
    }
}

// Dash patterns of styled cosmetic pens, in pixels: on, off, on, off, …
std::span<const int> penDashes(int style);

} // namespace plat::raster
