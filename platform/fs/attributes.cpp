/*
 * Maps a file to the platform's classic attribute bits by reading its stat result and then its
 * optional Samba "user.DOSATTRIB" extended attribute. attributesFromStat sets the bits from the
 * file type, the name and the owner write bit. parseDosAttrib and applyDosAttrib then fold the
 * extended attribute over that result. GetFileAttributes runs the whole chain for a DOS or native
 * path.
 */
#include "platform/fs/attributes.h"

#include <sys/xattr.h>

#include <cerrno>

#include "platform/fs/errors.h"
#include "platform/fs/paths.h"

namespace plat::fs {

namespace {
constexpr DWORD kClassicBits = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                               FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE;
}

DWORD attributesFromStat(std::string_view name, const struct stat& st)
{
    DWORD a = 0;
    if (S_ISDIR(st.st_mode)) a |= FILE_ATTRIBUTE_DIRECTORY;
    else if (S_ISREG(st.st_mode)) a |= FILE_ATTRIBUTE_ARCHIVE;
    else a |= FILE_ATTRIBUTE_SYSTEM; // devices, sockets, pipes
    if (!name.empty() && name[0] == '.' && name != "." && name != "..") a |= FILE_ATTRIBUTE_HIDDEN;
    if (!(st.st_mode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    return a;
}

bool parseDosAttrib(std::string_view value, DWORD& bits)
{
    // The value must start with "0x" or "0X" and have at least one more character, so a bare "0x"
    // is rejected here.
    if (value.size() < 3 || value[0] != '0' || (value[1] != 'x' && value[1] != 'X')) return false;
    DWORD v = 0;
    std::size_t i = 2;
    // Reads at most eight hex digits (indexes 2 to 9) and stops at the first non-hex character, so
    // "0x21 trailing" parses as 0x21.
    for (; i < value.size() && i < 10; ++i) {
        const char c = value[i];
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else break;
        v = (v << 4) | static_cast<DWORD>(digit);
    }
    // No hex digit followed the prefix, as in "0xzz", so bits is left unchanged.
    if (i == 2) return false;
    bits = v;
    return true;
}

DWORD applyDosAttrib(DWORD fromStat, DWORD dos)
{
    // Masking means a directory bit in dos is dropped and never added, so the directory bit always
    // comes from stat.
    dos &= kClassicBits;
    const DWORD added = dos & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // Read-only, hidden and system can only be added, but archive is replaced: a regular file
    // (0x20) with dos 0x02 becomes 0x02, hidden and no longer archive.
    return (fromStat & ~FILE_ATTRIBUTE_ARCHIVE) | added | (dos & FILE_ATTRIBUTE_ARCHIVE);
}

DWORD attributesOfNative(const std::string& nativePath, const struct stat& st)
{
    const auto slash = nativePath.rfind('/');
    // A path ending in '/' yields an empty name, which never gets the hidden bit.
    const std::string_view name = slash == std::string::npos ? std::string_view(nativePath)
                                                              : std::string_view(nativePath).substr(slash + 1);
    DWORD a = attributesFromStat(name, st);
    char buffer[64];
    const ssize_t n = ::getxattr(nativePath.c_str(), "user.DOSATTRIB", buffer, sizeof buffer);
    DWORD dos = 0;
    // getxattr fails, or returns nothing, when the attribute is absent or too long for 64 bytes;
    // the stat-only bits are then kept.
    if (n > 0 && parseDosAttrib(std::string_view(buffer, static_cast<std::size_t>(n)), dos)) a = applyDosAttrib(a, dos);
    return a;
}

DWORD GetFileAttributes(std::string_view path)
{
    const auto native = nativePath(path);
    if (!native) return INVALID_FILE_ATTRIBUTES;
    struct stat st {};
    // stat follows symbolic links, so the bits describe the target.
    if (::stat(native.path.c_str(), &st) != 0) {
        SetLastError(errorFromErrno(errno));
        return INVALID_FILE_ATTRIBUTES;
    }
    return attributesOfNative(native.path, st);
}

} // namespace plat::fs
