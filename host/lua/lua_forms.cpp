// Forms from Lua: form:add/remove/find/controls/save/screenshot/pixel/show/close, the form fields
// that are no dispatch members (designMode, caption, windowState, name, dirty), and the globals and
// code-behind a loaded form brings.

#include <filesystem>
#include <fstream>
#include <set>

#include "host/lua/binding.h"
#include "platform/gfx/color.h"
#include "platform/gfx/image_png.h"

namespace host::binding {

using namespace plat::com;

// Gives Lua form objects their methods and their non-dispatch fields. formIndex answers key reads
// on a form: names in kFormMethods come first, then designMode, caption, windowState, name and
// dirty; formNewIndex answers writes, where name has no setter. Loading a form runs
// codeBehindEntry, which makes Me, the form's name and every live control globals (one
// control-array object per shared name) and then, outside design mode, runs the sibling .lua file
// and calls <FormName>_Load. Methods that capture or show the form pump the host's message queue
// first, so the picture reflects pending changes.
Form& checkForm(lua_State* L, int idx) {
    LuaObject* o = checkObject(L, idx);
    if (!o->form) luaL_argerror(L, idx, "a form expected");
    return *o->form;
}

// Removed controls fail here, because their site is no longer alive even though the Lua object
// still exists.
Site& checkControl(lua_State* L, int idx) {
    LuaObject* o = checkObject(L, idx);
    if (!o->ext || !o->ext->site() || !o->ext->site()->alive()) luaL_argerror(L, idx, "a control on a form expected");
    return *o->ext->site();
}

// A missing option table or missing key gives def; a key holding something other than a number
// raises an argument error.
float optField(lua_State* L, int table, const char* key, float def) {
    if (!lua_istable(L, table)) return def;
    lua_getfield(L, table, key);
    const float v = lua_isnil(L, -1) ? def : static_cast<float>(luaL_checknumber(L, -1));
    lua_pop(L, 1);
    return v;
}

namespace {

int formAdd(lua_State* L) {
    Form& f = checkForm(L, 1);
    const std::string progId = luaL_checkstring(L, 2);
    const std::string name = luaL_checkstring(L, 3);
    // left and top default to 0, width and height to whatever Placement starts with.
    Placement where;
    where.left = optField(L, 4, "left", 0);
    where.top = optField(L, 4, "top", 0);
    where.width = optField(L, 4, "width", where.width);
    where.height = optField(L, 4, "height", where.height);
    // -1 means the control is not part of a control array; a fractional index is truncated, so 2.7
    // becomes 2.
    const int index = static_cast<int>(optField(L, 4, "index", -1));
    Site* container = nullptr;
    if (lua_istable(L, 4)) {
        lua_getfield(L, 4, "container");
        if (!lua_isnil(L, -1)) {
            // lua_gettop gives the absolute position of the container value, which checkControl
            // needs as an index.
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
    // Sites are compared by address, so a control from another form is refused even when its name
    // matches.
    if (&s.form() != &f) luaL_argerror(L, 2, "the control is on another form");
    f.remove(s);
    return 0;
}

int formFind(lua_State* L) {
    Form& f = checkForm(L, 1);
    const std::string name = luaL_checkstring(L, 2);
    // Without an index, -1 looks for a control that is not an array member.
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
        // Removed sites are skipped, so the array stays without holes.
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
    // The file is truncated first; a failed open or write is noticed at the flush and reported as
    // error 75.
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
    // Coordinates are relative to the client area, unlike app.windowPixel, which includes the
    // frame.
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
    // The reference held across close keeps the form alive even if closing releases every other
    // reference to it.
    RefPtr<Form> keep(&checkForm(L, 1));
    keep->close();
    return 0;
}

const luaL_Reg kFormMethods[] = {
    {"add", guarded<formAdd>}, {"remove", guarded<formRemove>}, {"find", guarded<formFind>},
    {"controls", guarded<formControls>}, {"save", guarded<formSave>}, {"screenshot", guarded<formScreenshot>},
    {"pixel", guarded<formPixel>}, {"show", guarded<formShow>}, {"close", guarded<formClose>}, {nullptr, nullptr},
};

// Every global is set in turn, so a control sharing its name with the form or with Me replaces
// that global.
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
        // set::insert reports true only the first time, so each control-array name gets one
        // global, whatever the number of members.
        if (arrays.insert(s->name()).second) {
            pushControlArray(L, formIdx, s->name());
            lua_setglobal(L, s->name().c_str());
        }
    }
}

// Calls global `name` if it is a function; errors propagate.
bool callGlobal(lua_State* L, const std::string& name, int nargs, int nresults) {
    // The nargs arguments are already on the stack; the function is slid beneath them, and on a
    // miss the arguments are popped along with the non-function.
    lua_getglobal(L, name.c_str());
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 1 + nargs);
        return false;
    }
    lua_insert(L, -1 - nargs);
    lua_call(L, nargs, nresults);
    return true;
}

} // namespace

bool formIndex(lua_State* L, Form& form, const std::string& key) {
    // Methods are checked before fields, and false tells the caller the key is no form method or
    // field.
    for (const luaL_Reg* r = kFormMethods; r->name; ++r) {
        if (key == r->name) { lua_pushcfunction(L, r->func); return true; }
    }
    if (key == "designMode") { lua_pushboolean(L, form.designMode()); return true; }
    if (key == "caption") { lua_pushstring(L, form.caption().c_str()); return true; }
    if (key == "windowState") { lua_pushinteger(L, form.windowState()); return true; }
    if (key == "name") { lua_pushstring(L, form.name().c_str()); return true; }
    if (key == "dirty") { lua_pushboolean(L, form.isDirty()); return true; }
    return false;
}

bool formNewIndex(lua_State* L, Form& form, const std::string& key, int valueIdx) {
    // Any truthy value turns design mode on, and nil turns it off.
    if (key == "designMode") { form.setDesignMode(lua_toboolean(L, valueIdx)); return true; }
    if (key == "caption") { form.setCaption(luaL_checkstring(L, valueIdx)); return true; }
    if (key == "windowState") {
        form.setWindowState(static_cast<std::int16_t>(luaL_checkinteger(L, valueIdx)));
        // Pumping lets the window handle the state change before the script goes on.
        if (g_host) g_host->pump();
        return true;
    }
    if (key == "dirty") { form.setDirty(lua_toboolean(L, valueIdx)); return true; }
    return false;
}

void runCodeBehind(lua_State* L, Form* form, int formIdx, const std::string& path) {
    setFormGlobals(L, *form, formIdx);
    // A form opened for design is a document, not a program: a file someone sent is looked at without
    // running any of its code, not even the top level of its code-behind.
    if (form->designMode()) return;
    const std::string code = siblingPath(path, ".lua");
    std::error_code ec;
    if (std::filesystem::exists(code, ec)) {
        // Mode "t" accepts only source text, not precompiled chunks; a load failure is raised with
        // the loader's message.
        if (luaL_loadfilex(L, code.c_str(), "t") != LUA_OK) lua_error(L);
        lua_call(L, 0, 0);
    }
    // _Load is called even without a .lua file, so a function defined by an earlier script also
    // runs.
    callGlobal(L, form->name() + "_Load", 0, 0);
}

// loadForm calls this under lua_pcall, so an error in the code-behind ends up in loadForm rather
// than escaping.
int codeBehindEntry(lua_State* L) {
    Form& form = checkForm(L, 1);
    runCodeBehind(L, &form, 1, luaL_checkstring(L, 2));
    return 0;
}

} // namespace host::binding
