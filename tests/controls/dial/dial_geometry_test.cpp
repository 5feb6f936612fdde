// The dial's arithmetic over tables: mouse positioning round the arc (the seam at MaxDegrees, half a
// step before the start, the gap), position values, turn bookkeeping with few values and many turns,
// the multi-turn value across the seam, the indicator of a value and the hit test.

#include "controls/dial/dial_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kvdial;
using plat::Point;
using plat::Rect;

namespace {

// A point at `degrees` (0 right, counter-clockwise) on a circle of radius 900 round (1000, 1000):
// a pixel there is 0.06 degrees, fine enough for half-step boundaries of 2.7 degrees.
constexpr Rect kClient{0, 0, 2000, 2000};
Point at(double degrees)
{
    const double a = degrees * kTwoPi / 360.0;
    return Point{static_cast<int>(std::lround(1000 + std::cos(a) * 900)), static_cast<int>(std::lround(1000 - std::sin(a) * 900))};
}

} // namespace

TEST(DialGeometry, MousePositioningRoundTheArc)
{
    const Range r; // 0..100 over 315..585 degrees: a step is 2.7 degrees
    struct Case {
        double degrees;
        int index; // -1: outside the arc
    } cases[] = {
        {315, 0},          {90, 50},            {45, 33},          {180, 83},
        {225 - 0.2, 100},  {225 - 1.6, 99},     {226, -1},         {270, -1},
        {315 - 1.2, 0},    {315 - 1.5, -1},     {315 + 1.2, 0},    {315 + 1.5, 1},
        {359.9, 17},       {0.1, 17},
    };
    for (const Case& c : cases) {
        const Snap s = snapToStep(at(c.degrees), kClient, r, 101, 65, 80);
        EXPECT_EQ(s.outside, c.index < 0) << c.degrees;
        if (c.index >= 0) {
            EXPECT_EQ(s.index, c.index) << c.degrees;
        }
    }
}

TEST(DialGeometry, SnappedIndicatorLiesOnTheStep)
{
    const Range r;
    const Snap top = snapToStep(at(91), kClient, r, 101, 50, 100);
    ASSERT_FALSE(top.outside);
    EXPECT_EQ(top.index, 50);
    // The dial's 2 pi is a hair off, so straight up lies a hair left of the centre and truncates a
    // pixel further left.
    EXPECT_EQ(top.indicator.outer, (Point{999, 0}));
    EXPECT_EQ(top.indicator.inner, (Point{999, 500}));
    // Two steps: the two ends only, split at the middle of the arc.
    EXPECT_EQ(snapToStep(at(95), kClient, r, 2, 65, 80).index, 1);
    EXPECT_EQ(snapToStep(at(85), kClient, r, 2, 65, 80).index, 0);
    // A point on the centre has no direction and still snaps somewhere on the arc.
    EXPECT_FALSE(snapToStep(Point{1000, 1000}, kClient, r, 101, 65, 80).outside);
}

TEST(DialGeometry, PositionValueReachesTheWholeRange)
{
    struct Case {
        std::int32_t min, max, steps, index;
        std::int64_t q;
    } cases[] = {
        {0, 100, 101, 0, 0},  {0, 100, 101, 37, 37},   {0, 100, 7, 6, 100},  {0, 100, 7, 1, 16},
        {0, 10, 4, 3, 10},    {-50, 50, 3, 2, 100},    {0, 100, 1, 0, 0},    {5, 5, 10, 9, 0},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 2, 1, 4294967295LL},
    };
    for (const Case& c : cases) {
        Range r;
        r.minValue = c.min;
        r.maxValue = c.max;
        EXPECT_EQ(positionValue(c.index, c.steps, r), c.q) << c.min << ".." << c.max << " steps " << c.steps << " i " << c.index;
    }
}

