// The standard button, static and edit classes, driven by injected input and read back from the
// surface.

#include "ui_fixture.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/system_bitmaps.h"

using namespace plat;
using namespace uitest;

namespace {

using Controls = UiTest;

// A borderless top-level "Rec" window at (0,0) to hold controls; it records their notifications.
HWND host()
{
    // Pending messages are handled before returning so creation traffic lands in the log ahead of
    // the test's own actions.
    const HWND h = createWindowEx(0, "Rec", "", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 400, 300, 0);
    processPendingMessages();
    return h;
}

// Controls keep creation order in the z-order, as dialog items do (groups follow it).
HWND control(HWND parent, const char* cls, const char* text, DWORD style, Rect r, int id)
{
    const HWND h = createWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.width(), r.height(),
                                  parent, static_cast<UINT_PTR>(id));
    // Sending each new control to the bottom keeps the z-order equal to creation order, which the
    // radio-group test relies on.
    setWindowPos(h, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return h;
}

// Notification codes the parent got from control `id`, in order.
std::vector<WORD> notifications(HWND parent, int id)
{
    // Keeps WM_COMMAND records whose low word of wParam is the control id and returns their
    // high-word codes in order.
    std::vector<WORD> out;
    for (const Rec& r : recordsOf(parent, WM_COMMAND))
        if (LOWORD(static_cast<DWORD>(r.wParam)) == id) out.push_back(HIWORD(static_cast<DWORD>(r.wParam)));
    return out;
}

// Holds the modifier only around the one press, then handles pending messages so the effect is
// visible to the next check.
void keyTap(UINT vk, UINT modifier = 0)
{
    if (modifier) headless::keyDown(modifier);
    headless::keyPress(vk);
    if (modifier) headless::keyUp(modifier);
    processPendingMessages();
}

std::string textOf(HWND h) { return getWindowText(h); }

} // namespace

// ---- Buttons --------------------------------------------------------------------------------------

TEST_F(Controls, ClicksNotifyOnceAndAutomaticButtonsChangeTheirCheck)
{
    struct Case {
        DWORD style;
        LRESULT checkAfterOne;
        LRESULT checkAfterTwo;
    } cases[] = {
        {BS_PUSHBUTTON, BST_UNCHECKED, BST_UNCHECKED},
        {BS_CHECKBOX, BST_UNCHECKED, BST_UNCHECKED}, // the parent checks it itself
        {BS_AUTOCHECKBOX, BST_CHECKED, BST_UNCHECKED},
        {BS_AUTO3STATE, BST_CHECKED, BST_INDETERMINATE},
        {BS_AUTORADIOBUTTON, BST_CHECKED, BST_CHECKED},
    };
    // Each style gets a fresh host so records and check state from the previous case can't leak
    // in.
    for (const Case& c : cases) {
        const HWND top = host();
        const HWND b = control(top, "BUTTON", "B", c.style, {10, 10, 110, 40}, 7);
        pump();
        // Creation messages are cleared so the notification list holds only the click's.
        g_log.clear();
        headless::click(b, {5, 5});
        pump();
        EXPECT_EQ(notifications(top, 7), std::vector<WORD>{BN_CLICKED}) << "style " << c.style;
        EXPECT_EQ(sendMessage(b, BM_GETCHECK), c.checkAfterOne) << "style " << c.style;
        // Moving the clock on keeps the second click from being a double-click, so its check
        // change is a plain second click.
        sys::Clock::instance().advance(1000); // not a double-click
        headless::click(b, {5, 5});
        pump();
        EXPECT_EQ(sendMessage(b, BM_GETCHECK), c.checkAfterTwo) << "style " << c.style;
        destroyWindow(top);
    }
}

