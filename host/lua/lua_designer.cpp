// app.designer(form): the form designer's headless seam. The designer of a form (one per form, made
// on first use, which puts the form in design mode) as a Lua object whose methods are the designer's
// mouse, key and menu actions and whose queries give its toolbox, items and selection as Lua values.

#include <memory>

#include "host/designer/designer.h"
#include "host/designer/designer_window.h"
#include "host/designer/page_dialog.h"
#include "host/designer/property_window.h"
#include "host/lua/binding.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/window.h"

namespace host::binding {

using namespace plat::com;
using designer::Designer;
using designer::Handle;
using designer::Layout;

namespace {

constexpr const char* kDesignerMeta = "quillon.designer";

// The designer object owns its Designer; the registry keeps one per form (keyed by the form's
// address) so asking again gives the same one, and closing the Lua state releases them all.
constexpr const char* kDesignersKey = "quillon.designers";

// Shared with the designer window, which lets go of its designer when it opens another form; the form
// is closed then, and a script still holding the old designer hears so.
struct DesignerBox {
    std::shared_ptr<Designer> designer;
    // The property window scripts work, in a frame of its own; made on first use.
    designer::PropertyWindow* grid = nullptr;
    plat::HWND gridFrame = 0;
};

void closeGrid(DesignerBox& box) {
    delete box.grid;
    box.grid = nullptr;
    if (box.gridFrame && plat::isWindow(box.gridFrame)) plat::destroyWindow(box.gridFrame);
    box.gridFrame = 0;
}

// The designer window of `--design` or app.designWindow, owned by a userdata in the registry so that
// it goes (with its form) when the Lua state closes.
constexpr const char* kWindowMeta = "quillon.designerwindow";
constexpr const char* kWindowKey = "quillon.designerwindow.current";
struct WindowBox {
    designer::DesignerWindow* window;
};
designer::DesignerWindow* g_window = nullptr;

Designer& checkDesigner(lua_State* L) {
    auto* box = static_cast<DesignerBox*>(luaL_checkudata(L, 1, kDesignerMeta));
    if (!box->designer || box->designer->form().isClosed()) luaL_error(L, "the designer's form is closed");
    return *box->designer;
}

int dGc(lua_State* L) {
    auto* box = static_cast<DesignerBox*>(luaL_checkudata(L, 1, kDesignerMeta));
    closeGrid(*box);
    box->~DesignerBox();
    return 0;
}

float num(lua_State* L, int idx) { return static_cast<float>(luaL_checknumber(L, idx)); }

void pushNames(lua_State* L, const std::vector<std::string>& names) {
    lua_createtable(L, static_cast<int>(names.size()), 0);
    for (std::size_t i = 0; i < names.size(); ++i) {
        lua_pushstring(L, names[i].c_str());
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
}

int dToolbox(lua_State* L) {
    checkDesigner(L);
    const auto tools = designer::toolbox();
    lua_createtable(L, static_cast<int>(tools.size()), 0);
    for (std::size_t i = 0; i < tools.size(); ++i) {
        lua_createtable(L, 0, 5);
        lua_pushstring(L, tools[i].progId.c_str());
        lua_setfield(L, -2, "progId");
        lua_pushstring(L, tools[i].typeName.c_str());
        lua_setfield(L, -2, "typeName");
        lua_pushinteger(L, tools[i].toolboxBitmap);
        lua_setfield(L, -2, "bitmap");
        lua_pushboolean(L, tools[i].isContainer);
        lua_setfield(L, -2, "container");
        lua_pushstring(L, tools[i].baseName.c_str());
        lua_setfield(L, -2, "baseName");
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

int dItems(lua_State* L) {
    const auto& items = checkDesigner(L).layout().items();
    lua_createtable(L, static_cast<int>(items.size()), 0);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto& it = items[i];
        lua_createtable(L, 0, 7);
        lua_pushstring(L, it.name.c_str());
        lua_setfield(L, -2, "name");
        lua_pushstring(L, it.progId.c_str());
        lua_setfield(L, -2, "progId");
        lua_pushnumber(L, it.rect.left);
        lua_setfield(L, -2, "left");
        lua_pushnumber(L, it.rect.top);
        lua_setfield(L, -2, "top");
        lua_pushnumber(L, it.rect.width);
        lua_setfield(L, -2, "width");
        lua_pushnumber(L, it.rect.height);
        lua_setfield(L, -2, "height");
        lua_pushstring(L, it.container.c_str());
        lua_setfield(L, -2, "container");
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

int dSelection(lua_State* L) {
    pushNames(L, checkDesigner(L).layout().selection());
    return 1;
}

int dDraw(lua_State* L) {
    Designer& d = checkDesigner(L);
    const std::string progId = luaL_checkstring(L, 2);
    const float x0 = num(L, 3), y0 = num(L, 4);
    const float x1 = static_cast<float>(luaL_optnumber(L, 5, x0)), y1 = static_cast<float>(luaL_optnumber(L, 6, y0));
    lua_pushstring(L, d.draw(progId, x0, y0, x1, y1).c_str());
    return 1;
}

int dClick(lua_State* L) {
    checkDesigner(L).layout().click(num(L, 2), num(L, 3), lua_toboolean(L, 4));
    return 0;
}

int dBand(lua_State* L) {
    checkDesigner(L).layout().rubberBand({num(L, 2), num(L, 3), num(L, 4), num(L, 5)}, lua_toboolean(L, 6));
    return 0;
}

int dSelect(lua_State* L) {
    Designer& d = checkDesigner(L);
    luaL_checktype(L, 2, LUA_TTABLE);
    std::vector<std::string> names;
    for (lua_Integer i = 1; lua_rawgeti(L, 2, i) != LUA_TNIL; ++i) {
        names.emplace_back(luaL_checkstring(L, -1));
        lua_pop(L, 1);
    }
    d.layout().select(names);
    return 0;
}

int dMove(lua_State* L) {
    Designer& d = checkDesigner(L);
    const float dx = num(L, 2), dy = num(L, 3);
    d.apply([&](Layout& l) { l.moveBy(dx, dy); });
    return 0;
}

int dSize(lua_State* L) {
    Designer& d = checkDesigner(L);
    static const char* const handles[] = {"None", "TopLeft", "Top", "TopRight", "Right", "BottomRight",
                                          "Bottom", "BottomLeft", "Left", nullptr};
    const auto h = static_cast<Handle>(luaL_checkoption(L, 2, nullptr, handles));
    const float dx = num(L, 3), dy = num(L, 4);
    d.apply([&](Layout& l) { l.sizeBy(h, dx, dy); });
    return 0;
}

// d:key("Left"|"Up"|"Right"|"Down"|"Delete", ctrl, shift)
int dKey(lua_State* L) {
    Designer& d = checkDesigner(L);
    static const char* const keys[] = {"Left", "Up", "Right", "Down", "Delete", nullptr};
    const int k = luaL_checkoption(L, 2, nullptr, keys);
    const bool ctrl = lua_toboolean(L, 3), shift = lua_toboolean(L, 4);
    const float pixel = static_cast<float>(twipsPerPixelX());
    d.apply([&](Layout& l) {
        if (k == 4) l.deleteSelection();
        else l.arrowKey(static_cast<Layout::Arrow>(k), ctrl, shift, pixel);
    });
    return 0;
}

template <void (Layout::*Step)()>
int dStep(lua_State* L) {
    Designer& d = checkDesigner(L);
    d.apply([](Layout& l) { (l.*Step)(); });
    return 0;
}

int dUndo(lua_State* L) {
    checkDesigner(L).undo();
    return 0;
}

int dRedo(lua_State* L) {
    checkDesigner(L).redo();
    return 0;
}

int dCopy(lua_State* L) {
    checkDesigner(L).copy();
    return 0;
}

int dCut(lua_State* L) {
    Designer& d = checkDesigner(L);
    d.copy();
    d.apply([](Layout& l) { l.deleteSelection(); });
    return 0;
}

int dSelectAll(lua_State* L) {
    checkDesigner(L).layout().selectAll();
    return 0;
}

// d:grid() -> step, snap, show; d:grid(step [, snap [, show]])
int dGrid(lua_State* L) {
    Designer& d = checkDesigner(L);
    auto& g = d.layout().grid;
    if (!lua_isnoneornil(L, 2)) {
        const float step = num(L, 2);
        if (!(step >= 15 && step <= 1200)) luaL_argerror(L, 2, "the grid step is from 15 to 1200 twips");
        g.step = step;
        if (!lua_isnoneornil(L, 3)) g.snap = lua_toboolean(L, 3);
        if (!lua_isnoneornil(L, 4)) g.show = lua_toboolean(L, 4);
    }
    lua_pushnumber(L, g.step);
    lua_pushboolean(L, g.snap);
    lua_pushboolean(L, g.show);
    return 3;
}

int dSave(lua_State* L) {
    checkDesigner(L).save(luaL_checkstring(L, 2));
    return 0;
}

int dModified(lua_State* L) {
    lua_pushboolean(L, checkDesigner(L).modified());
    return 1;
}

// d:properties(name) -> rows {name, value, extender, greyed, readOnly, choices}; name "" is the form
int dProperties(lua_State* L) {
    const auto rows = checkDesigner(L).properties(luaL_checkstring(L, 2));
    lua_createtable(L, static_cast<int>(rows.size()), 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& r = rows[i];
        lua_createtable(L, 0, 6);
        lua_pushstring(L, r.name.c_str());
        lua_setfield(L, -2, "name");
        lua_pushstring(L, r.value.c_str());
        lua_setfield(L, -2, "value");
        lua_pushboolean(L, r.extender);
        lua_setfield(L, -2, "extender");
        lua_pushboolean(L, r.greyed);
        lua_setfield(L, -2, "greyed");
        lua_pushboolean(L, r.readOnly);
        lua_setfield(L, -2, "readOnly");
        pushNames(L, r.choices);
        lua_setfield(L, -2, "choices");
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

// d:set(name, property, text) -> true, or false and the error text (the old value stays); name "" is the form
int dSet(lua_State* L) {
    const std::string error = checkDesigner(L).setProperty(luaL_checkstring(L, 2), luaL_checkstring(L, 3), luaL_checkstring(L, 4));
    lua_pushboolean(L, error.empty());
    if (error.empty()) return 1;
    lua_pushstring(L, error.c_str());
    return 2;
}

// A step a script makes shows as a person's would: the designer window working this designer
// refreshes its surface (handles, grid), its docked property window and its title; a designer without
// the window has the property window scripts opened on it re-read its control's values.
void showStep(DesignerBox& box) {
    if (g_window && !g_window->closed() && g_window->designer() == box.designer) {
        g_window->refresh();
    } else if (box.grid && plat::isWindow(box.grid->hwnd())) {
        box.grid->refresh();
    }
    if (g_host) g_host->pump();
}

template <lua_CFunction F>
int stepped(lua_State* L) {
    auto* box = static_cast<DesignerBox*>(luaL_checkudata(L, 1, kDesignerMeta));
    const int results = F(L);
    if (box->designer && !box->designer->form().isClosed()) showStep(*box);
    return results;
}

// ---- The property window and the pages ------------------------------------------------------------

designer::PropertyWindow& checkGrid(lua_State* L) {
    Designer& d = checkDesigner(L);
    auto* box = static_cast<DesignerBox*>(luaL_checkudata(L, 1, kDesignerMeta));
    // The designer window's own designer works the property window docked in it.
    if (g_window && !g_window->closed() && g_window->designer() == box->designer && g_window->properties()) {
        return *g_window->properties();
    }
    if (!box->grid || !plat::isWindow(box->grid->hwnd())) {
        closeGrid(*box);
        box->gridFrame = designer::PropertyWindow::createFrame("Properties - " + d.form().name());
        box->grid = new designer::PropertyWindow(d, box->gridFrame);
        const auto& sel = d.layout().selection();
        box->grid->show(sel.empty() ? std::string{} : sel.front());
    }
    return *box->grid;
}

int gridRow(lua_State* L, designer::PropertyWindow& grid, int idx) {
    const std::string name = luaL_checkstring(L, idx);
    const int row = grid.find(name);
    if (row < 0) throw DispException(5, "the property window shows no row \"" + name + "\"");
    return row;
}

const char* editorName(designer::EditorKind k) {
    switch (k) {
    case designer::EditorKind::Text: return "text";
    case designer::EditorKind::Choice: return "choice";
    case designer::EditorKind::Color: return "color";
    case designer::EditorKind::Font: return "font";
    case designer::EditorKind::Picture: return "picture";
    case designer::EditorKind::Pages: return "pages";
    case designer::EditorKind::About: return "about";
    case designer::EditorKind::None: break;
    }
    return "none";
}

// d:propertyWindow([name]) -> hWnd of the grid, showing `name` (default: the primary selection)
int dPropertyWindow(lua_State* L) {
    auto& grid = checkGrid(L);
    if (!lua_isnoneornil(L, 2)) grid.show(luaL_checkstring(L, 2));
    else grid.refresh();
    if (g_host) g_host->pump();
    lua_pushinteger(L, static_cast<lua_Integer>(grid.hwnd()));
    return 1;
}

// d:gridRows() -> {name, value, greyed, editor, top, height}: the rows as the grid shows them
int dGridRows(lua_State* L) {
    // What the grid shows, not refreshed first: every step keeps it current, so this reads what a
    // person would see.
    auto& grid = checkGrid(L);
    const auto& rows = grid.rows();
    lua_createtable(L, static_cast<int>(rows.size()), 0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const plat::Rect r = grid.rowRect(static_cast<int>(i));
        lua_createtable(L, 0, 6);
        lua_pushstring(L, rows[i].row.name.c_str());
        lua_setfield(L, -2, "name");
        lua_pushstring(L, rows[i].row.value.c_str());
        lua_setfield(L, -2, "value");
        lua_pushboolean(L, rows[i].row.greyed);
        lua_setfield(L, -2, "greyed");
        lua_pushstring(L, editorName(rows[i].kind));
        lua_setfield(L, -2, "editor");
        lua_pushinteger(L, r.top);
        lua_setfield(L, -2, "top");
        lua_pushinteger(L, r.height());
        lua_setfield(L, -2, "height");
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    lua_pushinteger(L, grid.nameWidth());
    return 2;
}

// d:gridSet(property, text): types into the row's editor and presses Enter -> true, or false when refused
int dGridSet(lua_State* L) {
    auto& grid = checkGrid(L);
    const int row = gridRow(L, grid, 2);
    lua_pushboolean(L, grid.enterText(row, luaL_checkstring(L, 3)));
    if (g_host) g_host->pump();
    return 1;
}

// d:gridChoose(property, line): picks a line of the row's drop-down
int dGridChoose(lua_State* L) {
    auto& grid = checkGrid(L);
    const int row = gridRow(L, grid, 2);
    lua_pushboolean(L, grid.choose(row, luaL_checkstring(L, 3)));
    if (g_host) g_host->pump();
    return 1;
}

// d:gridLines(property) -> the lines of the row's drop-down
int dGridLines(lua_State* L) {
    auto& grid = checkGrid(L);
    pushNames(L, grid.dropDownLines(gridRow(L, grid, 2)));
    return 1;
}

// d:gridPress(property): the row's "..." (font, picture, pages, about) -> true when something changed
int dGridPress(lua_State* L) {
    auto& grid = checkGrid(L);
    const int row = gridRow(L, grid, 2);
    lua_pushboolean(L, grid.pressButton(row));
    if (g_host) g_host->pump();
    return 1;
}

// d:gridClear(property): Delete on a picture row
int dGridClear(lua_State* L) {
    auto& grid = checkGrid(L);
    lua_pushboolean(L, grid.clearValue(gridRow(L, grid, 2)));
    return 1;
}

// Real input on the grid, as a person gives it: d:gridMouse("click"|"dblclick", x, y) at client
// coordinates, d:gridKey(vk) and d:gridType(text) to whatever window has the focus (the grid or its
// editor).
int dGridMouse(lua_State* L) {
    auto& grid = checkGrid(L);
    static const char* const actions[] = {"click", "dblclick", nullptr};
    const int action = luaL_checkoption(L, 2, nullptr, actions);
    const plat::Point p{static_cast<int>(luaL_checkinteger(L, 3)), static_cast<int>(luaL_checkinteger(L, 4))};
    // The click lands on whatever is at that place of the screen: the grid's frame comes up first, as
    // it would under a person's pointer.
    plat::bringWindowToTop(plat::getAncestorTopLevel(grid.hwnd()));
    plat::headless::click(grid.hwnd(), p);
    if (action == 1) plat::headless::click(grid.hwnd(), p);
    if (g_host) g_host->pump();
    return 0;
}

int dGridKey(lua_State* L) {
    checkGrid(L);
    const auto vk = luaL_checkinteger(L, 2);
    if (vk <= 0 || vk > 254) luaL_argerror(L, 2, "virtual-key codes run from 1 to 254");
    plat::headless::keyPress(static_cast<plat::UINT>(vk));
    if (g_host) g_host->pump();
    return 0;
}

int dGridType(lua_State* L) {
    checkGrid(L);
    std::size_t len = 0;
    const char* s = luaL_checklstring(L, 2, &len);
    std::u32string text;
    for (std::size_t i = 0; i < len;) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > len) luaL_argerror(L, 2, "text is not UTF-8");
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        text.push_back(c);
        i += static_cast<std::size_t>(n);
    }
    plat::headless::typeText(text);
    if (g_host) g_host->pump();
    return 0;
}

// d:pages(name) -> true when the tabbed pages dialog applied something; d:pageCaptions(name)
int dPages(lua_State* L) {
    Designer& d = checkDesigner(L);
    auto* box = static_cast<DesignerBox*>(luaL_checkudata(L, 1, kDesignerMeta));
    const bool applied = designer::showPropertyPages(d, luaL_checkstring(L, 2), box->grid ? box->grid->hwnd() : 0);
    if (applied && box->grid) box->grid->refresh();
    lua_pushboolean(L, applied);
    return 1;
}

int dPageCaptions(lua_State* L) {
    pushNames(L, designer::propertyPageCaptions(checkDesigner(L), luaL_checkstring(L, 2)));
    return 1;
}

int dForm(lua_State* L) {
    Designer& d = checkDesigner(L);
    pushObject(L, RefPtr<IDispatch>(static_cast<IDispatch*>(&d.form())));
    return 1;
}

const luaL_Reg kDesignerMethods[] = {
    {"toolbox", guarded<dToolbox>}, {"items", guarded<dItems>}, {"selection", guarded<dSelection>},
    {"draw", guarded<stepped<dDraw>>}, {"click", guarded<stepped<dClick>>}, {"band", guarded<stepped<dBand>>},
    {"select", guarded<stepped<dSelect>>}, {"selectAll", guarded<stepped<dSelectAll>>}, {"move", guarded<stepped<dMove>>},
    {"size", guarded<stepped<dSize>>}, {"key", guarded<stepped<dKey>>}, {"delete", guarded<stepped<dStep<&Layout::deleteSelection>>>},
    {"copy", guarded<dCopy>}, {"cut", guarded<stepped<dCut>>}, {"paste", guarded<stepped<dStep<&Layout::paste>>>},
    {"undo", guarded<stepped<dUndo>>}, {"redo", guarded<stepped<dRedo>>},
    {"bringToFront", guarded<stepped<dStep<&Layout::bringToFront>>>}, {"sendToBack", guarded<stepped<dStep<&Layout::sendToBack>>>},
    {"alignLefts", guarded<stepped<dStep<&Layout::alignLefts>>>}, {"makeSameSize", guarded<stepped<dStep<&Layout::makeSameSize>>>},
    {"grid", guarded<stepped<dGrid>>}, {"save", guarded<stepped<dSave>>}, {"modified", guarded<dModified>}, {"form", guarded<dForm>},
    {"properties", guarded<dProperties>}, {"set", guarded<stepped<dSet>>},
    {"propertyWindow", guarded<dPropertyWindow>}, {"gridRows", guarded<dGridRows>}, {"gridSet", guarded<dGridSet>},
    {"gridChoose", guarded<dGridChoose>}, {"gridLines", guarded<dGridLines>}, {"gridPress", guarded<dGridPress>},
    {"gridClear", guarded<dGridClear>}, {"pages", guarded<stepped<dPages>>}, {"pageCaptions", guarded<dPageCaptions>},
    {"gridMouse", guarded<dGridMouse>}, {"gridKey", guarded<dGridKey>}, {"gridType", guarded<dGridType>},
    {nullptr, nullptr},
};

void pushDesigner(lua_State* L, std::shared_ptr<Designer> d);

// The designer window's own designer is the one a script reaches for its form.
std::shared_ptr<Designer> windowDesignerFor(const Form* form) {
    if (!g_window || g_window->closed() || !g_window->designer()) return nullptr;
    if (form && &g_window->designer()->form() != form) return nullptr;
    return g_window->designer();
}

int appDesigner(lua_State* L) {
    if (lua_isnoneornil(L, 1)) {
        auto d = windowDesignerFor(nullptr);
        if (!d) return luaL_error(L, "no designer window is open");
        lua_settop(L, 0);
        pushObject(L, RefPtr<IDispatch>(static_cast<IDispatch*>(&d->form())));
    }
    Form& form = checkForm(L, 1);
    if (form.isClosed()) luaL_argerror(L, 1, "the form is closed");
    lua_getfield(L, LUA_REGISTRYINDEX, kDesignersKey);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_newtable(L);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, kDesignersKey);
    }
    const int table = lua_gettop(L);
    auto d = windowDesignerFor(&form);
    lua_rawgetp(L, table, &form);
    // A cached designer counts while it still holds this very form (a later form may reuse the
    // address of a closed one) and is the window's own where the window designs the form.
    if (auto* cached = static_cast<DesignerBox*>(luaL_testudata(L, -1, kDesignerMeta));
        cached && cached->designer && !cached->designer->form().isClosed() && &cached->designer->form() == &form &&
        (!d || d == cached->designer)) {
        return 1;
    }
    lua_pop(L, 1);
    pushDesigner(L, d ? d : std::make_shared<Designer>(RefPtr<Form>(&form)));
    lua_pushvalue(L, -1);
    lua_rawsetp(L, table, &form);
    return 1;
}

void pushDesigner(lua_State* L, std::shared_ptr<Designer> d) {
    auto* box = static_cast<DesignerBox*>(lua_newuserdatauv(L, sizeof(DesignerBox), 0));
    new (box) DesignerBox{std::move(d)};
    if (luaL_newmetatable(L, kDesignerMeta)) {
        lua_newtable(L);
        luaL_setfuncs(L, kDesignerMethods, 0);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, dGc);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
}


// ---------------------------------------------------------------------------------------------------
// The designer window
// ---------------------------------------------------------------------------------------------------

designer::DesignerWindow& checkWindow(lua_State* L) {
    auto* box = static_cast<WindowBox*>(luaL_checkudata(L, 1, kWindowMeta));
    if (!box->window || box->window->closed()) luaL_error(L, "the designer window is closed");
    return *box->window;
}

int wGc(lua_State* L) {
    auto* box = static_cast<WindowBox*>(luaL_checkudata(L, 1, kWindowMeta));
    if (g_window == box->window) g_window = nullptr;
    delete std::exchange(box->window, nullptr);
    return 0;
}

void setInt(lua_State* L, const char* k, lua_Integer v) {
    lua_pushinteger(L, v);
    lua_setfield(L, -2, k);
}

// w:windows() -> {main, pane, toolbox, properties, grid, form, tip, formHandles = {right, corner, bottom}}
int wWindows(lua_State* L) {
    auto& w = checkWindow(L);
    lua_createtable(L, 0, 6);
    setInt(L, "main", w.hwnd());
    setInt(L, "pane", w.pane());
    setInt(L, "toolbox", w.toolbox().hwnd());
    setInt(L, "properties", w.propertyPane());
    setInt(L, "grid", w.properties() ? w.properties()->hwnd() : 0);
    setInt(L, "form", w.surface() ? w.surface()->formWindow() : 0);
    setInt(L, "tip", plat::isWindowVisible(w.toolbox().tipWindow()) ? w.toolbox().tipWindow() : 0);
    lua_createtable(L, 3, 0);
    for (int i = 0; i < 3; ++i) {
        lua_pushinteger(L, w.surface() ? w.surface()->formHandle(i) : 0);
        lua_rawseti(L, -2, i + 1);
    }
    lua_setfield(L, -2, "formHandles");
    return 1;
}

// w:toolbox() -> the toolbox's buttons in order after the pointer: {progId, typeName, bitmap, left, top,
// width, height} (client pixels of the toolbox window)
int wToolbox(lua_State* L) {
    auto& w = checkWindow(L);
    const auto& tools = w.toolbox().tools();
    lua_createtable(L, static_cast<int>(tools.size()), 0);
    for (std::size_t i = 0; i < tools.size(); ++i) {
        const plat::Rect r = w.toolbox().buttonRect(tools[i].progId);
        lua_createtable(L, 0, 7);
        lua_pushstring(L, tools[i].progId.c_str());
        lua_setfield(L, -2, "progId");
        lua_pushstring(L, tools[i].typeName.c_str());
        lua_setfield(L, -2, "typeName");
        setInt(L, "bitmap", tools[i].toolboxBitmap);
        setInt(L, "left", r.left);
        setInt(L, "top", r.top);
        setInt(L, "width", r.width());
        setInt(L, "height", r.height());
        lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
    }
    return 1;
}

// w:tool() -> the chosen tool's progId ("" for the pointer)
int wTool(lua_State* L) {
    lua_pushstring(L, checkWindow(L).toolbox().chosen().c_str());
    return 1;
}

int wCursor(lua_State* L) {
    auto& w = checkWindow(L);
    lua_pushstring(L, w.surface() ? w.surface()->cursorName().c_str() : "Arrow");
    return 1;
}

// w:command(label) runs a menu command by its label ("Save", "Align Lefts", "View Code")
int wCommand(lua_State* L) {
    auto& w = checkWindow(L);
    const std::string name = luaL_checkstring(L, 2);
    if (!w.command(name)) return luaL_argerror(L, 2, ("no menu command \"" + name + "\"").c_str());
    if (g_host) g_host->pump();
    return 0;
}

int wDesigner(lua_State* L) {
    auto& w = checkWindow(L);
    if (!w.designer()) return 0;
    lua_settop(L, 0);
    pushObject(L, RefPtr<IDispatch>(static_cast<IDispatch*>(&w.designer()->form())));
    return appDesigner(L);
}

int wPath(lua_State* L) {
    lua_pushstring(L, checkWindow(L).path().c_str());
    return 1;
}

// w:open(path) -> true, or false and why (file and line); asks nothing about unsaved changes
int wOpen(lua_State* L) {
    auto& w = checkWindow(L);
    std::string why;
    const bool ok = w.open(luaL_checkstring(L, 2), why);
    lua_pushboolean(L, ok);
    if (ok) return 1;
    lua_pushstring(L, why.c_str());
    return 2;
}

// w:waitRun() -> the exit status of the form Run started (nil when none runs)
int wWaitRun(lua_State* L) {
    auto& w = checkWindow(L);
    if (w.runProcess() <= 0) return 0;
    lua_pushinteger(L, w.waitRun());
    return 1;
}

// w:scroll() -> x, y, width, height: how far the pane is scrolled and how much of it shows (its
// client area, without the bars), in pixels
int wScroll(lua_State* L) {
    auto& w = checkWindow(L);
    const plat::Point p = w.surface() ? w.surface()->scrollPosition() : plat::Point{0, 0};
    plat::Rect c;
    plat::getClientRect(w.pane(), c);
    lua_pushinteger(L, p.x);
    lua_pushinteger(L, p.y);
    lua_pushinteger(L, c.width());
    lua_pushinteger(L, c.height());
    return 4;
}

// w:modified(): unsaved changes, as the window asks about them
int wModified(lua_State* L) {
    lua_pushboolean(L, checkWindow(L).modified());
    return 1;
}

int wClosed(lua_State* L) {
    auto* box = static_cast<WindowBox*>(luaL_checkudata(L, 1, kWindowMeta));
    lua_pushboolean(L, !box->window || box->window->closed());
    return 1;
}

const luaL_Reg kWindowMethods[] = {
    {"windows", guarded<wWindows>}, {"toolbox", guarded<wToolbox>}, {"tool", guarded<wTool>},
    {"cursor", guarded<wCursor>}, {"command", guarded<wCommand>}, {"designer", guarded<wDesigner>},
    {"path", guarded<wPath>}, {"open", guarded<wOpen>}, {"waitRun", guarded<wWaitRun>}, {"closed", guarded<wClosed>},
    {"modified", guarded<wModified>}, {"scroll", guarded<wScroll>},
    {nullptr, nullptr},
};

// app.designWindow(path) -> the designer window on a form file (a new form when there is none);
// an error naming file and line when the host refuses the file.
int appDesignWindow(lua_State* L) {
    const std::string path = luaL_checkstring(L, 1);
    std::string why;
    if (!openDesignerWindow(L, path, why)) throw DispException(5, why);
    lua_getfield(L, LUA_REGISTRYINDEX, kWindowKey);
    return 1;
}

} // namespace

designer::DesignerWindow* openDesignerWindow(lua_State* L, const std::string& path, std::string& why) {
    if (g_window && !g_window->closed()) {
        why = "a designer window is open already";
        return nullptr;
    }
    designer::DesignerWindow::Options options;
    options.headless = g_host ? g_host->options().headless : true;
    auto window = std::make_unique<designer::DesignerWindow>(options);
    if (!window->open(path, why)) return nullptr;
    auto* box = static_cast<WindowBox*>(lua_newuserdatauv(L, sizeof(WindowBox), 0));
    box->window = nullptr;
    if (luaL_newmetatable(L, kWindowMeta)) {
        lua_newtable(L);
        luaL_setfuncs(L, kWindowMethods, 0);
        lua_setfield(L, -2, "__index");
        lua_pushcfunction(L, wGc);
        lua_setfield(L, -2, "__gc");
    }
    lua_setmetatable(L, -2);
    box->window = window.release();
    g_window = box->window;
    // The registry keeps the newest window; an older, closed one is collected with its box.
    lua_setfield(L, LUA_REGISTRYINDEX, kWindowKey);
    if (g_host) g_host->pump();
    return g_window;
}

void addAppDesigner(lua_State* L) {
    lua_pushcfunction(L, guarded<appDesigner>);
    lua_setfield(L, -2, "designer");
    lua_pushcfunction(L, guarded<appDesignWindow>);
    lua_setfield(L, -2, "designWindow");
}

} // namespace host::binding
