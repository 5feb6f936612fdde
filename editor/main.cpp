// tramlex: the RC file editor. Start-up reads the language list from the program's folder; a missing
// list stops the program before anything else happens.
//
//   tramlex [file.rc]   the editor with its main window, the named file opened (or an empty project)
//   tramlex --automation   started by the session bus for a client: the window stays hidden until a
//                          client creates an object or sets Visible
//   tramlex --register | --unregister
//
// Both editor forms serve the automation class on the session bus when they can take its name, so
// clients drive the editor the user already has open; without a bus the plain editor runs on alone.
// The process ends with its main window: closed by the user or unloaded by a client's Terminate.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "editor/automation/registration.h"
#include "editor/automation/server.h"
#include "editor/model/rc_error.h"
#include "editor/model/rc_project.h"
#include "editor/test_seam/test_seam.h"
#include "editor/windows/editor_ui.h"
#include "editor/windows/event_loop.h"

namespace {

std::string programFolder() {
    std::string path(4096, '\0');
    ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (n <= 0) return ".";
    path.resize(static_cast<std::size_t>(n));
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

int usage() {
    std::fprintf(stderr, "usage: tramlex [file.rc | --automation | --register | --unregister]\n");
    return 2;
}

int runEditor(tramlex::RcProject& project, bool automation, const std::string& file) {
    const bool testHooks = tramlex::enableTestHooksIfAsked();
    tramlex::EditorWindow state;
    tramlex::EventLoop loop;
    tramlex::EditorUi ui(project, state, programFolder());
    loop.setPreTranslate([&ui](plat::MSG& msg) { return ui.preTranslate(msg); });
    tramlex::AutomationServer server(project, state);
    std::string error;
    bool serving = server.start(error) >= 0;
    if (!serving) {
        std::fprintf(stderr, "tramlex: %s%s\n", error.c_str(), automation ? "" : "; no automation in this editor");
        if (automation) return 1;
    }
    if (!automation) {
        // Clients name files absolutely (relative names are taken in their own folder), and a different
        // name makes OpenRC start over; the same file must carry the same name, or a client opening it
        // would throw away the user's unsaved edits.
        if (!file.empty()) project.open(std::filesystem::absolute(file).lexically_normal().string());
        ui.show();
        state.visible = true;
        state.notify();
    }
    std::optional<tramlex::TestSeam> seam;
    if (serving && testHooks) seam.emplace(server.bus());
    if (!serving && testHooks) tramlex::disableTestHooks();
    if (serving) {
        server.watch([&loop] { loop.wake(); });
        if (ui.servingClients([&] { return server.dispatch(); }) < 0) return 1;
    }
    bool sessionEnded = false;
    const int code = loop.run([&] {
        int r = ui.servingClients([&] { return server.dispatch(); });
        if (r < 0) std::fprintf(stderr, "tramlex: the session bus failed: %s\n", std::strerror(-r));
        // The session ending takes a bus-started editor with it; the user's own editor stays open.
        if (r == 0 && automation) sessionEnded = true;
        return r > 0 || (r == 0 && !automation);
    });
    return sessionEnded ? 0 : code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string_view mode = argc > 1 ? std::string_view(argv[1]) : std::string_view();
    if (argc > 2) return usage();

    tramlex::RcProject project;
    try {
        project.loadLanguageList(programFolder() + "/winnls.dat");
        if (mode == "--register") return tramlex::registerServer(programFolder() + "/tramlex");
        if (mode == "--unregister") return tramlex::unregisterServer();
        if (mode == "--automation") return runEditor(project, true, {});
        if (mode.starts_with("-")) return usage();
        return runEditor(project, false, std::string(mode));
    } catch (const tramlex::RcError& e) {
        std::fprintf(stderr, "tramlex: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tramlex: %s\n", e.what());
        return 1;
    }
}
