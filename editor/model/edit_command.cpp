// The table edits behind the window buttons and the automation calls. The numbers of all tables stay
// aligned: a number that is added, inserted or deleted is added, inserted or deleted in every table.
#include <algorithm>
#include <limits>
#include <set>

#include "editor/model/rc_error.h"
#include "editor/model/rc_project.h"

namespace tramlex {
namespace {

constexpr std::string_view kNewText = "<NEW>";

void insertRow(LanguageTable& table, std::size_t position, RcEntry entry) {
    auto& rows = table.rows();
    position = std::min(position, rows.size());
    rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(position), std::move(entry));
    if (table.selected() >= static_cast<int>(position)) table.select(table.selected() + 1);
}

void eraseRow(LanguageTable& table, std::size_t position) {
    auto& rows = table.rows();
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(position));
    if (table.selected() == static_cast<int>(position)) {
        table.select(-1);
    } else if (table.selected() > static_cast<int>(position)) {
        table.select(table.selected() - 1);
    }
}

unsigned requireNumber(std::string_view numberText) {
    std::optional<unsigned> value = parseStringNumber(numberText);
    if (!value) {
        throw RcError(RcError::Kind::Range,
                      "string number " + std::string(numberText.substr(0, 40)) + " is outside 0 to 99999");
    }
    return *value;
}

[[noreturn]] void refuseOverflow() {
    throw RcError(RcError::Kind::Range, "no string number above 99999 is possible");
}

}  // namespace

std::string RcProject::editCommand(EditMode mode, std::string_view numberText, std::string_view text) {
    // Reading a string changes nothing: a Fetch must not make the project ask to be saved, nor make an
    // automation client's OpenRC of another file refuse over edits that do not exist.
    if (mode != EditMode::Fetch) m_dirty = true;
    switch (mode) {
        case EditMode::Add: return add(text);
        case EditMode::Delete: return remove(numberText);
        case EditMode::Insert: return insert(numberText);
        case EditMode::Update: return update(numberText, text);
        case EditMode::SetDefault: return setDefault();
        case EditMode::Fetch: return fetch(numberText);
    }
    return {};
}

std::string RcProject::add(std::string_view text) {
    LanguageTable* active = activeTable();
    if (active == nullptr) return {};
    unsigned number = 1;
    if (!active->rows().empty()) {
        std::optional<unsigned> last = parseStringNumber(active->rows().back().number());
        if (!last) return {};
        number = *last + 1;
        while (number <= kMaxStringNumber && active->holds(formatStringNumber(number))) ++number;
        if (number > kMaxStringNumber) refuseOverflow();
    }
    const std::string key = formatStringNumber(number);
    for (LanguageTable& table : m_tables) {
        if (!table.holds(key)) table.rows().push_back(RcEntry::make(key, kNewText));
    }
    active->select(static_cast<int>(*active->find(key)));
    active->setEditText(std::string(kNewText));
    if (!text.empty()) {
        active->setEditText(std::string(text));
        update({}, {});
    }
    return key;
}

std::string RcProject::remove(std::string_view numberText) {
    std::string key;
    if (numberText.empty()) {
        LanguageTable* active = activeTable();
        if (active == nullptr || active->selectedRow() == nullptr) return {};
        key = active->selectedRow()->number();
    } else {
        std::optional<unsigned> value = parseStringNumber(numberText);
        // A number no table can hold has nothing to delete.
        if (!value) return {};
        key = formatStringNumber(*value);
    }
    for (LanguageTable& table : m_tables) {
        if (auto position = table.find(key)) eraseRow(table, *position);
    }
    return {};
}

std::string RcProject::insert(std::string_view numberText) {
    LanguageTable* active = activeTable();
    if (active == nullptr) return {};
    unsigned number;
    std::size_t position;
    if (const RcEntry* selected = active->selectedRow()) {
        position = static_cast<std::size_t>(active->selected()) + 1;
        if (numberText.empty()) {
            std::optional<unsigned> value = parseStringNumber(selected->number());
            if (!value) return {};
            number = *value + 1;
        } else {
            number = requireNumber(numberText);
        }
    } else {
        // Nothing selected: the new row goes to the end of every table, numbered after the last row.
        position = std::numeric_limits<std::size_t>::max();
        if (numberText.empty()) {
            number = 1;
            if (!active->rows().empty()) {
                std::optional<unsigned> value = parseStringNumber(active->rows().back().number());
                if (!value) return {};
                number = *value + 1;
            }
        } else {
            number = requireNumber(numberText);
        }
    }
    if (number > kMaxStringNumber) refuseOverflow();

    const std::string key = formatStringNumber(number);
    const bool inUse = std::any_of(m_tables.begin(), m_tables.end(),
                                   [&](const LanguageTable& table) { return table.holds(key); });
    if (inUse) {
        if (m_ask(kReindexQuestion) != Answer::Yes) return {};
        reindexFrom(number);
    }
    for (LanguageTable& table : m_tables) insertRow(table, position, RcEntry::make(key, kNewText));
    active->select(static_cast<int>(std::min(position, active->rows().size() - 1)));
    return inUse ? std::string() : key;
}

// Frees a number that is in use by moving it and the run of used numbers right after it up by one, in
// every table alike, so the tables stay aligned and numbers outside the run keep their meaning.
void RcProject::reindexFrom(unsigned number) {
    std::set<unsigned> used;
    for (const LanguageTable& table : m_tables) {
        for (const RcEntry& row : table.rows()) {
            if (auto value = parseStringNumber(row.number())) used.insert(*value);
        }
    }
    unsigned end = number;
    while (used.count(end) != 0) ++end;
    if (end > kMaxStringNumber) refuseOverflow();
    for (LanguageTable& table : m_tables) {
        for (RcEntry& row : table.rows()) {
            std::optional<unsigned> value = parseStringNumber(row.number());
            if (!value || *value < number || *value >= end) continue;
            // Only rows carrying a proper five-digit number take part; anything else keeps its text.
            if (row.number() != formatStringNumber(*value)) continue;
            row.setNumber(formatStringNumber(*value + 1));
        }
    }
}

std::string RcProject::update(std::string_view numberText, std::string_view text) {
    LanguageTable* active = activeTable();
    if (numberText.empty()) {
        if (active == nullptr || active->selectedRow() == nullptr) return {};
        auto& row = active->rows()[static_cast<std::size_t>(active->selected())];
        row.setText(active->editText());
        return {};
    }
    const std::string key = formatStringNumber(requireNumber(numberText));
    if (active == nullptr) return {};
    if (!active->holds(key)) {
        insert(key);
        // After the user declined to reindex the number is still missing: nothing to update.
        if (!active->holds(key)) return {};
    }
    active->rows()[*active->find(key)].setText(text);
    return key;
}

std::string RcProject::setDefault() {
    LanguageTable* active = activeTable();
    if (active == nullptr || active->selectedRow() == nullptr) return {};
    const std::string key(active->selectedRow()->number());
    std::optional<std::size_t> defaults = findTable("Default");
    if (defaults) {
        const LanguageTable& table = m_tables[*defaults];
        if (auto position = table.find(key)) {
            active->setEditText(std::string(table.rows()[*position].text()));
            return {};
        }
    }
    m_tell(kNoDefaultMessage);
    return {};
}

std::string RcProject::fetch(std::string_view numberText) {
    LanguageTable* active = activeTable();
    std::optional<unsigned> value = parseStringNumber(numberText);
    if (active == nullptr || !value) return {};
    if (auto position = active->find(formatStringNumber(*value))) {
        return std::string(active->rows()[*position].text());
    }
    return {};
}

}  // namespace tramlex
