// Menus: the item model, the bar in the frame, and menu mode driven by keys and the mouse.

#include "ui_fixture.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/menu.h"

using namespace plat;
using namespace uitest;

namespace {

using Menus = UiTest;

struct Bar {
    // bar is the menu bar; file and edit are its two drop-downs, and paste is the submenu inside
    // edit.
    HMENU bar, file, edit, paste;
};

// "&File": &New 101, &Open 102 (grey), separator, E&xit 103; "&Edit": &Undo 201, &Paste > &Special 211.
Bar makeBar()
{
    Bar b;
    b.bar = createMenu();
    b.file = createPopupMenu();
    appendMenu(b.file, MF_STRING, 101, "&New\tCtrl+N");
    appendMenu(b.file, MF_STRING | MF_GRAYED, 102, "&Open");
    appendMenu(b.file, MF_SEPARATOR, 0);
    appendMenu(b.file, MF_STRING, 103, "E&xit");
    b.edit = createPopupMenu();
    appendMenu(b.edit, MF_STRING, 201, "&Undo");
    b.paste = createPopupMenu();
    appendMenu(b.paste, MF_STRING, 211, "&Special");
    appendMenu(b.edit, MF_POPUP, b.paste, "&Paste");
    appendMenu(b.bar, MF_POPUP, b.file, "&File");
    appendMenu(b.bar, MF_POPUP, b.edit, "&Edit");
    return b;
}

// Collects the command ids of the WM_COMMANDs a window received, in log order, each id taken from
// the low word of wParam.
std::vector<int> commands(HWND hwnd)
{
    std::vector<int> out;
    for (const Rec& r : recordsOf(hwnd, WM_COMMAND)) out.push_back(LOWORD(static_cast<DWORD>(r.wParam)));
    return out;
}

// The modifier is held around the key, and processPendingMessages runs the queued input so menu
// mode has reacted before the caller checks.
void press(UINT vk, UINT modifier = 0)
{
    if (modifier) headless::keyDown(modifier);
    headless::keyPress(vk);
    if (modifier) headless::keyUp(modifier);
    processPendingMessages();
}

// Scans the top-level windows for a visible one of the drop-down class and returns the last match,
// or 0 when no drop-down is open.
HWND openDropDown()
{
    HWND found = 0;
    enumWindows([&](HWND h) {
        if (getClassName(h) == "#32768" && isWindowVisible(h)) found = h;
        return true;
    });
    return found;
}

} // namespace

TEST_F(Menus, ItemsAreAddedChangedAndTakenAway)
{
    const Bar b = makeBar();
    EXPECT_EQ(getMenuItemCount(b.file), 4);
    EXPECT_EQ(getMenuItemID(b.file, 3), 103u);
    // An item that opens a submenu reports -1 as its id.
    EXPECT_EQ(getMenuItemID(b.edit, 1), static_cast<UINT>(-1)) << "a submenu has no id";
    EXPECT_EQ(getSubMenu(b.bar, 1), b.edit);
    EXPECT_EQ(getMenuString(b.bar, 211, MF_BYCOMMAND), "&Special") << "found in a submenu";
    // For a submenu item the state is MF_POPUP plus the submenu's item count from bit 8 up. Edit
    // holds Undo and Paste, so the count part is 2 << 8.
    EXPECT_EQ(getMenuState(b.bar, 1, MF_BYPOSITION), MF_POPUP | (2u << 8)) << "a submenu's state counts its items";

    // enableMenuItem and checkMenuItem find the command through the bar's submenus and return its
    // previous state, or -1 when the command is not found.
    EXPECT_EQ(enableMenuItem(b.bar, 102, MF_ENABLED), static_cast<int>(MF_GRAYED));
    EXPECT_EQ(checkMenuItem(b.bar, 101, MF_CHECKED), 0);
    EXPECT_EQ(getMenuState(b.file, 101, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), MF_CHECKED);
    EXPECT_EQ(enableMenuItem(b.bar, 999, MF_GRAYED), -1);

    // Addressed by command, insertMenu places the new item before 103, so Save takes position 3
    // and Exit moves to 4.
    EXPECT_TRUE(insertMenu(b.file, 103, MF_STRING, 104, "&Save"));
    EXPECT_EQ(getMenuItemID(b.file, 3), 104u) << "inserted before the command named";
    EXPECT_TRUE(modifyMenu(b.file, 0, MF_BYPOSITION | MF_STRING, 105, "&Fresh"));
    EXPECT_EQ(getMenuItemID(b.file, 0), 105u);

    // removeMenu only detaches the item, while deleteMenu also destroys its submenu, which is why
    // paste is appended again before the delete.
    EXPECT_TRUE(removeMenu(b.edit, 1, MF_BYPOSITION));
    EXPECT_TRUE(isMenu(b.paste)) << "removing leaves the submenu";
    appendMenu(b.edit, MF_POPUP, b.paste, "&Paste");
    EXPECT_TRUE(deleteMenu(b.edit, 1, MF_BYPOSITION));
    EXPECT_FALSE(isMenu(b.paste)) << "deleting destroys it";

    // destroyMenu frees the submenus too, which leaves every handle in the Bar stale.
    EXPECT_TRUE(destroyMenu(b.bar));
    EXPECT_FALSE(isMenu(b.file)) << "submenus go with their menu";
    EXPECT_FALSE(appendMenu(b.bar, MF_STRING, 1, "x")) << "a stale handle";
    EXPECT_EQ(getMenuItemCount(b.bar), -1);
    const HMENU m = createPopupMenu();
    EXPECT_FALSE(appendMenu(m, MF_POPUP, 0x7777, "bad")) << "a submenu must be a menu";
    destroyMenu(m);
}

