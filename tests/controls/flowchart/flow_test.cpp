// The flowchart's arithmetic (snapping, arrowheads, parent chains, fields) and the painting paths that
// go through the module's exported callbacks.

#include "controls/flowchart/flow_ctrl.h"

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/metafile.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plat;
using namespace zbflow;

TEST(FlowSnap, MovesEachEdgeToTheNearerGridLineKeepingTheSize)
{
    struct Case {
        Rect in;
        int dx, dy, origin;
        Rect out;
    } cases[] = {
        {{14, 14, 40, 30}, 10, 10, 0, {10, 10, 36, 26}},   // 4 past a line: back
        {{16, 16, 40, 30}, 10, 10, 0, {20, 20, 44, 34}},   // 6 past: on to the next
        {{15, 25, 20, 30}, 10, 10, 0, {10, 20, 15, 25}},   // exactly half a step rounds back
        {{14, 14, 20, 20}, 10, 10, 3, {13, 13, 19, 19}},   // border and bevel move the grid's origin
        {{-4, -6, 6, 4}, 10, 10, 0, {0, 0, 10, 10}},       // left of the origin the remainder is negative
        {{14, 14, 20, 20}, 10, 7, 0, {10, 14, 16, 20}},    // each axis with its own step
        {{14, 14, 20, 20}, 0, 10, 0, {14, 14, 20, 20}},    // a step below one pixel: untouched
        {{14, 14, 20, 20}, 10, 0, 0, {14, 14, 20, 20}},
    };
    for (const auto& c : cases) {
        const Rect r = snapToGrid(c.in, c.dx, c.dy, c.origin);
        EXPECT_EQ(r, c.out) << c.in.left << "," << c.in.top << " step " << c.dx << "x" << c.dy << " origin " << c.origin;
    }
}

TEST(FlowArrowheads, PointsByStyleAlongTheLine)
{
    struct Case {
        int style;
        Point at, from;
        Point tip, wing1, wing2;
        bool filled;
    } cases[] = {
        {1, {100, 0}, {0, 0}, {100, 0}, {88, -6}, {88, 6}, false},   // in small: into the end
        {2, {100, 0}, {0, 0}, {88, 1}, {101, -6}, {101, 6}, false},  // out small: back along the line
        {3, {100, 0}, {0, 0}, {100, 0}, {88, -6}, {88, 6}, true},
        {4, {100, 0}, {0, 0}, {88, 1}, {101, -6}, {101, 6}, true},
        {5, {100, 0}, {0, 0}, {100, 0}, {76, -12}, {76, 12}, false}, // large: twice the size
        {8, {100, 0}, {0, 0}, {76, 1}, {101, -12}, {101, 12}, true},
        // The start of the same line: sin(pi) is not quite 0, and truncation shows it.
        {1, {0, 0}, {100, 0}, {0, 0}, {12, 5}, {12, -6}, false},
        {1, {50, 100}, {50, 0}, {50, 100}, {56, 88}, {44, 88}, false}, // downwards
    };
    for (const auto& c : cases) {
        Arrowhead a;
        ASSERT_TRUE(arrowhead(c.style, c.at, c.from, a)) << c.style;
        EXPECT_EQ(a.tip, c.tip) << "style " << c.style;
        EXPECT_EQ(a.wing1, c.wing1) << "style " << c.style;
        EXPECT_EQ(a.wing2, c.wing2) << "style " << c.style;
        EXPECT_EQ(a.filled, c.filled) << "style " << c.style;
    }
    Arrowhead none;
    EXPECT_FALSE(arrowhead(0, {1, 1}, {0, 0}, none));
    EXPECT_FALSE(arrowhead(9, {1, 1}, {0, 0}, none));
}

