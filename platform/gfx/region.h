#pragma once
// Regions made of rectangles, kept in canonical y-x banded form: rectangles are sorted by top, then
// left; every rectangle of a band shares the band's top and bottom; rectangles of a band do not touch
// (touching ones are merged); vertically adjacent bands with the same x spans are merged. The
// canonical form makes equality a plain comparison of the rectangle lists.

#include "platform/gfx/constants.h"
#include "platform/gfx/geometry.h"

#include <span>
#include <vector>

namespace plat {

class Region {
public:
    Region() = default;
    explicit Region(const Rect& r);
    // Union of any rectangles, in any order, overlapping or not.
    static Region fromRects(std::span<const Rect> rects);
    // Horizontal runs [x0, x1) on row y; rows may come in any order.
    struct Span {
        int y;
        int x0;
        int x1;
    };
    static Region fromSpans(std::span<const Span> spans);
    // The shapes the drawing primitives fill, as regions (the platform's region makers).
    static Region ellipse(const Rect& bounds);
    static Region polygon(std::span<const Point> points, int fillMode = ALTERNATE);
    static Region roundRect(const Rect& bounds, int ellipseWidth, int ellipseHeight);

    bool isEmpty() const { return m_rects.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const;
    const std::vector<Rect>& rects() const { return m_rects; }
    Rect bounds() const { return m_bounds; }
    bool contains(Point p) const;
    // True when any part of r lies in the region.
    bool intersects(const Rect& r) const;

    Region united(const Region& o) const { return combine(*this, o, RGN_OR); }
    Region intersected(const Region& o) const { return combine(*this, o, RGN_AND); }
    Region subtracted(const Region& o) const { return combine(*this, o, RGN_DIFF); }
    Region xored(const Region& o) const { return combine(*this, o, RGN_XOR); }
    Region offset(int dx, int dy) const;
    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY (a).
    static Region combine(const Region& a, const Region& b, int mode);

    bool operator==(const Region& o) const { return m_rects == o.m_rects; }

private:
    void setCanonical(std::vector<Rect> rects);
    std::vector<Rect> m_rects;
    Rect m_bounds;
};

} // namespace plat
