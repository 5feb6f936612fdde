/*
 * Checks the Dc drawing primitives pixel by pixel: lines and pen styles, rectangles, ellipses,
 * arcs, pies, chords, rounded rectangles and polygons, binary raster operations, rectangle and
 * pattern fills, single pixels and flood fills, then clipping of shapes that reach far past the
 * surface and styled pens on curved outlines. Each test draws on a fresh Canvas, selects pens and
 * brushes through guards kept in locals, with braced blocks ending a selection early, and compares
 * single pixels, colour counts, or picture() strings built with rows(), where '#' and '.' mark the
 * two colours picture() is given, black and white by default. The styled-curve tests share
 * curvedCases, drawCurved and groupSizes so that every shape is drawn the same way under each
 * style.
 */
#include "gfx_test_util.h"

#include <gtest/gtest.h>

#include <functional>

namespace plat {
namespace {

using test::Canvas;
using test::kBlack;
using test::kWhite;
using test::rows;

TEST(DcLines, BresenhamExcludesTheLastPoint)
{
    struct Case {
        Point from, to;
        std::vector<Point> on;
        std::vector<Point> off;
    };
    // Each case lists pixels that must be drawn and pixels that must stay white, always including
    // the end point itself. For (0,0) to (6,2) the slope is 1/3, so y rounds up to 1 at x = 2 and
    // to 2 at x = 5, and (6,2) is left out; a zero-length line draws nothing.
    const Case cases[] = {
        {{1, 1}, {6, 1}, {{1, 1}, {5, 1}}, {{6, 1}, {0, 1}}},
        {{6, 1}, {1, 1}, {{6, 1}, {2, 1}}, {{1, 1}, {7, 1}}},
        {{2, 0}, {2, 5}, {{2, 0}, {2, 4}}, {{2, 5}}},
        {{0, 0}, {4, 4}, {{0, 0}, {1, 1}, {3, 3}}, {{4, 4}, {1, 0}}},
        {{0, 0}, {6, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}}, {{6, 2}}},
        {{3, 3}, {3, 3}, {}, {{3, 3}}},
    };
    for (const Case& k : cases) {
        Canvas c(8, 8);
        c.dc.moveTo(k.from.x, k.from.y);
        c.dc.lineTo(k.to.x, k.to.y);
        for (Point p : k.on) EXPECT_EQ(c.at(p.x, p.y), kBlack) << p.x << "," << p.y;
        for (Point p : k.off) EXPECT_EQ(c.at(p.x, p.y), kWhite) << p.x << "," << p.y;
        // The current position moves to the requested end point even though that pixel is not
        // drawn.
        EXPECT_EQ(c.dc.getCurrentPosition(), k.to);
    }
}

TEST(DcLines, PolylineDrawsSharedVerticesOnceSoXorLeavesNoHoles)
{
    Canvas c(8, 8);
    c.dc.setROP2(R2_XORPEN);
    auto g = c.dc.select(Pen(PS_SOLID, 1, kWhite));
    // Five points close the square back on (1,1); each segment leaves out its end point, so every
    // corner is drawn by exactly one segment.
    const Point pts[] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}};
    c.dc.polyline(pts);
    EXPECT_EQ(c.picture(), rows({
                               "........",
                               ".#####..",
                               ".#...#..",
                               ".#...#..",
                               ".#...#..",
                               ".#####..",
                               "........",
                               "........",
                           }));
    // Each pixel of the closed outline was inverted exactly once.
    EXPECT_EQ(c.count(kBlack), 16);
    EXPECT_EQ(c.at(5, 5), kBlack);
    EXPECT_EQ(c.at(1, 1), kBlack);
}

TEST(DcLines, StyledPensFollowTheirDashPatternAndBackgroundMode)
{
    Canvas c(40, 2);
    auto g = c.dc.select(Pen(PS_DOT, 1, kBlack));
    c.dc.setBkMode(TRANSPARENT);
    c.dc.moveTo(0, 0);
    c.dc.lineTo(12, 0);
    std::string row0;
    for (int x = 0; x < 12; ++x) row0 += c.at(x, 0) == kBlack ? '#' : '.';
    // In this pen's pattern a dot is three pixels on and three off.
    EXPECT_EQ(row0, "###...###...");
    c.dc.setBkMode(OPAQUE);
    c.dc.setBkColor(0x0000FF);
    c.dc.moveTo(0, 1);
    c.dc.lineTo(6, 1);
    EXPECT_EQ(c.at(2, 1), kBlack);
    // With OPAQUE the off pixels of the pattern take the background colour, so (3,1), the first
    // gap pixel, becomes 0x0000FF.
    EXPECT_EQ(c.at(3, 1), 0x0000FFu);
    // A dashed pen: 18 on, 6 off.
    Canvas d(30, 1);
    auto g2 = d.dc.select(Pen(PS_DASH, 1, kBlack));
    d.dc.setBkMode(TRANSPARENT);
    d.dc.moveTo(0, 0);
    d.dc.lineTo(30, 0);
    EXPECT_EQ(d.at(17, 0), kBlack);
    EXPECT_EQ(d.at(18, 0), kWhite);
    EXPECT_EQ(d.at(23, 0), kWhite);
    EXPECT_EQ(d.at(24, 0), kBlack);
}

