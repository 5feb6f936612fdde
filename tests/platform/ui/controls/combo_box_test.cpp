// The standard combo box, headless: the drop-down as a popup (opening, placement, the ways it
// closes and what the owner hears), keys open and closed, owner-drawn field, heights and colours.

#include "../ui_fixture.h"

#include "platform/gfx/brush.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/popup.h"

#include <string>

namespace uitest {
namespace {

constexpr UINT_PTR kId = 7;

LPARAM str(const char* s)
{
    return reinterpret_cast<LPARAM>(s);
}

class ComboTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        parent = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 400});
        g_hook = [this](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            if (h != parent) return std::nullopt;
            if (msg == WM_COMMAND && static_cast<HWND>(lp) == combo) {
                codes.push_back(HIWORD(static_cast<DWORD>(wp)));
                return 0;
            }
            if (msg == WM_MEASUREITEM) {
                auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
                measured.push_back(static_cast<int>(m->itemID));
                m->itemHeight = 20;
                return TRUE;
            }
            if (msg == WM_DRAWITEM) {
                drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lp));
                return TRUE;
            }
            if (msg == WM_CTLCOLORLISTBOX) {
                colorAskers.push_back(static_cast<HWND>(lp));
                if (onListColor) onListColor(static_cast<HWND>(lp));
                return 0;
            }
            return std::nullopt;
        };
    }

    HWND make(DWORD style, Rect r = {20, 20, 170, 220})
    {
        combo = createWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | style, r.left, r.top, r.width(),
                               r.height(), parent, kId);
        return combo;
    }

    void fill(std::initializer_list<const char*> items)
    {
        for (const char* s : items) sendMessage(combo, CB_ADDSTRING, 0, str(s));
    }

    HWND dropDown() const
    {
        const auto open = openPopups();
        return open.empty() ? 0 : open.back();
    }

    Point buttonPoint() const
    {
        Rect c;
        getClientRect(combo, c);
        return {c.right - 5, c.bottom / 2};
    }

    HWND parent = 0;
    HWND combo = 0;
    std::vector<WORD> codes;
    std::vector<int> measured;
    std::vector<DRAWITEMSTRUCT> drawn;
    std::vector<HWND> colorAskers;
    std::function<void(HWND)> onListColor;
};

TEST_F(ComboTest, OpensBelowTheFieldAndAnOutsideClickCancels)
{
    make(CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    fill({"one", "two", "three"});
    sendMessage(combo, CB_SETCURSEL, 1);
    codes.clear();
    headless::click(combo, buttonPoint());
    pump();
    const HWND list = dropDown();
    ASSERT_NE(list, 0u);
    EXPECT_EQ(getClassName(list), "ComboLBox");
    EXPECT_EQ(sendMessage(combo, CB_GETDROPPEDSTATE), TRUE);
    EXPECT_EQ(codes, (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));
    EXPECT_EQ(getFocus(), combo);           // the keyboard stays with the combo box
    EXPECT_EQ(getActiveWindow(), parent);
    Rect field;
    Rect dropped;
    getWindowRect(combo, field);
    getWindowRect(list, dropped);
    EXPECT_EQ(dropped.top, field.bottom);
    EXPECT_EQ(dropped.left, field.left);
    EXPECT_EQ(dropped.width(), field.width());
    // Three items fit: the list is no taller than they are (plus its border).
    const int h = static_cast<int>(sendMessage(combo, CB_GETITEMHEIGHT, 0));
    EXPECT_EQ(dropped.height(), 3 * h + 2);

    // The pointer moving over the open list moves the selection; a press outside cancels it.
    codes.clear();
    headless::mouseMove(list, {5, 2 * h + 2});
    pump();
    EXPECT_EQ(sendMessage(combo, CB_GETCURSEL), 2);
    headless::click(parent, {300, 300});
    pump();
    EXPECT_FALSE(isWindowVisible(list));
    EXPECT_EQ(sendMessage(combo, CB_GETDROPPEDSTATE), FALSE);
    EXPECT_EQ(codes, (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_SELCHANGE, CBN_CLOSEUP}));
    EXPECT_EQ(sendMessage(combo, CB_GETCURSEL), 1);
}

