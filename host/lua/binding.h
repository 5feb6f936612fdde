#pragma once
// What the files of the Lua binding share: the Lua object that stands for a component object, the
// error edge every Lua-facing function passes through, value conversion and member access, and the
// pieces of the `app` table. Only host/lua includes this header (it includes Lua).

#include <map>
#include <string>
#include <string_view>
#include <vector>

extern "C++" {
#include <lua5.4/lauxlib.h>
#include <lua5.4/lua.h>
#include <lua5.4/lualib.h>
}

#include "host/form.h"
#include "host/lua/lua_host.h"
#include "host/site.h"
#include "platform/com/dispatch.h"
#include "platform/ui/modal_answer.h"

namespace host::designer {
class DesignerWindow;
}

namespace host::binding {

using plat::com::DISPID;
using plat::com::IDispatch;
using plat::com::MemberInfo;
using plat::com::RefPtr;
using plat::com::SCODE;
using plat::com::Type;
using plat::com::Variant;

inline constexpr const char* kObjectMeta = "quillon.object";
inline constexpr const char* kErrorMeta = "quillon.error";
inline constexpr const char* kCacheKey = "quillon.cache";

// The host whose state is running (one per process).
extern LuaHost* g_host;

// ---------------------------------------------------------------------------------------------------
// Objects (lua_objects.cpp)
// ---------------------------------------------------------------------------------------------------

struct LuaObject {
    RefPtr<IDispatch> disp;   // the control, the form, or any automation object
    RefPtr<Extender> ext;     // for controls on a form
    RefPtr<Form> form;        // for forms
};

inline LuaObject* checkObject(lua_State* L, int idx) { return static_cast<LuaObject*>(luaL_checkudata(L, idx, kObjectMeta)); }
inline LuaObject* testObject(lua_State* L, int idx) { return static_cast<LuaObject*>(luaL_testudata(L, idx, kObjectMeta)); }

// Controls and forms are pushed as one Lua object per component object, so equality and table keys
// behave; the cache holds them weakly.
void pushObject(lua_State* L, RefPtr<IDispatch> disp);
// The object metatable and the weak cache.
void openObjects(lua_State* L);

// ---------------------------------------------------------------------------------------------------
// Errors (lua_errors.cpp)
// ---------------------------------------------------------------------------------------------------

[[noreturn]] void raiseError(lua_State* L, int number, const std::string& description, SCODE scode, const std::string& source);
[[noreturn]] void raiseDisp(lua_State* L, const plat::com::DispException& e);
// Raises the pending error of an event handler, if there is one.
void raisePending(lua_State* L);
// Message handler for lua_pcall: the error's text (through __tostring) with a traceback.
int traceback(lua_State* L);
// The error metatable.
void openErrors(lua_State* L);

// The edge between Lua and the host: exceptions become Lua errors (control errors as error values),
// and an error left by an event handler that ran meanwhile is raised here.
template <lua_CFunction F>
int guarded(lua_State* L) {
    int n = 0;
    try {
        n = F(L);
    } catch (const plat::com::DispException& e) {
        raiseDisp(L, e);
    } catch (const FormFileError& e) {
        lua_pushstring(L, e.what());
        lua_error(L);
    } catch (const ContainerError& e) {
        raiseError(L, 429, e.what(), plat::com::scodeFromNumber(429), "formhost");
    } catch (const std::bad_alloc&) {
        raiseError(L, 7, "Out of memory", plat::com::scodeFromNumber(7), "formhost");
    } catch (const std::runtime_error& e) {
        lua_pushstring(L, e.what());
        lua_error(L);
    }
    raisePending(L);
    return n;
}

// ---------------------------------------------------------------------------------------------------
// Values and members (lua_values.cpp)
// ---------------------------------------------------------------------------------------------------

// Colours arrive in Lua as unsigned 32-bit numbers; 0x8000000F going back is a system colour.
void pushVariant(lua_State* L, const Variant& in, Type declared = Type::Variant);
Variant toVariant(lua_State* L, int idx, Type declared = Type::Variant);

std::string objectName(const LuaObject& o);

// Where a member lives: the extender first (Name, Left, Visible…), then the control.
struct Target {
    IDispatch* obj = nullptr;
    const MemberInfo* member = nullptr;
    DISPID id = 0;
};
Target findTarget(const LuaObject& o, std::string_view name);

// Reads a property (with index arguments from stack slot `first` on) and pushes it.
int getProperty(lua_State* L, const LuaObject& o, std::string_view name, int first);
void setProperty(lua_State* L, const LuaObject& o, std::string_view name, int first, int valueIdx);
// A method: upvalue 1 the name. Returns the result, then the final values of by-reference parameters.
int callMethod(lua_State* L);

// ---------------------------------------------------------------------------------------------------
// Forms (lua_forms.cpp)
// ---------------------------------------------------------------------------------------------------

Form& checkForm(lua_State* L, int idx);
Site& checkControl(lua_State* L, int idx);
// Field `key` of the options table at `table` as a number, `def` when absent (or no table).
float optField(lua_State* L, int table, const char* key, float def);
// The form's members reached from Lua that are no dispatch members (methods, design mode, …);
// pushes one value and returns true when `key` is one of them.
bool formIndex(lua_State* L, Form& form, const std::string& key);
bool formNewIndex(lua_State* L, Form& form, const std::string& key, int valueIdx);
// Globals for the form at formIdx, its code-behind (the sibling .lua) and its Load handler.
void runCodeBehind(lua_State* L, Form* form, int formIdx, const std::string& path);
// Pushes the global that stands for control array `name` of the form at formIdx (lua_arrays.cpp).
void pushControlArray(lua_State* L, int formIdx, const std::string& name);
// (form, path): the Lua half of loading a form the program built already.
int codeBehindEntry(lua_State* L);

// ---------------------------------------------------------------------------------------------------
// Enumeration constants (lua_constants.cpp)
// ---------------------------------------------------------------------------------------------------

// Makes enumeration constants of registered classes resolve as globals.
void openConstants(lua_State* L);

// ---------------------------------------------------------------------------------------------------
// app: each file adds its functions to the table on top of the stack
// ---------------------------------------------------------------------------------------------------

void addAppCore(lua_State* L);      // lua_app.cpp: clock, pictures, forms, objects, file numbers
void addAppDialogs(lua_State* L);   // lua_dialogs.cpp: message boxes, dialogs, their answers, windows
// A dialog's fields as a table by name (text, check or selection) and a returned table back.
void pushDialogFields(lua_State* L, const std::vector<plat::ModalField>& fields);
std::map<std::string, plat::ModalValue> toDialogValues(lua_State* L, int index);
void addAppInput(lua_State* L);     // lua_input.cpp: mouse, keys, characters, focus
void addAppPrint(lua_State* L);     // lua_print.cpp: printers and metafile pictures
void addAppDesigner(lua_State* L);  // lua_designer.cpp: app.designer(form), the form designer's seam
// The designer window on a form file (formhost --design, app.designWindow), kept by the Lua state;
// null (with why, file and line) when the host refuses the file or a window is open already.
designer::DesignerWindow* openDesignerWindow(lua_State* L, const std::string& path, std::string& why);

// Button captions of a message box type, in order, and the command id a caption stands for (0 when none).
std::vector<std::string> buttonCaptions(plat::UINT type);
int buttonId(const std::string& caption);

} // namespace host::binding