TEST(DcLines, WidePensAreSolidWithRoundEnds)
{
    Canvas c(20, 11);
    // A dashed style is asked for, but at width 5 the line still comes out solid, as the
    // full-length checks below show.
    auto g = c.dc.select(Pen(PS_DASH, 5, kBlack)); // styles apply to one-pixel pens only
    c.dc.moveTo(5, 5);
    c.dc.lineTo(14, 5);
    // Five rows thick along the whole length.
    for (int x = 5; x <= 14; ++x)
        for (int y = 3; y <= 7; ++y) EXPECT_EQ(c.at(x, y), kBlack) << x << "," << y;
    EXPECT_EQ(c.at(9, 2), kWhite);
    EXPECT_EQ(c.at(9, 8), kWhite);
    // Round ends reach half the width past each end point on the axis but not at the corners.
    EXPECT_EQ(c.at(3, 5), kBlack);
    EXPECT_EQ(c.at(16, 5), kBlack);
    EXPECT_EQ(c.at(2, 5), kWhite);
    EXPECT_EQ(c.at(3, 3), kWhite);
    EXPECT_EQ(c.at(16, 7), kWhite);
}

TEST(DcShapes, RectangleExcludesRightAndBottomAndNullPenShrinksFill)
{
    Canvas c(8, 6);
    auto b = c.dc.select(Brush(0x0000FF));
    c.dc.rectangle({1, 1, 6, 5});
    // The pen outlines x 1 to 5 and y 1 to 4, leaving out the right and bottom coordinates 6 and
    // 5, and the '?' cells are the brush colour inside.
    EXPECT_EQ(c.picture(kBlack, kWhite), rows({
                                             "........",
                                             ".#####..",
                                             ".#???#..",
                                             ".#???#..",
                                             ".#####..",
                                             "........",
                                         }));
    Canvas n(8, 6);
    auto b2 = n.dc.select(Brush(kBlack));
    auto p2 = n.dc.select(Pen::stock(NULL_PEN));
    n.dc.rectangle({1, 1, 6, 5});
    // Without a pen the fill also loses the right and bottom edge and covers only x 1 to 4 and y 1
    // to 3.
    EXPECT_EQ(n.picture(), rows({
                               "........",
                               ".####...",
                               ".####...",
                               ".####...",
                               "........",
                               "........",
                           }));
}

TEST(DcShapes, WidePenRectangleIsCentredOnTheOutlineUnlessInsideFrame)
{
    Canvas c(12, 12);
    auto b = c.dc.select(Brush::null());
    {
        // A 3-pixel pen centred on the outline pixels 3 to 8 spreads one pixel to each side,
        // covering 2 to 9, so (4,4) is inked and (5,5) is not.
        auto p = c.dc.select(Pen(PS_SOLID, 3, kBlack));
        c.dc.rectangle({3, 3, 9, 9});
    }
    EXPECT_EQ(c.at(2, 2), kBlack);  // one pixel outside the top-left corner
    EXPECT_EQ(c.at(9, 9), kBlack);  // one pixel past the last outline pixel (8, 8)
    EXPECT_EQ(c.at(10, 10), kWhite);
    EXPECT_EQ(c.at(5, 5), kWhite);
    EXPECT_EQ(c.at(4, 4), kBlack);
    Canvas f(12, 12);
    auto b2 = f.dc.select(Brush::null());
    auto p2 = f.dc.select(Pen(PS_INSIDEFRAME, 3, kBlack));
    // PS_INSIDEFRAME keeps the whole 3-pixel stroke inside the box: pixels 3 to 10, three deep, so
    // (5,5) is the innermost inked pixel and (6,6) is empty.
    f.dc.rectangle({3, 3, 11, 11});
    EXPECT_EQ(f.at(2, 2), kWhite);
    EXPECT_EQ(f.at(3, 3), kBlack);
    EXPECT_EQ(f.at(10, 10), kBlack);
    EXPECT_EQ(f.at(11, 11), kWhite);
    EXPECT_EQ(f.at(5, 5), kBlack);
    EXPECT_EQ(f.at(6, 6), kWhite);
}

TEST(DcShapes, EllipseTouchesEachSideOfItsBoxAndIsSymmetric)
{
    for (Rect box : {Rect{0, 0, 10, 10}, Rect{0, 0, 11, 7}, Rect{1, 2, 16, 6}, Rect{0, 0, 3, 3}}) {
        Canvas c(20, 12);
        auto b = c.dc.select(Brush::null());
        c.dc.ellipse(box);
        int minX = 99, maxX = -1, minY = 99, maxY = -1;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 20; ++x)
                if (c.at(x, y) == kBlack) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                    // Mirror positions within the box: for {0,0,10,10}, x = 2 pairs with 0 + 10 -
                    // 1 - 2 = 7.
                    const int mx = box.left + box.right - 1 - x, my = box.top + box.bottom - 1 - y;
                    EXPECT_EQ(c.at(mx, y), kBlack) << "mirror x of " << x << "," << y;
                    EXPECT_EQ(c.at(x, my), kBlack) << "mirror y of " << x << "," << y;
                }
        // The outline reaches every side of the box and nothing past the exclusive right and
        // bottom edges.
        EXPECT_EQ(minX, box.left);
        EXPECT_EQ(maxX, box.right - 1);
        EXPECT_EQ(minY, box.top);
        EXPECT_EQ(maxY, box.bottom - 1);
    }
}

