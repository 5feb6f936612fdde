// The module-wide tracking table: registration, invalidation and selection marks.

#include "controls/flowchart/flow_tracking.h"

#include "controls/flowchart/flow_ctrl.h"
#include "platform/gfx/dc.h"
#include "platform/ui/window.h"

namespace zbflow {

using plat::HWND;
using plat::Point;
using plat::Rect;

TrackingTable& moduleTracking()
{
    static TrackingTable table;
    return table;
}

int TrackingTable::find(HWND window, int segment) const
{
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        if (m_entries[e].window == window && m_entries[e].segment == segment) return static_cast<int>(e);
    }
    return -1;
}

const TrackEntry* TrackingTable::entry(int e) const
{
    return e >= 0 && static_cast<std::size_t>(e) < m_entries.size() && m_entries[static_cast<std::size_t>(e)].window ? &m_entries[static_cast<std::size_t>(e)] : nullptr;
}

TrackEntry* TrackingTable::entry(int e)
{
    return const_cast<TrackEntry*>(static_cast<const TrackingTable*>(this)->entry(e));
}

std::size_t TrackingTable::used() const
{
    std::size_t n = 0;
    for (const auto& e : m_entries) n += e.window != 0;
    return n;
}

int TrackingTable::freeEntry()
{
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        if (!m_entries[e].window) return static_cast<int>(e);
    }
    const std::size_t first = m_entries.size();
    m_entries.resize(first + kGrowth);
    return static_cast<int>(first);
}

void TrackingTable::registerSegment(HWND window, const SegmentTable& table, int i)
{
    if (!table.valid(i)) return;
    const Segment& s = table[i];
    Rect dirty{};
    int e = find(window, i);
    if (e >= 0) {
        if (m_entries[static_cast<std::size_t>(e)].style != kLine) dirty = m_entries[static_cast<std::size_t>(e)].rect;
    } else {
        e = freeEntry();
    }
    TrackEntry& t = m_entries[static_cast<std::size_t>(e)];
    t.window = window;
    t.segment = i;
    t.parentEntry = table.valid(s.parent) ? find(window, s.parent) : -1;
    t.selected = s.selected != 0;
    t.enabled = s.enabled != 0;
    t.style = s.style;
    t.lock = s.lock;
    t.endEntry1 = t.endEntry2 = -1;
    t.band = {};
    if (s.style == kLine && table.valid(s.lineConnection1) && table.valid(s.lineConnection2)) {
        t.endEntry1 = find(window, s.lineConnection1);
        t.endEntry2 = find(window, s.lineConnection2);
        if (t.endEntry1 >= 0 && t.endEntry2 >= 0) {
            const Rect a = m_entries[static_cast<std::size_t>(t.endEntry1)].rect;
            const Rect b = m_entries[static_cast<std::size_t>(t.endEntry2)].rect;
            // 64-bit: a forged rectangle's edges could overflow the product.
            if (static_cast<long long>(a.bottom - b.top) * (a.right - b.left) < 1) {
                t.band = {Point{a.left, a.top}, Point{a.right, a.bottom}, Point{b.right, b.bottom}, Point{b.left, b.top}};
            } else {
                t.band = {Point{a.left, a.bottom}, Point{a.right, a.top}, Point{b.right, b.top}, Point{b.left, b.bottom}};
            }
            dirty = dirty.united(a).united(b);
        }
    }
    // Normalised, then made absolute through the parents.
    const Point o = table.ancestorOffset(i);
    t.rect = s.rect.normalized().offset(o.x, o.y);
    t.pending = t.rect;
    if (s.style != kLine) dirty = dirty.united(t.rect);
    if (!dirty.isEmpty()) {
        const Rect wide = dirty.inflated(6, 6);
        plat::invalidateRect(window, &wide, false);
    }
}

void TrackingTable::dropSegment(HWND window, int i)
{
    const int e = find(window, i);
    if (e < 0) return;
    TrackEntry& t = m_entries[static_cast<std::size_t>(e)];
    if (t.style != kLine && !t.rect.isEmpty()) {
        const Rect wide = t.rect.inflated(6, 6);
        plat::invalidateRect(window, &wide, false);
    }
    t = TrackEntry{};
    if (used() == 0) m_entries.clear();
}

