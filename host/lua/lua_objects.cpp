// Component objects as Lua objects: one userdata per object (forms, controls, automation objects),
// kept in a weak cache so equality and table keys behave, with indexing that reaches properties and
// methods by name.

#include <functional>
#include <new>

#include "host/lua/binding.h"

namespace host::binding {

using namespace plat::com;

namespace {

Form* asForm(IDispatch* d) { return dynamic_cast<Form*>(d); }

// A hit in the registry cache pushes the existing userdata, so one object always gives one Lua
// value and == and table keys behave. On a miss a userdata is built, filled, given the object
// metatable and stored under key. Either way only the userdata is left on the stack.
void pushCached(lua_State* L, void* key, const std::function<void(LuaObject&)>& fill) {
    lua_getfield(L, LUA_REGISTRYINDEX, kCacheKey);
    lua_rawgetp(L, -1, key);
    if (!lua_isnil(L, -1)) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    auto* obj = static_cast<LuaObject*>(lua_newuserdatauv(L, sizeof(LuaObject), 0));
    // Lua hands back raw memory, so LuaObject is placement-constructed here; objGc runs the
    // matching destructor.
    new (obj) LuaObject();
    fill(*obj);
    luaL_setmetatable(L, kObjectMeta);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, key);
    lua_remove(L, -2);
}

int objGet(lua_State* L) {
    LuaObject* o = checkObject(L, 1);
    return getProperty(L, *o, luaL_checkstring(L, 2), 3);
}

int objSet(lua_State* L) {
    LuaObject* o = checkObject(L, 1);
    const int top = lua_gettop(L);
    if (top < 3) return luaL_error(L, "set needs a name and a value");
    setProperty(L, *o, luaL_checkstring(L, 2), 3, top);
    return 0;
}

// obj.Name reads a property; obj:Method(…) finds a method; obj:get/obj:set take indexed properties.
int objIndex(lua_State* L) {
    LuaObject* o = checkObject(L, 1);
    const std::string key = luaL_checkstring(L, 2);
    // get and set are answered before any member lookup, so a member with either name cannot be
    // reached with dot syntax.
    if (key == "get") { lua_pushcfunction(L, guarded<objGet>); return 1; }
    if (key == "set") { lua_pushcfunction(L, guarded<objSet>); return 1; }
    // A form gets the first chance through formIndex; member lookup runs only if that declines.
    if (o->form && formIndex(L, *o->form, key)) return 1;
    const Target t = findTarget(*o, key);
    // Methods, and names found only through getIDsOfNames (no member info), become a closure
    // carrying the name for a later obj:Name(…) call. Declared properties are read at once.
    if (!t.member || t.member->kind == MemberKind::Method) {
        lua_pushstring(L, key.c_str());
        lua_pushcclosure(L, guarded<callMethod>, 1);
        return 1;
    }
    // Dropping the key leaves nothing from position 2 on, so getProperty reads the property with
    // no index arguments.
    lua_settop(L, 1);
    return getProperty(L, *o, key, 2);
}

int objNewIndex(lua_State* L) {
    LuaObject* o = checkObject(L, 1);
    const std::string key = luaL_checkstring(L, 2);
    if (o->form && formNewIndex(L, *o->form, key, 3)) return 0;
    // first and valueIdx are both 3, so this is a plain assignment with no index arguments.
    setProperty(L, *o, key, 3, 3);
    return 0;
}

int objGc(lua_State* L) {
    auto* o = static_cast<LuaObject*>(luaL_checkudata(L, 1, kObjectMeta));
    o->~LuaObject();
    return 0;
}

int objToString(lua_State* L) {
    LuaObject* o = checkObject(L, 1);
    lua_pushstring(L, objectName(*o).c_str());
    return 1;
}

} // namespace

void pushObject(lua_State* L, RefPtr<IDispatch> disp) {
    if (!disp) {
        lua_pushnil(L);
        return;
    }
    if (Form* f = asForm(disp.get())) {
        pushCached(L, f, [&](LuaObject& o) {
            o.form = RefPtr<Form>(f);
            o.disp = disp;
        });
        return;
    }
    // An extender (Parent of a control, an enumeration) stands for its control.
    if (auto* ext = dynamic_cast<Extender*>(static_cast<DispatchObject*>(dynamic_cast<DispatchObject*>(disp.get())))) {
        if (ext->site() && ext->site()->control()) disp = RefPtr<IDispatch>(ext->site()->control());
    }
    // The cache key is the IUnknown pointer, so the same object reached through different
    // interfaces maps to one entry.
    auto unk = queryInterface<IUnknown>(disp);
    RefPtr<Extender> ext;
    // A sited control also carries its extender, whose members findTarget tries before the
    // control's own.
    if (auto ctl = queryInterface<IControlObject>(disp)) {
        if (auto site = ctl->clientSite()) {
            if (auto* s = dynamic_cast<Site*>(site.get())) ext = s->extenderObject();
        }
    }
    pushCached(L, unk.get(), [&](LuaObject& o) {
        o.disp = disp;
        o.ext = ext;
    });
}

void openObjects(lua_State* L) {
    luaL_newmetatable(L, kObjectMeta);
    lua_pushcfunction(L, guarded<objIndex>);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, guarded<objNewIndex>);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, objGc);
    lua_setfield(L, -2, "__gc");
    lua_pushcfunction(L, objToString);
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);

    // The cache has weak values, so an entry lapses once Lua drops the userdata. After that __gc
    // destroys it, and the next push builds a fresh one.
    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kCacheKey);
}

} // namespace host::binding
