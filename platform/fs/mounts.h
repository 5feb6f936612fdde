#pragma once
// The mount table as the kernel lists it in /proc/self/mountinfo, and what a mount means for the
// drive kinds. Nothing here touches a mounted file system itself: a dead network server cannot hang
// a caller that only asks what kind of drive a folder is on.

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace plat {

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

} // namespace plat

namespace plat::fs {

struct MountEntry {
    std::string mountPoint; // absolute, unescaped
    std::string fsType;     // "ext4", "nfs4", "fuse.sshfs", …
    std::string source;     // "/dev/sda1", "//srv/pub", "srv:/export", …
};

class MountTable {
public:
    // Lines that do not have the mountinfo shape are skipped.
    static MountTable parse(std::string_view mountinfo);
    // This process's table; empty when /proc is not mounted.
    static MountTable current();

    // The mount holding `absolutePath`, by the longest mount point that is a prefix of it at a
    // folder boundary (the later of two equal mount points, as a later mount covers an earlier one).
    // Purely textual: the path is not resolved on disk.
    const MountEntry* mountOf(std::string_view absolutePath) const;
    const std::vector<MountEntry>& entries() const { return m_entries; }

private:
    std::vector<MountEntry> m_entries;
};

bool isNetworkFileSystem(std::string_view fsType);

// The drive kind of a mount: network file systems remote, optical media CD-ROM, memory file systems
// RAM disk, block devices that /sys (under `sysRoot`) marks removable removable, else fixed.
UINT driveTypeOfMount(const MountEntry& mount, std::string_view sysRoot = "/sys");

// A network mount's name in UNC form: "//srv/pub/x" → "\\srv\pub\x", "srv:/export/a" →
// "\\srv\export\a", "ann@srv:dir" → "\\srv\dir". Empty for anything else.
std::string uncNameOfMount(const MountEntry& mount);

// True when `path` is `prefix` or lies below it ("/mnt/a" is under "/mnt", "/mnt2" is not).
bool isUnderFolder(std::string_view path, std::string_view prefix);

} // namespace plat::fs
