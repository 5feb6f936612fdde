// Frame geometry, hit testing for every frame style, moving and sizing with the mouse, caption
// buttons and the classic frame's pixels.

#include "ui_fixture.h"

#include "platform/gfx/image.h"
#include "platform/gfx/syscolor.h"

#include <fstream>
#include <iterator>

using namespace plat;
using namespace uitest;

namespace {

using NonClient = UiTest;

// One row of the hit-test table: a label for failure messages, the styles to create the window
// with, a point and the WM_NCHITTEST code expected there.
struct HitCase {
    const char* what;
    DWORD style;
    DWORD exStyle;
    Point at; // window coordinates
    LRESULT expected;
};

// A sizing frame with caption, system menu and both minimise and maximise boxes. kDialog below has
// a caption, system menu and close box but a fixed frame, so it has no sizing edges or corners.
constexpr DWORD kOverlapped = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// All windows are 300 x 200.
const HitCase kHits[] = {
    {"sizing top edge", kOverlapped, 0, {150, 0}, HTTOP},
    {"sizing top-left corner", kOverlapped, 0, {0, 0}, HTTOPLEFT},
    {"top edge near the corner", kOverlapped, 0, {21, 1}, HTTOPLEFT},
    {"top edge past the corner", kOverlapped, 0, {22, 1}, HTTOP},
    {"sizing top-right", kOverlapped, 0, {299, 0}, HTTOPRIGHT},
    {"sizing left", kOverlapped, 0, {0, 100}, HTLEFT},
    {"left edge near the bottom", kOverlapped, 0, {2, 190}, HTBOTTOMLEFT},
    {"sizing right", kOverlapped, 0, {299, 100}, HTRIGHT},
    {"sizing bottom", kOverlapped, 0, {150, 199}, HTBOTTOM},
    {"sizing bottom-right", kOverlapped, 0, {297, 198}, HTBOTTOMRIGHT},
    {"caption", kOverlapped, 0, {150, 10}, HTCAPTION},
    {"line under the caption", kOverlapped, 0, {150, 22}, HTCAPTION},
    {"system menu box", kOverlapped, 0, {10, 10}, HTSYSMENU},
    {"close box", kOverlapped, 0, {285, 12}, HTCLOSE},
    {"maximise box", kOverlapped, 0, {268, 12}, HTMAXBUTTON},
    {"minimise box", kOverlapped, 0, {250, 12}, HTMINBUTTON},
    {"client", kOverlapped, 0, {150, 23}, HTCLIENT},
    {"dialog frame", kDialog, 0, {150, 1}, HTBORDER},
    {"dialog corner is no sizing corner", kDialog, 0, {0, 0}, HTBORDER},
    {"dialog close box", kDialog, 0, {285, 12}, HTCLOSE},
    {"dialog has no maximise box", kDialog, 0, {268, 12}, HTCAPTION},
    {"dialog system menu", kDialog, 0, {10, 10}, HTSYSMENU},
    {"caption without system menu has no boxes", WS_POPUP | WS_CAPTION, 0, {285, 12}, HTCAPTION},
    {"thin border", WS_POPUP | WS_BORDER, 0, {0, 50}, HTBORDER},
    {"inside a thin border", WS_POPUP | WS_BORDER, 0, {1, 50}, HTCLIENT},
    {"client edge", WS_POPUP, WS_EX_CLIENTEDGE, {1, 50}, HTBORDER},
    {"vertical scroll bar", WS_POPUP | WS_BORDER | WS_VSCROLL, 0, {290, 50}, HTVSCROLL},
    {"horizontal scroll bar", WS_POPUP | WS_BORDER | WS_HSCROLL, 0, {50, 190}, HTHSCROLL},
    {"corner between bars, fixed frame", WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, 0, {290, 190}, HTNOWHERE},
    {"corner between bars, sizing frame", WS_POPUP | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL, 0, {290, 190}, HTGROWBOX},
    {"tool window close box", kDialog, WS_EX_TOOLWINDOW, {287, 9}, HTCLOSE},
    {"tool window caption is lower", kDialog, WS_EX_TOOLWINDOW, {150, 19}, HTCLIENT},
    {"maximised: frame does not size", kOverlapped | WS_MAXIMIZE, 0, {0, 100}, HTBORDER},
};

} // namespace

