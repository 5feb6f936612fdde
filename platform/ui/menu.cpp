// Menus: the handle table and item model, menu bars in frames, system menus, and menu mode (the
// keyboard and mouse state machine with its drop-down windows).

#include "platform/ui/menu.h"

#include "platform/gfx/syscolor.h"
#include "platform/gfx/text.h"
#include "platform/ui/controls/control_common.h"
#include "platform/ui/frame_painter.h"
#include "platform/ui/internal.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/metrics.h"
#include "platform/ui/popup.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

namespace plat {

using namespace ui;

namespace {

// One entry of a menu. flags holds the MF_* state bits, except MF_BYPOSITION and MF_HILITE, which
// makeItem strips. Exactly one of id and sub is meaningful: sub is set when MF_POPUP is on, and id
// otherwise. Separators keep empty text.
struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    HMENU sub = 0;
    std::string text;
};

// The menu a handle stands for. popup is true for menus made by createPopupMenu; items are kept in
// display order, and every lookup by position indexes this vector.
struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

// Process-wide menu state. menus owns every live Menu. bars maps a top-level window to its menu
// bar, and systemMenus maps a window to its lazily built system menu. barChildren maps a bar to
// the maximised child whose boxes it is showing.
struct MenuTable {
    std::map<HMENU, std::unique_ptr<Menu>> menus;
    // Handles are handed out by incrementing this value and are never reused, so a destroyed
    // handle stays unknown to menuOf rather than naming a later menu.
    HMENU next = 0x00010001; // never 0
    std::unordered_map<HWND, HMENU> bars;
    std::unordered_map<HWND, HMENU> systemMenus;
    std::unordered_map<HMENU, HWND> barChildren; // a bar showing a maximised MDI child's boxes
};

MenuTable& table()
{
    static MenuTable t;
    return t;
}

// Every other function resolves handles through this lookup. A null result is how a destroyed or
// unknown handle is detected.
Menu* menuOf(HMENU h)
{
    auto it = table().menus.find(h);
    return it == table().menus.end() ? nullptr : it->second.get();
}

HMENU newMenu(bool popup)
{
    MenuTable& t = table();
    const HMENU h = t.next++;
    auto m = std::make_unique<Menu>();
    m->popup = popup;
    t.menus[h] = std::move(m);
    return h;
}

// The index of the item `item` names: a position, or the first item with that command id (submenus
// searched too; `owner` receives the menu that holds it).
int findItem(HMENU menu, UINT item, UINT flags, HMENU& owner)
{
    Menu* m = menuOf(menu);
    if (!m) return -1;
    if (flags & MF_BYPOSITION) {
        owner = menu;
        // item is unsigned, so a position past the end, however large, fails this test.
        return item < m->items.size() ? static_cast<int>(item) : -1;
    }
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        // Submenu and separator entries never match an id, because their id field is not a
        // command.
        if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
            owner = menu;
            return static_cast<int>(i);
        }
    }
    for (const MenuItem& it : m->items)
        if (it.flags & MF_POPUP)
            if (int r = findItem(it.sub, item, flags, owner); r >= 0) return r;
    return -1;
}

MenuItem makeItem(UINT flags, UINT_PTR idOrSub, std::string_view text)
{
    MenuItem it;
    // MF_BYPOSITION only says how a call locates an item, and MF_HILITE is added only inside
    // notifySelect. Neither is stored as item state.
    it.flags = flags & ~(MF_BYPOSITION | MF_HILITE);
    if (flags & MF_POPUP) it.sub = static_cast<HMENU>(idOrSub);
    else it.id = idOrSub;
    if (!(flags & MF_SEPARATOR)) it.text = std::string(text);
    return it;
}

bool validItem(UINT flags, UINT_PTR idOrSub)
{
    // A submenu item has to reference a live menu handle. Command items are accepted with any id.
    if (!(flags & MF_POPUP)) return true;
    Menu* sub = menuOf(static_cast<HMENU>(idOrSub));
    return sub != nullptr;
}

void refreshBarsShowing(HMENU menu)
{
    // Only windows whose bar is this exact handle get repainted. Changing a submenu that is not
    // currently open does not redraw the bar.
    for (const auto& [hwnd, bar] : table().bars)
        if (bar == menu) drawMenuBar(hwnd);
}

const Font& menuFont() { return controls::defaultControlFont(); }

// ---- Geometry ---------------------------------------------------------------------------------

constexpr int kBarPad = 6;      // on each side of a bar item's text
constexpr int kRowHeight = 17;
constexpr int kSeparatorHeight = 8;
constexpr int kCheckColumn = 18;
constexpr int kBorder = 3;

// Builds a compatible DC for each call and measures the text with the & prefixes stripped, so
// "&File" is measured as "File". Empty text measures 0.
int textWidth(std::string_view s)
{
    if (s.empty()) return 0;
    Dc dc = Dc::createCompatible();
    dc.selectObject(menuFont());
    return dc.getTextExtent(controls::withoutPrefixes(s)).cx;
}

// A child's boxes on the bar (MF_SYSMENU items) are small squares; MF_HELP items sit at the right.
int barItemWidth(const MenuItem& it)
{
    if (it.flags & MF_SYSMENU) return getSystemMetrics(SM_CXMENUSIZE);
    // A separator on the bar takes up only kBarPad pixels of space and is never drawn.
    return (it.flags & MF_SEPARATOR) ? kBarPad : textWidth(it.text) + 2 * kBarPad;
}

std::vector<Rect> barItemRects(const Menu& m, const Rect& bar)
{
    std::vector<Rect> out;
    int x = bar.left;
    int right = bar.right;
    for (const MenuItem& it : m.items)
        if (it.flags & MF_HELP) right -= barItemWidth(it);
    for (const MenuItem& it : m.items) {
        const int w = barItemWidth(it);
        if (it.flags & MF_HELP) {
            out.push_back({right, bar.top, right + w, bar.bottom});
            right += w;
        } else {
            out.push_back({x, bar.top, x + w, bar.bottom});
            x += w;
        }
    }
    return out;
}