TEST(DcShapes, EllipseOutlineIsClosedAndFillStaysInside)
{
    Canvas c(16, 16);
    {
        auto b = c.dc.select(Brush(0x00FF00));
        c.dc.ellipse({0, 0, 16, 12});
    }
    EXPECT_EQ(c.at(8, 6), 0x00FF00u);
    EXPECT_EQ(c.at(0, 0), kWhite);
    EXPECT_EQ(c.at(8, 12), kWhite);
    // Filling the inside up to the outline must not leak out: the outline is closed.
    auto red = c.dc.select(Brush(0x0000FF));
    // Filling from the centre up to the black outline repaints all the green brush area; any gap
    // in the outline would let the red leak to the white corners checked below.
    EXPECT_TRUE(c.dc.floodFill(8, 6, kBlack));
    EXPECT_EQ(c.at(8, 6), 0x0000FFu);
    EXPECT_EQ(c.count(0x00FF00), 0);
    EXPECT_EQ(c.at(0, 0), kWhite);
    EXPECT_EQ(c.at(15, 11), kWhite);
    EXPECT_EQ(c.at(8, 13), kWhite);
}

TEST(DcShapes, ArcWithCoincidingEndsIsTheWholeOutline)
{
    Canvas whole(20, 20), arc(20, 20);
    {
        auto b = whole.dc.select(Brush::null());
        whole.dc.ellipse({2, 3, 17, 15});
    }
    // Start and end at the same point make the arc a full circuit, so it must match the ellipse
    // drawn with a null brush pixel for pixel.
    arc.dc.arc({2, 3, 17, 15}, {2, 3}, {2, 3});
    EXPECT_EQ(arc.surface, whole.surface);
}

TEST(DcShapes, ArcRunsCounterClockwiseFromStartToEnd)
{
    Canvas c(21, 21);
    // From east (right) to north (top): the upper right quarter only.
    c.dc.arc({0, 0, 21, 21}, {20, 10}, {10, 0});
    EXPECT_EQ(c.at(20, 10), kBlack);
    EXPECT_EQ(c.at(10, 0), kBlack);
    EXPECT_EQ(c.at(17, 3), kBlack);
    EXPECT_EQ(c.at(0, 10), kWhite);
    EXPECT_EQ(c.at(10, 20), kWhite);
    EXPECT_EQ(c.at(3, 3), kWhite);
}

TEST(DcShapes, PieAndChordFillTheirPart)
{
    Canvas pie(21, 21);
    {
        auto b = pie.dc.select(Brush(0x0000FF));
        // A pie fills the wedge between the arc and two radii to the centre, both drawn with the
        // pen.
        pie.dc.pie({0, 0, 21, 21}, {20, 10}, {10, 0});
    }
    EXPECT_EQ(pie.at(14, 6), 0x0000FFu);
    EXPECT_EQ(pie.at(6, 14), kWhite);
    EXPECT_EQ(pie.at(15, 10), kBlack); // radius to the east
    EXPECT_EQ(pie.at(10, 5), kBlack);  // radius to the north
    Canvas chord(21, 21);
    {
        auto b = chord.dc.select(Brush(0x0000FF));
        // A chord instead joins the two end points with a straight line and fills only between
        // that line and the arc.
        chord.dc.chord({0, 0, 21, 21}, {20, 10}, {10, 0});
    }
    EXPECT_EQ(chord.at(17, 4), 0x0000FFu);
    EXPECT_EQ(chord.at(12, 8), kWhite); // the centre side of the chord stays empty
    EXPECT_EQ(chord.at(15, 5), kBlack); // on the chord line
}

TEST(DcShapes, RoundRectCornersAreCutAndSidesAreStraight)
{
    Canvas c(20, 20);
    auto b = c.dc.select(Brush::null());
    // The 8×8 corner ellipses round the corners off so the box corners stay white, while the
    // mid-point of each side is on the outline.
    c.dc.roundRect({0, 0, 20, 20}, {8, 8});
    EXPECT_EQ(c.at(0, 0), kWhite);
    EXPECT_EQ(c.at(19, 19), kWhite);
    EXPECT_EQ(c.at(0, 10), kBlack);
    EXPECT_EQ(c.at(10, 0), kBlack);
    EXPECT_EQ(c.at(19, 10), kBlack);
    EXPECT_EQ(c.at(10, 19), kBlack);
    EXPECT_EQ(c.at(10, 10), kWhite);
}

TEST(DcShapes, PolygonFillRuleAlternateAgainstWinding)
{
    // Two overlapping squares drawn as one path in the same direction: the overlap is outside
    // under the alternate rule and inside under winding.
    const Point pts[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {3, 3}, {9, 3}, {9, 9}, {3, 9}, {3, 3}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(12, 12);
        auto p = c.dc.select(Pen::stock(NULL_PEN));
        auto b = c.dc.select(Brush(kBlack));
        c.dc.setPolyFillMode(mode);
        c.dc.polygon(pts);
        EXPECT_EQ(c.at(1, 1), kBlack);
        EXPECT_EQ(c.at(7, 7), kBlack);
        EXPECT_EQ(c.at(4, 4), mode == WINDING ? kBlack : kWhite) << mode;
    }
}

TEST(DcShapes, PolygonWithoutPenExcludesRightAndBottomEdges)
{
    Canvas c(6, 6);
    auto p = c.dc.select(Pen::stock(NULL_PEN));
    auto b = c.dc.select(Brush(kBlack));
    const Point square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    // Without a pen a polygon fill leaves out its right and bottom edges, as a rectangle does: the
    // square from 1 to 4 fills 1 to 3.
    c.dc.polygon(square);
    EXPECT_EQ(c.picture(), rows({
                               "......",
                               ".###..",
                               ".###..",
                               ".###..",
                               "......",
                               "......",
                           }));
    // With the pen the outline covers the far edges too.
    Canvas o(6, 6);
    auto b2 = o.dc.select(Brush::null());
    o.dc.polygon(square);
    EXPECT_EQ(o.at(4, 4), kBlack);
    EXPECT_EQ(o.at(4, 1), kBlack);
    EXPECT_EQ(o.at(2, 2), kWhite);
}

