// app.printer and app.metafile: print documents and metafile pictures for code-behind.
//
//   app.printer([{file=, command=, dpi=, paper=}])  a printer: hDC (the number a program hands to a
//       control's print property), dpi, width and height (the printable area in device pixels) and
//       close() (also when collected). The options override the process's print settings.
//   app.metafile(control, path)  the control draws itself as a container asks for a metafile picture
//       of it (its size); the metafile is written as a placeable WMF.

#include "host/lua/binding.h"

#include "platform/gfx/dc_handles.h"
#include "platform/gfx/metafile.h"
#include "platform/gfx/print_document.h"

#include <memory>

namespace host::binding {

namespace {

constexpr const char* kPrinterMeta = "quillon.printer";

struct LuaPrinter {
    plat::PrintDocument* doc = nullptr;
    plat::HDC hdc = 0;
};

LuaPrinter& checkPrinter(lua_State* L, int idx) { return *static_cast<LuaPrinter*>(luaL_checkudata(L, idx, kPrinterMeta)); }

int printerClose(lua_State* L) {
    LuaPrinter& p = checkPrinter(L, 1);
    if (p.doc) {
        plat::releaseDcHandle(p.hdc);
        // A document left open is dropped, not printed half-way.
        if (p.doc->inDocument()) p.doc->abortDoc();
        delete p.doc;
        p.doc = nullptr;
        p.hdc = 0;
    }
    return 0;
}

int printerIndex(lua_State* L) {
    LuaPrinter& p = checkPrinter(L, 1);
    const std::string key = luaL_checkstring(L, 2);
    if (key == "close") {
        lua_pushcfunction(L, guarded<printerClose>);
        return 1;
    }
    if (!p.doc) {
        lua_pushnil(L);
        return 1;
    }
    if (key == "hDC") lua_pushinteger(L, static_cast<lua_Integer>(p.hdc));
    else if (key == "dpi") lua_pushinteger(L, p.doc->settings().dpi);
    else if (key == "width") lua_pushinteger(L, p.doc->printableSize().cx);
    else if (key == "height") lua_pushinteger(L, p.doc->printableSize().cy);
    else lua_pushnil(L);
    return 1;
}

std::string stringField(lua_State* L, int table, const char* key) {
    if (!lua_istable(L, table)) return {};
    lua_getfield(L, table, key);
    std::string v = lua_isnil(L, -1) ? std::string() : std::string(luaL_checkstring(L, -1));
    lua_pop(L, 1);
    return v;
}

int appPrinter(lua_State* L) {
    plat::PrintSettings settings = plat::processPrintSettings();
    if (lua_istable(L, 1)) {
        // A printer told where to print goes there, whatever the process's settings name.
        if (auto f = stringField(L, 1, "file"); !f.empty()) {
            settings.file = f;
            settings.command.clear();
        } else if (auto c = stringField(L, 1, "command"); !c.empty()) {
            settings.command = c;
            settings.file.clear();
        }
        if (auto p = stringField(L, 1, "paper"); !p.empty()) settings.paper = plat::paperFromName(p);
        settings.dpi = static_cast<int>(optField(L, 1, "dpi", static_cast<float>(settings.dpi)));
        // Page surfaces are bounded by the paper: a resolution beyond any printer is refused.
        if (settings.dpi < 10 || settings.dpi > 1200) luaL_error(L, "app.printer: dpi must lie between 10 and 1200");
    }
    auto* p = static_cast<LuaPrinter*>(lua_newuserdatauv(L, sizeof(LuaPrinter), 0));
    new (p) LuaPrinter{};
    luaL_setmetatable(L, kPrinterMeta);
    p->doc = new plat::PrintDocument(settings);
    p->hdc = plat::registerDcHandle(p->doc->dc());
    return 1;
}

int appMetafile(lua_State* L) {
    Site& site = checkControl(L, 1);
    const std::string path = luaL_checkstring(L, 2);
    plat::com::IControlObject* control = site.controlObject();
    if (!control) return luaL_error(L, "app.metafile: the control draws nothing");
    const plat::Rect place = site.pixelRect();
    const plat::Rect bounds{0, 0, place.width(), place.height()};
    plat::MetafileRecorder recorder;
    control->draw(recorder.dc(), bounds);
    plat::Metafile mf = recorder.close();
    mf.setPlaceable(plat::PlaceableHeader{bounds, 96});
    try {
        mf.writeFile(path, true);
    } catch (const plat::MetafileError& e) {
        return luaL_error(L, "app.metafile: %s", e.what());
    }
    return 0;
}

const luaL_Reg kAppPrint[] = {
    {"printer", guarded<appPrinter>}, {"metafile", guarded<appMetafile>}, {nullptr, nullptr},
};

} // namespace

void addAppPrint(lua_State* L) {
    if (luaL_newmetatable(L, kPrinterMeta)) {
        lua_pushcfunction(L, guarded<printerIndex>);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, printerClose);
        lua_setfield(L, -2, "__gc");
    }
    lua_pop(L, 1);
    luaL_setfuncs(L, kAppPrint, 0);
}

} // namespace host::binding
