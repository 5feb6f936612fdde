// The module-wide tracking table: registration, invalidation and selection marks.

#include "controls/flowchart/flow_tracking.h"

#include "controls/flowchart/flow_ctrl.h"
#include "platform/gfx/dc.h"
#include "platform/ui/window.h"

namespace zbflow {

using plat::HWND;
using plat::Point;
using plat::Rect;

// A function-local static, built on first use, holds one table for every control in the module;
// entries are told apart by their window.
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

// An index that is out of range, or names a slot whose window is 0, reads as no entry.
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

// The first slot with window 0 is reused; otherwise the table grows by kGrowth default entries and
// the first of them is returned.
int TrackingTable::freeEntry()
{
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        if (!m_entries[e].window) return static_cast<int>(e);
    }
    const std::size_t first = m_entries.size();
    m_entries.resize(first + kGrowth);
    return static_cast<int>(first);
}

// Registering again reuses the segment's entry. The old rectangle of a box joins the dirty area,
// so its former place is repainted. The parent and line ends are looked up among entries that
// already exist, so order matters: a line whose ends have no entries yet gets no band.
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
            updateBand(t);
            // A line has no rectangle of its own to repaint, so both ends' rectangles stand in for
            // it.
            dirty = dirty.united(m_entries[static_cast<std::size_t>(t.endEntry1)].rect).united(m_entries[static_cast<std::size_t>(t.endEntry2)].rect);
        }
    }
    // Normalised, then made absolute through the parents.
    const Point o = table.ancestorOffset(i);
    t.rect = s.rect.normalized().offset(o.x, o.y);
    t.pending = t.rect;
    if (s.style != kLine) dirty = dirty.united(t.rect);
    if (!dirty.isEmpty()) {
        // The margin of 6 matches how far the selection squares of invertMarks reach past the
        // rectangle.
        const Rect wide = dirty.inflated(6, 6);
        plat::invalidateRect(window, &wide, false);
    }
}

// The band is the quadrilateral a line occupies between its ends' boxes, and segmentTest uses it.
// If either end has no entry, the band is empty.
void TrackingTable::updateBand(TrackEntry& t) const
{
    const TrackEntry* e1 = entry(t.endEntry1);
    const TrackEntry* e2 = entry(t.endEntry2);
    if (!e1 || !e2) {
        t.band = {};
        return;
    }
    const Rect a = e1->rect, b = e2->rect;
    // 64-bit: forged edges could overflow the product.
    if (static_cast<long long>(a.bottom - b.top) * (static_cast<long long>(a.right) - b.left) < 1) {
        t.band = {Point{a.left, a.top}, Point{a.right, a.bottom}, Point{b.right, b.bottom}, Point{b.left, b.top}};
    } else {
        t.band = {Point{a.left, a.bottom}, Point{a.right, a.top}, Point{b.right, b.top}, Point{b.left, b.bottom}};
    }
}

// Only the window's own entry is blanked. Lines that point at it keep their end indices, and
// entry() reports those ends as absent.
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

// Invisible segments get no entry. The first pass registers objects and connection points, the
// second lines.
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

// Inverting is its own undo, so drawing the same marks twice erases them; selectionChanged relies
// on this. A line's marks are 8-pixel squares at the centres of both ends, and nothing is drawn
// unless both ends have entries.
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
    // Example: for r = (10, 10, 50, 30), h = 20 adds side squares spanning y 16 to 24 around the
    // middle at 20, and w = 40 adds top and bottom squares. A side of 15 or less gets corners
    // only.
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
// Hit testing
// ---------------------------------------------------------------------------------------------------

