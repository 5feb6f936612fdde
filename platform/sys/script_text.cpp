#include "platform/sys/script_text.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace plat::sys {
namespace {

// Code page 1252 at 0x80..0x9F; the five bytes the code page leaves unassigned (81, 8D, 8F, 90, 9D) map
// to the code points of the same value, so every byte decodes and the mapping stays reversible.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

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
    if (pos + len > s.size()) return 0;
    if (at(pos + 1) < lo || at(pos + 1) > hi) return 0;
    for (std::size_t i = 2; i < len; ++i) {
        if ((at(pos + i) & 0xC0) != 0x80) return 0;
    }
    return len;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t len = charLength(bytes, pos);
        if (len == 0) return false;
        pos += len;
    }
    return true;
}

std::string toValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t pos = 0; pos < bytes.size();) {
        std::size_t len = charLength(bytes, pos);
        if (len == 0) {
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

std::string decodeScriptText(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        throw TextEncodingError("the file is UTF-16 text; save it as UTF-8 or as a Western (1252) code page file");
    }
    if (isValidUtf8(bytes)) {
        if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
        return std::string(bytes);
    }
    // Every byte becomes at most three; the output is written through a pointer into a buffer sized for
    // that and cut to length at the end, and runs of ASCII are copied whole.
    static const std::array<std::array<char, 4>, 128> high = [] {
        std::array<std::array<char, 4>, 128> table{};
        for (std::size_t i = 0; i < 128; ++i) {
            char32_t c = i < 32 ? kHigh[i] : static_cast<char32_t>(0x80 + i);
            std::string enc;
            appendUtf8(enc, c);
            table[i][0] = static_cast<char>(enc.size());
            for (std::size_t k = 0; k < enc.size(); ++k) table[i][k + 1] = enc[k];
        }
        return table;
    }();
    std::string out(bytes.size() * 3, '\0');
    char* dst = out.data();
    const char* src = bytes.data();
    const char* end = src + bytes.size();
    while (src < end) {
        const char* run = src;
        while (run < end && static_cast<std::uint8_t>(*run) < 0x80) ++run;
        std::memcpy(dst, src, static_cast<std::size_t>(run - src));
        dst += run - src;
        src = run;
        if (src == end) break;
        const std::array<char, 4>& enc = high[static_cast<std::uint8_t>(*src) - 0x80];
        std::memcpy(dst, enc.data() + 1, 3);  // the buffer always has room for three
        dst += enc[0];
        ++src;
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
}

}  // namespace plat::sys
