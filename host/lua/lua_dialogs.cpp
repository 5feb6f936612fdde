// Message boxes and dialogs from Lua: app.msgBox shows a box, app.onDialog installs the function
// that answers boxes and modal dialogs (headless runs have no user), the captions that name the
// buttons both ways, dialog fields both ways, and what a headless script can see of the screen:
// app.windows() and app.windowPixel(hWnd, x, y).

#include "host/lua/binding.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window.h"

namespace host::binding {

using namespace plat::com;

// Maps message-box types to button captions and captions back to button ids, converts dialog
// fields between Lua tables and platform field values, and registers app.onDialog, app.msgBox,
// app.windows and app.windowPixel. msgBox runs the platform message box and turns the id it
// returns back into a caption by walking buttonCaptions through buttonId, so the two lookups must
// spell each caption the same way. onDialog hands a registry reference to the host, whose modal
// handler passes fields built by pushDialogFields to the Lua function and reads its table back
// through toDialogValues. windows and windowPixel read the platform window list and a headless
// capture. MB_OK and any set not listed in buttonCaptions give just "OK".
std::vector<std::string> buttonCaptions(plat::UINT type) {
    switch (type & plat::MB_TYPEMASK) {
    case plat::MB_OKCANCEL: return {"OK", "Cancel"};
    case plat::MB_ABORTRETRYIGNORE: return {"Abort", "Retry", "Ignore"};
    case plat::MB_YESNOCANCEL: return {"Yes", "No", "Cancel"};
    case plat::MB_YESNO: return {"Yes", "No"};
    case plat::MB_RETRYCANCEL: return {"Retry", "Cancel"};
    default: return {"OK"};
    }
}

// Linear case-insensitive search of the seven known captions, so "yes" gives IDYES; a caption
// matching none of them, such as "Maybe", gives 0.
int buttonId(const std::string& caption) {
    static const std::pair<const char*, int> ids[] = {{"OK", plat::IDOK}, {"Cancel", plat::IDCANCEL}, {"Abort", plat::IDABORT},
                                                      {"Retry", plat::IDRETRY}, {"Ignore", plat::IDIGNORE}, {"Yes", plat::IDYES}, {"No", plat::IDNO}};
    for (const auto& [c, id] : ids) {
        if (equalsIgnoreCase(c, caption)) return id;
    }
    return 0;
}

void pushDialogFields(lua_State* L, const std::vector<plat::ModalField>& fields) {
    // Field names become keys of a hash table, so two fields with the same name leave only the
    // last one's value.
    lua_createtable(L, 0, static_cast<int>(fields.size()));
    for (const plat::ModalField& f : fields) {
        switch (f.kind) {
        case plat::ModalField::Kind::Text: lua_pushstring(L, f.text.c_str()); break;
        case plat::ModalField::Kind::Check:
        // Check boxes and selections both reach Lua as integers, so a ticked box reads as a number
        // rather than a boolean.
        case plat::ModalField::Kind::Selection: lua_pushinteger(L, f.value); break;
        }
        lua_setfield(L, -2, f.name.c_str());
    }
}

// Index must be absolute, because lua_next pushes a key and a value above it on every step; the
// host's handler passes lua_gettop for this reason.
std::map<std::string, plat::ModalValue> toDialogValues(lua_State* L, int index) {
    std::map<std::string, plat::ModalValue> out;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        if (lua_type(L, -2) == LUA_TSTRING) {
            const std::string name = lua_tostring(L, -2);
            switch (lua_type(L, -1)) {
            // A boolean becomes 1 or 0, so a handler may answer a check box with true or false.
            case LUA_TBOOLEAN: out[name] = plat::ModalValue::ofNumber(lua_toboolean(L, -1) ? 1 : 0); break;
            case LUA_TNUMBER: out[name] = plat::ModalValue::ofNumber(static_cast<int>(lua_tointeger(L, -1))); break;
            case LUA_TSTRING: out[name] = plat::ModalValue::ofText(lua_tostring(L, -1)); break;
            // Values that are not booleans, numbers or strings are skipped, as are entries whose
            // key is not a string.
            default: break;
            }
        }
        // Only the value is popped; the key must stay on the stack for the next lua_next call.
        lua_pop(L, 1);
    }
    return out;
}

