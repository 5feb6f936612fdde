#pragma once
// The 2-D slider's arithmetic along one axis, free of windows so it can be checked on its own: a
// button position to a value and back, and the placement of the button's edge with its clamping and
// snapping. The same rules run for x (widths) and y (heights).
//
// The travel is the range of the button's leading edge: the control's extent less the button's. A
// travel of 0 or less, or an empty range (max not above min), has no proportion to divide by: the
// edge stays at 0 and a position gives the minimum.

#include <cstdint>

namespace zbslider {

struct Axis {
    int control = 0; // the control's extent in pixels
    int button = 0;  // the button's extent in pixels
    std::int16_t min = 0, max = 100;
    int travel() const { return control - button; }
};

// truncate(pos x 100 x (max - min) / travel / 100) + min, in 64 bits (32767 x 100 x 32767 overflows
// 32), kept inside min..max.
std::int16_t valueAt(int pos, const Axis& a);
// truncate((value - min) x 100 / (max - min) x travel / 100), truncated once at the end, in 64 bits.
int edgeOf(std::int16_t value, const Axis& a);

// Places the button's edge for a wanted position `pos`: negative positions become 0, a button that
// would pass the far end stops there. When the result differs from `edge`, the value is taken from the
// position and the edge snaps to that value.
void placeFromPosition(int pos, const Axis& a, std::int16_t& value, int& edge);
// The edge for the current value.
int placeFromValue(std::int16_t value, const Axis& a);

} // namespace zbslider
