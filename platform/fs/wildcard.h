#pragma once
// DOS wildcard matching and the case folding that file names are compared with. Names are UTF-8;
// case is folded per code point (ASCII, Latin-1, Latin Extended-A, Greek and Cyrillic), which covers
// the names the original file systems folded. Invalid UTF-8 never matches anything but itself.

#include <string>
#include <string_view>
#include <vector>

namespace plat::fs {

// True when `name` matches the DOS pattern, ignoring case:
//   "*"    any run of characters, dots included
//   "?"    one character, or none before a dot or at the end ("a?" matches "a" and "ab")
//   "*" and "*.*" match every name; a pattern ending in ".*" also matches names without a dot
//   a pattern ending in "." matches only names without a dot ("readme." matches "readme")
bool matchWildcard(std::string_view pattern, std::string_view name);
bool hasWildcards(std::string_view text);

// Case-folded copy (lower case per the rule above); bytes of invalid UTF-8 are kept as they are.
std::string foldCase(std::string_view text);
// <0, 0, >0 comparing the folded texts; names equal but for case compare by their bytes.
int compareNoCase(std::string_view a, std::string_view b);
bool equalNoCase(std::string_view a, std::string_view b);
// Sorts into compareNoCase order, folding each text once rather than at every comparison.
void sortNoCase(std::vector<std::string>& texts);
bool isValidUtf8(std::string_view text);

} // namespace plat::fs
