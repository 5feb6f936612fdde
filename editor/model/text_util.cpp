/*
 * Provides case-insensitive search, comparison, upper-casing and trimming over byte strings; only
 * ASCII letters fold, through asciiUpper.
 */
#include "editor/model/text_util.h"

namespace tramlex {

std::size_t findNoCase(std::string_view haystack, std::string_view needle, std::size_t from) {
    // An empty needle matches at from itself, or nowhere if from is past the end.
    if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
    if (haystack.size() < needle.size()) return std::string_view::npos;
    const char first = asciiUpper(needle[0]);
    const std::size_t last = haystack.size() - needle.size();
    // Tries each start position up to the size difference; a from past last skips the loop and
    // gives npos. Only a start whose first letter matches is compared further.
    for (std::size_t i = from; i <= last; ++i) {
        if (asciiUpper(haystack[i]) != first) continue;
        std::size_t k = 1;
        while (k < needle.size() && asciiUpper(haystack[i + k]) == asciiUpper(needle[k])) ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string toUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

std::string_view trim(std::string_view text, std::string_view set) {
    std::size_t begin = text.find_first_not_of(set);
    // Text made only of set characters trims to an empty view.
    if (begin == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(set);
    return text.substr(begin, end - begin + 1);
}

}  // namespace tramlex
