#include "editor/automation/registration.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "editor/automation/rc_interface.h"
#include "editor/model/atomic_file.h"
#include "editor/model/rc_error.h"

namespace tramlex {

std::string serviceFilePath() {
    std::filesystem::path data;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg == '/') {
        data = xdg;
    } else {
        const char* home = std::getenv("HOME");
        data = std::filesystem::path(home != nullptr ? home : "/") / ".local" / "share";
    }
    return (data / "dbus-1" / "services" / (std::string(kBusName) + ".service")).string();
}

int registerServer(const std::string& programPath) {
    const std::string path = serviceFilePath();
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "tramlex: cannot create the folder of %s: %s\n", path.c_str(), ec.message().c_str());
        return 1;
    }
    std::string text = "[D-BUS Service]\nName=" + std::string(kBusName) + "\nExec=" + programPath + " --automation\n";
    try {
        AtomicFile file(path, text);
        file.commit();
    } catch (const RcError& e) {
        std::fprintf(stderr, "tramlex: %s\n", e.what());
        return 1;
    }
    return 0;
}

int unregisterServer() {
    const std::string path = serviceFilePath();
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        std::fprintf(stderr, "tramlex: cannot remove %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace tramlex
