// One axis of the 2-D slider over tables: positions to values and back at the ends of the travel, the
// snapping of a dragged button, 64-bit arithmetic for wide ranges, and the degenerate travels and
// ranges that would divide by zero.

#include "controls/slider2d/slider_layout.h"

#include <gtest/gtest.h>

using namespace zbslider;

TEST(SliderLayout, ValuesAndEdges)
{
    struct Case {
        Axis axis;
        int pos;
        std::int16_t value; // from the position
        int edge;           // where that value puts the button
    } cases[] = {
        {{70, 20, 0, 100}, 25, 50, 25},        // travel 50: two values a pixel
        {{70, 20, 0, 10}, 27, 5, 25},          // snaps back to where 5 lies
        {{70, 20, 0, 10}, 50, 10, 50},         // the end of the travel is the max
        {{70, 20, 0, 10}, 0, 0, 0},
        {{100, 16, 20, 40}, 42, 30, 42},       // a range off zero
        {{1016, 16, 0, 30000}, 999, 29970, 999}, // 999 x 100 x 30000 passes 32 bits
        {{32767, 0, 0, 32767}, 32767, 32767, 32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(valueAt(c.pos, c.axis), c.value) << c.pos << " of " << c.axis.travel();
        EXPECT_EQ(edgeOf(c.value, c.axis), c.edge) << c.value;
    }
}

TEST(SliderLayout, PlacementFromAPosition)
{
    struct Case {
        Axis axis;
        int edgeBefore;
        int pos;
        std::int16_t valueBefore;
        std::int16_t value;
        int edge;
    } cases[] = {
        {{100, 16, 0, 100}, 0, 42, 0, 50, 42},
        {{100, 16, 0, 100}, 0, -30, 7, 7, 0},      // negative positions are 0: no move from 0
        {{100, 16, 0, 100}, 40, -30, 47, 0, 0},    // ... and from elsewhere, to the min
        {{100, 16, 0, 100}, 0, 500, 0, 100, 84},   // past the far end: stops at control - button
        {{100, 16, 0, 100}, 0, 84, 0, 100, 84},
        {{100, 16, 0, 100}, 42, 42, 13, 13, 42},   // the same place changes nothing
        {{16, 16, 0, 100}, 0, 30, 0, 0, 0},        // as large as the control: no travel
        {{10, 16, 0, 100}, 0, 30, 0, 0, 0},        // larger than the control
        {{100, 16, 5, 5}, 0, 30, 5, 5, 0},         // an empty range: the min, at 0
        {{100, 16, 9, 5}, 0, 30, 9, 9, 0},         // a min past its max
    };
    for (const Case& c : cases) {
        std::int16_t value = c.valueBefore;
        int edge = c.edgeBefore;
        placeFromPosition(c.pos, c.axis, value, edge);
        EXPECT_EQ(value, c.value) << "to " << c.pos << " from " << c.edgeBefore;
        EXPECT_EQ(edge, c.edge) << "to " << c.pos << " from " << c.edgeBefore;
    }
}

TEST(SliderLayout, PlacementFromValuesAtTheRangeEnds)
{
    const Axis a{100, 16, 10, 60};
    EXPECT_EQ(placeFromValue(10, a), 0);
    EXPECT_EQ(placeFromValue(60, a), 84);
    EXPECT_EQ(placeFromValue(35, a), 42);
    // A value outside the range (never stored, but a forged file is clamped later) stays on the travel.
    EXPECT_EQ(placeFromValue(32767, a), 84);
    EXPECT_EQ(placeFromValue(0, a), 0);
    EXPECT_EQ(placeFromValue(50, Axis{16, 16, 0, 100}), 0);
}