namespace {

// The visible top-level windows, topmost first: {hWnd, class, title, left, top, width, height}.
int appWindows(lua_State* L) {
    // Results form an array starting at 1; invisible windows are skipped without taking an index.
    lua_newtable(L);
    lua_Integer n = 0;
    plat::enumWindows([&](plat::HWND h) {
        if (!plat::isWindowVisible(h)) return true;
        plat::Rect r;
        plat::getWindowRect(h, r);
        lua_createtable(L, 0, 7);
        lua_pushinteger(L, static_cast<lua_Integer>(h));
        lua_setfield(L, -2, "hWnd");
        lua_pushstring(L, plat::getClassName(h).c_str());
        lua_setfield(L, -2, "class");
        lua_pushstring(L, plat::getWindowText(h).c_str());
        lua_setfield(L, -2, "title");
        const std::pair<const char*, int> fields[] = {{"left", r.left}, {"top", r.top}, {"width", r.width()}, {"height", r.height()}};
        for (const auto& [k, v] : fields) {
            lua_pushinteger(L, v);
            lua_setfield(L, -2, k);
        }
        lua_rawseti(L, -2, ++n);
        // Returning true lets the enumeration go on to the next window.
        return true;
    });
    return 1;
}

// A pixel of a window, frame included (0, 0 is its top-left corner), as 0x00BBGGRR.
int appWindowPixel(lua_State* L) {
    const auto h = static_cast<plat::HWND>(luaL_checkinteger(L, 1));
    const auto x = luaL_checkinteger(L, 2), y = luaL_checkinteger(L, 3);
    // Error 5 is raised for a handle that is no window, before any capture is tried.
    if (!plat::isWindow(h)) throw DispException(5, "no window " + std::to_string(h));
    // Queued messages are handled first, so painting that is still pending is in the captured
    // picture.
    if (g_host) g_host->pump();
    const plat::Surface s = plat::headless::capture(h);
    if (s.isNull()) throw DispException(5, "window " + std::to_string(h) + " has nothing to capture");
    // Coordinates are zero-based, so for an 800x600 capture x = 800 is already outside.
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) {
        throw DispException(5, "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " +
                                   std::to_string(s.width()) + "x" + std::to_string(s.height()) + " window");
    }
    lua_pushinteger(L, static_cast<lua_Integer>(plat::fromPixel(s.pixel(static_cast<int>(x), static_cast<int>(y)))));
    return 1;
}

int appOnDialog(lua_State* L) {
    // Passing nil or nothing removes the handler; the host releases the old registry reference in
    // both cases.
    if (lua_isnoneornil(L, 1)) {
        g_host->setDialogHandler(LUA_NOREF);
        return 0;
    }
    luaL_checktype(L, 1, LUA_TFUNCTION);
    // luaL_ref pops the value it stores, so the function is copied to the top first and the
    // argument stays in place.
    lua_pushvalue(L, 1);
    g_host->setDialogHandler(luaL_ref(L, LUA_REGISTRYINDEX));
    return 0;
}

// A message box, answered by the user, the onDialog handler or (headless, without one) by default.
// Returns the caption of the button pressed.
int appMsgBox(lua_State* L) {
    const std::string text = luaL_checkstring(L, 1);
    const std::string title = luaL_optstring(L, 2, "formhost");
    const auto type = static_cast<plat::UINT>(luaL_optinteger(L, 3, plat::MB_OK));
    // Button sets above MB_RETRYCANCEL are refused before any box is shown.
    if ((type & plat::MB_TYPEMASK) > plat::MB_RETRYCANCEL) return luaL_argerror(L, 3, "unknown button set");
    const int id = plat::messageBox(0, text, title, type);
    // A returned id that belongs to none of this set's buttons leaves the loop without a match and
    // yields nil.
    for (const auto& caption : buttonCaptions(type)) {
        if (buttonId(caption) == id) {
            lua_pushstring(L, caption.c_str());
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

// luaL_setfuncs stops at the null entry that ends the table.
const luaL_Reg kAppDialogs[] = {
    {"onDialog", guarded<appOnDialog>}, {"msgBox", guarded<appMsgBox>}, {"windows", guarded<appWindows>},
    {"windowPixel", guarded<appWindowPixel>}, {nullptr, nullptr},
};

} // namespace

// Adds the functions to the table on top of the stack, which openLibraries makes the app table.
void addAppDialogs(lua_State* L) { luaL_setfuncs(L, kAppDialogs, 0); }

} // namespace host::binding
