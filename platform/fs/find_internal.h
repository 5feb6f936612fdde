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

// Calls `visit` for every match in enumeration order; returns 0 (also when nothing matches) or the
// platform code of the failure (3 missing folder, 5 unreadable folder, 21 network folder not ready…).
DWORD forEachMatch(std::string_view spec, const std::function<void(const FoundEntry&)>& visit);

} // namespace plat::fs
