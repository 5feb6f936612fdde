// Frame scroll bars: state and its clamping, the show/hide rule, thumb geometry and mouse requests.

#include "ui_fixture.h"

#include "platform/ui/scroll_bar.h"

using namespace plat;
using namespace uitest;

namespace {

using ScrollBars = UiTest;

// 200 x 116 popup with a vertical bar: the bar is x 184..199, arrows 16 high, track 84.
HWND barWindow(int page = 10)
{
    const HWND h = createWindowEx(0, "Rec", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 200, 116, 0);
    SCROLLINFO si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = static_cast<UINT>(page);
    si.nPos = 0;
    setScrollInfo(h, SB_VERT, si);
    processPendingMessages();
    g_log.clear();
    return h;
}

std::vector<std::pair<WORD, WORD>> requests(HWND h)
{
    std::vector<std::pair<WORD, WORD>> out;
    for (const Rec& r : recordsOf(h, WM_VSCROLL))
        out.emplace_back(LOWORD(static_cast<DWORD>(r.wParam)), HIWORD(static_cast<DWORD>(r.wParam)));
    return out;
}

} // namespace

TEST_F(ScrollBars, PositionIsClampedToRangeAndPage)
{
    const HWND h = barWindow();
    struct Case {
        int pos;
        int expected;
    };
    for (const Case& c : {Case{-5, 0}, Case{45, 45}, Case{90, 90}, Case{95, 90}, Case{1000, 90}}) {
        const int previous = getScrollPos(h, SB_VERT);
        EXPECT_EQ(setScrollPos(h, SB_VERT, c.pos), previous) << "returns the old position";
        EXPECT_EQ(getScrollPos(h, SB_VERT), c.expected) << c.pos;
    }
    SCROLLINFO si;
    ASSERT_TRUE(getScrollInfo(h, SB_VERT, si));
    EXPECT_EQ(si.nMax, 99);
    EXPECT_EQ(si.nPage, 10u);
    EXPECT_EQ(getScrollPos(h, SB_HORZ), 0);
    EXPECT_EQ(setScrollPos(h, SB_CTL, 5), 0) << "no control bars here";
    EXPECT_FALSE(getScrollInfo(0xDEAD0001, SB_VERT, si));
}

TEST_F(ScrollBars, BarsComeAndGoWithTheNeedToScroll)
{
    const HWND h = barWindow();
    Rect before;
    getClientRect(h, before);
    SCROLLINFO si;
    si.fMask = SIF_PAGE;
    si.nPage = 100; // everything fits: the bar goes away and the client area grows
    setScrollInfo(h, SB_VERT, si);
    EXPECT_FALSE(getWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    Rect after;
    getClientRect(h, after);
    EXPECT_EQ(after.width(), before.width() + 16);
    si.nPage = 50;
    setScrollInfo(h, SB_VERT, si);
    EXPECT_TRUE(getWindowLong(h, GWL_STYLE) & WS_VSCROLL);
    si.fMask = SIF_PAGE | SIF_DISABLENOSCROLL;
    si.nPage = 100;
    setScrollInfo(h, SB_VERT, si);
    EXPECT_TRUE(getWindowLong(h, GWL_STYLE) & WS_VSCROLL) << "kept, disabled";
    EXPECT_TRUE(showScrollBar(h, SB_BOTH, false));
    EXPECT_FALSE(getWindowLong(h, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL));
}

TEST_F(ScrollBars, ThumbIsDrawnWhereThePositionSays)
{
    const HWND h = barWindow();
    auto thumbTop = [&] {
        // The thumb is a raised face: its top row is the white highlight inside the track.
        const Surface s = headless::capture(h);
        for (int y = 16; y < 100; ++y)
            if (fromPixel(s.pixel(190, y)) == 0xFFFFFFu && fromPixel(s.pixel(191, y)) == 0xFFFFFFu) return y;
        return -1;
    };
    EXPECT_EQ(thumbTop(), 16);
    setScrollPos(h, SB_VERT, 90);
    EXPECT_EQ(thumbTop(), 16 + 76);
    setScrollPos(h, SB_VERT, 45);
    EXPECT_EQ(thumbTop(), 16 + 38);
}

TEST_F(ScrollBars, ArrowsRepeatWhileHeldOnVirtualTime)
{
    const HWND h = barWindow();
    headless::mouseDown({190, 110});
    pump();
    EXPECT_EQ(requests(h), (std::vector<std::pair<WORD, WORD>>{{SB_LINEDOWN, 0}}));
    advance(399);
    EXPECT_EQ(requests(h).size(), 1u);
    advance(1); // first repeat at 400 ms
    advance(100); // then every 50 ms
    EXPECT_EQ(requests(h).size(), 4u);
    headless::mouseUp({190, 110});
    pump();
    EXPECT_EQ(requests(h).back(), (std::pair<WORD, WORD>{SB_ENDSCROLL, 0}));
    advance(500);
    EXPECT_EQ(requests(h).size(), 5u) << "nothing repeats after the release";
    // A quick second click is a second press, not a lost double-click.
    g_log.clear();
    headless::click({190, 5});
    advance(50);
    headless::click({190, 5});
    pump();
    EXPECT_EQ(requests(h), (std::vector<std::pair<WORD, WORD>>{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}, {SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
}

TEST_F(ScrollBars, PageAreasAndThumbDrag)
{
    const HWND h = barWindow();
    headless::click({190, 60}); // below the thumb (16..23)
    pump();
    EXPECT_EQ(requests(h).front(), (std::pair<WORD, WORD>{SB_PAGEDOWN, 0}));
    g_log.clear();
    headless::mouseDown({190, 20}); // on the thumb, 4 pixels into it
    headless::mouseMove({190, 58}); // thumb start 54: 38 of 76 free pixels
    pump();
    EXPECT_EQ(requests(h), (std::vector<std::pair<WORD, WORD>>{{SB_THUMBTRACK, 45}}));
    SCROLLINFO si;
    si.fMask = SIF_TRACKPOS | SIF_POS;
    getScrollInfo(h, SB_VERT, si);
    EXPECT_EQ(si.nTrackPos, 45);
    EXPECT_EQ(si.nPos, 0) << "the window moves the position itself";
    headless::mouseMove({190, 500}); // far below: the end
    headless::mouseUp({190, 500});
    pump();
    EXPECT_EQ(requests(h), (std::vector<std::pair<WORD, WORD>>{{SB_THUMBTRACK, 45}, {SB_THUMBTRACK, 90}, {SB_THUMBPOSITION, 90}, {SB_ENDSCROLL, 0}}));
}
