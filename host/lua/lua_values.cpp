// Values both ways between Lua and variants, and member access by name: the extender's members
// first, then the control's; property get and put, and method calls that return the final values of
// their by-reference parameters after the result.

#include <cstdint>

#include "host/lua/binding.h"

namespace host::binding {

using namespace plat::com;

void pushVariant(lua_State* L, const Variant& in, Type declared) {
    // deref follows a by-reference variant to its value, which is how the final by-reference
    // parameters are shown after a call.
    const Variant v = in.deref();
    switch (v.vt()) {
    case VT_EMPTY:
    case VT_NULL: lua_pushnil(L); return;
    case VT_I2: lua_pushinteger(L, v.i2()); return;
    case VT_I4:
        // Colours are pushed as unsigned 32-bit patterns, so an i4 of -2147483633 comes out as
        // 2147483663, the form toVariant accepts back.
        if (declared == Type::Color) lua_pushinteger(L, static_cast<lua_Integer>(static_cast<std::uint32_t>(v.i4())));
        else lua_pushinteger(L, v.i4());
        return;
    case VT_UI1: lua_pushinteger(L, v.i4()); return;
    case VT_R4: lua_pushnumber(L, v.r4()); return;
    case VT_R8: lua_pushnumber(L, v.r8()); return;
    case VT_CY: lua_pushnumber(L, v.cy().toDouble()); return;
    // A date becomes its day count.
    case VT_DATE: lua_pushnumber(L, v.date().days); return;
    case VT_BOOL: lua_pushboolean(L, v.isTrue()); return;
    case VT_BSTR: lua_pushlstring(L, v.str().data(), v.str().size()); return;
    case VT_DISPATCH: pushObject(L, v.dispatch()); return;
    case VT_UNKNOWN: pushObject(L, queryInterface<IDispatch>(v.unknown())); return;
    case VT_ERROR:
        // A missing-argument marker reads as nil; any other error code is pushed as an unsigned
        // 32-bit value.
        if (v.isMissing()) lua_pushnil(L);
        else lua_pushinteger(L, static_cast<lua_Integer>(static_cast<std::uint32_t>(v.scode())));
        return;
    default: lua_pushnil(L); return;
    }
}

Variant toVariant(lua_State* L, int idx, Type declared) {
    switch (lua_type(L, idx)) {
    case LUA_TNONE:
    case LUA_TNIL: return Variant();
    case LUA_TBOOLEAN: return Variant(static_cast<bool>(lua_toboolean(L, idx)));
    case LUA_TNUMBER:
        if (lua_isinteger(L, idx)) {
            const lua_Integer n = lua_tointeger(L, idx);
            // 32-bit integers become VT_I4. 2147483663 is above INT32_MAX, so for a Color or
            // Handle it is reinterpreted as -2147483633; for any other type it becomes a double.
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
        // Only this binding's objects convert. Other userdata, such as a printer, falls through to
        // error 13.
        if (LuaObject* o = testObject(L, idx)) return Variant(o->disp);
        [[fallthrough]];
    default: throw DispException(13, std::string("Type mismatch: a Lua ") + luaL_typename(L, idx) + " cannot be passed to a control");
    }
}

std::string objectName(const LuaObject& o) {
    // Builds the name used in error texts: the form, then the keyed control with its progId, then
    // the class progId or name, else "object".
    if (o.form) return "form \"" + o.form->name() + "\"";
    if (o.ext && o.ext->site()) return "\"" + o.ext->site()->key() + "\" (" + o.ext->site()->progId() + ")";
    const ClassInfo* cls = o.disp ? o.disp->typeInfo() : nullptr;
    return cls ? std::string(cls->progId.empty() ? cls->name : cls->progId) : std::string("object");
}

namespace {

[[noreturn]] void noMember(const LuaObject& o, std::string_view name) {
    throw DispException(438, std::string(hostErrorText(438)) + ": " + objectName(o) + " has no \"" + std::string(name) + "\"");
}

Type paramType(const MemberInfo* m, std::size_t i) {
    // Arguments beyond the declared parameters, or calls on members without info, convert as
    // Variant.
    if (!m || i >= m->params.size()) return Type::Variant;
    return m->params[i].type;
}

void invoke(IDispatch& obj, DISPID id, WORD flags, std::vector<Variant>& args, Variant* result) {
    ExcepInfo ex;
    const HRESULT h = obj.invoke(id, flags, args, result, &ex);
    if (FAILED(h)) throwIfFailed(h, ex);
}

} // namespace

// Extender members win over same-named control members. When the control has type info, an unknown
// name raises 438 without asking getIDsOfNames. Only objects without type info fall back to late
// lookup, which returns no member info.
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

int getProperty(lua_State* L, const LuaObject& o, std::string_view name, int first) {
    const Target t = findTarget(o, name);
    // Naming a declared method as a property raises 438.
    if (t.member && t.member->kind == MemberKind::Method) noMember(o, name);
    std::vector<Variant> args;
    // Stack values from first up are index arguments, each typed by its parameter's position.
    for (int i = first; i <= lua_gettop(L); ++i) args.push_back(toVariant(L, i, paramType(t.member, args.size())));
    Variant r;
    invoke(*t.obj, t.id, DISPATCH_PROPERTYGET, args, &r);
    pushVariant(L, r, t.member ? t.member->type : Type::Variant);
    return 1;
}

void setProperty(lua_State* L, const LuaObject& o, std::string_view name, int first, int valueIdx) {
    const Target t = findTarget(o, name);
    // Only declared properties can be set; undeclared names found by late lookup are tried anyway.
    if (t.member && t.member->kind != MemberKind::Property) noMember(o, name);
    std::vector<Variant> args;
    for (int i = first; i < valueIdx; ++i) args.push_back(toVariant(L, i, paramType(t.member, args.size())));
    args.push_back(toVariant(L, valueIdx, t.member ? t.member->type : Type::Variant));
    // A userdata value is assigned by reference, anything else by value.
    const bool object = lua_type(L, valueIdx) == LUA_TUSERDATA;
    invoke(*t.obj, t.id, object ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT, args, nullptr);
}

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
    // The result comes first, unless the member is declared Void. After it come the values of its
    // by-reference parameters in declared order, counting only arguments actually passed.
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

} // namespace host::binding
