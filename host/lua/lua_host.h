#pragma once
// The Lua side of the host: one Lua state with the `app` table, forms and controls as Lua objects,
// values converted both ways, control errors as Lua error values, events delivered to global
// functions named Control_Event, and the file table behind the host file service.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/form.h"

struct lua_State;

namespace host {

struct HostOptions {
    bool headless = true;
    bool designMode = false;
};

class LuaHost final : public HostCallbacks {
public:
    explicit LuaHost(const HostOptions& options);
    ~LuaHost() override;
    LuaHost(const LuaHost&) = delete;
    LuaHost& operator=(const LuaHost&) = delete;

    lua_State* state() const { return m_L; }

    // Runs a script file with `args` as arg[1..] and as the chunk's `...`. Returns the exit status;
    // on an error the message and traceback are printed to standard error.
    // `before` are the program and options ahead of the script: arg[-n] … arg[-1], as the standalone
    // interpreter gives them.
    int runScript(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& before = {});
    // Loads a form file with its code-behind, as app.load does. Returns false after printing why.
    bool loadForm(const std::string& path, plat::com::RefPtr<Form>& out);

    // Delivers everything pending through the form's keyboard handling; returns false once the
    // program was asked to quit.
    bool pump();
    // Headless: moves the virtual clock on, delivering what falls due, then pumps.
    void advance(std::uint64_t ms);
    // Runs until every form is closed (window mode).
    int runUntilClosed();

    // An error that happened inside an event handler, not yet reported (printed with traceback).
    bool hasPendingError() const { return m_pendingError.has_value(); }
    std::string takePendingError();

    // --- HostCallbacks ----------------------------------------------------------------------------
    void controlEvent(Site& site, const plat::com::MemberInfo& event, std::span<plat::com::Variant> args) override;
    bool formClosing(Form& form) override;
    std::int32_t readFile(std::int16_t number, std::uint8_t* buffer, std::uint16_t count) override;
    std::int32_t writeFile(std::int16_t number, const std::uint8_t* buffer, std::uint16_t count) override;

    // Used by the Lua functions (public for the binding's free functions in the .cpp).
    const HostOptions& options() const { return m_options; }
    std::int16_t registerFile(int ref, void* stream);
    std::int16_t fileNumberOf(void* stream);
    void setDialogHandler(int ref);
    int dialogHandler() const { return m_dialogRef; }
    void setPendingError(std::string e) { if (!m_pendingError) m_pendingError = std::move(e); }
    bool quitRequested() const { return m_quit; }
    // Called when a form is about to close for good (its windows still painted).
    void setBeforeClose(std::function<void(Form&)> fn) { m_beforeClose = std::move(fn); }
    void requestQuit() { m_quit = true; }

private:
    void openLibraries();

    lua_State* m_L = nullptr;
    HostOptions m_options;
    struct OpenFile {
        int ref;
        void* stream;
    };
    std::map<std::int16_t, OpenFile> m_files;
    int m_dialogRef = -2;   // LUA_NOREF
    std::optional<std::string> m_pendingError;
    bool m_quit = false;
    bool m_closing = false;   // the state is being closed: no more Lua calls
    std::function<void(Form&)> m_beforeClose;
};

} // namespace host