// Rows start below the top border and stack downward, with 8 pixels for a separator and 17 for any
// other item. paintPopup and popupItemAt both use this layout, so drawing and hit-testing always
// agree.
std::vector<Rect> popupItemRects(const Menu& m, int width)
{
    std::vector<Rect> out;
    int y = kBorder;
    for (const MenuItem& it : m.items) {
        const int h = (it.flags & MF_SEPARATOR) ? kSeparatorHeight : kRowHeight;
        out.push_back({kBorder, y, width - kBorder, y + h});
        y += h;
    }
    return out;
}

// Width is the two borders, a check column on each side, the widest label, and the widest shortcut
// plus a 16-pixel gap. For example, labels of 80 and shortcuts of 40 give 6+36+80+56 = 178. Height
// for three rows and one separator is 6+51+8 = 65. An empty menu is clamped to 60 by 14.
Size popupSize(const Menu& m)
{
    int label = 0, shortcut = 0, height = 2 * kBorder;
    for (const MenuItem& it : m.items) {
        height += (it.flags & MF_SEPARATOR) ? kSeparatorHeight : kRowHeight;
        const std::size_t tab = it.text.find('\t');
        label = std::max(label, textWidth(std::string_view(it.text).substr(0, tab)));
        if (tab != std::string::npos) shortcut = std::max(shortcut, textWidth(std::string_view(it.text).substr(tab + 1)));
    }
    const int width = 2 * kBorder + 2 * kCheckColumn + label + (shortcut ? shortcut + 16 : 0);
    return {std::max(width, 60), std::max(height, 2 * kBorder + kRowHeight / 2)};
}

// ---- Menu mode ------------------------------------------------------------------------------

struct Level {
    HMENU menu = 0;
    HWND window = 0;
    int item = -1;
};

// Menu-mode state, shared by the key, mouse and drop-down handlers. levels is a stack whose back
// is the deepest open drop-down. barItem is -1 until a bar item is selected.
struct Mode {
    bool active = false;
    HWND owner = 0;     // gets the menu messages
    HMENU bar = 0;      // the bar being walked (0 for a system or tracked menu alone)
    int barItem = -1;
    bool system = false; // the open chain is a system menu
    HWND commandTarget = 0; // where system commands go when not to the owner (a maximised child)
    std::vector<Level> levels;
    // Set only while closeTopLevel closes a drop-down itself, so that the popup's onClose does not
    // tear down the whole mode.
    bool closing = false;
};

Mode& mode()
{
    static Mode m;
    return m;
}

bool selectable(const MenuItem& it) { return !(it.flags & MF_SEPARATOR); }
bool enabled(const MenuItem& it) { return !(it.flags & (MF_GRAYED | MF_DISABLED)); }

// Sends WM_MENUSELECT to the owner. The low word carries the command id, or the item's position
// for a submenu item. The high word carries the item's flags plus MF_HILITE. MF_SYSMENU is added
// for a system chain but cleared for bar items, because inPopup is false there.
void notifySelect(HMENU menu, int index, bool inPopup)
{
    Mode& md = mode();
    Menu* m = menuOf(menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const MenuItem& it = m->items[static_cast<std::size_t>(index)];
    UINT flags = (it.flags & ~MF_POPUP) | MF_HILITE;
    WORD idOrPos = static_cast<WORD>(it.id);
    if (it.flags & MF_POPUP) {
        flags |= MF_POPUP;
        idOrPos = static_cast<WORD>(index);
    }
    if (md.system) flags |= MF_SYSMENU;
    if (!inPopup) flags &= ~MF_SYSMENU;
    sendMessage(md.owner, WM_MENUSELECT, MAKELONG(idOrPos, static_cast<WORD>(flags)), static_cast<LPARAM>(menu));
}

void repaintBar()
{
    Mode& md = mode();
    // Repaints the non-client area of the owner's top-level window, where the bar is drawn. There
    // is nothing to do when no bar is being walked.
    if (md.bar && md.owner) {
        HWND top = getAncestorTopLevel(md.owner);
        if (Window* w = state().find(top)) paintNonClient(*w);
    }
}

LRESULT popupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

void ensurePopupClass()
{
    // The static initialiser registers the drop-down class once, on first use. CS_SAVEBITS and the
    // COLOR_MENU background apply to every drop-down window.
    static const bool done = [] {
        WNDCLASS wc;
        wc.style = CS_SAVEBITS;
        wc.lpfnWndProc = &popupProc;
        wc.hCursor = loadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = ClassBackground::systemColor(COLOR_MENU);
        wc.lpszClassName = "#32768";
        return registerClass(wc) != 0;
    }();
    (void)done;
}

void exitMenuMode();

// Enables the system menu's items for the window's state, as the platform does before showing it.
void updateSystemMenu(HWND hwnd, HMENU sys)
{
    const DWORD style = static_cast<DWORD>(getWindowLong(hwnd, GWL_STYLE));
    const bool minimised = style & WS_MINIMIZE, maximised = style & WS_MAXIMIZE;
    auto set = [&](UINT id, bool on) { enableMenuItem(sys, id, on ? MF_ENABLED : MF_GRAYED); };
    set(SC_RESTORE, minimised || maximised);
    set(SC_MOVE, !maximised);
    set(SC_SIZE, !minimised && !maximised && (style & WS_THICKFRAME));
    set(SC_MINIMIZE, !minimised && (style & WS_MINIMIZEBOX));
    set(SC_MAXIMIZE, !maximised && (style & WS_MAXIMIZEBOX));
}

void openLevel(HMENU menu, const Rect& anchor, int parentItem)
{
    Mode& md = mode();
    Menu* m = menuOf(menu);
    if (!m) return;
    // The state is refreshed only for the first level of the owner's own system menu. A maximised
    // child's menu is refreshed for the child in selectBarItem instead.
    if (md.system && md.levels.empty() && !md.commandTarget) updateSystemMenu(md.owner, menu);
    // The low word carries the parent item's index, with -1 clamped to 0. The high word is 1 for a
    // system menu.
    sendMessage(md.owner, WM_INITMENUPOPUP, static_cast<WPARAM>(menu), MAKELONG(static_cast<WORD>(std::max(parentItem, 0)), md.system ? 1 : 0));
    if (!mode().active || !(m = menuOf(menu))) return;
    ensurePopupClass();
    const HWND top = getAncestorTopLevel(md.owner);
    const Size size = popupSize(*m);
    const HWND popup = createWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "#32768", "", WS_POPUP, 0, 0, size.cx, size.cy, top);
    if (!popup) return;
    md.levels.push_back({menu, popup, -1});
    PopupOptions options;
    options.keeper = md.owner;
    options.anchor = anchor;
    options.size = size;
    // If a drop-down closes for any reason other than its own destruction, while closeTopLevel is
    // not running, the whole menu mode ends.
    options.onClose = [](HWND, PopupCloseReason reason) {
        if (reason != PopupCloseReason::Destroyed && !mode().closing) exitMenuMode();
    };
    openPopup(popup, options);
}