TEST_F(NonClient, HitTestCodesForEachFramePart)
{
    // Each row gets its own visible 300 x 200 window at (100, 100), so table point (x, y) is sent
    // as screen point (100 + x, 100 + y). The rows show that the corner zones reach along the
    // edges: (21, 1) still counts as top-left, while (22, 1) is plain top.
    for (const HitCase& c : kHits) {
        // show is nonzero only for rows that ask for a maximised frame. The flag is removed from
        // the creation style and set on the style afterwards.
        const DWORD show = c.style & WS_MAXIMIZE;
        const HWND h = createWindowEx(c.exStyle, "Rec", "", (c.style & ~WS_MAXIMIZE) | WS_VISIBLE, 100, 100, 300, 200, 0);
        ASSERT_TRUE(isWindow(h)) << c.what;
        LRESULT hit = 0;
        if (show) {
            // A maximised window keeps its size here so the table's coordinates stay valid.
            setWindowLong(h, GWL_STYLE, static_cast<LONG>(getWindowLong(h, GWL_STYLE) | WS_MAXIMIZE));
        }
        // MAKELPARAM puts x in the low word and y in the high word; the WORD casts cut each
        // coordinate to 16 bits.
        hit = sendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(100 + c.at.x), static_cast<WORD>(100 + c.at.y)));
        EXPECT_EQ(hit, c.expected) << c.what;
        destroyWindow(h);
    }
}

TEST_F(NonClient, ChildWindowsGetTheSameFramesAndAMinimisedOneIsAllCaption)
{
    const HWND top = topLevel(WS_POPUP | WS_VISIBLE, {0, 0, 500, 400});
    const HWND panel = child(top, {20, 20, 220, 120}, WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU);
    Rect cr;
    getClientRect(panel, cr);
    // The panel is 200 x 100. The sizing frame takes 4 pixels on each side and the caption 19 more
    // at the top: 200 - 8 = 192 wide and 100 - 8 - 19 = 73 high.
    EXPECT_EQ(cr, (Rect{0, 0, 192, 100 - 8 - 19}));
    // top sits at the screen origin, so screen (120, 20) is the panel's top row, inside its sizing
    // frame, and (120, 30) lies in its caption.
    EXPECT_EQ(sendMessage(panel, WM_NCHITTEST, 0, MAKELPARAM(120, 20)), HTTOP);
    EXPECT_EQ(sendMessage(panel, WM_NCHITTEST, 0, MAKELPARAM(120, 30)), HTCAPTION);
    EXPECT_EQ(windowFromPoint({120, 30}), panel);
    // The rolled-up height a panel relies on: the minimum tracking height is caption plus frame.
    MINMAXINFO mmi{};
    // Records the MINMAXINFO that comes with the panel's WM_GETMINMAXINFO, which the maximise
    // below brings on; returning nullopt leaves the message to its usual handling.
    g_hook = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (h == panel && m == WM_GETMINMAXINFO) mmi = *reinterpret_cast<MINMAXINFO*>(l);
        return std::nullopt;
    };
    showWindow(panel, SW_MAXIMIZE);
    EXPECT_EQ(mmi.ptMinTrackSize.y, getSystemMetrics(SM_CYCAPTION) + 2 * getSystemMetrics(SM_CYFRAME));
    showWindow(panel, SW_MINIMIZE);
    getClientRect(panel, cr);
    // A minimised panel has no client area, so a point 40 right and 10 down from its corner
    // hit-tests as caption.
    EXPECT_TRUE(cr.isEmpty());
    Rect wr;
    getWindowRect(panel, wr);
    EXPECT_EQ(sendMessage(panel, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(wr.left + 40), static_cast<WORD>(wr.top + 10))), HTCAPTION);
}

TEST_F(NonClient, DraggingTheCaptionMovesAndTheFrameSizes)
{
    // The window spans 100..400 by 100..300. The press at (250, 110) lands 10 pixels into its
    // caption, and the drag by (30, 20) moves it to {130, 120, 430, 320}.
    const HWND h = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    pump();
    headless::mouseMove({250, 110});
    headless::mouseDown({250, 110});
    headless::mouseMove({280, 130});
    headless::mouseUp({280, 130});
    pump();
    Rect wr;
    getWindowRect(h, wr);
    EXPECT_EQ(wr, (Rect{130, 120, 430, 320}));
    // Checks that the log holds these messages in this order, from the press through the move loop
    // to its end.
    EXPECT_TRUE(inOrder(messagesOf(h), {WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_ENTERSIZEMOVE, WM_WINDOWPOSCHANGING, WM_MOVE, WM_EXITSIZEMOVE}));
    // Bottom-right corner: 20 wider, 10 taller.
    headless::mouseDown({429, 319});
    // (429, 319) is the last pixel inside the bottom-right corner of the moved window. Dragging it
    // by (20, 10) gives right 450 and bottom 330, and the top-left corner stays put.
    headless::mouseMove({449, 329});
    headless::mouseUp({449, 329});
    pump();
    getWindowRect(h, wr);
    EXPECT_EQ(wr, (Rect{130, 120, 450, 330}));
    // The left edge pulled far right stops at the minimum tracking width.
    headless::mouseDown({130, 200});
    // Pulling the left edge from 130 to 430 would leave a width of 450 - 430 = 20, so the width
    // stops at SM_CXMINTRACK while the right edge stays at 450.
    headless::mouseMove({430, 200});
    headless::mouseUp({430, 200});
    pump();
    getWindowRect(h, wr);
    EXPECT_EQ(wr.width(), getSystemMetrics(SM_CXMINTRACK));
    EXPECT_EQ(wr.right, 450);
}

