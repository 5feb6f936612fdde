// RC text decoding: UTF-8 or Windows-1252, byte-order mark skipped, UTF-16 refused.

#include "platform/sys/rc_text.h"

#include <array>
#include <cstdint>

namespace plat::sys {

namespace {

// Code points of the bytes 0x80-0x9F in Windows-1252. The five bytes the code page leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) keep their own value as C1 controls, so converting back is exact.
constexpr std::array<std::uint16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, which covers every input here: kHigh entries and the bytes 0xA0-0xFF
// are all below U+10000. For example, 0x20AC gives E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

bool isValidUtf8(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte fixes the length and its payload bits. A stray continuation byte
        // (0x80-0xBF) or 0xF8 and above fails here.
        if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1Fu; }
        else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0Fu; }
        else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07u; }
        else return false;
        // A sequence cut off by the end of the text is invalid.
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        // Rejects overlong forms (for example C0 80, which decodes to 0 in two bytes), values past
        // U+10FFFF and UTF-16 surrogates.
        if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

std::size_t utf8BomLength(std::string_view bytes) { return bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0; }

bool looksLikeUtf16(std::string_view bytes) { return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"); }

RcEncoding detectRcEncoding(std::string_view bytes)
{
    // The byte-order mark is dropped before the check, so a mark followed by invalid bytes still
    // reads as Windows-1252. Empty input counts as UTF-8.
    return isValidUtf8(bytes.substr(utf8BomLength(bytes))) ? RcEncoding::Utf8 : RcEncoding::Windows1252;
}

std::string cp1252ToUtf8(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Bytes 0xA0-0xFF share their value with the code point, so 0xE9 becomes U+00E9, written
        // C3 A9.
        if (b < 0x80) out.push_back(ch);
        else if (b < 0xA0) appendUtf8(out, kHigh[b - 0x80u]);
        else appendUtf8(out, b);
    }
    return out;
}

bool utf8ToCp1252(std::string_view utf8, std::string& out)
{
    out.clear();
    if (!isValidUtf8(utf8)) return false;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // The lengths can be taken from lead bytes alone because the whole text passed isValidUtf8
        // above.
        std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1Fu) : len == 3 ? (c & 0x0Fu) : (c & 0x07u);
        for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        i += len;
        // These are the ranges cp1252ToUtf8 maps one to one. U+0080-U+009F only come back through
        // the table, so U+0081 finds index 1 and gives byte 0x81. U+0080 is not in the table and
        // fails.
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
            out.push_back(static_cast<char>(cp));
            continue;
        }
        bool found = false;
        // A linear search over the 32 entries, stopping at the first match.
        for (std::size_t k = 0; k < kHigh.size() && !found; ++k) {
            if (kHigh[k] == cp) {
                out.push_back(static_cast<char>(0x80 + k));
                found = true;
            }
        }
        // out keeps the bytes converted so far.
        if (!found) return false;
    }
    return true;
}

RcText decodeRcText(std::string_view bytes)
{
    RcText r;
    // Checked before the UTF-8 mark, because a UTF-16 file would otherwise be decoded as
    // Windows-1252.
    if (looksLikeUtf16(bytes)) {
        r.ok = false;
        r.error = "UTF-16 text is not supported; save the file as UTF-8";
        return r;
    }
    const std::string_view body = bytes.substr(utf8BomLength(bytes));
    // A single invalid byte anywhere makes the whole file Windows-1252.
    if (isValidUtf8(body)) {
        // encoding keeps its default, Utf8.
        r.utf8.assign(body);
    } else {
        r.encoding = RcEncoding::Windows1252;
        r.utf8 = cp1252ToUtf8(body);
    }
    return r;
}

} // namespace plat::sys
