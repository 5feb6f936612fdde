#pragma once
// The tracking table: one table for every flowchart of the module, mirroring the shown segments in
// pixel coordinates of their control's window, keyed by (window, segment number). Registration keeps
// it current and invalidates what moved; the selection marks are drawn from it.

#include "platform/gfx/geometry.h"
#include "platform/types.h"

#include <array>
#include <cstddef>
#include <vector>

namespace plat {
class Dc;
}

namespace zbflow {

class SegmentTable;

struct TrackEntry {
    plat::HWND window = 0; // 0: a free entry
    int segment = -1;
    plat::Rect rect{};     // absolute, normalised
    plat::Rect pending{};
    int parentEntry = -1;
    bool selected = false;
    bool enabled = false;
    int style = 0;
    int lock = 0;
    // Lines: the band between the two ends' rectangles and the ends' entries.
    std::array<plat::Point, 4> band{};
    int endEntry1 = -1, endEntry2 = -1;
};

class TrackingTable {
public:
    static constexpr std::size_t kGrowth = 20;

    // Registers segment i of `table` for `window` anew and invalidates the old and new areas.
    void registerSegment(plat::HWND window, const SegmentTable& table, int i);
    // Drops the entry of one segment (its area is invalidated).
    void dropSegment(plat::HWND window, int i);
    // Drops every entry of the window.
    void dropWindow(plat::HWND window);
    // Every entry of the window dropped, then every visible segment registered.
    void rebuild(plat::HWND window, const SegmentTable& table);

    int find(plat::HWND window, int segment) const;
    const TrackEntry* entry(int e) const;
    TrackEntry* entry(int e);
    std::size_t capacity() const { return m_entries.size(); }
    std::size_t used() const;
    // ---- hit testing (window coordinates) ----
    // The selected entry when exactly one entry of the window is selected (handle mode), else -1.
    int handleModeEntry(plat::HWND window) const;
    // Over the window's selected objects and connection points: the entry whose body (code 0) or
    // handle (1-8: left, right, top, bottom, top-left, top-right, bottom-left, bottom-right) lies
    // under p, later entries winning; -1 when none, or when its lock refuses that code.
    int handleTest(plat::HWND window, plat::Point p, int& code) const;
    // The enabled object or connection point strictly containing p with the smallest width + height
    // (the earlier on a tie); else the first line, by segment number, whose band holds p; else -1.
    int segmentTest(plat::HWND window, plat::Point p) const;
    // The segment under p: a size handle in handle mode wins, else the segment test. -1 for none.
    int hitTest(plat::HWND window, plat::Point p) const;

    // Inverts the 8 x 8 marks of one entry, or of every selected entry of the window.
    void invertMarks(plat::Dc& dc, const TrackEntry& e) const;
    void drawMarks(plat::Dc& dc, plat::HWND window) const;

    // Drag steps: moves the window's selected entries by (dx, dy) as the handle code says (locked
    // ones and those whose parent moves stay), then children follow their moved parents and line
    // bands their ends.
    void dragBy(plat::HWND window, const SegmentTable& table, int code, plat::Point delta);
    void drawFocusRects(plat::Dc& dc, plat::HWND window) const;
    // Recomputes the band of a line entry from its ends' entries.
    void updateBand(TrackEntry& t) const;

private:
    int freeEntry();
    std::vector<TrackEntry> m_entries;
};

// The module's one table.
TrackingTable& moduleTracking();

} // namespace zbflow
