#include "editor/windows/help.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace tramlex {

std::string helpFilePath(std::string_view programFolder) {
    std::string path(programFolder);
    if (path.empty() || path.back() != '/') path += '/';
    path += kHelpFileName;
    return path;
}

bool onDisplay() {
    const char* backend = std::getenv("QUILLON_BACKEND");
    if (backend != nullptr && std::strcmp(backend, "headless") == 0) return false;
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

bool openHelp(const std::string& file, std::string& error) {
    if (!onDisplay()) {
        error = "no display to show help on";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "the help file " + file + " is missing";
        return false;
    }
    // The shell puts xdg-open in the background and ends at once, so the browser is no child of ours
    // and the editor never waits for it.
    const char* argv[] = {"/bin/sh", "-c", "xdg-open \"$1\" >/dev/null 2>&1 &", "sh", file.c_str(), nullptr};
    pid_t pid = 0;
    const int r = ::posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (r != 0) {
        error = std::string("cannot start xdg-open: ") + std::strerror(r);
        return false;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return true;
}

}  // namespace tramlex
