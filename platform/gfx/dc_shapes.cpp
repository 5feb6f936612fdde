// Pen and brush drawing: lines, rectangles, ellipses, arcs, polygons, pixels, rectangle and region
// fills, the focus rectangle and flood fill. Every shape is turned into spans in surface
// coordinates and painted through DcPainter, which clips whole runs.

#include "platform/gfx/dc.h"

#include "platform/gfx/dc_painter.h"
#include "platform/gfx/metarecords.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace plat {

namespace {

WORD w16(int v) { return static_cast<WORD>(static_cast<std::int16_t>(v)); }

// 8×8 hatch cells: true where the hatch line is.
bool hatchBit(int hatch, int x, int y)
{
    switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

// Rows [y0, y1) of a shape, the window already cut to what can be seen (plus a row above and below,
// which the one-pixel outline rule looks at).
template <class Gen>
DcPainter::Rows rowsOf(const Rect& box, int y0, int y1, Gen&& gen)
{
    DcPainter::Rows rows;
    y0 = std::max(y0, box.top);
    y1 = std::min(y1, box.bottom);
    rows.top = y0;
    rows.spans.assign(static_cast<std::size_t>(std::max(0, y1 - y0)), {0, 0});
    if (y1 <= y0) return rows;
    gen([&](int y, int x0, int x1) {
        if (y >= y0 && y < y1) rows.spans[static_cast<std::size_t>(y - y0)] = {x0, x1};
    }, y0, y1);
    return rows;
}

// The pixels of a shape whose four neighbours are all inside: what a one-pixel outline leaves.
DcPainter::Rows interiorOf(const DcPainter::Rows& outer)
{
    DcPainter::Rows in;
    in.top = outer.top;
    in.spans.resize(outer.spans.size());
    for (int y = outer.top; y < outer.bottom(); ++y) {
        const auto c = outer.at(y), u = outer.at(y - 1), d = outer.at(y + 1);
        int x0 = std::max({c.first + 1, u.first, d.first});
        int x1 = std::min({c.second - 1, u.second, d.second});
        if (u.first >= u.second || d.first >= d.second) x1 = x0; // top and bottom rows are all outline
        in.spans[static_cast<std::size_t>(y - outer.top)] = {x0, x1};
    }
    return in;
}

DcPainter::Rows shapeRows(DcPainter::ShapeKind kind, const Rect& box, Size corner, const Rect& visible)
{
    const int y0 = visible.top - 1, y1 = visible.bottom + 1;
    switch (kind) {
    case DcPainter::ShapeKind::Ellipse:
        return rowsOf(box, y0, y1, [&](auto emit, int a, int b) { raster::ellipseSpans(box, emit, a, b); });
    case DcPainter::ShapeKind::RoundRect:
        return rowsOf(box, y0, y1, [&](auto emit, int a, int b) { raster::roundRectSpans(box, corner.cx, corner.cy, emit, a, b); });
    default:
        return rowsOf(box, y0, y1, [&](auto emit, int a, int b) {
            for (int y = a; y < b; ++y) emit(y, box.left, box.right);
        });
    }
}

// A one-pixel outline walked in order around the curve, so dash patterns run along it. The walk
// starts at the rightmost pixel of the middle row (the upper one when the height is even) and goes
// counter-clockwise: up the right side, leftwards along the top, down the left side, rightwards
// along the bottom and back up the right side. Each row holds at most two runs of the ring (outer
// span minus interior); a row with no interior is one run. Indices are counted row by row, so the
// cost is one step per row and painting touches only the visible columns.
class OutlineWalk {
public:
    struct Run {
        int x0 = 0, x1 = 0;
        long long base = 0;
        bool leftwards = false;
        long long indexOf(int x) const { return base + (leftwards ? x1 - 1 - x : x - x0); }
    };

    OutlineWalk(const DcPainter::Rows& outer, const DcPainter::Rows& inner, int midRow)
        : m_top(outer.top), m_left(outer.spans.size()), m_right(outer.spans.size())
    {
        const int top = outer.top, bottom = outer.bottom();
        const int mid = std::clamp(midRow, top - 1, bottom - 1);
        auto full = [&](int y) {
            const auto i = inner.at(y);
            return i.first >= i.second;
        };
        auto add = [&](Run& r, int x0, int x1, bool leftwards) {
            if (x1 <= x0) return;
            r = {x0, x1, m_total, leftwards};
            m_total += static_cast<long long>(x1) - x0;
        };
        for (int y = mid; y >= top; --y) {
            const auto o = outer.at(y);
            add(m_right[slot(y)], full(y) ? o.first : std::max(o.first, inner.at(y).second), o.second, true);
        }
        for (int y = top; y < bottom; ++y) {
            const auto o = outer.at(y);
            if (full(y)) {
                if (y > mid) add(m_left[slot(y)], o.first, o.second, false);
            } else {
                add(m_left[slot(y)], o.first, std::min(o.second, inner.at(y).first), y <= mid);
            }
        }
        for (int y = bottom - 1; y > mid; --y) {
            if (full(y)) continue;
            const auto o = outer.at(y);
            add(m_right[slot(y)], std::max(o.first, inner.at(y).second), o.second, false);
        }
    }

    long long total() const { return m_total; }

    // Calls f(x, y, index) for every ring pixel inside vis.
    template <class F>
    void forEach(const Rect& vis, F&& f) const
    {
        const int y0 = std::max(vis.top, m_top), y1 = std::min(vis.bottom, m_top + static_cast<int>(m_left.size()));
        for (int y = y0; y < y1; ++y) {
            for (const Run* r : {&m_left[slot(y)], &m_right[slot(y)]}) {
                for (int x = std::max(r->x0, vis.left); x < std::min(r->x1, vis.right); ++x) f(x, y, r->indexOf(x));
            }
        }
    }

    // The index of the ring pixel nearest to p on p's row (clamped into the rows walked).
    long long nearest(Point p) const
    {
        if (m_left.empty()) return 0;
        const int y = std::clamp(p.y, m_top, m_top + static_cast<int>(m_left.size()) - 1);
        long long best = 0, bestDist = -1;
        for (const Run* r : {&m_left[slot(y)], &m_right[slot(y)]}) {
            if (r->x1 <= r->x0) continue;
            const int x = std::clamp(p.x, r->x0, r->x1 - 1);
            const long long d = std::llabs(static_cast<long long>(x) - p.x);
            if (bestDist < 0 || d < bestDist) {
                bestDist = d;
                best = r->indexOf(x);
            }
        }
        return best;
    }

private:
    std::size_t slot(int y) const { return static_cast<std::size_t>(y - m_top); }

    int m_top;
    std::vector<Run> m_left, m_right;
    long long m_total = 0;
};

// Outlines up to this many rows are walked whole, so their pattern does not depend on the clip.
// Taller ones (only forged or absurdly scaled shapes) are walked over the visible rows alone, their
// pattern starting at the top of what can be seen: a played metafile may repeat such a shape in
// every record, and each must cost no more than the visible area.
constexpr int kMaxWalkRows = 1 << 14;

bool dashOn(std::span<const int> dashes, long long pos)
{
    for (std::size_t k = 0; k < dashes.size(); ++k) {
        if (pos < dashes[k]) return (k % 2) == 0;
        pos -= dashes[k];
    }
    return true;
}

int dashPeriod(std::span<const int> dashes)
{
    int period = 0;
    for (int d : dashes) period += d;
    return period;
}

// Angle of a direction in screen coordinates, counter-clockwise from east, in [0, 2π).
double screenAngle(double dx, double dy)
{
    double a = std::atan2(-dy, dx);
    if (a < 0) a += 2 * std::numbers::pi;
    return a;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Painter: pens, brushes and shapes
// ---------------------------------------------------------------------------------------------

DcPainter::RealBrush DcPainter::realize(const Brush& brush) const
{
    RealBrush b;
    const Dc& dc = m_dc;
    b.origin = dc.m_state.brushOrg + dc.m_origin;
    switch (brush.style()) {
    case BS_SOLID:
        b.null = false;
        b.solid = true;
        b.color = dc.mapColor(brush.color());
        return b;
    case BS_HATCHED: {
        b.null = false;
        b.width = b.height = 8;
        const Pixel fg = dc.mapColor(brush.color()), bg = dc.mapColor(dc.m_state.bkColor);
        const bool opaque = dc.m_state.bkMode == OPAQUE;
        b.pattern.resize(64);
        if (!opaque) b.mask.resize(64);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool on = hatchBit(brush.hatch(), x, y);
                b.pattern[static_cast<std::size_t>(y * 8 + x)] = on ? fg : bg;
                if (!opaque) b.mask[static_cast<std::size_t>(y * 8 + x)] = on ? 1 : 0;
            }
        }
        return b;
    }
    case BS_PATTERN: {
        const Bitmap& bm = brush.patternBitmap();
        if (bm.isNull()) return b;
        b.null = false;
        b.width = bm.width();
        b.height = bm.height();
        const Surface& s = bm.surface();
        b.pattern.assign(s.pixels().begin(), s.pixels().end());
        if (bm.isMonochrome()) {
            // Monochrome patterns: 0 bits take the text colour, 1 bits the background colour.
            const Pixel fg = dc.mapColor(dc.m_state.textColor), bg = dc.mapColor(dc.m_state.bkColor);
            for (Pixel& p : b.pattern) p = (p & raster::kRgbMask) ? bg : fg;
        } else if (dc.monoTarget()) {
            for (Pixel& p : b.pattern) p = dc.mapColor(fromPixel(p));
        }
        return b;
    }
    default: return b;
    }
}

Pixel DcPainter::penPixel() const { return m_dc.mapColor(m_dc.m_state.pen.color()); }

int DcPainter::penWidth() const
{
    const int w = m_dc.m_state.pen.width();
    if (w <= 1) return 1;
    return std::max(1, m_dc.scaleX(w));
}

void DcPainter::paintRows(const Rows& rows, const RealBrush& brush)
{
    if (brush.null) return;
    const int rop = m_dc.m_state.rop2;
    for (int y = rows.top; y < rows.bottom(); ++y) {
        const auto s = rows.at(y);
        if (s.first < s.second) spanBrush(brush, y, s.first, s.second, rop);
    }
}

void DcPainter::paintRing(const Rows& outer, const Rows& inner, Pixel color)
{
    const int rop = m_dc.m_state.rop2;
    for (int y = outer.top; y < outer.bottom(); ++y) {
        const auto o = outer.at(y);
        if (o.first >= o.second) continue;
        const auto i = inner.at(y);
        if (i.first >= i.second || i.first >= o.second || i.second <= o.first) {
            spanSolid(y, o.first, o.second, color, rop);
            continue;
        }
        spanSolid(y, o.first, std::max(o.first, i.first), color, rop);
        spanSolid(y, std::min(o.second, i.second), o.second, color, rop);
    }
}

void DcPainter::styledOutline(ShapeKind kind, const Rect& box, Size corner, const std::function<bool(int, int)>& keep, Point from)
{
    const auto dashes = raster::penDashes(m_dc.m_state.pen.style());
    const int period = dashPeriod(dashes);
    if (period <= 0) return;
    const Rect vis = bounds();
    // Every row is walked when the shape is of a drawable size, so the pattern does not depend on
    // what is clipped away.
    const Rows outer = shapeRows(kind, box, corner, box.height() <= kMaxWalkRows ? box : vis);
    const OutlineWalk walk(outer, interiorOf(outer), box.top + (box.height() - 1) / 2);
    const long long total = walk.total();
    if (total == 0) return;
    const long long first = keep ? walk.nearest(from) : 0;
    const Pixel color = penPixel(), gap = m_dc.mapColor(m_dc.m_state.bkColor);
    const bool opaque = m_dc.m_state.bkMode == OPAQUE;
    const int rop = m_dc.m_state.rop2;
    walk.forEach(vis, [&](int x, int y, long long i) {
        if (keep && !keep(x, y)) return;
        const long long along = ((i - first) % total + total) % total;
        if (dashOn(dashes, along % period)) pixel(x, y, color, rop);
        else if (opaque) pixel(x, y, gap, rop);
    });
}

void DcPainter::penLine(Point a, Point b)
{
    const Pen& pen = m_dc.m_state.pen;
    if (pen.isNullPen() || !canDraw()) return;
    const Pixel color = penPixel();
    const int rop = m_dc.m_state.rop2;
    const int width = penWidth();
    if (width > 1) {
        if (a == b) return;
        raster::wideLineSpans(a, b, width, [&](int y, int x0, int x1) { spanSolid(y, x0, x1, color, rop); }, bounds().top, bounds().bottom);
        return;
    }
    const auto dashes = raster::penDashes(pen.style());
    if (dashes.empty()) {
        if (m_clip.size() == 1) {
            // One clip rectangle: the walk visits only its steps, straight through the surface.
            const Rect c = m_clip.front();
            Pixel* origin = m_surface->row(0);
            const std::ptrdiff_t stride = m_surface->width();
            const Pixel solid = color & raster::kRgbMask;
            switch (rop) {
            case R2_COPYPEN: raster::lineRun(a, b, c, origin, stride, [solid](Pixel) { return solid; }); break;
            case R2_XORPEN: raster::lineRun(a, b, c, origin, stride, [color](Pixel d) { return (d ^ color) & raster::kRgbMask; }); break;
            case R2_NOT: raster::lineRun(a, b, c, origin, stride, [](Pixel d) { return ~d & raster::kRgbMask; }); break;
            default: raster::lineRun(a, b, c, origin, stride, [color, rop](Pixel d) { return raster::rop2(rop, color, d); }); break;
            }
        } else {
            raster::linePixels(a, b, bounds(), [&](int x, int y, int) { pixel(x, y, color, rop); });
        }
        return;
    }
    int period = 0;
    for (int d : dashes) period += d;
    const bool opaque = m_dc.m_state.bkMode == OPAQUE;
    const Pixel gap = m_dc.mapColor(m_dc.m_state.bkColor);
    // The dash position follows the step index, so the part of a line outside the clip still
    // advances the pattern.
    int& counter = m_dc.m_styleCounter;
    const int start = counter;
    raster::linePixels(a, b, bounds(), [&](int x, int y, int i) {
        int pos = static_cast<int>((static_cast<long long>(start) + i) % period);
        bool on = true;
        for (std::size_t k = 0; k < dashes.size(); ++k) {
            if (pos < dashes[k]) {
                on = (k % 2) == 0;
                break;
            }
            pos -= dashes[k];
        }
        if (on) pixel(x, y, color, rop);
        else if (opaque) pixel(x, y, gap, rop);
    });
    const long long steps = std::max(std::llabs(static_cast<long long>(b.x) - a.x), std::llabs(static_cast<long long>(b.y) - a.y));
    counter = static_cast<int>((start + steps) % period);
}

void DcPainter::penPolyline(std::span<const Point> pts, bool closed)
{
    if (pts.size() < 2 || m_dc.m_state.pen.isNullPen()) return;
    const int width = penWidth();
    if (width > 1) {
        // Joints of wide lines overlap: gather the union first so XOR pens touch each pixel once.
        std::vector<Region::Span> spans;
        const std::size_t n = closed ? pts.size() : pts.size() - 1;
        for (std::size_t i = 0; i < n; ++i) {
            const Point a = pts[i], b = pts[(i + 1) % pts.size()];
            if (a == b) continue;
            raster::wideLineSpans(a, b, width, [&](int y, int x0, int x1) { spans.push_back({y, x0, x1}); }, bounds().top, bounds().bottom);
        }
        const Region r = Region::fromSpans(spans);
        const Pixel color = penPixel();
        for (const Rect& rc : r.rects())
            for (int y = rc.top; y < rc.bottom; ++y) spanSolid(y, rc.left, rc.right, color, m_dc.m_state.rop2);
        return;
    }
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) penLine(pts[i], pts[i + 1]);
    if (closed) penLine(pts.back(), pts.front());
}

