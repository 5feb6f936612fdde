#pragma once
// Update and visible regions as lists of disjoint rectangles. Small by nature (a few rectangles per
// window), so plain vectors and quadratic operations are the right tool.

#include "platform/gfx/geometry.h"

#include <vector>

namespace plat::ui {

class RectRegion {
public:
    RectRegion() = default;
    explicit RectRegion(const Rect& r) { add(r); }

    bool isEmpty() const { return m_rects.empty(); }
    const std::vector<Rect>& rects() const { return m_rects; }
    Rect bounds() const;
    bool contains(Point p) const;
    bool intersects(const Rect& r) const;

    void clear() { m_rects.clear(); }
    void add(const Rect& r);
    void add(const RectRegion& other);
    void subtract(const Rect& r);
    void subtract(const RectRegion& other);
    void intersect(const Rect& r);
    void intersect(const RectRegion& other);
    void offset(int dx, int dy);

private:
    // Merges rectangles that share a full edge so repeated invalidation stays a short list.
    void coalesce();
    std::vector<Rect> m_rects;
};

} // namespace plat::ui
