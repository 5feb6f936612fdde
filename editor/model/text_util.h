#pragma once
// Small ASCII helpers shared by the reader, the writer and the edit operations. RC files are byte text
// in the writer's code page; only ASCII letters fold case.

#include <string>
#include <string_view>

namespace tramlex {

inline char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Position of needle in haystack, ignoring ASCII case; npos when absent.
std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from = 0);
inline bool containsNoCase(std::string_view haystack, std::string_view needle) {
    return findNoCase(haystack, needle) != std::string_view::npos;
}
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);

std::string toUpper(std::string_view text);

// Trims the characters in set from both ends.
std::string_view trim(std::string_view text, std::string_view set = " \t");

}  // namespace tramlex
