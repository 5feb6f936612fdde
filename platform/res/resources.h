#pragma once
// Resource tables compiled into modules: strings by number, bitmaps (BMP bytes), icons and cursors by
// number, raw data. A module exports one table under the C name "quillonResourceTable"; the CMake helper
// quillon_resources() generates it from the files under the module's res/ folder.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/res/module.h"

namespace plat::res {

using WORD = std::uint16_t;
constexpr WORD RT_CURSOR = 1;
constexpr WORD RT_BITMAP = 2;
constexpr WORD RT_ICON = 3;
constexpr WORD RT_STRING = 6;
constexpr WORD RT_RCDATA = 10;

struct ResourceEntry {
    WORD type;
    WORD id;
    const unsigned char* data;
    std::size_t size;
};

struct ResourceTable {
    const ResourceEntry* entries;
    std::size_t count;
};

using ResourceTableFn = const ResourceTable* (*)();
inline constexpr const char* kResourceTableSymbol = "quillonResourceTable";

// The bytes of one resource; empty when the module or the resource does not exist. Module 0 means the
// current resource source of this thread.
std::span<const unsigned char> loadResource(HMODULE module, WORD type, WORD id);
std::optional<std::string> loadString(HMODULE module, unsigned id);
std::span<const unsigned char> loadBitmapBytes(HMODULE module, WORD id);
std::span<const unsigned char> loadIconBytes(HMODULE module, WORD id);
std::span<const unsigned char> loadCursorBytes(HMODULE module, WORD id);

// The module resources are taken from when a caller passes 0. Per thread; 0 at start.
HMODULE resourceSource();
void setResourceSource(HMODULE module);

// Switches the resource source for a scope and puts the previous one back, also when an error leaves it.
class ResourceSourceGuard {
public:
    explicit ResourceSourceGuard(HMODULE module) : m_previous(resourceSource()) { setResourceSource(module); }
    ~ResourceSourceGuard() { setResourceSource(m_previous); }
    ResourceSourceGuard(const ResourceSourceGuard&) = delete;
    ResourceSourceGuard& operator=(const ResourceSourceGuard&) = delete;

private:
    HMODULE m_previous;
};

// Used by the module table: the resource table a loaded module exports (null when it has none).
const ResourceTable* resourceTableOf(HMODULE module);

} // namespace plat::res
