// The Lua binding of the host. Lua is built as C++ here (liblua5.4-c++), so a Lua error unwinds C++
// frames with their destructors; control errors (DispException) become Lua error values at the edge
// of every function the binding gives Lua.
//
// Sections:
//   Objects          one Lua object per component object (weak cache), forms and controls alike
//   Errors           error values with number, description, scode, source; the guarded<> edge
//   Values           Variant <-> Lua, colours as unsigned 32-bit; member lookup (extender first),
//                    property get/put, method calls returning by-reference parameters
//   Forms from Lua   form:add/remove/find/controls/save/screenshot/pixel/show/close, __index/__newindex
//   Enumeration constants as globals (the registry's classes scanned on the first unknown global)
//   app              clock, pictures, dialogs, forms, objects, input, file numbers
//   LuaHost          the state, file table, dialog handler, events, closing, message pump, runs

#include "host/lua/lua_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

extern "C++" {
#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>
#include <lua5.4/lualib.h>
}

#include "host/site.h"
#include "platform/com/registry.h"
#include "platform/com/server.h"
#include "platform/gfx/color.h"
#include "platform/gfx/image_png.h"
#include "platform/sys/clock.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/message_box.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"
#include "host/picture_object.h"

namespace host {

using namespace plat::com;

namespace {

constexpr const char* kObjectMeta = "quillon.object";
constexpr const char* kErrorMeta = "quillon.error";
constexpr const char* kCacheKey = "quillon.cache";

LuaHost* g_host = nullptr;

// ---------------------------------------------------------------------------------------------------
// Objects
// ---------------------------------------------------------------------------------------------------

struct LuaObject {
    RefPtr<IDispatch> disp;   // the control, the form, or any automation object
    RefPtr<Extender> ext;     // for controls on a form
    RefPtr<Form> form;        // for forms
};

LuaObject* checkObject(lua_State* L, int idx) { return static_cast<LuaObject*>(luaL_checkudata(L, idx, kObjectMeta)); }
LuaObject* testObject(lua_State* L, int idx) { return static_cast<LuaObject*>(luaL_testudata(L, idx, kObjectMeta)); }

// Controls and forms are pushed as one Lua object per component object, so equality and table keys
// behave; the cache holds them weakly.
void pushObject(lua_State* L, RefPtr<IDispatch> disp);

Form* asForm(IDispatch* d) { return dynamic_cast<Form*>(d); }

void pushCached(lua_State* L, void* key, const std::function<void(LuaObject&)>& fill) {
    lua_getfield(L, LUA_REGISTRYINDEX, kCacheKey);
    lua_rawgetp(L, -1, key);
    if (!lua_isnil(L, -1)) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);
    auto* obj = static_cast<LuaObject*>(lua_newuserdatauv(L, sizeof(LuaObject), 0));
    new (obj) LuaObject();
    fill(*obj);
    luaL_setmetatable(L, kObjectMeta);
    lua_pushvalue(L, -1);
    lua_rawsetp(L, -3, key);
    lua_remove(L, -2);
}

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
    auto unk = queryInterface<IUnknown>(disp);
    RefPtr<Extender> ext;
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

// ---------------------------------------------------------------------------------------------------
// Errors
// ---------------------------------------------------------------------------------------------------

[[noreturn]] void raiseError(lua_State* L, int number, const std::string& description, SCODE scode, const std::string& source) {
    lua_createtable(L, 0, 4);
    lua_pushinteger(L, number);
    lua_setfield(L, -2, "number");
    lua_pushstring(L, description.c_str());
    lua_setfield(L, -2, "description");
    lua_pushinteger(L, static_cast<lua_Integer>(static_cast<std::uint32_t>(scode)));
    lua_setfield(L, -2, "scode");
    lua_pushstring(L, source.c_str());
    lua_setfield(L, -2, "source");
    luaL_setmetatable(L, kErrorMeta);
    lua_error(L);
    std::abort(); // not reached: lua_error does not return
}

[[noreturn]] void raiseDisp(lua_State* L, const DispException& e) { raiseError(L, e.number(), e.description(), e.scode(), e.source()); }

int errorToString(lua_State* L) {
    lua_getfield(L, 1, "number");
    const auto number = lua_tointeger(L, -1);
    lua_getfield(L, 1, "description");
    const char* text = lua_tostring(L, -1);
    lua_pushfstring(L, "Error %d: %s", static_cast<int>(number), text ? text : "");
    return 1;
}

// Pushes the pending error of an event handler (if any) and raises it.
void raisePending(lua_State* L) {
    if (g_host && g_host->hasPendingError()) {
        const std::string e = g_host->takePendingError();
        lua_pushstring(L, e.c_str());
        lua_error(L);
    }
}

template <lua_CFunction F>
int guarded(lua_State* L) {
    int n = 0;
    try {
        n = F(L);
    } catch (const DispException& e) {
        raiseDisp(L, e);
    } catch (const FormFileError& e) {
        lua_pushstring(L, e.what());
        lua_error(L);
    } catch (const ContainerError& e) {
        raiseError(L, 429, e.what(), scodeFromNumber(429), "formhost");
    } catch (const std::bad_alloc&) {
        raiseError(L, 7, "Out of memory", scodeFromNumber(7), "formhost");
    } catch (const std::runtime_error& e) {
        lua_pushstring(L, e.what());
        lua_error(L);
    }
    raisePending(L);
    return n;
}

// ---------------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------------

void pushVariant(lua_State* L, const Variant& in, Type declared = Type::Variant) {
    const Variant v = in.deref();
    switch (v.vt()) {
    case VT_EMPTY:
    case VT_NULL: lua_pushnil(L); return;
    case VT_I2: lua_pushinteger(L, v.i2()); return;
    case VT_I4:
        if (declared == Type::Color) lua_pushinteger(L, static_cast<lua_Integer>(static_cast<std::uint32_t>(v.i4())));
        else lua_pushinteger(L, v.i4());
        return;
    case VT_UI1: lua_pushinteger(L, v.i4()); return;
    case VT_R4: lua_pushnumber(L, v.r4()); return;
    case VT_R8: lua_pushnumber(L, v.r8()); return;
    case VT_CY: lua_pushnumber(L, v.cy().toDouble()); return;
    case VT_DATE: lua_pushnumber(L, v.date().days); return;
    case VT_BOOL: lua_pushboolean(L, v.isTrue()); return;
    case VT_BSTR: lua_pushlstring(L, v.str().data(), v.str().size()); return;
    case VT_DISPATCH: pushObject(L, v.dispatch()); return;
    case VT_UNKNOWN: pushObject(L, queryInterface<IDispatch>(v.unknown())); return;
    case VT_ERROR:
        if (v.isMissing()) lua_pushnil(L);
        else lua_pushinteger(L, static_cast<lua_Integer>(static_cast<std::uint32_t>(v.scode())));
        return;
    default: lua_pushnil(L); return;
    }
}

Variant toVariant(lua_State* L, int idx, Type declared = Type::Variant) {
    switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL: return Variant();
    case LUA_TBOOLEAN: return Variant(static_cast<bool>(lua_toboolean(L, idx)));
    case LUA_TNUMBER:
        if (lua_isinteger(L, idx)) {
            const lua_Integer n = lua_tointeger(L, idx);
            if (n >= INT32_MIN && n <= INT32_MAX) return Variant(static_cast<std::int32_t>(n));
            // Colours and handles are 32-bit patterns: 0x8000000F is a system colour, not an overflow.
            if ((declared == Type::Color || declared == Type::Handle) && n > INT32_MAX && n <= UINT32_MAX) {
                return Variant(static_cast<std::int32_t>(static_cast<std::uint32_t>(n)));
            }
            return Variant(static_cast<double>(n));
        }
        return Variant(static_cast<double>(lua_tonumber(L, idx)));
    case LUA_TSTRING: {
        std::size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        return Variant(std::string(s, len));
    }
    case LUA_TUSERDATA:
        if (LuaObject* o = testObject(L, idx)) return Variant(o->disp);
        [[fallthrough]];
    default: throw DispException(13, std::string("Type mismatch: a Lua ") + luaL_typename(L, idx) + " cannot be passed to a control");
    }
}

