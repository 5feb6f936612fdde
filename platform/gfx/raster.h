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

// dst[0..n) = rop2(p, dst).
void fillRowRop2(Pixel* dst, int n, Pixel p, int r2);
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

template <class Emit>
void ellipseSpans(const Rect& box, Emit&& emit)
{
    if (box.isEmpty()) return;
    const int half = (box.height() + 1) / 2;
    std::vector<int> lefts(static_cast<std::size_t>(half));
    for (int i = 0; i < half; ++i) lefts[static_cast<std::size_t>(i)] = ellipseRowLeft(box, box.top + i);
    for (int y = box.top; y < box.bottom; ++y) {
        const int i = std::min(y - box.top, box.bottom - 1 - y);
        const int l = lefts[static_cast<std::size_t>(i)];
        emit(y, l, box.left + box.right - l);
    }
}

template <class Emit>
void roundRectSpans(const Rect& box, int ew, int eh, Emit&& emit)
{
    if (box.isEmpty()) return;
    ew = std::clamp(std::abs(ew), 0, box.width());
    eh = std::clamp(std::abs(eh), 0, box.height());
    if (ew < 2 || eh < 2) {
        for (int y = box.top; y < box.bottom; ++y) emit(y, box.left, box.right);
        return;
    }
    const Rect corner{box.left, box.top, box.left + ew, box.top + eh};
    const int band = (eh + 1) / 2;
    for (int y = box.top; y < box.bottom; ++y) {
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
void polygonSpans(std::span<const Point> points, std::span<const int> counts, int fillMode, Emit&& emit)
{
    struct Edge {
        int yTop, yBottom; // half-open rows [yTop, yBottom)
        long long x0, y0, dx, dy;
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
            e.y0 = top.y;
            e.dx = static_cast<long long>(bot.x) - top.x;
            e.dy = static_cast<long long>(bot.y) - top.y;
            if (!any) { ymin = e.yTop; ymax = e.yBottom; any = true; }
            ymin = std::min(ymin, e.yTop);
            ymax = std::max(ymax, e.yBottom);
            edges.push_back(e);
        }
        base += static_cast<std::size_t>(count);
    }
    if (!any) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& p, const Edge& q) { return p.yTop < q.yTop; });
    std::vector<const Edge*> active;
    std::vector<std::pair<int, int>> xs; // (ceil x, direction)
    std::size_t next = 0;
    for (int y = ymin; y < ymax; ++y) {
        while (next < edges.size() && edges[next].yTop <= y) active.push_back(&edges[next++]);
        std::erase_if(active, [y](const Edge* e) { return e->yBottom <= y; });
        xs.clear();
        for (const Edge* e : active) {
            const long long num = (static_cast<long long>(y) - e->y0) * e->dx;
            xs.emplace_back(static_cast<int>(e->x0 + ceilDiv(num, e->dy)), e->dir);
        }
        std::sort(xs.begin(), xs.end());
        if (fillMode == WINDING) {
            int wind = 0;
            for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
                wind += xs[i].second;
                if (wind != 0 && xs[i + 1].first > xs[i].first) emit(y, xs[i].first, xs[i + 1].first);
            }
        } else {
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                if (xs[i + 1].first > xs[i].first) emit(y, xs[i].first, xs[i + 1].first);
        }
    }
}

// Bresenham line from a towards b; b itself is not plotted. Ties keep the minor coordinate.
template <class Plot>
void linePixels(Point a, Point b, Plot&& plot)
{
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    const int sx = b.x >= a.x ? 1 : -1, sy = b.y >= a.y ? 1 : -1;
    int x = a.x, y = a.y;
    if (dx >= dy) {
        long long d = 2LL * dy - dx;
        for (int i = 0; i < dx; ++i) {
            plot(x, y);
            if (d > 0) { y += sy; d -= 2LL * dx; }
            d += 2LL * dy;
            x += sx;
        }
    } else {
        long long d = 2LL * dx - dy;
        for (int i = 0; i < dy; ++i) {
            plot(x, y);
            if (d > 0) { x += sx; d -= 2LL * dy; }
            d += 2LL * dx;
            y += sy;
        }
    }
}

// A wide line with round ends: every pixel whose centre lies within width/2 of the segment. Odd
// widths centre the line on the pixel centres, even widths on the pixel edges, so a width-w
// horizontal line covers exactly w rows.
template <class Emit>
void wideLineSpans(Point a, Point b, int width, Emit&& emit)
{
    const double off = (width & 1) ? 0.5 : 0.0;
    const double ax = a.x + off, ay = a.y + off, bx = b.x + off, by = b.y + off;
    const double r = width / 2.0;
    const double r2 = r * r + 1e-9;
    const double len = std::hypot(bx - ax, by - ay);
    const double ux = len > 0 ? (bx - ax) / len : 1.0, uy = len > 0 ? (by - ay) / len : 0.0;
    const int y0 = static_cast<int>(std::floor(std::min(ay, by) - r - 1));
    const int y1 = static_cast<int>(std::ceil(std::max(ay, by) + r + 1));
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
