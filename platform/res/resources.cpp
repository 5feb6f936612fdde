/*
 * Finds resources by a linear scan of the table a module exports, with module 0 standing for the
 * thread's current resource source; the first entry matching type and id wins.
 */
#include "platform/res/resources.h"

namespace plat::res {

namespace {
thread_local HMODULE t_source = 0;
} // namespace

HMODULE resourceSource() { return t_source; }
void setResourceSource(HMODULE module) { t_source = module; }

std::span<const unsigned char> loadResource(HMODULE module, WORD type, WORD id) {
    // When both the argument and the thread's source are 0, the lookup of handle 0 finds no module
    // and the result is empty.
    const ResourceTable* table = resourceTableOf(module ? module : t_source);
    if (!table) return {};
    for (std::size_t i = 0; i < table->count; ++i) {
        const ResourceEntry& e = table->entries[i];
        if (e.type == type && e.id == id) return {e.data, e.size};
    }
    return {};
}

std::optional<std::string> loadString(HMODULE module, unsigned id) {
    // Ids above 0xFFFF cannot match a 16-bit entry id. The string is built from the entry's size,
    // not from a terminator.
    if (id > 0xFFFF) return std::nullopt;
    const ResourceTable* table = resourceTableOf(module ? module : t_source);
    if (!table) return std::nullopt;
    for (std::size_t i = 0; i < table->count; ++i) {
        const ResourceEntry& e = table->entries[i];
        if (e.type == RT_STRING && e.id == id) return std::string(reinterpret_cast<const char*>(e.data), e.size);
    }
    return std::nullopt;
}

std::span<const unsigned char> loadBitmapBytes(HMODULE module, WORD id) { return loadResource(module, RT_BITMAP, id); }
std::span<const unsigned char> loadIconBytes(HMODULE module, WORD id) { return loadResource(module, RT_ICON, id); }
std::span<const unsigned char> loadCursorBytes(HMODULE module, WORD id) { return loadResource(module, RT_CURSOR, id); }

} // namespace plat::res
