// The standard list box, headless: sort and find rules, bad indexes, owner-draw and notification
// order, keys and selection modes, style changes, integral height, colours and scrolling.

#include "../ui_fixture.h"

#include "platform/gfx/brush.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/scroll_bar.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace uitest {
namespace {

// Child-window id that make() gives every list; the hook below records notification codes without
// checking which id sent them.
constexpr UINT_PTR kId = 42;

// Gets an item's text in two steps: it asks for the byte length, then reads into a buffer one byte
// longer so LB_GETTEXT has room for its terminator, then trims back to the length.
std::string textOf(HWND lb, int i)
{
    const LRESULT n = sendMessage(lb, LB_GETTEXTLEN, static_cast<WPARAM>(i));
    // A negative length, as LB_ERR for a bad index, gives the marker "<err>" instead of a buffer
    // of negative size, so a failing compare prints something readable.
    if (n < 0) return "<err>";
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    sendMessage(lb, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<std::size_t>(n));
    return s;
}

// Passes a C string's address as the LPARAM of a text message; the string must outlive the send.
LPARAM str(const char* s)
{
    return reinterpret_cast<LPARAM>(s);
}

// What the parent heard of the list, in order.
struct Heard {
    UINT msg;
    UINT code;   // notification code, draw action or item id
    // Item index the list reports; it stays 0 for WM_COMMAND, which carries no item.
    UINT item;
    // Item state for WM_DRAWITEM; for WM_MEASUREITEM and WM_DELETEITEM it holds the item's data,
    // cut to UINT, so tests can see the data travel with the request.
    UINT state;
};

// Gives each list test a visible top-level parent whose hook answers the list's measure and colour
// requests and logs owner-draw and command traffic into `heard`, in arrival order.
class ListBoxTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        parent = topLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 400});
        // Only messages for the parent are looked at; the listed ones are recorded and answered,
        // and anything else returns std::nullopt from the hook.
        g_hook = [this](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            if (h != parent) return std::nullopt;
            if (msg == WM_MEASUREITEM) {
                auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
                // The measured item's id goes into both code and item, and its data into state,
                // which is how the variable-height test checks that item 1's data of 5 came with
                // its request.
                heard.push_back({msg, m->itemID, m->itemID, static_cast<UINT>(m->itemData)});
                // Height is measureHeight plus any nonzero item data: with the default 18, data 2,
                // 5 and 1 give rows of 20, 23 and 19, while string items carry no data and stay at
                // 18.
                m->itemHeight = measureHeight + (m->itemData ? static_cast<UINT>(m->itemData) : 0);
                return TRUE;
            }
            if (msg == WM_DRAWITEM) {
                const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
                heard.push_back({msg, d->itemAction, d->itemID, d->itemState});
                return TRUE;
            }
            if (msg == WM_DELETEITEM) {
                const auto* d = reinterpret_cast<const DELETEITEMSTRUCT*>(lp);
                heard.push_back({msg, 0, d->itemID, static_cast<UINT>(d->itemData)});
                return TRUE;
            }
            // Only commands with a control handle in lParam are logged, and only their
            // notification code (the high word of wParam) is kept.
            if (msg == WM_COMMAND && lp) {
                heard.push_back({msg, HIWORD(static_cast<DWORD>(wp)), 0, 0});
                return 0;
            }
            // The colour request is answered only once a test has set a brush; the asking window
            // is kept so the test can check that the list itself asked.
            if (msg == WM_CTLCOLORLISTBOX && colorBrush) {
                colorAsker = static_cast<HWND>(lp);
                return reinterpret_cast<LRESULT>(colorBrush);
            }
            return std::nullopt;
        };
    }

    // Creates a visible child list of the parent with id kId; the default rectangle is 150 wide
    // and 160 high.
    HWND make(DWORD style, Rect r = {10, 10, 160, 170})
    {
        return createWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.width(), r.height(), parent, kId);
    }

    // Adds the strings one by one in the order given, so a sorted list places each as it arrives
    // and ties keep that order.
    void fill(HWND lb, std::initializer_list<const char*> items)
    {
        for (const char* s : items) sendMessage(lb, LB_ADDSTRING, 0, str(s));
    }

    // Returns the recorded messages of one kind, keeping their order.
    std::vector<Heard> only(UINT msg) const
    {
        std::vector<Heard> out;
        for (const Heard& h : heard)
            if (h.msg == msg) out.push_back(h);
        return out;
    }

    HWND parent = 0;
    std::vector<Heard> heard;
    // Default owner-draw row height: it is why fixed rows lie 18 apart and why a click at y = 18 +
    // 5 lands on item 1.
    UINT measureHeight = 18;
    // Brush handed back for WM_CTLCOLORLISTBOX; it is not owned here and must outlive the window's
    // painting.
    const Brush* colorBrush = nullptr;
    HWND colorAsker = 0;
};