void TrackingTable::dropWindow(HWND window)
{
    for (auto& t : m_entries) {
        if (t.window == window) t = TrackEntry{};
    }
    // The table goes with its last entry.
    if (used() == 0) m_entries.clear();
}

void TrackingTable::rebuild(HWND window, const SegmentTable& table)
{
    dropWindow(window);
    // Objects and connection points first, so the lines find their ends' entries.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < table.count(); ++i) {
            const Segment& s = table[i];
            if (!s.visible || (s.style == kLine) != (pass == 1)) continue;
            registerSegment(window, table, i);
        }
    }
}

void TrackingTable::invertMarks(plat::Dc& dc, const TrackEntry& t) const
{
    auto square = [&](int x, int y) { dc.invertRect(Rect{x - 6, y - 6, x + 2, y + 2}); };
    if (t.style == kLine) {
        for (int end : {t.endEntry1, t.endEntry2}) {
            const TrackEntry* e = entry(end);
            if (!e) return;
        }
        for (int end : {t.endEntry1, t.endEntry2}) {
            const Point c = centreOf(entry(end)->rect);
            dc.invertRect(Rect{c.x - 4, c.y - 4, c.x + 4, c.y + 4});
        }
        return;
    }
    const Rect& r = t.rect;
    // Corner squares reach 6 pixels out and 2 in; right and bottom squares mirror them.
    square(r.left, r.top);
    square(r.right + 4, r.top);
    square(r.left, r.bottom + 4);
    square(r.right + 4, r.bottom + 4);
    const int w = r.width(), h = r.height();
    if (h > 15) {
        square(r.left, r.top + h / 2 + 2);
        square(r.right + 4, r.top + h / 2 + 2);
    }
    if (w > 15) {
        square(r.left + w / 2 + 2, r.top);
        square(r.left + w / 2 + 2, r.bottom + 4);
    }
}

void TrackingTable::drawMarks(plat::Dc& dc, HWND window) const
{
    for (const auto& t : m_entries) {
        if (t.window == window && t.selected) invertMarks(dc, t);
    }
}

// ---------------------------------------------------------------------------------------------------
// The control's side
// ---------------------------------------------------------------------------------------------------

void CZbFlowCtrl::trackSegment(int i)
{
    if (m_hWnd) moduleTracking().registerSegment(m_hWnd, m_table, i);
}

void CZbFlowCtrl::trackLinesEndingOn(int i)
{
    if (!m_hWnd) return;
    for (int l = 0; l < m_table.count(); ++l) {
        const Segment& s = m_table[l];
        if (s.style == kLine && s.visible && (s.lineConnection1 == i || s.lineConnection2 == i)) trackSegment(l);
    }
}

void CZbFlowCtrl::untrackSegment(int i)
{
    if (m_hWnd) moduleTracking().dropSegment(m_hWnd, i);
}

void CZbFlowCtrl::dropTracking(HWND window) { moduleTracking().dropWindow(window); }

void CZbFlowCtrl::rebuildTracking()
{
    if (m_hWnd) moduleTracking().rebuild(m_hWnd, m_table);
}

void CZbFlowCtrl::drawMarks(plat::Dc& dc)
{
    if (m_hWnd) moduleTracking().drawMarks(dc, m_hWnd);
}

void CZbFlowCtrl::selectionChanged(int i)
{
    if (!m_hWnd) return;
    TrackingTable& tracking = moduleTracking();
    TrackEntry* t = tracking.entry(tracking.find(m_hWnd, i));
    const bool selected = m_table[i].selected != 0;
    if (!t || t->selected == selected) return;
    t->selected = selected;
    plat::WindowDc dc = plat::getDC(m_hWnd);
    if (!dc.isNull()) tracking.invertMarks(dc.dc(), *t);
}

} // namespace zbflow