TEST_F(Menus, TheBarSitsInTheFrameAndAnswersHitTests)
{
    const HWND top = topLevel();
    Rect before;
    getClientRect(top, before);
    const Bar b = makeBar();
    ASSERT_TRUE(setMenu(top, b.bar));
    pump();
    Rect after;
    getClientRect(top, after);
    // Adding a bar shrinks the client area by exactly one bar height, SM_CYMENU.
    EXPECT_EQ(before.height() - after.height(), getSystemMetrics(SM_CYMENU));
    Point clientOrigin{0, 0};
    clientToScreen(top, clientOrigin);
    // Five pixels above the client origin lies on the bar.
    const Point onBar{clientOrigin.x + 10, clientOrigin.y - 5};
    EXPECT_EQ(sendMessage(top, WM_NCHITTEST, 0, MAKELPARAM(onBar.x, onBar.y)), HTMENU);
    Rect wr;
    getWindowRect(top, wr);
    const Surface s = headless::capture(top);
    int ink = 0;
    // Counts the pixels along that row, over 60 pixels from the client's left edge in window
    // coordinates, whose colour differs from the menu colour. Any count above zero means the
    // captions were drawn.
    for (int x = 0; x < 60; ++x) ink += fromPixel(s.pixel(onBar.x - wr.left - 10 + x, onBar.y - wr.top)) != sysColor(COLOR_MENU);
    EXPECT_GT(ink, 0) << "the item captions are drawn";
    EXPECT_FALSE(setMenu(child(top, {0, 0, 10, 10}), b.bar)) << "child windows have no bar";
    setMenu(top, 0);
    getClientRect(top, after);
    // Removing the bar returns the client area to its original size.
    EXPECT_EQ(after, before);
    destroyMenu(b.bar);
}

