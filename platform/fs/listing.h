#pragma once
// The directory listing behind the list box's LB_DIR and the combo box's CB_DIR: the item strings
// for a path with its wildcard and the DDL_ flags, in the order a list box shows them.
//
//   files        "name.ext" as on disk
//   directories  "[name]"; "[..]" except at a drive's root; never "[.]"
//   drives       "[-c-]" in lower case, every mapped letter
//
// Without DDL_EXCLUSIVE plain files are always listed (read-only and archived ones too); hidden and
// system entries only when DDL_HIDDEN or DDL_SYSTEM asks for them, directories only with
// DDL_DIRECTORY, drives only with DDL_DRIVES. With DDL_EXCLUSIVE only what the flags name is listed:
// files having one of the requested attribute bits, then directories and drives as asked.
// Items are sorted ignoring case (names equal but for case by their bytes), so "[-c-]" and the
// bracketed folders come before the files, as in a sorted list box.

#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace plat {

// The attribute masks of LB_DIR and CB_DIR; the list box header takes them from here.
constexpr UINT DDL_READWRITE = 0x0000;
constexpr UINT DDL_READONLY = 0x0001;
constexpr UINT DDL_HIDDEN = 0x0002;
constexpr UINT DDL_SYSTEM = 0x0004;
constexpr UINT DDL_DIRECTORY = 0x0010;
constexpr UINT DDL_ARCHIVE = 0x0020;
constexpr UINT DDL_POSTMSGS = 0x2000;
constexpr UINT DDL_DRIVES = 0x4000;
constexpr UINT DDL_EXCLUSIVE = 0x8000;

} // namespace plat

namespace plat::fs {

struct DirListing {
    std::vector<std::string> items;
    // 0, or why the folder could not be listed (3 missing, 5 unreadable, 21 not ready, 123 bad
    // text); drive items are still listed then.
    DWORD error = 0;
};

// `spec` is a DOS or native path, usually ending in a wildcard ("C:\src\*.*", "*.txt", "C:\src"); a folder
// without a pattern lists everything in it.
DirListing dirListing(std::string_view spec, UINT ddlFlags);

} // namespace plat::fs