void closeTopLevel()
{
    Mode& md = mode();
    if (md.levels.empty()) return;
    const Level l = md.levels.back();
    md.levels.pop_back();
    md.closing = true;
    closePopup(l.window);
    destroyWindow(l.window);
    md.closing = false;
}

Rect screenBarRect(HWND owner);

// Maps a bar item to screen coordinates, to anchor its drop-down. An index outside the bar yields
// an empty rectangle.
Rect barItemScreenRect(int index)
{
    Mode& md = mode();
    Menu* m = menuOf(md.bar);
    if (!m) return {};
    const Rect bar = screenBarRect(getAncestorTopLevel(md.owner));
    const std::vector<Rect> rects = barItemRects(*m, bar);
    return index >= 0 && index < static_cast<int>(rects.size()) ? rects[static_cast<std::size_t>(index)] : Rect{};
}

void selectBarItem(int index, bool open)
{
    Mode& md = mode();
    Menu* m = menuOf(md.bar);
    if (!m || m->items.empty()) return;
    while (!md.levels.empty()) closeTopLevel();
    md.barItem = index;
    // The item is copied because the messages sent below may change the menu.
    const MenuItem item = m->items[static_cast<std::size_t>(index)];
    // A maximised child's boxes act for the child.
    const auto child = table().barChildren.find(md.bar);
    md.system = (item.flags & MF_SYSMENU) != 0;
    // System commands from a bar that shows a maximised child's boxes are redirected to that
    // child, while other items go to the owner as usual.
    md.commandTarget = md.system && child != table().barChildren.end() ? child->second : 0;
    repaintBar();
    notifySelect(md.bar, index, false);
    // The owner's WM_MENUSELECT handler may have destroyed the bar, so the handle is checked
    // again.
    if (!open || !menuOf(md.bar)) return;
    if (!enabled(item) || (item.flags & MF_SEPARATOR)) return;
    if (item.flags & MF_POPUP) {
        if (md.system && md.commandTarget) updateSystemMenu(md.commandTarget, item.sub);
        // The drop-down is anchored to the item's rectangle on the bar. The bar is repainted
        // afterwards so the item shows as sunken now that a level is open.
        openLevel(item.sub, barItemScreenRect(index), index);
        repaintBar();
        return;
    }
    // A command right on the bar.
    const HWND owner = md.owner;
    const HWND target = md.commandTarget;
    const bool system = md.system;
    // Menu mode ends before the command is posted, which means the target handles it after the
    // menu is gone.
    exitMenuMode();
    if (system) postMessage(target ? target : owner, WM_SYSCOMMAND, item.id, 0);
    else postMessage(owner, WM_COMMAND, MAKELONG(static_cast<WORD>(item.id), 0), 0);
}

void highlight(Level& l, int index);
int step(const Menu& m, int from, int stepBy);

// Opens a bar item's drop-down from the keyboard, its first item highlighted.
void openBarItem(int index)
{
    Mode& md = mode();
    selectBarItem(index, true);
    if (!md.levels.empty())
        if (Menu* m = menuOf(md.levels.back().menu)) highlight(md.levels.back(), step(*m, -1, 1));
}

void highlight(Level& l, int index)
{
    // When the row is already highlighted, there is no repaint and no second WM_MENUSELECT.
    if (l.item == index) return;
    l.item = index;
    invalidateRect(l.window, nullptr, false);
    notifySelect(l.menu, index, true);
}

// The next selectable item from `from` in direction `step`, wrapping.
int step(const Menu& m, int from, int stepBy)
{
    const int n = static_cast<int>(m.items.size());
    if (n == 0) return -1;
    int i = from;
    for (int k = 0; k < n; ++k) {
        i = ((i + stepBy) % n + n) % n;
        if (from < 0 && stepBy > 0 && k == 0) i = 0;
        if (selectable(m.items[static_cast<std::size_t>(i)])) return i;
    }
    return -1;
}

void choose(int index);

