#pragma once
// Shared between the enumeration and the listing behind LB_DIR: one matched entry and a walk over
// every entry a wildcard path matches, without a handle.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/types.h"

namespace plat::fs {

struct FoundEntry {
    std::string name;
    DWORD attrib = 0;
    std::int64_t size = 0;
    std::int64_t timeWrite = 0;
    std::int64_t timeAccess = 0;
    std::int64_t timeCreate = 0;
};

// What a walk's caller looks at, so that the walk reads no more of each entry than that.
struct MatchNeeds {
    // Only directories are visited. An entry the folder itself types as something else is passed over
    // without a stat; links and entries of unknown type are still followed to see what they name.
    bool directoriesOnly = false;
    // Size, times and the read-only bit of the mode are wanted. Without them a directory the folder
    // types as one is not stat'ed: it has its name, its directory and hidden bits and what
    // user.DOSATTRIB adds, and zero size and times.
    bool status = true;
};

// Calls `visit` for every match in enumeration order; returns 0 (also when nothing matches) or the
// platform code of the failure (3 missing folder, 5 unreadable folder, 21 network folder not ready…).
DWORD forEachMatch(std::string_view spec, const std::function<void(const FoundEntry&)>& visit,
                   const MatchNeeds& needs = {});

} // namespace plat::fs
