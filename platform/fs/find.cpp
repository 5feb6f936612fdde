#include "platform/fs/find.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/fs/attributes.h"
#include "platform/fs/drives.h"
#include "platform/fs/errors.h"
#include "platform/fs/find_internal.h"
#include "platform/fs/mounts.h"
#include "platform/fs/paths.h"
#include "platform/fs/wildcard.h"

namespace plat::fs {

namespace {

constexpr auto kRemoteTimeout = std::chrono::seconds(15);

bool carriableName(std::string_view name)
{
    return name.find('\\') == std::string_view::npos && isValidUtf8(name);
}

bool isDriveRoot(const std::string& folder)
{
    if (folder == "/") return true;
    for (const auto& d : driveMap()) {
        if (!d.root.empty() && d.root == folder) return true;
    }
    return false;
}

void joinPath(const std::string& folder, std::string_view name, std::string& pathBuffer)
{
    pathBuffer.assign(folder);
    if (pathBuffer.empty() || pathBuffer.back() != '/') pathBuffer.push_back('/');
    pathBuffer.append(name);
}

// Reads an entry's user.DOSATTRIB: by the open folder where the kernel offers getxattrat (Linux 6.13
// on), which spares walking the folder's own path again for every entry; else by the joined path.
ssize_t readDosAttrib(int dirFd, const std::string& folder, const char* name, std::string& pathBuffer, char* value,
                      std::size_t size)
{
    static std::atomic<bool> byFolder{true};
    if (byFolder.load(std::memory_order_relaxed)) {
        constexpr long kGetxattrat = 464; // the same number on every architecture
        struct {
            std::uint64_t value;
            std::uint32_t size;
            std::uint32_t flags;
        } args{reinterpret_cast<std::uintptr_t>(value), static_cast<std::uint32_t>(size), 0};
        const long n = ::syscall(kGetxattrat, dirFd, name, 0, "user.DOSATTRIB", &args, sizeof args);
        if (n >= 0) return static_cast<ssize_t>(n);
        if (errno == ENOSYS) byFolder.store(false, std::memory_order_relaxed);
        else if (errno != EPERM) return -1; // EPERM: a sandbox refusing the call; the path still serves
    }
    joinPath(folder, name, pathBuffer);
    return ::getxattr(pathBuffer.c_str(), "user.DOSATTRIB", value, size);
}

// Folds a user.DOSATTRIB value, when the entry has one, into attributes made from its status. False
// when the entry has gone since the folder was read.
bool addDosAttrib(int dirFd, const std::string& folder, const char* name, std::string& pathBuffer, DWORD& attrib)
{
    char value[64];
    const ssize_t n = readDosAttrib(dirFd, folder, name, pathBuffer, value, sizeof value);
    if (n < 0) return errno != ENOENT;
    DWORD dos = 0;
    if (n > 0 && parseDosAttrib(std::string_view(value, static_cast<std::size_t>(n)), dos)) attrib = applyDosAttrib(attrib, dos);
    return true;
}

// Status and attributes of one entry of an open folder; false for a dangling link or a loop.
bool describe(int dirFd, const std::string& folder, std::string_view name, std::string& pathBuffer, FoundEntry& out)
{
    struct stat st {};
    std::string nameText(name);
    if (::fstatat(dirFd, nameText.c_str(), &st, 0) != 0) return false;
    DWORD attrib = attributesFromStat(name, st);
    addDosAttrib(dirFd, folder, nameText.c_str(), pathBuffer, attrib);
    out.name = std::move(nameText);
    out.attrib = attrib;
    out.size = static_cast<std::int64_t>(st.st_size);
    out.timeWrite = static_cast<std::int64_t>(st.st_mtime);
    out.timeAccess = static_cast<std::int64_t>(st.st_atime);
    out.timeCreate = static_cast<std::int64_t>(st.st_ctime);
    return true;
}

// A subdirectory the folder types as one, for a caller that wants no status: its attributes
// without a stat (the mode's read-only bit is not read). False when it has gone meanwhile.
bool describeDirectory(int dirFd, const std::string& folder, const char* name, std::string& pathBuffer, FoundEntry& out)
{
    struct stat st {};
    st.st_mode = S_IFDIR | S_IWUSR;
    DWORD attrib = attributesFromStat(name, st);
    if (!addDosAttrib(dirFd, folder, name, pathBuffer, attrib)) return false;
    out.name.assign(name);
    out.attrib = attrib;
    out.size = out.timeWrite = out.timeAccess = out.timeCreate = 0;
    return true;
}

// Whether the folder's own type of an entry rules out a directory (links and unknown types may
// still name one).
bool surelyNotDirectory(unsigned char type)
{
    return type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN;
}

struct Search {
    std::string folder;
    std::string pattern;
    DIR* dir = nullptr;
    int stage = 0; // 0 ".", 1 "..", 2 the folder's own entries
    bool dots = true;
    std::string pathBuffer;
    MatchNeeds needs;
    // Subdirectories may be described without a stat: the caller wants no status and the folder
    // may be searched (where it may not, no entry can be looked at, so none is listed).
    bool skipStat = false;
    // Entries read ahead by a worker for a network folder; `next` indexes them.
    std::vector<FoundEntry> collected;
    std::size_t next = 0;
    bool eager = false;

