#pragma once
// Loadable modules known by a handle. A handle is an id in the module table (never a pointer), so a
// stale handle is detected. Loading the same file again only counts another reference.

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::res {

using HMODULE = std::uint32_t; // 0: no module

// The desktop system's library names ("USER32.DLL", "MPR", …) give the platform library itself.
// By path (anything containing '/'), or by name searched in QUILLON_MODULE_PATH (colon-separated) and
// then the build tree's module folder; ".so" is added and lower case tried when the name has neither.
// Returns 0 on failure; lastLoadError() says why.
HMODULE loadLibrary(std::string_view nameOrPath);
// Drops one reference taken by loadLibrary; the module is unloaded with the last. False for a stale handle.
bool freeLibrary(HMODULE module);
// A loaded module by file name (case-insensitive, with or without ".so") or full path; 0 when not loaded.
HMODULE getModuleHandle(std::string_view name);
void* getProcAddress(HMODULE module, const char* symbol);
std::string moduleFileName(HMODULE module);
// The module whose code or data holds `address`. A module that was loaded by other means is entered in
// the table without a loadLibrary reference.
HMODULE moduleFromAddress(const void* address);
std::string lastLoadError();

} // namespace plat::res
