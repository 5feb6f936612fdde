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
    // Inverts the 8 x 8 marks of one entry, or of every selected entry of the window.
    void invertMarks(plat::Dc& dc, const TrackEntry& e) const;
    void drawMarks(plat::Dc& dc, plat::HWND window) const;

private:
    int freeEntry();
    std::vector<TrackEntry> m_entries;
};

// The module's one table.
TrackingTable& moduleTracking();

} // namespace zbflow