TEST_F(Controls, ReleasingOutsideOrSpaceFromElsewhereIsNoClick)
{
    const HWND top = host();
    const HWND a = control(top, "BUTTON", "A", BS_PUSHBUTTON, {10, 10, 110, 40}, 1);
    const HWND b = control(top, "BUTTON", "B", BS_PUSHBUTTON, {10, 50, 110, 80}, 2);
    pump();
    g_log.clear();

    headless::mouseDown(a, {5, 5});
    pump();
    // The button shows pushed while the mouse is held on it.
    EXPECT_EQ(sendMessage(a, BM_GETSTATE) & BST_PUSHED, BST_PUSHED);
    headless::mouseMove(a, {300, 5});
    pump();
    EXPECT_EQ(sendMessage(a, BM_GETSTATE) & BST_PUSHED, 0) << "drawn up while the pointer is off it";
    // Releasing off the button ends the press without BN_CLICKED.
    headless::mouseUp(a, {300, 5});
    pump();
    EXPECT_TRUE(notifications(top, 1).empty());

    // Space pressed on a, focus carried to b while held: releasing it clicks neither.
    setFocus(a);
    headless::keyDown(VK_SPACE);
    pump();
    // Focus moves while Space is held, so neither button sees both halves of one press.
    setFocus(b);
    headless::keyUp(VK_SPACE);
    pump();
    EXPECT_TRUE(notifications(top, 1).empty());
    EXPECT_EQ(notifications(top, 2), std::vector<WORD>{});

    // A whole Space press on b clicks it once, on release.
    headless::keyDown(VK_SPACE);
    pump();
    // A Space press alone does nothing until its release.
    EXPECT_TRUE(notifications(top, 2).empty()) << "nothing before the release";
    headless::keyUp(VK_SPACE);
    pump();
    EXPECT_EQ(notifications(top, 2), std::vector<WORD>{BN_CLICKED});
}

