#pragma once
// Produces the exact text of an RC file and of its companion header. Rows are checked before a single
// byte is produced, so a row that cannot be written stops the save with nothing written.

#include <string>
#include <string_view>
#include <vector>

#include "editor/model/language_table.h"
#include "editor/model/version_field.h"

namespace tramlex {

struct RcContent {
    const std::vector<std::string>& includeLines;
    const std::vector<std::string>& defineLines;
    const std::vector<std::string>& commentLines;
    const VersionFields& versionFields;
    const std::vector<LanguageTable>& tables;
};

// "dir/strings.rc" -> "dir/strings.H"; only a dot in the last path component counts, so a dotted folder
// name never sends the header somewhere else.
std::string headerPathFor(std::string_view rcPath);

// Throws RcError(BadInput) naming the table and row when a row has no TAB between number and text.
void checkRows(const std::vector<LanguageTable>& tables);

// The RC text, every line ending in CR LF. headerPath is the name the second generated include names.
std::string rcText(const RcContent& content, std::string_view headerPath);
std::string headerText(const std::vector<LanguageTable>& tables);

}  // namespace tramlex
