/*
 * Builds and combines regions in the banded form the header describes, where each rectangle list
 * is ordered by band and then by left edge. Every operation that makes a new shape cuts the plane
 * into horizontal bands at each distinct top and bottom edge. It computes the x intervals inside
 * each band, then hands the raw rectangles to setCanonical, which merges stacked identical bands
 * and recomputes the bounds. The rasterized shapes go through fromSpans, which treats each span as
 * a one-row rectangle and relies on the same merge.
 */
#include "platform/gfx/region.h"

#include "platform/gfx/raster.h"

#include <algorithm>
#include <climits>

namespace plat {

namespace {

struct Interval {
    int x0;
    int x1;
    bool operator==(const Interval&) const = default;
};

// The x spans of the region's band covering row y (rects are banded, so one band at most).
void spansAt(const std::vector<Rect>& rects, std::size_t& cursor, int top, std::vector<Interval>& out)
{
    // The cursor persists across calls, so callers must pass rising values of top. Rectangles
    // ending at or above top are skipped for good, and a band starting below top yields no spans.
    out.clear();
    while (cursor < rects.size() && rects[cursor].bottom <= top) ++cursor;
    for (std::size_t i = cursor; i < rects.size() && rects[i].top <= top; ++i)
        out.push_back({rects[i].left, rects[i].right});
}

// Any mode not listed, including RGN_COPY, keeps a's membership, so combine with such a mode
// reproduces a.
bool inMode(bool a, bool b, int mode)
{
    switch (mode) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    default: return a;
    }
}

// Sweeps both sorted interval lists at once and keeps the stretches where the mode holds.
void combineIntervals(const std::vector<Interval>& a, const std::vector<Interval>& b, int mode,
                      std::vector<Interval>& out)
{
    out.clear();
    std::vector<int> xs;
    xs.reserve((a.size() + b.size()) * 2);
    for (auto& i : a) { xs.push_back(i.x0); xs.push_back(i.x1); }
    for (auto& i : b) { xs.push_back(i.x0); xs.push_back(i.x1); }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::size_t ia = 0, ib = 0;
    // Each elementary stretch [xs[k], xs[k+1]) is wholly inside or outside each input, so sampling
    // at its left edge is enough. For a={[0,4)}, b={[2,6)} and XOR, xs is 0,2,4,6, which yields
    // [0,2) and [4,6).
    for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
        const int x = xs[k];
        while (ia < a.size() && a[ia].x1 <= x) ++ia;
        while (ib < b.size() && b[ib].x1 <= x) ++ib;
        const bool inA = ia < a.size() && a[ia].x0 <= x;
        const bool inB = ib < b.size() && b[ib].x0 <= x;
        if (!inMode(inA, inB, mode)) continue;
        // Extending the previous interval when stretches touch keeps touching spans merged, as the
        // canonical form requires.
        if (!out.empty() && out.back().x1 == x) out.back().x1 = xs[k + 1];
        else out.push_back({x, xs[k + 1]});
    }
}

} // namespace

Region::Region(const Rect& r)
{
    // An empty rectangle gives an empty region whose bounds stay default.
    if (!r.isEmpty()) {
        m_rects.push_back(r);
        m_bounds = r;
    }
}

int Region::complexity() const
{
    if (m_rects.empty()) return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::contains(Point p) const
{
    if (!m_bounds.contains(p)) return false;
    for (const Rect& r : m_rects) {
        // Rectangles are sorted by top, so once one starts below p no later one can hold it.
        if (r.top > p.y) break;
        if (r.contains(p)) return true;
    }
    return false;
}

bool Region::intersects(const Rect& rc) const
{
    if (!m_bounds.intersects(rc)) return false;
    for (const Rect& r : m_rects) {
        // Any rectangle starting at or below rc's bottom edge, and every one after it, lies wholly
        // below rc.
        if (r.top >= rc.bottom) break;
        if (r.intersects(rc)) return true;
    }
    return false;
}

Region Region::offset(int dx, int dy) const
{
    Region out = *this;
    for (Rect& r : out.m_rects) r = r.offset(dx, dy);
    // An empty region keeps default bounds rather than a shifted copy.
    if (!out.m_rects.empty()) out.m_bounds = m_bounds.offset(dx, dy);
    return out;
}

// Takes rectangles that are already banded and non-overlapping within each band (as the sweep
// produces them) and merges vertically adjacent bands whose spans are equal.
void Region::setCanonical(std::vector<Rect> rects)
{
    std::vector<Rect> out;
    out.reserve(rects.size());
    std::size_t prevStart = 0, prevEnd = 0; // the previous band in `out`
    std::size_t i = 0;
    while (i < rects.size()) {
        std::size_t j = i;
        while (j < rects.size() && rects[j].top == rects[i].top) ++j;
        bool merged = false;
        // A band merges into the previous one only when that band ends exactly where this one
        // starts and has the same count of identical spans.
        if (prevEnd > prevStart && out[prevStart].bottom == rects[i].top && prevEnd - prevStart == j - i) {
            merged = true;
            for (std::size_t k = 0; k < j - i; ++k) {
                if (out[prevStart + k].left != rects[i + k].left || out[prevStart + k].right != rects[i + k].right) {
                    merged = false;
                    break;
                }
            }
        }
        if (merged) {
            // Growing the previous band's bottoms leaves prevStart and prevEnd on it, so a run of
            // three equal bands collapses into one.
            for (std::size_t k = prevStart; k < prevEnd; ++k) out[k].bottom = rects[i].bottom;
        } else {
            prevStart = out.size();
            out.insert(out.end(), rects.begin() + static_cast<std::ptrdiff_t>(i), rects.begin() + static_cast<std::ptrdiff_t>(j));
            prevEnd = out.size();
        }
        i = j;
    }
    m_rects = std::move(out);
    m_bounds = {};
    if (!m_rects.empty()) {
        // In banded order the first rectangle has the smallest top and the last the largest
        // bottom, so only left and right need a scan.
        Rect b{INT_MAX, m_rects.front().top, INT_MIN, m_rects.back().bottom};
        for (const Rect& r : m_rects) {
            b.left = std::min(b.left, r.left);
            b.right = std::max(b.right, r.right);
        }
        m_bounds = b;
    }
}

Region Region::combine(const Region& a, const Region& b, int mode)
{
    if (mode == RGN_COPY) return a;
    // With an empty input or disjoint bounds the intersection is empty, which skips the sweep.
    if (mode == RGN_AND && (a.isEmpty() || b.isEmpty() || !a.m_bounds.intersects(b.m_bounds))) return {};
    if ((mode == RGN_OR || mode == RGN_XOR) && b.isEmpty()) return a;
    if ((mode == RGN_OR || mode == RGN_XOR) && a.isEmpty()) return b;
    // When nothing overlaps, a is returned unchanged, including when a itself is empty.
    if (mode == RGN_DIFF && (a.isEmpty() || b.isEmpty() || !a.m_bounds.intersects(b.m_bounds))) return a;

    // Between two consecutive band edges of either input, neither input changes, so each pair of
    // edges gives one output band.
    std::vector<int> ys;
    ys.reserve((a.m_rects.size() + b.m_rects.size()) * 2);
    for (auto& r : a.m_rects) { ys.push_back(r.top); ys.push_back(r.bottom); }
    for (auto& r : b.m_rects) { ys.push_back(r.top); ys.push_back(r.bottom); }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

    std::vector<Rect> rects;
    std::vector<Interval> sa, sb, sr;
    std::size_t ca = 0, cb = 0;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        spansAt(a.m_rects, ca, ys[k], sa);
        spansAt(b.m_rects, cb, ys[k], sb);
        combineIntervals(sa, sb, mode, sr);
        for (auto& iv : sr) rects.push_back({iv.x0, ys[k], iv.x1, ys[k + 1]});
    }
    Region out;
    out.setCanonical(std::move(rects));
    return out;
}

