/*
 * Answers drive-kind, volume and existence questions for lettered drives and user paths. A root
 * such as "C:\" is parsed to a letter and looked up in the drive map, and the drive's folder is
 * then classified by the mount entry holding it. Network file systems are decided before the
 * folder is touched. Labels come from matching the mount source's resolved device against the
 * resolved entries of a by-label folder. _access and OpenFile pass user text through nativePath
 * and report failures through errno, the last error or the OFSTRUCT.
 */
#include "platform/fs/volume.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs/drives.h"
#include "platform/fs/errors.h"
#include "platform/fs/paths.h"

namespace plat::fs {

namespace {

bool parseRoot(std::string_view root, char& letter)
{
    if (root.size() < 2 || root[1] != ':') return false;
    letter = root[0];
    // Accepts "C:", "c:\" and "C:/"; anything after the separator, as in "C:\dir", is rejected.
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    if (letter < 'A' || letter > 'Z') return false;
    const auto rest = root.substr(2);
    return rest.empty() || rest == "\\" || rest == "/";
}

bool isFolder(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// by-label names escape blanks and other bytes as "\xNN".
std::string decodeLabel(std::string_view name)
{
    std::string out;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Needs all four characters of "\xNN"; when a digit is not hex the backslash is copied as
        // an ordinary byte, so "My\x20Disk" becomes "My Disk" and "a\xZZ" stays as it is.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x') {
            auto hex = [](char c) {
                if (c >= '0' && c <= '9') return c - '0';
                if (c >= 'a' && c <= 'f') return c - 'a' + 10;
                if (c >= 'A' && c <= 'F') return c - 'A' + 10;
                return -1;
            };
            const int hi = hex(name[i + 2]), lo = hex(name[i + 3]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 3;
                continue;
            }
        }
        out.push_back(name[i]);
    }
    return out;
}

std::string realPath(const std::string& p)
{
    char buffer[PATH_MAX];
    // Failure gives an empty string, which never equals the non-empty device path it is compared
    // with.
    return ::realpath(p.c_str(), buffer) ? std::string(buffer) : std::string();
}

} // namespace

UINT driveTypeOfFolder(const std::string& folder, const MountTable& mounts, std::string_view sysRoot)
{
    const MountEntry* mount = mounts.mountOf(folder);
    // Decided before any look at the folder: a network mount may not answer.
    if (mount && isNetworkFileSystem(mount->fsType)) return DRIVE_REMOTE;
    // A missing folder counts as no root; a folder outside every mount counts as fixed.
    if (!isFolder(folder)) return DRIVE_NO_ROOT_DIR;
    return mount ? driveTypeOfMount(*mount, sysRoot) : DRIVE_FIXED;
}

UINT GetDriveType(std::string_view root)
{
    char letter = 0;
    if (!parseRoot(root, letter)) return DRIVE_NO_ROOT_DIR;
    const auto drive = findDrive(letter);
    if (!drive) return DRIVE_NO_ROOT_DIR;
    // Connected letters are reported remote without touching their folder.
    if (drive->connected) return DRIVE_REMOTE;
    return driveTypeOfFolder(drive->root, MountTable::current());
}

std::string volumeLabelOf(const std::string& source, const std::string& byLabelDir)
{
    if (source.rfind("/dev/", 0) != 0) return {};
    const std::string device = realPath(source);
    if (device.empty()) return {};
    DIR* dir = ::opendir(byLabelDir.c_str());
    if (!dir) return {};
    std::string label;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        // By-label entries are links to device nodes, so both sides are resolved before comparing;
        // the first matching entry in directory order wins.
        if (realPath(byLabelDir + "/" + name) == device) {
            label = decodeLabel(name);
            break;
        }
    }
    ::closedir(dir);
    return label;
}

bool GetVolumeInformation(std::string_view root, VolumeInfo& info)
{
    // Fields are cleared first, so a failed call leaves an empty label and type.
    info = {};
    char letter = 0;
    if (!parseRoot(root, letter)) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    const auto drive = findDrive(letter);
    if (!drive) {
        SetLastError(ERROR_INVALID_DRIVE);
        return false;
    }
    if (drive->root.empty()) {
        SetLastError(ERROR_NOT_READY);
        return false;
    }
    const MountTable mounts = MountTable::current();
    const MountEntry* mount = mounts.mountOf(drive->root);
    const bool remote = drive->connected || (mount && isNetworkFileSystem(mount->fsType));
    // Remote drives skip the stat, so a server that does not answer cannot block the call.
    if (!remote && !isFolder(drive->root)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    if (mount) {
        info.fileSystemName = mount->fsType;
        if (!remote) info.label = volumeLabelOf(mount->source);
    }
    return true;
}

int _access(std::string_view path, int mode)
{
    const auto native = nativePath(path);
    if (!native) {
        // Only two errno values come out of path translation: an invalid name gives EINVAL and
        // every other error ENOENT.
        errno = native.error == ERROR_INVALID_NAME ? EINVAL : ENOENT;
        return -1;
    }
    int how = F_OK;
    // F_OK is 0, so mode 0 tests existence only; bits other than 2 and 4 are ignored.
    if (mode & 2) how |= W_OK;
    if (mode & 4) how |= R_OK;
    if (::access(native.path.c_str(), how) != 0) {
        SetLastError(errorFromErrno(errno));
        return -1;
    }
    return 0;
}

HFILE OpenFile(std::string_view fileName, OFSTRUCT& of, UINT style)
{
    of = {};
    auto failWith = [&](DWORD code) {
        of.nErrCode = static_cast<WORD>(code);
        SetLastError(code);
        return HFILE_ERROR;
    };
    if (style != OF_EXIST) return failWith(ERROR_INVALID_PARAMETER);
    const auto native = nativePath(fileName);
    if (!native) return failWith(native.error);
    struct stat st {};
    if (::stat(native.path.c_str(), &st) != 0) return failWith(errorFromErrno(errno));
    // A folder does not count as a file here and reports access denied.
    if (S_ISDIR(st.st_mode)) return failWith(ERROR_ACCESS_DENIED);
    const auto dos = dosPath(native.path);
    of.pathName = dos ? dos.path : native.path;
    return 1;
}

} // namespace plat::fs
