// Enumeration constants as globals. The first global a script reads that nobody defined makes the
// host register the module path and learn the enumerations of every class the registry knows, so a
// script names a control's constants without a prefix.

#include <map>
#include <set>

#include "host/lua/binding.h"
#include "platform/com/registry.h"
#include "platform/com/server.h"

namespace host::binding {

using namespace plat::com;

namespace {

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

} // namespace

void openConstants(lua_State* L) {
    lua_pushglobaltable(L);
    lua_newtable(L);
    lua_pushcfunction(L, globalIndex);
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);
}

} // namespace host::binding
