/*
 * Builds the LB_DIR and CB_DIR item strings. A bare folder path is widened to its contents, the
 * matches are walked once through forEachMatch with reading limited by the flags, each entry is
 * kept or dropped by its attribute bits, then drive items are appended and everything is sorted.
 */
#include "platform/fs/listing.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/fs/attributes.h"
#include "platform/fs/drives.h"
#include "platform/fs/find_internal.h"
#include "platform/fs/paths.h"
#include "platform/fs/wildcard.h"

namespace plat::fs {

namespace {

bool wantedFile(DWORD a, UINT flags)
{
    if ((a & FILE_ATTRIBUTE_HIDDEN) && !(flags & DDL_HIDDEN)) return false;
    if ((a & FILE_ATTRIBUTE_SYSTEM) && !(flags & DDL_SYSTEM)) return false;
    // With DDL_EXCLUSIVE a file needs at least one requested DDL bit among its attribute bits,
    // compared directly as masks.
    if (!(flags & DDL_EXCLUSIVE)) return true;
    const DWORD asked = flags & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE);
    return (a & asked) != 0;
}

bool wantedDirectory(const std::string& name, DWORD a, UINT flags)
{
    // "." is always dropped, while ".." passes and shows as "[..]" wherever the walk yields it.
    if (!(flags & DDL_DIRECTORY) || name == ".") return false;
    if ((a & FILE_ATTRIBUTE_HIDDEN) && !(flags & DDL_HIDDEN)) return false;
    if ((a & FILE_ATTRIBUTE_SYSTEM) && !(flags & DDL_SYSTEM)) return false;
    return true;
}

bool isFolder(const std::string& native)
{
    struct stat st {};
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

DirListing dirListing(std::string_view spec, UINT flags)
{
    DirListing out;
    // DDL_EXCLUSIVE with only DDL_DRIVES, or with no bits at all, skips the folder walk entirely.
    const bool filesOrFolders =
        !(flags & DDL_EXCLUSIVE) || (flags & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE | DDL_DIRECTORY));
    if (filesOrFolders) {
        std::string search(spec.empty() ? std::string_view("*.*") : spec);
        if (!hasWildcards(search)) {
            // A folder named without a pattern lists its contents.
            if (auto native = nativePath(search); native && isFolder(native.path)) {
                if (search.back() != '\\' && search.back() != '/') search.push_back('\\');
                search += "*.*";
            }
        }
        // Asked for folders alone, the walk skips what the folder types as a file and stats no
        // folder: a folder's read-only bit, size and times decide nothing here.
        MatchNeeds needs;
        // E.g. DDL_EXCLUSIVE|DDL_DIRECTORY walks directories only and stats none of them; adding
        // DDL_HIDDEN brings the files back, so full status is read again.
        needs.directoriesOnly = (flags & DDL_EXCLUSIVE) && !(flags & (DDL_READONLY | DDL_HIDDEN | DDL_SYSTEM | DDL_ARCHIVE));
        needs.status = !needs.directoriesOnly;
        out.error = forEachMatch(
            search,
            [&](const FoundEntry& e) {
                if (e.attrib & FILE_ATTRIBUTE_DIRECTORY) {
                    if (wantedDirectory(e.name, e.attrib, flags)) out.items.push_back("[" + e.name + "]");
                } else if (wantedFile(e.attrib, flags)) {
                    out.items.push_back(e.name);
                }
            },
            needs);
        // A failed walk keeps none of its partial items.
        if (out.error != 0) out.items.clear();
    }
    if (flags & DDL_DRIVES) {
        for (const auto& d : driveMap()) {
            // Letters are stored upper case, so subtracting 'A' and adding 'a' lowercases them:
            // 'C' gives "[-c-]".
            out.items.push_back(std::string("[-") + static_cast<char>(d.letter - 'A' + 'a') + "-]");
        }
    }
    sortNoCase(out.items);
    return out;
}

} // namespace plat::fs
