/*
 * Repairs and trims UTF-8 for outgoing messages. toValidUtf8 walks the bytes with charLength,
 * copying each well-formed character and writing U+FFFD (EF BF BD) for each byte that starts none,
 * then resumes one byte later. utf8Prefix cuts text at a byte limit by stepping back over
 * continuation bytes.
 */
#include "platform/sys/script_text.h"

#include <cstdint>

namespace plat::sys {
namespace {

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Length of the well-formed character starting at pos, or 0 when the bytes there do not form one.
std::size_t charLength(std::string_view s, std::size_t pos) {
    auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    std::uint8_t b = at(pos);
    if (b < 0x80) return 1;
    std::size_t len;
    std::uint8_t lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        if (b == 0xE0) lo = 0xA0;  // shortest form
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    // A character cut off by the end of the text is not well formed.
    if (pos + len > s.size()) return 0;
    if (at(pos + 1) < lo || at(pos + 1) > hi) return 0;
    for (std::size_t i = 2; i < len; ++i) {
        if ((at(pos + i) & 0xC0) != 0x80) return 0;
    }
    return len;
}

}  // namespace

std::string toValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t len = charLength(bytes, pos);
        if (len == 0) {
            // Each bad byte gets its own replacement. A trailing "E2 82" becomes two U+FFFD: E2 is
            // cut short, and 82 cannot start a character.
            appendUtf8(out, 0xFFFD);
            ++pos;
        } else {
            out.append(bytes.substr(pos, len));
            pos += len;
        }
    }
    return out;
}

std::string_view utf8Prefix(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    while (end > 0 && (static_cast<std::uint8_t>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace plat::sys