void openSubmenu(int index)
{
    Mode& md = mode();
    if (md.levels.empty()) return;
    Level& l = md.levels.back();
    Menu* m = menuOf(l.menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    const MenuItem& it = m->items[static_cast<std::size_t>(index)];
    if (!(it.flags & MF_POPUP) || !enabled(it)) return;
    Rect wr;
    getWindowRect(l.window, wr);
    const std::vector<Rect> rows = popupItemRects(*m, wr.width());
    const Rect row = rows[static_cast<std::size_t>(index)].offset(wr.left, wr.top);
    // The anchor is a zero-size point at the row's right edge, pulled back by the border, so the
    // submenu's first row lines up with the parent row.
    openLevel(it.sub, {row.right - kBorder, row.top - kBorder, row.right - kBorder, row.top - kBorder}, index);
    if (!md.levels.empty()) {
        Menu* sub = menuOf(md.levels.back().menu);
        if (sub) highlight(md.levels.back(), step(*sub, -1, 1));
    }
}

void choose(int index)
{
    Mode& md = mode();
    if (md.levels.empty()) return;
    Menu* m = menuOf(md.levels.back().menu);
    if (!m || index < 0 || index >= static_cast<int>(m->items.size())) return;
    // This copy outlives exitMenuMode, which clears the mode, and any later change the owner makes
    // to the menu.
    const MenuItem it = m->items[static_cast<std::size_t>(index)];
    if (!selectable(it) || !enabled(it)) return;
    if (it.flags & MF_POPUP) {
        highlight(md.levels.back(), index);
        openSubmenu(index);
        return;
    }
    const HWND owner = md.owner;
    const bool system = md.system;
    const HWND target = md.commandTarget ? md.commandTarget : owner;
    exitMenuMode();
    // Posted, as the platform does: the menu is gone before the command runs.
    if (system) postMessage(target, WM_SYSCOMMAND, it.id, 0);
    else postMessage(owner, WM_COMMAND, MAKELONG(static_cast<WORD>(it.id), 0), 0);
}

void enterMenuMode(HWND owner, HMENU bar, bool system, HMENU initMenu)
{
    Mode& md = mode();
    if (md.active) exitMenuMode();
    md = {};
    md.active = true;
    md.owner = owner;
    md.bar = bar;
    md.system = system;
    sendMessage(owner, WM_ENTERMENULOOP, FALSE, 0);
    sendMessage(owner, WM_INITMENU, static_cast<WPARAM>(initMenu), 0);
}

void exitMenuMode()
{
    Mode& md = mode();
    if (!md.active) return;
    while (!md.levels.empty()) closeTopLevel();
    const HWND owner = md.owner;
    const bool hadBar = md.bar != 0;
    md.active = false;
    if (hadBar) {
        if (Window* w = state().find(getAncestorTopLevel(owner))) paintNonClient(*w);
    }
    md = {};
    if (isWindow(owner)) {
        // A high word of 0xFFFF with a null menu tells the owner that the menu has closed. Both
        // messages are skipped if the owner has already been destroyed.
        sendMessage(owner, WM_MENUSELECT, MAKELONG(0, 0xFFFF), 0);
        sendMessage(owner, WM_EXITMENULOOP, FALSE, 0);
    }
}

// Opens the system menu of hwnd under its system box (or at the window's top-left).
void openSystemMenu(HWND hwnd)
{
    const HMENU sys = getSystemMenu(hwnd, false);
    if (!sys) return;
    enterMenuMode(hwnd, 0, true, sys);
    Rect anchor;
    getWindowRect(hwnd, anchor);
    if (Window* w = state().find(hwnd)) {
        const CaptionButtons b = captionLayout(*w);
        const Rect wr = screenRect(*w);
        anchor = b.sysMenu.isEmpty() ? Rect{wr.left, wr.top, wr.left, wr.top} : b.sysMenu.offset(wr.left, wr.top);
    }
    openLevel(sys, anchor, 0);
    Mode& md = mode();
    if (!md.levels.empty())
        if (Menu* m = menuOf(sys)) highlight(md.levels.back(), step(*m, -1, 1));
}

void mnemonicKey(char32_t ch)
{
    Mode& md = mode();
    const HMENU menu = md.levels.empty() ? md.bar : md.levels.back().menu;
    Menu* m = menuOf(menu);
    if (!m || ch >= 0x80) return;
    const char want = static_cast<char>(std::tolower(static_cast<int>(ch)));
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        if (controls::mnemonicOf(m->items[i].text) != want) continue;
        // A mnemonic on the bar opens that item. In a drop-down it highlights the item and chooses
        // it, which opens it if it is a submenu.
        if (md.levels.empty()) openBarItem(static_cast<int>(i));
        else {
            highlight(md.levels.back(), static_cast<int>(i));
            choose(static_cast<int>(i));
        }
        return;
    }
    // When nothing matches, the owner is asked through WM_MENUCHAR. The character is in the low
    // word and MF_POPUP is in the high word when a drop-down is open. The reply's high word
    // chooses close, execute or select, and its low word gives the item index.
    const LRESULT r = sendMessage(md.owner, WM_MENUCHAR, MAKELONG(static_cast<WORD>(ch), md.levels.empty() ? 0 : MF_POPUP),
                                  static_cast<LPARAM>(menu));
    // The owner may have ended menu mode while handling WM_MENUCHAR.
    if (!mode().active) return;
    const int index = LOWORD(static_cast<DWORD>(r));
    switch (HIWORD(static_cast<DWORD>(r))) {
    case MNC_CLOSE: exitMenuMode(); break;
    case MNC_EXECUTE:
        if (md.levels.empty()) openBarItem(index);
        else choose(index);
        break;
    case MNC_SELECT:
        if (md.levels.empty()) selectBarItem(index, false);
        else highlight(md.levels.back(), index);
        break;
    default: break;
    }
}

// Wraps around the bar. For example, with three items, moving left from item 0 goes to item 2. If
// a drop-down was open, the new item opens too; otherwise it is only selected.
void moveAcrossBar(int direction)
{
    Mode& md = mode();
    Menu* bar = menuOf(md.bar);
    if (!bar || bar->items.empty()) return;
    const bool wasOpen = !md.levels.empty();
    const int n = static_cast<int>(bar->items.size());
    const int next = ((md.barItem + direction) % n + n) % n;
    if (wasOpen) openBarItem(next);
    else selectBarItem(next, false);
}