void DcPainter::shape(ShapeKind kind, const Rect& s, Size corner)
{
    if (!canDraw() || s.isEmpty()) return;
    const Pen& pen = m_dc.m_state.pen;
    const RealBrush brush = realize(m_dc.m_state.brush);
    if (kind == ShapeKind::Rectangle && (pen.isNullPen() || (penWidth() == 1 && raster::penDashes(pen.style()).empty()))) {
        // Rectangles are rectangles: fill and frame them as whole runs.
        const int rop = m_dc.m_state.rop2;
        if (pen.isNullPen()) {
            fillBrush(brush, {s.left, s.top, s.right - 1, s.bottom - 1}, rop);
            return;
        }
        fillBrush(brush, s.inflated(-1, -1), rop);
        const Pixel c = penPixel();
        fillSolid({s.left, s.top, s.right, s.top + 1}, c, rop);
        if (s.height() > 1) fillSolid({s.left, s.bottom - 1, s.right, s.bottom}, c, rop);
        fillSolid({s.left, s.top + 1, s.left + 1, s.bottom - 1}, c, rop);
        if (s.width() > 1) fillSolid({s.right - 1, s.top + 1, s.right, s.bottom - 1}, c, rop);
        return;
    }
    if (pen.isNullPen()) {
        // Without a pen the shape is one pixel smaller on the right and bottom.
        const Rect box{s.left, s.top, s.right - 1, s.bottom - 1};
        paintRows(shapeRows(kind, box, corner, bounds()), brush);
        return;
    }
    const int w = penWidth();
    const bool styled = w == 1 && !raster::penDashes(pen.style()).empty();
    if (styled) {
        const Rows outer = shapeRows(kind, s, corner, bounds());
        paintRows(interiorOf(outer), brush);
        if (kind == ShapeKind::Rectangle) {
            const Point corners[4] = {{s.left, s.top}, {s.right - 1, s.top}, {s.right - 1, s.bottom - 1}, {s.left, s.bottom - 1}};
            m_dc.m_styleCounter = 0;
            penPolyline(corners, true);
        } else {
            styledOutline(kind, s, corner, {}, {});
        }
        return;
    }
    Rect outerBox = s;
    if (w > 1 && pen.style() != PS_INSIDEFRAME)
        outerBox = {s.left - w / 2, s.top - w / 2, s.right - 1 - w / 2 + w, s.bottom - 1 - w / 2 + w};
    const Rows outer = shapeRows(kind, outerBox, {corner.cx + (outerBox.width() - s.width()), corner.cy + (outerBox.height() - s.height())}, bounds());
    Rows inner;
    if (w == 1) {
        inner = interiorOf(outer);
    } else {
        const Rect innerBox = outerBox.inflated(-w, -w);
        if (!innerBox.isEmpty())
            inner = shapeRows(kind, innerBox, {std::max(0, corner.cx - 2 * w), std::max(0, corner.cy - 2 * w)}, bounds());
    }
    paintRows(inner, brush);
    paintRing(outer, inner, penPixel());
}

