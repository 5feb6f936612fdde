// Control arrays as code-behind sees them: one global per array name that answers from the form's
// live controls, so an element added with form:add or taken away with form:remove shows at once.
//   Shapes[1], Shapes(1)            the element (nil, or error 340 for the call, when there is none)
//   Shapes.Count, .LBound, .UBound  how many elements, the lowest and highest index (0 and -1 when empty)
//   pairs(Shapes)                   the elements in index order
// The table holds no elements of its own; its metatable keeps the form object and the name.

#include "host/lua/binding.h"

#include <algorithm>
#include <climits>
#include <optional>

namespace host::binding {

namespace {

constexpr const char* kFormField = "form";
constexpr const char* kNameField = "name";

struct ArrayRef {
    Form* form;
    std::string name;
};

// The form and name of the array table at idx (its metatable says them).
ArrayRef arrayOf(lua_State* L, int idx) {
    if (!lua_getmetatable(L, idx)) luaL_error(L, "not a control array");
    lua_getfield(L, -1, kFormField);
    Form& form = checkForm(L, -1);
    lua_getfield(L, -2, kNameField);
    std::string name = luaL_checkstring(L, -1);
    lua_pop(L, 3);
    return {&form, std::move(name)};
}

std::vector<Site*> elements(const ArrayRef& a) {
    std::vector<Site*> out;
    for (const auto& s : a.form->sites()) {
        if (s->alive() && s->index() >= 0 && plat::com::equalsIgnoreCase(s->name(), a.name)) out.push_back(s.get());
    }
    return out;
}

// The element's index when k is a whole number in the range an index can have.
std::optional<int> indexKey(lua_State* L, int k) {
    if (lua_type(L, k) != LUA_TNUMBER) return std::nullopt;
    int whole = 0;
    const lua_Integer i = lua_tointegerx(L, k, &whole);   // 1.0 is index 1, as for a plain table
    if (!whole || i < 0 || i > 32767) return std::nullopt;
    return static_cast<int>(i);
}

void pushSite(lua_State* L, Site* s) {
    if (s) pushObject(L, RefPtr<IDispatch>(s->control()));
    else lua_pushnil(L);
}

int arrayIndex(lua_State* L) {
    const ArrayRef a = arrayOf(L, 1);
    if (const auto i = indexKey(L, 2)) {
        pushSite(L, a.form->find(a.name, *i));
        return 1;
    }
    const char* key = lua_tostring(L, 2);
    if (!key || lua_type(L, 2) != LUA_TSTRING) {
        lua_pushnil(L);
        return 1;
    }
    const std::string_view k(key);
    if (k != "Count" && k != "LBound" && k != "UBound") {
        lua_pushnil(L);
        return 1;
    }
    const auto all = elements(a);
    if (k == "Count") {
        lua_pushinteger(L, static_cast<lua_Integer>(all.size()));
        return 1;
    }
    int lo = INT_MAX, hi = -1;
    for (const Site* s : all) {
        lo = std::min(lo, s->index());
        hi = std::max(hi, s->index());
    }
    lua_pushinteger(L, k == "LBound" ? (all.empty() ? 0 : lo) : hi);
    return 1;
}

int arrayNewIndex(lua_State* L) {
    const ArrayRef a = arrayOf(L, 1);
    return luaL_error(L, "control array %s: elements come from the form (form:add with an index), not by assignment",
                      a.name.c_str());
}

// Shapes(1): the element, as in the control's own key; none is error 340.
int arrayCall(lua_State* L) {
    const ArrayRef a = arrayOf(L, 1);
    const lua_Integer i = luaL_checkinteger(L, 2);
    Site* s = (i >= 0 && i <= 32767) ? a.form->find(a.name, static_cast<int>(i)) : nullptr;
    if (!s) throw plat::com::DispException(340, "Control array element '" + std::to_string(i) + "' doesn't exist");
    pushSite(L, s);
    return 1;
}

// Iterator of pairs(): the element with the smallest index above the previous key.
int arrayNext(lua_State* L) {
    const ArrayRef a = arrayOf(L, 1);
    const int after = lua_isnil(L, 2) ? -1 : static_cast<int>(luaL_checkinteger(L, 2));
    Site* best = nullptr;
    for (Site* s : elements(a)) {
        if (s->index() > after && (!best || s->index() < best->index())) best = s;
    }
    if (!best) return 0;
    lua_pushinteger(L, best->index());
    pushSite(L, best);
    return 2;
}

int arrayPairs(lua_State* L) {
    lua_pushcfunction(L, guarded<arrayNext>);
    lua_pushvalue(L, 1);
    lua_pushnil(L);
    return 3;
}

int arrayToString(lua_State* L) {
    const ArrayRef a = arrayOf(L, 1);
    lua_pushfstring(L, "control array %s", a.name.c_str());
    return 1;
}

} // namespace

void pushControlArray(lua_State* L, int formIdx, const std::string& name) {
    formIdx = lua_absindex(L, formIdx);
    lua_newtable(L);
    lua_createtable(L, 0, 8);
    lua_pushvalue(L, formIdx);
    lua_setfield(L, -2, kFormField);
    lua_pushstring(L, name.c_str());
    lua_setfield(L, -2, kNameField);
    const luaL_Reg meta[] = {
        {"__index", guarded<arrayIndex>}, {"__newindex", guarded<arrayNewIndex>}, {"__call", guarded<arrayCall>},
        {"__pairs", guarded<arrayPairs>}, {"__tostring", guarded<arrayToString>}, {nullptr, nullptr},
    };
    luaL_setfuncs(L, meta, 0);
    lua_pushboolean(L, 0);
    lua_setfield(L, -2, "__metatable");   // scripts cannot swap it out
    lua_setmetatable(L, -2);
}

} // namespace host::binding