TEST_F(ListBoxTest, SortFoldsCaseKeepsInsertionOrderAndBracketsComeFirst)
{
    // Both sorting and string storage are asked for, so items compare by text.
    const HWND lb = make(LBS_SORT | LBS_HASSTRINGS);
    fill(lb, {"beta", "Alpha", "[dir]", "alpha", "Beta", "[..]", "a", "Zeta", "_x"});
    // Comparison folds case ("a" < "Alpha"), equal folded names keep insertion order ("Alpha"
    // before "alpha", "beta" before "Beta"), and "[" and "_" names come before letters.
    const std::vector<std::string> expected = {"[..]", "[dir]", "_x", "a", "Alpha", "alpha", "beta", "Beta", "Zeta"};
    ASSERT_EQ(sendMessage(lb, LB_GETCOUNT), static_cast<LRESULT>(expected.size()));
    for (int i = 0; i < static_cast<int>(expected.size()); ++i) EXPECT_EQ(textOf(lb, i), expected[static_cast<std::size_t>(i)]) << i;
    // LB_INSERTSTRING puts an item exactly where asked, even in a sorted list.
    EXPECT_EQ(sendMessage(lb, LB_INSERTSTRING, 0, str("zz")), 0);
    // "zz" would sort last, yet it sits at index 0 because insertion ignores LBS_SORT.
    EXPECT_EQ(textOf(lb, 0), "zz");
}

TEST_F(ListBoxTest, FindStartsAfterTheIndexAndWraps)
{
    const HWND lb = make(LBS_HASSTRINGS);
    fill(lb, {"apple", "Banana", "apricot", "berry", "Apple"});
    struct Case {
        int start;
        const char* text;
        UINT msg;
        LRESULT expected;
    } cases[] = {
        {-1, "AP", LB_FINDSTRING, 0},          // from the top, case folded
        {0, "ap", LB_FINDSTRING, 2},           // after the start index
        {2, "ap", LB_FINDSTRING, 4},
        {4, "ap", LB_FINDSTRING, 0},           // wraps round
        {1, "b", LB_FINDSTRING, 3},
        {3, "b", LB_FINDSTRING, 1},            // wraps past the end to the start itself
        {-1, "cherry", LB_FINDSTRING, LB_ERR},
        {-1, "", LB_FINDSTRING, 0},            // the empty prefix matches everything
        {99, "berry", LB_FINDSTRING, 3},       // a start beyond the list searches from the top
        {-1, "apple", LB_FINDSTRINGEXACT, 0},
        {0, "APPLE", LB_FINDSTRINGEXACT, 4},
        {-1, "appl", LB_FINDSTRINGEXACT, LB_ERR},
    };
    // Each case sends its start index as wParam; a start of -1 is cast to the all-ones WPARAM.
    for (const Case& c : cases)
        EXPECT_EQ(sendMessage(lb, c.msg, static_cast<WPARAM>(c.start), str(c.text)), c.expected) << c.start << " " << c.text;
    // LB_SELECTSTRING finds and selects.
    EXPECT_EQ(sendMessage(lb, LB_SELECTSTRING, 0, str("BER")), 3);
    // Starting after item 0, the folded prefix "BER" first matches "berry" at index 3, which also
    // becomes the selection.
    EXPECT_EQ(sendMessage(lb, LB_GETCURSEL), 3);
}

TEST_F(ListBoxTest, TextIsUtf8AndLengthsCountBytes)
{
    const HWND lb = make(LBS_HASSTRINGS);
    fill(lb, {"größe", "\xE2\x82\xAC 5"});
    // "größe" has five characters, two of them two bytes long, so the length is 7 bytes; the euro
    // sign is three bytes, so "€ 5" is 5.
    EXPECT_EQ(sendMessage(lb, LB_GETTEXTLEN, 0), 7);
    EXPECT_EQ(sendMessage(lb, LB_GETTEXTLEN, 1), 5);
    EXPECT_EQ(textOf(lb, 0), "größe");
    // A typed character that is not ASCII still finds its item.
    setFocus(lb);
    // The typed character is sent as the whole code point U+20AC in wParam, not as UTF-8 bytes;
    // item 1 starts with that character and becomes the selection.
    sendMessage(lb, WM_CHAR, U'\u20AC', 1);
    EXPECT_EQ(sendMessage(lb, LB_GETCURSEL), 1);
}