void menuKeyDown(UINT vk)
{
    Mode& md = mode();
    switch (vk) {
    // Alt or VK_F1 + 9 ends menu mode at once, whatever levels are open.
    case VK_MENU: case VK_F1 + 9: exitMenuMode(); return;
    case VK_ESCAPE:
        // Escape closes one level at a time. Closing the last drop-down of a bar leaves its item
        // selected on the bar, while a system or tracked menu with no bar exits.
        if (md.levels.empty()) exitMenuMode();
        else {
            closeTopLevel();
            if (md.levels.empty() && !md.bar) exitMenuMode();
            else repaintBar();
        }
        return;
    case VK_LEFT:
        // Left closes a submenu. At the first level it moves to the previous bar item instead, and
        // for a menu without a bar it does nothing.
        if (md.levels.size() > 1) closeTopLevel();
        else if (md.bar) moveAcrossBar(-1);
        return;
    case VK_RIGHT:
        if (!md.levels.empty()) {
            Level& l = md.levels.back();
            Menu* m = menuOf(l.menu);
            // Right opens the highlighted item when it is a submenu, and otherwise moves to the
            // next bar item.
            if (m && l.item >= 0 && (m->items[static_cast<std::size_t>(l.item)].flags & MF_POPUP)) {
                openSubmenu(l.item);
                return;
            }
        }
        if (md.bar) moveAcrossBar(1);
        return;
    case VK_UP:
    case VK_DOWN:
        // With only the bar selected, either arrow opens the selected item's drop-down.
        if (md.levels.empty()) {
            if (md.bar && md.barItem >= 0) openBarItem(md.barItem);
            return;
        }
        if (Menu* m = menuOf(md.levels.back().menu)) highlight(md.levels.back(), step(*m, md.levels.back().item, vk == VK_UP ? -1 : 1));
        return;
    case VK_RETURN:
        // On the bar, Return acts like Down. In a drop-down it chooses the highlighted row, and
        // nothing happens while no row is highlighted.
        if (md.levels.empty()) menuKeyDown(VK_DOWN);
        else choose(md.levels.back().item);
        return;
    default: return;
    }
}

// ---- The drop-down window -------------------------------------------------------------------

Level* levelOf(HWND popup)
{
    for (Level& l : mode().levels)
        if (l.window == popup) return &l;
    return nullptr;
}

void paintPopup(HWND hwnd, WindowDc& dc)
{
    Level* l = levelOf(hwnd);
    Menu* m = l ? menuOf(l->menu) : nullptr;
    Rect client;
    getClientRect(hwnd, client);
    Dc& d = dc.dc();
    d.fillRect(client, Brush(sysColor(COLOR_MENU)));
    FramePainter::raisedEdge(dc, client);
    if (!m) return;
    auto font = d.select(menuFont());
    d.setBkMode(TRANSPARENT);
    const std::vector<Rect> rows = popupItemRects(*m, client.width());
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        const Rect r = rows[i];
        if (it.flags & MF_SEPARATOR) {
            // A separator is drawn as a shadow line with a highlight line just below it,
            // vertically centred in its 8-pixel row.
            const int y = r.top + r.height() / 2 - 1;
            d.fillRect({r.left + 1, y, r.right - 1, y + 1}, Brush(sysColor(COLOR_BTNSHADOW)));
            d.fillRect({r.left + 1, y + 1, r.right - 1, y + 2}, Brush(sysColor(COLOR_BTNHIGHLIGHT)));
            continue;
        }
        const bool hot = l->item == static_cast<int>(i);
        if (hot) d.fillRect(r, Brush(sysColor(COLOR_HIGHLIGHT)));
        const COLORREF text = !enabled(it) ? sysColor(COLOR_GRAYTEXT) : hot ? sysColor(COLOR_HIGHLIGHTTEXT) : sysColor(COLOR_MENUTEXT);
        d.setTextColor(text);
        const std::size_t tab = it.text.find('\t');
        // The label is inset by the check column on both sides. The shortcut text after the tab is
        // right-aligned in the same rectangle, and DT_NOPREFIX shows any & in it literally.
        Rect label{r.left + kCheckColumn, r.top, r.right - kCheckColumn, r.bottom};
        d.drawText(std::string_view(it.text).substr(0, tab), label, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (tab != std::string::npos)
            d.drawText(std::string_view(it.text).substr(tab + 1), label, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (it.flags & MF_CHECKED) {
            // A small tick in the check column.
            const int x = r.left + 5, y = r.top + r.height() / 2;
            // The tick is drawn as two three-step diagonals, each a stack of one-pixel-wide bars,
            // in the row's text colour.
            for (int k = 0; k < 3; ++k) {
                d.fillRect({x + k, y - 1 + k, x + k + 1, y + 2 + k}, Brush(text));
                d.fillRect({x + 3 + k, y + 1 - k, x + 4 + k, y + 4 - k}, Brush(text));
            }
        }
        if (it.flags & MF_POPUP)
            FramePainter::arrowGlyph(dc, {r.right - kCheckColumn, r.top, r.right, r.bottom}, FramePainter::Arrow::Right, text);
    }
}

int popupItemAt(HWND hwnd, Point p)
{
    Level* l = levelOf(hwnd);
    Menu* m = l ? menuOf(l->menu) : nullptr;
    if (!m) return -1;
    Rect client;
    getClientRect(hwnd, client);
    const std::vector<Rect> rows = popupItemRects(*m, client.width());
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].contains(p) && selectable(m->items[i])) return static_cast<int>(i);
    return -1;
}

