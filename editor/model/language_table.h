#pragma once
// One language of the project: its title "{NAME} Resources", its rows in list order, and the state of
// the window that shows it (selected row, editing box).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/rc_entry.h"

namespace tramlex {

class LanguageTable {
public:
    explicit LanguageTable(std::string title) : m_title(std::move(title)) {}
    static LanguageTable named(std::string_view name);

    const std::string& title() const { return m_title; }
    // The text between the first "{" and the first "}" of the title.
    std::string name() const;

    std::vector<RcEntry>& rows() { return m_rows; }
    const std::vector<RcEntry>& rows() const { return m_rows; }
    // Position of the row with exactly this number, if any.
    std::optional<std::size_t> find(std::string_view number) const;
    bool holds(std::string_view number) const { return find(number).has_value(); }

    // -1 when no row is selected.
    int selected() const { return m_selected; }
    void select(int index) { m_selected = index; }
    const RcEntry* selectedRow() const;

    const std::string& editText() const { return m_editText; }
    void setEditText(std::string text) { m_editText = std::move(text); }

private:
    std::string m_title;
    std::vector<RcEntry> m_rows;
    int m_selected = -1;
    std::string m_editText;
};

}  // namespace tramlex