TEST_F(ListBoxTest, BadIndexesAnswerErrorAndChangeNothing)
{
    const HWND single = make(LBS_HASSTRINGS);
    fill(single, {"a", "b", "c"});
    // A known selection and a known item data value are set first, so each bad call below can be
    // shown to leave them untouched.
    sendMessage(single, LB_SETCURSEL, 1);
    sendMessage(single, LB_SETITEMDATA, 1, 77);
    struct Case {
        UINT msg;
        WPARAM wp;
        LPARAM lp;
    } cases[] = {
        {LB_DELETESTRING, 3, 0},   {LB_DELETESTRING, static_cast<WPARAM>(-1), 0},
        {LB_SETCURSEL, 3, 0},      {LB_GETTEXTLEN, 5, 0},
        {LB_SETITEMDATA, 3, 1},    {LB_GETITEMDATA, static_cast<WPARAM>(-2), 0},
        {LB_INSERTSTRING, 4, str("x")}, {LB_SETTOPINDEX, 3, 0},
        {LB_SETCARETINDEX, 9, 0},  {LB_GETSEL, 3, 0},
        {LB_SETSEL, TRUE, 0},      {LB_GETSELCOUNT, 0, 0}, // multiple-selection messages on a single list
    };
    // After every rejected call the count, the selection and item 1's data are checked again, so a
    // message that answers LB_ERR but still changes state is caught.
    for (const Case& c : cases) {
        EXPECT_EQ(sendMessage(single, c.msg, c.wp, c.lp), LB_ERR) << std::hex << c.msg;
        EXPECT_EQ(sendMessage(single, LB_GETCOUNT), 3);
        EXPECT_EQ(sendMessage(single, LB_GETCURSEL), 1);
        EXPECT_EQ(sendMessage(single, LB_GETITEMDATA, 1), 77);
    }
    Rect r;
    // Index 3 is one past the last of three items, so no rectangle is given.
    EXPECT_EQ(sendMessage(single, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)), LB_ERR);
    // -1 clears the selection and still answers LB_ERR, as the platform does.
    EXPECT_EQ(sendMessage(single, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
    EXPECT_EQ(sendMessage(single, LB_GETCURSEL), LB_ERR);
}

TEST_F(ListBoxTest, OwnerDrawMeasuresFixedOnceAndVariablePerInsertion)
{
    // LBS_NOINTEGRALHEIGHT keeps the window at its asked height, so rectangles depend only on the
    // row height.
    const HWND fixed = make(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT);
    fill(fixed, {"a", "b", "c"});
    // A fixed-height list asks its owner only once, whatever the number of items.
    ASSERT_EQ(only(WM_MEASUREITEM).size(), 1u);
    EXPECT_EQ(sendMessage(fixed, LB_GETITEMHEIGHT, 0), 18);
    Rect r;
    sendMessage(fixed, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    // With one shared height of 18, item 2 spans 2 * 18 = 36 to 54.
    EXPECT_EQ(r.top, 36);
    EXPECT_EQ(r.bottom, 54);

    heard.clear();
    const HWND variable = make(LBS_OWNERDRAWVARIABLE); // no strings: lParam is the item's data
    // Each data value passes through LB_ADDSTRING's lParam and is measured as it is added.
    for (LPARAM data : {2, 5, 1}) sendMessage(variable, LB_ADDSTRING, 0, data);
    const auto measured = only(WM_MEASUREITEM);
    ASSERT_EQ(measured.size(), 3u);
    for (UINT i = 0; i < 3; ++i) EXPECT_EQ(measured[i].item, i);
    EXPECT_EQ(measured[1].state, 5u); // the item's data travels with the measure request
    EXPECT_EQ(sendMessage(variable, LB_GETITEMHEIGHT, 1), 23);
    sendMessage(variable, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    // Item 0 is 18 + 2 = 20 high and item 1 is 18 + 5 = 23, so item 2 starts at 43.
    EXPECT_EQ(r.top, 20 + 23);
    EXPECT_EQ(sendMessage(variable, LB_GETITEMDATA, 1), 5);
    // Without string storage, the find compares item data: lParam 1 matches item 2, whose data is
    // 1.
    EXPECT_EQ(sendMessage(variable, LB_FINDSTRING, static_cast<WPARAM>(-1), 1), 2); // finds by data
}

TEST_F(ListBoxTest, UserSelectionDrawsThenNotifiesInOrder)
{
    const HWND lb = make(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT);
    fill(lb, {"a", "b", "c"});
    sendMessage(lb, LB_SETCURSEL, 0);
    setFocus(lb);
    // Pumping delivers the focus notice; the log is cleared afterwards so only the click's
    // messages remain.
    pump();
    ASSERT_FALSE(only(WM_COMMAND).empty());
    EXPECT_EQ(only(WM_COMMAND).back().code, LBN_SETFOCUS);
    heard.clear();
    // y = 23 falls in the second 18-pixel row, so the click moves the selection from item 0 to
    // item 1.
    headless::click(lb, {5, 18 + 5});
    pump();
    const std::vector<Heard> expected = {
        {WM_DRAWITEM, ODA_FOCUS, 0, ODS_SELECTED},           // the old caret loses its focus mark
        {WM_DRAWITEM, ODA_SELECT, 0, 0},                     // the old item is deselected
        {WM_DRAWITEM, ODA_SELECT, 1, ODS_SELECTED | ODS_FOCUS},
        {WM_DRAWITEM, ODA_FOCUS, 1, ODS_SELECTED | ODS_FOCUS},
        {WM_COMMAND, LBN_SELCHANGE, 0, 0},
    };
    // Measure and delete records are dropped here, so the expected sequence holds only draws and
    // commands.
    std::vector<Heard> got;
    for (const Heard& h : heard)
        if (h.msg == WM_DRAWITEM || h.msg == WM_COMMAND) got.push_back(h);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].msg, expected[i].msg) << i;
        EXPECT_EQ(got[i].code, expected[i].code) << i;
        EXPECT_EQ(got[i].item, expected[i].item) << i;
        // Only the selected and focus bits are compared; any other state bits the list sets are
        // ignored.
        EXPECT_EQ(got[i].state & (ODS_SELECTED | ODS_FOCUS), expected[i].state & (ODS_SELECTED | ODS_FOCUS)) << i;
    }
    // A double-click notifies once more; program changes never notify.
    heard.clear();
    // The clock is not advanced since the previous click, so this click on the same spot counts as
    // a double-click.
    headless::click(lb, {5, 18 + 5});
    pump();
    ASSERT_FALSE(only(WM_COMMAND).empty());
    EXPECT_EQ(only(WM_COMMAND).back().code, LBN_DBLCLK);
    heard.clear();
    // A selection set by message must not produce LBN_SELCHANGE even with LBS_NOTIFY set.
    sendMessage(lb, LB_SETCURSEL, 2);
    EXPECT_TRUE(only(WM_COMMAND).empty());
    // Focus leaving tells the owner even without LBS_NOTIFY's other messages.
    setFocus(parent);
    ASSERT_FALSE(only(WM_COMMAND).empty());
    EXPECT_EQ(only(WM_COMMAND).back().code, LBN_KILLFOCUS);
}

