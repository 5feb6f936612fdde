#pragma once
// Internal: clipped span painting for device contexts. Shapes arrive as spans in surface
// coordinates; the painter cuts them against the context's effective clip (a banded region, with a
// fast path for the common single rectangle) and hands whole row runs to the raster loops, so no
// pixel loop ever checks the clip.

#include "platform/gfx/dc.h"
#include "platform/gfx/raster.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace plat {

class DcPainter {
public:
    explicit DcPainter(Dc& dc) : m_dc(dc), m_surface(dc.m_surface), m_clip(dc.m_effClip.rects()) {}

    bool canDraw() const { return m_surface && !m_clip.empty(); }
    // Everything drawing can reach: loops over shapes stay inside it.
    Rect bounds() const { return m_dc.m_effClip.bounds(); }
    Surface& surface() { return *m_surface; }

    // Calls f(x0, x1) for each visible part of [x0, x1) on row y.
    template <class F>
    void clipSpan(int y, int x0, int x1, F&& f) const
    {
        if (x1 <= x0) return;
        if (m_clip.size() == 1) {
            const Rect& r = m_clip.front();
            if (y < r.top || y >= r.bottom) return;
            const int a = std::max(x0, r.left), b = std::min(x1, r.right);
            if (a < b) f(a, b);
            return;
        }
        auto it = std::partition_point(m_clip.begin(), m_clip.end(), [y](const Rect& r) { return r.bottom <= y; });
        for (; it != m_clip.end() && it->top <= y; ++it) {
            if (it->right <= x0) continue;
            if (it->left >= x1) break;
            const int a = std::max(x0, it->left), b = std::min(x1, it->right);
            if (a < b) f(a, b);
        }
    }

    bool visible(int x, int y) const
    {
        bool hit = false;
        clipSpan(y, x, x + 1, [&](int, int) { hit = true; });
        return hit;
    }

    void spanSolid(int y, int x0, int x1, Pixel p, int rop2)
    {
        clipSpan(y, x0, x1, [&](int a, int b) { raster::fillRowRop2(m_surface->row(y) + a, b - a, p, rop2); });
    }

    void fillSolid(const Rect& r, Pixel p, int rop2)
    {
        if (!m_surface) return;
        for (const Rect& c : m_clip) {
            const Rect v = c.intersected(r);
            if (v.isEmpty()) continue;
            if (v.left == 0 && v.right == m_surface->width()) {
                // Whole rows are one run of memory.
                raster::fillRowRop2(m_surface->row(v.top), v.width() * v.height(), p, rop2);
                continue;
            }
            raster::fillRectRop2(m_surface->row(v.top) + v.left, m_surface->width(), v.width(), v.height(), p, rop2);
        }
    }

    void pixel(int x, int y, Pixel p, int rop2)
    {
        if (!visible(x, y)) return;
        Pixel& d = m_surface->row(y)[x];
        d = raster::rop2(rop2, p, d);
    }

    // A brush turned into colours for this context (text and background colours, background mode,
    // brush origin and monochrome targets already applied).
    struct RealBrush {
        bool null = true;
        bool solid = false;
        Pixel color = 0;
        int width = 0;
        int height = 0;
        std::vector<Pixel> pattern;
        std::vector<std::uint8_t> mask; // empty: every pattern pixel is painted
        Point origin{};                 // surface coordinates of pattern cell (0, 0)
    };
    RealBrush realize(const Brush& brush) const;

    void spanBrush(const RealBrush& b, int y, int x0, int x1, int rop2)
    {
        if (b.null) return;
        if (b.solid) {
            spanSolid(y, x0, x1, b.color, rop2);
            return;
        }
        const int py = static_cast<int>(((static_cast<long long>(y) - b.origin.y) % b.height + b.height) % b.height);
        const Pixel* prow = b.pattern.data() + static_cast<std::size_t>(py) * static_cast<std::size_t>(b.width);
        const std::uint8_t* mrow = b.mask.empty() ? nullptr : b.mask.data() + static_cast<std::size_t>(py) * static_cast<std::size_t>(b.width);
        clipSpan(y, x0, x1, [&](int a, int e) {
            const int phase = static_cast<int>(((static_cast<long long>(a) - b.origin.x) % b.width + b.width) % b.width);
            raster::patternRowRop2(m_surface->row(y) + a, e - a, prow, mrow, b.width, phase, rop2);
        });
    }

    void fillBrush(const RealBrush& b, const Rect& r, int rop2)
    {
        if (b.null || !m_surface) return;
        if (b.solid) {
            fillSolid(r, b.color, rop2);
            return;
        }
        const Rect v = r.intersected(bounds()); // patterned fills walk rows: only the visible ones
        for (int y = v.top; y < v.bottom; ++y) spanBrush(b, y, v.left, v.right, rop2);
    }

    Dc& dc() { return m_dc; }

    // ---- drawing with the context's current pen and brush (dc_shapes.cpp) ----------------------
    // Rows of a shape: spans[i] is row top + i, half-open; empty rows have x0 >= x1.
    struct Rows {
        int top = 0;
        std::vector<std::pair<int, int>> spans;
        int bottom() const { return top + static_cast<int>(spans.size()); }
        std::pair<int, int> at(int y) const
        {
            if (y < top || y >= bottom()) return {0, 0};
            return spans[static_cast<std::size_t>(y - top)];
        }
    };
    enum class ShapeKind { Rectangle, Ellipse, RoundRect };
    enum class ArcKind { Arc, Chord, Pie };

    // Lines in surface coordinates; the last point is not drawn. The dash position carries on
    // from line to line until the next moveTo.
    void penLine(Point a, Point b);
    void penPolyline(std::span<const Point> points, bool closed);
    void shape(ShapeKind kind, const Rect& box, Size corner);
    void arcShape(ArcKind kind, const Rect& box, Point start, Point end);
    void fillPolygon(std::span<const Point> points, std::span<const int> counts);
    void paintRegion(const Region& region, const RealBrush& brush, int rop2);
    bool floodFill(Point seed, COLORREF color, UINT type);

private:
    Pixel penPixel() const;
    int penWidth() const;
    void paintRows(const Rows& rows, const RealBrush& brush);
    void paintRing(const Rows& outer, const Rows& inner, Pixel color);
    // The one-pixel outline of an ellipse or rounded rectangle in the pen's dash pattern. With
    // `keep`, only the pixels it accepts are drawn and the pattern starts at the outline pixel
    // nearest to `from` (arcs); otherwise it starts at the walk's own start.
    void styledOutline(ShapeKind kind, const Rect& box, Size corner, const std::function<bool(int, int)>& keep, Point from);

    Dc& m_dc;
    Surface* m_surface;
    const std::vector<Rect>& m_clip;
};

} // namespace plat
