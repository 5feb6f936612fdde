#pragma once
// tramlex --register / --unregister: the registry entries of the class (type library "Tramlex", the class
// and its programmatic identifier "Tramlex.RCInterface" as a local server), and a service file in the
// user's data folder ($XDG_DATA_HOME/dbus-1/services, ~/.local/share by default) through which the
// session bus starts the server on demand.

#include <string>

namespace tramlex {

// Where the service file lives for the current environment.
std::string serviceFilePath();
// Return a process exit code and report failures on stderr.
int registerServer(const std::string& programPath);
int unregisterServer();

}  // namespace tramlex
