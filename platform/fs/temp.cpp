/*
 * Finds the temporary folder and creates uniquely named files in it. GetTempPath turns $TMPDIR or
 * /tmp into DOS form. GetTempFileName resolves the given folder through nativePath and reserves a
 * name by exclusive creation, returning it in the caller's separator style. TempFile chains the
 * two and keeps the native path so its destructor can unlink the file.
 */
#include "platform/fs/temp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "platform/fs/errors.h"
#include "platform/fs/paths.h"

namespace plat::fs {

namespace {

std::string hex4(unsigned v)
{
    char buffer[8];
    // Masking to 16 bits always gives exactly four hex digits, which fit the buffer with the
    // terminator.
    std::snprintf(buffer, sizeof buffer, "%04X", v & 0xFFFF);
    return buffer;
}

bool isFolder(const char* path)
{
    struct stat st {};
    // Only an absolute path to an existing folder is used; a relative or stale TMPDIR falls back
    // to /tmp.
    return path && path[0] == '/' && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string GetTempPath()
{
    const char* env = std::getenv("TMPDIR");
    std::string native = isFolder(env) ? env : "/tmp";
    auto dos = dosPath(native);
    std::string out = dos ? dos.path : native;
    const char sep = (out.size() >= 2 && out[1] == ':') || out.rfind("\\\\", 0) == 0 ? '\\' : '/';
    if (out.empty() || out.back() != sep) out.push_back(sep);
    return out;
}

std::string GetTempFileName(std::string_view dir, std::string_view prefix, UINT unique)
{
    const auto folder = nativePath(dir);
    if (!folder) return {};
    std::string head(prefix.substr(0, 3));
    std::string dosDir(dir);
    const char sep = dosDir.find('\\') != std::string::npos || (dosDir.size() >= 2 && dosDir[1] == ':') ? '\\' : '/';
    if (!dosDir.empty() && dosDir.back() != '\\' && dosDir.back() != '/') dosDir.push_back(sep);
    std::string base = folder.path;
    if (base.back() != '/') base.push_back('/');
    // With a caller's number the name is only formed: nothing is created or checked.
    if (unique != 0) return dosDir + head + hex4(unique) + ".tmp";

    // Start at a random number so two processes rarely walk the same names, and try them all.
    std::random_device seed;
    const unsigned start = seed() & 0xFFFF;
    for (unsigned k = 0; k < 0x10000; ++k) {
        const unsigned n = (start + k) & 0xFFFF;
        if (n == 0) continue;
        const std::string name = head + hex4(n) + ".tmp";
        // O_EXCL makes creation fail with EEXIST when the name exists, so two processes never both
        // get one name; n visits each of the 65535 non-zero values once before giving up.
        const int fd = ::open((base + name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return dosDir + name;
        }
        if (errno != EEXIST) {
            SetLastError(errorFromErrno(errno, true));
            return {};
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return {};
}

TempFile::TempFile(std::string_view prefix)
{
    m_dosPath = GetTempFileName(GetTempPath(), prefix);
    if (m_dosPath.empty()) return;
    auto native = fs::nativePath(m_dosPath);
    if (native) m_nativePath = native.path;
    else m_dosPath.clear();
}

TempFile::~TempFile()
{
    if (!m_nativePath.empty()) ::unlink(m_nativePath.c_str());
}

} // namespace plat::fs