TEST(DcRop2, EveryBinaryOperationOnKnownPixels)
{
    const COLORREF pen = 0x00F0CC, dst = 0x00AAAA;
    const auto P = static_cast<Pixel>(toPixel(pen)), D = static_cast<Pixel>(toPixel(dst));
    const Pixel m = 0xFFFFFF;
    // Indexed by the binary raster operation code from R2_BLACK (1) to R2_WHITE (16); slot 0 is
    // never read. Each entry is the operation's formula on pen P and destination D, masked to 24
    // bits where ~ is used.
    const Pixel expected[17] = {0,
                                0,
                                ~(P | D) & m,
                                ~P & D & m,
                                ~P & m,
                                P & ~D & m,
                                ~D & m,
                                P ^ D,
                                ~(P & D) & m,
                                P & D,
                                ~(P ^ D) & m,
                                D,
                                (~P | D) & m,
                                P,
                                (P | ~D) & m,
                                P | D,
                                m};
    for (int r2 = R2_BLACK; r2 <= R2_WHITE; ++r2) {
        Canvas c(3, 3, dst);
        c.dc.setROP2(r2);
        auto g = c.dc.select(Pen(PS_SOLID, 1, pen));
        c.dc.moveTo(0, 1);
        // The line covers row 1 at x 0, 1 and 2, stopping before the end point 3.
        c.dc.lineTo(3, 1);
        auto b = c.dc.select(Brush(pen));
        auto np = c.dc.select(Pen::stock(NULL_PEN));
        // The null pen is selected after the line, so the rectangle gets no outline and its fill
        // stops one short at the bottom, covering row 2 only.
        c.dc.rectangle({0, 2, 4, 4}); // fills row 2 with the brush (one smaller without a pen)
        EXPECT_EQ(c.surface.pixel(1, 1) & m, expected[r2]) << "pen, R2 " << r2;
        EXPECT_EQ(c.surface.pixel(1, 2) & m, expected[r2]) << "brush, R2 " << r2;
        // Row 0 is touched by neither drawing and must keep the destination value.
        EXPECT_EQ(c.surface.pixel(1, 0) & m, D) << r2;
    }
}

TEST(DcRop2, XorShapesDrawnTwiceLeaveTheSurfaceUnchanged)
{
    Canvas c(24, 24, 0x336699);
    // A diagonal of a second colour makes the background uneven, so a restored surface shows each
    // pixel was XORed an even number of times, not just that colours matched.
    for (int y = 0; y < 24; ++y) c.surface.setPixel(y, y, 0x123456);
    const Surface before = c.surface;
    c.dc.setROP2(R2_XORPEN);
    auto pen = c.dc.select(Pen(PS_SOLID, 3, 0xFFFFFF));
    auto brush = c.dc.select(Brush(0x00FF00));
    // Each pass XORs the same pixels, so the second pass cancels the first; a pixel hit by both a
    // shape's fill and its outline would still cancel, since both passes draw alike.
    for (int pass = 0; pass < 2; ++pass) {
        c.dc.rectangle({2, 2, 20, 12});
        c.dc.ellipse({4, 4, 22, 22});
        const Point tri[] = {{1, 20}, {12, 1}, {23, 20}};
        c.dc.polygon(tri);
        c.dc.moveTo(0, 23);
        c.dc.lineTo(23, 0);
    }
    EXPECT_EQ(c.surface, before);
}

TEST(DcFill, FillRectFrameRectInvertRect)
{
    Canvas c(6, 6);
    // XOR is set, yet the expected picture is plain black on white, so fillRect and frameRect
    // paint directly.
    c.dc.setROP2(R2_XORPEN); // fills ignore the binary raster operation
    c.dc.fillRect({1, 1, 4, 3}, Brush(kBlack));
    c.dc.frameRect({0, 3, 6, 6}, Brush(kBlack));
    EXPECT_EQ(c.picture(), rows({
                               "......",
                               ".###..",
                               ".###..",
                               "######",
                               "#....#",
                               "######",
                           }));
    c.dc.invertRect({0, 0, 6, 6});
    // invertRect turns every pixel over, so the same pattern now reads with white as '#' and black
    // as '.'.
    EXPECT_EQ(c.picture(kWhite, kBlack), rows({
                                             "......",
                                             ".###..",
                                             ".###..",
                                             "######",
                                             "#....#",
                                             "######",
                                         }));
    // Rectangles given backwards are put in order.
    Canvas r(4, 4);
    // {3,3,1,1} is reordered to {1,1,3,3}, a 2×2 block of 4 pixels.
    r.dc.fillRect({3, 3, 1, 1}, Brush(kBlack));
    EXPECT_EQ(r.count(kBlack), 4);
}