std::string objectName(const LuaObject& o) {
    if (o.form) return "form \"" + o.form->name() + "\"";
    if (o.ext && o.ext->site()) return "\"" + o.ext->site()->key() + "\" (" + o.ext->site()->progId() + ")";
    const ClassInfo* cls = o.disp ? o.disp->typeInfo() : nullptr;
    return cls ? std::string(cls->progId.empty() ? cls->name : cls->progId) : std::string("object");
}

[[noreturn]] void noMember(const LuaObject& o, std::string_view name) {
    throw DispException(438, std::string(hostErrorText(438)) + ": " + objectName(o) + " has no \"" + std::string(name) + "\"");
}

// Where a member lives: the extender first (Name, Left, Visible…), then the control.
struct Target {
    IDispatch* obj = nullptr;
    const MemberInfo* member = nullptr;
    DISPID id = 0;
};

Target findTarget(const LuaObject& o, std::string_view name) {
    if (o.ext) {
        if (const MemberInfo* m = o.ext->classInfo().findMember(name)) return {static_cast<DispatchObject*>(o.ext.get()), m, m->id};
    }
    if (!o.disp) noMember(o, name);
    if (const ClassInfo* cls = o.disp->typeInfo()) {
        if (const MemberInfo* m = cls->findMember(name)) return {o.disp.get(), m, m->id};
        noMember(o, name);
    }
    DISPID id = 0;
    if (FAILED(o.disp->getIDsOfNames(name, id))) noMember(o, name);
    return {o.disp.get(), nullptr, id};
}

Type paramType(const MemberInfo* m, std::size_t i) {
    if (!m || i >= m->params.size()) return Type::Variant;
    return m->params[i].type;
}

void invoke(IDispatch& obj, DISPID id, WORD flags, std::vector<Variant>& args, Variant* result) {
    ExcepInfo ex;
    const HRESULT h = obj.invoke(id, flags, args, result, &ex);
    if (FAILED(h)) throwIfFailed(h, ex);
}

