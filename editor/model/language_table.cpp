/*
 * Builds and reads the "{NAME} Resources" title, finds rows by an exact, linear match on their
 * number, and turns the selected index into a row pointer.
 */
#include "editor/model/language_table.h"

namespace tramlex {

LanguageTable LanguageTable::named(std::string_view name) {
    std::string title;
    title.reserve(name.size() + 12);
    title.push_back('{');
    title.append(name);
    title.append("} Resources");
    return LanguageTable(std::move(title));
}

std::string LanguageTable::name() const {
    std::size_t open = m_title.find('{');
    std::size_t close = m_title.find('}');
    // A title without both braces, or with "}" before "{", gives an empty name; "{de} Resources"
    // gives "de".
    if (open == std::string::npos || close == std::string::npos || close < open) return {};
    return m_title.substr(open + 1, close - open - 1);
}

std::optional<std::size_t> LanguageTable::find(std::string_view number) const {
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].number() == number) return i;
    }
    return std::nullopt;
}

const RcEntry* LanguageTable::selectedRow() const {
    // Any index outside the current rows, -1 included, yields nullptr.
    if (m_selected < 0 || static_cast<std::size_t>(m_selected) >= m_rows.size()) return nullptr;
    return &m_rows[static_cast<std::size_t>(m_selected)];
}

}  // namespace tramlex