TEST(FlowTable, ParentChainsAndReferences)
{
    SegmentTable t;
    for (const char* n : {"a", "b", "c", "d"}) t.append(n);
    t[0].rect = {10, 20, 50, 60};
    t[1].rect = {5, 5, 15, 15};
    t[1].parent = 0;
    t[2].rect = {1, 2, 3, 4};
    t[2].parent = 1;
    EXPECT_EQ(t.absoluteRect(2), (Rect{16, 27, 18, 29}));
    EXPECT_EQ(t.lineAnchor(1), (Point{20, 30}));

    // A loop, and a parent that names nothing, end the chain instead of hanging it.
    t[0].parent = 2;
    // 2 -> 1 -> 0 -> 2 -> 1: four steps at most (the count), adding 5 + 10 + 1 + 5 and 5 + 20 + 2 + 5.
    EXPECT_EQ(t.absoluteRect(2).topLeft(), (Point{22, 34}));
    t[0].parent = 99;
    EXPECT_EQ(t.absoluteRect(0), (Rect{10, 20, 50, 60}));

    // Removing shifts later references down; the zero record stays last and all zero.
    t[0].parent = -1;
    t[3].style = kLine;
    t[3].lineConnection1 = 1;
    t[3].lineConnection2 = 2;
    t.remove(0);
    ASSERT_EQ(t.count(), 3);
    EXPECT_EQ(t[2].lineConnection1, 0);
    EXPECT_EQ(t[2].lineConnection2, 1);
    EXPECT_EQ(t[1].parent, 0);
    EXPECT_EQ(t.zeroRecord().parent, 0);
    t.withdrawLast();
    EXPECT_EQ(t.count(), 2);
    EXPECT_EQ(t.zeroRecord().nameText(), "");
}

TEST(FlowTable, NamesAreCutOnACharacterBoundary)
{
    std::string name(51, 'x');
    name += "\xC3\xA9\xC3\xA9"; // two two-byte characters: the first would end at byte 53
    const Segment s = Segment::fresh(name);
    EXPECT_EQ(s.nameText(), std::string(51, 'x'));
    EXPECT_EQ(Segment::fresh(std::string(60, 'y')).nameText().size(), 52u);
    EXPECT_EQ(s.index, -1);
    EXPECT_EQ(s.parent, -1);
    EXPECT_EQ(s.fillColor, 0x8000000Fu);
}

class FlowPaint : public ::testing::Test {
protected:
    void SetUp() override { setenv("QUILLON_BACKEND", "headless", 1); }
};

TEST_F(FlowPaint, SegmentFontTakesFamilyWeightAndPointSize)
{
    CZbFlowCtrl ctl;
    Segment s = Segment::fresh("t");
    Bitmap bmp(8, 8);
    Dc dc = Dc::createCompatible();
    auto keep = dc.select(bmp);

    EXPECT_EQ(ctl.segmentFont(s, dc), ctl.captionFont()) << "size 0 uses the control's font";
    ASSERT_FALSE(ctl.captionFont().isNull()) << "a fresh control has its caption font";

    setField(s.fontName, "DejaVu Serif");
    s.fontSize = 12.9f; // truncated to 12 points: 16 pixels at 96 ppi
    s.fontBold = kTrue;
    s.fontItalic = kTrue;
    const Font f = ctl.segmentFont(s, dc);
    EXPECT_EQ(f.logFont().height, -16);
    EXPECT_EQ(f.logFont().weight, 700);
    EXPECT_TRUE(f.logFont().italic);
    EXPECT_FALSE(f.logFont().underline);
    EXPECT_EQ(f.faceName(), "DejaVu Serif");

    s.fontBold = 0;
    s.fontSize = 9.0f; // 9 * 96 / 72 = 12
    EXPECT_EQ(ctl.segmentFont(s, dc).logFont().weight, 400);
    EXPECT_EQ(ctl.segmentFont(s, dc).logFont().height, -12);
}

TEST(FlowCallbacks, RecordFilterSkipsContextAndColourRecords)
{
    // A metafile that sets a red background and black text, then fills a rectangle with its own
    // brush: played through the filter, only the fill lands; the colour records do not.
    MetafileRecorder rec;
    rec.dc().setBkColor(0x0000FF);
    rec.dc().setTextColor(0x000000);
    rec.dc().saveDC();
    rec.dc().fillRect(Rect{0, 0, 2, 2}, Brush(0x00FF00));
    rec.dc().restoreDC(-1);
    const Metafile mf = rec.close();

    Bitmap bmp(4, 4);
    Dc dc = Dc::createCompatible();
    auto keep = dc.select(bmp);
    dc.setBkColor(0x123456);
    dc.setTextColor(0x654321);
    const int saves = dc.saveDC();
    mf.enumerate(dc, [](Dc& d, HandleTable& table, const MetaRecord& record, int objects) {
        return ZbEnumMetaProc(&d, &table, &record, objects, 0);
    });
    EXPECT_EQ(dc.getBkColor(), 0x123456u);
    EXPECT_EQ(dc.getTextColor(), 0x654321u);
    EXPECT_EQ(dc.getPixel(1, 1), 0x00FF00u);
    EXPECT_EQ(dc.saveDC(), saves + 1) << "no save or restore reached the context";
}
