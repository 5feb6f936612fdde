// Message boxes from Lua: app.msgBox shows one, app.onDialog installs the function that answers
// them (headless runs have no user), and the captions that name the buttons both ways.

#include "host/lua/binding.h"
#include "platform/ui/message_box.h"

namespace host::binding {

using namespace plat::com;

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

int buttonId(const std::string& caption) {
    static const std::pair<const char*, int> ids[] = {{"OK", plat::IDOK}, {"Cancel", plat::IDCANCEL}, {"Abort", plat::IDABORT},
                                                      {"Retry", plat::IDRETRY}, {"Ignore", plat::IDIGNORE}, {"Yes", plat::IDYES}, {"No", plat::IDNO}};
    for (const auto& [c, id] : ids) {
        if (equalsIgnoreCase(c, caption)) return id;
    }
    return 0;
}

namespace {

int appOnDialog(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        g_host->setDialogHandler(LUA_NOREF);
        return 0;
    }
    luaL_checktype(L, 1, LUA_TFUNCTION);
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
    if ((type & plat::MB_TYPEMASK) > plat::MB_RETRYCANCEL) return luaL_argerror(L, 3, "unknown button set");
    const int id = plat::messageBox(0, text, title, type);
    for (const auto& caption : buttonCaptions(type)) {
        if (buttonId(caption) == id) {
            lua_pushstring(L, caption.c_str());
            return 1;
        }
    }
    lua_pushnil(L);
    return 1;
}

const luaL_Reg kAppDialogs[] = {
    {"onDialog", guarded<appOnDialog>}, {"msgBox", guarded<appMsgBox>}, {nullptr, nullptr},
};

} // namespace

void addAppDialogs(lua_State* L) { luaL_setfuncs(L, kAppDialogs, 0); }

} // namespace host::binding