TEST_F(Menus, KeysWalkTheBarAndChoose)
{
    const HWND top = topLevel();
    const Bar b = makeBar();
    setMenu(top, b.bar);
    pump();
    g_log.clear();

    // One key walk: the keys are pressed in order, each with an optional modifier held, and
    // commands lists the ids expected.
    struct Case {
        const char* what;
        std::vector<std::pair<UINT, UINT>> keys; // key, modifier
        std::vector<int> commands;
    } cases[] = {
        {"Alt, Down, Down past the separator, Enter", {{VK_MENU, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, {103}},
        {"F10, Right, Down, Enter", {{VK_F1 + 9, 0}, {VK_RIGHT, 0}, {VK_DOWN, 0}, {VK_RETURN, 0}}, {201}},
        {"Alt+E then a mnemonic", {{'E', VK_MENU}, {'U', 0}}, {201}},
        {"into a submenu with Right", {{'E', VK_MENU}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_RETURN, 0}}, {211}},
        {"Left out of a submenu", {{'E', VK_MENU}, {VK_DOWN, 0}, {VK_RIGHT, 0}, {VK_LEFT, 0}, {VK_UP, 0}, {VK_RETURN, 0}}, {201}},
        {"a grey item does nothing", {{'F', VK_MENU}, {VK_DOWN, 0}, {VK_RETURN, 0}, {VK_ESCAPE, 0}, {VK_ESCAPE, 0}}, {}},
        {"Left from the Edit drop-down opens File", {{'E', VK_MENU}, {VK_LEFT, 0}, {'X', 0}}, {103}},
    };
    // Each case must end menu mode and close every drop-down, which the checks below confirm, so
    // the next case starts from an idle bar.
    for (const Case& c : cases) {
        g_log.clear();
        for (auto [key, mod] : c.keys) press(key, mod);
        EXPECT_EQ(commands(top), c.commands) << c.what;
        EXPECT_EQ(menuModeOwner(), 0u) << c.what << ": menu mode is over";
        EXPECT_EQ(openDropDown(), 0u) << c.what;
    }

    // The owner hears the walk: entering, each drop-down, each highlight, and the end.
    g_log.clear();
    // Alt+F enters menu mode and opens File.
    press('F', VK_MENU);
    press(VK_ESCAPE);
    EXPECT_EQ(menuModeOwner(), top) << "Escape closes one level: the bar stays selected";
    press(VK_ESCAPE);
    EXPECT_EQ(menuModeOwner(), 0u);
    const std::vector<UINT> seq = messagesOf(top, {WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT});
    // Entering menu mode sends WM_INITMENU, then a highlight, then WM_INITMENUPOPUP for File.
    EXPECT_TRUE(inOrder(seq, {WM_INITMENU, WM_MENUSELECT, WM_INITMENUPOPUP}));
    const std::vector<Rec> init = recordsOf(top, WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].wParam, b.file);
    const std::vector<Rec> selects = recordsOf(top, WM_MENUSELECT);
    // The final WM_MENUSELECT, with 0 in the low word, 0xFFFF in the high word and lParam 0,
    // reports that the menu has closed.
    EXPECT_EQ(selects.back().wParam, MAKELONG(0, 0xFFFF));
    EXPECT_EQ(selects.back().lParam, 0);
    destroyMenu(b.bar);
}

TEST_F(Menus, UnknownMnemonicsAskTheOwner)
{
    const HWND top = topLevel();
    const Bar b = makeBar();
    setMenu(top, b.bar);
    pump();
    std::vector<std::pair<WPARAM, LPARAM>> asked;
    g_hook = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> std::optional<LRESULT> {
        if (h == top && m == WM_MENUCHAR) {
            asked.emplace_back(w, l);
            // MAKELONG(3, MNC_EXECUTE) picks position 3 in File and executes it as if the user had
            // chosen it.
            return MAKELONG(3, MNC_EXECUTE); // the fourth item: Exit
        }
        return std::nullopt;
    };
    press('F', VK_MENU);
    g_log.clear();
    // 'Q' matches no mnemonic in File, so the owner is asked.
    press('Q');
    ASSERT_EQ(asked.size(), 1u);
    // The wParam holds the lower-case character in the low word and MF_POPUP in the high word
    // because the open menu is a drop-down, and lParam is that drop-down.
    EXPECT_EQ(asked[0].first, MAKELONG('q', MF_POPUP));
    EXPECT_EQ(asked[0].second, static_cast<LPARAM>(b.file));
    EXPECT_EQ(commands(top), std::vector<int>{103});
    destroyMenu(b.bar);
}

