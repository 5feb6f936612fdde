#pragma once
// The eight version rows of a project: a label the user may edit, the key the reader looks for, a value.

#include <array>
#include <string>
#include <string_view>

namespace tramlex {

struct VersionField {
    std::string label;
    std::string_view key;
    std::string value;
};

using VersionFields = std::array<VersionField, 8>;

inline VersionFields initialVersionFields() {
    return {{
        {"Company Name", "COMPANYNAME", {}},
        {"File Description", "FILEDESCRIPTION", {}},
        {"File Version", "FILEVERSION", {}},
        {"Internal Name", "INTERNALNAME", {}},
        {"Legal Copyright", "LEGALCOPYRIGHT", {}},
        {"Original Filename", "ORIGINALFILENAME", {}},
        {"Product Name", "PRODUCTNAME", {}},
        {"Product Version", "PRODUCTVERSION", {}},
    }};
}

}  // namespace tramlex
