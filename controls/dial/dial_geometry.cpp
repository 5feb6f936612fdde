// The dial's arithmetic: arc angles, turns, indicator placement, hit test and mouse positioning.

#include "controls/dial/dial_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kvdial {

namespace {

// A coordinate as the dial keeps it: truncated toward zero and cut to 16 bits. Values past the 64-bit
// range (a forged rectangle) are pinned first, so the conversion itself is always defined.
int cut16(double v)
{
    if (!(v == v)) return 0;
    v = std::clamp(v, -9.0e18, 9.0e18);
    return static_cast<std::int16_t>(static_cast<std::int64_t>(v));
}

struct Centre {
    int cx, cy;
};
Centre centreOf(const plat::Rect& r) { return {r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2}; }

} // namespace

std::int64_t spanDegrees(const Range& r) { return std::int64_t{r.maxDegrees} - r.minDegrees; }

double startAngle(const Range& r) { return static_cast<double>(r.minDegrees % 360) / 360.0 * kTwoPi; }

double sweepAngle(const Range& r) { return static_cast<double>(std::llabs(spanDegrees(r))) / 360.0 * kTwoPi; }

Turns turnsOf(const Range& r)
{
    const std::int64_t span = spanDegrees(r);
    if (span <= 360) return {};
    const std::int64_t values = std::int64_t{r.maxValue} - r.minValue + 1;
    const std::int64_t perTurn = std::max<std::int64_t>(1, values / (span / 360));
    Turns t;
    t.valuesPerTurn = static_cast<std::int32_t>(std::min<std::int64_t>(perTurn, std::numeric_limits<std::int32_t>::max()));
    t.turnCount = static_cast<std::int32_t>(r.maxValue / t.valuesPerTurn);
    return t;
}

std::int64_t mirrored(std::int64_t v, const Range& r, bool clockwise)
{
    return clockwise ? std::int64_t{r.maxValue} + r.minValue - v : v;
}

Indicator indicatorFor(std::int64_t v, const Range& r, bool clockwise, const plat::Rect& rect, int innerPercent,
                       int outerPercent)
{
    const std::int64_t shown = mirrored(v, r, clockwise);
    double offset = 0;
    if (r.maxValue != r.minValue) {
        offset = static_cast<double>(spanDegrees(r)) / static_cast<double>(std::int64_t{r.maxValue} - r.minValue) *
                 static_cast<double>(shown - r.minValue) * kTwoPi / 360.0;
    }
    const double angle = startAngle(r) + offset;
    const auto [cx, cy] = centreOf(rect);
    const double radius = std::min(cx - rect.left, cy - rect.top);
    // Structured bindings are captured by copy explicitly: clang 14 (the sanitizer build) cannot
    // capture them implicitly.
    auto at = [&, cx = cx, cy = cy](int percent) {
        return plat::Point{cut16(cx + std::cos(angle) * radius * percent / 100.0), cut16(cy - std::sin(angle) * radius * percent / 100.0)};
    };
    return {at(innerPercent), at(outerPercent)};
}

bool insideDial(plat::Point p, const plat::Rect& client)
{
    double left = client.left, right = client.right, top = client.top, bottom = client.bottom;
    const double w = right - left, h = bottom - top;
    if (w > h) {
        left += (w - h) / 2;
        right -= (w - h) / 2;
    } else {
        top += (h - w) / 2;
        bottom -= (h - w) / 2;
    }
    const double a = (right - left) / 2, b = (bottom - top) / 2;
    if (a <= 0 || b <= 0) return false;
    const double dx = p.x - (left + a), dy = p.y - (top + b);
    return dx * dx / (a * a) + dy * dy / (b * b) <= 1.0;
}

