/*
 * RectRegion keeps a region as a vector of rectangles that never overlap. add cuts each new
 * rectangle against every stored one and appends only the leftover pieces. subtract splits each
 * stored rectangle into the bands outside the cut. intersect keeps the pairwise overlaps. Most of
 * these operations end with coalesce, which merges neighbours that share a whole edge so the list
 * stays short. Every operation scans the whole list.
 */
#include "platform/ui/region.h"

namespace plat::ui {

namespace {

// Appends the parts of a that lie outside b (at most four bands).
void subtractInto(const Rect& a, const Rect& b, std::vector<Rect>& out)
{
    // Example: a = (0,0,10,10), b = (3,3,5,5) gives top (0,0,10,3), bottom (0,5,10,10), left
    // (0,3,3,5) and right (5,3,10,5). The top and bottom bands take the full width, and the side
    // bands only the overlap's rows, so the pieces never overlap.
    const Rect i = a.intersected(b);
    if (i.isEmpty()) {
        out.push_back(a);
        return;
    }
    if (a.top < i.top) out.push_back({a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back({a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back({a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back({i.right, i.top, a.right, i.bottom});
}

} // namespace

Rect RectRegion::bounds() const
{
    Rect b;
    for (const Rect& r : m_rects) b = b.united(r);
    return b;
}

bool RectRegion::contains(Point p) const
{
    for (const Rect& r : m_rects)
        if (r.contains(p)) return true;
    return false;
}

bool RectRegion::intersects(const Rect& rect) const
{
    for (const Rect& r : m_rects)
        if (r.intersects(rect)) return true;
    return false;
}

void RectRegion::add(const Rect& r)
{
    if (r.isEmpty()) return;
    // The new rectangle is cut against each stored one in turn. Whatever survives every cut is
    // disjoint from the whole list, which keeps the no-overlap rule.
    std::vector<Rect> pieces{r};
    for (const Rect& existing : m_rects) {
        std::vector<Rect> next;
        for (const Rect& p : pieces) subtractInto(p, existing, next);
        pieces.swap(next);
        // The new rectangle was already fully covered, so there is nothing to append or merge.
        if (pieces.empty()) return;
    }
    m_rects.insert(m_rects.end(), pieces.begin(), pieces.end());
    coalesce();
}

void RectRegion::add(const RectRegion& other)
{
    for (const Rect& r : other.m_rects) add(r);
}

void RectRegion::subtract(const Rect& r)
{
    if (r.isEmpty() || m_rects.empty()) return;
    std::vector<Rect> next;
    for (const Rect& existing : m_rects) subtractInto(existing, r, next);
    m_rects.swap(next);
    coalesce();
}

void RectRegion::subtract(const RectRegion& other)
{
    for (const Rect& r : other.m_rects) subtract(r);
}

void RectRegion::intersect(const Rect& r)
{
    std::vector<Rect> next;
    for (const Rect& existing : m_rects) {
        const Rect i = existing.intersected(r);
        if (!i.isEmpty()) next.push_back(i);
    }
    m_rects.swap(next);
}

void RectRegion::intersect(const RectRegion& other)
{
    std::vector<Rect> next;
    // Because each input list is disjoint, the pairwise overlaps are disjoint too.
    for (const Rect& a : m_rects)
        for (const Rect& b : other.m_rects) {
            const Rect i = a.intersected(b);
            if (!i.isEmpty()) next.push_back(i);
        }
    m_rects.swap(next);
    coalesce();
}

void RectRegion::offset(int dx, int dy)
{
    for (Rect& r : m_rects) r = r.offset(dx, dy);
}

void RectRegion::coalesce()
{
    bool merged = true;
    while (merged) {
        merged = false;
        // A merge grows a and erases j, which shifts the indices, so the scan restarts from the
        // beginning after each merge. Example: (0,0,5,10) and (5,0,8,10) share the edge x = 5 over
        // the same rows and become (0,0,8,10).
        for (std::size_t i = 0; i < m_rects.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < m_rects.size() && !merged; ++j) {
                Rect& a = m_rects[i];
                const Rect& b = m_rects[j];
                const bool sameRows = a.top == b.top && a.bottom == b.bottom && (a.right == b.left || b.right == a.left);
                const bool sameCols = a.left == b.left && a.right == b.right && (a.bottom == b.top || b.bottom == a.top);
                if (sameRows || sameCols) {
                    a = a.united(b);
                    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
    }
}

} // namespace plat::ui
