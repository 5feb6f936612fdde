// One axis of the 2-D slider: positions to values and back.

#include "controls/slider2d/slider_layout.h"

#include <algorithm>

namespace zbslider {

namespace {
bool proportional(const Axis& a) { return a.travel() > 0 && a.max > a.min; }
} // namespace

std::int16_t valueAt(int pos, const Axis& a)
{
    if (!proportional(a)) return a.min;
    const std::int64_t range = std::int64_t{a.max} - a.min;
    const std::int64_t v = std::int64_t{pos} * 100 * range / a.travel() / 100 + a.min;
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(v, a.min, a.max));
}

int edgeOf(std::int16_t value, const Axis& a)
{
    if (!proportional(a)) return 0;
    const std::int64_t range = std::int64_t{a.max} - a.min;
    // One truncation at the end: cutting the percentage first would place the button in steps of a
    // hundredth of the travel.
    const std::int64_t e = (std::int64_t{value} - a.min) * 100 * a.travel() / range / 100;
    return static_cast<int>(std::clamp<std::int64_t>(e, 0, a.travel()));
}

void placeFromPosition(int pos, const Axis& a, std::int16_t& value, int& edge)
{
    if (pos < 0) pos = 0;
    if (pos + a.button >= a.control) pos = std::max(0, a.control - a.button);
    if (pos == edge) return;
    value = valueAt(pos, a);
    edge = edgeOf(value, a);
}

int placeFromValue(std::int16_t value, const Axis& a) { return edgeOf(value, a); }

} // namespace zbslider