TEST(DcFill, FocusRectangleIsDottedAndUndoesItself)
{
    Canvas c(8, 6, 0x4080C0);
    const Surface before = c.surface;
    c.dc.drawFocusRect({1, 1, 7, 5});
    EXPECT_NE(c.surface, before);
    // Along the top edge every other pixel is XORed with white, starting at the corner: (1,1) and
    // (3,1) change, (2,1) does not.
    EXPECT_EQ(c.at(1, 1), 0x4080C0u ^ 0xFFFFFFu);
    EXPECT_EQ(c.at(2, 1), 0x4080C0u);
    EXPECT_EQ(c.at(3, 1), 0x4080C0u ^ 0xFFFFFFu);
    EXPECT_EQ(c.at(3, 3), 0x4080C0u); // inside untouched
    EXPECT_EQ(c.at(7, 1), 0x4080C0u); // right edge excluded
    c.dc.drawFocusRect({1, 1, 7, 5});
    EXPECT_EQ(c.surface, before);
}

TEST(DcFill, HatchAndPatternBrushesFollowTheBrushOrigin)
{
    Canvas c(16, 8);
    c.dc.fillRect({0, 0, 16, 8}, Brush::hatched(HS_VERTICAL, kBlack));
    // With a vertical hatch and the default brush origin the lines fall on x = 7 and x = 15, eight
    // pixels apart.
    EXPECT_EQ(c.at(7, 0), kBlack);
    EXPECT_EQ(c.at(15, 5), kBlack);
    EXPECT_EQ(c.at(6, 0), kWhite);
    // Transparent background: the gaps of a hatch are not painted.
    Canvas t(8, 8, 0x0000FF);
    t.dc.setBkMode(TRANSPARENT);
    t.dc.fillRect({0, 0, 8, 8}, Brush::hatched(HS_HORIZONTAL, kBlack));
    // The horizontal hatch line lies on y = 7; with TRANSPARENT background the rows between keep
    // their blue.
    EXPECT_EQ(t.at(0, 7), kBlack);
    EXPECT_EQ(t.at(0, 0), 0x0000FFu);
    // A 2×2 monochrome pattern: 0 bits take the text colour, 1 bits the background colour.
    Bitmap mono = Bitmap::create(2, 2, 1);
    mono.surface().setPixel(1, 0, 0xFFFFFF);
    mono.surface().setPixel(0, 1, 0xFFFFFF);
    Canvas p(4, 4);
    p.dc.setTextColor(0x0000FF);
    p.dc.setBkColor(0x00FF00);
    // With origin (1,0) the pattern cell at canvas (x,y) is ((x - 1) mod 2, y mod 2): (1,0) is
    // cell (0,0), black, giving text colour; (2,0) and (0,0) are cell (1,0) and (1,1) is cell
    // (0,1), all white, giving background colour.
    p.dc.setBrushOrg({1, 0});
    p.dc.fillRect({0, 0, 4, 4}, Brush::pattern(mono));
    EXPECT_EQ(p.at(1, 0), 0x0000FFu); // pattern cell (0, 0) sits at the brush origin
    EXPECT_EQ(p.at(2, 0), 0x00FF00u);
    EXPECT_EQ(p.at(0, 0), 0x00FF00u);
    EXPECT_EQ(p.at(1, 1), 0x00FF00u);
}

TEST(DcPixels, SetAndGetPixelRespectTheClip)
{
    Canvas c(4, 4);
    // setPixel returns the colour it set; outside the surface both calls return CLR_INVALID.
    EXPECT_EQ(c.dc.setPixel(1, 2, 0x123456), 0x123456u);
    EXPECT_EQ(c.dc.getPixel(1, 2), 0x123456u);
    EXPECT_EQ(c.dc.setPixel(4, 0, 0), CLR_INVALID);
    EXPECT_EQ(c.dc.getPixel(-1, 0), CLR_INVALID);
    c.dc.intersectClipRect({0, 0, 1, 1});
    // Once the clip is the single pixel (0,0), writing at (1,2) fails and leaves its earlier
    // colour in place.
    EXPECT_EQ(c.dc.setPixel(1, 2, 0), CLR_INVALID);
    EXPECT_EQ(c.at(1, 2), 0x123456u);
}

TEST(DcFloodFill, BorderAndSurfaceModesStopWhereTheyShould)
{
    Canvas c(10, 10);
    auto b = c.dc.select(Brush::null());
    c.dc.rectangle({1, 1, 8, 8}); // black frame
    c.dc.setPixel(4, 4, 0x0000FF);
    auto fill = c.dc.select(Brush(0x00FF00));
    // Border mode fills outward from (3,3) until it meets black, so the lone red pixel inside is
    // painted over and the frame itself stays black.
    EXPECT_TRUE(c.dc.floodFill(3, 3, kBlack));
    EXPECT_EQ(c.at(2, 2), 0x00FF00u);
    EXPECT_EQ(c.at(6, 6), 0x00FF00u);
    EXPECT_EQ(c.at(4, 4), 0x00FF00u); // a different colour is not a border
    EXPECT_EQ(c.at(1, 1), kBlack);
    EXPECT_EQ(c.at(0, 0), kWhite);
    EXPECT_EQ(c.at(9, 9), kWhite);
    // Starting on the border colour fails and changes nothing.
    EXPECT_FALSE(c.dc.floodFill(1, 1, kBlack));
    // Surface mode: replaces the connected white area outside the frame only.
    auto red = c.dc.select(Brush(0x0000FF));
    // Surface mode fills only pixels of the given colour connected to the start, so the white ring
    // outside the frame turns red while the green inside, not connected, stays.
    EXPECT_TRUE(c.dc.extFloodFill(0, 0, kWhite, FLOODFILLSURFACE));
    EXPECT_EQ(c.at(9, 9), 0x0000FFu);
    EXPECT_EQ(c.at(3, 3), 0x00FF00u);
    // (3,3) is green by now, not the white asked for, so the fill fails.
    EXPECT_FALSE(c.dc.extFloodFill(3, 3, kWhite, FLOODFILLSURFACE));
    // The fill stays inside the clip.
    Canvas k(6, 6);
    k.dc.intersectClipRect({0, 0, 3, 6});
    auto kb = k.dc.select(Brush(kBlack));
    EXPECT_TRUE(k.dc.extFloodFill(0, 0, kWhite, FLOODFILLSURFACE));
    // The clip keeps 3 columns of 6 rows, 18 pixels, and a start point outside it fails.
    EXPECT_EQ(k.count(kBlack), 18);
    EXPECT_FALSE(k.dc.extFloodFill(5, 5, kWhite, FLOODFILLSURFACE));
}

} // namespace
} // namespace plat

