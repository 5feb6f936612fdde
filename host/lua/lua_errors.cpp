// Errors crossing into Lua. A control error becomes a Lua error value with number, description,
// scode and source, so scripts can test `e.number`; `tostring(e)` gives "Error 380: …".

#include <cstdint>
#include <cstdlib>

#include "host/lua/binding.h"

namespace host::binding {

using namespace plat::com;

// Builds error tables that carry number, description, scode and source, gives them the kErrorMeta
// metatable whose __tostring formats "Error N: text", and raises them with lua_error. raiseDisp
// unpacks a DispException into the same shape. raisePending raises, as a plain string, an error
// the host stored while it could not unwind Lua, and traceback is the message handler given to
// lua_pcall, turning either kind of error into text with a stack trace. openErrors has to run
// before the first raiseError so that luaL_setmetatable finds the metatable.
[[noreturn]] void raiseError(lua_State* L, int number, const std::string& description, SCODE scode, const std::string& source) {
    lua_createtable(L, 0, 4);
    lua_pushinteger(L, number);
    lua_setfield(L, -2, "number");
    lua_pushstring(L, description.c_str());
    lua_setfield(L, -2, "description");
    // Going through uint32 keeps a failure code positive: 0x80004005 reaches Lua as 2147500037,
    // not as a negative number.
    lua_pushinteger(L, static_cast<lua_Integer>(static_cast<std::uint32_t>(scode)));
    lua_setfield(L, -2, "scode");
    lua_pushstring(L, source.c_str());
    lua_setfield(L, -2, "source");
    luaL_setmetatable(L, kErrorMeta);
    lua_error(L);
    std::abort(); // not reached: lua_error does not return
}

[[noreturn]] void raiseDisp(lua_State* L, const DispException& e) { raiseError(L, e.number(), e.description(), e.scode(), e.source()); }

namespace {

int errorToString(lua_State* L) {
    lua_getfield(L, 1, "number");
    const auto number = lua_tointeger(L, -1);
    lua_getfield(L, 1, "description");
    const char* text = lua_tostring(L, -1);
    lua_pushfstring(L, "Error %d: %s", static_cast<int>(number), text ? text : "");
    return 1;
}

} // namespace

void raisePending(lua_State* L) {
    if (g_host && g_host->hasPendingError()) {
        const std::string e = g_host->takePendingError();
        lua_pushstring(L, e.c_str());
        lua_error(L);
    }
}

int traceback(lua_State* L) {
    const char* msg = nullptr;
    if (luaL_getmetafield(L, 1, "__tostring") != LUA_TNIL) {
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        msg = lua_tostring(L, -1);
    } else {
        msg = lua_tostring(L, 1);
    }
    // Error values without a string form, such as nil or a plain table, are still described by
    // their type.
    if (!msg) msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    luaL_traceback(L, L, msg, 1);
    return 1;
}

void openErrors(lua_State* L) {
    luaL_newmetatable(L, kErrorMeta);
    lua_pushcfunction(L, errorToString);
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);
}

} // namespace host::binding
