// Popup windows: placement, the open stack and the events that close them (see popup.h).

#include "platform/ui/internal.h"

#include <algorithm>
#include <optional>

namespace plat {

using namespace ui;

namespace {

void grabForTopPopup()
{
    UiState& s = state();
    // The capture, when a window holds it, keeps its own grab; the popup's comes back after it.
    s.backend().popupGrab(s.popups.empty() ? 0 : s.popups.back().hwnd);
}

// Hides one popup and forgets it; its handler (when asked) runs after it is hidden.
void closeRecord(HWND popup, std::optional<PopupCloseReason> reason)
{
    UiState& s = state();
    // The record is moved out and erased before hiding and before the handler, so the handler
    // already sees the popup closed.
    auto it = std::find_if(s.popups.begin(), s.popups.end(), [&](const PopupRecord& r) { return r.hwnd == popup; });
    if (it == s.popups.end()) return;
    PopupRecord rec = std::move(*it);
    s.popups.erase(it);
    grabForTopPopup();
    if (Window* w = s.find(popup); w && (w->style & WS_VISIBLE))
        setWindowPos(popup, 0, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Without a reason, as for `closePopup` or a reopen, the handler is not called.
    if (reason && rec.onClose) rec.onClose(popup, *reason);
}

// Closes the popups matching `pick`, the last opened first (a submenu before its menu).
template <typename Pred> void closeWhere(PopupCloseReason reason, Pred pick)
{
    // Handles are collected first because each close edits the list, and handlers may too. A
    // handle already closed meanwhile is skipped by `closeRecord`'s lookup.
    std::vector<HWND> doomed;
    for (auto it = state().popups.rbegin(); it != state().popups.rend(); ++it)
        if (pick(*it)) doomed.push_back(it->hwnd);
    for (HWND h : doomed) closeRecord(h, reason);
}

} // namespace

namespace ui {

bool isOpenPopup(HWND hwnd)
{
    const auto& list = state().popups;
    return std::any_of(list.begin(), list.end(), [&](const PopupRecord& r) { return r.hwnd == hwnd; });
}

// A press inside any visible open popup keeps all of them open and returns false. A press anywhere
// else closes them all and returns true.
bool popupsButtonDown(Point screen)
{
    UiState& s = state();
    if (s.popups.empty()) return false;
    for (const PopupRecord& r : s.popups)
        if (Window* w = s.find(r.hwnd); w && (w->style & WS_VISIBLE) && screenRect(*w).contains(screen)) return false;
    closeWhere(PopupCloseReason::ClickOutside, [](const PopupRecord&) { return true; });
    return true;
}

void popupsFocusChanged(HWND newFocus)
{
    UiState& s = state();
    if (s.popups.empty()) return;
    // A window counts as inside when it is a popup's keeper, the popup itself, or a descendant of
    // either, for any open popup.
    auto inside = [&](HWND h) {
        for (const PopupRecord& r : s.popups)
            if (h == r.keeper || h == r.hwnd || isChild(r.keeper, h) || isChild(r.hwnd, h)) return true;
        return false;
    };
    // A null focus closes every popup.
    if (newFocus && inside(newFocus)) return;
    closeWhere(PopupCloseReason::FocusLost, [](const PopupRecord&) { return true; });
}

void popupsActivated(HWND newActive)
{
    UiState& s = state();
    if (s.popups.empty()) return;
    // Popups stay open only when they are the newly active window or belong to it.
    closeWhere(PopupCloseReason::Deactivated, [&](const PopupRecord& r) { return r.topOwner != newActive && r.hwnd != newActive; });
}

void popupsOwnerMoved(HWND topLevel)
{
    // Moving an open popup itself closes nothing.
    if (state().popups.empty() || isOpenPopup(topLevel)) return;
    closeWhere(PopupCloseReason::OwnerMoved, [&](const PopupRecord& r) { return r.topOwner == topLevel; });
}

void popupsWindowGone(HWND hwnd)
{
    if (state().popups.empty()) return;
    // Destroying a popup or its keeper closes that record.
    closeWhere(PopupCloseReason::Destroyed, [&](const PopupRecord& r) { return r.hwnd == hwnd || r.keeper == hwnd; });
}

} // namespace ui

Rect popupPlacement(const Rect& anchor, Size size)
{
    const Size screen = state().backend().screenSize();
    // Keeps the popup on screen horizontally, and pins it to x = 0 when it is wider than the
    // screen.
    int x = std::clamp(anchor.left, 0, std::max(0, screen.cx - size.cx));
    int y = anchor.bottom;
    // The popup goes below the anchor, or above it when it does not fit below but fits above.
    // Failing both, it goes above when there is more room above, pushed down to 0. Example: screen
    // 768 high, anchor 700..720, height 100: 820 > 768 and 600 >= 0, so y = 600.
    if (y + size.cy > screen.cy && anchor.top - size.cy >= 0) y = anchor.top - size.cy;
    else if (y + size.cy > screen.cy && anchor.top > screen.cy - anchor.bottom) y = std::max(0, anchor.top - size.cy);
    return Rect::fromSize({x, y}, size);
}

bool openPopup(HWND popup, const PopupOptions& options)
{
    UiState& s = state();
    Window* w = s.find(popup);
    // Child windows and the desktop cannot be popups.
    if (!w || (w->style & WS_CHILD) || popup == s.desktop) return false;
    // Reopening drops the old record silently.
    if (isOpenPopup(popup)) closeRecord(popup, std::nullopt);
    PopupRecord rec;
    rec.hwnd = popup;
    rec.keeper = options.keeper;
    // The top owner is the popup's owner, else the keeper's top-level ancestor.
    rec.topOwner = w->owner ? w->owner : getAncestorTopLevel(options.keeper);
    rec.onClose = options.onClose;
    const Rect r = popupPlacement(options.anchor, options.size);
    w->exStyle |= WS_EX_TOPMOST;
    setWindowPos(popup, HWND_TOPMOST, r.left, r.top, r.width(), r.height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // Showing may have destroyed the window, so it is checked again before the record is added.
    if (!s.find(popup)) return false;
    s.popups.push_back(std::move(rec));
    grabForTopPopup();
    return true;
}

bool closePopup(HWND popup)
{
    if (!isOpenPopup(popup)) return false;
    closeRecord(popup, std::nullopt);
    return true;
}

bool isPopupOpen(HWND popup)
{
    return isOpenPopup(popup);
}

std::vector<HWND> openPopups()
{
    std::vector<HWND> out;
    for (const PopupRecord& r : state().popups) out.push_back(r.hwnd);
    return out;
}

} // namespace plat
