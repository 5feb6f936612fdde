#pragma once
// tramlex --register / --unregister: makes the server startable by the session bus on demand, through a
// service file in the user's data folder ($XDG_DATA_HOME/dbus-1/services, ~/.local/share by default).

#include <string>

namespace tramlex {

// Where the service file lives for the current environment.
std::string serviceFilePath();
// Return a process exit code and report failures on stderr.
int registerServer(const std::string& programPath);
int unregisterServer();

}  // namespace tramlex
