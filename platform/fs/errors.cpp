/*
 * Keeps the last error per thread and folds C library errno values into a few platform codes. Each
 * thread reads back only the code it set itself, and an errno that errorFromErrno does not list
 * becomes access denied.
 */
#include "platform/fs/errors.h"

#include <cerrno>

namespace plat {

namespace {
thread_local DWORD t_lastError = ERROR_SUCCESS;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD code) { t_lastError = code; }

} // namespace plat

namespace plat::fs {

DWORD errorFromErrno(int error, bool inDirectoryPart)
{
    switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return inDirectoryPart ? ERROR_PATH_NOT_FOUND : ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ELOOP: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EILSEQ: return ERROR_INVALID_NAME;
    case ENODEV:
    case ENXIO:
    case ENOMEDIUM:
    case ETIMEDOUT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ESTALE:
    // Device, timeout and stale-handle failures all report as not ready (21).
    case EIO: return ERROR_NOT_READY;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    default: return ERROR_ACCESS_DENIED;
    }
}

} // namespace plat::fs
