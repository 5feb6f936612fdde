// System metrics, system bitmaps, cursors and the message box.

#include "ui_fixture.h"

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/system_bitmaps.h"

#include "platform/gfx/dc.h"

using namespace plat;
using namespace uitest;

namespace {
using Services = UiTest;
}

// Pins the headless metrics to fixed values and checks the derived ones against their parts. For
// example, the minimum tracking height is the caption plus a sizing frame above and below: 19 + 2
// * SM_CYFRAME.
TEST_F(Services, ClassicMetricsAndTheirRelations)
{
    EXPECT_EQ(getSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(getSystemMetrics(SM_CYSCREEN), 768);
    EXPECT_EQ(getSystemMetrics(SM_CXDOUBLECLK), 4);
    EXPECT_EQ(getSystemMetrics(SM_CYCAPTION), 19);
    // The sizing frame is two pixels thicker than the edge metric.
    EXPECT_EQ(getSystemMetrics(SM_CXFRAME), getSystemMetrics(SM_CXEDGE) + 2);
    EXPECT_EQ(getSystemMetrics(SM_CYMINTRACK), getSystemMetrics(SM_CYCAPTION) + 2 * getSystemMetrics(SM_CYFRAME));
    // An index the table does not know, such as 12345, yields 0 rather than failing.
    EXPECT_EQ(getSystemMetrics(12345), 0);
    EXPECT_EQ(getDoubleClickTime(), 500u);
    EXPECT_EQ(screenDpi(), 96);
}

TEST_F(Services, CheckBoxBitmapIsAFourByThreeGrid)
{
    // OBM_CHECKBOXES loads as one surface of 4 columns by 3 rows of square kCheckBoxCell cells, so
    // cell (col, row) starts at (col * kCheckBoxCell, row * kCheckBoxCell).
    const Surface s = loadSystemBitmap(OBM_CHECKBOXES);
    ASSERT_EQ(s.width(), 4 * kCheckBoxCell);
    ASSERT_EQ(s.height(), 3 * kCheckBoxCell);
    // Reads a pixel relative to a cell: colour(1, 0, 5, 7) is 5 pixels right and 7 down inside
    // column 1 of row 0.
    auto colour = [&](int col, int row, int x, int y) { return fromPixel(s.pixel(col * kCheckBoxCell + x, row * kCheckBoxCell + y)); };
    EXPECT_EQ(colour(0, 0, 6, 6), 0xFFFFFFu) << "unchecked box is white inside";
    EXPECT_EQ(colour(1, 0, 5, 7), 0x000000u) << "checked box has the dark tick";
    EXPECT_EQ(colour(2, 0, 6, 6), 0xC0C0C0u) << "pushed box is grey inside";
    EXPECT_EQ(colour(0, 0, 0, 0), 0x808080u) << "sunken edge";
    EXPECT_EQ(colour(1, 1, 6, 6), 0x000000u) << "checked radio has its dot";
    EXPECT_EQ(colour(0, 1, 6, 6), 0xFFFFFFu);
    EXPECT_EQ(colour(1, 2, 5, 7), 0x808080u) << "third row: grey check";
}

TEST_F(Services, ArrowBitmapsDifferWhenPressed)
{
    // Each raised arrow is paired with its pressed form; the pair must share the vertical bar's
    // width and size but differ in content.
    for (auto [up, down] : {std::pair{OBM_UPARROW, OBM_UPARROWD}, std::pair{OBM_DNARROW, OBM_DNARROWD}}) {
        const Surface a = loadSystemBitmap(up);
        const Surface b = loadSystemBitmap(down);
        ASSERT_EQ(a.width(), getSystemMetrics(SM_CXVSCROLL));
        ASSERT_EQ(a.size(), b.size());
        EXPECT_NE(a, b);
        EXPECT_EQ(fromPixel(a.pixel(0, 0)), 0xFFFFFFu) << "raised: highlight at the top-left";
        EXPECT_EQ(fromPixel(b.pixel(0, 0)), 0x000000u) << "pressed: dark at the top-left";
        int dark = 0;
        // Counts black pixels while skipping the two outer rows and columns on each side, so the
        // bevel's dark edges are not mistaken for the glyph; more than 4 means an arrow was drawn.
        for (int y = 0; y < a.height(); ++y)
            for (int x = 2; x < a.width() - 2; ++x) dark += fromPixel(a.pixel(x, y)) == 0 && y > 1 && y < a.height() - 2;
        EXPECT_GT(dark, 4) << "the glyph is drawn";
    }
    const Surface up = loadSystemBitmap(OBM_UPARROW);
    const Surface dn = loadSystemBitmap(OBM_DNARROW);
    EXPECT_NE(up, dn);
    // Identifier 1 names no system bitmap, so the load gives a null surface instead of an error.
    EXPECT_TRUE(loadSystemBitmap(1).isNull());
    // As a bitmap object it blits like any other: the pressed arrow stretched to twice its size.
    const Bitmap pressed = systemBitmap(OBM_UPARROWD);
    ASSERT_FALSE(pressed.isNull());
    // The bitmap object carries the same pixels as the surface from loadSystemBitmap.
    EXPECT_EQ(pressed.surface(), loadSystemBitmap(OBM_UPARROWD));
    Surface target(32, 32);
    Dc dst(target);
    // The source DC is made compatible with the target, and keep holds what select returned.
    // stretchBlt then maps the 16 x 16 source onto 32 x 32, doubling every pixel, so the target's
    // top-left pixel still shows the pressed arrow's dark corner.
    Dc src = Dc::createCompatible(&dst);
    auto keep = src.select(pressed);
    ASSERT_TRUE(dst.stretchBlt(0, 0, 32, 32, src, 0, 0, 16, 16, SRCCOPY));
    EXPECT_EQ(fromPixel(target.pixel(0, 0)), 0x000000u) << "pressed: dark edge at the top-left";
    EXPECT_TRUE(systemBitmap(1).isNull());
}

TEST_F(Services, MessageBoxNeverHangsAndValidatesAnswers)
{
    struct Case {
        UINT type;
        int expected;
    };
    // No handler has been set at this point, and the box returns at once. The expected answers
    // show the defaults: IDOK for MB_OK, IDNO for yes/no, IDABORT for abort/retry/ignore, and
    // IDCANCEL for the other kinds, which all have a Cancel button.
    for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNO, IDNO}, Case{MB_YESNOCANCEL, IDCANCEL},
                          Case{MB_RETRYCANCEL, IDCANCEL}, Case{MB_ABORTRETRYIGNORE, IDABORT}})
        EXPECT_EQ(messageBox(0, "text", "caption", c.type | MB_ICONQUESTION), c.expected) << c.type;

    const HWND owner = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    bool ownerDisabled = false;
    // The handler stands in for the answering step, and setMessageBoxHandler returns the previous
    // one, which is put back at the end. While the box is up, the handler records whether the
    // owner is disabled.
    auto previous = setMessageBoxHandler([&](HWND o, const std::string& text, const std::string&, UINT) {
        ownerDisabled = !isWindowEnabled(o);
        return text == "yes" ? IDYES : IDRETRY; // IDRETRY is no button of a yes/no box
    });
    EXPECT_EQ(messageBox(owner, "yes", "", MB_YESNO), IDYES);
    EXPECT_TRUE(ownerDisabled);
    // Once the box returns, the owner is enabled again.
    EXPECT_TRUE(isWindowEnabled(owner));
    EXPECT_EQ(messageBox(owner, "other", "", MB_YESNO), IDNO) << "a foreign answer falls back to the default";
    setMessageBoxHandler(previous);
}