void DcPainter::arcShape(ArcKind kind, const Rect& s, Point start, Point end)
{
    if (!canDraw() || s.isEmpty()) return;
    const Pen& pen = m_dc.m_state.pen;
    // Angles are taken in pixel-index space: pixel (x, y) against the box's middle pixel position,
    // so a radial point given on the box's middle row or column selects exactly that pixel.
    const double cx = (s.left + s.right - 1) / 2.0, cy = (s.top + s.bottom - 1) / 2.0;
    const double a0 = screenAngle(start.x - cx, start.y - cy);
    const double a1 = screenAngle(end.x - cx, end.y - cy);
    double sweep = a1 - a0;
    if (sweep <= 1e-9) sweep += 2 * std::numbers::pi;
    const bool full = std::abs(a1 - a0) < 1e-9;
    auto inSweep = [&](double px, double py) {
        if (full) return true;
        double d = screenAngle(px - cx, py - cy) - a0;
        if (d < 0) d += 2 * std::numbers::pi;
        return d <= sweep + 1e-9;
    };
    // Where a radial meets the ellipse through the box's outer edges, in pixel-index space.
    auto onEllipse = [&](double angle) {
        const double a = std::max(s.width() - 1, 0) / 2.0, b = std::max(s.height() - 1, 0) / 2.0;
        const double c = std::cos(angle), sn = std::sin(angle);
        const double den = std::sqrt((c * c) * (b * b) + (sn * sn) * (a * a));
        const double t = den > 0 ? a * b / den : 0;
        const double mx = (s.left + s.right - 1) / 2.0, my = (s.top + s.bottom - 1) / 2.0;
        return Point{static_cast<int>(std::lround(mx + t * c)), static_cast<int>(std::lround(my - t * sn))};
    };
    const Point p0 = onEllipse(a0), p1 = onEllipse(a1);
    const Point centre{(s.left + s.right - 1) / 2, (s.top + s.bottom - 1) / 2};

    // The fill: the ellipse's interior cut by the chord or limited to the pie's sector.
    if (kind != ArcKind::Arc) {
        const RealBrush brush = realize(m_dc.m_state.brush);
        if (!brush.null) {
            const Rect box = pen.isNullPen() ? Rect{s.left, s.top, s.right - 1, s.bottom - 1} : s;
            Rows rows = shapeRows(ShapeKind::Ellipse, box, {}, bounds());
            if (!pen.isNullPen()) rows = interiorOf(rows);
            const int rop = m_dc.m_state.rop2;
            for (int y = rows.top; y < rows.bottom(); ++y) {
                const auto whole = rows.at(y);
                const std::pair<int, int> sp{std::max(whole.first, bounds().left), std::min(whole.second, bounds().right)};
                int runStart = 0;
                bool inRun = false;
                for (int x = sp.first; x <= sp.second; ++x) {
                    bool in = false;
                    if (x < sp.second) {
                        const double px = x, py = y;
                        if (full) in = true;
                        else if (kind == ArcKind::Pie) in = inSweep(px, py);
                        else {
                            // Right of the directed chord p0 -> p1 in upward-y coordinates.
                            const double ex = p1.x - p0.x, ey = -(p1.y - p0.y);
                            const double vx = px - p0.x, vy = -(py - p0.y);
                            in = ex * vy - ey * vx <= 1e-9;
                        }
                    }
                    if (in && !inRun) { runStart = x; inRun = true; }
                    if (!in && inRun) { spanBrush(brush, y, runStart, x, rop); inRun = false; }
                }
            }
        }
    }
    if (pen.isNullPen()) return;
    // The outline: the ellipse ring restricted to the sweep, then the chord or the two radii.
    const int w = penWidth();
    const Pixel color = penPixel();
    const int rop = m_dc.m_state.rop2;
    const auto dashes = raster::penDashes(pen.style());
    const bool styled = w == 1 && !dashes.empty();
    if (styled) {
        // The arc's pattern starts at its start point; each straight part starts its own pattern.
        styledOutline(ShapeKind::Ellipse, s, {}, [&](int x, int y) { return inSweep(x, y); }, p0);
        auto styledLine = [&](Point a, Point b) {
            m_dc.m_styleCounter = 0;
            penLine(a, b);
            // The end point takes the pattern's next position, as a line continuing past it would.
            if (dashOn(dashes, m_dc.m_styleCounter)) pixel(b.x, b.y, color, rop);
            else if (m_dc.m_state.bkMode == OPAQUE) pixel(b.x, b.y, m_dc.mapColor(m_dc.m_state.bkColor), rop);
        };
        if (kind == ArcKind::Chord && !full) styledLine(p0, p1);
        if (kind == ArcKind::Pie && !full) {
            styledLine(centre, p0);
            styledLine(centre, p1);
        }
        return;
    }
    Rect outerBox = s;
    if (w > 1 && pen.style() != PS_INSIDEFRAME)
        outerBox = {s.left - w / 2, s.top - w / 2, s.right - 1 - w / 2 + w, s.bottom - 1 - w / 2 + w};
    const Rows outer = shapeRows(ShapeKind::Ellipse, outerBox, {}, bounds());
    const Rows inner = w == 1 ? interiorOf(outer) : shapeRows(ShapeKind::Ellipse, outerBox.inflated(-w, -w), {}, bounds());
    const Rect vis = bounds();
    for (int y = std::max(outer.top, vis.top); y < std::min(outer.bottom(), vis.bottom); ++y) {
        const auto o = outer.at(y), i = inner.at(y);
        // The ring is the outer span minus the inner one: at most two runs, cut to the visible part.
        auto run = [&](int x0, int x1) {
            for (int x = std::max(x0, vis.left); x < std::min(x1, vis.right); ++x)
                if (inSweep(x, y)) pixel(x, y, color, rop);
        };
        if (i.first < i.second) {
            run(o.first, std::min(o.second, i.first));
            run(std::max(o.first, i.second), o.second);
        } else {
            run(o.first, o.second);
        }
    }
    auto fullLine = [&](Point a, Point b) {
        penLine(a, b);
        if (w == 1) pixel(b.x, b.y, color, rop);
    };
    if (kind == ArcKind::Chord && !full) fullLine(p0, p1);
    if (kind == ArcKind::Pie && !full) {
        fullLine(centre, p0);
        fullLine(centre, p1);
    }
}

