#pragma once
// The dial's arithmetic, free of windows and events so it can be checked on its own: angles of the
// arc, the multi-turn bookkeeping, where the indicator of a value lies, the hit test, and the mouse
// positioning from a point to a snapped step and on to a value.
//
// Angles are in radians, 0 pointing right and growing counter-clockwise, as on paper; screen y grows
// downwards, so every y term is subtracted from the centre.

#include "platform/gfx/geometry.h"

#include <cstdint>

namespace kvdial {

// The constants the dial has always used; positions computed with them must stay where they were.
inline constexpr double kTwoPi = 6.283185308;
inline constexpr double kPi = 3.141592654;

struct Range {
    std::int32_t minValue = 0, maxValue = 100;
    std::int32_t minDegrees = 315, maxDegrees = 585;
};

// (min degrees mod 360) / 360 x 2 pi.
double startAngle(const Range& r);
// |min degrees - max degrees| / 360 x 2 pi.
double sweepAngle(const Range& r);
// max degrees - min degrees, without overflow.
std::int64_t spanDegrees(const Range& r);

// Values per turn and turn count; both 0 for a span of 360 degrees or less. Values per turn is at
// least 1, so a range with fewer values than turns (max = min over 720 degrees) still divides.
struct Turns {
    std::int32_t valuesPerTurn = 0;
    std::int32_t turnCount = 0;
};
Turns turnsOf(const Range& r);

// The value as the arc shows it: max + min - v for a clockwise dial.
std::int64_t mirrored(std::int64_t v, const Range& r, bool clockwise);

struct Indicator {
    plat::Point inner, outer;
    bool operator==(const Indicator&) const = default;
};

// Where the indicator of value v lies in `rect`: the angle of the (mirrored) value on the arc, the
// points at `innerPercent` and `outerPercent` of R = min(cx, cy), each coordinate cut to 16 bits.
Indicator indicatorFor(std::int64_t v, const Range& r, bool clockwise, const plat::Rect& rect, int innerPercent,
                       int outerPercent);

// The dial is the ellipse inscribed in the client rectangle made square (its longer side shrunk
// equally at both ends).
bool insideDial(plat::Point p, const plat::Rect& client);

// Steps 2 to 9 of mouse positioning: the step the point selects and the indicator drawn there, or
// `outside` when the point lies in the arc's gap.
struct Snap {
    bool outside = false;
    int index = 0;
    Indicator indicator;
};
Snap snapToStep(plat::Point p, const plat::Rect& client, const Range& r, std::int32_t steps, int innerPercent,
                int outerPercent);

// The position value q of step `index`: (max - min) / (steps - 1) x index in floating point, cut at
// the end, so the last step reaches the whole range.
std::int64_t positionValue(int index, std::int32_t steps, const Range& r);

// The turn state a drag carries from one positioning to the next.
struct TurnState {
    std::int32_t currentTurn = 0;
    std::int64_t lastPosition = 0;
};

// Steps 12 to 14: the value for position q (before mirroring), given the value v0 at the start of
// this positioning, updating the turn state on multi-turn dials and clamping into the range.
std::int64_t valueForPosition(std::int64_t q, std::int64_t v0, const Range& r, const Turns& turns, TurnState& state,
                              bool wrapAround);

} // namespace kvdial
