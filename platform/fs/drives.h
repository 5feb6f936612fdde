#pragma once
// The drive map: which Linux folder each drive letter stands for. C: is "/" unless QUILLON_DRIVES
// says otherwise ("D=/mnt/data;E=/media/usb"); letters connected through the network connection
// table join as remote drives. UNC names ("\\srv\pub") reach folders through QUILLON_SHARES
// ("\\srv\pub=/srv/pub") and through mounted network file systems.
//
// The map is read afresh on every call: the environment and the connection table may change
// between calls, and another process may connect a letter.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat::fs {

struct Drive {
    char letter = 'C';      // upper case
    std::string root;       // native folder; empty for a connection whose share cannot be reached
    bool connected = false; // from the connection table
    std::string remoteName; // "\\srv\pub" for a connected letter
};

struct Connection {
    char letter;
    std::string remoteName;
};

// The network layer installs the source of connected letters; without one there are none.
using ConnectionSource = std::function<std::vector<Connection>()>;
void setConnectionSource(ConnectionSource source);

// Drives in letter order: the configured ones, then connected letters not configured otherwise.
std::vector<Drive> driveMap();
std::optional<Drive> findDrive(char letter);
// Configured letters only (C: and QUILLON_DRIVES), as a connection may not take one of them.
bool isConfiguredLetter(char letter);

// QUILLON_SHARES as (UNC name, native folder) pairs; malformed entries are skipped with one message.
std::vector<std::pair<std::string, std::string>> configuredShares();
// The native folder of a UNC path: the longest configured share or network mount whose name is a
// prefix of it (case-insensitive, at a backslash), then the rest of the path below that folder.
std::optional<std::string> resolveUnc(std::string_view unc);

// One message on stderr per distinct bad configuration text, so a bad entry read on every call
// is not repeated.
void reportBadConfiguration(std::string_view what, std::string_view entry);

} // namespace plat::fs
