#pragma once
// The system colour table (the classic scheme) and translation of OLE_COLOR values.

#include "platform/gfx/constants.h"
#include "platform/types.h"

namespace plat {

// COLORREF of system colour `index` (COLOR_*); 0 for an index outside the table.
COLORREF sysColor(int index);
// Replaces one entry (a configured colour scheme); out-of-range indices are ignored.
void setSysColor(int index, COLORREF color);
// Restores the classic scheme.
void resetSysColors();
// OLE_COLOR -> COLORREF: 0x80000000 + index names system colour `index`; other values keep their
// low 24 bits.
COLORREF translateColor(OLE_COLOR color);

} // namespace plat
