#pragma once
// The editor's side of atomic saves (the platform's AtomicFile, raising RcError) and whole-file reads.

#include "platform/sys/atomic_file.h"

#include <memory>
#include <string>
#include <string_view>

namespace tramlex {

// The platform's atomic file with the editor's errors.
class AtomicFile {
public:
    // Writes and flushes bytes into a temporary file in the target's folder. The target is a user-given
    // path: DOS, UNC or native. Throws RcError(Io).
    AtomicFile(std::string target, std::string_view bytes);
    // Renames the staged file over the target and flushes the folder. Throws RcError(Io).
    void commit();

private:
    std::unique_ptr<plat::sys::AtomicFile> m_file;
};

// Reads a whole file (DOS, UNC or native path). Returns false (and leaves bytes empty) when there is no file at path; throws
// RcError(Io) for any other failure.
bool readWholeFile(const std::string& path, std::string& bytes);

}  // namespace tramlex