TEST(DialGeometry, TurnBookkeeping)
{
    struct Case {
        std::int32_t minValue, maxValue, minDegrees, maxDegrees;
        std::int32_t perTurn, count;
    } cases[] = {
        {0, 99, 0, 720, 50, 1},   // two turns of fifty
        {0, 100, 315, 585, 0, 0}, // one turn or less: no bookkeeping
        {0, 99, 0, 360, 0, 0},
        {0, 0, 0, 720, 1, 0},     // one value over two turns: still one value a turn
        {0, 2, 0, 1800, 1, 2},    // three values over five turns
        {10, 109, 0, 1440, 25, 4},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), 0, 720,
         std::numeric_limits<std::int32_t>::max(), 1},
    };
    for (const Case& c : cases) {
        const Range r{c.minValue, c.maxValue, c.minDegrees, c.maxDegrees};
        const Turns t = turnsOf(r);
        EXPECT_EQ(t.valuesPerTurn, c.perTurn) << c.minValue << ".." << c.maxValue << " over " << c.minDegrees << ".." << c.maxDegrees;
        EXPECT_EQ(t.turnCount, c.count) << c.minValue << ".." << c.maxValue;
    }
}

TEST(DialGeometry, MultiTurnValueAcrossTheSeam)
{
    const Range r{0, 99, 0, 720};
    const Turns turns = turnsOf(r);
    TurnState state; // turn 0, last position 0
    struct Move {
        std::int64_t q;
        std::int64_t value;
        std::int32_t turn;
    } drag[] = {
        // A position jumping by more than half a turn has crossed the seam.
        {10, 10, 0}, {30, 30, 0}, {48, 48, 0},
        {2, 52, 1},   // forward over the seam: the second turn
        {20, 70, 1}, {40, 90, 1}, {49, 99, 1},
        {1, 99, 2},   // forward past the last turn: held at the max
        {20, 99, 2},
        {48, 98, 1},  // back over the seam into the last turn
        {30, 80, 1}, {10, 60, 1},
        {48, 48, 0},  // backward over the seam
        {30, 30, 0}, {12, 12, 0}, {3, 3, 0},
        {47, 0, -2},  // backward below the first turn: pinned at the min, a turn further down
        {30, 0, -3},  // and every move down there sinks it one more
        {2, 2, 0},    // forward from below the first turn starts again at turn 0
    };
    std::int64_t v0 = 0;
    for (const Move& m : drag) {
        const std::int64_t v = valueForPosition(m.q, v0, r, turns, state, false);
        EXPECT_EQ(v, m.value) << "q " << m.q;
        EXPECT_EQ(state.currentTurn, m.turn) << "q " << m.q;
        v0 = v;
    }
}

TEST(DialGeometry, IndicatorOfAValue)
{
    const Rect face{0, 0, 100, 100};
    struct Case {
        std::int64_t value;
        bool clockwise;
        Point outer;
    } cases[] = {
        {0, false, {78, 78}}, {50, false, {49, 10}}, {100, false, {21, 78}},
        {0, true, {21, 78}},  {100, true, {78, 78}}, {25, true, {13, 34}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(indicatorFor(c.value, Range{}, c.clockwise, face, 65, 80).outer, c.outer) << c.value << (c.clockwise ? " cw" : "");
    }
    // An empty range shows its one value at the start angle.
    EXPECT_EQ(indicatorFor(7, Range{7, 7, 315, 585}, false, face, 65, 80).outer, (Point{78, 78}));
    // A huge face is cut to 16 bits, never undefined.
    const Indicator far = indicatorFor(0, Range{}, false, Rect{0, 0, 2000000, 2000000}, 0, 100);
    EXPECT_EQ(far.outer.x, static_cast<std::int16_t>(1707106));
}

TEST(DialGeometry, HitTestIsTheEllipseOfTheSquare)
{
    const Rect wide{0, 0, 200, 100};
    struct Case {
        Point p;
        bool inside;
    } cases[] = {
        {{100, 50}, true}, {{60, 50}, true}, {{40, 50}, false}, {{151, 50}, false},
        {{100, 0}, true},  {{100, -1}, false}, {{136, 86}, false}, {{130, 80}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(insideDial(c.p, wide), c.inside) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(insideDial(Point{0, 0}, Rect{0, 0, 0, 0}));
}
