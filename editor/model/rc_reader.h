#pragma once
// Reads the text of an RC file into a document that the project then takes over whole. The reader never
// touches a project itself, so a file it refuses leaves the open project exactly as it was.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/language_table.h"

namespace tramlex {

struct RcDocument {
    std::vector<std::string> includeLines;
    std::vector<std::string> defineLines;
    std::vector<std::string> commentLines;
    // Only the fields the file sets; the others keep the project's values.
    std::array<std::optional<std::string>, 8> versionValues;
    std::vector<LanguageTable> tables;
    // The table created last, which is the one the user sees in front after opening; -1 for none.
    int shownTable = -1;
};

// Throws RcError(BadInput) naming the line (1-based) for an entry line without its quoted text or with a
// number that does not fit five digits.
RcDocument readRc(std::string_view bytes);

// The last table whose title holds "{" + name + "}", ignoring case.
std::optional<std::size_t> findTableIn(const std::vector<LanguageTable>& tables, std::string_view name);

}  // namespace tramlex
