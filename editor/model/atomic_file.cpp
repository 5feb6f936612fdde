#include "editor/model/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "editor/model/rc_error.h"
#include "platform/fs/paths.h"

namespace tramlex {
namespace {

// A file larger than this is not an RC file a person wrote; refusing it keeps a stray path from
// exhausting memory.
constexpr off_t kMaxFileSize = off_t{1} << 30;

[[noreturn]] void fail(std::string_view what, const std::string& path, int err) {
    throw RcError(RcError::Kind::Io, std::string(what) + " " + path + ": " + std::strerror(err));
}

class Fd {
public:
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// The file a user-given path names on disk: "C:\\proj\\app.rc", a UNC name or a native path, through the
// platform's one translation. Text it cannot translate is used as it stands.
std::string onDisk(const std::string& path) {
    auto native = plat::fs::nativePath(path);
    return native ? native.path : path;
}

}  // namespace

AtomicFile::AtomicFile(std::string target, std::string_view bytes) {
    try {
        m_file = std::make_unique<plat::sys::AtomicFile>(onDisk(target), bytes);
    } catch (const plat::sys::FileError& e) {
        throw RcError(RcError::Kind::Io, e.what());
    }
}

void AtomicFile::commit() {
    try {
        m_file->commit();
    } catch (const plat::sys::FileError& e) {
        throw RcError(RcError::Kind::Io, e.what());
    }
}

bool readWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    Fd fd(::open(onDisk(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) return false;
        fail("cannot open", path, errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) fail("cannot read", path, errno);
    if (!S_ISREG(info.st_mode)) throw RcError(RcError::Kind::Io, "not a regular file: " + path);
    if (info.st_size > kMaxFileSize) throw RcError(RcError::Kind::BadInput, "file too large: " + path);
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot read", path, errno);
        }
        if (n == 0) break;  // the file shrank while we read it
        done += static_cast<std::size_t>(n);
    }
    bytes.resize(done);
    return true;
}

}  // namespace tramlex
