// The designer's editing model: drawing, snapping, handles, selection, clipboard naming and history.

#include <gtest/gtest.h>

#include "host/designer/layout.h"

namespace {

using host::designer::Grid;
using host::designer::Handle;
using host::designer::Item;
using host::designer::Layout;
using host::designer::Rect;

// The default grid rounds to the nearest multiple of 120: 59 is under half a step and goes to 0,
// 61 goes to 120, and -70 goes to -120. Turning snapping off, or a step of 0, returns the value
// unchanged.
TEST(DesignerGrid, SnapsToNearestStepUnlessOff) {
    Grid g;
    EXPECT_EQ(g.snapped(59), 0);
    EXPECT_EQ(g.snapped(61), 120);
    EXPECT_EQ(g.snapped(-70), -120);
    g.snap = false;
    EXPECT_EQ(g.snapped(61), 61);
    g.snap = true;
    g.step = 0;   // a zero step must not divide by zero
    EXPECT_EQ(g.snapped(61), 61);
}

TEST(DesignerHandles, HitAndCursorPerHandle) {
    // Rect is left, top, width, height, so corners sit at x 1200 and 3600 and y 600 and 1800, with
    // edge midpoints at 2400 and 1200. Points are tested with a tolerance of 90.
    const Rect r{1200, 600, 2400, 1200};
    struct Case { float x, y; Handle h; const char* cursor; };
    const Case cases[] = {
        {1200, 600, Handle::TopLeft, "SizeNWSE"},    {2400, 600, Handle::Top, "SizeNS"},
        {3600, 600, Handle::TopRight, "SizeNESW"},   {3600, 1200, Handle::Right, "SizeWE"},
        {3600, 1800, Handle::BottomRight, "SizeNWSE"}, {2400, 1800, Handle::Bottom, "SizeNS"},
        {1200, 1800, Handle::BottomLeft, "SizeNESW"},  {1200, 1200, Handle::Left, "SizeWE"},
        {2000, 1000, Handle::None, "Arrow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cursor);
        EXPECT_EQ(hitHandle(r, c.x, c.y, 90), c.h);
        EXPECT_STREQ(handleCursor(c.h), c.cursor);
    }
}

TEST(DesignerNames, SmallestFreeNumberIgnoringCase) {
    EXPECT_EQ(host::designer::uniqueName("Clock", {}), "Clock1");
    // The suffix is the smallest free positive number, with names compared without case: clock1
    // blocks 1, so Clock2 is chosen.
    EXPECT_EQ(host::designer::uniqueName("Clock", {"clock1", "Clock3"}), "Clock2");
}

TEST(DesignerDraw, DragSnapsClickGivesDefaultSizeNamesCount) {
    Layout l;
    EXPECT_EQ(l.draw("Q.Clock", "Clock", 130, 250, 1330, 850), "Clock1");
    // Both corners are snapped (130 to 120, 250 to 240, 1330 to 1320, 850 to 840), giving width
    // 1200 and height 600.
    EXPECT_EQ(l.find("Clock1")->rect, (Rect{120, 240, 1200, 600}));
    // Dragged backwards: still a proper rectangle.
    EXPECT_EQ(l.draw("Q.Clock", "Clock", 2450, 1300, 1210, 610), "Clock2");
    // The corners are swapped into order: 1210 and 610 snap to 1200 and 600, 2450 and 1300 snap to
    // 2400 and 1320, so the size is 1200 x 720.
    EXPECT_EQ(l.find("Clock2")->rect, (Rect{1200, 600, 1200, 720}));
    // A click alone: the default size at the snapped point.
    EXPECT_EQ(l.draw("Q.Clock", "Clock", 3000, 3000, 3010, 3000), "Clock3");
    EXPECT_EQ(l.find("Clock3")->rect, (Rect{3000, 3000, 1200, 480}));
    EXPECT_EQ(l.selection(), std::vector<std::string>{"Clock3"});
    EXPECT_TRUE(l.modified());
}

TEST(DesignerDraw, ContainerTakesControlDrawnInsideIt) {
    Layout l;
    l.draw("Q.Roll", "Roll", 600, 600, 3000, 3000, true);
    l.draw("Q.Roll", "Roll", 1200, 1200, 2400, 2400, true);   // nested inside the first
    // The clock lies inside both rolls and goes into the innermost one. Its rect is stored
    // relative to Roll2: 1320 - 1200 = 120.
    const std::string inner = l.draw("Q.Clock", "Clock", 1320, 1320, 1800, 1800);
    EXPECT_EQ(l.find(inner)->container, "Roll2");
    EXPECT_EQ(l.find(inner)->rect, (Rect{120, 120, 480, 480}));   // relative to Roll2
    EXPECT_EQ(l.find("Roll2")->container, "Roll1");
    const std::string outside = l.draw("Q.Clock", "Clock", 3600, 3600, 4800, 4200);
    EXPECT_TRUE(l.find(outside)->container.empty());
    // Deleting the outer container takes everything inside it.
    l.select({"Roll1"});
    // Deleting Roll1 also removes Roll2 and Roll2's clock, leaving only the clock drawn outside.
    l.deleteSelection();
    ASSERT_EQ(l.items().size(), 1u);
    EXPECT_EQ(l.items()[0].name, outside);
}

// Three 1200 x 480 clocks at (0,0), (2400,0) and (0,2400), marked saved so tests can check whether
// an action modifies the layout.
Layout threeClocks() {
    Layout l;
    l.draw("Q.Clock", "Clock", 0, 0, 1200, 480);
    l.draw("Q.Clock", "Clock", 2400, 0, 3600, 480);
    l.draw("Q.Clock", "Clock", 0, 2400, 1200, 2880);
    l.markSaved();
    return l;
}

TEST(DesignerSelection, ClickExtendAndRubberBand) {
    Layout l = threeClocks();
    l.click(100, 100, false);
    EXPECT_EQ(l.selection(), std::vector<std::string>{"Clock1"});
    l.click(2500, 100, true);
    EXPECT_EQ(l.selection(), (std::vector<std::string>{"Clock1", "Clock2"}));
    l.click(100, 100, true);   // toggles off
    EXPECT_EQ(l.selection(), std::vector<std::string>{"Clock2"});
    l.click(4000, 4000, false);
    EXPECT_TRUE(l.selection().empty());
    // The band covers x -10..1290 and y -10..2990, which takes in Clock1 and Clock3 but not Clock2
    // at x 2400.
    l.rubberBand({-10, -10, 1300, 3000}, false);
    EXPECT_EQ(l.selection(), (std::vector<std::string>{"Clock1", "Clock3"}));
    l.selectAll();
    EXPECT_EQ(l.selection().size(), 3u);
    EXPECT_FALSE(l.modified());   // selecting is not a change
}

TEST(DesignerArrange, MoveSizeAndKeys) {
    Layout l = threeClocks();
    l.select({"Clock1", "Clock3"});
    // The primary item's new position is snapped (250,130 to 240,120), and Clock3 is moved by the
    // same 240,120 so the two keep their offset.
    l.moveBy(250, 130);   // snapped: 240, 120 for the primary; the other keeps its offset
    EXPECT_EQ(l.find("Clock1")->rect, (Rect{240, 120, 1200, 480}));
    EXPECT_EQ(l.find("Clock3")->rect, (Rect{240, 2520, 1200, 480}));

    l.select({"Clock2"});
    struct Case { Layout::Arrow a; bool fine, size; Rect want; };
    // Plain arrows step 120 and fine ones 15; with size set, the arrow changes width or height
    // instead of position.
    const Case keys[] = {
        {Layout::Arrow::Right, false, false, {2520, 0, 1200, 480}},
        {Layout::Arrow::Down, true, false, {2520, 15, 1200, 480}},
        {Layout::Arrow::Right, false, true, {2520, 15, 1320, 480}},
        {Layout::Arrow::Up, true, true, {2520, 15, 1320, 465}},
    };
    for (const auto& k : keys) {
        l.arrowKey(k.a, k.fine, k.size);
        EXPECT_EQ(l.find("Clock2")->rect, k.want);
    }

    l.setRect("Clock2", {2400, 0, 1200, 480});
    // The dragged edges are snapped: the right edge 3600 + 130 goes to 3720 (width 1320) and the
    // bottom 480 + 250 goes to 720. Pulling the top-left by -130 puts left at 2280 and keeps the
    // right edge at 3720.
    l.sizeBy(Handle::BottomRight, 130, 250);
    EXPECT_EQ(l.find("Clock2")->rect, (Rect{2400, 0, 1320, 720}));
    l.sizeBy(Handle::TopLeft, -130, 0);
    EXPECT_EQ(l.find("Clock2")->rect, (Rect{2280, 0, 1440, 720}));
    // Dragging an edge past the opposite one stops at one grid step.
    l.sizeBy(Handle::Left, 5000, 0);
    EXPECT_EQ(l.find("Clock2")->rect, (Rect{3600, 0, 120, 720}));
}

TEST(DesignerArrange, FormatCommands) {
    Layout l = threeClocks();
    l.setRect("Clock3", {300, 2400, 600, 900});
    l.select({"Clock3", "Clock1"});
    // The first selected item is the model: Clock1 takes Clock3's 600 x 900 and keeps its own
    // position. alignLefts likewise uses Clock2's left.
    l.makeSameSize();
    EXPECT_EQ(l.find("Clock1")->rect, (Rect{0, 0, 600, 900}));
    l.select({"Clock2", "Clock1"});
    l.alignLefts();
    EXPECT_EQ(l.find("Clock1")->rect.left, 2400);
    l.select({"Clock1"});
    // Item order is z order: front is the end of the list, back is its start.
    l.bringToFront();
    EXPECT_EQ(l.items().back().name, "Clock1");
    l.sendToBack();
    EXPECT_EQ(l.items().front().name, "Clock1");
}

TEST(DesignerArrange, TabOrderPutsListedFirstAndUndoes) {
    Layout l = threeClocks();
    l.markSaved();
    // Names are matched without case, an unknown name is skipped, and a repeat counts once. The
    // listed items come first and the rest keep their order.
    l.reorder({"clock3", "Clock1", "NoSuch", "Clock3"});
    std::vector<std::string> order;
    for (const auto& it : l.items()) order.push_back(it.name);
    EXPECT_EQ(order, (std::vector<std::string>{"Clock3", "Clock1", "Clock2"}));
    EXPECT_TRUE(l.modified());
    l.undo();
    EXPECT_EQ(l.items().front().name, "Clock1");
    // The same order again is no step.
    const bool couldRedo = l.canRedo();
    // Reordering into the current order adds no history step, so what can be redone is unchanged.
    l.reorder({"Clock1", "Clock2", "Clock3"});
    EXPECT_EQ(l.canRedo(), couldRedo);
}

TEST(DesignerClipboard, PasteOffsetsEachTimeAndMakesUniqueNames) {
    Layout l;
    l.draw("Q.Roll", "Roll", 0, 0, 2400, 2400, true);
    l.draw("Q.Clock", "Clock", 120, 120, 1200, 600);   // inside Roll1
    l.draw("Q.Clock", "Clock", 3600, 0, 4800, 480);    // Clock2 on the form
    l.select({"Roll1", "Clock2"});
    l.copy();
    l.paste();
    // Roll1's child is copied with it: the pasted set is Roll2, its child Clock3, and Clock4. Each
    // paste moves a further 120,120, so the second paste puts Clock6 at 3840,240.
    EXPECT_EQ(l.selection(), (std::vector<std::string>{"Roll2", "Clock4"}));
    EXPECT_EQ(l.find("Roll2")->rect, (Rect{120, 120, 2400, 2400}));
    ASSERT_NE(l.find("Clock3"), nullptr);
    EXPECT_EQ(l.find("Clock3")->container, "Roll2");              // the child follows its pasted container
    EXPECT_EQ(l.find("Clock3")->rect, l.find("Clock1")->rect);    // unmoved inside it
    EXPECT_EQ(l.find("Clock4")->rect, (Rect{3720, 120, 1200, 480}));
    l.paste();
    EXPECT_EQ(l.find("Clock6")->rect, (Rect{3840, 240, 1200, 480}));

    // A child copied without its container pastes onto the form where it stood.
    l.select({"Clock1"});
    l.cut();
    EXPECT_EQ(l.find("Clock1"), nullptr);
    l.paste();
    const Item* pasted = l.find(l.selection().front());
    EXPECT_EQ(pasted->name, "Clock1");
    EXPECT_TRUE(pasted->container.empty());
    // Cut alone, the child pastes onto the form at its absolute place, Roll1's 0,0 plus 120,120,
    // and then moves the 120 paste offset to 240,240. It keeps its 1080 width and the freed name
    // Clock1.
    EXPECT_EQ(pasted->rect, (Rect{240, 240, 1080, 480}));
}

TEST(DesignerClipboard, ArrayElementPastesAsControlOfItsOwn) {
    Layout l;
    Item a;
    a.name = "Shapes(1)";
    a.progId = "Q.Shape";
    a.rect = {0, 0, 600, 600};
    l.load({a});
    l.select({"Shapes(1)"});
    const auto steps = l.stepCount();
    l.copy();
    l.paste();
    // The element pastes as a separately named control, Shapes1, and the paste is one history step
    // while copy adds none.
    EXPECT_EQ(l.selection(), (std::vector<std::string>{"Shapes1"}));
    EXPECT_EQ(l.stepCount(), steps + 1);
}

TEST(DesignerHistory, UndoRedoEveryStepAndDeepHistory) {
    Layout l;
    l.draw("Q.Clock", "Clock", 0, 0, 1200, 480);
    const auto drawn = l.items();
    l.moveBy(240, 0);
    l.rename("Clock1", "Main");
    l.deleteSelection();
    EXPECT_TRUE(l.items().empty());
    l.undo();
    EXPECT_EQ(l.find("Main")->rect.left, 240);
    EXPECT_EQ(l.selection(), std::vector<std::string>{"Main"});
    l.undo();
    l.undo();
    // Undo of the move, rename and delete, plus one more step, restores exactly the items present
    // after the draw.
    EXPECT_EQ(l.items(), drawn);
    l.redo();
    EXPECT_EQ(l.find("Clock1")->rect.left, 240);
    // A new step forgets what could be redone.
    l.arrowKey(Layout::Arrow::Down, false, false);
    EXPECT_FALSE(l.canRedo());

    Layout deep;
    deep.draw("Q.Clock", "Clock", 0, 0, 1200, 480);
    // 150 moves of 120 give 18000. All 150 moves and the draw can be undone, so at least 151 steps
    // are kept.
    for (int i = 0; i < 150; ++i) deep.arrowKey(Layout::Arrow::Right, false, false);
    EXPECT_EQ(deep.find("Clock1")->rect.left, 150 * 120);
    for (int i = 0; i < 150; ++i) deep.undo();
    EXPECT_EQ(deep.find("Clock1")->rect.left, 0);
    deep.undo();
    EXPECT_TRUE(deep.items().empty());
    EXPECT_FALSE(deep.canUndo());
}

TEST(DesignerHistory, RenameRefusesClashesAndCarriesChildren) {
    Layout l;
    l.draw("Q.Roll", "Roll", 0, 0, 2400, 2400, true);
    l.draw("Q.Clock", "Clock", 120, 120, 1200, 600);
    l.markSaved();
    // A name already taken in any case is refused without change, so the layout stays unmodified.
    // Renaming a container updates its child's container name.
    l.rename("Roll1", "CLOCK1");   // taken, in another case
    EXPECT_FALSE(l.modified());
    l.rename("Roll1", "Panel");
    EXPECT_EQ(l.find("Clock1")->container, "Panel");
    EXPECT_TRUE(l.modified());
}

} // namespace