    ~Search()
    {
        if (dir) ::closedir(dir);
    }
};

bool nextEntry(Search& s, FoundEntry& out)
{
    if (s.eager) {
        if (s.next >= s.collected.size()) return false;
        out = s.collected[s.next++];
        return true;
    }
    const int fd = ::dirfd(s.dir);
    while (s.stage < 2) {
        const char* dot = s.stage == 0 ? "." : "..";
        ++s.stage;
        if (s.dots && matchWildcard(s.pattern, dot) && describe(fd, s.folder, dot, s.pathBuffer, out)) return true;
    }
    while (const dirent* e = ::readdir(s.dir)) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        if (!carriableName(name) || !matchWildcard(s.pattern, name)) continue;
        if (s.needs.directoriesOnly && surelyNotDirectory(e->d_type)) continue;
        if (s.skipStat && e->d_type == DT_DIR) {
            if (describeDirectory(fd, s.folder, e->d_name, s.pathBuffer, out)) return true;
            continue;
        }
        if (!describe(fd, s.folder, name, s.pathBuffer, out)) continue;
        if (s.needs.directoriesOnly && !(out.attrib & FILE_ATTRIBUTE_DIRECTORY)) continue;
        return true;
    }
    return false;
}

void openFolder(Search& s)
{
    s.dir = ::opendir(s.folder.c_str());
    s.skipStat = s.dir && !s.needs.status && ::faccessat(AT_FDCWD, s.folder.c_str(), X_OK, AT_EACCESS) == 0;
}

// Splits "C:\dir\*.txt" into the native folder and the pattern; a path naming a folder
// itself ("C:\dir") searches for that folder's entry, as the C library does.
DWORD splitSpec(std::string_view spec, std::string& folder, std::string& pattern)
{
    if (spec.empty()) return ERROR_INVALID_NAME;
    std::size_t cut = spec.find_last_of("\\/");
    std::string_view dirPart, namePart;
    if (cut == std::string_view::npos) {
        if (spec.size() >= 2 && spec[1] == ':') {
            dirPart = spec.substr(0, 2);
            namePart = spec.substr(2);
        } else {
            dirPart = ".";
            namePart = spec;
        }
    } else {
        dirPart = spec.substr(0, cut + 1);
        namePart = spec.substr(cut + 1);
    }
    if (namePart.empty()) namePart = "*.*";
    if (!isValidUtf8(namePart)) return ERROR_INVALID_NAME;
    auto native = nativePath(dirPart);
    if (!native) return native.error;
    folder = native.path;
    pattern = namePart;
    return 0;
}

// Reads a whole network folder on a worker thread; a server that does not answer within the
// timeout leaves the worker behind (it holds only shared state) and reports "not ready".
DWORD collectWithTimeout(Search& s)
{
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        int error = 0;
        std::vector<FoundEntry> entries;
    };
    auto shared = std::make_shared<Shared>();
    const std::string folder = s.folder, pattern = s.pattern;
    const bool dots = s.dots;
    const MatchNeeds needs = s.needs;
    std::thread([shared, folder, pattern, dots, needs] {
        Search local;
        local.folder = folder;
        local.pattern = pattern;
        local.dots = dots;
        local.needs = needs;
        openFolder(local);
        int error = local.dir ? 0 : errno;
        std::vector<FoundEntry> entries;
        FoundEntry e;
        if (local.dir) {
            while (nextEntry(local, e)) entries.push_back(e);
        }
        std::lock_guard lock(shared->m);
        shared->error = error;
        shared->entries = std::move(entries);
        shared->done = true;
        shared->cv.notify_all();
    }).detach();
    std::unique_lock lock(shared->m);
    if (!shared->cv.wait_for(lock, kRemoteTimeout, [&] { return shared->done; })) return ERROR_NOT_READY;
    if (shared->error) return errorFromErrno(shared->error, true);
    s.collected = std::move(shared->entries);
    s.eager = true;
    return 0;
}

