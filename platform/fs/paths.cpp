/*
 * Converts between DOS-style paths and native paths in both directions. nativePath sorts the text
 * into UNC, native, lettered, drive-rooted or relative form. It picks a native root from share
 * resolution, the drive map or the current folder, then hands the rest to resolveBelow, which
 * applies "." and ".." and swaps in case-insensitive matches for names missing as written. dosPath
 * runs the other way: it makes the path absolute, collapses slashes, and picks the drive with the
 * longest matching root, then the longest share or network mount, else keeps the native text.
 * _getdrive and _getcwd both pass the current folder through dosPath.
 */
#include "platform/fs/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "platform/fs/drives.h"
#include "platform/fs/errors.h"
#include "platform/fs/mounts.h"
#include "platform/fs/wildcard.h"

namespace plat::fs {

namespace {

bool isSep(char c) { return c == '\\' || c == '/'; }

bool carriable(std::string_view text)
{
    for (char c : text) {
        // Any byte below 0x20 is refused; bytes from 0x80 up pass here because of the unsigned
        // cast and are left to the UTF-8 check.
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    return isValidUtf8(text);
}

std::string currentFolder()
{
    std::vector<char> buffer(4096);
    // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles (4096, 8192,
    // …) until it fits; any other failure returns an empty string with errno left for the caller
    // to read.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE) return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string joinNative(const std::string& base, std::string_view name)
{
    std::string out = base;
    // A slash is added only when missing, so joining onto "/" gives "/name" rather than "//name".
    if (out.empty() || out.back() != '/') out.push_back('/');
    out.append(name);
    return out;
}

bool exists(const std::string& path)
{
    struct stat st {};
    // lstat is used, so a dangling symbolic link still counts as present and is not replaced by a
    // case-insensitive match.
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of `folder` equal to `name` ignoring case: the first in byte order, so the choice is
// the same on every machine whatever order the folder lists its names in.
std::string findIgnoringCase(const std::string& folder, std::string_view name)
{
    DIR* dir = ::opendir(folder.c_str());
    // An unreadable folder yields no match, which resolveBelow treats as the name being missing
    // altogether.
    if (!dir) return {};
    std::string best;
    const std::string folded = foldCase(name);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view entry = e->d_name;
        if (foldCase(entry) != folded) continue;
        if (best.empty() || entry < best) best = entry;
    }
    ::closedir(dir);
    return best;
}

// Applies "." and ".." to the components after `root` and looks up names missing as written.
std::string resolveBelow(const std::string& root, std::string_view rest)
{
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < rest.size()) {
        while (i < rest.size() && isSep(rest[i])) ++i;
        const std::size_t start = i;
        while (i < rest.size() && !isSep(rest[i])) ++i;
        const auto part = rest.substr(start, i - start);
        // Runs of either separator are skipped, so "a//b\c" gives a, b and c; the empty part after
        // a trailing separator is dropped.
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // A ".." with nothing left to pop is ignored, which keeps the result at or below root:
            // "..\..\x" resolves to root plus "x".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string path = root;
    bool onDisk = true; // stop looking once a folder on the way is missing altogether
    for (const auto part : parts) {
        std::string candidate = joinNative(path, part);
        // Components holding "*" or "?" are kept as written, so the pattern reaches the caller
        // intact.
        if (onDisk && !hasWildcards(part) && !exists(candidate)) {
            const std::string match = findIgnoringCase(path, part);
            // For root "/" and part "HOME": "/HOME" is missing, findIgnoringCase returns "home",
            // and the path becomes "/home".
            if (!match.empty()) candidate = joinNative(path, match);
            else onDisk = false;
        }
        path = std::move(candidate);
    }
    return path;
}

PathResult fail(DWORD code)
{
    SetLastError(code);
    return {{}, code};
}

std::string rootOfCurrentDrive()
{
    const int drive = _getdrive();
    if (drive > 0) {
        // _getdrive numbers A: as 1, so 4 looks up 'D'; no current drive, an unknown letter or a
        // drive without a root falls back to "/".
        if (auto d = findDrive(static_cast<char>('A' + drive - 1)); d && !d->root.empty()) return d->root;
    }
    return "/";
}

} // namespace

PathResult nativePath(std::string_view text)
{
    if (text.empty()) return fail(ERROR_PATH_NOT_FOUND);
    if (!carriable(text)) return fail(ERROR_INVALID_NAME);
    // Exactly two leading separators followed by a name make a UNC path; "///x" is not one and
    // falls through to the native check.
    const bool unc = text.size() > 2 && isSep(text[0]) && isSep(text[1]) && !isSep(text[2]);
    if (unc) {
        std::string backslashed(text);
        for (auto& c : backslashed) c = c == '/' ? '\\' : c;
        // Resolve the server and share, then walk the rest below whatever folder served them.
        auto parts = backslashed.find('\\', 2);
        const auto share = parts == std::string::npos ? std::string::npos : backslashed.find('\\', parts + 1);
        // For "\\srv\pub\x" the first search finds the backslash after "srv" and the second the
        // one after "pub", so head is "\\srv\pub"; a missing separator gives npos and head keeps
        // the whole text.
        const std::string head = backslashed.substr(0, share);
        auto root = resolveUnc(head);
        if (!root) {
            // A share name may be mapped deeper than server\share: try the whole text.
            auto whole = resolveUnc(backslashed);
            if (!whole) return fail(ERROR_BAD_NET_NAME);
            return {*whole, 0};
        }
        const std::string_view rest = share == std::string::npos ? std::string_view{} : std::string_view(backslashed).substr(share);
        return {resolveBelow(*root, rest), 0};
    }
    // A native path is returned verbatim: no "." or ".." handling and no case lookup.
    if (text[0] == '/') return {std::string(text), 0};
    if (text.size() >= 2 && text[1] == ':') {
        const char letter = text[0];
        if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return fail(ERROR_INVALID_NAME);
        auto drive = findDrive(letter);
        if (!drive) return fail(ERROR_INVALID_DRIVE);
        if (drive->root.empty()) return fail(ERROR_NOT_READY);
        // "C:name" and "C:\name" both resolve from the drive's root, since substr(2) leaves "name"
        // or "\name" and resolveBelow skips leading separators.
        return {resolveBelow(drive->root, text.substr(2)), 0};
    }
    if (isSep(text[0])) return {resolveBelow(rootOfCurrentDrive(), text), 0};
    const std::string cwd = currentFolder();
    if (cwd.empty()) return fail(errorFromErrno(errno, true));
    // A relative path may climb with ".." only as far as the current drive's root.
    const std::string root = rootOfCurrentDrive();
    // For root "/srv/c" and current folder "/srv/c/work" this gives "/work"; with root "/" the
    // whole folder is kept. Putting it before the text lets ".." climb through the current folder.
    const std::string below = cwd.size() > root.size() ? cwd.substr(root == "/" ? 0 : root.size()) : std::string();
    return {resolveBelow(root, below + "/" + std::string(text)), 0};
}

PathResult dosPath(std::string_view native)
{
    std::string path(native);
    if (path.empty() || path[0] != '/') {
        const std::string cwd = currentFolder();
        if (cwd.empty()) return fail(errorFromErrno(errno, true));
        path = joinNative(cwd, path);
    }
    // Collapse doubled and trailing slashes so prefixes compare cleanly.
    std::string clean;
    for (char c : path) {
        if (c == '/' && !clean.empty() && clean.back() == '/') continue;
        clean.push_back(c);
    }
    // "/home//ann/" becomes "/home/ann"; a lone "/" is kept.
    if (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    // A backslash inside a name would read as a separator in DOS form.
    if (clean.find('\\') != std::string::npos || !isValidUtf8(clean)) return fail(ERROR_INVALID_NAME);

    const Drive* best = nullptr;
    const auto drives = driveMap();
    for (const auto& d : drives) {
        if (d.root.empty() || !isUnderFolder(clean, d.root)) continue;
        // The longest root wins: with C: at "/" and D: at "/home", "/home/ann" goes to D:. On
        // equal roots the first drive in the map stays, because the test is strict.
        if (!best || d.root.size() > best->root.size()) best = &d;
    }
    auto below = [&](const std::string& root) {
        // Root "/" drops only the leading slash; other roots drop themselves and their separator,
        // and std::min gives an empty rest when the path is the root itself, so "/home" on D:
        // becomes "D:\".
        std::string rest = root == "/" ? clean.substr(1) : clean.substr(std::min(clean.size(), root.size() + 1));
        for (auto& c : rest) c = c == '/' ? '\\' : c;
        return rest;
    };
    if (best) return {std::string(1, best->letter) + ":\\" + below(best->root), 0};

    std::string shareName, shareRoot;
    auto consider = [&](const std::string& name, const std::string& root) {
        // The strict size test keeps the longest root and, on ties, the one seen first, so a
        // configured share beats a network mount of the same folder.
        if (name.empty() || !isUnderFolder(clean, root) || root.size() <= shareRoot.size()) return;
        shareName = name;
        shareRoot = root;
    };
    for (const auto& [name, root] : configuredShares()) consider(name, root);
    const MountTable mounts = MountTable::current();
    for (const auto& m : mounts.entries()) {
        if (isNetworkFileSystem(m.fsType)) consider(uncNameOfMount(m), m.mountPoint);
    }
    if (!shareName.empty()) {
        const std::string rest = below(shareRoot);
        return {rest.empty() ? shareName : shareName + "\\" + rest, 0};
    }
    return {clean, 0};
}

int _getdrive()
{
    const std::string cwd = currentFolder();
    if (cwd.empty()) return 0;
    const auto dos = dosPath(cwd);
    if (!dos || dos.path.size() < 2 || dos.path[1] != ':') return 0;
    // For "D:\ann" this gives 'D' - 'A' + 1 = 4; a UNC or native result has no ':' at index 1 and
    // gives 0.
    return dos.path[0] - 'A' + 1;
}

std::string _getcwd()
{
    const std::string cwd = currentFolder();
    if (cwd.empty()) {
        SetLastError(errorFromErrno(errno, true));
        return {};
    }
    const auto dos = dosPath(cwd);
    // On failure dosPath has already set the last error.
    return dos ? dos.path : std::string();
}

} // namespace plat::fs