TEST_F(Menus, SystemMenusSendSystemCommands)
{
    const HWND top = topLevel();
    const HWND kid = child(top, {10, 10, 200, 150}, WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU);
    setFocus(kid);
    pump();
    // With false, getSystemMenu returns the same handle on every call.
    const HMENU sys = getSystemMenu(top, false);
    ASSERT_TRUE(sys);
    EXPECT_EQ(getSystemMenu(top, false), sys) << "one copy per window";
    EXPECT_NE(getSystemMenu(kid, false), sys);
    EXPECT_EQ(getMenuString(getSystemMenu(kid, false), SC_CLOSE, MF_BYCOMMAND), "&Close\tCtrl+F4");

    g_log.clear();
    // Alt+Space opens the top-level window's system menu even though the focus is in kid, as the
    // SC_MAXIMIZE that then reaches top shows.
    press(VK_SPACE, VK_MENU);
    ASSERT_TRUE(openDropDown());
    EXPECT_EQ(getMenuState(sys, SC_RESTORE, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED) << "a normal window cannot be restored";
    press('X'); // Maximize
    const std::vector<Rec> top1 = recordsOf(top, WM_SYSCOMMAND);
    ASSERT_FALSE(top1.empty());
    EXPECT_EQ(top1.back().wParam, SC_MAXIMIZE);
    EXPECT_TRUE(isZoomed(top));

    g_log.clear();
    setFocus(kid);
    // Alt+minus opens the focused child's own system menu, and 'C' picks Close, which destroys
    // only kid.
    press(VK_OEM_MINUS, VK_MENU);
    ASSERT_TRUE(openDropDown()) << "Alt+- opens the child's own system menu";
    press('C');
    const std::vector<Rec> kidCommands = recordsOf(kid, WM_SYSCOMMAND);
    ASSERT_FALSE(kidCommands.empty());
    EXPECT_EQ(kidCommands.back().wParam, SC_CLOSE);
    EXPECT_FALSE(isWindow(kid));
    EXPECT_TRUE(isWindow(top));
}

TEST_F(Menus, TheMouseOpensAndChooses)
{
    const HWND top = topLevel();
    const Bar b = makeBar();
    setMenu(top, b.bar);
    pump();
    Point origin{0, 0};
    clientToScreen(top, origin);
    // This point lies 12 pixels right of the client origin and half a bar height above it, inside
    // the File caption.
    const Point file{origin.x + 12, origin.y - getSystemMetrics(SM_CYMENU) / 2};

    headless::click(file);
    pump();
    HWND drop = openDropDown();
    ASSERT_TRUE(drop);
    Rect dr;
    getWindowRect(drop, dr);
    // The drop-down's top may sit at most 2 pixels above the client origin, that is, about level
    // with the bar's bottom edge.
    EXPECT_GE(dr.top, origin.y - 2) << "the drop-down opens below the bar";
    g_log.clear();
    headless::click({dr.left + 20, dr.top + 3 + 17 / 2}); // the first row: New
    pump();
    EXPECT_EQ(commands(top), std::vector<int>{101});
    EXPECT_EQ(openDropDown(), 0u);

    headless::click(file);
    pump();
    ASSERT_TRUE(openDropDown());
    g_log.clear();
    // Moving 40 pixels along the same row reaches Edit while File is still open.
    headless::mouseMove({file.x + 40, file.y}); // along the bar onto "Edit"
    pump();
    const std::vector<Rec> opened = recordsOf(top, WM_INITMENUPOPUP);
    ASSERT_EQ(opened.size(), 1u) << "moving along the bar opens the item under the pointer";
    EXPECT_EQ(opened[0].wParam, b.edit);
    // A click away from both the bar and the drop-down cancels menu mode without sending a
    // command.
    headless::click({origin.x + 300, origin.y + 150}); // outside
    pump();
    EXPECT_EQ(openDropDown(), 0u);
    EXPECT_TRUE(commands(top).empty());
    EXPECT_EQ(menuModeOwner(), 0u);
    destroyMenu(b.bar);
}

TEST_F(Menus, TrackedPopupsPostTheirChoice)
{
    const HWND top = topLevel();
    const HMENU m = createPopupMenu();
    appendMenu(m, MF_STRING, 7, "&Seven");
    // trackPopupMenu returns at once with menu mode still running for top, so the keys pressed
    // afterwards drive the popup.
    ASSERT_TRUE(trackPopupMenu(m, TPM_LEFTALIGN, 200, 200, top));
    EXPECT_EQ(menuModeOwner(), top);
    g_log.clear();
    // Down highlights Seven, and Enter chooses it, which reaches top as WM_COMMAND 7.
    press(VK_DOWN);
    press(VK_RETURN);
    EXPECT_EQ(commands(top), std::vector<int>{7});
    destroyMenu(m);
    // Once m is destroyed, tracking it fails.
    EXPECT_FALSE(trackPopupMenu(m, 0, 0, 0, top));
}