TEST_F(ListBoxTest, WithoutNotifyStyleNoSelectionNotices)
{
    const HWND lb = make(LBS_HASSTRINGS);
    fill(lb, {"a", "b"});
    setFocus(lb);
    heard.clear();
    // y = 3 hits item 0 and VK_DOWN then moves to item 1; other notices such as focus may still
    // arrive, so only LBN_SELCHANGE is checked for absence.
    headless::click(lb, {5, 3});
    keybdEvent(static_cast<BYTE>(VK_DOWN), 0, 0);
    pump();
    EXPECT_EQ(sendMessage(lb, LB_GETCURSEL), 1);
    for (const Heard& h : only(WM_COMMAND)) EXPECT_NE(h.code, LBN_SELCHANGE);
}

TEST_F(ListBoxTest, DeletedItemsAreHandedBackToTheOwner)
{
    // Owner-drawn without LBS_HASSTRINGS, so each item's lParam is kept as its data and handed
    // back on deletion.
    const HWND lb = make(LBS_OWNERDRAWFIXED);
    for (LPARAM data : {100, 200, 300}) sendMessage(lb, LB_ADDSTRING, 0, data);
    sendMessage(lb, LB_DELETESTRING, 1);
    auto deleted = only(WM_DELETEITEM);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0].item, 1u);
    EXPECT_EQ(deleted[0].state, 200u);
    heard.clear();
    // Destroying the list releases the two remaining items in index order, 100 then 300.
    destroyWindow(lb);
    deleted = only(WM_DELETEITEM);
    ASSERT_EQ(deleted.size(), 2u);
    EXPECT_EQ(deleted[0].state, 100u);
    EXPECT_EQ(deleted[1].state, 300u);
}