void DcPainter::fillPolygon(std::span<const Point> points, std::span<const int> counts)
{
    if (!canDraw()) return;
    const RealBrush brush = realize(m_dc.m_state.brush);
    if (!brush.null) {
        const int rop = m_dc.m_state.rop2;
        if (brush.solid && m_clip.size() == 1) {
            // The common case: one colour, one clip rectangle; spans go straight to the row loop.
            const Rect c = m_clip.front();
            const Pixel color = brush.color;
            if (rop == R2_COPYPEN) {
                // Polygon spans are short: an inline store loop beats a call per span.
                const Pixel solid = color & raster::kRgbMask;
                raster::polygonSpans(points, counts, m_dc.m_state.polyFillMode, [&](int y, int x0, int x1) {
                    x0 = std::max(x0, c.left);
                    x1 = std::min(x1, c.right);
                    if (x0 < x1) raster::fillShortRun(m_surface->row(y) + x0, x1 - x0, solid);
                }, c.top, c.bottom);
            } else {
                raster::polygonSpans(points, counts, m_dc.m_state.polyFillMode, [&](int y, int x0, int x1) {
                    x0 = std::max(x0, c.left);
                    x1 = std::min(x1, c.right);
                    if (x0 < x1) raster::fillRowRop2(m_surface->row(y) + x0, x1 - x0, color, rop);
                }, c.top, c.bottom);
            }
        } else {
            raster::polygonSpans(points, counts, m_dc.m_state.polyFillMode,
                                 [&](int y, int x0, int x1) { spanBrush(brush, y, x0, x1, rop); }, bounds().top, bounds().bottom);
        }
    }
    std::size_t base = 0;
    for (int c : counts) {
        if (c < 0 || base + static_cast<std::size_t>(c) > points.size()) break;
        m_dc.m_styleCounter = 0;
        penPolyline(points.subspan(base, static_cast<std::size_t>(c)), true);
        base += static_cast<std::size_t>(c);
    }
}

