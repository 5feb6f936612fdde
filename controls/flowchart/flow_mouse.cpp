// The mouse over a chart: segment events, cursor feedback over handles, and dragging selected segments
// with MouseControlStyle 1 (left button) or 2 (right button).
//
//   message            events, in order                         then
//   left down          SegMouseDown (1)                          style 1: drag start; stock handling
//   left up            SegMouseUp (1), SegClick                  style 1: drag end; stock handling
//   left double-click  SegDblClick                               stock handling
//   right down         SegMouseDown (2), SegClick                style 2: drag start; stock handling
//   right up           SegMouseUp (2), SegClick                  style 2: drag end; stock handling
//   mouse move         SegMouseMove (held button or 0)           drag step or cursor feedback; stock
// Coordinates reach the events in twips; the segment is the hit test's (-1 for none).

#include "controls/flowchart/flow_ctrl.h"
#include "controls/flowchart/flow_tracking.h"

#include "platform/res/module.h"
#include "platform/res/resources.h"
#include "platform/gfx/image_ico.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "runtime/units.h"

#include <array>
#include <memory>

namespace zbflow {

using namespace plat;
using plat::com::DISPID;

namespace {

// One drag at a time for the whole module.
struct DragState {
    HWND window = 0;   // 0: no drag
    int segment = -1;
    int entry = -1;
    int code = 0;
    Point last{};
};
DragState& drag()
{
    static DragState state;
    return state;
}

// Cursor resources of the module by handle code: 201 horizontal, 202 move, 203 north-west/south-east,
// 204 north-east/south-west, 205 vertical.
int cursorResource(int code)
{
    switch (code) {
    case 0: return 202;
    case 1:
    case 2: return 201;
    case 3:
    case 4: return 205;
    case 5:
    case 8: return 203;
    case 6:
    case 7: return 204;
    default: return 0;
    }
}

HCURSOR moduleCursor(int id)
{
    static std::array<std::unique_ptr<Cursor>, 5> cursors;
    auto& slot = cursors[static_cast<std::size_t>(id - 201)];
    if (!slot) {
        const res::HMODULE self = res::moduleFromAddress(reinterpret_cast<const void*>(&moduleCursor));
        const auto bytes = res::loadCursorBytes(self, static_cast<WORD>(id));
        if (bytes.empty()) return loadStandardCursor(IDC_ARROW);
        try {
            DecodedImage image = decodeIco(bytes);
            slot = createCursor(std::move(image.surface), image.hotspot);
        } catch (const std::exception&) {
            return loadStandardCursor(IDC_ARROW);
        }
    }
    return slot.get();
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------------------------------

void CZbFlowCtrl::fireSegMouse(DISPID id, int segment, int button, WPARAM keys, Point p)
{
    std::int16_t index = static_cast<std::int16_t>(segment), b = static_cast<std::int16_t>(button);
    std::int16_t shift = (keys & MK_SHIFT) ? 1 : 0;
    float x = static_cast<float>(rt::XPixelsToTwips(p.x)), y = static_cast<float>(rt::YPixelsToTwips(p.y));
    fire(id, &index, &b, &shift, &x, &y);
}

void CZbFlowCtrl::fireSegClick(DISPID id, int segment)
{
    std::int16_t index = static_cast<std::int16_t>(segment);
    fire(id, &index);
}

int CZbFlowCtrl::segmentAt(Point p) const { return m_hWnd ? moduleTracking().hitTest(m_hWnd, p) : -1; }

void CZbFlowCtrl::onMouseDown(std::int16_t button, Point p, WPARAM keys)
{
    com::RefPtr<CZbFlowCtrl> keep(this); // a handler may release the control
    const int hit = segmentAt(p);
    if (button == 1 || button == 2) {
        m_heldButton = button;
        fireSegMouse(dispid::SegMouseDown, hit, button, keys, p);
        if (button == 2) fireSegClick(dispid::SegClick, hit);
        if (m_hWnd && m_mouseControlStyle == button) dragStart(p);
    }
    if (m_hWnd) CSuiteCtrlBase::onMouseDown(button, p, keys);
}

void CZbFlowCtrl::onMouseUp(std::int16_t button, Point p, WPARAM keys)
{
    com::RefPtr<CZbFlowCtrl> keep(this);
    const int hit = segmentAt(p);
    if (button == 1 || button == 2) {
        m_heldButton = 0;
        fireSegMouse(dispid::SegMouseUp, hit, button, keys, p);
        fireSegClick(dispid::SegClick, hit);
        if (m_hWnd && m_mouseControlStyle == button) dragEnd();
    }
    if (m_hWnd) CSuiteCtrlBase::onMouseUp(button, p, keys);
}

void CZbFlowCtrl::onDblClick(std::int16_t button, Point p, WPARAM keys)
{
    com::RefPtr<CZbFlowCtrl> keep(this);
    // Other buttons' second presses are presses (the framework sends them to onMouseDown).
    if (button == 1) fireSegClick(dispid::SegDblClick, segmentAt(p));
    if (m_hWnd) CSuiteCtrlBase::onDblClick(button, p, keys);
}

void CZbFlowCtrl::onMouseMove(Point p, WPARAM keys)
{
    com::RefPtr<CZbFlowCtrl> keep(this);
    fireSegMouse(dispid::SegMouseMove, segmentAt(p), m_heldButton, keys, p);
    if (m_hWnd && drag().window == m_hWnd) {
        dragStep(p);
    } else if (m_hWnd) {
        cursorFeedback(p);
    }
    if (m_hWnd) CSuiteCtrlBase::onMouseMove(p, keys);
}

// ---------------------------------------------------------------------------------------------------
// Cursor feedback
// ---------------------------------------------------------------------------------------------------

int CZbFlowCtrl::zoneAt(Point p) const
{
    if (!m_hWnd) return -1;
    const TrackingTable& tracking = moduleTracking();
    if (tracking.handleModeEntry(m_hWnd) < 0) return -1;
    int code = -1;
    return tracking.handleTest(m_hWnd, p, code) >= 0 ? code : -1;
}

void CZbFlowCtrl::cursorFeedback(Point p)
{
    const int code = zoneAt(p);
    if (code == m_cursorCode) return;
    if (m_cursorCode == -1) m_cursorBefore = getCursor();
    m_cursorCode = code;
    if (code >= 0) {
        setCursor(moduleCursor(cursorResource(code)));
    } else {
        setCursor(m_cursorBefore ? m_cursorBefore : loadStandardCursor(IDC_ARROW));
    }
}

// Over a handle zone the zone's cursor stands, and the MousePointer logic does not run.
bool CZbFlowCtrl::setZoneCursor()
{
    if (!m_hWnd || drag().window) return false;
    Point pt;
    if (!getCursorPos(pt)) return false;
    screenToClient(m_hWnd, pt);
    cursorFeedback(pt);
    return m_cursorCode >= 0;
}

// ---------------------------------------------------------------------------------------------------
// Dragging
// ---------------------------------------------------------------------------------------------------

void CZbFlowCtrl::drawFocusRects()
{
    WindowDc dc = getDC(m_hWnd);
    if (!dc.isNull()) moduleTracking().drawFocusRects(dc.dc(), m_hWnd);
}

void CZbFlowCtrl::dragStart(Point p)
{
    // Someone else holding the mouse (a menu, another drag) means no drag here.
    if (const HWND previous = setCapture(m_hWnd); previous != 0 && previous != m_hWnd) {
        releaseCapture();
        return;
    }
    releaseCapture();
    TrackingTable& tracking = moduleTracking();
    int entry = -1, code = 0, segment = -1;
    if (tracking.handleModeEntry(m_hWnd) >= 0) {
        entry = tracking.handleTest(m_hWnd, p, code);
        if (entry < 0) return;
        segment = tracking.entry(entry)->segment;
    } else {
        segment = tracking.segmentTest(m_hWnd, p);
        entry = segment >= 0 ? tracking.find(m_hWnd, segment) : -1;
        code = 0;
        if (entry < 0) return;
    }
    drawFocusRects();
    DragState& d = drag();
    d = DragState{m_hWnd, segment, entry, code, p};
    setCapture(m_hWnd);
    m_current = static_cast<std::int16_t>(segment);
}

void CZbFlowCtrl::dragStep(Point p)
{
    DragState& d = drag();
    drawFocusRects();
    moduleTracking().dragBy(m_hWnd, m_table, d.code, Point{p.x - d.last.x, p.y - d.last.y});
    drawFocusRects();
    d.last = p;
}

void CZbFlowCtrl::dragEnd()
{
    DragState& d = drag();
    if (d.window != m_hWnd) return;
    const DragState ended = d;
    d = DragState{};
    TrackingTable& tracking = moduleTracking();
    const TrackEntry* dragged = tracking.entry(ended.entry);
    drawFocusRects();
    if (getCapture() == m_hWnd) releaseCapture();
    if (!dragged || !m_table.valid(ended.segment)) return;

    // Rectangles go back relative to the parents as they were before anything moved.
    std::vector<Point> offsets(static_cast<std::size_t>(m_table.count()));
    for (int i = 0; i < m_table.count(); ++i) offsets[static_cast<std::size_t>(i)] = m_table.ancestorOffset(i);
    auto relative = [&](int i, const Rect& absolute) {
        const Point o = offsets[static_cast<std::size_t>(i)];
        return absolute.offset(-o.x, -o.y);
    };

    // The dragged segment goes through the SegLeft rules (snapping, tracking), silently for a lock.
    m_table[ended.segment].rect = relative(ended.segment, dragged->pending);
    m_current = static_cast<std::int16_t>(ended.segment);
    try {
        setSegPosition<0>(rt::XPixelsToTwips(m_table[ended.segment].rect.left));
    } catch (const com::DispException&) {
        // Locked in size and position: nothing moved, and a mouse message has no one to tell.
    }
    for (int i = 0; i < m_table.count(); ++i) {
        if (!m_table[i].selected) continue;
        if (const TrackEntry* t = tracking.entry(tracking.find(m_hWnd, i))) m_table[i].rect = relative(i, t->pending);
    }
    for (int i = 0; i < m_table.count(); ++i) {
        const int parent = m_table[i].parent;
        if (!m_table.valid(parent) || !m_table[parent].selected || !m_table[i].visible) continue;
        trackSegment(i);
        if (m_table[i].style == kConnectionPoint) trackLinesEndingOn(i);
    }
    setModifiedFlag();
    // What moved during the drag left its old place without an invalidation; the whole chart repaints.
    invalidateRect(m_hWnd, nullptr, false);
}

void CZbFlowCtrl::cancelDrag()
{
    DragState& d = drag();
    if (!m_hWnd || d.window != m_hWnd) return;
    d = DragState{};
    if (getCapture() == m_hWnd) releaseCapture();
    invalidateRect(m_hWnd, nullptr, false);
}

} // namespace zbflow
