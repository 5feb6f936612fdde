#pragma once
// The C library's first-match/next-match enumeration over a DOS path ending in a wildcard
// ("C:\dir\*.txt"): attributes, write time, 64-bit size and name of every entry whose name matches
// the wildcard. "." and ".." come first, except at a drive's root. Links report what they point to;
// dangling links and loops are skipped, and so are names a DOS path cannot carry (a "\" in the name,
// invalid UTF-8). Enumerating a folder on a network file system gives up after 15 seconds with
// "not ready" rather than hang its caller.
//
// errno is set as the C library did: ENOENT when nothing matches or the folder is missing, EINVAL
// for a bad path or handle, EACCES for a folder that may not be read. The last error holds
// the platform's code.

#include <cstdint>
#include <string>
#include <string_view>

namespace plat::fs {

struct _finddata_t {
    unsigned attrib = 0;
    std::int64_t time_create = 0; // seconds since 1970 (status change time: Linux keeps no creation time here)
    std::int64_t time_access = 0;
    std::int64_t time_write = 0;
    std::int64_t size = 0;
    std::string name;
};

// A handle (never a pointer: a stale one is detected) or -1.
std::intptr_t _findfirst(std::string_view spec, _finddata_t* data);
// 0, or -1 with errno ENOENT when no entry is left.
int _findnext(std::intptr_t handle, _finddata_t* data);
int _findclose(std::intptr_t handle);

} // namespace plat::fs