// Reads a property (with index arguments from stack slot `first` on) and pushes it.
int getProperty(lua_State* L, const LuaObject& o, std::string_view name, int first) {
    const Target t = findTarget(o, name);
    if (t.member && t.member->kind == MemberKind::Method) noMember(o, name);
    std::vector<Variant> args;
    for (int i = first; i <= lua_gettop(L); ++i) args.push_back(toVariant(L, i, paramType(t.member, args.size())));
    Variant r;
    invoke(*t.obj, t.id, DISPATCH_PROPERTYGET, args, &r);
    pushVariant(L, r, t.member ? t.member->type : Type::Variant);
    return 1;
}

void setProperty(lua_State* L, const LuaObject& o, std::string_view name, int first, int valueIdx) {
    const Target t = findTarget(o, name);
    if (t.member && t.member->kind != MemberKind::Property) noMember(o, name);
    std::vector<Variant> args;
    for (int i = first; i < valueIdx; ++i) args.push_back(toVariant(L, i, paramType(t.member, args.size())));
    args.push_back(toVariant(L, valueIdx, t.member ? t.member->type : Type::Variant));
    const bool object = lua_type(L, valueIdx) == LUA_TUSERDATA;
    invoke(*t.obj, t.id, object ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, args, nullptr);
}

// A method: upvalue 1 the name. Returns the result, then the final values of by-reference parameters.
int callMethod(lua_State* L) {
    LuaObject* o = testObject(L, 1);
    const char* name = lua_tostring(L, lua_upvalueindex(1));
    if (!o) return luaL_error(L, "method %s must be called with ':' on its object", name);
    const Target t = findTarget(*o, name);
    std::vector<Variant> args;
    const int top = lua_gettop(L);
    int last = top;
    while (last > 1 && lua_isnil(L, last)) --last;   // trailing nils are missing optional arguments
    for (int i = 2; i <= last; ++i) {
        args.push_back(lua_isnil(L, i) ? Variant::missing() : toVariant(L, i, paramType(t.member, args.size())));
    }
    Variant r;
    invoke(*t.obj, t.id, DISPATCH_METHOD, args, &r);
    int pushed = 0;
    if (!t.member || t.member->type != Type::Void) {
        pushVariant(L, r, t.member ? t.member->type : Type::Variant);
        ++pushed;
    }
    if (t.member) {
        for (std::size_t i = 0; i < t.member->params.size() && i < args.size(); ++i) {
            if (t.member->params[i].byRef()) {
                pushVariant(L, args[i], t.member->params[i].type);
                ++pushed;
            }
        }
    }
    return pushed;
}

// ---------------------------------------------------------------------------------------------------
// Forms from Lua
// ---------------------------------------------------------------------------------------------------

Form& checkForm(lua_State* L, int idx) {
    LuaObject* o = checkObject(L, idx);
    if (!o->form) luaL_argerror(L, idx, "a form expected");
    return *o->form;
}

Site& checkControl(lua_State* L, int idx) {
    LuaObject* o = checkObject(L, idx);
    if (!o->ext || !o->ext->site() || !o->ext->site()->alive()) luaL_argerror(L, idx, "a control on a form expected");
    return *o->ext->site();
}

float optField(lua_State* L, int table, const char* key, float def) {
    if (!lua_istable(L, table)) return def;
    lua_getfield(L, table, key);
    const float v = lua_isnil(L, -1) ? def : static_cast<float>(luaL_checknumber(L, -1));
    lua_pop(L, 1);
    return v;
}

int formAdd(lua_State* L) {
    Form& f = checkForm(L, 1);
    const std::string progId = luaL_checkstring(L, 2);
    const std::string name = luaL_checkstring(L, 3);
    Placement where;
    where.left = optField(L, 4, "left", 0);
    where.top = optField(L, 4, "top", 0);
    where.width = optField(L, 4, "width", where.width);
    where.height = optField(L, 4, "height", where.height);
    const int index = static_cast<int>(optField(L, 4, "index", -1));
    Site* container = nullptr;
    if (lua_istable(L, 4)) {
        lua_getfield(L, 4, "container");
        if (!lua_isnil(L, -1)) {
            container = &checkControl(L, lua_gettop(L));
            if (!container->isContainer()) throw DispException(5, "\"" + container->key() + "\" cannot contain other controls");
        }
        lua_pop(L, 1);
    }
    Site& s = f.add(progId, name, where, index, container);
    pushObject(L, RefPtr<IDispatch>(s.control()));
    return 1;
}

int formRemove(lua_State* L) {
    Form& f = checkForm(L, 1);
    Site& s = checkControl(L, 2);
    if (&s.form() != &f) luaL_argerror(L, 2, "the control is on another form");
    f.remove(s);
    return 0;
}

int formFind(lua_State* L) {
    Form& f = checkForm(L, 1);
    const std::string name = luaL_checkstring(L, 2);
    const int index = static_cast<int>(luaL_optinteger(L, 3, -1));
    Site* s = f.find(name, index);
    pushObject(L, s ? RefPtr<IDispatch>(s->control()) : nullptr);
    return 1;
}

int formControls(lua_State* L) {
    Form& f = checkForm(L, 1);
    lua_newtable(L);
    lua_Integer i = 0;
    for (const auto& s : f.sites()) {
        if (!s->alive()) continue;
        pushObject(L, RefPtr<IDispatch>(s->control()));
        lua_rawseti(L, -2, ++i);
    }
    return 1;
}