// showMessageBoxWindow runs a real dialog with its own loop, so keys queued before each call are
// what answer it.
TEST_F(Services, MessageBoxWindowAnswersKeysAndClicks)
{
    const HWND owner = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 300, 200});
    // Input waits in the queue; the box's own loop takes it when the box has the focus.
    headless::keyPress(VK_RETURN);
    // MB_DEFBUTTON2 makes the second button, No, the default, so the queued Enter answers IDNO.
    EXPECT_EQ(showMessageBoxWindow(owner, "Save changes?", "Quillon", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
    EXPECT_TRUE(isWindowEnabled(owner));
    // After the box closes, activation goes back to the owner.
    EXPECT_EQ(getActiveWindow(), owner);
    headless::keyPress(VK_ESCAPE);
    EXPECT_EQ(showMessageBoxWindow(owner, "Retry?", "", MB_RETRYCANCEL), IDCANCEL);
    // In an abort/retry/ignore box the focus starts on Abort; Tab moves it to Retry and Space
    // presses it, which gives IDRETRY.
    headless::keyPress(VK_TAB);
    headless::keyPress(VK_SPACE);
    EXPECT_EQ(showMessageBoxWindow(0, "Abort?", "", MB_ABORTRETRYIGNORE), IDRETRY);
    // A click on the first button, found as a child of the box once the box is up.
    setTimer(0, 0, 10, [](HWND, UINT, UINT_PTR id, DWORD) {
        killTimer(0, id);
        const HWND ok = getDlgItem(findWindow("#32770", "Error"), IDOK);
        Rect r;
        getClientRect(ok, r);
        headless::click(ok, {r.width() / 2, r.height() / 2});
    });
    EXPECT_EQ(showMessageBoxWindow(owner, "Click?", "", MB_OKCANCEL), IDOK);
    EXPECT_EQ(findWindow("#32770", "Error"), 0u) << "the box is gone";
    // A quit request ends the box and stays for the caller.
    postQuitMessage(5);
    // The quit request closes the box with IDNO, the yes/no default.
    EXPECT_EQ(showMessageBoxWindow(owner, "Quit?", "", MB_YESNO), IDNO);
    MSG m;
    // The WM_QUIT is still queued after the box and keeps its exit code of 5.
    ASSERT_TRUE(peekMessage(m, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 5u);
}