void DcPainter::paintRegion(const Region& region, const RealBrush& brush, int rop2)
{
    // Only the visible rows: a region may be far taller than the surface.
    const Rect vis = bounds();
    for (const Rect& r : region.rects()) {
        const Rect v = r.intersected(vis);
        for (int y = v.top; y < v.bottom; ++y) spanBrush(brush, y, v.left, v.right, rop2);
    }
}

bool DcPainter::floodFill(Point seed, COLORREF color, UINT type)
{
    if (!canDraw() || !visible(seed.x, seed.y)) return false;
    const Pixel target = m_dc.mapColor(color) & raster::kRgbMask;
    const Rect area = m_dc.m_effClip.bounds();
    auto matches = [&](int x, int y) {
        const Pixel p = m_surface->row(y)[x] & raster::kRgbMask;
        return type == FLOODFILLSURFACE ? p == target : p != target;
    };
    if (!matches(seed.x, seed.y)) return false;
    const auto w = static_cast<std::size_t>(area.width());
    std::vector<std::uint8_t> seen(w * static_cast<std::size_t>(area.height()), 0);
    auto mark = [&](int x, int y) -> std::uint8_t& {
        return seen[static_cast<std::size_t>(y - area.top) * w + static_cast<std::size_t>(x - area.left)];
    };
    // Under a single clip rectangle its bounds say all; only a complex clip needs the per-pixel test.
    const bool oneRect = m_dc.m_effClip.rects().size() == 1;
    auto ok = [&](int x, int y) { return area.contains({x, y}) && !mark(x, y) && (oneRect || visible(x, y)) && matches(x, y); };
    std::vector<Region::Span> spans;
    std::vector<Point> stack{seed};
    while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        if (!ok(p.x, p.y)) continue;
        int x0 = p.x, x1 = p.x + 1;
        while (ok(x0 - 1, p.y)) --x0;
        while (ok(x1, p.y)) ++x1;
        for (int x = x0; x < x1; ++x) mark(x, p.y) = 1;
        spans.push_back({p.y, x0, x1});
        for (int ny : {p.y - 1, p.y + 1}) {
            bool inRun = false;
            for (int x = x0; x < x1; ++x) {
                const bool can = ok(x, ny);
                if (can && !inRun) stack.push_back({x, ny});
                inRun = can;
            }
        }
    }
    // Paint only after the search so the fill never reads its own pixels.
    const RealBrush brush = realize(m_dc.m_state.brush);
    for (const auto& s : spans) spanBrush(brush, s.y, s.x0, s.x1, R2_COPYPEN);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Dc: lines and shapes
