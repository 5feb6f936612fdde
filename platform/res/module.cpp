/*
 * Keeps a process-wide table of loaded shared objects, each in a slot that a 32-bit handle names
 * by index and generation rather than by pointer. loadLibrary resolves a name to a canonical path.
 * If a slot already holds that path it adds a reference; otherwise it opens the file, enters it in
 * the first free slot and fetches its exported resource table once. freeLibrary drops references
 * and, with the last, closes the object and bumps the slot's generation so handles to it stop
 * resolving. Every access to the table goes through its one mutex, and load errors are kept per
 * thread.
 */
#include "platform/res/module.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/res/resources.h"

// Defined by the program when it is a libFuzzer target; absent (null) in every other program.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace plat::res {

namespace {

// Under libFuzzer every module carries coverage counters that the fuzzer keeps reading after each
// input; unmapping a freed module would pull them away mid-run, and the fuzzer would crash in its own
// feature collection. A fuzzing process therefore keeps a module mapped once loaded (its slot in the
// table is still freed, and loading it again finds it as it was left).
int openFlags() { return RTLD_NOW | RTLD_LOCAL | (&LLVMFuzzerTestOneInput != nullptr ? RTLD_NODELETE : 0); }

// A slot is free while dl is null. generation survives reuse so that a handle issued before the
// slot was freed no longer matches, and refs is 0 for entries made by moduleFromAddress.
struct Slot {
    void* dl = nullptr;
    std::string path;
    std::uint32_t refs = 0;
    std::uint16_t generation = 1;
    const ResourceTable* table = nullptr;
};

struct ModuleTable {
    std::mutex mutex;
    std::vector<Slot> slots;
};

ModuleTable& table() {
    static ModuleTable t;
    return t;
}

thread_local std::string t_lastError;

// The low 16 bits hold index + 1, so no handle is ever 0, and the high 16 bits hold the
// generation: slot 0 at generation 1 gives 0x10001.
HMODULE makeHandle(std::size_t index, std::uint16_t generation) {
    return static_cast<HMODULE>(index + 1) | (static_cast<HMODULE>(generation) << 16);
}

Slot* lookup(ModuleTable& t, HMODULE h) {
    const std::size_t index = (h & 0xFFFF);
    if (index == 0 || index > t.slots.size()) return nullptr;
    Slot& s = t.slots[index - 1];
    // A free slot, or a generation other than the handle's, means the handle is stale.
    if (!s.dl || s.generation != (h >> 16)) return nullptr;
    return &s;
}

std::string canonical(const std::string& path) {
    char buf[PATH_MAX];
    // When realpath fails, the path is kept as given; canonical paths let different spellings of
    // one file meet in findByPath.
    return realpath(path.c_str(), buf) ? std::string(buf) : path;
}

bool isFile(const std::string& p) {
    struct stat st {};
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string lower(std::string_view s) {
    std::string r(s);
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

std::string baseName(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::vector<std::string> searchDirs() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("QUILLON_MODULE_PATH")) {
        std::string_view rest(env);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            auto part = rest.substr(0, colon);
            // Empty parts are skipped, so "a::b:" gives the folders a and b.
            if (!part.empty()) dirs.emplace_back(part);
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // An installed library never reaches back into the tree it was built in.
    if (auto installed = installedModuleDir(); !installed.empty()) {
        dirs.push_back(std::move(installed));
        return dirs;
    }
#ifdef QUILLON_BUILD_MODULE_DIR
    dirs.emplace_back(QUILLON_BUILD_MODULE_DIR);
#endif
    return dirs;
}

std::string resolve(std::string_view name) {
    // A name with a slash is a path: it is only checked to be a regular file, never searched.
    if (name.find('/') != std::string_view::npos) return isFile(std::string(name)) ? canonical(std::string(name)) : "";
    // For "Foo" the candidates are "Foo", "Foo.so", "foo", "foo.so". n is taken before lowering so
    // the lowered copies are not lowered again, and each folder tries every candidate before the
    // next folder is searched.
    std::vector<std::string> candidates{std::string(name)};
    const bool hasSo = name.size() > 3 && lower(name.substr(name.size() - 3)) == ".so";
    if (!hasSo) candidates.push_back(std::string(name) + ".so");
    const auto n = candidates.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (lower(candidates[i]) != candidates[i]) candidates.push_back(lower(candidates[i]));
    }
    for (const auto& dir : searchDirs()) {
        for (const auto& c : candidates) {
            const std::string p = dir + "/" + c;
            if (isFile(p)) return canonical(p);
        }
    }
    return "";
}

HMODULE enter(ModuleTable& t, void* dl, const std::string& path, std::uint32_t refs) {
    std::size_t index = 0;
    while (index < t.slots.size() && t.slots[index].dl) ++index;
    if (index == t.slots.size()) t.slots.emplace_back();
    Slot& s = t.slots[index];
    s.dl = dl;
    s.path = path;
    s.refs = refs;
    auto fn = reinterpret_cast<ResourceTableFn>(dlsym(dl, kResourceTableSymbol));
    s.table = fn ? fn() : nullptr;
    return makeHandle(index, s.generation);
}

HMODULE findByPath(ModuleTable& t, const std::string& path) {
    for (std::size_t i = 0; i < t.slots.size(); ++i) {
        if (t.slots[i].dl && t.slots[i].path == path) return makeHandle(i, t.slots[i].generation);
    }
    return 0;
}

// The desktop system's own libraries that controls load by name ("USER32.DLL"): their services live
// in the platform library, so that library answers for them.
bool isSystemLibraryName(std::string_view name) {
    std::string n = lower(name);
    // A trailing ".dll" in any case is dropped, so "USER32.DLL" and "user32" both match.
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".dll") == 0) n.resize(n.size() - 4);
    static constexpr std::string_view names[] = {"user32", "kernel32", "gdi32", "mpr", "comdlg32", "shell32",
                                                 "advapi32", "ole32", "oleaut32", "winmm", "version", "comctl32"};
    for (auto known : names) {
        if (n == known) return true;
    }
    return false;
}

