#pragma once
// Loadable modules known by a handle. A handle is an id in the module table (never a pointer), so a
// stale handle is detected. Loading the same file again only counts another reference.

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::res {

using HMODULE = std::uint32_t; // 0: no module

// The desktop system's library names ("USER32.DLL", "MPR", …) give the platform library itself.
// By path (anything containing '/'), or by name searched in QUILLON_MODULE_PATH (colon-separated),
// then the installed module folder or, when there is none, the build tree's module folder; ".so" is added and lower case tried when the name has neither.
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
// The installed module folder: quillon/modules beside the platform library itself, found from where the
// library was loaded, so an installed tree works under any prefix it was copied to. Empty when there is
// no such folder (a build tree, or a program linking the platform statically).
std::string installedModuleDir();

} // namespace plat::res
