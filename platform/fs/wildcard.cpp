/*
 * Decodes UTF-8 into code points, folds their case, and compares, sorts and matches names on the
 * folded sequences. Bytes that are not valid UTF-8 become values tagged with kInvalid, which fold
 * to themselves and are written back as the original byte. foldCase therefore keeps them, and they
 * equal only themselves. matchWildcard handles the "*", "*.*" and trailing-dot forms itself, then
 * runs matchPoints, which advances a set of reachable name positions one pattern point at a time.
 */
#include "platform/fs/wildcard.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace plat::fs {

namespace {

// One decoded code point and the bytes it took; invalid sequences decode to their first byte
// with the high bit marker so they compare only to themselves.
struct Decoded {
    char32_t cp;
    std::size_t length;
};

// The bit lies above the Unicode range, so a tagged byte never equals a valid code point; the low
// byte keeps the original byte.
constexpr char32_t kInvalid = 0x80000000u;

Decoded decode(std::string_view s, std::size_t i)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) { extra = 1; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { extra = 2; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { extra = 3; cp = b0 & 0x07; }
    else return {kInvalid | b0, 1};
    // All continuation bytes must lie inside the text: a three-byte lead at i needs i + 2 < size.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return {kInvalid | b0, 1};
    for (int k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        // On any error only the lead byte is consumed, so decoding resumes at the very next byte.
        if ((b & 0xC0) != 0x80) return {kInvalid | b0, 1};
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past the Unicode range are not UTF-8.
    static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // C0 80 decodes to 0, below the 0x80 minimum for two bytes, so it is rejected as overlong.
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {kInvalid | b0, 1};
    return {cp, static_cast<std::size_t>(extra) + 1};
}

char32_t fold(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0xC0) return c;
    // 0xD7 is excluded; the rest of 0xC0–0xDE maps to 0xE0–0xFE.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;             // Latin-1
    // In these ranges upper and lower case sit side by side with the upper first, so the upper
    // one, even or odd by range, gets +1; 0x178 maps to 0xFF in Latin-1.
    if (c >= 0x100 && c <= 0x137 && (c % 2) == 0) return c + 1;            // Latin Extended-A, pairs
    if (c >= 0x139 && c <= 0x148 && (c % 2) == 1) return c + 1;
    if (c >= 0x14A && c <= 0x177 && (c % 2) == 0) return c + 1;
    if (c == 0x178) return 0xFF;
    if (c >= 0x179 && c <= 0x17E && (c % 2) == 1) return c + 1;
    // 0x3A2 is skipped because 0x3C2 is not its lower-case partner.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;             // Greek
    if (c >= 0x410 && c <= 0x42F) return c + 32;                           // Cyrillic
    // 0x400–0x40F map to 0x450–0x45F.
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

std::vector<char32_t> foldedPoints(std::string_view s)
{
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const Decoded d = decode(s, i);
        out.push_back(d.cp & kInvalid ? d.cp : fold(d.cp));
        i += d.length;
    }
    return out;
}

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp & kInvalid) { out.push_back(static_cast<char>(cp & 0xFF)); return; }
    if (cp < 0x80) out.push_back(static_cast<char>(cp));
    else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool containsDot(const std::vector<char32_t>& s)
{
    for (char32_t c : s)
        if (c == '.') return true;
    return false;
}

// Table-driven match over code points: reach[i] says the pattern prefix so far can end at name
// position i. Linear in pattern × name, so no pattern makes it backtrack exponentially.
bool matchPoints(const std::vector<char32_t>& p, const std::vector<char32_t>& n)
{
    const std::size_t N = n.size();
    std::vector<char> reach(N + 1, 0), next(N + 1, 0);
    reach[0] = 1;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const char32_t pc = p[k];
        std::fill(next.begin(), next.end(), 0);
        // For "readme.*" and "readme", reach[6] is set after the name; the dot keeps next[6] at
        // the end and the star then keeps it, so the name matches.
        const bool finalDotStar = pc == '.' && k + 2 == p.size() && p[k + 1] == '*';
        for (std::size_t i = 0; i <= N; ++i) {
            if (!reach[i]) continue;
            if (pc == '*') {
                // A star makes every position from the first reachable one onward reachable, so
                // later positions need no visit.
                for (std::size_t j = i; j <= N; ++j) next[j] = 1;
                break;
            }
            if (pc == '?') {
                // "?" also matches nothing at the end or before a dot: for "a?" and "a", after "a"
                // reach[1] is set and i == N keeps next[1], so the match succeeds.
                if (i == N || n[i] == '.') next[i] = 1;
                if (i < N) next[i + 1] = 1;
                continue;
            }
            if (i < N && n[i] == pc) next[i + 1] = 1;
            // ".*" at the end stands for "any extension, or none".
            if (finalDotStar && i == N) next[N] = 1;
        }
        reach.swap(next);
    }
    // Success needs the whole name consumed.
    return reach[N] != 0;
}

} // namespace

bool hasWildcards(std::string_view text)
{
    // Checks raw bytes; '*' and '?' never occur inside a multibyte UTF-8 sequence.
    return text.find_first_of("*?") != std::string_view::npos;
}

bool matchWildcard(std::string_view pattern, std::string_view name)
{
    // These two patterns match without decoding either text.
    if (pattern == "*" || pattern == "*.*") return true;
    auto p = foldedPoints(pattern);
    const auto n = foldedPoints(name);
    if (!p.empty() && p.back() == '.') {
        // "name." asks for names without an extension.
        if (containsDot(n)) return false;
        p.pop_back();
        // A pattern of just "." matches nothing.
        if (p.empty()) return false;
    }
    return matchPoints(p, n);
}

std::string foldCase(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : foldedPoints(text)) appendUtf8(out, c);
    return out;
}

int compareNoCase(std::string_view a, std::string_view b)
{
    const auto fa = foldedPoints(a);
    const auto fb = foldedPoints(b);
    const std::size_t n = std::min(fa.size(), fb.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (fa[i] != fb[i]) return fa[i] < fb[i] ? -1 : 1;
    }
    if (fa.size() != fb.size()) return fa.size() < fb.size() ? -1 : 1;
    // Names equal after folding but different in bytes are ordered by their bytes, so 0 comes only
    // for identical texts.
    const int raw = a.compare(b);
    return raw < 0 ? -1 : (raw > 0 ? 1 : 0);
}

bool equalNoCase(std::string_view a, std::string_view b)
{
    // Identical bytes are equal without decoding.
    if (a.size() == b.size() && a == b) return true;
    return foldedPoints(a) == foldedPoints(b);
}

void sortNoCase(std::vector<std::string>& texts)
{
    std::vector<std::vector<char32_t>> keys;
    keys.reserve(texts.size());
    for (const std::string& t : texts) keys.push_back(foldedPoints(t));
    std::vector<std::size_t> order(texts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // The same order as compareNoCase: folded code points, a prefix first, then the bytes.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const auto& ka = keys[a];
        const auto& kb = keys[b];
        if (ka != kb) return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
        return texts[a] < texts[b];
    });
    std::vector<std::string> sorted;
    sorted.reserve(texts.size());
    // Sorting indices rather than strings moves each string only once.
    for (std::size_t i : order) sorted.push_back(std::move(texts[i]));
    texts = std::move(sorted);
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const Decoded d = decode(text, i);
        // Any tagged point means the text is not UTF-8.
        if (d.cp & kInvalid) return false;
        i += d.length;
    }
    return true;
}

} // namespace plat::fs