TEST_F(ComboTest, KeysClosedAndOpen)
{
    make(CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    fill({"a", "b", "c", "d"});
    setFocus(combo);
    pump();
    struct Step {
        UINT vk;
        bool alt;
        LRESULT sel;
        bool open;
        std::vector<WORD> codes;
    } steps[] = {
        {VK_DOWN, false, 0, false, {CBN_SELCHANGE}},            // closed: keys move the selection
        {VK_DOWN, false, 1, false, {CBN_SELCHANGE}},
        {VK_F1 + 3, false, 1, true, {CBN_DROPDOWN}},            // F4 opens
        {VK_DOWN, false, 2, true, {CBN_SELCHANGE}},
        {VK_RETURN, false, 2, false, {CBN_SELENDOK, CBN_CLOSEUP}}, // Enter keeps
        {VK_DOWN, true, 2, true, {CBN_DROPDOWN}},               // Alt+Down opens
        {VK_END, false, 3, true, {CBN_SELCHANGE}},
        {VK_ESCAPE, false, 2, false, {CBN_SELENDCANCEL, CBN_SELCHANGE, CBN_CLOSEUP}}, // Escape restores
        {VK_HOME, false, 0, false, {CBN_SELCHANGE}},
        {VK_UP, false, 0, false, {}},                            // nothing above the first
    };
    for (const Step& s : steps) {
        codes.clear();
        if (s.alt) headless::keyDown(VK_MENU);
        headless::keyPress(s.vk);
        if (s.alt) headless::keyUp(VK_MENU);
        pump();
        SCOPED_TRACE(s.vk);
        EXPECT_EQ(sendMessage(combo, CB_GETCURSEL), s.sel);
        EXPECT_EQ(sendMessage(combo, CB_GETDROPPEDSTATE) != 0, s.open);
        EXPECT_EQ(codes, s.codes);
    }
    // A typed letter jumps to the next item starting with it.
    headless::typeText(U"c");
    pump();
    EXPECT_EQ(sendMessage(combo, CB_GETCURSEL), 2);
}

TEST_F(ComboTest, ChoosingWithTheMouseAndLosingTheFocus)
{
    make(CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    fill({"a", "b", "c"});
    const HWND other = child(parent, {300, 20, 350, 40});
    headless::click(combo, {10, 5}); // a drop-down list opens from its whole field
    pump();
    const HWND list = dropDown();
    ASSERT_NE(list, 0u);
    codes.clear();
    const int h = static_cast<int>(sendMessage(combo, CB_GETITEMHEIGHT, 0));
    headless::click(list, {5, h + 2});
    pump();
    EXPECT_EQ(codes, (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(sendMessage(combo, CB_GETCURSEL), 1);
    EXPECT_FALSE(isWindowVisible(list));
    char text[16] = {};
    EXPECT_EQ(getWindowText(combo), "b");
    EXPECT_EQ(sendMessage(combo, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(text)), 1);

    // Pressing on the field and releasing over an item picks it in one movement.
    advance(1000);
    codes.clear();
    headless::mouseDown(combo, {10, 5});
    headless::mouseMove(list, {5, 2 * h + 2});
    headless::mouseUp(list, {5, 2 * h + 2});
    pump();
    EXPECT_EQ(sendMessage(combo, CB_GETCURSEL), 2);
    EXPECT_EQ(sendMessage(combo, CB_GETDROPPEDSTATE), FALSE);

    // The focus leaving closes an open list as a cancel, before the combo box hears of the loss.
    sendMessage(combo, CB_SHOWDROPDOWN, TRUE);
    codes.clear();
    setFocus(other);
    EXPECT_EQ(codes, (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_KILLFOCUS}));
    EXPECT_FALSE(isWindowVisible(list));
}

TEST_F(ComboTest, HeightAskedForIsFieldPlusList)
{
    make(CBS_DROPDOWNLIST | CBS_HASSTRINGS, {20, 20, 170, 120});
    for (int i = 0; i < 30; ++i) sendMessage(combo, CB_ADDSTRING, 0, str("item"));
    Rect field;
    getWindowRect(combo, field);
    const int fieldH = field.height();
    EXPECT_LT(fieldH, 100);
    // The list takes the rest of the 100 pixels, in whole items.
    Rect drop;
    sendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    const int h = static_cast<int>(sendMessage(combo, CB_GETITEMHEIGHT, 0));
    EXPECT_EQ(drop.height(), (100 - fieldH - 2) / h * h + 2);
    // Making the window taller gives the list more room; the field stays as it is.
    moveWindow(combo, 20, 20, 150, 300, true);
    getWindowRect(combo, field);
    EXPECT_EQ(field.height(), fieldH);
    sendMessage(combo, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&drop));
    EXPECT_EQ(drop.height(), (300 - fieldH - 2) / h * h + 2);
    // The field's own height is item -1.
    EXPECT_EQ(sendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 30), CB_OKAY);
    EXPECT_EQ(sendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)), 30);
    getWindowRect(combo, field);
    EXPECT_EQ(field.height(), fieldH - (sendMessage(combo, CB_GETITEMHEIGHT, 0) - 30));
    EXPECT_EQ(sendMessage(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 0), CB_ERR);
}

