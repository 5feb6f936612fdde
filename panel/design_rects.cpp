/*
 * Keeps a module-wide table of caption and picture rectangles per window and answers where a point
 * falls against them. Slots live in one vector that is only allocated on the first put and grows
 * by kGrowBy slots at a time. A zero window marks a free slot, so size() counts used slots while
 * capacity() counts all of them. remove() clears a window's slots and drops the vector once no
 * slot is in use. hitTest() runs each of the window's rectangles through hitCode() and keeps the
 * best code.
 */
#include "panel/design_rects.h"

#include <algorithm>
#include <cstdlib>

namespace panel {

int hitCode(const plat::Rect& r, plat::Point p)
{
    // The 2-pixel margin lets a point just outside an edge still grab it: for r = {10,10,50,30},
    // the point (8,20) passes this test and then scores as the left edge.
    if (p.x < r.left - 2 || p.x > r.right + 2 || p.y < r.top - 2 || p.y > r.bottom + 2) return kOutside;
    int code = kInside;
    // The edge tests run in code order and each overwrites the last, so at a corner the higher
    // code wins: (11,29) matches the left edge and then the bottom edge, giving 4.
    if (std::abs(p.x - r.left) <= 2) code = kLeftEdge;
    if (std::abs(p.x - r.right) <= 2) code = kRightEdge;
    if (std::abs(p.y - r.top) <= 2) code = kTopEdge;
    if (std::abs(p.y - r.bottom) <= 2) code = kBottomEdge;
    return code;
}

std::size_t DesignRectTable::size() const
{
    if (!m_table) return 0;
    return static_cast<std::size_t>(std::count_if(m_table->begin(), m_table->end(), [](const DesignSlot& s) { return s.window != 0; }));
}

void DesignRectTable::put(plat::HWND window, std::int32_t kind, const plat::Rect& r)
{
    if (!window) return;
    const plat::Rect n = r.normalized();
    DesignSlot slot{kind, n.left, n.top, n.right, n.bottom, window};
    // The first rectangle allocates kGrowBy free slots at once.
    if (!m_table) m_table = std::make_unique<std::vector<DesignSlot>>(kGrowBy);
    auto& t = *m_table;
    for (DesignSlot& s : t) {
        // A window has at most one slot per kind, so a repeated put overwrites that slot in place
        // and keeps its position.
        if (s.window == window && s.kind == kind) {
            s = slot;
            return;
        }
    }
    auto free = std::find_if(t.begin(), t.end(), [](const DesignSlot& s) { return s.window == 0; });
    // With no free slot, 20 more are appended and the first new one is used: the 21st rectangle
    // lands at index 20 of 40.
    if (free == t.end()) {
        const std::size_t at = t.size();
        t.resize(t.size() + kGrowBy);
        t[at] = slot;
        return;
    }
    *free = slot;
}

void DesignRectTable::remove(plat::HWND window)
{
    if (!m_table || !window) return;
    for (DesignSlot& s : *m_table) {
        if (s.window == window) s = DesignSlot{};
    }
    // Once the last used slot is cleared, the vector itself is released and hasTable() turns
    // false.
    if (size() == 0) m_table.reset();
}

std::optional<plat::Rect> DesignRectTable::find(plat::HWND window, std::int32_t kind) const
{
    if (!m_table) return std::nullopt;
    for (const DesignSlot& s : *m_table) {
        if (s.window == window && s.kind == kind) return s.rect();
    }
    return std::nullopt;
}

std::optional<DesignRectTable::Hit> DesignRectTable::hitTest(plat::HWND window, plat::Point p) const
{
    if (!m_table) return std::nullopt;
    std::optional<Hit> best;
    for (const DesignSlot& s : *m_table) {
        if (s.window != window) continue;
        const int code = hitCode(s.rect(), p);
        if (code == kOutside) continue;
        // The comparison is strict, so on equal codes the earlier slot stays the best.
        if (!best || code > best->code) best = Hit{s.kind, code, s.rect()};
    }
    return best;
}

DesignRectTable& moduleDesignRects()
{
    // One table per module, built on first use.
    static DesignRectTable table;
    return table;
}

} // namespace panel