int formSave(lua_State* L) {
    checkForm(L, 1).save(luaL_checkstring(L, 2));
    return 0;
}

bool captureForm(Form& f, plat::Surface& out) {
    if (g_host) g_host->pump();
    return f.capture(out);
}

int formScreenshot(lua_State* L) {
    Form& f = checkForm(L, 1);
    const std::string path = luaL_checkstring(L, 2);
    plat::Surface s;
    if (!captureForm(f, s)) throw DispException(5, "form \"" + f.name() + "\" has nothing to capture (closed?)");
    const auto png = plat::encodePng(s);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) throw DispException(75, "Path/File access error: cannot write " + path);
    return 0;
}

int formPixel(lua_State* L) {
    Form& f = checkForm(L, 1);
    const auto x = luaL_checkinteger(L, 2), y = luaL_checkinteger(L, 3);
    plat::Surface s;
    if (!captureForm(f, s)) throw DispException(5, "form \"" + f.name() + "\" has nothing to capture (closed?)");
    if (x < 0 || y < 0 || x >= s.width() || y >= s.height()) {
        throw DispException(5, "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside the " +
                                   std::to_string(s.width()) + "x" + std::to_string(s.height()) + " client area");
    }
    lua_pushinteger(L, static_cast<lua_Integer>(plat::fromPixel(s.pixel(static_cast<int>(x), static_cast<int>(y)))));
    return 1;
}

int formShow(lua_State* L) {
    checkForm(L, 1).show();
    if (g_host) g_host->pump();
    return 0;
}

int formClose(lua_State* L) {
    RefPtr<Form> keep(&checkForm(L, 1));
    keep->close();
    return 0;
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

const luaL_Reg kFormMethods[] = {
    {"add", guarded<formAdd>}, {"remove", guarded<formRemove>}, {"find", guarded<formFind>},
    {"controls", guarded<formControls>}, {"save", guarded<formSave>}, {"screenshot", guarded<formScreenshot>},
    {"pixel", guarded<formPixel>}, {"show", guarded<formShow>}, {"close", guarded<formClose>}, {nullptr, nullptr},
};

int objIndex(lua_State* L) {
    LuaObject* o = checkObject(L, 1);
    const std::string key = luaL_checkstring(L, 2);
    if (key == "get") { lua_pushcfunction(L, guarded<objGet>); return 1; }
    if (key == "set") { lua_pushcfunction(L, guarded<objSet>); return 1; }
    if (o->form) {
        for (const luaL_Reg* r = kFormMethods; r->name; ++r) {
            if (key == r->name) { lua_pushcfunction(L, r->func); return 1; }
        }
        if (key == "designMode") { lua_pushboolean(L, o->form->designMode()); return 1; }
        if (key == "caption") { lua_pushstring(L, o->form->caption().c_str()); return 1; }
        if (key == "windowState") { lua_pushinteger(L, o->form->windowState()); return 1; }
        if (key == "name") { lua_pushstring(L, o->form->name().c_str()); return 1; }
        if (key == "dirty") { lua_pushboolean(L, o->form->isDirty()); return 1; }
    }
    const Target t = findTarget(*o, key);
    if (!t.member || t.member->kind == MemberKind::Method) {
        lua_pushstring(L, key.c_str());
        lua_pushcclosure(L, guarded<callMethod>, 1);
        return 1;
    }
    lua_settop(L, 1);
    return getProperty(L, *o, key, 2);
}

int objNewIndex(lua_State* L) {
    LuaObject* o = checkObject(L, 1);
    const std::string key = luaL_checkstring(L, 2);
    if (o->form) {
        if (key == "designMode") { o->form->setDesignMode(lua_toboolean(L, 3)); return 0; }
        if (key == "caption") { o->form->setCaption(luaL_checkstring(L, 3)); return 0; }
        if (key == "windowState") {
            o->form->setWindowState(static_cast<std::int16_t>(luaL_checkinteger(L, 3)));
            if (g_host) g_host->pump();
            return 0;
        }
        if (key == "dirty") { o->form->setDirty(lua_toboolean(L, 3)); return 0; }
    }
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

// ---------------------------------------------------------------------------------------------------
// Enumeration constants as globals, found on first use
// ---------------------------------------------------------------------------------------------------

std::map<std::string, std::int32_t> g_constants;
std::set<const ClassInfo*> g_seenClasses;
bool g_scanned = false;

void learn(const ClassInfo* cls) {
    if (!cls || !g_seenClasses.insert(cls).second) return;
    for (const EnumInfo* e : cls->enums) {
        for (const EnumValue& v : e->values) g_constants.emplace(std::string(v.name), v.value);
    }
}

void scanRegistry() {
    if (g_scanned) return;
    g_scanned = true;
    registerModules();
    RegistryData data;
    try {
        data = Registry().read();
    } catch (const RegistryError&) {
        return;
    }
    for (const auto& [clsid, entry] : data.classes) {
        if (entry.path.empty()) continue;
        RefPtr<IDispatch> obj;
        if (SUCCEEDED(createObject(clsid, obj)) && obj) learn(obj->typeInfo());
    }
}

int globalIndex(lua_State* L) {
    if (lua_type(L, 2) != LUA_TSTRING) return 0;
    const std::string name = lua_tostring(L, 2);
    auto it = g_constants.find(name);
    if (it == g_constants.end() && !g_scanned) {
        try {
            scanRegistry();
        } catch (const std::exception&) {
        }
        it = g_constants.find(name);
    }
    if (it == g_constants.end()) return 0;
    lua_pushinteger(L, it->second);
    return 1;
}

// ---------------------------------------------------------------------------------------------------
// app
// ---------------------------------------------------------------------------------------------------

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

int timeField(lua_State* L, const char* key, int def) {
    lua_getfield(L, 1, key);
    const int v = lua_isnil(L, -1) ? def : static_cast<int>(luaL_checkinteger(L, -1));
    lua_pop(L, 1);
    return v;
}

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

int appLoadPicture(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        pushObject(L, queryInterface<IDispatch>(emptyPicture()));
        return 1;
    }
    pushObject(L, queryInterface<IDispatch>(loadPictureFile(luaL_checkstring(L, 1))));
    return 1;
}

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

int traceback(lua_State* L);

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

void setFormGlobals(lua_State* L, Form& form, int formIdx) {
    lua_pushvalue(L, formIdx);
    lua_setglobal(L, "Me");
    lua_pushvalue(L, formIdx);
    lua_setglobal(L, form.name().c_str());
    std::set<std::string> arrays;
    for (const auto& s : form.sites()) {
        if (!s->alive()) continue;
        if (s->index() < 0) {
            pushObject(L, RefPtr<IDispatch>(s->control()));
            lua_setglobal(L, s->name().c_str());
            continue;
        }
        if (arrays.insert(s->name()).second) {
            lua_newtable(L);
            lua_setglobal(L, s->name().c_str());
        }
        lua_getglobal(L, s->name().c_str());
        pushObject(L, RefPtr<IDispatch>(s->control()));
        lua_rawseti(L, -2, s->index());
        lua_pop(L, 1);
    }
}

// Calls global `name` if it is a function, under the traceback handler; errors propagate.
bool callGlobal(lua_State* L, const std::string& name, int nargs, int nresults) {
    lua_getglobal(L, name.c_str());
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1 + nargs);
        return false;
    }
    lua_insert(L, -1 - nargs);
    lua_call(L, nargs, nresults);
    return true;
}

