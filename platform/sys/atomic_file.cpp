// Atomic replacement of a file: stage beside it, flush, rename.

#include "platform/sys/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace plat::sys {
namespace {

[[noreturn]] void fail(std::string_view what, const std::string& path, int err) {
    throw FileError(std::string(what) + " " + path + ": " + std::strerror(err));
}

// Gives the folder to sync after rename: "a.txt" gives ".", "/a" gives "/", "/x/y" gives "/x".
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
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
    // Hands the descriptor back without closing it, so the caller can check close's own result.
    int release() {
        int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

}  // namespace

AtomicFile::AtomicFile(std::string target, std::string_view bytes) : m_target(std::move(target)) {
    // Saving through a symbolic link replaces the file it points at and keeps the link.
    std::error_code ec;
    if (std::filesystem::is_symlink(m_target, ec)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(m_target, ec);
        // If the link cannot be resolved, the link path is kept, and commit would then replace the
        // link itself.
        if (!ec) m_target = resolved.string();
    }
    std::string pattern = m_target + ".tmpXXXXXX";
    Fd fd(::mkostemp(pattern.data(), O_CLOEXEC));
    if (fd.get() < 0) fail("cannot create a file beside", m_target, errno);
    // m_temp is set only once the file exists, so the destructor never unlinks a name that was not
    // created.
    m_temp = pattern;
    try {
        // A throwing constructor runs no destructor, so the staged file is removed here before the
        // error goes on.
        stage(fd.get(), bytes);
    } catch (...) {
        ::unlink(m_temp.c_str());
        throw;
    }
    if (::close(fd.release()) != 0) {
        int err = errno;
        ::unlink(m_temp.c_str());
        fail("cannot close", m_temp, err);
    }
}

void AtomicFile::stage(int fd, std::string_view bytes) {
    // The replacement keeps the permissions of the file it replaces; a new file gets the usual ones.
    struct stat old {};
    mode_t mode;
    if (::stat(m_target.c_str(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is put back at once.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (::fchmod(fd, mode) != 0) fail("cannot set permissions of", m_temp, errno);

    std::size_t done = 0;
    // write may store fewer bytes than asked or be interrupted; the loop resumes at done until all
    // bytes are written.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("cannot write", m_temp, errno);
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename makes the name point at it.
    if (::fsync(fd) != 0) fail("cannot flush", m_temp, errno);
}

AtomicFile::~AtomicFile() {
    if (!m_committed && !m_temp.empty()) ::unlink(m_temp.c_str());
}

void AtomicFile::commit() {
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0) fail("cannot replace", m_target, errno);
    // Set right after the rename, so the destructor no longer unlinks the name that is now the
    // target. The folder sync that makes the rename itself durable is best effort, and its failure
    // is ignored.
    m_committed = true;
    Fd dir(::open(folderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

} // namespace plat::sys