// ---------------------------------------------------------------------------------------------

BOOL Dc::moveTo(int x, int y, Point* previous)
{
    if (previous) *previous = m_state.curPos;
    m_state.curPos = {x, y};
    m_styleCounter = 0;
    if (m_recorder) {
        const WORD p[2] = {w16(y), w16(x)};
        m_recorder->record(META_MOVETO, p);
    }
    return 1;
}

BOOL Dc::lineTo(int x, int y)
{
    const Point from = m_state.curPos;
    m_state.curPos = {x, y};
    if (m_recorder) {
        const WORD p[2] = {w16(y), w16(x)};
        m_recorder->record(META_LINETO, p);
        return 1;
    }
    DcPainter(*this).penLine(toSurface(from), toSurface({x, y}));
    return 1;
}

namespace {

void recordPoints(DcRecorder& rec, WORD function, std::span<const Point> pts)
{
    std::vector<WORD> p;
    p.reserve(1 + 2 * pts.size());
    p.push_back(static_cast<WORD>(pts.size()));
    for (const Point& q : pts) {
        p.push_back(w16(q.x));
        p.push_back(w16(q.y));
    }
    rec.record(function, p);
}

void recordBox(DcRecorder& rec, WORD function, const Rect& r, std::initializer_list<int> before = {})
{
    std::vector<WORD> p;
    for (int v : before) p.push_back(w16(v));
    for (int v : {r.bottom, r.right, r.top, r.left}) p.push_back(w16(v));
    rec.record(function, p);
}

} // namespace

BOOL Dc::polyline(std::span<const Point> points)
{
    if (points.size() < 2) return 0;
    if (m_recorder) {
        recordPoints(*m_recorder, META_POLYLINE, points);
        return 1;
    }
    std::vector<Point> s(points.begin(), points.end());
    for (Point& p : s) p = toSurface(p);
    m_styleCounter = 0;
    DcPainter(*this).penPolyline(s, false);
    return 1;
}

