#pragma once
// Popup windows that open from a field and close by themselves: combo-box drop-downs and menus.
//
// A popup is a top-level WS_POPUP window the caller creates (owned by its field's top-level window,
// usually WS_EX_TOPMOST | WS_EX_TOOLWINDOW). openPopup places it below its anchor (above when the
// screen below is too short), shows it topmost and never activates it: the keyboard focus stays on
// the keeper (the combo box, the menu's owner), which forwards keys itself. While any popup is open
// the pointer is grabbed (on X11 through the server), and each of these closes the popups:
//
//   event                                              reason             which popups
//   a button pressed outside every open popup         ClickOutside       all (the press is eaten)
//   the focus goes to a window outside the keepers    FocusLost          all
//   the owner top-level window moves or resizes       OwnerMoved         those of that owner
//   another top-level window becomes active           Deactivated        all
//   the keeper or the popup is destroyed              Destroyed          that one
//
// A popup closed by one of these is hidden, then its handler runs with the reason. closePopup (the
// program closing it itself: Enter, Escape, a choice) hides it without calling the handler. There is
// no nested loop: the caller's window procedure reacts to messages as they come, as the frame scroll
// bars do, so headless tests never wait on a popup.

#include "platform/gfx/geometry.h"
#include "platform/types.h"

#include <functional>
#include <vector>

namespace plat {

enum class PopupCloseReason { ClickOutside, FocusLost, OwnerMoved, Deactivated, Destroyed };

struct PopupOptions {
    // The window whose focus the popup lives on; the focus may sit on it, its children or a popup.
    HWND keeper = 0;
    // The field the popup belongs to, in screen coordinates: it opens below it or above it.
    Rect anchor;
    // The popup's window size.
    Size size;
    // Runs after the popup was hidden for one of the reasons above.
    std::function<void(HWND popup, PopupCloseReason reason)> onClose;
};

// The rectangle (screen coordinates) a popup of `size` takes for a field at `anchor`: below the
// field when it fits on the screen, else above when there is more room above, kept inside the
// screen horizontally.
Rect popupPlacement(const Rect& anchor, Size size);

// Places, shows and registers the popup. Popups opened while others are open stack above them (a
// submenu): clicks on any of them are not outside. False for a bad handle or a child window.
bool openPopup(HWND popup, const PopupOptions& options);
// Hides an open popup without calling its handler. False when it was not open.
bool closePopup(HWND popup);
bool isPopupOpen(HWND popup);
// The open popups, first opened first.
std::vector<HWND> openPopups();

} // namespace plat
