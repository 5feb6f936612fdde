// The host's Lua state: creating and closing it, the numbered file table behind the host file
// service, the dialog handler, delivering control events and Unload to code-behind, the message pump,
// and running scripts and forms. Lua is built as C++ here (liblua5.4-c++), so a Lua error unwinds C++
// frames with their destructors; the binding's pieces live beside this file (binding.h names them).

#include "host/lua/lua_host.h"

#include <algorithm>
#include <cstdio>

#include "host/lua/binding.h"
#include "host/picture_object.h"
#include "platform/sys/clock.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal_answer.h"
#include "platform/ui/window.h"

namespace host {

using namespace plat::com;

// Owns the one lua_State and makes itself the g_host through which the binding functions reach it.
// The constructor registers host callbacks and opens the libraries, installing the app table, the
// constants, a numbering io.open and an immediate os.exit. Binary files opened by scripts get
// numbers 1 to 255 in m_files, which readFile and writeFile use. Control events, Unload and the
// dialog handler run Lua under lua_pcall with traceback and store a failure as a pending error
// instead of unwinding through platform code; runScript, runUntilClosed and raisePending report it
// later. pump and runUntilClosed drive the message loop, letting each live form look at a message
// first through preTranslate.
LuaHost* binding::g_host = nullptr;

using binding::g_host;
using binding::pushObject;
using binding::pushVariant;
using binding::toVariant;
using binding::traceback;

LuaHost::LuaHost(const HostOptions& options) : m_options(options) {
    // g_host is a single pointer, so only one host can be reached at a time.
    g_host = this;
    setHostCallbacks(this);
    installPictureLoader();
    m_L = luaL_newstate();
    if (!m_L) throw std::bad_alloc();
    openLibraries();
}

LuaHost::~LuaHost() {
    // The modal handler is removed first, so no dialog reaches a Lua function while the state is
    // being closed.
    plat::setModalHandler({});
    // Closing the state releases every control and form the scripts held; what they fire meanwhile
    // finds no Lua to run.
    m_closing = true;
    lua_close(m_L);
    m_L = nullptr;
    // Callbacks are unregistered only after lua_close, so anything fired while objects are
    // released still finds this host, which m_closing tells to skip Lua.
    setHostCallbacks(nullptr);
    g_host = nullptr;
}

void LuaHost::openLibraries() {
    lua_State* L = m_L;
    luaL_openlibs(L);
    binding::openObjects(L);
    binding::openErrors(L);

    lua_newtable(L);
    binding::addAppCore(L);
    binding::addAppDialogs(L);
    binding::addAppInput(L);
    binding::addAppPrint(L);
    binding::addAppDesigner(L);
    lua_pushboolean(L, m_options.headless);
    lua_setfield(L, -2, "headless");
    lua_setglobal(L, "app");

    binding::openConstants(L);

    // io.open numbers the files it opens in binary mode.
    lua_getglobal(L, "io");
    lua_getfield(L, -1, "open");
    // Wraps the library's io.open, kept as upvalue 1; the mode is read before the call because the
    // call replaces the stack. On success the file handle is result 1, while on failure it is nil
    // and luaL_testudata finds nothing to number.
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
                // The registry reference keeps the handle from being collected, so the stored
                // stream pointer stays valid while the file has a number; it is released at once
                // when no number is free.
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
    // true gives status 0, false 1, a number itself and nil 0.
    lua_pushcfunction(L, [](lua_State* L) -> int {
        int status = 0;
        if (lua_isboolean(L, 1)) status = lua_toboolean(L, 1) ? 0 : 1;
        else status = static_cast<int>(luaL_optinteger(L, 1, 0));
        // _Exit neither flushes C streams nor closes the Lua state, so all output streams are
        // flushed by hand first.
        std::fflush(nullptr);
        std::_Exit(status);
    });
    lua_setfield(L, -2, "exit");
    lua_pop(L, 1);
}

std::int16_t LuaHost::registerFile(int ref, void* stream) {
    // Numbers of closed files are free again.
    for (auto it = m_files.begin(); it != m_files.end();) {
        // A luaL_Stream whose closef is null has been closed by Lua, so its number and registry
        // reference are given up.
        if (static_cast<luaL_Stream*>(it->second.stream)->closef == nullptr) {
            luaL_unref(m_L, LUA_REGISTRYINDEX, it->second.ref);
            it = m_files.erase(it);
        } else {
            ++it;
        }
    }
    // The lowest free number is taken: with 1 and 3 in use, the next file gets 2; with all 255
    // taken the result is 0.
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
        // Unknown streams and files closed since registration give 0.
        if (f.stream == stream && static_cast<luaL_Stream*>(stream)->closef) return n;
    }
    return 0;
}

