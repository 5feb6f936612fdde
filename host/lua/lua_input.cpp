// Simulated input from Lua (headless): app.mouse, app.key, app.char and app.focus aim at a control's
// window (or any window by its handle); Shift, Ctrl and Alt are held as real key presses around the
// action, and what the input causes is pumped before the call returns.

#include "host/lua/binding.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

namespace host::binding {

using namespace plat::com;

namespace {

// A control, or a window by its handle (the designer's windows, dialogs: what app.windows lists).
HWND controlWindow(lua_State* L, int idx) {
    if (lua_isinteger(L, idx)) {
        const auto h = static_cast<HWND>(lua_tointeger(L, idx));
        if (!plat::isWindow(h)) throw DispException(5, "no window " + std::to_string(lua_tointeger(L, idx)));
        return h;
    }
    Site& s = checkControl(L, idx);
    const HWND w = s.window();
    if (!w) throw DispException(5, "\"" + s.key() + "\" has no window to receive input");
    return w;
}

// The shift argument is a bit mask: 1 holds Shift, 2 Ctrl and 4 Alt, so 5 presses Shift and Alt.
// Callers press with down=true before an action and release with down=false after it, and every
// exit taken after the press must release the same bits.
void holdShift(int shift, bool down) {
    const std::pair<int, plat::UINT> keys[] = {{1, plat::VK_SHIFT}, {2, plat::VK_CONTROL}, {4, plat::VK_MENU}};
    for (const auto& [bit, vk] : keys) {
        if (shift & bit) down ? plat::headless::keyDown(vk) : plat::headless::keyUp(vk);
    }
}

int appMouse(lua_State* L) {
    const HWND w = controlWindow(L, 1);
    const std::string action = luaL_checkstring(L, 2);
    const plat::Point p{static_cast<int>(luaL_checkinteger(L, 3)), static_cast<int>(luaL_checkinteger(L, 4))};
    const std::string buttonName = luaL_optstring(L, 5, "left");
    const int shift = static_cast<int>(luaL_optinteger(L, 6, 0));
    plat::headless::Button button;
    if (buttonName == "left") button = plat::headless::Button::Left;
    else if (buttonName == "right") button = plat::headless::Button::Right;
    else if (buttonName == "middle") button = plat::headless::Button::Middle;
    else return luaL_argerror(L, 5, "\"left\", \"right\" or \"middle\" expected");
    // The modifiers go down before the mouse action so handlers see them as held. The
    // unknown-action branch releases them before raising its argument error, so no key is left
    // down.
    holdShift(shift, true);
    if (action == "move") {
        plat::headless::mouseMove(w, p);
    } else if (action == "down") {
        // "down" moves the pointer to the point first, so the press lands where the pointer is.
        // "up" does not move it.
        plat::headless::mouseMove(w, p);
        plat::headless::mouseDown(w, p, button);
    } else if (action == "up") {
        plat::headless::mouseUp(w, p, button);
    } else if (action == "click") {
        plat::headless::click(w, p, button);
    } else if (action == "dblclick") {
        // A double click is sent as two successive clicks at the same point.
        plat::headless::click(w, p, button);
        plat::headless::click(w, p, button);
    } else {
        holdShift(shift, false);
        return luaL_argerror(L, 2, "\"move\", \"down\", \"up\", \"click\" or \"dblclick\" expected");
    }
    holdShift(shift, false);
    // Pumping happens after the modifiers are released, so the queued input and whatever handlers
    // it triggers run before the Lua call returns.
    g_host->pump();
    return 0;
}

plat::UINT keyCode(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING) {
        std::size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        // A single uppercase letter or digit is its own virtual-key code, so "7" gives 0x37 and
        // "A" gives 65.
        if (len == 1 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= '0' && s[0] <= '9'))) return static_cast<plat::UINT>(s[0]);
        // Lowercase letters fold to the uppercase code, so "a" gives 65, the same key as "A".
        if (len == 1 && s[0] >= 'a' && s[0] <= 'z') return static_cast<plat::UINT>(s[0] - 'a' + 'A');
        // luaL_argerror raises and does not return. A longer string or any other character never
        // reaches the integer check.
        luaL_argerror(L, idx, "a virtual-key code or a letter or digit expected");
    }
    const auto vk = luaL_checkinteger(L, idx);
    // Only 1 to 254 pass, so 0 and 255 are refused.
    if (vk <= 0 || vk > 254) luaL_argerror(L, idx, "virtual-key codes run from 1 to 254");
    return static_cast<plat::UINT>(vk);
}

void focusFor(HWND w) {
    // Focus moves only when neither w nor a child of w holds it, so a control whose inner window
    // already has focus keeps it. The pump lets focus-change handlers run before the input
    // arrives.
    if (plat::getFocus() != w && !plat::isChild(w, plat::getFocus())) {
        plat::setFocus(w);
        g_host->pump();
    }
}

int appKey(lua_State* L) {
    const HWND w = controlWindow(L, 1);
    const std::string action = luaL_checkstring(L, 2);
    // The key is parsed before focus or modifiers change, so a bad key argument raises with
    // nothing yet pressed.
    const plat::UINT vk = keyCode(L, 3);
    const int shift = static_cast<int>(luaL_optinteger(L, 4, 0));
    focusFor(w);
    holdShift(shift, true);
    if (action == "down") plat::headless::keyDown(vk);
    else if (action == "up") plat::headless::keyUp(vk);
    else if (action == "press") plat::headless::keyPress(vk);
    else {
        holdShift(shift, false);
        return luaL_argerror(L, 2, "\"down\", \"up\" or \"press\" expected");
    }
    holdShift(shift, false);
    g_host->pump();
    return 0;
}

int appChar(lua_State* L) {
    const HWND w = controlWindow(L, 1);
    char32_t ch = 0;
    // A string goes through Lua's utf8.codepoint, which yields the first character's code point,
    // so "é" sends 233. The pop removes both the result and the utf8 table.
    if (lua_type(L, 2) == LUA_TSTRING) {
        std::size_t len = 0;
        const char* s = lua_tolstring(L, 2, &len);
        lua_getglobal(L, "utf8");
        lua_getfield(L, -1, "codepoint");
        lua_pushlstring(L, s, len);
        lua_call(L, 1, 1);
        ch = static_cast<char32_t>(luaL_checkinteger(L, -1));
        lua_pop(L, 2);
    } else {
        const auto c = luaL_checkinteger(L, 2);
        // Numeric codes must lie in 1 to 0x10FFFF.
        if (c <= 0 || c > 0x10FFFF) return luaL_argerror(L, 2, "a character code expected");
        ch = static_cast<char32_t>(c);
    }
    focusFor(w);
    plat::injectCharacter(ch);
    g_host->pump();
    return 0;
}

int appFocus(lua_State* L) {
    const HWND w = controlWindow(L, 1);
    // Unlike focusFor, this sets focus even when w or one of its children already has it.
    plat::setFocus(w);
    g_host->pump();
    return 0;
}

const luaL_Reg kAppInput[] = {
    {"mouse", guarded<appMouse>}, {"key", guarded<appKey>}, {"char", guarded<appChar>}, {"focus", guarded<appFocus>},
    {nullptr, nullptr},
};

} // namespace

// Adds the four functions, without upvalues, to the table on top of the stack.
void addAppInput(lua_State* L) { luaL_setfuncs(L, kAppInput, 0); }

} // namespace host::binding
