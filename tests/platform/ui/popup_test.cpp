// Popups: placement below or above a field, never activated, and the events that close them.

#include "ui_fixture.h"

#include "platform/ui/popup.h"

namespace uitest {
namespace {

// Each test starts with a visible owner, a child field with id 7 that holds the focus, and a
// topmost tool-window popup owned by the owner. The popup is created without WS_VISIBLE.
class PopupTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        owner = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
        field = child(owner, {10, 10, 110, 30}, WS_CHILD | WS_VISIBLE, "Rec", 7);
        setFocus(field);
        popup = createWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Rec", "", WS_POPUP | WS_BORDER, 0, 0, 10, 10, owner);
        pump();
    }

    // Opens the popup anchored to the field's screen rectangle with the field as keeper. onClose
    // records each reason and checks that the popup is already hidden. A failed ASSERT here
    // returns only from open().
    void open()
    {
        PopupOptions o;
        o.keeper = field;
        getWindowRect(field, o.anchor);
        o.size = {100, 80};
        o.onClose = [this](HWND h, PopupCloseReason r) {
            EXPECT_EQ(h, popup);
            EXPECT_FALSE(isWindowVisible(h)); // hidden before the handler runs
            closed.push_back(r);
        };
        ASSERT_TRUE(openPopup(popup, o));
        pump();
    }

    HWND owner = 0;
    HWND field = 0;
    HWND popup = 0;
    std::vector<PopupCloseReason> closed;
};

TEST_F(PopupTest, PlacementBelowAboveAndInsideTheScreen)
{
    // The cases show the rule: below the anchor by default, above it when below would pass the
    // screen bottom, then shifted to stay on screen. An anchor ending at screen.cx gives a
    // 100-wide popup the left edge screen.cx - 100, and an anchor starting at -50 is pushed to 0.
    const Size screen{getSystemMetrics(SM_CXSCREEN), getSystemMetrics(SM_CYSCREEN)};
    struct Case {
        Rect anchor;
        Size size;
        Rect expected;
    } cases[] = {
        {{10, 10, 110, 30}, {100, 80}, {10, 30, 110, 110}},                                          // below
        {{10, screen.cy - 30, 110, screen.cy - 10}, {100, 80}, {10, screen.cy - 110, 110, screen.cy - 30}}, // above
        {{screen.cx - 20, 10, screen.cx, 30}, {100, 80}, {screen.cx - 100, 30, screen.cx, 110}},     // pulled left
        {{-50, 10, 50, 30}, {100, 80}, {0, 30, 100, 110}},                                           // pushed right
    };
    for (const Case& c : cases) EXPECT_EQ(popupPlacement(c.anchor, c.size), c.expected);
}

TEST_F(PopupTest, ShownTopmostWithoutTakingActivationOrFocus)
{
    open();
    EXPECT_TRUE(isWindowVisible(popup));
    EXPECT_TRUE(isPopupOpen(popup));
    EXPECT_EQ(getActiveWindow(), owner);
    EXPECT_EQ(getFocus(), field);
    Rect r;
    getWindowRect(popup, r);
    Rect f;
    getWindowRect(field, f);
    // The popup's top meets the field's bottom, so it opened below.
    EXPECT_EQ(r.top, f.bottom);

    // A press inside reaches the popup, still without activating it or closing anything.
    g_log.clear();
    headless::click(popup, {5, 5});
    pump();
    EXPECT_EQ(recordsOf(popup, WM_LBUTTONDOWN).size(), 1u);
    EXPECT_TRUE(recordsOf(popup, WM_ACTIVATE).empty());
    EXPECT_EQ(getActiveWindow(), owner);
    EXPECT_EQ(getFocus(), field);
    EXPECT_TRUE(closed.empty());

    // Closed by the program: hidden, no handler.
    EXPECT_TRUE(closePopup(popup));
    EXPECT_FALSE(isWindowVisible(popup));
    // Closing a popup that is already closed returns false, and closing from the program never
    // calls onClose.
    EXPECT_FALSE(closePopup(popup));
    EXPECT_TRUE(closed.empty());
}

TEST_F(PopupTest, EventsThatCloseIt)
{
    const HWND other = child(owner, {200, 200, 260, 230});
    const HWND otherTop = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 100, 700, 200});
    setActiveWindow(owner);
    setFocus(field);
    pump();
    struct Case {
        const char* what;
        std::function<void()> act;
        PopupCloseReason reason;
    } cases[] = {
        {"click outside", [&] { headless::click(other, {5, 5}); }, PopupCloseReason::ClickOutside},
        {"focus elsewhere", [&] { setFocus(other); }, PopupCloseReason::FocusLost},
        {"owner moved", [&] { moveWindow(owner, 120, 100, 400, 300); }, PopupCloseReason::OwnerMoved},
        {"another window active", [&] { setActiveWindow(otherTop); }, PopupCloseReason::Deactivated},
        {"keeper destroyed", [&] { destroyWindow(field); }, PopupCloseReason::Destroyed},
    };
    // Each case first restores the starting state: the owner active, since the deactivation case
    // leaves otherTop active, and a recreated field if the keeper case destroyed it. open() reads
    // field, so it anchors to the new one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setActiveWindow(owner);
        if (!isWindow(field)) field = child(owner, {10, 10, 110, 30}, WS_CHILD | WS_VISIBLE, "Rec", 7);
        setFocus(field);
        closed.clear();
        open();
        g_log.clear();
        c.act();
        pump();
        ASSERT_EQ(closed.size(), 1u);
        EXPECT_EQ(closed[0], c.reason);
        EXPECT_FALSE(isPopupOpen(popup));
        EXPECT_FALSE(isWindowVisible(popup));
    }
}

TEST_F(PopupTest, OutsideClickIsEatenAndStackedPopupsCloseTogether)
{
    const HWND other = child(owner, {200, 200, 260, 230});
    open();
    // sub is a second popup opened while the first is still open, with its own onClose that
    // records into order.
    const HWND sub = createWindowEx(WS_EX_TOPMOST, "Rec", "", WS_POPUP, 0, 0, 10, 10, owner);
    std::vector<HWND> order;
    PopupOptions o;
    o.keeper = field;
    o.anchor = {300, 150, 340, 170};
    o.size = {50, 50};
    o.onClose = [&](HWND h, PopupCloseReason) { order.push_back(h); };
    ASSERT_TRUE(openPopup(sub, o));
    pump();
    // A press on the second popup is inside: nothing closes.
    headless::click(sub, {3, 3});
    pump();
    EXPECT_EQ(openPopups(), (std::vector<HWND>{popup, sub}));

    g_log.clear();
    // The click outside closes both popups and is eaten: other never sees WM_LBUTTONDOWN. Only
    // sub's handler writes to order, while the first popup's handler writes to closed.
    headless::click(other, {5, 5});
    pump();
    EXPECT_TRUE(recordsOf(other, WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(openPopups().empty());
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order[0], sub); // the last opened closes first
    EXPECT_EQ(closed.size(), 1u);
    // The next press is an ordinary one again.
    headless::click(other, {5, 5});
    pump();
    EXPECT_EQ(recordsOf(other, WM_LBUTTONDOWN).size(), 1u);
}

} // namespace
} // namespace uitest