BOOL Dc::polygon(std::span<const Point> points)
{
    if (points.size() < 2) return 0;
    if (m_recorder) {
        recordPoints(*m_recorder, META_POLYGON, points);
        return 1;
    }
    const int counts[1] = {static_cast<int>(points.size())};
    return polyPolygon(points, counts);
}

BOOL Dc::polyPolygon(std::span<const Point> points, std::span<const int> counts)
{
    std::size_t total = 0;
    for (int c : counts) {
        if (c < 2) return 0;
        total += static_cast<std::size_t>(c);
    }
    if (total != points.size() || counts.empty()) return 0;
    if (m_recorder) {
        std::vector<WORD> p;
        p.push_back(static_cast<WORD>(counts.size()));
        for (int c : counts) p.push_back(static_cast<WORD>(c));
        for (const Point& q : points) {
            p.push_back(w16(q.x));
            p.push_back(w16(q.y));
        }
        m_recorder->record(META_POLYPOLYGON, p);
        return 1;
    }
    std::vector<Point> s(points.begin(), points.end());
    for (Point& p : s) p = toSurface(p);
    DcPainter(*this).fillPolygon(s, counts);
    return 1;
}

BOOL Dc::rectangle(const Rect& r)
{
    if (m_recorder) {
        recordBox(*m_recorder, META_RECTANGLE, r);
        return 1;
    }
    DcPainter(*this).shape(DcPainter::ShapeKind::Rectangle, toSurfaceRect(r), {});
    return 1;
}

BOOL Dc::roundRect(const Rect& r, Size corner)
{
    if (m_recorder) {
        recordBox(*m_recorder, META_ROUNDRECT, r, {corner.cy, corner.cx});
        return 1;
    }
    DcPainter(*this).shape(DcPainter::ShapeKind::RoundRect, toSurfaceRect(r), {scaleX(corner.cx), scaleY(corner.cy)});
    return 1;
}

BOOL Dc::ellipse(const Rect& r)
{
    if (m_recorder) {
        recordBox(*m_recorder, META_ELLIPSE, r);
        return 1;
    }
    DcPainter(*this).shape(DcPainter::ShapeKind::Ellipse, toSurfaceRect(r), {});
    return 1;
}

BOOL Dc::arc(const Rect& r, Point start, Point end)
{
    if (m_recorder) {
        recordBox(*m_recorder, META_ARC, r, {end.y, end.x, start.y, start.x});
        return 1;
    }
    DcPainter(*this).arcShape(DcPainter::ArcKind::Arc, toSurfaceRect(r), toSurface(start), toSurface(end));
    return 1;
}

BOOL Dc::chord(const Rect& r, Point start, Point end)
{
    if (m_recorder) {
        recordBox(*m_recorder, META_CHORD, r, {end.y, end.x, start.y, start.x});
        return 1;
    }
    DcPainter(*this).arcShape(DcPainter::ArcKind::Chord, toSurfaceRect(r), toSurface(start), toSurface(end));
    return 1;
}

BOOL Dc::pie(const Rect& r, Point start, Point end)
{
    if (m_recorder) {
        recordBox(*m_recorder, META_PIE, r, {end.y, end.x, start.y, start.x});
        return 1;
    }
    DcPainter(*this).arcShape(DcPainter::ArcKind::Pie, toSurfaceRect(r), toSurface(start), toSurface(end));
    return 1;
}

COLORREF Dc::setPixel(int x, int y, COLORREF color)
{
    if (m_recorder) {
        const WORD p[4] = {LOWORD(color), HIWORD(color), w16(y), w16(x)};
        m_recorder->record(META_SETPIXEL, p);
        return color & 0xFFFFFF;
    }
    const Point s = toSurface({x, y});
    DcPainter painter(*this);
    if (!painter.canDraw() || !painter.visible(s.x, s.y)) return CLR_INVALID;
    const Pixel p = mapColor(color);
    m_surface->setPixel(s.x, s.y, p);
    return fromPixel(p);
}

COLORREF Dc::getPixel(int x, int y) const
{
    const Point s = toSurface({x, y});
    if (!m_surface || !m_effClip.contains(s)) return CLR_INVALID;
    return fromPixel(m_surface->pixel(s.x, s.y) & raster::kRgbMask);
}

int Dc::fillRect(const Rect& r, const Brush& brush)
{
    if (m_recorder) {
        // Recorded as the platform does: select the brush, pattern-copy, select the old one back.
        const Brush old = m_state.brush;
        m_recorder->selectBrush(brush);
        const Rect n = r.normalized();
        const DWORD rop = PATCOPY;
        const WORD p[6] = {LOWORD(rop), HIWORD(rop), w16(n.height()), w16(n.width()), w16(n.top), w16(n.left)};
        m_recorder->record(META_PATBLT, p);
        m_recorder->selectBrush(old);
        return 1;
    }
    DcPainter painter(*this);
    if (!painter.canDraw()) return 1;
    painter.fillBrush(painter.realize(brush), toSurfaceRect(r), R2_COPYPEN);
    return 1;
}

