/*
 * Answers who runs the process and where its files go. Environment values are used first, when the
 * XDG rules allow them, then the password entry of the real user id, then fixed names. Every
 * string function here except executablePath returns a non-empty value.
 */
#include "platform/sys/user_info.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace plat::sys {

namespace {

const passwd* ownEntry()
{
    return getpwuid(getuid());
}

std::string homeDir()
{
    const char* home = std::getenv("HOME");
    // A relative $HOME is ignored, like the XDG variables.
    if (home && home[0] == '/') return home;
    if (const passwd* pw = ownEntry(); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
    return "/tmp";
}

std::string xdg(const char* variable, const char* fallbackUnderHome)
{
    // Relative values are invalid by the XDG rules and must be ignored.
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') return value;
    return homeDir() + "/" + fallbackUnderHome;
}

} // namespace

std::string userName()
{
    if (const passwd* pw = ownEntry(); pw && pw->pw_name && pw->pw_name[0]) return pw->pw_name;
    if (const char* user = std::getenv("USER"); user && user[0]) return user;
    return "user";
}

std::string computerName()
{
    char buffer[HOST_NAME_MAX + 1] = {};
    // Passing one byte less than the buffer keeps a terminating zero even if the name is
    // truncated.
    if (gethostname(buffer, sizeof buffer - 1) != 0 || !buffer[0]) return "localhost";
    std::string name(buffer);
    // Only a dot after the first character cuts the name, so "host.local" becomes "host" and a
    // name starting with a dot is kept whole.
    if (auto dot = name.find('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

int processId()
{
    return static_cast<int>(getpid());
}

std::string executablePath()
{
    std::vector<char> buffer(PATH_MAX + 1);
    // readlink writes no terminator, so the string is built from the returned length.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
    if (n <= 0) return {};
    return std::string(buffer.data(), static_cast<std::size_t>(n));
}

std::string configHome() { return xdg("XDG_CONFIG_HOME", ".config"); }
std::string dataHome() { return xdg("XDG_DATA_HOME", ".local/share"); }
std::string cacheHome() { return xdg("XDG_CACHE_HOME", ".cache"); }
std::string stateHome() { return xdg("XDG_STATE_HOME", ".local/state"); }

std::string runtimeDir()
{
    const char* value = std::getenv("XDG_RUNTIME_DIR");
    if (value && value[0] == '/') return value;
    // The fallback folder name depends on the user id. Nothing here creates the folder.
    return "/tmp/quillon-" + std::to_string(getuid());
}

std::string appConfigDir() { return configHome() + "/quillon"; }
std::string appDataDir() { return dataHome() + "/quillon"; }

} // namespace plat::sys