namespace plat {
namespace {

// Drawing cut by the surface edge must put the same pixels where the window sees them as drawing
// on a large surface: the line and shape code skips invisible parts arithmetically.
TEST(DcClipping, PartlyVisibleShapesMatchTheSameShapesDrawnWhole)
{
    // A small linear congruential generator with a fixed seed, so every run draws the same 200
    // cases; next drops the low 8 bits before taking the value modulo range.
    std::uint32_t seed = 12345;
    auto next = [&](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    for (int k = 0; k < 200; ++k) {
        const Point a{next(200), next(200)}, b{next(200), next(200)};
        const Rect box = Rect{next(200), next(200), next(200), next(200)}.normalized();
        // Every third case uses a dash-dot pen and every fifth a 3-wide pen, so styled, wide and
        // plain pens all meet the edge cut.
        const int style = k % 3 == 0 ? PS_DASHDOT : PS_SOLID;
        const int width = k % 5 == 0 ? 3 : 1;
        auto draw = [&](Dc& dc) {
            auto p = dc.select(Pen(style, width, 0));
            auto br = dc.select(Brush(0x0000FF));
            dc.setBkMode(TRANSPARENT);
            dc.moveTo(a.x, a.y);
            dc.lineTo(b.x, b.y);
            // Odd cases draw an ellipse, even ones an arc whose start and end are the line's two
            // end points.
            if (k % 2) dc.ellipse(box);
            else dc.arc(box, a, b);
        };
        test::Canvas big(200, 200);
        draw(big.dc);
        DcOptions shifted;
        shifted.origin = {-90, -80};
        // With origin (-90,-80) the 20×30 window shows the part of the drawing that sits at
        // (90,80) on the big canvas, so window pixel (x,y) must match big pixel (x+90, y+80).
        test::Canvas window(20, 30, test::kWhite, shifted);
        draw(window.dc);
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 20; ++x) ASSERT_EQ(window.at(x, y), big.at(x + 90, y + 80)) << "case " << k << " at " << x << "," << y;
    }
}

TEST(DcClipping, HugeCoordinatesDrawOnlyTheVisiblePart)
{
    test::Canvas c(10, 10);
    c.dc.setMapMode(MM_ANISOTROPIC);
    c.dc.setWindowExt(1, 1);
    // 30000 device pixels per logical unit with the origin at (5,5): the line from -30000 to 30000
    // spans 900 million pixels either side, and only row 5 of the canvas is visible.
    c.dc.setViewportExt(30000, 30000); // one logical unit is 30000 pixels
    c.dc.setViewportOrg(5, 5);
    c.dc.moveTo(-30000, 0);
    c.dc.lineTo(30000, 0);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(c.at(x, 5), test::kBlack);
    auto b = c.dc.select(Brush(0x00FF00));
    // The ellipse is 60000 pixels across around (5,5), so the whole canvas lies well inside it and
    // corner (0,0) is filled.
    c.dc.ellipse({-1, -1, 1, 1}); // 60000 pixels across, centred on the surface
    EXPECT_EQ(c.at(0, 0), 0x00FF00u);
    const Point tri[] = {{-20000, -20000}, {20000, -20000}, {0, 20000}};
    c.dc.polygon(tri);
    EXPECT_EQ(c.at(9, 9), 0x00FF00u);
}

} // namespace
} // namespace plat

namespace plat {
namespace {

TEST(DcClipping, HugePatternFillsAndFocusRectanglesStayCheap)
{
    test::Canvas c(8, 8);
    c.dc.setMapMode(MM_ANISOTROPIC);
    c.dc.setWindowExt(1, 1);
    c.dc.setViewportExt(30000, 30000);
    // Logical ±1000 becomes about ±30 million device pixels each way; with the hatch lines of this
    // brush, (7,7) falls on a line and (0,0) between lines.
    c.dc.fillRect({-1000, -1000, 1000, 1000}, Brush::hatched(HS_CROSS, 0)); // 60 million rows across
    EXPECT_EQ(c.at(7, 7), test::kBlack);
    EXPECT_EQ(c.at(0, 0), test::kWhite);
    c.dc.setMapMode(MM_TEXT);
    const Surface before = c.surface;
    // The top edge at y = 3 crosses the canvas while the other three edges lie far outside it.
    c.dc.drawFocusRect({-100000000, 3, 100000000, 100000000});
    EXPECT_NE(c.surface, before);
    // Neighbouring dots alternate between inverted and untouched, so one of (3,3) and (4,3) is
    // black and the other white, and their XOR is white.
    EXPECT_EQ(c.at(3, 3) ^ c.at(4, 3), test::kWhite); // alternate dots along the visible top edge
    c.dc.drawFocusRect({-100000000, 3, 100000000, 100000000});
    EXPECT_EQ(c.surface, before);
}

} // namespace
} // namespace plat

