/*
 * Writes and erases the automation server's registration in two places: the type library, class,
 * programmatic identifier and local-server command in the platform registry, and a session-bus
 * service file that starts the program with --automation. Both directions handle the registry
 * first and the file second, and stop at the first failure. Unregistering treats a service file
 * that is already gone as done. Failures are printed to stderr and give exit code 1.
 */
#include "editor/automation/registration.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "editor/automation/rc_interface.h"
#include "editor/model/atomic_file.h"
#include "editor/model/rc_error.h"
#include "platform/com/registry.h"

namespace tramlex {
namespace {

// The type library has no identifier of its own elsewhere; this one is ours.
constexpr plat::com::Guid kTypeLibId = plat::com::guid("{b39ff7d7-e9f3-437e-9b77-18f97974918f}");

plat::com::Guid classId() { return *plat::com::Guid::parse(kClassId); }

void writeRegistry(const std::string& programPath) {
    using namespace plat::com;
    Registry().update([&](RegistryData& data) {
        TypeLibEntry lib;
        lib.id = kTypeLibId;
        lib.name = std::string(kTypeLibraryName);
        lib.help = std::string(kTypeLibraryHelp);
        lib.path = programPath;
        // Keyed by id and version, so registering again replaces the entry instead of adding a
        // second one.
        data.typeLibs[{lib.id, lib.major, lib.minor}] = lib;

        ClassEntry cls;
        cls.clsid = classId();
        cls.progId = std::string(kProgId);
        cls.viProgId = std::string(kProgId);
        cls.typeName = "RCInterface";
        cls.typeLib = kTypeLibId;
        cls.libMajor = 1;
        data.classes[cls.clsid] = cls;
        // Any older mapping of the same programmatic identifier is erased before it is pointed at
        // this class id.
        data.eraseProgId(kProgId);
        data.progIds[std::string(kProgId)] = cls.clsid;
        // The server command is the program path plus --automation, the same line the service
        // file's Exec uses.
        data.servers[cls.clsid] = {cls.clsid, programPath + " --automation", std::string(kBusName)};
    });
}

void eraseRegistry() {
    using namespace plat::com;
    Registry().update([&](RegistryData& data) {
        data.typeLibs.erase({kTypeLibId, 1, 0});
        data.classes.erase(classId());
        data.servers.erase(classId());
        data.eraseProgId(kProgId);
    });
}

}  // namespace

std::string serviceFilePath() {
    std::filesystem::path data;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Only an absolute XDG_DATA_HOME counts. A relative or unset one falls back to
    // $HOME/.local/share, or to /.local/share when HOME is unset too.
    if (xdg != nullptr && *xdg == '/') {
        data = xdg;
    } else {
        const char* home = std::getenv("HOME");
        data = std::filesystem::path(home != nullptr ? home : "/") / ".local" / "share";
    }
    return (data / "dbus-1" / "services" / (std::string(kBusName) + ".service")).string();
}

int registerServer(const std::string& programPath) {
    try {
        writeRegistry(programPath);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tramlex: cannot register: %s\n", e.what());
        return 1;
    }
    const std::string path = serviceFilePath();
    std::error_code ec;
    // Errors land in ec instead of throwing. A folder that already exists is not an error.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "tramlex: cannot create the folder of %s: %s\n", path.c_str(), ec.message().c_str());
        return 1;
    }
    // The service file names the bus name, so the session bus can map a request for that name to
    // this Exec line.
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
    try {
        eraseRegistry();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tramlex: cannot unregister: %s\n", e.what());
        return 1;
    }
    const std::string path = serviceFilePath();
    // A file that is already missing counts as success, so unregistering twice still returns 0.
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        std::fprintf(stderr, "tramlex: cannot remove %s: %s\n", path.c_str(), std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace tramlex
