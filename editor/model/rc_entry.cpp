/*
 * Converts string numbers between typed text and the five-digit field, and keeps an entry as one
 * number, TAB, text string whose parts are views into it; both setters rebuild the row through
 * make.
 */
#include "editor/model/rc_entry.h"

namespace tramlex {

std::optional<unsigned> parseStringNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    unsigned value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        any = true;
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        // Checked after every digit, so the value never goes past 999999 and cannot wrap; "123456"
        // fails at its sixth digit.
        if (value > kMaxStringNumber) return std::nullopt;
    }
    // A bare "-" or "-0" still gives 0.
    if (negative && any && value != 0) return std::nullopt;
    return value;
}

std::string formatStringNumber(unsigned value) {
    std::string out(5, '0');
    for (int i = 4; i >= 0 && value != 0; --i) {
        out[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return out;
}

RcEntry RcEntry::make(std::string_view number, std::string_view text) {
    std::string row;
    row.reserve(number.size() + 1 + text.size());
    row.append(number);
    row.push_back('\t');
    row.append(text);
    return RcEntry(std::move(row));
}

std::string_view RcEntry::number() const {
    std::string_view row = m_row;
    return row.substr(0, row.find('\t'));
}

std::string_view RcEntry::text() const {
    std::size_t tab = m_row.find('\t');
    if (tab == std::string::npos) return {};
    return std::string_view(m_row).substr(tab + 1);
}

void RcEntry::setText(std::string_view text) {
    // Copied out first because number() views m_row, which the assignment from make replaces.
    std::string number(this->number());
    *this = make(number, text);
}

void RcEntry::setNumber(std::string_view number) {
    std::string text(this->text());
    *this = make(number, text);
}

}  // namespace tramlex