TEST_F(ListBoxTest, KeysMoveTheSelection)
{
    // Ten items of the system font; the list shows four whole ones.
    const HWND lb = make(LBS_HASSTRINGS | LBS_NOTIFY);
    fill(lb, {"ant", "bee", "cat", "cow", "dog", "eel", "elk", "fox", "gnu", "hen"});
    const int h = static_cast<int>(sendMessage(lb, LB_GETITEMHEIGHT, 0));
    // Shrinking the list to exactly four rows sets the page size the PgUp and PgDn steps below
    // depend on.
    moveWindow(lb, 10, 10, 150, 4 * h, true);
    setFocus(lb);
    pump();
    struct Step {
        UINT vk;      // 0: type `ch`
        char ch;
        LRESULT expected;
    } steps[] = {
        {VK_DOWN, 0, 0},  // nothing selected yet: the first item
        {VK_DOWN, 0, 1},  {VK_END, 0, 9},   {VK_DOWN, 0, 9},  {VK_HOME, 0, 0},  {VK_UP, 0, 0},
        {VK_NEXT, 0, 3},  {VK_NEXT, 0, 6},  {VK_PRIOR, 0, 3}, {VK_RIGHT, 0, 4}, {VK_LEFT, 0, 3},
        {0, 'c', 2},      // the next item starting with the letter, wrapping round
        {0, 'C', 3},      {0, 'c', 2},      {0, 'e', 5},      {0, 'z', 5},
    };
    for (const Step& s : steps) {
        // Typed characters go in as a single code point through text input, not as a key press.
        if (s.vk) headless::keyPress(s.vk);
        else headless::typeText(std::u32string(1, static_cast<char32_t>(s.ch)));
        // After each step the selection is read back; for example PgDn from 0 stops at 3, the last
        // of four visible rows, and 'c' from "cow" at 3 wraps to "cat" at 2, while 'z' matches
        // nothing and leaves 5.
        pump();
        EXPECT_EQ(sendMessage(lb, LB_GETCURSEL), s.expected) << s.vk << " " << s.ch;
    }
    // The selection is always scrolled into view.
    headless::keyPress(VK_END);
    pump();
    // End selects item 9; to show it as the last of four rows the top must be 9 - 3 = 6.
    EXPECT_EQ(sendMessage(lb, LB_GETTOPINDEX), 6);
}

