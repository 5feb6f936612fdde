#include "editor/model/escape_table.h"

namespace tramlex {
namespace {

// For each byte: the second character of its escaped form when it must be escaped, else 0.
struct EscapeMaps {
    std::array<char, 256> escapeOf{};
    std::array<char, 256> rawOf{};  // indexed by the character after a backslash
    std::array<bool, 256> isRawOf{};
    constexpr EscapeMaps() {
        for (const auto& row : EscapeTable::rows) {
            escapeOf[static_cast<unsigned char>(row.raw)] = row.escaped[1];
            rawOf[static_cast<unsigned char>(row.escaped[1])] = row.raw;
            isRawOf[static_cast<unsigned char>(row.escaped[1])] = true;
        }
    }
};
constexpr EscapeMaps kMaps;

}  // namespace

void EscapeTable::escapeInto(std::string_view text, std::string& out) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char second = kMaps.escapeOf[static_cast<unsigned char>(text[i])];
        if (second == 0) continue;
        out.append(text.data() + start, i - start);
        out.push_back('\\');
        out.push_back(second);
        start = i + 1;
    }
    out.append(text.data() + start, text.size() - start);
}

void EscapeTable::unescapeInto(std::string_view text, std::string& out) {
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // A backslash only starts an escape when its partner fits before the end; a lone trailing
        // backslash stays as it is.
        if (text[i] == '\\' && i + 1 < text.size() && kMaps.isRawOf[static_cast<unsigned char>(text[i + 1])]) {
            out.append(text.data() + start, i - start);
            out.push_back(kMaps.rawOf[static_cast<unsigned char>(text[i + 1])]);
            i += 2;
            start = i;
        } else {
            ++i;
        }
    }
    out.append(text.data() + start, text.size() - start);
}

std::string EscapeTable::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    escapeInto(text, out);
    return out;
}

std::string EscapeTable::unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    unescapeInto(text, out);
    return out;
}

}  // namespace tramlex