TEST_F(ComboTest, OpensAboveWhenTheScreenBelowIsShort)
{
    const int screenH = getSystemMetrics(SM_CYSCREEN);
    moveWindow(parent, 50, screenH - 120, 400, 110, true);
    make(CBS_DROPDOWNLIST | CBS_HASSTRINGS, {20, 20, 170, 220});
    for (int i = 0; i < 10; ++i) sendMessage(combo, CB_ADDSTRING, 0, str("x"));
    sendMessage(combo, CB_SHOWDROPDOWN, TRUE);
    Rect field;
    Rect dropped;
    getWindowRect(combo, field);
    getWindowRect(dropDown(), dropped);
    EXPECT_EQ(dropped.bottom, field.top);
    // Moving the owner closes it.
    codes.clear();
    moveWindow(parent, 60, screenH - 120, 400, 110, true);
    EXPECT_EQ(sendMessage(combo, CB_GETDROPPEDSTATE), FALSE);
    EXPECT_EQ(codes, (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboTest, OwnerDrawnFieldAndListAskTheComboParent)
{
    make(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    // The field is measured as item -1, the fixed list items once.
    EXPECT_EQ(measured, (std::vector<int>{-1, 0}));
    fill({"a", "b"});
    sendMessage(combo, CB_SETCURSEL, 1);
    setFocus(combo);
    drawn.clear();
    updateWindow(parent);
    ASSERT_FALSE(drawn.empty());
    const DRAWITEMSTRUCT& f = drawn.back();
    EXPECT_EQ(f.CtlType, ODT_COMBOBOX);
    EXPECT_EQ(f.CtlID, kId);
    EXPECT_EQ(f.itemID, 1u);
    EXPECT_EQ(f.hwndItem, combo);
    EXPECT_TRUE(f.itemState & ODS_COMBOBOXEDIT);
    EXPECT_TRUE(f.itemState & ODS_FOCUS);

    // The open list draws its items in the combo box's name and asks its colours naming itself;
    // a size the parent gives it then stays while it is open.
    Size forced{0, 0};
    onListColor = [&](HWND list) {
        if (list == combo || forced.cx) return;
        Rect r;
        getWindowRect(list, r);
        forced = {r.width() + 30, 77};
        setWindowPos(list, 0, 0, 0, forced.cx, forced.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    };
    drawn.clear();
    sendMessage(combo, CB_SHOWDROPDOWN, TRUE);
    const HWND list = dropDown();
    updateWindow(list);
    EXPECT_NE(std::find(colorAskers.begin(), colorAskers.end(), list), colorAskers.end());
    bool listItem = false;
    for (const DRAWITEMSTRUCT& d : drawn)
        if (!(d.itemState & ODS_COMBOBOXEDIT) && d.hwndItem == combo && d.CtlType == ODT_COMBOBOX) listItem = true;
    EXPECT_TRUE(listItem);
    headless::keyPress(VK_DOWN);
    headless::keyPress(VK_UP);
    pump();
    Rect r;
    getWindowRect(list, r);
    EXPECT_EQ(r.size(), (Size{forced.cx, forced.cy}));
}

TEST_F(ComboTest, DropDownWithAnEditField)
{
    make(CBS_DROPDOWN | CBS_HASSTRINGS);
    fill({"alpha", "beta", "gamma"});
    const HWND edit = getWindow(combo, GW_CHILD);
    ASSERT_NE(edit, 0u);
    EXPECT_EQ(getClassName(edit), "EDIT");
    // The focus goes on to the field; the combo box still tells its parent once.
    codes.clear();
    setFocus(combo);
    pump();
    EXPECT_EQ(getFocus(), edit);
    EXPECT_EQ(codes, (std::vector<WORD>{CBN_SETFOCUS}));
    // Keys in the field that belong to the combo box reach it; a choice fills the field.
    codes.clear();
    headless::keyPress(VK_DOWN);
    pump();
    EXPECT_EQ(getWindowText(edit), "alpha");
    EXPECT_EQ(getWindowText(combo), "alpha");
    headless::keyPress(VK_F1 + 3);
    headless::keyPress(VK_DOWN);
    headless::keyPress(VK_RETURN);
    pump();
    EXPECT_EQ(codes, (std::vector<WORD>{CBN_SELCHANGE, CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    EXPECT_EQ(getWindowText(edit), "beta");
    // Typing edits the text and says so.
    codes.clear();
    headless::typeText(U"x");
    pump();
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_EDITCHANGE), codes.end());
    EXPECT_EQ(sendMessage(combo, WM_GETTEXTLENGTH), static_cast<LRESULT>(getWindowText(edit).size()));
    // The focus leaving the field leaves the combo box.
    codes.clear();
    setFocus(parent);
    EXPECT_EQ(codes, (std::vector<WORD>{CBN_KILLFOCUS}));
}

// The scroll style asked of the combo box is its drop-down's: the field has no bar beside it, and the
// list shows one only while its lines overflow, whether or not the style was asked for.
TEST_F(ComboTest, TheScrollBarBelongsToTheDropDown)
{
    struct Case {
        DWORD scroll;
        int items;
        bool listBar;
    } cases[] = {{WS_VSCROLL, 3, false}, {WS_VSCROLL, 30, true}, {0, 3, false}, {0, 30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << std::hex << c.scroll << ", items " << std::dec << c.items);
        combo = createWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS | c.scroll, 20, 20,
                               150, 200, parent, kId);
        ASSERT_NE(combo, 0u);
        for (int i = 0; i < c.items; ++i) sendMessage(combo, CB_ADDSTRING, 0, str("item"));
        EXPECT_EQ(getWindowLong(combo, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL | WS_HSCROLL), 0);
        Rect window;
        Rect client;
        getWindowRect(combo, window);
        getClientRect(combo, client);
        EXPECT_EQ(client.width(), window.width()) << "no bar beside the field";

        sendMessage(combo, CB_SHOWDROPDOWN, TRUE);
        const HWND list = dropDown();
        ASSERT_NE(list, 0u);
        EXPECT_EQ((getWindowLong(list, GWL_STYLE) & static_cast<LONG>(WS_VSCROLL)) != 0, c.listBar);
        getWindowRect(list, window);
        getClientRect(list, client);
        EXPECT_EQ(client.width(), window.width() - 2 - (c.listBar ? getSystemMetrics(SM_CXVSCROLL) : 0));
        sendMessage(combo, CB_SHOWDROPDOWN, FALSE);
        destroyWindow(combo);
    }
}

TEST_F(ComboTest, ListMessagesAndBadIndexes)
{
    make(CBS_DROPDOWNLIST | CBS_HASSTRINGS | CBS_SORT);
    fill({"pear", "Apple", "fig"});
    char text[16] = {};
    EXPECT_EQ(sendMessage(combo, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_EQ(std::string(text), "Apple");
    EXPECT_EQ(sendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), str("FI")), 1);
    EXPECT_EQ(sendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), str("p")), 2);
    EXPECT_EQ(getWindowText(combo), "pear");
    struct Case {
        UINT msg;
        WPARAM wp;
    } bad[] = {{CB_SETCURSEL, 3}, {CB_GETLBTEXTLEN, 5}, {CB_DELETESTRING, 3}, {CB_SETITEMDATA, 9}, {CB_GETITEMDATA, 4}};
    for (const Case& c : bad) {
        EXPECT_EQ(sendMessage(combo, c.msg, c.wp, 1), CB_ERR) << std::hex << c.msg;
        EXPECT_EQ(sendMessage(combo, CB_GETCURSEL), 2);
        EXPECT_EQ(sendMessage(combo, CB_GETCOUNT), 3);
    }
    EXPECT_EQ(sendMessage(combo, CB_DELETESTRING, 2), 2);
    EXPECT_EQ(sendMessage(combo, CB_GETCURSEL), CB_ERR);
    EXPECT_EQ(getWindowText(combo), "");
    sendMessage(combo, CB_RESETCONTENT);
    EXPECT_EQ(sendMessage(combo, CB_GETCOUNT), 0);
}

} // namespace
} // namespace uitest