LRESULT popupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // Clicking a drop-down must not activate it, so the owner keeps its activation.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    // paintPopup fills the whole client area, so no separate erase is needed.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        beginPaint(hwnd, ps);
        paintPopup(hwnd, ps.hdc);
        endPaint(hwnd, ps);
        return 0;
    }
    case WM_MOUSEMOVE: {
        const int i = popupItemAt(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        Level* l = levelOf(hwnd);
        if (!l || i < 0 || i == l->item) return 0;
        // Moving over a parent menu closes the submenus below it.
        while (!mode().levels.empty() && mode().levels.back().window != hwnd) closeTopLevel();
        if ((l = levelOf(hwnd))) highlight(*l, i);
        return 0;
    }
    case WM_LBUTTONUP: {
        const int i = popupItemAt(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        if (i < 0 || !levelOf(hwnd)) return 0;
        while (!mode().levels.empty() && mode().levels.back().window != hwnd) closeTopLevel();
        if (Level* l = levelOf(hwnd)) highlight(*l, i);
        // Releasing the button over a row chooses it, so a command runs only on button-up.
        choose(i);
        return 0;
    }
    default: return defWindowProc(hwnd, msg, wParam, lParam);
    }
}

Rect screenBarRect(HWND top)
{
    Window* w = state().find(top);
    if (!w) return {};
    const Rect bar = menuBarRect(*w);
    const Rect wr = screenRect(*w);
    return bar.offset(wr.left, wr.top);
}

HMENU makeSystemMenu(HWND hwnd)
{
    const HMENU m = createPopupMenu();
    // Child windows, such as MDI children, get Ctrl+F4 on their Close item and an extra "Next"
    // item. Top-level windows show Alt+F4.
    const bool child = (getWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(WS_CHILD)) != 0;
    appendMenu(m, MF_STRING, SC_RESTORE, "&Restore");
    appendMenu(m, MF_STRING, SC_MOVE, "&Move");
    appendMenu(m, MF_STRING, SC_SIZE, "&Size");
    appendMenu(m, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    appendMenu(m, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    appendMenu(m, MF_SEPARATOR, 0);
    appendMenu(m, MF_STRING | MF_DEFAULT, SC_CLOSE, child ? "&Close\tCtrl+F4" : "&Close\tAlt+F4");
    if (child) {
        appendMenu(m, MF_SEPARATOR, 0);
        appendMenu(m, MF_STRING, SC_NEXTWINDOW, "Nex&t\tCtrl+F6");
    }
    return m;
}

} // namespace

// ---- Hooks for the frame, the keyboard and window life --------------------------------------------

namespace ui {

int menuBarHeight(HWND hwnd)
{
    auto it = table().bars.find(hwnd);
    return it != table().bars.end() && menuOf(it->second) ? getSystemMetrics(SM_CYMENU) : 0;
}

Rect menuBarRect(const Window& w)
{
    const int h = menuBarHeight(w.hwnd);
    if (!h) return {};
    const int fx = frameWidth(w.style, w.exStyle, false);
    const int fy = frameWidth(w.style, w.exStyle, true);
    const CaptionButtons b = captionLayout(w);
    // The bar sits one pixel below the caption, or right under the top frame when there is no
    // caption, and spans the space between the side frames.
    const int top = b.caption.isEmpty() ? fy : b.caption.bottom + 1;
    return {fx, top, w.rect.width() - fx, top + h};
}

void paintMenuBar(Window& w, WindowDc& dc)
{
    const Rect bar = menuBarRect(w);
    if (bar.isEmpty()) return;
    // menuBarRect is empty unless the window has a bar with a live menu, so this [] finds an
    // existing entry.
    Menu* m = menuOf(table().bars[w.hwnd]);
    if (!m) return;
    Dc& d = dc.dc();
    d.fillRect(bar, Brush(sysColor(COLOR_MENU)));
    auto font = d.select(menuFont());
    d.setBkMode(TRANSPARENT);
    const Mode& md = mode();
    // Highlights are drawn only when menu mode is walking this window's own bar.
    const bool walking = md.active && md.bar == table().bars[w.hwnd];
    const std::vector<Rect> rects = barItemRects(*m, bar);
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.flags & MF_SEPARATOR) continue;
        Rect r = rects[i];
        if (it.flags & MF_SYSMENU) {
            // A maximised child's box: a small raised square with its glyph.
            const Rect box = r.inflated(-1, -2);
            FramePainter::buttonFace(dc, box, walking && md.barItem == static_cast<int>(i));
            const COLORREF ink = sysColor(COLOR_BTNTEXT);
            const int cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
            // Each child box draws its glyph according to its command id. Any other id is drawn as
            // the system-box bar.
            switch (it.id) {
            case SC_MINIMIZE: d.fillRect({cx - 3, cy + 2, cx + 3, cy + 4}, Brush(ink)); break;
            case SC_RESTORE:
                d.frameRect({cx - 4, cy - 1, cx + 2, cy + 5}, Brush(ink));
                d.frameRect({cx - 2, cy - 4, cx + 4, cy + 2}, Brush(ink));
                break;
            case SC_CLOSE:
                for (int k = -3; k <= 3; ++k) {
                    d.fillRect({cx + k, cy + k, cx + k + 1, cy + k + 1}, Brush(ink));
                    d.fillRect({cx + k, cy - k, cx + k + 1, cy - k + 1}, Brush(ink));
                }
                break;
            default: d.fillRect({cx - 4, cy - 1, cx + 4, cy + 1}, Brush(ink)); break; // the system box
            }
            continue;
        }
        if (walking && md.barItem == static_cast<int>(i)) {
            // A selected item is raised while it is only selected and sunken while its drop-down
            // is open.
            if (md.levels.empty()) FramePainter::raisedEdge(dc, r);
            else FramePainter::sunkenEdge(dc, r);
        }
        d.setTextColor(enabled(it) ? sysColor(COLOR_MENUTEXT) : sysColor(COLOR_GRAYTEXT));
        d.drawText(it.text, r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
}

bool menuModeMessage(const MSG& msg)
{
    Mode& md = mode();
    if (!md.active) return false;
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: menuKeyDown(static_cast<UINT>(msg.wParam)); return true;
    case WM_KEYUP:
    case WM_SYSKEYUP: return true;
    case WM_CHAR:
    case WM_SYSCHAR:
        if (msg.wParam > ' ') mnemonicKey(static_cast<char32_t>(msg.wParam));
        return true;
    default: return false;
    }
}

bool menuKeyCommand(HWND hwnd, LPARAM key)
{
    if (key == ' ') {
        // Alt+Space: the top-level window's system menu.
        if (getWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(WS_SYSMENU)) openSystemMenu(hwnd);
        return true;
    }
    if (key == '-') {
        // Alt+-: the system menu of the child window that has one (an MDI child).
        if (getWindowLong(hwnd, GWL_STYLE) & static_cast<LONG>(WS_SYSMENU)) openSystemMenu(hwnd);
        return true;
    }
    const HMENU bar = getMenu(hwnd);
    if (!bar) return false;
    enterMenuMode(hwnd, bar, false, bar);
    if (key == 0) {
        // A bare Alt selects the first bar item without opening it.
        selectBarItem(0, false);
        return true;
    }
    mnemonicKey(static_cast<char32_t>(key));
    if (mode().active && mode().barItem < 0) exitMenuMode(); // nothing matched on the bar
    return true;
}

void menuMouseOnBar(HWND hwnd, Point screen)
{
    const HMENU bar = getMenu(hwnd);
    Menu* m = menuOf(bar);
    if (!m) return;
    const std::vector<Rect> rects = barItemRects(*m, screenBarRect(hwnd));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        if (!rects[i].contains(screen) || !selectable(m->items[i])) continue;
        enterMenuMode(hwnd, bar, false, bar);
        selectBarItem(static_cast<int>(i), true);
        return;
    }
}