TEST_F(Controls, AutomaticRadioButtonsKeepOneCheckedPerGroup)
{
    const HWND top = host();
    const HWND r1 = control(top, "BUTTON", "1", BS_AUTORADIOBUTTON | WS_GROUP, {10, 10, 100, 30}, 1);
    const HWND r2 = control(top, "BUTTON", "2", BS_AUTORADIOBUTTON, {10, 40, 100, 60}, 2);
    const HWND r3 = control(top, "BUTTON", "3", BS_AUTORADIOBUTTON | WS_GROUP, {10, 70, 100, 90}, 3);
    // Both groups start with one checked button, so the click on r2 can only affect its own group.
    sendMessage(r1, BM_SETCHECK, BST_CHECKED);
    sendMessage(r3, BM_SETCHECK, BST_CHECKED);
    // WS_GROUP on r1 and r3 makes {r1, r2} one group and {r3} another; clicking r2 clears r1 only.
    sendMessage(r2, BM_CLICK);
    EXPECT_EQ(sendMessage(r1, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_EQ(sendMessage(r2, BM_GETCHECK), BST_CHECKED);
    EXPECT_EQ(sendMessage(r3, BM_GETCHECK), BST_CHECKED) << "another group is left alone";
    // The tab stop follows the check: r2 gains WS_TABSTOP and r1 loses it.
    EXPECT_TRUE(getWindowLong(r2, GWL_STYLE) & static_cast<LONG>(WS_TABSTOP)) << "Tab stops at the checked one";
    EXPECT_FALSE(getWindowLong(r1, GWL_STYLE) & static_cast<LONG>(WS_TABSTOP));
}

TEST_F(Controls, SetCheckKeepsToWhatTheKindCanShow)
{
    struct Case {
        DWORD style;
        WPARAM set;
        LRESULT got;
    } cases[] = {
        {BS_CHECKBOX, BST_INDETERMINATE, BST_CHECKED},
        {BS_3STATE, BST_INDETERMINATE, BST_INDETERMINATE},
        {BS_AUTOCHECKBOX, 77, BST_UNCHECKED},
        {BS_PUSHBUTTON, BST_CHECKED, BST_UNCHECKED},
        {BS_RADIOBUTTON, BST_CHECKED, BST_CHECKED},
    };
    const HWND top = host();
    // Each kind gets a fresh button, set once and read back: a plain checkbox shows an
    // indeterminate request as checked, an out-of-range 77 reads back unchecked, and a push button
    // keeps no check.
    for (const Case& c : cases) {
        const HWND b = control(top, "BUTTON", "x", c.style, {0, 0, 50, 20}, 1);
        sendMessage(b, BM_SETCHECK, c.set);
        EXPECT_EQ(sendMessage(b, BM_GETCHECK), c.got) << "style " << c.style << " set " << c.set;
        destroyWindow(b);
    }
}

TEST_F(Controls, OwnerDrawnButtonsAreAskedToDrawEachChange)
{
    const HWND top = host();
    std::vector<std::pair<UINT, UINT>> draws; // action, state
    // The hook checks each draw request's type, id and device context and keeps the action and
    // state pairs in order.
    g_hook = [&](HWND h, UINT m, WPARAM, LPARAM l) -> std::optional<LRESULT> {
        if (h == top && m == WM_DRAWITEM) {
            const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
            EXPECT_EQ(d->CtlType, ODT_BUTTON);
            EXPECT_EQ(d->CtlID, 9u);
            EXPECT_NE(d->hDC, nullptr);
            draws.emplace_back(d->itemAction, d->itemState);
            return TRUE;
        }
        return std::nullopt;
    };
    const HWND b = control(top, "BUTTON", "", BS_OWNERDRAW, {10, 10, 60, 40}, 9);
    pump();
    ASSERT_FALSE(draws.empty());
    // Creation ends with a full draw.
    EXPECT_EQ(draws.back().first, ODA_DRAWENTIRE);
    draws.clear();
    headless::mouseDown(b, {2, 2});
    pump();
    ASSERT_GE(draws.size(), 2u);
    // Pressing first gives focus (drawn alone), then draws the pushed look with focus kept.
    EXPECT_EQ(draws[0], std::make_pair(ODA_FOCUS, ODS_FOCUS));
    EXPECT_EQ(draws[1], std::make_pair(ODA_SELECT, ODS_SELECTED | ODS_FOCUS));
    headless::mouseUp(b, {2, 2});
    pump();
    EXPECT_EQ(draws.back(), std::make_pair(ODA_SELECT, ODS_FOCUS));
    // No clock advance since the last press, so this second click counts as a double-click and
    // adds BN_DOUBLECLICKED after the first BN_CLICKED.
    headless::click(b, {2, 2}); // quick second click
    pump();
    EXPECT_EQ(notifications(top, 9), (std::vector<WORD>{BN_CLICKED, BN_DOUBLECLICKED}));
}

TEST_F(Controls, ButtonsDrawTheirKindAndState)
{
    const HWND top = host();
    const HWND check = control(top, "BUTTON", "Check", BS_AUTOCHECKBOX, {10, 10, 110, 30}, 1);
    const HWND def = control(top, "BUTTON", "OK", BS_DEFPUSHBUTTON, {10, 50, 110, 80}, 2);
    pump();
    // The box cell is centred vertically in the 20-pixel-high button, so its top is half the
    // leftover height.
    const int boxTop = (20 - kCheckBoxCell) / 2;
    auto boxCentre = [&] { return fromPixel(headless::capture(check).pixel(6, boxTop + 6)); };
    EXPECT_EQ(boxCentre(), 0xFFFFFFu) << "an empty box";
    sendMessage(check, BM_SETCHECK, BST_CHECKED);
    pump();
    int dark = 0;
    const Surface s = headless::capture(check);
    for (int y = boxTop + 2; y < boxTop + 11; ++y)
        for (int x = 2; x < 11; ++x) dark += fromPixel(s.pixel(x, y)) == 0;
    EXPECT_GT(dark, 5) << "the tick shows";
    const Surface d = headless::capture(def);
    // The default push button's corner pixel is its outline colour, while row 3 in the middle is
    // the face.
    EXPECT_EQ(fromPixel(d.pixel(0, 0)), sysColor(COLOR_WINDOWFRAME)) << "the default button's dark outline";
    EXPECT_EQ(fromPixel(d.pixel(50, 3)), sysColor(COLOR_BTNFACE));
}

// ---- Static ---------------------------------------------------------------------------------------

TEST_F(Controls, StaticsLetClicksThroughUnlessTheyNotify)
{
    const HWND top = host();
    const HWND quiet = control(top, "STATIC", "quiet", SS_LEFT, {10, 10, 100, 30}, 1);
    const HWND loud = control(top, "STATIC", "loud", SS_NOTIFY, {10, 50, 100, 70}, 2);
    pump();
    g_log.clear();
    // The plain label passes the click to the parent, so exactly one WM_LBUTTONDOWN reaches it;
    // the notifying label keeps its click and sends STN_CLICKED instead.
    headless::click(quiet, {5, 5});
    headless::click(loud, {5, 5});
    pump();
    EXPECT_EQ(recordsOf(top, WM_LBUTTONDOWN).size(), 1u) << "the plain label is transparent";
    EXPECT_EQ(notifications(top, 2), std::vector<WORD>{STN_CLICKED});
    EXPECT_EQ(sendMessage(quiet, WM_GETDLGCODE), DLGC_STATIC);
}

TEST_F(Controls, StaticTextUnderlinesItsMnemonicUnlessNoPrefix)
{
    const HWND top = host();
    const HWND a = control(top, "STATIC", "&Name", SS_LEFT, {10, 10, 100, 30}, 1);
    const HWND b = control(top, "STATIC", "&Name", SS_LEFT | SS_NOPREFIX, {10, 50, 100, 70}, 2);
    const HWND c = control(top, "STATIC", "Name", SS_LEFT, {10, 90, 100, 110}, 3);
    pump();
    // SS_NOPREFIX must change the image, and so must having no "&", which means the underline is
    // drawn.
    EXPECT_NE(headless::capture(a), headless::capture(b)) << "\"&\" shown literally";
    EXPECT_NE(headless::capture(a), headless::capture(c)) << "N underlined";
    int ink = 0;
    const Surface s = headless::capture(a);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) ink += fromPixel(s.pixel(x, y)) != sysColor(COLOR_BTNFACE);
    EXPECT_GT(ink, 20);
}

// ---- Edit -----------------------------------------------------------------------------------------

TEST_F(Controls, TypingNotifiesAndStopsAtTheLimit)
{
    const HWND top = host();
    const HWND e = control(top, "EDIT", "", ES_AUTOHSCROLL, {10, 10, 200, 30}, 5);
    setFocus(e);
    pump();
    // Focus alone gives exactly one EN_SETFOCUS.
    EXPECT_EQ(notifications(top, 5), std::vector<WORD>{EN_SETFOCUS});
    g_log.clear();
    sendMessage(e, EM_LIMITTEXT, 4);
    // With a 4-byte limit "a", "b" and "é" fit (1 + 1 + 2 bytes); "c" and "d" are each refused
    // with EN_MAXTEXT, and each accepted character gives one EN_CHANGE, hence 3 and 2.
    headless::typeText(U"ab\u00e9cd"); // "é" takes two bytes: "abé" is four
    pump();
    EXPECT_EQ(textOf(e), "ab\xC3\xA9");
    const std::vector<WORD> got = notifications(top, 5);
    EXPECT_EQ(std::count(got.begin(), got.end(), EN_CHANGE), 3);
    EXPECT_EQ(std::count(got.begin(), got.end(), EN_MAXTEXT), 2);
    EXPECT_EQ(got.at(0), EN_UPDATE) << "update comes before change";
    EXPECT_EQ(got.at(1), EN_CHANGE);
    EXPECT_TRUE(sendMessage(e, EM_GETMODIFY));
    // Pasting more than fits keeps whole characters only.
    sendMessage(e, EM_LIMITTEXT, 5);
    setClipboardText("\xC3\xA9\xC3\xA9");
    sendMessage(e, WM_PASTE);
    EXPECT_EQ(textOf(e), "ab\xC3\xA9") << "half a character is never inserted";
    // Dropping focus must send EN_KILLFOCUS as the last notice.
    setFocus(0);
    pump();
    EXPECT_EQ(notifications(top, 5).back(), EN_KILLFOCUS);
}

TEST_F(Controls, KeysMoveSelectAndDeleteWholeCharacters)
{
    const HWND top = host();
    // Text is six bytes: "h", two for "é", then "llo".
    const HWND e = control(top, "EDIT", "h\xC3\xA9llo", ES_AUTOHSCROLL, {10, 10, 200, 30}, 5);
    setFocus(e);
    pump();
    DWORD a = 0, b = 0;
    auto sel = [&] {
        sendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return std::make_pair(a, b);
    };
    keyTap(VK_END);
    EXPECT_EQ(sel(), std::make_pair(6u, 6u));
    keyTap(VK_LEFT, VK_SHIFT);
    keyTap(VK_LEFT, VK_SHIFT);
    // Two Shift+Left steps from 6 select "lo", 4 to 6.
    EXPECT_EQ(sel(), std::make_pair(4u, 6u));
    keyTap(VK_HOME);
    keyTap(VK_RIGHT);
    keyTap(VK_RIGHT);
    // Home then two Right steps pass "h" (to 1) and both bytes of "é" (to 3).
    EXPECT_EQ(sel(), std::make_pair(3u, 3u)) << "the caret steps over both bytes of é";
    // Backspace at 3 removes both bytes of "é"; the caret is then at 1, and Delete removes the "l"
    // after it.
    keyTap(VK_BACK);
    EXPECT_EQ(textOf(e), "hllo");
    keyTap(VK_DELETE);
    EXPECT_EQ(textOf(e), "hlo");
    // An end of -1 means the end of the text, 3 for "hlo".
    sendMessage(e, EM_SETSEL, 1, -1);
    EXPECT_EQ(sel(), std::make_pair(1u, 3u));
    sendMessage(e, EM_SETSEL, 2, 99);
    EXPECT_EQ(sel(), std::make_pair(2u, 3u)) << "past the end means the end";
    sendMessage(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_EQ(sel(), std::make_pair(3u, 3u)) << "-1 removes the selection";
}

TEST_F(Controls, ClipboardAndUndo)
{
    const HWND top = host();
    const HWND e = control(top, "EDIT", "one two", ES_AUTOHSCROLL, {10, 10, 200, 30}, 5);
    const HWND secret = control(top, "EDIT", "pw", ES_PASSWORD | ES_AUTOHSCROLL, {10, 40, 200, 60}, 6);
    const HWND fixed = control(top, "EDIT", "fixed", ES_READONLY | ES_AUTOHSCROLL, {10, 70, 200, 90}, 7);

    // Cutting "one " leaves "two" and puts the cut text on the clipboard, where the password
    // checks below still expect it.
    sendMessage(e, EM_SETSEL, 0, 4);
    sendMessage(e, WM_CUT);
    EXPECT_EQ(textOf(e), "two");
    EXPECT_EQ(getClipboardText().value_or(""), "one ");
    sendMessage(e, EM_SETSEL, 3, 3);
    sendMessage(e, WM_PASTE);
    EXPECT_EQ(textOf(e), "twoone ");
    // A second undo reverses the first, so undo toggles between the last two states.
    sendMessage(e, EM_UNDO);
    EXPECT_EQ(textOf(e), "two");
    sendMessage(e, EM_UNDO);
    EXPECT_EQ(textOf(e), "twoone ") << "undoing the undo restores the change";
    sendMessage(e, EM_SETSEL, 0, 3);
    // Replaces the selected "two" with "2"; FALSE is the first argument the message takes.
    sendMessage(e, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("2"));
    EXPECT_EQ(textOf(e), "2one ");

    // Copy and cut on a password field must leave both the clipboard and the field as they were.
    sendMessage(secret, EM_SETSEL, 0, -1);
    sendMessage(secret, WM_COPY);
    sendMessage(secret, WM_CUT);
    EXPECT_EQ(getClipboardText().value_or(""), "one ") << "a password never reaches the clipboard";
    EXPECT_EQ(textOf(secret), "pw");
    EXPECT_EQ(sendMessage(secret, EM_GETPASSWORDCHAR), '*');

    // Paste, cut and typing must all leave read-only text unchanged, yet copy still works.
    sendMessage(fixed, EM_SETSEL, 0, -1);
    sendMessage(fixed, WM_PASTE);
    sendMessage(fixed, WM_CUT);
    setFocus(fixed);
    headless::typeText(U"x");
    pump();
    EXPECT_EQ(textOf(fixed), "fixed");
    sendMessage(fixed, WM_COPY);
    EXPECT_EQ(getClipboardText().value_or(""), "fixed") << "read-only text can still be copied";
}

TEST_F(Controls, MultiLineFieldsBreakAtEnterAndSingleLinesNever)
{
    const HWND top = host();
    const HWND m = control(top, "EDIT", "", ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, {10, 10, 200, 100}, 5);
    const HWND s = control(top, "EDIT", "", ES_AUTOHSCROLL, {10, 110, 200, 130}, 6);
    setFocus(m);
    headless::typeText(U"ab");
    keyTap(VK_RETURN);
    headless::typeText(U"cdef");
    pump();
    // Enter in a multi-line field stores a CR LF pair, so the second line starts at byte 4.
    EXPECT_EQ(textOf(m), "ab\r\ncdef");
    EXPECT_EQ(sendMessage(m, EM_GETLINECOUNT), 2);
    EXPECT_EQ(sendMessage(m, EM_LINEINDEX, 1), 4);
    // EM_LINELENGTH takes a character offset: 5 is inside "cdef", whose length is 4.
    EXPECT_EQ(sendMessage(m, EM_LINELENGTH, 5), 4);
    EXPECT_EQ(sendMessage(m, EM_LINEFROMCHAR, 2), 0);
    EXPECT_EQ(sendMessage(m, EM_LINEFROMCHAR, 4), 1);
    keyTap(VK_UP);
    DWORD a = 0;
    sendMessage(m, EM_GETSEL, reinterpret_cast<WPARAM>(&a), 0);
    EXPECT_EQ(a, 2u) << "up from the end of a longer line lands at the end of the shorter";
    // Right from the end of "ab" skips the two-byte break in one step, to 4.
    keyTap(VK_RIGHT);
    sendMessage(m, EM_GETSEL, reinterpret_cast<WPARAM>(&a), 0);
    EXPECT_EQ(a, 4u) << "a line break is one step";

    // A single-line field keeps text only up to the first line break, whether the break is CR LF
    // or a bare LF.
    sendMessage(s, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("first\r\nsecond"));
    EXPECT_EQ(textOf(s), "first");
    setWindowText(s, "x\ny");
    EXPECT_EQ(textOf(s), "x");
}

TEST_F(Controls, WithoutAutoScrollTextStopsAtTheEdge)
{
    const HWND top = host();
    const HWND narrow = control(top, "EDIT", "", 0, {10, 10, 40, 30}, 5);
    const HWND scrolls = control(top, "EDIT", "", ES_AUTOHSCROLL, {10, 40, 40, 60}, 6);
    // Both fields get the same sixteen wide characters; only the scrolling one may grow past its
    // 30-pixel width.
    for (HWND h : {narrow, scrolls}) {
        setFocus(h);
        headless::typeText(U"wwwwwwwwwwwwwwww");
        pump();
    }
    EXPECT_LT(textOf(narrow).size(), 16u);
    EXPECT_FALSE(textOf(narrow).empty());
    const std::vector<WORD> got = notifications(top, 5);
    // The field that stopped at its edge reports EN_MAXTEXT.
    EXPECT_NE(std::find(got.begin(), got.end(), EN_MAXTEXT), got.end());
    EXPECT_EQ(textOf(scrolls).size(), 16u);
}

TEST_F(Controls, SetTextResetsModifiedAndNotifies)
{
    const HWND top = host();
    const HWND e = control(top, "EDIT", "", ES_AUTOHSCROLL, {10, 10, 200, 30}, 5);
    // The modified flag is set first so the text change can be seen to clear it.
    sendMessage(e, EM_SETMODIFY, TRUE);
    g_log.clear();
    setWindowText(e, "new");
    EXPECT_FALSE(sendMessage(e, EM_GETMODIFY));
    // Setting the text sends the same EN_UPDATE then EN_CHANGE pair as typing and leaves nothing
    // to undo.
    EXPECT_EQ(notifications(top, 5), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
    EXPECT_FALSE(sendMessage(e, EM_CANUNDO));
    EXPECT_EQ(sendMessage(e, WM_GETDLGCODE) & (DLGC_WANTCHARS | DLGC_HASSETSEL), DLGC_WANTCHARS | DLGC_HASSETSEL);
}

TEST_F(Controls, EditDrawsTextAndSelection)
{
    const HWND top = host();
    const HWND e = control(top, "EDIT", "MMMM", ES_AUTOHSCROLL, {10, 10, 200, 30}, 5);
    pump();
    // Counts pixels of one colour in a fresh capture of the field.
    auto count = [&](COLORREF c) {
        int n = 0;
        const Surface s = headless::capture(e);
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x) n += fromPixel(s.pixel(x, y)) == c;
        return n;
    };
    EXPECT_EQ(count(sysColor(COLOR_HIGHLIGHT)), 0);
    // The field is 190 by 20; more than 50 pixels not in the window colour means the text was
    // drawn.
    EXPECT_LT(count(sysColor(COLOR_WINDOW)), 190 * 20 - 50) << "the text";
    setFocus(e);
    sendMessage(e, EM_SETSEL, 0, 2);
    pump();
    EXPECT_GT(count(sysColor(COLOR_HIGHLIGHT)), 20) << "a focused field shows its selection";
    setFocus(0);
    pump();
    EXPECT_EQ(count(sysColor(COLOR_HIGHLIGHT)), 0) << "and hides it without the focus";
}

TEST_F(Controls, ForeignBytesBecomeValidText)
{
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "plain"},
        {"h\xC3\xA9", "h\xC3\xA9"},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
        {"\xC0\xAF", "\xEF\xBF\xBD"},                 // overlong "/"
        {"\xED\xA0\x80", "\xEF\xBF\xBD"},             // a surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD"},         // past U+10FFFF
        {"\xE2\x82", "\xEF\xBF\xBD"},                 // cut short
        {std::string("a\0b", 3), "ab"},
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(sanitizeUtf8(c.in), c.out);
    // An edit field given such bytes keeps valid text and whole characters.
    const HWND top = host();
    const HWND e = control(top, "EDIT", "", ES_AUTOHSCROLL, {10, 10, 200, 30}, 5);
    // The clipboard holds a cut-short three-byte sequence between "x" and "y"; pasting gives one
    // replacement character there.
    setClipboardText("x\xE2\x82y");
    sendMessage(e, WM_PASTE);
    EXPECT_EQ(textOf(e), "x\xEF\xBF\xBDy");
}

TEST_F(Controls, AClickPutsTheCaretAtTheNearestCharacterAndDragSelects)
{
    const HWND top = host();
    // Byte offsets: "é" occupies 6 and 7, so 7 is not a boundary and is left out of the clicks
    // below.
    const std::string text = "iiWWii\xC3\xA9W";
    const HWND e = control(top, "EDIT", text.c_str(), ES_AUTOHSCROLL, {10, 10, 300, 30}, 5);
    pump();
    LogFont lf;
    // The edit's text size is assumed to match this font, so measured widths line up with the
    // field's text.
    lf.height = -11;
    Dc dc = Dc::createCompatible();
    dc.selectObject(Font(lf));
    // xAt gives the pixel width of the first pos bytes, 0 for none.
    auto xAt = [&](std::size_t pos) { return pos ? dc.getTextExtent(text.substr(0, pos)).cx : 0; };
    auto caret = [&] {
        DWORD a = 0, b = 0;
        sendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return std::make_pair(a, b);
    };
    // Text starts one pixel inside the field.
    const int margin = 1;
    // Just right of each boundary lands on it; just left of the middle of a character too.
    for (std::size_t pos : {0u, 2u, 3u, 6u, 8u, 9u}) {
        // Moving the clock before each click keeps repeated clicks from counting as double-clicks.
        sys::Clock::instance().advance(1000);
        headless::click(e, {margin + xAt(pos) + 1, 10});
        pump();
        EXPECT_EQ(caret(), std::make_pair(static_cast<DWORD>(pos), static_cast<DWORD>(pos))) << "position " << pos;
    }
    sys::Clock::instance().advance(1000);
    headless::mouseDown(e, {margin + xAt(2) + 1, 10});
    headless::mouseMove(e, {margin + xAt(6) + 1, 10});
    headless::mouseUp(e, {margin + xAt(6) + 1, 10});
    pump();
    // Dragging from just after boundary 2 to just after boundary 6 selects bytes 2 to 6.
    EXPECT_EQ(caret(), std::make_pair(2u, 6u));
}
