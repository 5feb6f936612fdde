#pragma once
// Drive kinds, volume labels and the existence tests the controls make. Kinds and labels come from
// the mount table and /dev/disk/by-label only, never from the mounted file system, so a dead
// network server cannot hang a drive list.

#include <string>
#include <string_view>

#include "platform/fs/mounts.h"
#include "platform/types.h"

namespace plat::fs {

// By root ("C:\", "c:", "C:/"): 1 when the letter is not mapped or its folder is missing, 4 for a
// connected letter or a folder on a network file system, else the kind of the mount holding it
// (2 removable, 3 fixed, 5 CD-ROM, 6 RAM disk). 0 for a root that names no drive at all.
UINT GetDriveType(std::string_view root);
// The same decision against a given mount table and /sys, for a drive's native folder.
UINT driveTypeOfFolder(const std::string& folder, const MountTable& mounts, std::string_view sysRoot = "/sys");

struct VolumeInfo {
    std::string label;          // empty when the device has none
    std::string fileSystemName; // the mount's type: "ext4", "nfs4", …
};
// False (last error 15 for an unmapped letter, 3 for a missing folder) when the drive is not there.
bool GetVolumeInformation(std::string_view root, VolumeInfo& info);
// The label /dev/disk/by-label (under `byLabelDir`) gives the block device `source`, or empty.
std::string volumeLabelOf(const std::string& source, const std::string& byLabelDir = "/dev/disk/by-label");

// The C library's access test: mode 0 existence, 2 write, 4 read, 6 both. 0, or -1 with errno.
int _access(std::string_view path, int mode);

constexpr UINT OF_EXIST = 0x4000;
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;
struct OFSTRUCT {
    WORD nErrCode = 0;
    std::string pathName; // the DOS path that was found
};
// Only the existence test is offered: 1 when the file exists (its DOS path in `of`), else
// HFILE_ERROR with the error code in `of` and the last error. Other styles fail with 87.
HFILE OpenFile(std::string_view fileName, OFSTRUCT& of, UINT style);

} // namespace plat::fs