void menuMouseOnSystemBox(HWND hwnd) { openSystemMenu(hwnd); }

void menuMouseMoveOnBar(HWND hwnd, Point screen)
{
    // With a drop-down open, moving along the bar opens the item under the pointer instead.
    Mode& md = mode();
    // Acts only while a drop-down from this window's own bar is open.
    if (!md.active || md.levels.empty() || !md.bar || md.bar != getMenu(hwnd)) return;
    Menu* m = menuOf(md.bar);
    if (!m) return;
    const std::vector<Rect> rects = barItemRects(*m, screenBarRect(hwnd));
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(screen) && selectable(m->items[i]) && static_cast<int>(i) != md.barItem) {
            selectBarItem(static_cast<int>(i), true);
            return;
        }
}

void setMenuBarChild(HMENU bar, HWND child)
{
    if (child) table().barChildren[bar] = child;
    else table().barChildren.erase(bar);
}

void menuWindowGone(HWND hwnd)
{
    MenuTable& t = table();
    for (auto it = t.barChildren.begin(); it != t.barChildren.end();)
        it = it->second == hwnd ? t.barChildren.erase(it) : std::next(it);
    if (mode().active && (mode().owner == hwnd || getAncestorTopLevel(mode().owner) == hwnd)) exitMenuMode();
    t.bars.erase(hwnd);
    if (auto it = t.systemMenus.find(hwnd); it != t.systemMenus.end()) {
        const HMENU sys = it->second;
        t.systemMenus.erase(it);
        destroyMenu(sys);
    }
}

} // namespace ui

// ---- Public API -----------------------------------------------------------------------------

HMENU createMenu() { return newMenu(false); }
HMENU createPopupMenu() { return newMenu(true); }

bool destroyMenu(HMENU menu)
{
    MenuTable& t = table();
    auto it = t.menus.find(menu);
    if (it == t.menus.end()) return false;
    std::unique_ptr<Menu> m = std::move(it->second);
    t.menus.erase(it);
    for (const MenuItem& item : m->items)
        if (item.flags & MF_POPUP) destroyMenu(item.sub);
    for (auto b = t.bars.begin(); b != t.bars.end();) {
        if (b->second == menu) {
            const HWND h = b->first;
            b = t.bars.erase(b);
            setWindowPos(h, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        } else {
            ++b;
        }
    }
    return true;
}

bool isMenu(HMENU menu) { return menuOf(menu) != nullptr; }

bool appendMenu(HMENU menu, UINT flags, UINT_PTR idOrSub, std::string_view text)
{
    Menu* m = menuOf(menu);
    // Rejects a submenu handle that is not a live menu, and a submenu that is the menu itself.
    if (!m || !validItem(flags, idOrSub) || static_cast<HMENU>(idOrSub) == menu) return false;
    m->items.push_back(makeItem(flags, idOrSub, text));
    refreshBarsShowing(menu);
    return true;
}

bool insertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSub, std::string_view text)
{
    Menu* m = menuOf(menu);
    if (!m || !validItem(flags, idOrSub)) return false;
    HMENU owner = menu;
    int at = static_cast<int>(m->items.size());
    if (flags & MF_BYPOSITION) {
        if (position < m->items.size()) at = static_cast<int>(position);
    } else {
        at = findItem(menu, position, flags, owner);
        if (at < 0) {
            owner = menu;
            at = static_cast<int>(m->items.size());
        }
    }
    Menu* target = menuOf(owner);
    target->items.insert(target->items.begin() + at, makeItem(flags, idOrSub, text));
    refreshBarsShowing(menu);
    return true;
}