int Dc::frameRect(const Rect& r, const Brush& brush)
{
    if (m_recorder) {
        const Rect n = r.normalized();
        m_recorder->frameRegion(Region(n), brush, {1, 1});
        return 1;
    }
    const Rect s = toSurfaceRect(r);
    if (s.isEmpty()) return 1;
    DcPainter painter(*this);
    if (!painter.canDraw()) return 1;
    const auto b = painter.realize(brush);
    const Rect inner = s.inflated(-1, -1);
    painter.paintRegion(Region(s).subtracted(Region(inner)), b, R2_COPYPEN);
    return 1;
}

BOOL Dc::invertRect(const Rect& r)
{
    if (m_recorder) {
        m_recorder->invertRegion(Region(r.normalized()));
        return 1;
    }
    DcPainter(*this).fillSolid(toSurfaceRect(r), 0, R2_NOT);
    return 1;
}

BOOL Dc::drawFocusRect(const Rect& r)
{
    if (m_recorder) return 1; // the focus mark is a screen-only feedback, never recorded
    const Rect s = toSurfaceRect(r);
    if (s.isEmpty()) return 1;
    DcPainter painter(*this);
    if (!painter.canDraw()) return 1;
    // Every other pixel of the one-pixel frame, by the parity of the context's own device
    // coordinates, inverted; inverting twice restores the surface.
    auto dot = [&](int x, int y) {
        if (((x - m_origin.x) + (y - m_origin.y)) & 1) return;
        painter.pixel(x, y, 0xFFFFFF, R2_XORPEN);
    };
    // Walk only the visible stretch of each side (the dots keep their parity).
    const Rect vis = painter.bounds();
    const int x0 = std::max(s.left, vis.left), x1 = std::min(s.right, vis.right);
    const int y0 = std::max(s.top + 1, vis.top), y1 = std::min(s.bottom - 1, vis.bottom);
    for (int x = x0; x < x1; ++x) dot(x, s.top);
    if (s.height() > 1)
        for (int x = x0; x < x1; ++x) dot(x, s.bottom - 1);
    for (int y = y0; y < y1; ++y) {
        dot(s.left, y);
        if (s.width() > 1) dot(s.right - 1, y);
    }
    return 1;
}

namespace {

Region toSurfaceRegion(const Region& logical, const std::function<Rect(const Rect&)>& map)
{
    std::vector<Rect> rects;
    rects.reserve(logical.rects().size());
    for (const Rect& r : logical.rects()) rects.push_back(map(r));
    return Region::fromRects(rects);
}

} // namespace

BOOL Dc::fillRgn(const Region& region, const Brush& brush)
{
    if (m_recorder) {
        m_recorder->fillRegion(region, brush);
        return 1;
    }
    DcPainter painter(*this);
    if (!painter.canDraw()) return 1;
    painter.paintRegion(toSurfaceRegion(region, [this](const Rect& r) { return toSurfaceRect(r); }), painter.realize(brush), R2_COPYPEN);
    return 1;
}

BOOL Dc::frameRgn(const Region& region, const Brush& brush, int width, int height)
{
    if (m_recorder) {
        m_recorder->frameRegion(region, brush, {width, height});
        return 1;
    }
    DcPainter painter(*this);
    if (!painter.canDraw() || width <= 0 || height <= 0) return 1;
    const Region s = toSurfaceRegion(region, [this](const Rect& r) { return toSurfaceRect(r); });
    // The region minus itself shrunk: shrinking is the intersection of the region moved by
    // ±width and ±height.
    const int bw = std::max(1, scaleX(width)), bh = std::max(1, scaleY(height));
    const Region shrunk = s.offset(bw, 0).intersected(s.offset(-bw, 0)).intersected(s.offset(0, bh)).intersected(s.offset(0, -bh)).intersected(s);
    painter.paintRegion(s.subtracted(shrunk), painter.realize(brush), R2_COPYPEN);
    return 1;
}

BOOL Dc::invertRgn(const Region& region)
{
    if (m_recorder) {
        m_recorder->invertRegion(region);
        return 1;
    }
    DcPainter painter(*this);
    const Region s = toSurfaceRegion(region, [this](const Rect& q) { return toSurfaceRect(q); });
    for (const Rect& r : s.rects()) painter.fillSolid(r, 0, R2_NOT);
    return 1;
}

BOOL Dc::paintRgn(const Region& region)
{
    if (m_recorder) {
        m_recorder->paintRegion(region);
        return 1;
    }
    DcPainter painter(*this);
    if (!painter.canDraw()) return 1;
    painter.paintRegion(toSurfaceRegion(region, [this](const Rect& r) { return toSurfaceRect(r); }), painter.realize(m_state.brush), m_state.rop2);
    return 1;
}

BOOL Dc::floodFill(int x, int y, COLORREF border) { return extFloodFill(x, y, border, FLOODFILLBORDER); }

BOOL Dc::extFloodFill(int x, int y, COLORREF color, UINT type)
{
    if (type != FLOODFILLBORDER && type != FLOODFILLSURFACE) return 0;
    if (m_recorder) {
        const WORD p[5] = {static_cast<WORD>(type), LOWORD(color), HIWORD(color), w16(y), w16(x)};
        m_recorder->record(META_EXTFLOODFILL, p);
        return 1;
    }
    return DcPainter(*this).floodFill(toSurface({x, y}), color, type) ? 1 : 0;
}

} // namespace plat