namespace plat {
namespace {

// Styled one-pixel pens on curved outlines: the pattern runs along the outline the solid pen draws.
struct CurvedCase {
    // Label used in failure messages.
    const char* name;
    // Closed outlines are the ones whose dot groups the first styled-curve test counts.
    bool closed;   // an ellipse or rounded rectangle
    // Chords and pies have straight parts whose ends may fall in a gap, so the opaque-gap test
    // skips its outline comparison for them.
    bool straight; // has a chord or radii
    // Draws the shape on the given Dc with whatever pen and brush are selected.
    std::function<void(Dc&)> draw;
};

std::vector<CurvedCase> curvedCases()
{
    // All five shapes share the box {5,5,95,75}; the open ones run from (95,60) to (0,5).
    return {
        {"ellipse", true, false, [](Dc& dc) { dc.ellipse({5, 5, 95, 75}); }},
        {"roundRect", true, false, [](Dc& dc) { dc.roundRect({5, 5, 95, 75}, {40, 30}); }},
        {"arc", false, false, [](Dc& dc) { dc.arc({5, 5, 95, 75}, {95, 60}, {0, 5}); }},
        {"chord", false, true, [](Dc& dc) { dc.chord({5, 5, 95, 75}, {95, 60}, {0, 5}); }},
        {"pie", false, true, [](Dc& dc) { dc.pie({5, 5, 95, 75}, {95, 60}, {0, 5}); }},
    };
}

Canvas drawCurved(const CurvedCase& k, int style, int bkMode, int width = 1)
{
    // A null brush leaves only the outline, and the blue background colour makes opaque gap pixels
    // tell apart from the white canvas.
    Canvas c(100, 80);
    auto p = c.dc.select(Pen(style, width, kBlack));
    auto b = c.dc.select(Brush::null());
    c.dc.setBkMode(bkMode);
    c.dc.setBkColor(0x0000FF);
    k.draw(c.dc);
    return c;
}

// Sizes of the 8-connected groups of black pixels.
std::vector<int> groupSizes(const Canvas& c)
{
    const int w = c.surface.width(), h = c.surface.height();
    // One flag per pixel, row-major, so no pixel is counted in two groups.
    std::vector<char> seen(static_cast<std::size_t>(w * h), 0);
    std::vector<int> sizes;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[static_cast<std::size_t>(y0 * w + x0)] || c.at(x0, y0) != kBlack) continue;
            int n = 0;
            // An explicit stack instead of recursion, so a long outline cannot run deep;
            // neighbours are marked when pushed, which keeps each pixel on the stack at most once.
            std::vector<Point> stack{{x0, y0}};
            seen[static_cast<std::size_t>(y0 * w + x0)] = 1;
            while (!stack.empty()) {
                const Point q = stack.back();
                stack.pop_back();
                ++n;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = q.x + dx, y = q.y + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h || seen[static_cast<std::size_t>(y * w + x)] || c.at(x, y) != kBlack) continue;
                        seen[static_cast<std::size_t>(y * w + x)] = 1;
                        stack.push_back({x, y});
                    }
            }
            sizes.push_back(n);
        }
    return sizes;
}

TEST(DcStyledCurves, DotsLieOnTheSolidOutlineAndFollowIt)
{
    for (const CurvedCase& k : curvedCases()) {
        const Canvas solid = drawCurved(k, PS_SOLID, TRANSPARENT);
        const Canvas dotted = drawCurved(k, PS_DOT, TRANSPARENT);
        const Canvas dashed = drawCurved(k, PS_DASH, TRANSPARENT);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                if (dotted.at(x, y) == kBlack) {
                    // Every inked pixel of a styled outline must also be inked by the solid pen on
                    // the same shape.
                    ASSERT_EQ(solid.at(x, y), kBlack) << k.name << " dot off the outline at " << x << "," << y;
                }
                if (dashed.at(x, y) == kBlack) {
                    ASSERT_EQ(solid.at(x, y), kBlack) << k.name << " dash off the outline at " << x << "," << y;
                }
            }
        const double all = solid.count(kBlack);
        // Dots are three on and three off, about half the outline; dashes are 18 on and 6 off,
        // about three quarters. The tolerances allow for where the pattern starts and ends.
        EXPECT_NEAR(dotted.count(kBlack) / all, 0.5, 0.06) << k.name;
        EXPECT_NEAR(dashed.count(kBlack) / all, 0.75, 0.08) << k.name;
        if (!k.closed) continue;
        // Walked in order, each dot is a separate group of three pixels (one group may join the
        // pattern's end to its start).
        const auto sizes = groupSizes(dotted);
        int big = 0;
        for (int n : sizes) {
            // A dot is three pixels; a group may reach six only where the pattern's last dot
            // touches its first.
            EXPECT_LE(n, 6) << k.name;
            big += n > 3;
        }
        EXPECT_LE(big, 1) << k.name;
        // One group per six outline pixels: an outline of 240 pixels should give about 40 dots.
        EXPECT_NEAR(static_cast<double>(sizes.size()), all / 6, 2) << k.name;
    }
}