// Globals for the form at formIdx, its code-behind (the sibling .lua) and its Load handler.
void runCodeBehind(lua_State* L, Form* form, int formIdx, const std::string& path);

int appLoad(lua_State* L) {
    const std::string path = luaL_checkstring(L, 1);
    const FormFile file = readForm(path);
    auto form = Form::fromFile(file, path, g_host->options().designMode);
    pushObject(L, RefPtr<IDispatch>(static_cast<IDispatch*>(form.get())));
    const int formIdx = lua_gettop(L);
    runCodeBehind(L, form.get(), formIdx, path);
    lua_settop(L, formIdx);
    return 1;
}

// (form, path): the Lua half of loading a form the program built already.
int codeBehindEntry(lua_State* L) {
    Form& form = checkForm(L, 1);
    runCodeBehind(L, &form, 1, luaL_checkstring(L, 2));
    return 0;
}

void runCodeBehind(lua_State* L, Form* form, int formIdx, const std::string& path) {
    setFormGlobals(L, *form, formIdx);
    const std::string code = siblingPath(path, ".lua");
    std::error_code ec;
    if (std::filesystem::exists(code, ec)) {
        if (luaL_loadfilex(L, code.c_str(), "t") != LUA_OK) lua_error(L);
        lua_call(L, 0, 0);
    }
    // Load is a run-time event: a form opened for design gets its code but not its start-up.
    if (!form->designMode()) callGlobal(L, form->name() + "_Load", 0, 0);
}

int appCreateObject(lua_State* L) {
    pushObject(L, createControlObject(luaL_checkstring(L, 1)));
    return 1;
}

HWND controlWindow(lua_State* L, int idx) {
    Site& s = checkControl(L, idx);
    const HWND w = s.window();
    if (!w) throw DispException(5, "\"" + s.key() + "\" has no window to receive input");
    return w;
}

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
    holdShift(shift, true);
    if (action == "move") {
        plat::headless::mouseMove(w, p);
    } else if (action == "down") {
        plat::headless::mouseMove(w, p);
        plat::headless::mouseDown(w, p, button);
    } else if (action == "up") {
        plat::headless::mouseUp(w, p, button);
    } else if (action == "click") {
        plat::headless::click(w, p, button);
    } else if (action == "dblclick") {
        plat::headless::click(w, p, button);
        plat::headless::click(w, p, button);
    } else {
        holdShift(shift, false);
        return luaL_argerror(L, 2, "\"move\", \"down\", \"up\", \"click\" or \"dblclick\" expected");
    }
    holdShift(shift, false);
    g_host->pump();
    return 0;
}