namespace {

// Points on an edge count as outside.
bool strictlyInside(const Rect& r, Point p) { return r.left < p.x && p.x < r.right && r.top < p.y && p.y < r.bottom; }

// Crossing-number test against the band's four edges: a ray from p to the right (50 pixels past the
// band's box) crossing an odd number of them. p must lie in the box as well.
bool insideBand(const std::array<Point, 4>& band, Point p)
{
    Rect box{band[0].x, band[0].y, band[0].x, band[0].y};
    for (const Point& q : band) box = Rect{std::min(box.left, q.x), std::min(box.top, q.y), std::max(box.right, q.x), std::max(box.bottom, q.y)};
    if (p.x < box.left || p.x > box.right || p.y < box.top || p.y > box.bottom) return false;
    const long long rayEnd = static_cast<long long>(box.right) + 50;
    int crossings = 0;
    for (std::size_t i = 0; i < band.size(); ++i) {
        const Point a = band[i], b = band[(i + 1) % band.size()];
        // This skips edges that do not straddle p.y, horizontal ones included, so the division
        // below never has a zero divisor.
        if ((a.y > p.y) == (b.y > p.y)) continue;
        // Where the edge meets the ray's line, as a fraction kept in 64 bits.
        const long long x = a.x + static_cast<long long>(p.y - a.y) * (b.x - a.x) / (static_cast<long long>(b.y) - a.y);
        // Every band corner lies at or left of box.right, so the ray's end at box.right + 50 takes
        // in every crossing.
        if (x > p.x && x <= rayEnd) ++crossings;
    }
    return crossings % 2 == 1;
}

} // namespace

// Returns the window's only selected entry. If none or several are selected it returns -1, so
// handles work only on a single selection.
int TrackingTable::handleModeEntry(HWND window) const
{
    int found = -1;
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        const TrackEntry& t = m_entries[e];
        if (t.window != window || !t.selected) continue;
        if (found >= 0) return -1;
        found = static_cast<int>(e);
    }
    return found;
}

// Later tests overwrite earlier ones: a corner beats a mid-edge and a mid-edge beats the interior.
// The codes are 0 for the interior, 1 to 4 for the left, right, top and bottom mid-edges, and 5 to
// 8 for the corners. The windows match the squares of invertMarks, left + 6 to left - 2 out from
// each edge. Among entries, the last match in the table wins.
int TrackingTable::handleTest(HWND window, Point p, int& code) const
{
    int found = -1;
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        const TrackEntry& t = m_entries[e];
        if (t.window != window || !t.selected || (t.style != kObject && t.style != kConnectionPoint)) continue;
        const Rect& r = t.rect;
        const int w = r.width(), h = r.height();
        const int midY = r.top + h / 2, midX = r.left + w / 2;
        const bool atLeft = r.left - 6 < p.x && p.x < r.left + 2, atRight = r.right - 2 < p.x && p.x < r.right + 6;
        const bool atTop = r.top - 6 < p.y && p.y < r.top + 2, atBottom = r.bottom - 2 < p.y && p.y < r.bottom + 6;
        const bool midRow = midY - 4 < p.y && p.y < midY + 4, midColumn = midX - 4 < p.x && p.x < midX + 4;
        int c = -1;
        if (strictlyInside(r, p)) c = 0;
        if (atLeft && midRow) c = 1;
        if (atRight && midRow) c = 2;
        if (atTop && midColumn) c = 3;
        if (atBottom && midColumn) c = 4;
        if (atLeft && atTop) c = 5;
        if (atRight && atTop) c = 6;
        if (atLeft && atBottom) c = 7;
        if (atRight && atBottom) c = 8;
        if (c >= 0) {
            found = static_cast<int>(e);
            code = c;
        }
    }
    if (found < 0) return -1;
    const TrackEntry& t = m_entries[static_cast<std::size_t>(found)];
    // Lock 1 still allows moving by the interior (code 0) but blocks handles; lock 2 blocks both.
    // `code` stays set even when -1 is returned.
    if ((t.lock == 1 && code >= 1) || t.lock == 2) return -1;
    return found;
}

// The smallest box by width plus height wins, so a child lying inside its parent is found before
// it; on a tie the earlier entry is kept. Lines are tried only when no box holds the point, and
// the lowest segment position among them wins.
int TrackingTable::segmentTest(HWND window, Point p) const
{
    int best = -1;
    long long bestSize = 0;
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        const TrackEntry& t = m_entries[e];
        if (t.window != window || !t.enabled || (t.style != kObject && t.style != kConnectionPoint)) continue;
        if (!strictlyInside(t.rect, p)) continue;
        const long long size = static_cast<long long>(t.rect.width()) + t.rect.height();
        if (best < 0 || size < bestSize) {
            best = static_cast<int>(e);
            bestSize = size;
        }
    }
    if (best >= 0) return m_entries[static_cast<std::size_t>(best)].segment;
    int line = -1;
    for (const TrackEntry& t : m_entries) {
        if (t.window != window || t.style != kLine || t.endEntry1 < 0 || t.endEntry2 < 0) continue;
        if ((line < 0 || t.segment < line) && insideBand(t.band, p)) line = t.segment;
    }
    return line;
}

