#pragma once
// DOS-style paths both ways. Controls show and take "C:\home\ann"; the system is reached through the
// native path that nativePath() gives. Every path a user typed goes through nativePath(), so the
// language control, the file controls and Tramlex read the same file for the same text.
//
// Accepted forms (either separator, "\" or "/"):
//   C:\dir\name   from C:'s folder          C:name   also from C:'s folder
//   \dir\name     from the current drive    dir\name from the current folder
//   \\srv\pub\x   through a share or network mount
//   /home/ann     a native path, taken as it stands
// "." and ".." are applied to the text and never climb above a drive's root. A folder or name missing
// as written is looked up ignoring case (the exact name first, then the first match in byte order),
// so "C:\HOME\ANN" reaches /home/ann.

#include <string>
#include <string_view>

#include "platform/types.h"

namespace plat::fs {

struct PathResult {
    std::string path;
    DWORD error = 0; // platform code; 0 on success
    explicit operator bool() const { return error == 0; }
};

// DOS or native text → absolute native path. Errors: 123 for text a path cannot carry (invalid
// UTF-8, control characters), 15 for a letter that is not mapped, 67 for a UNC name no share or
// mount serves, 21 for a connected letter whose share is gone, 3 for an empty text.
PathResult nativePath(std::string_view userPath);

// Native path → DOS path on the drive with the longest root holding it; a share or network mount
// gives a UNC path; a path no drive holds is returned as it is (native paths are accepted back).
// 123 when a name on the way holds a "\" or is not UTF-8, which a DOS path cannot carry.
PathResult dosPath(std::string_view nativeAbsolute);

// The current drive, 1 for A: … 26 for Z:; 0 when the current folder lies on no lettered drive.
int _getdrive();
// The current folder as a DOS path; empty (with the last error set) when it cannot be had.
std::string _getcwd();

} // namespace plat::fs