plat::UINT keyCode(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TSTRING) {
        std::size_t len = 0;
        const char* s = lua_tolstring(L, idx, &len);
        if (len == 1 && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= '0' && s[0] <= '9'))) return static_cast<plat::UINT>(s[0]);
        if (len == 1 && s[0] >= 'a' && s[0] <= 'z') return static_cast<plat::UINT>(s[0] - 'a' + 'A');
        luaL_argerror(L, idx, "a virtual-key code or a letter or digit expected");
    }
    const auto vk = luaL_checkinteger(L, idx);
    if (vk <= 0 || vk > 254) luaL_argerror(L, idx, "virtual-key codes run from 1 to 254");
    return static_cast<plat::UINT>(vk);
}

void focusFor(HWND w) {
    if (plat::getFocus() != w && !plat::isChild(w, plat::getFocus())) {
        plat::setFocus(w);
        g_host->pump();
    }
}

int appKey(lua_State* L) {
    const HWND w = controlWindow(L, 1);
    const std::string action = luaL_checkstring(L, 2);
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
    plat::setFocus(w);
    g_host->pump();
    return 0;
}

int appFileNumber(lua_State* L) {
    auto* stream = static_cast<luaL_Stream*>(luaL_checkudata(L, 1, LUA_FILEHANDLE));
    const auto n = g_host->fileNumberOf(stream);
    if (n > 0) lua_pushinteger(L, n);
    else lua_pushnil(L);
    return 1;
}

const luaL_Reg kApp[] = {
    {"advance", guarded<appAdvance>}, {"pump", guarded<appPump>}, {"setTime", guarded<appSetTime>},
    {"time", guarded<appTime>}, {"tickCount", guarded<appTickCount>}, {"loadPicture", guarded<appLoadPicture>},
    {"onDialog", guarded<appOnDialog>}, {"form", guarded<appForm>}, {"load", guarded<appLoad>},
    {"createObject", guarded<appCreateObject>}, {"mouse", guarded<appMouse>}, {"key", guarded<appKey>},
    {"char", guarded<appChar>}, {"focus", guarded<appFocus>}, {"fileNumber", guarded<appFileNumber>}, {"msgBox", guarded<appMsgBox>},
    {nullptr, nullptr},
};