int TrackingTable::hitTest(HWND window, Point p) const
{
    if (handleModeEntry(window) >= 0) {
        int code = -1;
        const int e = handleTest(window, p, code);
        // Only a real handle (code 1 to 8) answers here; the interior falls through to the plain
        // segment test.
        if (e >= 0 && code >= 1) return m_entries[static_cast<std::size_t>(e)].segment;
    }
    return segmentTest(window, p);
}

// ---------------------------------------------------------------------------------------------------
// Dragging
// ---------------------------------------------------------------------------------------------------

void TrackingTable::drawFocusRects(plat::Dc& dc, HWND window) const
{
    for (const TrackEntry& t : m_entries) {
        if (t.window == window && t.selected) dc.drawFocusRect(t.rect);
    }
}

// The handle code picks the edges that move: code 0 moves all four, and code 6 (top right) moves
// right and top. Normalising keeps the rectangle valid when an edge is dragged past its opposite
// edge.
void TrackingTable::dragBy(HWND window, const SegmentTable& table, int code, Point d)
{
    std::vector<bool> moved(m_entries.size(), false);
    for (std::size_t e = 0; e < m_entries.size(); ++e) {
        TrackEntry& t = m_entries[e];
        if (t.window != window || !t.selected || t.lock == 2) continue;
        // A selected entry under a selected parent is skipped here, and a lock of 2 holds an entry
        // still.
        if (const TrackEntry* parent = entry(t.parentEntry); parent && parent->selected) continue;
        for (Rect* r : {&t.rect, &t.pending}) {
            const bool left = code == 0 || code == 1 || code == 5 || code == 7;
            const bool right = code == 0 || code == 2 || code == 6 || code == 8;
            const bool top = code == 0 || code == 3 || code == 5 || code == 6;
            const bool bottom = code == 0 || code == 4 || code == 7 || code == 8;
            if (left) r->left += d.x;
            if (right) r->right += d.x;
            if (top) r->top += d.y;
            if (bottom) r->bottom += d.y;
            *r = r->normalized();
        }
        moved[e] = true;
    }
    // Unselected children (and theirs) follow their moved parents: each takes its own rectangle made
    // absolute through the parent's new place. A pass per generation; a parent loop stops at the
    // table's size.
    for (std::size_t pass = 0; pass < m_entries.size(); ++pass) {
        bool any = false;
        for (std::size_t e = 0; e < m_entries.size(); ++e) {
            TrackEntry& t = m_entries[e];
            if (t.window != window || moved[e] || t.selected || !table.valid(t.segment)) continue;
            const TrackEntry* parent = entry(t.parentEntry);
            if (!parent || !moved[static_cast<std::size_t>(t.parentEntry)]) continue;
            // The child's stored rectangle is relative to its parent, so adding the parent's new
            // absolute top-left places it. Grandchildren follow on the next pass.
            t.pending = table[t.segment].rect.normalized().offset(parent->pending.left, parent->pending.top);
            t.rect = t.pending;
            moved[e] = true;
            any = true;
        }
        if (!any) break;
    }
    // Bands are rebuilt only for lines with at least one moved end.
    for (TrackEntry& t : m_entries) {
        if (t.window != window || t.style != kLine) continue;
        const bool endMoved = (t.endEntry1 >= 0 && static_cast<std::size_t>(t.endEntry1) < moved.size() && moved[static_cast<std::size_t>(t.endEntry1)]) ||
                              (t.endEntry2 >= 0 && static_cast<std::size_t>(t.endEntry2) < moved.size() && moved[static_cast<std::size_t>(t.endEntry2)]);
        if (endMoved) updateBand(t);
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
        // Visible lines ending on i are registered again, so their bands and repaint areas follow
        // the segment's new place.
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

// The marks are toggled at once on a window DC instead of waiting for a repaint. Nothing happens
// when i has no entry or its selection is unchanged. i must be a valid position, as m_table[i] is
// read unchecked.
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
