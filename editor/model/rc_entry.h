#pragma once
// One string of a language table. A row is held as the single text number + TAB + text, the form in
// which the table list shows and edits it; the number is five decimal digits ("00001").

#include <optional>
#include <string>
#include <string_view>

namespace tramlex {

inline constexpr unsigned kMaxStringNumber = 99999;

// Reads the leading decimal number of text the way a typed number is taken: blanks are skipped, no
// digits at all gives 0. A negative value or one above 99999 does not fit the five-digit field and gives
// nothing, so it can never wrap onto (and then change) another string.
std::optional<unsigned> parseStringNumber(std::string_view text);

// "00042" for 42; value must be at most 99999.
std::string formatStringNumber(unsigned value);

class RcEntry {
public:
    RcEntry() = default;
    explicit RcEntry(std::string row) : m_row(std::move(row)) {}
    static RcEntry make(std::string_view number, std::string_view text);

    const std::string& row() const { return m_row; }
    bool hasTab() const { return m_row.find('\t') != std::string::npos; }
    // The number part (the whole row when it has no TAB) and the text part (empty without a TAB).
    std::string_view number() const;
    std::string_view text() const;
    void setText(std::string_view text);
    void setNumber(std::string_view number);

private:
    std::string m_row;
};

}  // namespace tramlex
