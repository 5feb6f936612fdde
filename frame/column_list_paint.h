#pragma once
// The bevelled, column-divided look of the suite's list controls (the file list, and the directory
// and drive lists after it): item height, the item itself with its bevel, dividers and 3-D column
// text, and the column title strip. Colours are OLE_COLOR values, resolved by the runtime library.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/gfx/dc.h"
#include "platform/gfx/geometry.h"
#include "platform/types.h"

namespace frame {

// Horizontal and vertical dividers.
enum DividerStyle : int { kDividerNone = 0, kDividerBorder = 1, kDividerShadow = 2, kDividerLowered = 3, kDividerRaised = 4 };

struct ColumnListLook {
    plat::OLE_COLOR light = 0x80000005, shadow = 0x80000010, border = 0x80000006, fill = 0x8000000F;
    plat::OLE_COLOR text = 0x80000008, high = 0x8000000E, selected = 0x8000000D;
    int bevelSize = 0;       // BevelSizeInner
    int bevelStyle = 0;      // 0 lowered, 1 raised
    int fontStyle = 0;
    int dividerStyle = 0;
    bool verticalDivider = false;
    bool enabled = true;
};

// The columns: pixel right edges (tab stops) and alignments (0 left, 1 right, 2 centred).
struct ColumnLayout {
    std::span<const int> pixelStops;
    std::span<const std::int16_t> alignment;
};

// Height of "M" plus 2 plus twice the bevel; a thin bevel leaves room for the divider instead. Kept
// within 1..255, the item heights a list box can hold.
int columnItemHeight(int letterHeight, int bevelSize, int dividerStyle);

// Rows a horizontal divider takes along an item's bottom.
int dividerRows(int dividerStyle);

// The horizontal divider along the bottom of `item` in the look's divider style (nothing for none).
void drawItemDivider(plat::Dc& dc, const plat::Rect& item, const ColumnListLook& look);

// One item: divider, face and bevel, column text, vertical dividers. The font is already selected.
void drawColumnItem(plat::Dc& dc, plat::Rect item, std::string_view line, bool selected, const ColumnListLook& look,
                    const ColumnLayout& columns);

// The title strip into `strip` (its own coordinates): fill, bottom line, bevel, captions per column
// (hidden columns of width 0 skipped) shifted left by `scroll` pixels, vertical dividers.
void drawTitleStrip(plat::Dc& dc, plat::Rect strip, std::string_view title, const ColumnListLook& look,
                    const ColumnLayout& columns, int scroll);

} // namespace frame