Snap snapToStep(plat::Point p, const plat::Rect& client, const Range& r, std::int32_t steps, int innerPercent,
                int outerPercent)
{
    Snap snap;
    const auto [cx, cy] = centreOf(client);
    const double start = startAngle(r);
    const double sweep = sweepAngle(r);

    const double theta = -std::atan2(static_cast<double>(p.y - cy), static_cast<double>(p.x - cx));
    double phi = theta + kTwoPi;
    // Below the centre, the part of the circle between the arc's end and the bottom belongs to the
    // turn after the start, so it is counted a whole turn further.
    if (theta < 0 && static_cast<double>(r.maxDegrees % 360 - 180) * kTwoPi / 360.0 > theta + kPi) phi += kTwoPi;
    phi -= start;
    while (phi > kTwoPi) phi -= kTwoPi;

    const double step = steps == 1 ? sweep : sweep / static_cast<double>(steps - 1);
    // Truncation rounds toward zero; moving negative angles one step down makes it floor, so only the
    // half step before the start still snaps to the start.
    if (phi < 0) phi -= step;
    std::int64_t index = 0;
    if (step != 0) {
        const double i = std::trunc((phi + step / 2) / step);
        index = static_cast<std::int64_t>(std::clamp(i, -1.0, static_cast<double>(steps)));
    }
    if (index >= steps || index < 0) {
        snap.outside = true;
        return snap;
    }
    snap.index = static_cast<int>(index);

    const double alpha = static_cast<double>(index) * step + start;
    const int ex = cut16(cx + std::cos(alpha) * (client.right - cx));
    const int ey = cut16(cy - std::sin(alpha) * (client.bottom - cy));
    double ux = 0, uy = 1;
    const double len = std::hypot(ex - cx, ey - cy);
    if (len != 0) {
        ux = (ex - cx) / len;
        uy = (ey - cy) / len;
    }
    auto at = [&, cx = cx, cy = cy](int percent) {
        return plat::Point{cut16(cx + (client.right - cx) * ux * percent / 100.0), cut16(cy + (client.bottom - cy) * uy * percent / 100.0)};
    };
    snap.indicator = {at(innerPercent), at(outerPercent)};
    return snap;
}

std::int64_t positionValue(int index, std::int32_t steps, const Range& r)
{
    if (index == 0 || steps == 1) return 0;
    // Multiplied before dividing: the same quotient, exact at the last step, which reaches the whole
    // range (100 / 6 x 6 would come out at 96 in integers and at 99.99… in some floating orders).
    return static_cast<std::int64_t>(static_cast<double>(std::int64_t{r.maxValue} - r.minValue) * index / static_cast<double>(steps - 1));
}

std::int64_t valueForPosition(std::int64_t q, std::int64_t v0, const Range& r, const Turns& turns, TurnState& state,
                              bool wrapAround)
{
    std::int64_t value;
    if (spanDegrees(r) <= 360) {
        value = q + r.minValue;
    } else {
        if (std::llabs(state.lastPosition - q) > turns.valuesPerTurn / 2) {
            // The pointer jumped across the arc's seam: one turn on or one turn back.
            if (q - state.lastPosition < 1) {
                state.currentTurn = state.currentTurn < 0
                                        ? 0
                                        : static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{state.currentTurn} + 1, std::int64_t{turns.turnCount} + 1));
                if (wrapAround && q + v0 >= r.maxValue) state.currentTurn = 0;
            } else {
                if (state.currentTurn > std::numeric_limits<std::int32_t>::min()) --state.currentTurn;
                if (wrapAround && v0 - q < 0) state.currentTurn = turns.turnCount - 1;
            }
            // Past the last turn the value stays at the max, as it stays at the min below the first;
            // capping at the last turn itself would drop a dial turned past its end back into the
            // middle of that turn. With WrapAround the rule above has already come round to 0.
            const std::int64_t cap = std::int64_t{turns.turnCount} + (wrapAround ? 0 : 1);
            state.currentTurn = static_cast<std::int32_t>(std::min<std::int64_t>(state.currentTurn, cap));
        }
        value = std::int64_t{turns.valuesPerTurn} * state.currentTurn + q + r.minValue;
        state.lastPosition = q;
    }
    if (value > r.maxValue) {
        value = r.maxValue;
    } else if (value < r.minValue) {
        value = r.minValue;
        if (!wrapAround && state.currentTurn > std::numeric_limits<std::int32_t>::min()) --state.currentTurn;
    }
    return value;
}

} // namespace kvdial