TEST_F(ListBoxTest, MultipleAndExtendedSelection)
{
    const HWND multi = make(LBS_HASSTRINGS | LBS_MULTIPLESEL);
    fill(multi, {"a", "b", "c", "d"});
    const int h = static_cast<int>(sendMessage(multi, LB_GETITEMHEIGHT, 0));
    // In multiple-selection mode each click toggles its row, so rows 1 and 3 both end up selected.
    headless::click(multi, {5, h + 2});
    headless::click(multi, {5, 3 * h + 2});
    pump();
    EXPECT_EQ(sendMessage(multi, LB_GETSELCOUNT), 2);
    headless::click(multi, {5, h + 2}); // a second click takes it away again
    pump();
    EXPECT_EQ(sendMessage(multi, LB_GETSEL, 1), 0);
    // After the click on row 1 the caret is there; Down moves it to 2 without selecting, and Space
    // selects 2, leaving {2, 3}.
    headless::keyPress(VK_DOWN);
    headless::keyPress(VK_SPACE); // keys move the caret; Space toggles
    pump();
    EXPECT_EQ(sendMessage(multi, LB_GETCARETINDEX), 2);
    EXPECT_EQ(sendMessage(multi, LB_GETSEL, 2), 1);
    int items[4] = {};
    // The buffer gets the selected indexes in ascending order and the call returns how many it
    // wrote.
    EXPECT_EQ(sendMessage(multi, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(items)), 2);
    EXPECT_EQ(items[0], 2);
    EXPECT_EQ(items[1], 3);

    // Placed to the right of the first list so clicks reach the right window; the row height h
    // measured on the first list is reused here.
    const HWND ext = make(LBS_HASSTRINGS | LBS_EXTENDEDSEL, {200, 10, 350, 170});
    fill(ext, {"a", "b", "c", "d", "e"});
    // The click on row 1 selects it and sets the anchor that Shift+Down extends to rows 1 to 3.
    headless::click(ext, {5, h + 2});
    headless::keyDown(VK_SHIFT);
    headless::keyPress(VK_DOWN);
    headless::keyPress(VK_DOWN);
    headless::keyUp(VK_SHIFT);
    pump();
    EXPECT_EQ(sendMessage(ext, LB_GETSELCOUNT), 3); // b..d from the anchor
    headless::keyDown(VK_CONTROL);
    headless::click(ext, {5, 4 * h + 2});          // Ctrl adds one without losing the rest
    headless::keyUp(VK_CONTROL);
    pump();
    EXPECT_EQ(sendMessage(ext, LB_GETSELCOUNT), 4);
    headless::click(ext, {5, 2});                   // a plain click keeps only itself
    pump();
    EXPECT_EQ(sendMessage(ext, LB_GETSELCOUNT), 1);
    EXPECT_EQ(sendMessage(ext, LB_GETSEL, 0), 1);
    // Dragging stretches the range (a while later: not a double-click).
    advance(1000);
    headless::mouseDown(ext, {5, 2});
    headless::mouseMove(ext, {5, 2 * h + 2});
    headless::mouseUp(ext, {5, 2 * h + 2});
    pump();
    EXPECT_EQ(sendMessage(ext, LB_GETSELCOUNT), 3);
    // LB_SETCURSEL is refused on a list that allows more than one selection.
    EXPECT_EQ(sendMessage(ext, LB_SETCURSEL, 1), LB_ERR); // single-selection message
}

TEST_F(ListBoxTest, StyleChangeRereadsSelectionSortAndNotify)
{
    const HWND lb = make(LBS_HASSTRINGS);
    fill(lb, {"b", "c"});
    sendMessage(lb, LB_SETCURSEL, 1);
    // Three styles are added in a single style write, and each must take effect without recreating
    // the list.
    setWindowLong(lb, GWL_STYLE, getWindowLong(lb, GWL_STYLE) | static_cast<LONG>(LBS_MULTIPLESEL | LBS_SORT | LBS_NOTIFY));
    EXPECT_EQ(sendMessage(lb, LB_GETSELCOUNT), 1); // the current item stays selected
    EXPECT_EQ(sendMessage(lb, LB_GETSEL, 1), 1);
    sendMessage(lb, LB_ADDSTRING, 0, str("a"));
    EXPECT_EQ(textOf(lb, 0), "a"); // sorted from now on
    heard.clear();
    // y = 2 hits item 0, now "a", and with LBS_NOTIFY newly set the click must notify.
    headless::click(lb, {5, 2});
    pump();
    ASSERT_FALSE(only(WM_COMMAND).empty());
    EXPECT_EQ(only(WM_COMMAND).back().code, LBN_SELCHANGE);
}

TEST_F(ListBoxTest, IntegralHeightForFixedItemsOnly)
{
    // Rows are 20 high, so the asked heights below either fit whole rows or don't.
    measureHeight = 20;
    struct Case {
        DWORD style;
        int asked;
        int expectedClient;
    } cases[] = {
        {LBS_OWNERDRAWFIXED, 95, 80},
        {LBS_OWNERDRAWFIXED, 10, 20}, // at least one item
        {LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 95, 95},
        {LBS_OWNERDRAWVARIABLE, 95, 95},
    };
    for (const Case& c : cases) {
        // The window is asked for exactly c.asked pixels of height; integral height then trims it:
        // 95 becomes four rows (80), and 10 is raised to one row (20).
        const HWND lb = make(c.style, {10, 10, 110, 10 + c.asked});
        Rect r;
        getClientRect(lb, r);
        EXPECT_EQ(r.height(), c.expectedClient) << c.style << " " << c.asked;
        // Each list is destroyed before the next is made at the same place.
        destroyWindow(lb);
    }
    // With a border: the frame comes on top of the whole items.
    const HWND bordered = make(LBS_OWNERDRAWFIXED | WS_BORDER, {10, 10, 110, 105});
    Rect wr;
    Rect cr;
    getWindowRect(bordered, wr);
    getClientRect(bordered, cr);
    EXPECT_EQ(cr.height(), 80);
    // The frame adds 2 pixels to the window, above the 80-pixel client that holds four whole rows.
    EXPECT_EQ(wr.height(), 82);
}