std::int32_t LuaHost::readFile(std::int16_t number, std::uint8_t* buffer, std::uint16_t count) {
    auto it = m_files.find(number);
    // 52 means no open file has this number; 62 a short read and 61 a short write; a count of 0
    // succeeds without touching the file.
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
    // The previous handler's registry reference is released before the new one is stored, and
    // LUA_NOREF removes the handler.
    if (m_dialogRef != LUA_NOREF) luaL_unref(m_L, LUA_REGISTRYINDEX, m_dialogRef);
    m_dialogRef = ref;
    if (ref == LUA_NOREF) {
        plat::setModalHandler({});
        return;
    }
    // One handler for message boxes and modal dialogs: fn(title, text, buttons, fields) returns the
    // caption to press, optionally followed by a table of field values by name.
    plat::setModalHandler([this](const plat::ModalRequest& request) -> std::optional<plat::ModalAnswer> {
        lua_State* L = m_L;
        // The stack height is remembered so it is restored whatever the handler does or returns.
        const int base = lua_gettop(L);
        lua_pushcfunction(L, traceback);
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_dialogRef);
        lua_pushstring(L, request.caption.c_str());
        lua_pushstring(L, request.text.c_str());
        lua_createtable(L, static_cast<int>(request.buttons.size()), 0);
        for (std::size_t i = 0; i < request.buttons.size(); ++i) {
            lua_pushstring(L, request.buttons[i].c_str());
            lua_rawseti(L, -2, static_cast<lua_Integer>(i + 1));
        }
        binding::pushDialogFields(L, request.fields);
        std::optional<plat::ModalAnswer> answer;
        // The traceback sits at base + 1; two results are kept, the caption and the optional table
        // of field values.
        if (lua_pcall(L, 4, 2, base + 1) != LUA_OK) {
            // After an error no answer is given, so the platform answers the dialog itself.
            setPendingError(lua_tostring(L, -1) ? lua_tostring(L, -1) : "error in the dialog handler");
        } else if (lua_type(L, -2) == LUA_TSTRING) {
            plat::ModalAnswer a;
            a.caption = lua_tostring(L, -2);
            // lua_gettop turns the relative -1 into the absolute index toDialogValues needs.
            if (lua_istable(L, -1)) a.values = binding::toDialogValues(L, lua_gettop(L));
            // An unknown caption is only warned about; the answer is still returned.
            if (!plat::answerButtonId(a, request))
                std::fprintf(stderr, "formhost: dialog \"%s\" has no button \"%s\"; answered by default\n", request.caption.c_str(),
                             a.caption.c_str());
            answer = std::move(a);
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
    // An event Click on a control named Command1 calls the global Command1_Click; nothing happens
    // when it is not a function.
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
    // A control-array member passes its index ahead of the event's own arguments.
    if (site.index() >= 0) {
        lua_pushinteger(L, site.index());
        ++nargs;
    }
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Arguments beyond the declared parameters are converted as plain Variants.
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
    // While the state closes nothing can veto, so every form may close.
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
    // A failing Unload cannot cancel, so the form still closes and the error is stored; a truthy
    // result cancels the close.
    if (lua_pcall(L, 0, 1, base + 1) != LUA_OK) setPendingError(lua_tostring(L, -1) ? lua_tostring(L, -1) : "error in Unload");
    else cancel = lua_toboolean(L, -1);
    lua_settop(L, base);
    // m_beforeClose runs only when the form is really going to close.
    if (!cancel && m_beforeClose) m_beforeClose(form);
    return !cancel;
}

bool LuaHost::pump() {
    plat::MSG msg;
    // The guard ends the loop after a million messages, so a message that keeps reposting itself
    // cannot hold the script forever; once WM_QUIT is seen, every later call returns false.
    for (int guard = 0; guard < 1000000 && plat::peekMessage(msg, 0, 0, 0, plat::PM_REMOVE); ++guard) {
        if (msg.message == plat::WM_QUIT) {
            m_quit = true;
            break;
        }
        bool used = false;
        for (Form* f : Form::liveForms()) {
            // The first form whose preTranslate accepts the message consumes it, and then it is
            // not dispatched.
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
    // Work already queued runs at the old time, and the second pump handles what becomes due once
    // the clock has moved on.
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
        // getMessage returning 0 or less ends the loop even while forms are still open.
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
        // A pending error ends the loop at once with status 1, after the message that caused it.
        if (hasPendingError()) {
            std::fprintf(stderr, "formhost: %s\n", takePendingError().c_str());
            return 1;
        }
    }
    return 0;
}

int LuaHost::runScript(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& before) {
    lua_State* L = m_L;
    // arg follows the standalone lua layout: the script sits at 0 and earlier words go to negative
    // indices, so before = {"a", "b"} gives arg[-2] = "a" and arg[-1] = "b".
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
    // A load error is printed without traceback, since nothing has run yet.
    if (luaL_loadfilex(L, path.c_str(), "t") != LUA_OK) {
        std::fprintf(stderr, "formhost: %s\n", lua_tostring(L, -1));
        lua_settop(L, 0);
        return 1;
    }
    // The arguments also reach the chunk as its varargs.
    for (const auto& a : args) lua_pushstring(L, a.c_str());
    const int status = lua_pcall(L, static_cast<int>(args.size()), 0, handler);
    if (status != LUA_OK) {
        std::fprintf(stderr, "formhost: %s\n", lua_tostring(L, -1) ? lua_tostring(L, -1) : "error");
        lua_settop(L, 0);
        return 1;
    }
    lua_settop(L, 0);
    // Errors stored by callbacks during the script, such as a failing event handler, turn a clean
    // run into status 1.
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
    lua_pushcfunction(L, binding::guarded<binding::codeBehindEntry>);
    pushObject(L, RefPtr<IDispatch>(static_cast<IDispatch*>(form.get())));
    lua_pushstring(L, path.c_str());
    // codeBehindEntry runs under lua_pcall, so an error anywhere in the code-behind or its _Load
    // closes the form and leaves out untouched.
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