bool modifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSub, std::string_view text)
{
    HMENU owner = 0;
    const int at = findItem(menu, position, flags, owner);
    if (at < 0 || !validItem(flags, idOrSub)) return false;
    MenuItem& it = menuOf(owner)->items[static_cast<std::size_t>(at)];
    if ((it.flags & MF_POPUP) && !((flags & MF_POPUP) && static_cast<HMENU>(idOrSub) == it.sub)) destroyMenu(it.sub);
    menuOf(owner)->items[static_cast<std::size_t>(at)] = makeItem(flags, idOrSub, text);
    refreshBarsShowing(menu);
    return true;
}

bool removeMenu(HMENU menu, UINT position, UINT flags)
{
    HMENU owner = 0;
    const int at = findItem(menu, position, flags, owner);
    if (at < 0) return false;
    auto& items = menuOf(owner)->items;
    items.erase(items.begin() + at);
    refreshBarsShowing(menu);
    return true;
}

bool deleteMenu(HMENU menu, UINT position, UINT flags)
{
    HMENU owner = 0;
    const int at = findItem(menu, position, flags, owner);
    if (at < 0) return false;
    const MenuItem it = menuOf(owner)->items[static_cast<std::size_t>(at)];
    removeMenu(owner, static_cast<UINT>(at), MF_BYPOSITION);
    if (it.flags & MF_POPUP) destroyMenu(it.sub);
    refreshBarsShowing(menu);
    return true;
}

int enableMenuItem(HMENU menu, UINT item, UINT enable)
{
    HMENU owner = 0;
    const int at = findItem(menu, item, enable, owner);
    if (at < 0) return -1;
    MenuItem& it = menuOf(owner)->items[static_cast<std::size_t>(at)];
    const int previous = static_cast<int>(it.flags & (MF_GRAYED | MF_DISABLED));
    it.flags = (it.flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
    refreshBarsShowing(menu);
    return previous;
}

int checkMenuItem(HMENU menu, UINT item, UINT check)
{
    HMENU owner = 0;
    const int at = findItem(menu, item, check, owner);
    if (at < 0) return -1;
    MenuItem& it = menuOf(owner)->items[static_cast<std::size_t>(at)];
    const int previous = static_cast<int>(it.flags & MF_CHECKED);
    it.flags = (it.flags & ~MF_CHECKED) | (check & MF_CHECKED);
    return previous;
}

int getMenuItemCount(HMENU menu)
{
    Menu* m = menuOf(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT getMenuItemID(HMENU menu, int position)
{
    Menu* m = menuOf(menu);
    // Returns (UINT)-1 both for a position out of range and for a submenu item.
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return static_cast<UINT>(-1);
    const MenuItem& it = m->items[static_cast<std::size_t>(position)];
    return (it.flags & MF_POPUP) ? static_cast<UINT>(-1) : static_cast<UINT>(it.id);
}

HMENU getSubMenu(HMENU menu, int position)
{
    Menu* m = menuOf(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0;
    const MenuItem& it = m->items[static_cast<std::size_t>(position)];
    return (it.flags & MF_POPUP) ? it.sub : 0;
}

UINT getMenuState(HMENU menu, UINT item, UINT flags)
{
    HMENU owner = 0;
    const int at = findItem(menu, item, flags, owner);
    if (at < 0) return static_cast<UINT>(-1);
    const MenuItem& it = menuOf(owner)->items[static_cast<std::size_t>(at)];
    // A submenu item reports MF_POPUP with its item count shifted up by 8. For example, a submenu
    // with 5 items adds 5 << 8 = 0x500 to its flags.
    UINT state = it.flags & ~MF_POPUP;
    if (it.flags & MF_POPUP) state |= MF_POPUP | (static_cast<UINT>(std::max(0, getMenuItemCount(it.sub))) << 8);
    return state;
}

std::string getMenuString(HMENU menu, UINT item, UINT flags)
{
    HMENU owner = 0;
    const int at = findItem(menu, item, flags, owner);
    return at < 0 ? std::string() : menuOf(owner)->items[static_cast<std::size_t>(at)].text;
}

bool setMenu(HWND hwnd, HMENU menu)
{
    Window* w = state().find(hwnd);
    if (!w || (w->style & WS_CHILD)) return false;
    if (menu && !menuOf(menu)) return false;
    if (menu) table().bars[hwnd] = menu;
    else table().bars.erase(hwnd);
    setWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return true;
}

HMENU getMenu(HWND hwnd)
{
    auto it = table().bars.find(hwnd);
    return it == table().bars.end() ? 0 : it->second;
}

bool drawMenuBar(HWND hwnd)
{
    Window* w = state().find(hwnd);
    if (!w || !menuBarHeight(hwnd)) return false;
    paintNonClient(*w);
    return true;
}

HMENU getSystemMenu(HWND hwnd, bool revert)
{
    if (!isWindow(hwnd)) return 0;
    MenuTable& t = table();
    auto it = t.systemMenus.find(hwnd);
    if (revert) {
        if (it != t.systemMenus.end()) {
            destroyMenu(it->second);
            t.systemMenus.erase(it);
        }
        return 0;
    }
    if (it != t.systemMenus.end() && menuOf(it->second)) return it->second;
    const HMENU m = makeSystemMenu(hwnd);
    t.systemMenus[hwnd] = m;
    return m;
}

bool trackPopupMenu(HMENU menu, UINT, int x, int y, HWND owner)
{
    Menu* m = menuOf(menu);
    if (!m || !isWindow(owner)) return false;
    enterMenuMode(owner, 0, false, menu);
    openLevel(menu, {x, y, x, y}, 0);
    return mode().active && !mode().levels.empty();
}

bool endMenu()
{
    if (!mode().active) return false;
    exitMenuMode();
    return true;
}

// Returns 0 when no menu mode is active.
HWND menuModeOwner() { return mode().active ? mode().owner : 0; }

} // namespace plat
