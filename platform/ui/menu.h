#pragma once
// Menus: HMENU handles (a stale handle is detected, never followed), menu bars in the frames of
// top-level windows, popup menus (the bar's drop-downs, submenus, trackPopupMenu) and each
// window's system menu.
//
// Menu mode is a state machine, not a loop: Alt alone or F10 selects the bar, Alt+letter opens the
// bar item with that mnemonic (Alt+Space the system menu; Alt+- that of a child window), a click on
// the bar opens an item. Then arrows move (Left/Right across the bar, Up/Down in a drop-down, Right
// into a submenu, Left out of it), Enter chooses, a letter chooses by mnemonic (else WM_MENUCHAR
// asks the owner), Escape closes one level, Alt or F10 leaves. The owner hears WM_INITMENU on
// entering, WM_INITMENUPOPUP before each drop-down shows, WM_MENUSELECT on every highlight (and
// 0xFFFF flags with no menu on leaving), and a choice as a posted WM_COMMAND (WM_SYSCOMMAND from
// the system menu). Drop-downs are popup windows (popup.h) of class "#32768".

#include "platform/types.h"
#include "platform/ui/window.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

using HMENU = std::uint32_t;

constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_MENUBARBREAK = 0x0020;
constexpr UINT MF_MENUBREAK = 0x0040;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT MF_OWNERDRAW = 0x0100;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MF_DEFAULT = 0x1000;
constexpr UINT MF_SYSMENU = 0x2000;
constexpr UINT MF_HELP = 0x4000;
constexpr UINT MF_MOUSESELECT = 0x8000;

// WM_MENUCHAR answers (high word).
constexpr WORD MNC_IGNORE = 0;
constexpr WORD MNC_CLOSE = 1;
constexpr WORD MNC_EXECUTE = 2;
constexpr WORD MNC_SELECT = 3;

constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_RETURNCMD = 0x0100;

HMENU createMenu();      // a menu bar
HMENU createPopupMenu(); // a drop-down
// Destroys the menu and its submenus. A menu still shown in a window's frame is taken off it.
bool destroyMenu(HMENU menu);
bool isMenu(HMENU menu);

// flags: MF_STRING / MF_SEPARATOR / MF_POPUP (idOrSub is then the submenu, owned from now on),
// MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT. "&" marks the mnemonic; a tab starts the
// right-aligned shortcut text.
bool appendMenu(HMENU menu, UINT flags, UINT_PTR idOrSub, std::string_view text = {});
// Inserts before the item `position` names (MF_BYPOSITION: an index, -1 or past the end appends;
// else a command id).
bool insertMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSub, std::string_view text = {});
bool modifyMenu(HMENU menu, UINT position, UINT flags, UINT_PTR idOrSub, std::string_view text = {});
// deleteMenu destroys a submenu it takes off; removeMenu leaves it to the caller.
bool deleteMenu(HMENU menu, UINT position, UINT flags);
bool removeMenu(HMENU menu, UINT position, UINT flags);
// The item's previous MF_GRAYED | MF_DISABLED bits, -1 when there is no such item.
int enableMenuItem(HMENU menu, UINT item, UINT enable);
// The previous MF_CHECKED bit, -1 when there is no such item.
int checkMenuItem(HMENU menu, UINT item, UINT check);
int getMenuItemCount(HMENU menu); // -1 for a bad handle
// The command id at a position; -1 (as UINT) for a submenu, a bad position or handle.
UINT getMenuItemID(HMENU menu, int position);
HMENU getSubMenu(HMENU menu, int position);
// Flags of an item (for a submenu: its item count in the high byte, as the platform does); -1 for none.
UINT getMenuState(HMENU menu, UINT item, UINT flags);
std::string getMenuString(HMENU menu, UINT item, UINT flags);

// Puts a menu bar into a top-level window's frame (0 takes it off); the frame is recomputed.
bool setMenu(HWND hwnd, HMENU menu);
HMENU getMenu(HWND hwnd);
bool drawMenuBar(HWND hwnd);
// The window's own copy of the system menu (made on first use); revert drops the copy.
HMENU getSystemMenu(HWND hwnd, bool revert);

// Opens a popup menu at a screen point for owner and returns at once: the choice arrives as a
// posted WM_COMMAND, nothing when the menu is dismissed.
bool trackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner);
// Leaves menu mode, closing every open menu.
bool endMenu();
// Whether menu mode is on, and the window it runs for.
HWND menuModeOwner();

} // namespace plat
