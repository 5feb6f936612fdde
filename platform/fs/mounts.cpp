/*
 * Reads the kernel's mount table into entries of mount point, file system type and source, and
 * answers questions from that text alone: which mount holds a path, whether a type is a network
 * one, what drive kind a mount has and what UNC name a network mount carries. Only
 * driveTypeOfMount reads anything beyond the table, the removable flags under the given /sys root.
 */
#include "platform/fs/mounts.h"

#include <fstream>
#include <sstream>


namespace plat::fs {

namespace {

// mountinfo escapes blanks, tabs, newlines and backslashes as three octal digits.
std::string unescape(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // A backslash is decoded only when three octal digits follow, the first at most 3 so the
        // value fits a byte: "\040" becomes a blank. Any other backslash is kept as it is.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out.push_back(static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

// Splits on blanks only; runs of blanks yield no empty fields.
std::vector<std::string_view> splitBlanks(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Only the first line is read; an empty but readable file still gives true, with an empty value.
bool readSmallFile(const std::string& path, std::string& out)
{
    std::ifstream in(path);
    if (!in) return false;
    std::getline(in, out);
    return true;
}

bool flaggedRemovable(const std::string& blockDir)
{
    std::string value;
    return readSmallFile(blockDir + "/removable", value) && value == "1";
}

// "sdb1" → "sdb", "nvme0n1p2" → "nvme0n1", "mmcblk0p1" → "mmcblk0".
std::string wholeDisk(std::string name)
{
    std::size_t end = name.size();
    while (end > 0 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
    // Trailing digits are cut, but a name that is all digits or has none is returned whole. A 'p'
    // preceded by a digit marks a partition suffix: in "nvme0n1p2" the digits stop at the 'p',
    // which is cut as well, leaving "nvme0n1".
    if (end == name.size() || end == 0) return name;
    if (name[end - 1] == 'p' && end >= 2 && name[end - 2] >= '0' && name[end - 2] <= '9') return name.substr(0, end - 1);
    return name.substr(0, end);
}

} // namespace

MountTable MountTable::parse(std::string_view text)
{
    MountTable table;
    while (!text.empty()) {
        const auto nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        // A last line without a newline is still parsed.
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        const auto fields = splitBlanks(line);
        // id parent major:minor root mountpoint options [optional…] - fstype source superoptions
        std::size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-") ++dash;
        // The dash is sought from the seventh field on, past any optional fields; lines with fewer
        // than seven fields or no type and source after the dash are skipped.
        if (fields.size() < 7 || dash + 2 >= fields.size()) continue;
        MountEntry e;
        e.mountPoint = unescape(fields[4]);
        e.fsType = unescape(fields[dash + 1]);
        e.source = unescape(fields[dash + 2]);
        // Only absolute mount points are kept, so mountOf compares paths of the same kind.
        if (e.mountPoint.empty() || e.mountPoint[0] != '/') continue;
        table.m_entries.push_back(std::move(e));
    }
    return table;
}

MountTable MountTable::current()
{
    std::ifstream in("/proc/self/mountinfo");
    // An unreadable table yields an empty one, and mountOf then finds nothing.
    if (!in) return {};
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str());
}

bool isUnderFolder(std::string_view path, std::string_view prefix)
{
    // The root covers every absolute path.
    if (prefix == "/") return !path.empty() && path[0] == '/';
    while (prefix.size() > 1 && prefix.back() == '/') prefix.remove_suffix(1);
    // Trailing slashes are trimmed first, so "/mnt/" matches as "/mnt"; the boundary check then
    // rejects "/mnt2", whose next character is '2', not '/'.
    if (path.substr(0, prefix.size()) != prefix) return false;
    return path.size() == prefix.size() || path[prefix.size()] == '/';
}

const MountEntry* MountTable::mountOf(std::string_view path) const
{
    const MountEntry* best = nullptr;
    for (const auto& e : m_entries) {
        if (!isUnderFolder(path, e.mountPoint)) continue;
        // Using >= rather than > lets a later entry with the same mount point replace an earlier
        // one.
        if (!best || e.mountPoint.size() >= best->mountPoint.size()) best = &e;
    }
    return best;
}

bool isNetworkFileSystem(std::string_view t)
{
    return t == "nfs" || t == "nfs4" || t == "cifs" || t == "smb3" || t == "smbfs" || t == "sshfs" ||
           t == "fuse.sshfs";
}

UINT driveTypeOfMount(const MountEntry& m, std::string_view sysRoot)
{
    const std::string_view t = m.fsType;
    if (isNetworkFileSystem(t)) return DRIVE_REMOTE;
    if (t == "iso9660" || t == "udf") return DRIVE_CDROM;
    if (t == "tmpfs" || t == "ramfs") return DRIVE_RAMDISK;
    // Only /dev/ sources are looked up, by their last path component under class/block; the
    // device's own flag, its parent folder's and the whole disk's are tried in turn.
    if (m.source.rfind("/dev/", 0) == 0) {
        const std::string name = m.source.substr(m.source.rfind('/') + 1);
        const std::string classDir = std::string(sysRoot) + "/class/block/";
        if (flaggedRemovable(classDir + name) || flaggedRemovable(classDir + name + "/..") ||
            flaggedRemovable(classDir + wholeDisk(name)))
            return DRIVE_REMOVABLE;
    }
    return DRIVE_FIXED;
}

std::string uncNameOfMount(const MountEntry& m)
{
    std::string server, rest;
    const std::string& s = m.source;
    if (m.fsType == "cifs" || m.fsType == "smb3" || m.fsType == "smbfs") {
        if (s.size() < 3 || (s.rfind("//", 0) != 0 && s.rfind("\\\\", 0) != 0)) return {};
        // For "//srv/pub/x" the body is "srv/pub/x", giving server "srv" and rest "pub/x"; a
        // source with no slash after the server leaves rest empty.
        const auto body = s.substr(2);
        const auto slash = body.find_first_of("/\\");
        server = body.substr(0, slash);
        if (slash != std::string::npos) rest = body.substr(slash + 1);
    } else if (m.fsType == "nfs" || m.fsType == "nfs4" || m.fsType == "sshfs" || m.fsType == "fuse.sshfs") {
        const auto colon = s.find(':');
        if (colon == std::string::npos || colon == 0) return {};
        server = s.substr(0, colon);
        // A user part before the last '@' is dropped, so "ann@srv" becomes "srv".
        if (const auto at = server.rfind('@'); at != std::string::npos) server = server.substr(at + 1);
        rest = s.substr(colon + 1);
    } else {
        return {};
    }
    if (server.empty()) return {};
    std::string unc = "\\\\" + server;
    std::string part;
    // The appended '/' flushes the final part, and empty parts from leading or doubled slashes are
    // skipped, so "/export//a" contributes "\export\a".
    for (char c : rest + "/") {
        if (c == '/' || c == '\\') {
            if (!part.empty()) unc += "\\" + part;
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    return unc;
}

} // namespace plat::fs
