#pragma once
// The platform's error codes for file, drive and network calls, and the one table that turns a C
// library errno into them. Calls that report through "the last error" keep it per thread.

#include "platform/types.h"

namespace plat {

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
constexpr DWORD ERROR_ACCESS_DENIED = 5;
constexpr DWORD ERROR_INVALID_DRIVE = 15;
constexpr DWORD ERROR_NO_MORE_FILES = 18;
constexpr DWORD ERROR_NOT_READY = 21;
constexpr DWORD ERROR_BAD_NET_NAME = 67;
constexpr DWORD ERROR_FILE_EXISTS = 80;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INVALID_NAME = 123;
constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;

DWORD GetLastError();
void SetLastError(DWORD code);

} // namespace plat

namespace plat::fs {

// errno → platform code. ENOENT names a missing file; `inDirectoryPart` says the missing piece was
// a folder on the way, which the platform reports as a missing path (3) rather than a file (2).
DWORD errorFromErrno(int error, bool inDirectoryPart = false);

} // namespace plat::fs
