/*
 * Reads the editor's windows and menus into JSON through the same platform calls and messages a
 * user's actions go through. windowsJson walks the top-level windows and their descendants and
 * describes each one with describe. For list boxes and combo boxes, describe also adds their
 * contents via addItems. menuJson sends WM_INITMENU to the bar, then menuItems recurses through
 * the drop-downs, sending each one WM_INITMENUPOPUP before reading it so its states are current.
 * Every text passes through valid before it goes into the JSON.
 */
#include "editor/test_seam/introspection.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/sys/script_text.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

namespace tramlex::seam {
namespace {

using Json = nlohmann::ordered_json;

// Window texts are UTF-8 inside, but a window may hold whatever bytes a file gave it; the reply must be
// valid UTF-8 or the bus drops it.
std::string valid(std::string_view text) { return plat::sys::toValidUtf8(text); }

// Upper-cases a class name so it matches whatever case it was registered in. The cast to unsigned
// char keeps std::toupper defined for bytes above 127.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

plat::DWORD styleOf(plat::HWND hwnd) { return static_cast<plat::DWORD>(plat::getWindowLong(hwnd, plat::GWL_STYLE)); }
plat::DWORD exStyleOf(plat::HWND hwnd) { return static_cast<plat::DWORD>(plat::getWindowLong(hwnd, plat::GWL_EXSTYLE)); }

// The items of a list (count, length and text messages of a list box or a combo box); a list that keeps
// data instead of strings (owner-drawn without strings) shows none.
struct ListMessages {
    plat::UINT count, textLength, text, selection;
};

// Asks for the count, then for each item's length and text. The buffer has one extra byte for the
// terminator the text message writes. The returned length is clamped to 0..length, so an error
// return gives an empty item and the terminator is cut off. Any negative selection is reported as
// -1.
void addItems(Json& out, plat::HWND hwnd, const ListMessages& m, bool hasStrings) {
    Json items = Json::array();
    const plat::LRESULT n = plat::sendMessage(hwnd, m.count);
    for (plat::LRESULT i = 0; hasStrings && i < n; ++i) {
        const plat::LRESULT length = plat::sendMessage(hwnd, m.textLength, static_cast<plat::WPARAM>(i));
        std::string text(static_cast<std::size_t>(std::max<plat::LRESULT>(length, 0)) + 1, '\0');
        const plat::LRESULT got = plat::sendMessage(hwnd, m.text, static_cast<plat::WPARAM>(i), reinterpret_cast<plat::LPARAM>(text.data()));
        text.resize(static_cast<std::size_t>(std::clamp<plat::LRESULT>(got, 0, length)));
        items.push_back(valid(text));
    }
    out["items"] = std::move(items);
    const plat::LRESULT selected = plat::sendMessage(hwnd, m.selection);
    out["selected"] = selected < 0 ? -1 : selected;
}

// A top-level window is active when it is the active window. A child counts only if it is an MDI
// child, and then its parent, the MDI client, is asked which child is active.
bool isActive(plat::HWND hwnd, bool topLevel) {
    if (topLevel) return plat::getActiveWindow() == hwnd;
    if ((exStyleOf(hwnd) & plat::WS_EX_MDICHILD) == 0) return false;
    const plat::HWND client = plat::getParent(hwnd);
    return static_cast<plat::HWND>(plat::sendMessage(client, plat::WM_MDIGETACTIVE)) == hwnd;
}

Json describe(plat::HWND hwnd) {
    const bool topLevel = (styleOf(hwnd) & plat::WS_CHILD) == 0;
    Json w;
    w["hwnd"] = hwnd;
    w["parent"] = topLevel ? 0 : plat::getParent(hwnd);
    const std::string cls = plat::getClassName(hwnd);
    w["class"] = valid(cls);
    w["text"] = valid(plat::getWindowText(hwnd));
    w["visible"] = plat::isWindowVisible(hwnd);
    w["enabled"] = plat::isWindowEnabled(hwnd);
    // Minimized is checked before maximized, giving 1, 2 or 0 for normal.
    w["state"] = plat::isIconic(hwnd) ? 1 : plat::isZoomed(hwnd) ? 2 : 0;
    w["active"] = isActive(hwnd, topLevel);
    w["focus"] = plat::getFocus() == hwnd;
    plat::Rect r;
    plat::getWindowRect(hwnd, r);
    w["rect"] = {r.left, r.top, r.right, r.bottom};
    const std::string key = upper(cls);
    const plat::DWORD style = styleOf(hwnd);
    // An owner-drawn list gives its strings only with the has-strings style; otherwise no items
    // are listed, but the selection still is.
    if (key == "LISTBOX" || key == "COMBOLBOX") {
        const bool ownerDrawn = (style & (plat::LBS_OWNERDRAWFIXED | plat::LBS_OWNERDRAWVARIABLE)) != 0;
        addItems(w, hwnd, {plat::LB_GETCOUNT, plat::LB_GETTEXTLEN, plat::LB_GETTEXT, plat::LB_GETCURSEL},
                 !ownerDrawn || (style & plat::LBS_HASSTRINGS) != 0);
    } else if (key == "COMBOBOX") {
        const bool ownerDrawn = (style & (plat::CBS_OWNERDRAWFIXED | plat::CBS_OWNERDRAWVARIABLE)) != 0;
        addItems(w, hwnd, {plat::CB_GETCOUNT, plat::CB_GETLBTEXTLEN, plat::CB_GETLBTEXT, plat::CB_GETCURSEL},
                 !ownerDrawn || (style & plat::CBS_HASSTRINGS) != 0);
    }
    return w;
}

Json menuItems(plat::HWND owner, plat::HMENU menu) {
    Json items = Json::array();
    const int n = plat::getMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        const auto position = static_cast<plat::UINT>(i);
        const plat::HMENU sub = plat::getSubMenu(menu, i);
        plat::UINT state = plat::getMenuState(menu, position, plat::MF_BYPOSITION);
        // A state of all ones means the item cannot be read, so it is left out of the list.
        if (state == static_cast<plat::UINT>(-1)) continue;
        // A drop-down's state carries its item count in the high byte, over the separator bit.
        if (sub != 0) state &= 0xFF;
        if (state & plat::MF_SEPARATOR) {
            items.push_back({{"separator", true}});
            continue;
        }
        Json item;
        item["text"] = valid(plat::getMenuString(menu, position, plat::MF_BYPOSITION));
        item["enabled"] = (state & (plat::MF_GRAYED | plat::MF_DISABLED)) == 0;
        item["checked"] = (state & plat::MF_CHECKED) != 0;
        if (sub != 0) {
            // Drop-downs compute their state as they open.
            plat::sendMessage(owner, plat::WM_INITMENUPOPUP, sub, plat::MAKELPARAM(static_cast<plat::WORD>(i), 0));
            item["items"] = menuItems(owner, sub);
        } else {
            item["items"] = Json::array();
        }
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

std::string windowsJson() {
    Json all = Json::array();
    // Both callbacks return true to keep enumerating, so each top-level window is followed by all
    // of its descendants before the next top-level one.
    plat::enumWindows([&](plat::HWND top) {
        all.push_back(describe(top));
        plat::enumChildWindows(top, [&](plat::HWND child) {
            all.push_back(describe(child));
            return true;
        });
        return true;
    });
    return all.dump();
}

std::string menuJson(plat::HWND hwnd) {
    if (!plat::isWindow(hwnd)) throw std::invalid_argument("no window " + std::to_string(hwnd));
    const plat::HMENU bar = plat::getMenu(hwnd);
    if (bar == 0) throw std::invalid_argument("window " + std::to_string(hwnd) + " has no menu bar");
    // The bar is told to update first, as when the user opens it, before any drop-down is read.
    plat::sendMessage(hwnd, plat::WM_INITMENU, bar);
    return menuItems(hwnd, bar).dump();
}

}  // namespace tramlex::seam
