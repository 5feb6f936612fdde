#pragma once
// Replaces a file so that a crash, a full disk or a refused write never leaves it half written: the new
// bytes go to a temporary file beside the target, are flushed to the disk, and only then renamed over it.
// Until commit() the old file is untouched; a staged file that is never committed is removed.

#include <string>
#include <string_view>

namespace tramlex {

class AtomicFile {
public:
    // Writes and flushes bytes into a temporary file in the target's folder. The target is a user-given
    // path: DOS, UNC or native. Throws RcError(Io).
    AtomicFile(std::string target, std::string_view bytes);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Renames the staged file over the target and flushes the folder. Throws RcError(Io).
    void commit();

private:
    void stage(int fd, std::string_view bytes);

    std::string m_target;
    std::string m_temp;
    bool m_committed = false;
};

// Reads a whole file (DOS, UNC or native path). Returns false (and leaves bytes empty) when there is no file at path; throws
// RcError(Io) for any other failure.
bool readWholeFile(const std::string& path, std::string& bytes);

}  // namespace tramlex
