#pragma once
// Design rectangles: the caption and picture rectangles of every panel control window of a module,
// which the developer drags with the right mouse button at design time.
//
// The table is module-wide (each deliverable that links this library has its own: the accessor is
// hidden). Slots are 24 bytes: kind, left, top, right, bottom, window (0 = free). It starts at 20
// slots when the first rectangle is registered, grows by 20 when full, and is freed when its last
// window goes. Rectangles are kept normalised (left <= right, top <= bottom).
//
// Hit codes, for a point against one rectangle widened by 2 pixels on every side:
//   -1 outside   0 inside   1 left edge   2 right edge   3 top edge   4 bottom edge
// An edge counts when the point lies within 2 pixels of it; where two edges meet, the later code wins.

#include "platform/gfx/geometry.h"
#include "platform/types.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace panel {

enum Kind : std::int32_t { kCaptionRect = 0, kPictureRect = 1 };
enum HitCode : int { kOutside = -1, kInside = 0, kLeftEdge = 1, kRightEdge = 2, kTopEdge = 3, kBottomEdge = 4 };

struct DesignSlot {
    std::int32_t kind = 0;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    plat::HWND window = 0;
    plat::Rect rect() const { return {left, top, right, bottom}; }
};
static_assert(sizeof(DesignSlot) == 24, "slots are 24 bytes");

int hitCode(const plat::Rect& r, plat::Point p);

class DesignRectTable {
public:
    static constexpr std::size_t kGrowBy = 20;

    // Registers or replaces the rectangle of `kind` for `window`, normalised.
    void put(plat::HWND window, std::int32_t kind, const plat::Rect& r);
    // Removes every slot of `window`; frees the table when nothing is left.
    void remove(plat::HWND window);
    std::optional<plat::Rect> find(plat::HWND window, std::int32_t kind) const;

    struct Hit {
        std::int32_t kind = 0;
        int code = kOutside;
        plat::Rect rect;
    };
    // Among this window's rectangles, the one with the highest code under the point (the first
    // registered on a tie); nothing when the point is outside all of them.
    std::optional<Hit> hitTest(plat::HWND window, plat::Point p) const;

    bool hasTable() const { return m_table != nullptr; }
    std::size_t capacity() const { return m_table ? m_table->size() : 0; }
    std::size_t size() const;
    const DesignSlot* slot(std::size_t i) const { return m_table && i < m_table->size() ? &(*m_table)[i] : nullptr; }

private:
    std::unique_ptr<std::vector<DesignSlot>> m_table;
};

// The table of the module this code is linked into.
__attribute__((visibility("hidden"))) DesignRectTable& moduleDesignRects();

} // namespace panel
