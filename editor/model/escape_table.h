#pragma once
// The escapes of string text in an RC file. Raw text lives in the tables; escaped text is what stands
// between the quotes of an entry line.

#include <array>
#include <string>
#include <string_view>

namespace tramlex {

class EscapeTable {
public:
    struct Row {
        char raw;
        std::string_view escaped;
    };

    // Searched in this order; each raw form is one character and each escaped form two, which lets
    // both directions run as a single pass with a lookup per character.
    static constexpr std::array<Row, 11> rows{{
        {'\\', "\\\\"},
        {'\b', "\\b"},
        {'\f', "\\f"},
        {'\n', "\\n"},
        {'\r', "\\r"},
        {'\t', "\\t"},
        {'\v', "\\v"},
        {'\'', "\\'"},
        {'"', "\\\""},
        {'\a', "\\a"},
        {'?', "\\?"},
    }};

    // Appends the escaped or raw form of text to out (no clearing, so callers can build a line in place).
    static void escapeInto(std::string_view text, std::string& out);
    static void unescapeInto(std::string_view text, std::string& out);

    static std::string escape(std::string_view text);
    static std::string unescape(std::string_view text);
};

}  // namespace tramlex
