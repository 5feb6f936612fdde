#pragma once
// Who runs this process and where its configuration lives.

#include <string>

namespace plat::sys {

// Login name: the password database entry of the real user id, then $USER, then "user".
std::string userName();
// Host name without domain.
std::string computerName();
int processId();
// Absolute path of the running program (empty when /proc is not mounted).
std::string executablePath();

// XDG base directories: the environment variable when it holds an absolute path, else the
// documented default under $HOME. Never empty: without $HOME the password database's home is used.
std::string configHome(); // $XDG_CONFIG_HOME or ~/.config
std::string dataHome();   // $XDG_DATA_HOME or ~/.local/share
std::string cacheHome();  // $XDG_CACHE_HOME or ~/.cache
std::string stateHome();  // $XDG_STATE_HOME or ~/.local/state
// $XDG_RUNTIME_DIR when set and absolute, else a per-user folder under /tmp.
std::string runtimeDir();

// Our own folder inside one of the above ("…/quillon").
std::string appConfigDir();
std::string appDataDir();

} // namespace plat::sys