Region Region::fromRects(std::span<const Rect> rects)
{
    // A sweep from top to bottom: at each band edge the rectangles covering the band are the
    // active ones, merged left to right. Cost follows the rectangles per band, not their total.
    std::vector<Rect> sorted;
    std::vector<int> ys;
    for (const Rect& r : rects) {
        if (r.isEmpty()) continue;
        sorted.push_back(r);
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // Sorting by top lets next admit each rectangle exactly once as the sweep descends.
    std::sort(sorted.begin(), sorted.end(), [](const Rect& p, const Rect& q) { return p.top < q.top; });
    std::vector<Rect> out, active;
    std::vector<Interval> cur;
    std::size_t next = 0;
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        const int y = ys[k];
        while (next < sorted.size() && sorted[next].top <= y) active.push_back(sorted[next++]);
        // Rectangles whose bottom is at or above y no longer cover this band.
        std::erase_if(active, [y](const Rect& r) { return r.bottom <= y; });
        std::sort(active.begin(), active.end(), [](const Rect& p, const Rect& q) { return p.left < q.left; });
        cur.clear();
        for (const Rect& r : active) {
            // Overlapping or touching rectangles fuse: [0,5) and [5,8) become [0,8).
            if (!cur.empty() && r.left <= cur.back().x1) cur.back().x1 = std::max(cur.back().x1, r.right);
            else cur.push_back({r.left, r.right});
        }
        for (auto& iv : cur) out.push_back({iv.x0, y, iv.x1, ys[k + 1]});
    }
    Region reg;
    reg.setCanonical(std::move(out));
    return reg;
}

Region Region::fromSpans(std::span<const Span> spans)
{
    std::vector<Span> s(spans.begin(), spans.end());
    // Empty or reversed spans are dropped before anything else.
    std::erase_if(s, [](const Span& v) { return v.x1 <= v.x0; });
    std::sort(s.begin(), s.end(), [](const Span& p, const Span& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; });
    std::vector<Rect> out;
    for (const Span& v : s) {
        // After sorting, same-row spans that overlap or touch merge, so (y=3, 0..4) and (y=3,
        // 2..6) become the rectangle 0,3 to 6,4. Equal consecutive rows are then stacked by
        // setCanonical.
        if (!out.empty() && out.back().top == v.y && v.x0 <= out.back().right) out.back().right = std::max(out.back().right, v.x1);
        else out.push_back({v.x0, v.y, v.x1, v.y + 1});
    }
    Region reg;
    reg.setCanonical(std::move(out));
    return reg;
}

Region Region::ellipse(const Rect& bounds)
{
    std::vector<Span> spans;
    // The callback collects spans in whatever order the rasterizer emits them, because fromSpans
    // sorts them.
    raster::ellipseSpans(bounds.normalized(), [&](int y, int x0, int x1) { spans.push_back({y, x0, x1}); });
    return fromSpans(spans);
}

Region Region::roundRect(const Rect& bounds, int ew, int eh)
{
    std::vector<Span> spans;
    raster::roundRectSpans(bounds.normalized(), ew, eh, [&](int y, int x0, int x1) { spans.push_back({y, x0, x1}); });
    return fromSpans(spans);
}

Region Region::polygon(std::span<const Point> points, int fillMode)
{
    std::vector<Span> spans;
    // All points form one contour, so the counts array has a single entry holding the point count.
    const int counts[1] = {static_cast<int>(points.size())};
    raster::polygonSpans(points, counts, fillMode, [&](int y, int x0, int x1) { spans.push_back({y, x0, x1}); });
    return fromSpans(spans);
}

} // namespace plat