int traceback(lua_State* L) {
    const char* msg = nullptr;
    if (luaL_getmetafield(L, 1, "__tostring") != LUA_TNIL) {
        lua_pushvalue(L, 1);
        lua_call(L, 1, 1);
        msg = lua_tostring(L, -1);
    } else {
        msg = lua_tostring(L, 1);
    }
    if (!msg) msg = lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
    luaL_traceback(L, L, msg, 1);
    return 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// LuaHost
// ---------------------------------------------------------------------------------------------------

LuaHost::LuaHost(const HostOptions& options) : m_options(options) {
    g_host = this;
    setHostCallbacks(this);
    installPictureLoader();
    m_L = luaL_newstate();
    if (!m_L) throw std::bad_alloc();
    openLibraries();
}

LuaHost::~LuaHost() {
    plat::setMessageBoxHandler({});
    // Closing the state releases every control and form the scripts held; what they fire meanwhile
    // finds no Lua to run.
    m_closing = true;
    lua_close(m_L);
    m_L = nullptr;
    setHostCallbacks(nullptr);
    g_host = nullptr;
}

void LuaHost::openLibraries() {
    lua_State* L = m_L;
    luaL_openlibs(L);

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

    luaL_newmetatable(L, kErrorMeta);
    lua_pushcfunction(L, errorToString);
    lua_setfield(L, -2, "__tostring");
    lua_pop(L, 1);

    lua_newtable(L);
    lua_newtable(L);
    lua_pushstring(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    lua_setfield(L, LUA_REGISTRYINDEX, kCacheKey);

    luaL_newlib(L, kApp);
    lua_pushboolean(L, m_options.headless);
    lua_setfield(L, -2, "headless");
    lua_setglobal(L, "app");

    // Enumeration constants of registered type libraries resolve as globals.
    lua_pushglobaltable(L);
    lua_newtable(L);
    lua_pushcfunction(L, globalIndex);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);

    // io.open numbers the files it opens in binary mode.
    lua_getglobal(L, "io");
    lua_getfield(L, -1, "open");
    lua_pushcclosure(L, [](lua_State* L) -> int {
        const int nargs = lua_gettop(L);
        std::string mode = luaL_optstring(L, 2, "r");
        lua_pushvalue(L, lua_upvalueindex(1));
        lua_insert(L, 1);
        lua_call(L, nargs, LUA_MULTRET);
        const int results = lua_gettop(L);
        if (results >= 1 && mode.find('b') != std::string::npos) {
            if (auto* stream = static_cast<luaL_Stream*>(luaL_testudata(L, 1, LUA_FILEHANDLE))) {
                lua_pushvalue(L, 1);
                const int ref = luaL_ref(L, LUA_REGISTRYINDEX);
                if (g_host->registerFile(ref, stream) == 0) luaL_unref(L, LUA_REGISTRYINDEX, ref);
            }
        }
        return results;
    }, 1);
    lua_setfield(L, -2, "open");
    lua_pop(L, 1);

    // os.exit ends the program at once with the status given.
    lua_getglobal(L, "os");
    lua_pushcfunction(L, [](lua_State* L) -> int {
        int status = 0;
        if (lua_isboolean(L, 1)) status = lua_toboolean(L, 1) ? 0 : 1;
        else status = static_cast<int>(luaL_optinteger(L, 1, 0));
        std::fflush(nullptr);
        std::_Exit(status);
    });
    lua_setfield(L, -2, "exit");
    lua_pop(L, 1);
}

std::int16_t LuaHost::registerFile(int ref, void* stream) {
    // Numbers of closed files are free again.
    for (auto it = m_files.begin(); it != m_files.end();) {
        if (static_cast<luaL_Stream*>(it->second.stream)->closef == nullptr) {
            luaL_unref(m_L, LUA_REGISTRYINDEX, it->second.ref);
            it = m_files.erase(it);
        } else {
            ++it;
        }
    }
    for (std::int16_t n = 1; n <= 255; ++n) {
        if (!m_files.count(n)) {
            m_files[n] = {ref, stream};
            return n;
        }
    }
    return 0;
}

std::int16_t LuaHost::fileNumberOf(void* stream) {
    for (const auto& [n, f] : m_files) {
        if (f.stream == stream && static_cast<luaL_Stream*>(stream)->closef) return n;
    }
    return 0;
}

std::int32_t LuaHost::readFile(std::int16_t number, std::uint8_t* buffer, std::uint16_t count) {
    auto it = m_files.find(number);
    if (it == m_files.end()) return 52;
    auto* s = static_cast<luaL_Stream*>(it->second.stream);
    if (!s->closef || !s->f) return 52;
    if (count == 0) return 0;
    return std::fread(buffer, 1, count, s->f) == count ? 0 : 62;
}

std::int32_t LuaHost::writeFile(std::int16_t number, const std::uint8_t* buffer, std::uint16_t count) {
    auto it = m_files.find(number);
    if (it == m_files.end()) return 52;
    auto* s = static_cast<luaL_Stream*>(it->second.stream);
    if (!s->closef || !s->f) return 52;
    if (count == 0) return 0;
    return std::fwrite(buffer, 1, count, s->f) == count ? 0 : 61;
}

void LuaHost::setDialogHandler(int ref) {
    if (m_dialogRef != LUA_NOREF) luaL_unref(m_L, LUA_REGISTRYINDEX, m_dialogRef);
    m_dialogRef = ref;
    if (ref == LUA_NOREF) {
        plat::setMessageBoxHandler({});
        return;
    }
    plat::setMessageBoxHandler([this](HWND, const std::string& text, const std::string& caption, plat::UINT type) -> int {
        lua_State* L = m_L;
        const auto buttons = buttonCaptions(type);
        const int base = lua_gettop(L);
        lua_pushcfunction(L, traceback);
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_dialogRef);
        lua_pushstring(L, caption.c_str());
        lua_pushstring(L, text.c_str());
        lua_createtable(L, static_cast<int>(buttons.size()), 0);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            lua_pushstring(L, buttons[i].c_str());
            lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
        }
        int answer = plat::defaultMessageBoxAnswer(type);
        if (lua_pcall(L, 3, 1, base + 1) != LUA_OK) {
            setPendingError(lua_tostring(L, -1) ? lua_tostring(L, -1) : "error in the dialog handler");
        } else if (lua_type(L, -1) == LUA_TSTRING) {
            const std::string pressed = lua_tostring(L, -1);
            const bool offered = std::any_of(buttons.begin(), buttons.end(), [&](const std::string& b) { return equalsIgnoreCase(b, pressed); });
            if (offered) answer = buttonId(pressed);
            else std::fprintf(stderr, "formhost: dialog \"%s\" has no button \"%s\"; answered by default\n", caption.c_str(), pressed.c_str());
        }
        lua_settop(L, base);
        return answer;
    });
}

std::string LuaHost::takePendingError() {
    std::string e = std::move(*m_pendingError);
    m_pendingError.reset();
    return e;
}

void LuaHost::controlEvent(Site& site, const MemberInfo& event, std::span<Variant> args) {
    if (m_closing) return;
    lua_State* L = m_L;
    const std::string name = site.name() + "_" + std::string(event.name);
    const int base = lua_gettop(L);
    lua_getglobal(L, name.c_str());
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, base);
        return;
    }
    lua_pushcfunction(L, traceback);
    lua_insert(L, -2);
    int nargs = 0;
    if (site.index() >= 0) {
        lua_pushinteger(L, site.index());
        ++nargs;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        pushVariant(L, args[i], i < event.params.size() ? event.params[i].type : Type::Variant);
        ++nargs;
    }
    if (lua_pcall(L, nargs, LUA_MULTRET, base + 1) != LUA_OK) {
        setPendingError(lua_tostring(L, -1) ? lua_tostring(L, -1) : "error in " + name);
        lua_settop(L, base);
        return;
    }
    // Return values replace the by-reference parameters, in order.
    int result = base + 2;
    const int top = lua_gettop(L);
    for (std::size_t i = 0; i < event.params.size() && i < args.size() && result <= top; ++i) {
        if (!event.params[i].byRef()) continue;
        if (!lua_isnil(L, result)) {
            try {
                const Variant v = toVariant(L, result, event.params[i].type);
                if (args[i].isByRef() && FAILED(args[i].assignThroughRef(v))) {
                    setPendingError(name + ": value " + std::to_string(i + 1) + " returned for " + std::string(event.params[i].name) + " does not fit its type");
                }
            } catch (const DispException& e) {
                setPendingError(name + ": " + e.description());
            }
        }
        ++result;
    }
    lua_settop(L, base);
}