TEST_F(ListBoxTest, ColoursComeFromTheParentAndSelectionIsHighlighted)
{
    const Brush red(0x0000FF);
    // The brush lives on this test's stack and outlives the painting checked below.
    colorBrush = &red;
    const HWND lb = make(LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, {10, 10, 110, 110});
    fill(lb, {"a", "b"});
    sendMessage(lb, LB_SETCURSEL, 1);
    // Painting the parent makes the list paint itself, which is when it asks its parent for a
    // brush.
    updateWindow(parent);
    EXPECT_EQ(colorAsker, lb);
    const int h = static_cast<int>(sendMessage(lb, LB_GETITEMHEIGHT, 0));
    const Surface s = headless::capture(lb);
    // Only the low 24 bits are compared, ignoring the pixel's top byte; row 95 lies well below the
    // two items, where the parent's brush fills.
    EXPECT_EQ(s.pixel(95, 95) & 0xFFFFFF, toPixel(0x0000FF) & 0xFFFFFF);         // below the items
    EXPECT_EQ(s.pixel(95, h + 1) & 0xFFFFFF, toPixel(0x800000) & 0xFFFFFF);      // the selected row
    EXPECT_EQ(s.pixel(95, 1) & 0xFFFFFF, toPixel(0x0000FF) & 0xFFFFFF);          // the other row
}

TEST_F(ListBoxTest, TabStopsMustGrowAndScrollingMovesItems)
{
    const HWND lb = make(LBS_HASSTRINGS | LBS_USETABSTOPS | WS_VSCROLL);
    // Stops must strictly increase: {16, 40, 80} is accepted and {40, 16} rejected.
    const int good[] = {16, 40, 80};
    const int bad[] = {40, 16};
    EXPECT_EQ(sendMessage(lb, LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(good)), TRUE);
    EXPECT_EQ(sendMessage(lb, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(bad)), FALSE);
    // A count of zero with no array is accepted and resets the stops.
    EXPECT_EQ(sendMessage(lb, LB_SETTABSTOPS, 0, 0), TRUE);
    for (int i = 0; i < 30; ++i) sendMessage(lb, LB_ADDSTRING, 0, str("x\ty"));
    const int h = static_cast<int>(sendMessage(lb, LB_GETITEMHEIGHT, 0));
    EXPECT_EQ(sendMessage(lb, LB_SETTOPINDEX, 5), LB_OKAY);
    EXPECT_EQ(sendMessage(lb, LB_GETTOPINDEX), 5);
    Rect r;
    sendMessage(lb, LB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&r));
    // With the top at 5, item 7 is the third visible row, so it starts at 2 * h.
    EXPECT_EQ(r.top, 2 * h);
    EXPECT_EQ(getScrollPos(lb, SB_VERT), 5);
    // The top stops where the last item sits at the bottom.
    sendMessage(lb, LB_SETTOPINDEX, 29);
    Rect client;
    getClientRect(lb, client);
    sendMessage(lb, LB_GETITEMRECT, 29, reinterpret_cast<LPARAM>(&r));
    // Top index 29 is not kept as asked: the last item must end inside the client area, and one
    // more row would not fit.
    EXPECT_LE(r.bottom, client.bottom);
    EXPECT_GT(r.bottom + h, client.bottom);
    // The wheel scrolls three lines a notch.
    sendMessage(lb, LB_SETTOPINDEX, 10);
    setFocus(lb);
    // One notch of -120 scrolls down three lines, moving the top from 10 to 13.
    headless::wheel({100, 100}, -120);
    pump();
    EXPECT_EQ(sendMessage(lb, LB_GETTOPINDEX), 13);
    sendMessage(lb, LB_SETHORIZONTALEXTENT, 500);
    EXPECT_EQ(sendMessage(lb, LB_GETHORIZONTALEXTENT), 500);
}

