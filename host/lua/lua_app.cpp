// The `app` table's core: virtual time and the wall clock, pictures, forms (new and loaded),
// automation objects by programmatic identifier, the numbers of binary-mode files, and the display's
// twips per pixel.

#include "host/lua/binding.h"
#include "host/picture_object.h"
#include "platform/sys/clock.h"

namespace host::binding {

using namespace plat::com;

namespace {

// Negative counts are refused before the cast, because -1 cast to an unsigned 64-bit value would
// ask the host to run for about 2^64 milliseconds.
int appAdvance(lua_State* L) {
    const auto ms = luaL_checkinteger(L, 1);
    if (ms < 0) return luaL_argerror(L, 1, "time does not run backwards");
    g_host->advance(static_cast<std::uint64_t>(ms));
    return 0;
}

int appPump(lua_State*) {
    g_host->pump();
    return 0;
}

// Field `key` of the table in slot 1: nil gives `def`, and any other non-integer value raises a
// Lua error through luaL_checkinteger.
int timeField(lua_State* L, const char* key, int def) {
    lua_getfield(L, 1, key);
    const int v = lua_isnil(L, -1) ? def : static_cast<int>(luaL_checkinteger(L, -1));
    lua_pop(L, 1);
    return v;
}

// Every field is range-checked before the clock mode is, so an out-of-range field reports error
// 380 even when the clock is not virtual. Missing fields take the defaults shown. A day of 31 in a
// 30-day month passes the range check, and only setLocalTime can turn it down.
int appSetTime(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    plat::sys::SystemTime t;
    auto field = [&](const char* key, int def, int lo, int hi) {
        const int v = timeField(L, key, def);
        if (v < lo || v > hi) throw DispException(380, std::string("Invalid property value: ") + key + " = " + std::to_string(v));
        return static_cast<plat::WORD>(v);
    };
    t.wYear = field("year", 2000, 1601, 30827);
    t.wMonth = field("month", 1, 1, 12);
    t.wDay = field("day", 1, 1, 31);
    t.wHour = field("hour", 0, 0, 23);
    t.wMinute = field("min", 0, 0, 59);
    t.wSecond = field("sec", 0, 0, 59);
    auto& clock = plat::sys::Clock::instance();
    if (clock.mode() != plat::sys::Clock::Mode::Virtual) throw DispException(5, "the wall clock can only be set on virtual time (headless)");
    if (!clock.setLocalTime(t)) throw DispException(380, "Invalid property value: no such date");
    return 0;
}

// The weekday is shifted to count from 1, so a wDayOfWeek of 0 comes back as wday 1. The other
// fields are passed through unchanged.
int appTime(lua_State* L) {
    const auto t = plat::sys::getLocalTime();
    lua_createtable(L, 0, 8);
    auto set = [&](const char* k, int v) {
        lua_pushinteger(L, v);
        lua_setfield(L, -2, k);
    };
    set("year", t.wYear);
    set("month", t.wMonth);
    set("day", t.wDay);
    set("hour", t.wHour);
    set("min", t.wMinute);
    set("sec", t.wSecond);
    set("ms", t.wMilliseconds);
    set("wday", t.wDayOfWeek + 1);
    return 1;
}

int appTickCount(lua_State* L) {
    lua_pushinteger(L, plat::sys::getTickCount());
    return 1;
}

// With no argument or nil, this returns an empty picture object instead of raising an error.
int appLoadPicture(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        pushObject(L, queryInterface<IDispatch>(emptyPicture()));
        return 1;
    }
    pushObject(L, queryInterface<IDispatch>(loadPictureFile(luaL_checkstring(L, 1))));
    return 1;
}

// The options table is optional, and a first argument that is not a table is ignored. Name and
// caption are both pushed before a single pop of 2. Width and height fall back to the Options
// defaults.
int appForm(lua_State* L) {
    Form::Options options;
    if (lua_istable(L, 1)) {
        lua_getfield(L, 1, "name");
        if (!lua_isnil(L, -1)) options.name = luaL_checkstring(L, -1);
        lua_getfield(L, 1, "caption");
        if (!lua_isnil(L, -1)) options.caption = luaL_checkstring(L, -1);
        lua_pop(L, 2);
        options.width = optField(L, 1, "width", options.width);
        options.height = optField(L, 1, "height", options.height);
    }
    auto form = Form::create(options);
    pushObject(L, RefPtr<IDispatch>(static_cast<IDispatch*>(form.get())));
    return 1;
}

// readForm throws FormFileError on a bad file, and guarded turns that into a Lua error string. The
// form is pushed before runCodeBehind so the code-behind can find it at formIdx.
int appLoad(lua_State* L) {
    const std::string path = luaL_checkstring(L, 1);
    const FormFile file = readForm(path);
    auto form = Form::fromFile(file, path, g_host->options().designMode);
    pushObject(L, RefPtr<IDispatch>(static_cast<IDispatch*>(form.get())));
    const int formIdx = lua_gettop(L);
    runCodeBehind(L, form.get(), formIdx, path);
    // This drops whatever runCodeBehind left above the form, so the form is the only value
    // returned.
    lua_settop(L, formIdx);
    return 1;
}

int appCreateObject(lua_State* L) {
    pushObject(L, createControlObject(luaL_checkstring(L, 1)));
    return 1;
}

// Only a Lua file handle is accepted. A number of 0 or below means the host knows no number for
// the stream, and the result is nil.
int appFileNumber(lua_State* L) {
    auto* stream = static_cast<luaL_Stream*>(luaL_checkudata(L, 1, LUA_FILEHANDLE));
    const auto n = g_host->fileNumberOf(stream);
    if (n > 0) lua_pushinteger(L, n);
    else lua_pushnil(L);
    return 1;
}

// The twips in one pixel across and down, at the display's resolution (15 at 96 dpi): what a script
// needs to place a control on whole pixels whatever the server's setting.
int appTwipsPerPixel(lua_State* L) {
    lua_pushinteger(L, twipsPerPixelX());
    lua_pushinteger(L, twipsPerPixelY());
    return 2;
}

// Each entry is wrapped in guarded. That is what turns the DispExceptions thrown by appSetTime
// into Lua error values and raises errors left by event handlers.
const luaL_Reg kApp[] = {
    {"advance", guarded<appAdvance>}, {"pump", guarded<appPump>}, {"setTime", guarded<appSetTime>},
    {"time", guarded<appTime>}, {"tickCount", guarded<appTickCount>}, {"loadPicture", guarded<appLoadPicture>},
    {"form", guarded<appForm>}, {"load", guarded<appLoad>}, {"createObject", guarded<appCreateObject>},
    {"fileNumber", guarded<appFileNumber>}, {"twipsPerPixel", guarded<appTwipsPerPixel>}, {nullptr, nullptr},
};

} // namespace

// Adds the functions to the table on top of the stack, with no upvalues.
void addAppCore(lua_State* L) { luaL_setfuncs(L, kApp, 0); }

} // namespace host::binding