bool LuaHost::formClosing(Form& form) {
    if (m_closing) return true;
    lua_State* L = m_L;
    const int base = lua_gettop(L);
    lua_getglobal(L, (form.name() + "_Unload").c_str());
    if (!lua_isfunction(L, -1)) {
        lua_settop(L, base);
        if (m_beforeClose) m_beforeClose(form);
        return true;
    }
    lua_pushcfunction(L, traceback);
    lua_insert(L, -2);
    bool cancel = false;
    if (lua_pcall(L, 0, 1, base + 1) != LUA_OK) setPendingError(lua_tostring(L, -1) ? lua_tostring(L, -1) : "error in Unload");
    else cancel = lua_toboolean(L, -1);
    lua_settop(L, base);
    if (!cancel && m_beforeClose) m_beforeClose(form);
    return !cancel;
}

bool LuaHost::pump() {
    plat::MSG msg;
    for (int guard = 0; guard < 1000000 && plat::peekMessage(msg, 0, 0, 0, plat::PM_REMOVE); ++guard) {
        if (msg.message == plat::WM_QUIT) {
            m_quit = true;
            break;
        }
        bool used = false;
        for (Form* f : Form::liveForms()) {
            if (f->preTranslate(msg)) {
                used = true;
                break;
            }
        }
        if (!used) {
            plat::translateMessage(msg);
            plat::dispatchMessage(msg);
        }
    }
    return !m_quit;
}

void LuaHost::advance(std::uint64_t ms) {
    pump();
    plat::sys::Clock::instance().advance(ms);
    pump();
}

int LuaHost::runUntilClosed() {
    auto anyOpen = [] {
        for (Form* f : Form::liveForms()) {
            if (!f->isClosed()) return true;
        }
        return false;
    };
    plat::MSG msg;
    while (anyOpen()) {
        const int got = plat::getMessage(msg);
        if (got <= 0) break;
        bool used = false;
        for (Form* f : Form::liveForms()) {
            if (f->preTranslate(msg)) {
                used = true;
                break;
            }
        }
        if (!used) {
            plat::translateMessage(msg);
            plat::dispatchMessage(msg);
        }
        if (hasPendingError()) {
            std::fprintf(stderr, "formhost: %s\n", takePendingError().c_str());
            return 1;
        }
    }
    return 0;
}

int LuaHost::runScript(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& before) {
    lua_State* L = m_L;
    lua_createtable(L, static_cast<int>(args.size()), static_cast<int>(before.size()) + 1);
    for (std::size_t i = 0; i < before.size(); ++i) {
        lua_pushstring(L, before[i].c_str());
        lua_rawseti(L, -2, -static_cast<lua_Integer>(before.size() - i));
    }
    lua_pushstring(L, path.c_str());
    lua_rawseti(L, -2, 0);
    for (std::size_t i = 0; i < args.size(); ++i) {
        lua_pushstring(L, args[i].c_str());
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    lua_setglobal(L, "arg");
    lua_pushcfunction(L, traceback);
    const int handler = lua_gettop(L);
    if (luaL_loadfilex(L, path.c_str(), "t") != LUA_OK) {
        std::fprintf(stderr, "formhost: %s\n", lua_tostring(L, -1));
        lua_settop(L, 0);
        return 1;
    }
    for (const auto& a : args) lua_pushstring(L, a.c_str());
    const int status = lua_pcall(L, static_cast<int>(args.size()), 0, handler);
    if (status != LUA_OK) {
        std::fprintf(stderr, "formhost: %s\n", lua_tostring(L, -1) ? lua_tostring(L, -1) : "error");
        lua_settop(L, 0);
        return 1;
    }
    lua_settop(L, 0);
    if (hasPendingError()) {
        std::fprintf(stderr, "formhost: %s\n", takePendingError().c_str());
        return 1;
    }
    return 0;
}

bool LuaHost::loadForm(const std::string& path, RefPtr<Form>& out) {
    // The form file first, so that a damaged one gives its one message without a Lua traceback.
    RefPtr<Form> form;
    try {
        form = Form::fromFile(readForm(path), path, m_options.designMode);
    } catch (const FormFileError& e) {
        std::fprintf(stderr, "formhost: %s\n", e.what());
        return false;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "formhost: %s: %s\n", path.c_str(), e.what());
        return false;
    }
    lua_State* L = m_L;
    lua_pushcfunction(L, traceback);
    const int handler = lua_gettop(L);
    lua_pushcfunction(L, guarded<codeBehindEntry>);
    pushObject(L, RefPtr<IDispatch>(static_cast<IDispatch*>(form.get())));
    lua_pushstring(L, path.c_str());
    if (lua_pcall(L, 2, 0, handler) != LUA_OK) {
        std::fprintf(stderr, "formhost: %s\n", lua_tostring(L, -1) ? lua_tostring(L, -1) : "error");
        lua_settop(L, 0);
        form->close();
        return false;
    }
    lua_settop(L, 0);
    out = form;
    return true;
}

} // namespace host
