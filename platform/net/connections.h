#pragma once
// Network drive connections: a per-user table of drive letter → "\\server\share" and the user who
// connected, kept in $XDG_CONFIG_HOME/quillon/connections so that every process of the user sees the
// same letters. Changes are made under a lock and written atomically; passwords are never stored
// or logged. Connected letters appear in the drive map (platform/fs) as remote drives.

#include <string>
#include <string_view>
#include <vector>

#include "platform/fs/errors.h"
#include "platform/types.h"

namespace plat {

constexpr DWORD ERROR_BAD_NETPATH = 53;
constexpr DWORD ERROR_ALREADY_ASSIGNED = 85;
constexpr DWORD ERROR_MORE_DATA = 234;
constexpr DWORD ERROR_BAD_DEVICE = 1200;
constexpr DWORD ERROR_CANCELLED = 1223;
constexpr DWORD ERROR_NOT_CONNECTED = 2250;
constexpr DWORD ERROR_OPEN_FILES = 2401;

constexpr DWORD RESOURCETYPE_DISK = 1;

} // namespace plat

namespace plat::net {

struct ConnectionEntry {
    char letter = 0; // upper case
    std::string remoteName;
    std::string user;
    bool operator==(const ConnectionEntry&) const = default;
};

// The table file's text: one "X:<TAB>\\server\share<TAB>user" line per connection. Lines of any
// other shape, and a second line for a letter, are skipped with one message each.
std::vector<ConnectionEntry> parseConnectionTable(std::string_view text);
std::string formatConnectionTable(const std::vector<ConnectionEntry>& entries);
std::string connectionTablePath();
std::vector<ConnectionEntry> readConnections();

// Connects `localName` ("F:") to `remoteName`. 0, or 1200 for a local name that is not a letter and a
// colon, 85 for a letter already in use (configured or connected), 67 for a share that neither
// QUILLON_SHARES nor a mounted network file system serves, 5 when the table cannot be written.
// The password is accepted for the caller's sake and then forgotten.
DWORD WNetAddConnection(std::string_view remoteName, std::string_view password, std::string_view localName);
// 0, 1200 for a bad name, 2250 when the letter is not connected, 2401 while this process has files
// open on the drive, unless `force`.
DWORD WNetCancelConnection(std::string_view localName, bool force);
// The connection's remote name; 2250 for a letter that is not in the table (a letter configured onto a
// network mount is a remote drive but no connection), 1200 for a bad name.
DWORD WNetGetConnection(std::string_view localName, std::string& remoteName);
// Who made the connection; for an empty name, the current user.
DWORD WNetGetUser(std::string_view localName, std::string& userName);

} // namespace plat::net