struct Handles {
    std::mutex m;
    std::map<std::intptr_t, std::unique_ptr<Search>> open;
    std::intptr_t nextId = 1;
};

Handles& handles()
{
    static Handles h;
    return h;
}

void fill(const FoundEntry& e, _finddata_t* data)
{
    if (!data) return;
    data->attrib = e.attrib;
    data->time_create = e.timeCreate;
    data->time_access = e.timeAccess;
    data->time_write = e.timeWrite;
    data->size = e.size;
    data->name = e.name;
}

int failWith(int err, DWORD code)
{
    errno = err;
    SetLastError(code);
    return -1;
}

DWORD openSearch(std::string_view spec, std::unique_ptr<Search>& out, FoundEntry& first, const MatchNeeds& needs = {})
{
    auto s = std::make_unique<Search>();
    s->needs = needs;
    if (const DWORD e = splitSpec(spec, s->folder, s->pattern)) return e;
    s->dots = !isDriveRoot(s->folder);
    const MountTable mounts = MountTable::current();
    const MountEntry* mount = mounts.mountOf(s->folder);
    if (mount && isNetworkFileSystem(mount->fsType)) {
        if (const DWORD e = collectWithTimeout(*s)) return e;
    } else {
        openFolder(*s);
        if (!s->dir) return errorFromErrno(errno, true);
    }
    if (!nextEntry(*s, first)) return ERROR_FILE_NOT_FOUND;
    out = std::move(s);
    return 0;
}

} // namespace

std::intptr_t _findfirst(std::string_view spec, _finddata_t* data)
{
    std::unique_ptr<Search> search;
    FoundEntry first;
    const DWORD code = openSearch(spec, search, first);
    if (code != 0) {
        const int err = code == ERROR_ACCESS_DENIED ? EACCES
                        : (code == ERROR_INVALID_NAME || code == ERROR_INVALID_DRIVE) ? EINVAL
                                                                                      : ENOENT;
        return failWith(err, code);
    }
    fill(first, data);
    auto& h = handles();
    std::lock_guard lock(h.m);
    const std::intptr_t id = h.nextId++;
    h.open.emplace(id, std::move(search));
    return id;
}

int _findnext(std::intptr_t handle, _finddata_t* data)
{
    auto& h = handles();
    Search* s = nullptr;
    {
        std::lock_guard lock(h.m);
        auto it = h.open.find(handle);
        if (it == h.open.end()) return failWith(EINVAL, ERROR_INVALID_PARAMETER);
        s = it->second.get();
    }
    FoundEntry e;
    if (!nextEntry(*s, e)) return failWith(ENOENT, ERROR_NO_MORE_FILES);
    fill(e, data);
    return 0;
}

int _findclose(std::intptr_t handle)
{
    auto& h = handles();
    std::lock_guard lock(h.m);
    if (h.open.erase(handle) == 0) return failWith(EINVAL, ERROR_INVALID_PARAMETER);
    return 0;
}

// Visits every entry a wildcard path matches, without handles (the listing and the benchmark's peers use it).
DWORD forEachMatch(std::string_view spec, const std::function<void(const FoundEntry&)>& visit, const MatchNeeds& needs)
{
    std::unique_ptr<Search> s;
    FoundEntry e;
    const DWORD code = openSearch(spec, s, e, needs);
    if (code == ERROR_FILE_NOT_FOUND) return 0;
    if (code != 0) return code;
    do {
        visit(e);
    } while (nextEntry(*s, e));
    return 0;
}

} // namespace plat::fs