std::string platformLibraryPath() {
    Dl_info info{};
    // The file holding this function's own code is the platform library, or the program when it is
    // linked in statically.
    if (!dladdr(reinterpret_cast<const void*>(&isSystemLibraryName), &info) || !info.dli_fname) return "";
    return canonical(info.dli_fname);
}

} // namespace

HMODULE loadLibrary(std::string_view nameOrPath) {
    if (isSystemLibraryName(nameOrPath)) {
        const std::string path = platformLibraryPath();
        auto& t = table();
        std::lock_guard lock(t.mutex);
        if (HMODULE h = findByPath(t, path)) {
            ++lookup(t, h)->refs;
            return h;
        }
        // Already loaded, since this code runs in it; linked statically into a program, the program
        // itself is the platform library.
        void* dl = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
        // Opening with a null name gives the main program's handle.
        if (!dl) dl = dlopen(nullptr, RTLD_NOW);
        if (!dl) {
            t_lastError = "cannot reach the platform library for " + std::string(nameOrPath);
            return 0;
        }
        return enter(t, dl, path, 1);
    }
    const std::string path = resolve(nameOrPath);
    if (path.empty()) {
        t_lastError = "module not found: " + std::string(nameOrPath);
        return 0;
    }
    auto& t = table();
    std::lock_guard lock(t.mutex);
    // A path already in the table only gains a reference; the file is opened once.
    if (HMODULE h = findByPath(t, path)) {
        ++lookup(t, h)->refs;
        return h;
    }
    void* dl = dlopen(path.c_str(), openFlags());
    if (!dl) {
        const char* e = dlerror();
        // lastLoadError is only written on failure, so a later success leaves an earlier message
        // in place.
        t_lastError = e ? e : "cannot load " + path;
        return 0;
    }
    return enter(t, dl, path, 1);
}

bool freeLibrary(HMODULE module) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    Slot* s = lookup(t, module);
    // Entries without a loadLibrary reference, such as those made by moduleFromAddress, are
    // refused here and stay in the table.
    if (!s || s->refs == 0) return false;
    // With the last reference, the object is closed and the slot emptied. A generation that would
    // wrap to 0 restarts at 1, so 0 never appears in the handle's high half.
    if (--s->refs == 0) {
        dlclose(s->dl);
        s->dl = nullptr;
        s->table = nullptr;
        s->path.clear();
        ++s->generation;
        if (s->generation == 0) s->generation = 1;
    }
    return true;
}

HMODULE getModuleHandle(std::string_view name) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    const std::string want = lower(name);
    for (std::size_t i = 0; i < t.slots.size(); ++i) {
        const Slot& s = t.slots[i];
        if (!s.dl) continue;
        const std::string base = lower(baseName(s.path));
        // Matches the stored path exactly, or its last component without regard to case, with or
        // without ".so": "Foo" finds "/m/foo.so". The first such slot wins, and no reference is
        // taken.
        if (s.path == name || base == want || base == want + ".so") return makeHandle(i, s.generation);
    }
    return 0;
}

void* getProcAddress(HMODULE module, const char* symbol) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    Slot* s = lookup(t, module);
    return s ? dlsym(s->dl, symbol) : nullptr;
}

std::string moduleFileName(HMODULE module) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    Slot* s = lookup(t, module);
    return s ? s->path : std::string();
}

HMODULE moduleFromAddress(const void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname) return 0;
    const std::string path = canonical(info.dli_fname);
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (HMODULE h = findByPath(t, path)) return h;
    // RTLD_NOLOAD only succeeds for an object already in the process, so nothing new is loaded
    // here, and the entry gets 0 references.
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (!dl) return 0;
    return enter(t, dl, path, 0);
}

std::string lastLoadError() { return t_lastError; }

const ResourceTable* resourceTableOf(HMODULE module) {
    auto& t = table();
    std::lock_guard lock(t.mutex);
    Slot* s = lookup(t, module);
    return s ? s->table : nullptr;
}

std::string installedModuleDir() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&installedModuleDir), &info) || !info.dli_fname) return {};
    std::string lib = info.dli_fname;
    const auto slash = lib.rfind('/');
    if (slash == std::string::npos) return {};
    // For a library at /usr/lib/libx.so this gives /usr/lib/quillon/modules, used only if it
    // exists as a folder.
    std::string dir = lib.substr(0, slash) + "/quillon/modules";
    struct stat st{};
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return dir;
}

} // namespace plat::res
