#pragma once
// Replaces a file so that a crash, a full disk or a refused write never leaves it half written: the new
// bytes go to a temporary file beside the target, are flushed to the disk, and only then renamed over it.
// Until commit() the old file is untouched; a staged file that is never committed is removed. The
// editor's saves and the print documents both write through it.

#include <stdexcept>
#include <string>
#include <string_view>

namespace plat::sys {

// What went wrong, with the path and the system's reason.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AtomicFile {
public:
    // Writes and flushes bytes into a temporary file in the target's folder. Throws FileError.
    AtomicFile(std::string target, std::string_view bytes);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Renames the staged file over the target and flushes the folder. Throws FileError.
    void commit();

private:
    void stage(int fd, std::string_view bytes);

    std::string m_target;
    std::string m_temp;
    bool m_committed = false;
};

} // namespace plat::sys
