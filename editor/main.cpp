// tramlex: the RC file editor. Start-up reads the language list from the program's folder; a missing
// list stops the program before anything else happens.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "editor/model/rc_error.h"
#include "editor/model/rc_project.h"
#ifdef TRAMLEX_AUTOMATION
#include "editor/automation/registration.h"
#include "editor/automation/server.h"
#endif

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
    std::fprintf(stderr, "usage: tramlex [--automation | --register | --unregister]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string_view mode = argc > 1 ? std::string_view(argv[1]) : std::string_view();
    if (argc > 2) return usage();

    tramlex::RcProject project;
    try {
        project.loadLanguageList(programFolder() + "/winnls.dat");
    } catch (const tramlex::RcError& e) {
        std::fprintf(stderr, "tramlex: %s\n", e.what());
        return 1;
    }

#ifdef TRAMLEX_AUTOMATION
    if (mode == "--automation") return tramlex::runAutomationServer(project);
    if (mode == "--register") return tramlex::registerServer(programFolder() + "/tramlex");
    if (mode == "--unregister") return tramlex::unregisterServer();
#endif
    if (mode.empty()) {
        std::fprintf(stderr, "tramlex: the main window is not part of this build; start with --automation\n");
        return 1;
    }
    return usage();
}