// A small folder: a.txt  B.dat  .hidden  ro.txt (read-only)  sub/  .hdir/
class ListBoxDirTest : public ListBoxTest {
protected:
    // Builds a fresh folder per test with two plain files, a dot-named file, a read-only file, and
    // two subfolders, one of them dot-named.
    void SetUp() override
    {
        ListBoxTest::SetUp();
        char pattern[] = "/tmp/qlbdir-XXXXXX";
        // mkdtemp fills in the X's of the buffer; if it fails, the assertion stops the test before
        // any path is used.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        for (const char* f : {"a.txt", "B.dat", ".hidden", "ro.txt"}) std::ofstream(dir + "/" + f) << "x";
        // Mode 0444 makes ro.txt read-only, which is what DDL_READONLY selects on.
        chmod((dir + "/ro.txt").c_str(), 0444);
        std::filesystem::create_directory(dir + "/sub");
        std::filesystem::create_directory(dir + "/.hdir");
    }
    void TearDown() override
    {
        // The whole folder is removed before the base fixture tears down.
        std::filesystem::remove_all(dir);
        ListBoxTest::TearDown();
    }
    std::string dir;
};

TEST_F(ListBoxDirTest, DirectoryListingMasks)
{
    const HWND lb = make(LBS_SORT | LBS_HASSTRINGS);
    using Items = std::vector<std::string>;
    struct Case {
        UINT mask;
        const char* pattern;
        Items expected;
    } cases[] = {
        {DDL_READWRITE, "*.*", {"a.txt", "B.dat", "ro.txt"}},
        {DDL_DIRECTORY, "*.*", {"[..]", "[sub]", "a.txt", "B.dat", "ro.txt"}},
        {DDL_DIRECTORY | DDL_EXCLUSIVE, "*.*", {"[..]", "[sub]"}},
        {DDL_READONLY | DDL_EXCLUSIVE, "*.*", {"ro.txt"}},
        {DDL_HIDDEN, "*.*", {".hidden", "a.txt", "B.dat", "ro.txt"}},
        {DDL_READWRITE, "*.txt", {"a.txt", "ro.txt"}},
    };
    for (const Case& c : cases) {
        // The list is emptied before each case so only that case's entries are compared.
        sendMessage(lb, LB_RESETCONTENT);
        const std::string spec = dir + "/" + c.pattern;
        // LB_DIR answers with an index inside the new list, checked below against the item count.
        const LRESULT last = sendMessage(lb, LB_DIR, c.mask, str(spec.c_str()));
        Items got;
        // Under LBS_SORT the results come back in the list's sort order, so "[..]" and "[sub]"
        // lead; ".hdir" appears in no case because DDL_HIDDEN is never combined with
        // DDL_DIRECTORY.
        for (int i = 0; i < sendMessage(lb, LB_GETCOUNT); ++i) got.push_back(textOf(lb, i));
        EXPECT_EQ(got, c.expected) << std::hex << c.mask << " " << c.pattern;
        EXPECT_GE(last, 0);
        EXPECT_LT(last, static_cast<LRESULT>(got.size()));
    }
    // Drives come as "[-c-]"; a root has no "[..]".
    sendMessage(lb, LB_RESETCONTENT);
    // Drives alone are asked for; the "c" drive entry must then sort first.
    EXPECT_GE(sendMessage(lb, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, str("*")), 0);
    EXPECT_EQ(sendMessage(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), str("[-c-]")), 0);
    sendMessage(lb, LB_RESETCONTENT);
    // Listing the root: it must give entries but no parent-folder entry.
    sendMessage(lb, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, str("/"));
    EXPECT_GT(sendMessage(lb, LB_GETCOUNT), 0);
    EXPECT_EQ(sendMessage(lb, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), str("[..]")), LB_ERR);
    // A folder that is not there adds nothing and says so.
    const LRESULT before = sendMessage(lb, LB_GETCOUNT);
    const std::string missing = dir + "/nowhere/*.*";
    // A pattern inside a missing folder answers LB_ERR and adds no items.
    EXPECT_EQ(sendMessage(lb, LB_DIR, DDL_DIRECTORY, str(missing.c_str())), LB_ERR);
    EXPECT_EQ(sendMessage(lb, LB_GETCOUNT), before);

    // The combo box lists through its list.
    const HWND combo = createWindowEx(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS | CBS_SORT, 200,
                                      10, 120, 200, parent, 9);
    const std::string spec = dir + "/*.*";
    // Only folders are asked for, so the combo's list holds "[..]" and "[sub]", hence the count of
    // 2.
    EXPECT_GE(sendMessage(combo, CB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, str(spec.c_str())), 0);
    EXPECT_EQ(sendMessage(combo, CB_GETCOUNT), 2);
}

} // namespace
} // namespace uitest
