/*
 * Runs the two network drive dialogs through one installable answer handler. Each dialog builds
 * its preset fields, and run() hands them to the handler. The accept function for that dialog then
 * turns the edited fields into a connect or disconnect call. The handler lives in a function-local
 * static guarded by its own mutex, so any thread can swap it at any time.
 */
#include "platform/net/net_dialogs.h"

#include <mutex>

#include "platform/fs/drives.h"
#include "platform/fs/errors.h"
#include "platform/net/connections.h"

namespace plat::net {

namespace {

std::mutex& handlerMutex()
{
    static std::mutex m;
    return m;
}

NetDialogHandler& handler()
{
    static NetDialogHandler h;
    return h;
}

std::string join(const std::vector<std::string>& items)
{
    std::string out;
    // Separates with ';' and adds none before the first item: {"D:","E:"} gives "D:;E:", and an
    // empty list gives an empty string.
    for (const auto& i : items) out += (out.empty() ? "" : ";") + i;
    return out;
}

// The handler is copied under the lock and called outside it, so a handler that itself calls
// setNetDialogHandler does not block on the mutex. The fields are taken by value because the
// handler edits them before accept reads them.
DWORD run(std::string_view name, DWORD type, DialogFields fields, DWORD (*accept)(const DialogFields&))
{
    if (type != RESOURCETYPE_DISK) return ERROR_INVALID_PARAMETER;
    NetDialogHandler h;
    {
        std::lock_guard lock(handlerMutex());
        h = handler();
    }
    if (!h || !h(name, fields)) return ERROR_CANCELLED;
    return accept(fields);
}

} // namespace

NetDialogHandler setNetDialogHandler(NetDialogHandler h)
{
    std::lock_guard lock(handlerMutex());
    NetDialogHandler old = std::move(handler());
    handler() = std::move(h);
    return old;
}

std::vector<std::string> freeDriveLetters()
{
    const auto drives = fs::driveMap();
    std::vector<std::string> out;
    for (char c = 'A'; c <= 'Z'; ++c) {
        bool used = false;
        for (const auto& d : drives) used = used || d.letter == c;
        if (!used) out.push_back(std::string(1, c) + ":");
    }
    return out;
}

DialogFields connectDialogFields()
{
    const auto free = freeDriveLetters();
    return {{"Drive", free.empty() ? std::string() : free.front()}, {"FreeDrives", join(free)}, {"Path", ""}};
}

DWORD acceptConnectDialog(const DialogFields& fields)
{
    const auto drive = fields.find("Drive");
    const auto path = fields.find("Path");
    if (drive == fields.end() || drive->second.empty()) return ERROR_BAD_DEVICE;
    if (path == fields.end() || path->second.empty()) return ERROR_BAD_NET_NAME;
    return WNetAddConnection(path->second, {}, drive->second);
}

DialogFields disconnectDialogFields()
{
    std::vector<std::string> connected;
    for (const auto& e : readConnections()) connected.push_back(std::string(1, e.letter) + ": " + e.remoteName);
    const std::string first = connected.empty() ? std::string() : connected.front().substr(0, 2);
    return {{"Drive", first}, {"Connected", join(connected)}};
}

DWORD acceptDisconnectDialog(const DialogFields& fields)
{
    const auto drive = fields.find("Drive");
    if (drive == fields.end() || drive->second.empty()) return ERROR_NOT_CONNECTED;
    // Only the first two characters are used, so a handler may put a whole "Connected" entry such
    // as "F: \\srv\pub" into "Drive".
    return WNetCancelConnection(drive->second.substr(0, 2), false);
}

DWORD WNetConnectionDialog(std::uint32_t, DWORD type)
{
    return run("WNetConnectionDialog", type, connectDialogFields(), acceptConnectDialog);
}

DWORD WNetDisconnectDialog(std::uint32_t, DWORD type)
{
    return run("WNetDisconnectDialog", type, disconnectDialogFields(), acceptDisconnectDialog);
}

} // namespace plat::net