TEST_F(NonClient, CaptionBoxesActOnReleaseOverTheBox)
{
    const HWND h = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    pump();
    // The close box in screen coordinates: the window's corner (100, 100) plus the table's
    // close-box point (285, 12).
    const Point close{100 + 285, 100 + 12};
    // Pressed, then released elsewhere: nothing happens.
    headless::mouseDown(close);
    headless::mouseMove({200, 200});
    headless::mouseUp({200, 200});
    pump();
    EXPECT_TRUE(isWindow(h));
    // (368, 112) is the maximise box. A press and release over it maximises the window.
    headless::mouseDown({100 + 268, 112});
    headless::mouseUp({100 + 268, 112});
    pump();
    EXPECT_TRUE(isZoomed(h));
    headless::click({150, 10}); // double-clicking the caption of a maximised window restores it
    // Virtual time moves between the two clicks, and the pair still counts as a double-click on
    // the caption.
    advance(100);
    headless::click({150, 10});
    pump();
    EXPECT_FALSE(isZoomed(h));
    Rect wr;
    getWindowRect(h, wr);
    // The close box is found again from the restored window rectangle, 15 in from the right and 12
    // down, which matches x = 285 in a 300-wide window.
    headless::click({wr.right - 15, wr.top + 12});
    pump();
    EXPECT_FALSE(isWindow(h));
    // Closing through the box goes through WM_SYSCOMMAND, then WM_CLOSE, then WM_DESTROY.
    EXPECT_TRUE(inOrder(messagesOf(h, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}), {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

TEST_F(NonClient, ClassicFramePixels)
{
    const HWND h = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 400, 300});
    pump();
    // The capture is in window coordinates and covers the whole 300-pixel-wide window, frame
    // included.
    Surface s = headless::capture(h);
    ASSERT_EQ(s.width(), 300);
    auto colour = [&](int x, int y) { return fromPixel(s.pixel(x, y)); };
    // The two outer columns on each side form a raised edge: light and white on the left, black
    // and grey on the right.
    EXPECT_EQ(colour(0, 100), sysColor(COLOR_3DLIGHT)) << "outer light";
    EXPECT_EQ(colour(1, 100), 0xFFFFFFu) << "inner highlight";
    EXPECT_EQ(colour(299, 100), 0x000000u) << "outer dark shadow";
    EXPECT_EQ(colour(298, 100), 0x808080u) << "inner shadow";
    EXPECT_EQ(colour(150, 10), 0x800000u) << "active caption";
    // The title is drawn in the caption text colour between the system menu box and the buttons.
    int titlePixels = 0;
    // Counts white pixels in the caption strip between x = 22 and 119. More than 10 shows that a
    // title was drawn, without depending on the glyph shapes.
    for (int y = 4; y < 22; ++y)
        for (int x = 22; x < 120; ++x) titlePixels += colour(x, y) == 0xFFFFFFu;
    EXPECT_GT(titlePixels, 10);
    EXPECT_EQ(colour(150, 22), 0xC0C0C0u) << "line under the caption";
    EXPECT_EQ(colour(280, 6), 0xFFFFFFu) << "close box highlight";
    EXPECT_EQ(colour(280, 7), sysColor(COLOR_3DLIGHT)) << "close box inner light";
    EXPECT_EQ(colour(150, 100), 0xFFFFFFu) << "client erased to the class background";
    // Opening another window makes it active, so h's caption is drawn in the inactive colour in
    // the new capture.
    const HWND other = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {500, 100, 600, 200});
    pump();
    EXPECT_EQ(getActiveWindow(), other);
    s = headless::capture(h);
    EXPECT_EQ(colour(150, 10), 0x808080u) << "inactive caption";
}

TEST_F(NonClient, ScreenshotIsAPngOfTheWholeWindow)
{
    const HWND h = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 120, 60});
    // Writes into the test framework's temporary directory, then reads the raw bytes back and
    // decodes them.
    const std::string path = ::testing::TempDir() + "/shot.png";
    ASSERT_TRUE(headless::saveScreenshot(h, path));
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const DecodedImage image = decodeImage(bytes);
    EXPECT_EQ(image.surface, headless::capture(h)) << "the file holds exactly the window's pixels";
    EXPECT_EQ(image.surface.size(), (Size{120, 60}));
    std::string error;
    // Saving into a directory that does not exist fails and fills the error string.
    EXPECT_FALSE(headless::saveScreenshot(h, "/nonexistent-dir/x.bmp", &error));
    EXPECT_FALSE(error.empty());
}
