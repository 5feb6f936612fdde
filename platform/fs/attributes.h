#pragma once
// File attributes in the platform's six classic bits, derived the way a Samba server shows Linux
// files to its clients: directory from the file type; hidden for names starting with "." (never
// "." and ".."); read-only when the owner may not write, which holds for root too; system for
// devices, sockets and pipes; archive for regular files. A Samba "user.DOSATTRIB" attribute, read by
// its leading "0x…" hex value, adds its read-only, hidden and system bits and decides archive.

#include <string>
#include <string_view>
#include <sys/stat.h>

#include "platform/types.h"

namespace plat {

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

// The C library's names for the same bits in _finddata_t::attrib.
constexpr unsigned _A_NORMAL = 0x00;
constexpr unsigned _A_RDONLY = 0x01;
constexpr unsigned _A_HIDDEN = 0x02;
constexpr unsigned _A_SYSTEM = 0x04;
constexpr unsigned _A_SUBDIR = 0x10;
constexpr unsigned _A_ARCH = 0x20;

} // namespace plat

namespace plat::fs {

// Attributes from the name and the status of what it names (links already followed).
DWORD attributesFromStat(std::string_view name, const struct stat& st);
// Parses a user.DOSATTRIB value: its leading "0x" and hex digits. False when it has no such prefix.
bool parseDosAttrib(std::string_view value, DWORD& bits);
// Folds a DOSATTRIB value into attributes made by attributesFromStat.
DWORD applyDosAttrib(DWORD fromStat, DWORD dosAttrib);
// The attributes of a native path, user.DOSATTRIB included.
DWORD attributesOfNative(const std::string& nativePath, const struct stat& st);

// By DOS or native path; INVALID_FILE_ATTRIBUTES with the last error set when it cannot be had.
DWORD GetFileAttributes(std::string_view path);

} // namespace plat::fs