TEST(DcStyledCurves, OpaqueGapsTakeTheBackgroundColourTransparentGapsStay)
{
    for (const CurvedCase& k : curvedCases()) {
        const Canvas solid = drawCurved(k, PS_SOLID, TRANSPARENT);
        const Canvas clear = drawCurved(k, PS_DASHDOT, TRANSPARENT);
        const Canvas opaque = drawCurved(k, PS_DASHDOT, OPAQUE);
        // In TRANSPARENT mode no gap pixel is painted, so the blue background colour never
        // appears.
        EXPECT_EQ(clear.count(0x0000FF), 0) << k.name;
        EXPECT_GT(opaque.count(0x0000FF), 0) << k.name;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                // The background mode changes only the gaps, so the pen's black pixels are the
                // same in both drawings.
                ASSERT_EQ(opaque.at(x, y) == kBlack, clear.at(x, y) == kBlack) << k.name << " at " << x << "," << y;
                // The straight parts of chords and pies may end on the curve in a gap colour.
                if (!k.straight) {
                    // For purely curved outlines, pen and gap pixels together must cover exactly
                    // the solid outline.
                    ASSERT_EQ(opaque.at(x, y) != kWhite, solid.at(x, y) == kBlack) << k.name << " at " << x << "," << y;
                }
            }
    }
}

TEST(DcStyledCurves, XorDrawsEachOutlinePixelOnceAndTwiceRestores)
{
    // Only the ellipse, rounded rectangle and arc, the shapes without straight parts.
    for (const CurvedCase& k : {curvedCases()[0], curvedCases()[1], curvedCases()[2]}) {
        const Canvas dotted = drawCurved(k, PS_DOT, TRANSPARENT);
        Canvas c(100, 80);
        c.dc.setROP2(R2_XORPEN);
        c.dc.setBkMode(TRANSPARENT);
        auto p = c.dc.select(Pen(PS_DOT, 1, kWhite));
        auto b = c.dc.select(Brush::null());
        k.draw(c.dc);
        // A white pen XORed onto white yields black, so a single XOR pass must match the dotted
        // black drawing exactly, which fails if any pixel is inverted twice.
        EXPECT_EQ(c.surface, dotted.surface) << k.name;
        k.draw(c.dc);
        EXPECT_EQ(c.count(kWhite), 100 * 80) << k.name;
    }
    // With opaque gaps every pixel of the solid outline is inverted once: by the pen or the gap.
    Canvas c(100, 80);
    c.dc.setROP2(R2_XORPEN);
    // The background mode is left at its default here; the gap pixels are XORed with the white
    // background colour as well, which turns them black.
    c.dc.setBkColor(kWhite);
    auto p = c.dc.select(Pen(PS_DOT, 1, kWhite));
    auto b = c.dc.select(Brush::null());
    c.dc.ellipse({5, 5, 95, 75});
    // Pen and gap pixels together invert the whole outline once, giving the solid outline.
    EXPECT_EQ(c.surface, drawCurved(curvedCases()[0], PS_SOLID, TRANSPARENT).surface);
    c.dc.ellipse({5, 5, 95, 75});
    EXPECT_EQ(c.count(kWhite), 100 * 80);
}

TEST(DcStyledCurves, AWholeArcFromTheEastMatchesTheEllipseAndWidePensStaySolid)
{
    Canvas e(20, 20), a(20, 20);
    auto pe = e.dc.select(Pen(PS_DASHDOTDOT, 1, kBlack));
    auto pa = a.dc.select(Pen(PS_DASHDOTDOT, 1, kBlack));
    auto b = e.dc.select(Brush::null());
    e.dc.ellipse({2, 3, 17, 15});
    // Start and end at (17,8) on the east side make a full arc, which must start its pattern where
    // the ellipse does.
    a.dc.arc({2, 3, 17, 15}, {17, 8}, {17, 8});
    EXPECT_EQ(a.surface, e.surface);
    EXPECT_EQ(e.at(16, 8), kBlack); // the walk starts at the rightmost pixel of the middle row
    for (const CurvedCase& k : curvedCases())
        EXPECT_EQ(drawCurved(k, PS_DOT, OPAQUE, 3).surface, drawCurved(k, PS_SOLID, OPAQUE, 3).surface) << k.name;
}

} // namespace
} // namespace plat

namespace plat {
namespace {

TEST(DcStyledCurves, HugeStyledOutlinesDrawOnlyTheVisiblePart)
{
    // Far taller than any drawable shape, and very wide but short: both must stay cheap, be
    // patterned, and touch each visible outline pixel once.
    const Rect boxes[] = {{-100000000, -100000000, 100000000, 8}, {-100000000, 0, 100000000, 10000}};
    for (const Rect& box : boxes) {
        test::Canvas c(64, 8);
        c.dc.setROP2(R2_XORPEN);
        c.dc.setBkMode(TRANSPARENT);
        auto p = c.dc.select(Pen(PS_DOT, 1, test::kWhite));
        auto b = c.dc.select(Brush::null());
        c.dc.ellipse(box);
        // From east to west counter-clockwise covers the upper half of the outline.
        c.dc.arc(box, {box.right, 0}, {box.left, 0});
        const int drawn = c.count(test::kBlack);
        EXPECT_GT(drawn, 0);
        // Some pixels must be inked, but not all, so the dots stay patterned across the visible
        // strip.
        EXPECT_LT(drawn, 64 * 8);
        // Drawing the same two outlines again in reverse order XORs the same pixels a second time,
        // which must bring back a completely white canvas.
        c.dc.arc(box, {box.right, 0}, {box.left, 0});
        c.dc.ellipse(box);
        EXPECT_EQ(c.count(test::kWhite), 64 * 8);
    }
}

} // namespace
} // namespace plat
