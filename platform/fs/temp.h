#pragma once
// Temporary files: the folder, unique names created exclusively, and a guard that removes the file
// however the code that made it ends.

#include <string>
#include <string_view>

#include "platform/types.h"

namespace plat::fs {

// $TMPDIR when it names a folder, else /tmp; as a DOS path ending in "\".
std::string GetTempPath();

// Creates "<dir>\<3 prefix characters><4 hex digits>.tmp" with mode 0600, refusing to reuse an
// existing name, and returns its DOS path ("" with the last error set on failure). A non-zero
// `unique` names the file from that number and does not create it, as the platform did.
std::string GetTempFileName(std::string_view dir, std::string_view prefix, UINT unique = 0);

// Deletes its file when it goes out of scope, on every path out of the code that made it.
class TempFile {
public:
    // Creates a new file in the temporary folder.
    explicit TempFile(std::string_view prefix);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool ok() const { return !m_dosPath.empty(); }
    const std::string& dosPath() const { return m_dosPath; }
    const std::string& nativePath() const { return m_nativePath; }

private:
    std::string m_dosPath;
    std::string m_nativePath;
};

} // namespace plat::fs
