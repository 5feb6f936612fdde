// Reader and writer of form files (layout described in formfile.h).

#include "host/formfile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include "platform/com/typeinfo.h"
#include "platform/com/variant.h"

namespace host {

using plat::com::BagKind;
using plat::com::BagValue;
using plat::com::equalsIgnoreCase;

namespace {

// Kind bytes stored after each binary-file entry's length. frxValue switches on them and reference
// writes them, so both must agree on these values.
constexpr std::uint8_t kFrxBlob = 1;
constexpr std::uint8_t kFrxPicture = 2;
constexpr std::uint8_t kFrxString = 3;

// Only space and tab count as blanks. The Parser strips a line's carriage return separately,
// before it trims.
bool isSpace(char c) { return c == ' ' || c == '\t'; }
bool isIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isIdentChar(char c) { return isIdentStart(c) || isDigit(c); }

std::string_view trim(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A letter or underscore, then letters, digits or underscores, 255 characters at most. Example:
// "Text1" passes, "1Text" and "Text-1" fail.
bool isIdentifier(std::string_view s) {
    if (s.empty() || s.size() > 255 || !isIdentStart(s.front())) return false;
    for (char c : s) {
        if (!isIdentChar(c)) return false;
    }
    return true;
}

// "LIB.ClassCtrl.1": identifier parts separated by single dots.
bool isProgId(std::string_view s) {
    // Each character only has to be an identifier character, so a part may begin with a digit
    // ("1"). Leading, trailing or doubled dots fail: ".A", "A." and "A..B" are refused,
    // "LIB.ClassCtrl.1" passes.
    if (s.empty() || s.size() > 255 || s.front() == '.' || s.back() == '.') return false;
    char prev = 0;
    for (char c : s) {
        if (c == '.' ? prev == '.' : !isIdentChar(c)) return false;
        prev = c;
    }
    return true;
}

// The first whitespace-separated word of `s`, removed from it.
std::string_view takeWord(std::string_view& s) {
    s = trim(s);
    std::size_t n = 0;
    while (n < s.size() && !isSpace(s[n])) ++n;
    auto w = s.substr(0, n);
    // Leaves `s` trimmed, so callers can treat an empty remainder as "nothing more on the line".
    s = trim(s.substr(n));
    return w;
}

// Decides whether a string can sit between quotes on one line. Any byte below 0x20, DEL or invalid
// UTF-8 sends it to the binary file instead, and the reader refuses such text inside quotes.
bool needsFrxString(std::string_view s) {
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) return true;
    }
    return !plat::com::isValidUtf8(s);
}

// Little-endian. The caller must make sure at + 3 is in range; frxValue checks offset <= size - 5
// before calling.
std::uint32_t readU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

// `text` views into the source text, so that text must outlive the Parser that holds these lines.
struct Line {
    std::string_view text;   // trimmed
    int number;
};

class Parser {
public:
    Parser(std::string_view text, const std::string& fileName, const FrxSource& frx)
        : m_file(fileName), m_frx(frx) {
        // The size is checked before any splitting, so an oversized text never builds a line
        // table.
        if (text.size() > kMaxFormText) fail(0, "file is larger than " + std::to_string(kMaxFormText) + " bytes");
        int number = 0;
        std::size_t start = 0;
        while (start < text.size() || (start == 0 && text.empty())) {
            auto end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++number;
            auto line = text.substr(start, end - start);
            // A CRLF line ending loses its CR here, so files with either line ending parse alike.
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.find('\0') != std::string_view::npos) fail(number, "contains a zero byte");
            line = trim(line);
            // Blank lines are dropped, but `number` still counts them, so every error names the
            // line as it stands in the file.
            if (!line.empty()) m_lines.push_back({line, number});
            start = end + 1;
        }
        m_lastLine = std::max(number, 1);
    }

    FormFile parse() {
        FormFile out;
        if (m_lines.empty()) fail(1, "is empty: expected \"VERSION <number>\"");
        {
            const Line& header = m_lines[m_pos++];
            auto rest = header.text;
            auto keyword = takeWord(rest);
            auto version = takeWord(rest);
            // The keyword is matched case-insensitively, and exactly two words are allowed:
            // "VERSION 5.00" passes, "VERSION 5.00 x" fails.
            if (!equalsIgnoreCase(keyword, "VERSION") || version.empty() || !rest.empty() || !isVersion(version)) {
                fail(header.number, "expected \"VERSION <number>\" as the first line");
            }
            out.version = std::string(version);
        }
        if (m_pos >= m_lines.size()) fail(m_lastLine, "has no form: expected \"Begin " + std::string(kFormProgId) + " <Name>\"");
        // Exactly one root block: parseBlock consumes through its End, and anything left fails
        // just below.
        out.root = parseBlock(0);
        if (m_pos < m_lines.size()) fail(m_lines[m_pos].number, "unexpected text after the form's End");
        // Names are checked only after the whole tree is read, because a clash may involve a block
        // that comes later.
        checkNames(out.root);
        return out;
    }

private:
    [[noreturn]] void fail(int line, const std::string& message) { throw FormFileError(m_file, line, message); }

    // Digits, one dot, digits, at most 16 characters. "5.00" passes; ".5", "5.", "5" and "1.2.3"
    // fail (in the last, the second dot is not a digit).
    static bool isVersion(std::string_view v) {
        auto dot = v.find('.');
        if (dot == 0 || dot == std::string_view::npos || dot + 1 == v.size()) return false;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i != dot && !isDigit(v[i])) return false;
        }
        return v.size() <= 16;
    }

    // Parses "Begin <ProgID> <Name>" at m_pos through its End.
    FormObject parseBlock(int depth) {
        // m_pos moves past the Begin line first. The caller guarantees m_pos is in range.
        const Line& begin = m_lines[m_pos++];
        auto rest = begin.text;
        auto keyword = takeWord(rest);
        auto progId = takeWord(rest);
        auto name = takeWord(rest);
        if (!equalsIgnoreCase(keyword, "Begin")) fail(begin.number, "expected \"Begin <ProgID> <Name>\"");
        if (!isProgId(progId)) fail(begin.number, "\"" + std::string(progId) + "\" is not a programmatic identifier");
        if (!isIdentifier(name)) fail(begin.number, "\"" + std::string(name) + "\" is not a valid name");
        if (!rest.empty()) fail(begin.number, "unexpected text after the name");
        // Depth is checked after the line's syntax, so a malformed line reports its syntax error
        // first. The check keeps recursion bounded by kMaxFormDepth.
        if (depth >= kMaxFormDepth) fail(begin.number, "blocks nested more than " + std::to_string(kMaxFormDepth) + " deep");

        FormObject obj;
        obj.progId = std::string(progId);
        obj.name = std::string(name);
        obj.line = begin.number;
        while (true) {
            if (m_pos >= m_lines.size()) fail(m_lastLine, "missing End of \"" + obj.name + "\" (begun on line " + std::to_string(obj.line) + ")");
            const Line& line = m_lines[m_pos];
            auto words = line.text;
            auto first = takeWord(words);
            // Keywords are case-insensitive. A nested Begin recurses, and the recursive call
            // advances m_pos past that child's End.
            if (equalsIgnoreCase(first, "End")) {
                if (!words.empty()) fail(line.number, "unexpected text after End");
                ++m_pos;
                return obj;
            }
            if (equalsIgnoreCase(first, "Begin")) {
                obj.children.push_back(parseBlock(depth + 1));
                continue;
            }
            std::string propName;
            BagValue value;
            // Every BeginProperty block is read as a font, whatever its name. m_pos moves past
            // this line before parseFont reads the attribute lines.
            if (equalsIgnoreCase(first, "BeginProperty")) {
                auto which = takeWord(words);
                if (!isIdentifier(which) || !words.empty()) fail(line.number, "expected \"BeginProperty <Name>\"");
                propName = std::string(which);
                ++m_pos;
                value = parseFont(line.number);
            } else {
                auto eq = line.text.find('=');
                if (eq == std::string_view::npos) fail(line.number, "expected \"<Name> = <value>\"");
                auto key = trim(line.text.substr(0, eq));
                if (!isIdentifier(key)) fail(line.number, "\"" + std::string(key) + "\" is not a valid property name");
                propName = std::string(key);
                // The value is parsed before m_pos advances, so a thrown error carries this line's
                // number.
                value = parseValue(trim(line.text.substr(eq + 1)), line.number);
                ++m_pos;
            }
            // Property names are unique within a block without regard to case, checked by a linear
            // scan of those already read.
            for (const auto& [n, v] : obj.properties) {
                if (equalsIgnoreCase(n, propName)) fail(line.number, "property \"" + propName + "\" given twice");
            }
            obj.properties.emplace_back(std::move(propName), std::move(value));
            // propertyLines stays parallel to properties; lineOf relies on both sharing the same
            // index.
            obj.propertyLines.push_back(line.number);
        }
    }

    BagValue parseFont(int beginLine) {
        plat::com::FontDesc font;
        std::set<std::string> seen;
        while (true) {
            if (m_pos >= m_lines.size()) fail(m_lastLine, "missing EndProperty (begun on line " + std::to_string(beginLine) + ")");
            const Line& line = m_lines[m_pos++];
            // EndProperty must be the whole trimmed line. "EndProperty x" is taken as an attribute
            // line and then fails for lack of '='.
            if (equalsIgnoreCase(line.text, "EndProperty")) return BagValue::ofFont(std::move(font));
            auto eq = line.text.find('=');
            if (eq == std::string_view::npos) fail(line.number, "expected \"<Name> = <value>\" or EndProperty");
            const auto key = trim(line.text.substr(0, eq));
            const BagValue v = parseValue(trim(line.text.substr(eq + 1)), line.number);
            std::string lower;
            // ASCII lowercasing, so "Name" and "NAME" collide in `seen` and the attribute names
            // below match in any case.
            for (char c : key) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            if (!seen.insert(lower).second) fail(line.number, "font attribute \"" + std::string(key) + "\" given twice");
            // Accepts only a Long within [lo, hi]. A Single such as 700.0 fails even when it is
            // whole.
            auto integer = [&](long lo, long hi) {
                if (v.kind != BagKind::Long || v.integer < lo || v.integer > hi) {
                    fail(line.number, "font " + std::string(key) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
                }
                return v.integer;
            };
            if (lower == "name") {
                if (v.kind != BagKind::String || v.text.empty()) fail(line.number, "font Name must be a non-empty string");
                font.name = v.text;
            } else if (lower == "size") {
                // Size goes through a currency conversion (scaled by 10000). A Long 12 becomes
                // "12" and scaled 120000. A Single keeps its written digits, so "9.75" gives 97500
                // without float rounding. The range check below allows 0 < size <= 16384.
                std::string text;
                if (v.kind == BagKind::Long) text = std::to_string(v.integer);
                else if (v.kind == BagKind::Single) text = std::string(trim(line.text.substr(eq + 1)));
                else fail(line.number, "font Size must be a number");
                plat::com::Variant cy;
                if (plat::com::FAILED(plat::com::Variant(text).tryChangeType(plat::com::VT_CY, cy)) || cy.cy().scaled <= 0 ||
                    cy.cy().scaled > 16384LL * 10000) {
                    fail(line.number, "font Size must be a positive number of points up to 16384");
                }
                font.size = cy.cy();
            } else if (lower == "weight") {
                font.weight = static_cast<std::int16_t>(integer(0, 1000));
            } else if (lower == "charset") {
                font.charset = static_cast<std::int16_t>(integer(0, 255));
            } else if (lower == "italic") {
                // Booleans accept -1, 0 or 1, and any nonzero value is true; the writer emits -1
                // and 0.
                font.italic = integer(-1, 1) != 0;
            } else if (lower == "underline") {
                font.underline = integer(-1, 1) != 0;
            } else if (lower == "strikethrough") {
                font.strikethrough = integer(-1, 1) != 0;
            } else {
                fail(line.number, "unknown font attribute \"" + std::string(key) + "\"");
            }
        }
    }

    // Tried in order: quoted string (maybe a binary reference), &H colour, the three special float
    // words, then a plain number.
    BagValue parseValue(std::string_view v, int line) {
        if (v.empty()) fail(line, "missing value after '='");
        if (v.front() == '"') return parseQuoted(v, line);
        if (v.size() >= 2 && v[0] == '&' && (v[1] == 'H' || v[1] == 'h')) {
            // Length 4 to 12 leaves 1 to 9 hex digits between "&H" and the final '&'. from_chars
            // still rejects nine digits that overflow 32 bits.
            if (v.back() != '&' || v.size() < 4 || v.size() > 12) fail(line, "bad colour \"" + std::string(v) + "\": expected &H<hex digits>&");
            std::uint32_t c = 0;
            auto digits = v.substr(2, v.size() - 3);
            auto r = std::from_chars(digits.data(), digits.data() + digits.size(), c, 16);
            if (r.ec != std::errc{} || r.ptr != digits.data() + digits.size()) fail(line, "bad colour \"" + std::string(v) + "\"");
            return BagValue::ofColor(c);
        }
        // Exact spellings only, matching what the writer emits for non-finite Singles.
        if (v == "NaN") return BagValue::ofSingle(std::numeric_limits<float>::quiet_NaN());
        if (v == "Inf") return BagValue::ofSingle(std::numeric_limits<float>::infinity());
        if (v == "-Inf") return BagValue::ofSingle(-std::numeric_limits<float>::infinity());
        // -?digits(.digits)?(E[+-]?digits)?
        std::size_t i = 0;
        // Only a minus sign may lead; "+5" fails at the digit check.
        if (v[i] == '-') ++i;
        const std::size_t intStart = i;
        while (i < v.size() && isDigit(v[i])) ++i;
        bool real = false;
        if (i == intStart) fail(line, "bad value \"" + std::string(v) + "\"");
        if (i < v.size() && v[i] == '.') {
            real = true;
            const std::size_t fracStart = ++i;
            while (i < v.size() && isDigit(v[i])) ++i;
            if (i == fracStart) fail(line, "bad number \"" + std::string(v) + "\"");
        }
        if (i < v.size() && (v[i] == 'E' || v[i] == 'e')) {
            real = true;
            ++i;
            if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
            const std::size_t expStart = i;
            while (i < v.size() && isDigit(v[i])) ++i;
            if (i == expStart) fail(line, "bad number \"" + std::string(v) + "\"");
        }
        // Any leftover character fails. "12px" stops at 'p' and is refused.
        if (i != v.size()) fail(line, "bad value \"" + std::string(v) + "\"");
        // No fraction or exponent means a Long. "2147483648" does not fit in 32 bits, so
        // from_chars reports it out of range.
        if (!real) {
            std::int32_t n = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), n);
            if (r.ec != std::errc{}) fail(line, "number \"" + std::string(v) + "\" is out of range");
            return BagValue::ofLong(n);
        }
        // Straight to float, so the value is rounded once, the way the writer's digits expect.
        float f = 0;
        auto r = std::from_chars(v.data(), v.data() + v.size(), f);
        // An overflowing exponent such as "1E39" fails here rather than becoming infinity.
        // Infinity is written only as "Inf".
        if (r.ec != std::errc{} || !std::isfinite(f)) fail(line, "number \"" + std::string(v) + "\" is out of range");
        return BagValue::ofSingle(f);
    }

    // Starts after the opening quote. A doubled quote stands for one: "a""b" gives a"b.
    BagValue parseQuoted(std::string_view v, int line) {
        std::string text;
        std::size_t i = 1;
        bool closed = false;
        while (i < v.size()) {
            if (v[i] == '"') {
                if (i + 1 < v.size() && v[i + 1] == '"') {
                    text += '"';
                    i += 2;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            text += v[i++];
        }
        if (!closed) fail(line, "string is not closed by a quote");
        // Checked on the decoded text. Such strings must come by binary reference, which
        // parseQuoted never produces inline.
        if (needsFrxString(text)) fail(line, "string holds control characters or is not UTF-8");
        auto rest = v.substr(i);
        if (rest.empty()) return BagValue::ofString(std::move(text));
        if (rest.front() != ':') fail(line, "unexpected text after the string");
        // "name.frx":0010 form. The quoted text is the binary file's name and the part after the
        // colon is a hex offset into it.
        return frxValue(text, rest.substr(1), line);
    }

    BagValue frxValue(const std::string& name, std::string_view offsetText, int line) {
        // Only a bare file name is accepted. readForm resolves it against the form's own folder,
        // so a reference cannot name a file elsewhere.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
            fail(line, "\"" + name + "\" is not a file name beside the form");
        }
        std::uint32_t offset = 0;
        auto r = std::from_chars(offsetText.data(), offsetText.data() + offsetText.size(), offset, 16);
        // 1 to 8 hex digits and nothing after them; the r.ptr test refuses "10zz".
        if (offsetText.empty() || offsetText.size() > 8 || r.ec != std::errc{} || r.ptr != offsetText.data() + offsetText.size()) {
            fail(line, "bad offset \"" + std::string(offsetText) + "\" into \"" + name + "\"");
        }
        // An empty source and a file it cannot supply both end in the same "missing" error.
        const std::vector<std::uint8_t>* bytes = m_frx ? m_frx(name) : nullptr;
        if (!bytes) fail(line, "binary file \"" + name + "\" is missing");
        // Each entry has a 5-byte header: a 4-byte length, then the kind. Requiring size >= 5
        // first keeps size - 5 from wrapping. Example: a 20-byte file with offset 10 passes (10 <=
        // 15); offset 16 fails.
        if (bytes->size() < 5 || offset > bytes->size() - 5) fail(line, "offset " + std::string(offsetText) + " lies past the end of \"" + name + "\"");
        const std::uint32_t length = readU32(*bytes, offset);
        const std::uint8_t kind = (*bytes)[offset + 4];
        // This cannot wrap given the previous check. With a 20-byte file and offset 0, the length
        // may be at most 15.
        if (length > bytes->size() - offset - 5) fail(line, "entry at " + std::string(offsetText) + " of \"" + name + "\" runs past its end");
        const auto* data = bytes->data() + offset + 5;
        switch (kind) {
        case kFrxBlob: return BagValue::ofBlob({data, data + length});
        case kFrxPicture: return BagValue::ofPicture({data, data + length});
        case kFrxString: return BagValue::ofString(std::string(reinterpret_cast<const char*>(data), length));
        default: fail(line, "entry at " + std::string(offsetText) + " of \"" + name + "\" has an unknown kind " + std::to_string(kind));
        }
    }

    // Every name names one control, or one control array whose elements have distinct indexes: the
    // form's enumeration keys objects by name and index, so a clash would make one unreachable.
    void checkNames(const FormObject& root) {
        // `array` records whether the first use of a name carried an Index; later uses must agree
        // with it.
        struct Seen {
            bool array;
            std::set<std::int32_t> indexes;
        };
        // One map serves the whole tree, so names must be distinct across all nesting levels, not
        // just among siblings. Keys are lowercased, so the comparison ignores case.
        std::map<std::string, Seen, std::less<>> seen;
        std::function<void(const FormObject&)> visit = [&](const FormObject& parent) {
            for (const auto& child : parent.children) {
                std::string key;
                for (char c : child.name) key += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                std::int32_t index = -1;
                if (const BagValue* iv = child.find("Index")) {
                    // Index must be a Long from 0 to 32767. A Single 1.0 or a negative value fails
                    // and names the Index line.
                    if (iv->kind != BagKind::Long || iv->integer < 0 || iv->integer > 32767) {
                        fail(child.lineOf("Index"), "Index of \"" + child.name + "\" must be a whole number from 0 to 32767");
                    }
                    index = static_cast<std::int32_t>(iv->integer);
                }
                if (equalsIgnoreCase(child.name, root.name)) fail(child.line, "\"" + child.name + "\" is also the form's name");
                auto [it, fresh] = seen.try_emplace(key, Seen{index >= 0, {}});
                // Example: Text1 without Index, then Text1 with Index=0, fails with the array
                // hint. Two Text1 blocks with Index 0 and 1 pass. Index 0 twice fails at the next
                // check.
                if (!fresh && (!it->second.array || index < 0)) {
                    fail(child.line, "name \"" + child.name + "\" is used twice" + (index >= 0 || it->second.array ? " (an array needs Index on every element)" : ""));
                }
                if (index >= 0 && !it->second.indexes.insert(index).second) {
                    fail(child.line, "\"" + child.name + "(" + std::to_string(index) + ")\" is used twice");
                }
                visit(child);
            }
        };
        visit(root);
    }

    std::string m_file;
    const FrxSource& m_frx;
    std::vector<Line> m_lines;
    std::size_t m_pos = 0;
    int m_lastLine = 0;
};

// ---------------------------------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------------------------------

class Writer {
public:
    Writer(const std::string& frxName, std::vector<std::uint8_t>& frx) : m_frxName(frxName), m_frx(frx) {}

    // Properties are written before children, one block per line pair, so a file written here
    // parses back to the same tree.
    void block(const FormObject& obj, int depth) {
        if (!isProgId(obj.progId) || !isIdentifier(obj.name)) {
            // The same rules the reader applies, so a save never produces a file that will not
            // open.
            throw std::runtime_error("cannot save \"" + obj.progId + " " + obj.name + "\": not a valid identifier and name");
        }
        indent(depth);
        m_out += "Begin " + obj.progId + " " + obj.name + "\n";
        for (const auto& [name, value] : obj.properties) property(name, value, depth + 1);
        for (const auto& child : obj.children) block(child, depth + 1);
        indent(depth);
        m_out += "End\n";
    }

    std::string take() { return std::move(m_out); }
    std::string& out() { return m_out; }

private:
    // Three spaces per level. The reader trims lines, so indentation only helps people reading the
    // file.
    void indent(int depth) { m_out.append(static_cast<std::size_t>(depth) * 3, ' '); }

    void property(const std::string& name, const BagValue& v, int depth) {
        // Refuse now rather than write a file the reader would refuse later.
        if (!isIdentifier(name)) throw std::runtime_error("cannot save a property named \"" + name + "\": not a valid name");
        // All seven font attributes are written every time, so reading back sets each one
        // explicitly instead of relying on defaults.
        if (v.kind == BagKind::Font) {
            indent(depth);
            m_out += "BeginProperty " + name + "\n";
            auto attr = [&](const char* key, const std::string& text) {
                indent(depth + 1);
                m_out += std::string(key) + " = " + text + "\n";
            };
            attr("Name", quote(fontName(v.font.name)));
            // The size stays a currency value, matching the reader's currency conversion of Size.
            attr("Size", plat::com::formatCurrency(v.font.size));
            attr("Weight", std::to_string(v.font.weight));
            attr("Charset", std::to_string(v.font.charset));
            attr("Italic", v.font.italic ? "-1" : "0");
            attr("Underline", v.font.underline ? "-1" : "0");
            attr("Strikethrough", v.font.strikethrough ? "-1" : "0");
            indent(depth);
            m_out += "EndProperty\n";
            return;
        }
        indent(depth);
        m_out += name + " = " + format(v) + "\n";
    }

    std::string format(const BagValue& v) {
        switch (v.kind) {
        case BagKind::Short:
        case BagKind::Long: return std::to_string(v.integer);
        // Bool is written as -1 or 0 and reads back as a Long, not a Bool.
        case BagKind::Bool: return v.integer ? "-1" : "0";
        case BagKind::Color: {
            char buf[16];
            // Uppercase hex without leading zeros; the reader accepts hex digits of either case.
            std::snprintf(buf, sizeof buf, "&H%X&", static_cast<unsigned>(static_cast<std::uint32_t>(v.integer)));
            return buf;
        }
        case BagKind::Single: {
            if (std::isnan(v.single)) return "NaN";
            if (std::isinf(v.single)) return v.single > 0 ? "Inf" : "-Inf";
            std::string s = plat::com::formatDouble(v.single, 9);
            // Keep it a fraction so it reads back as the same kind.
            if (s.find_first_of(".E") == std::string::npos) s += ".0";
            return s;
        }
        case BagKind::String:
            // Strings the reader would refuse between quotes go to the binary file as kind-3
            // entries.
            if (needsFrxString(v.text)) return reference(kFrxString, {reinterpret_cast<const std::uint8_t*>(v.text.data()), v.text.size()});
            return quote(v.text);
        case BagKind::Blob: return reference(kFrxBlob, v.bytes);
        case BagKind::Picture: return reference(kFrxPicture, v.bytes);
        case BagKind::Font: break;
        }
        // Not reached for fonts, because property() writes them as a block before calling format.
        return "0";
    }

    // Font names are plain text on one line; anything else is not the name of an installed font.
    static std::string fontName(const std::string& name) {
        std::string out;
        for (char c : name) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x20 && u != 0x7F) out += c;
        }
        // If nothing usable is left, the default font name from FontDesc is written instead.
        return out.empty() || !plat::com::isValidUtf8(out) ? plat::com::FontDesc{}.name : out;
    }

    // Only quotes are doubled. Callers must already have ruled out control characters and line
    // breaks, via needsFrxString or fontName.
    static std::string quote(const std::string& s) {
        std::string q = "\"";
        for (char c : s) {
            if (c == '"') q += '"';
            q += c;
        }
        return q + "\"";
    }

    // Appends an entry (4-byte little-endian length, kind byte, data) to the binary file and
    // returns its reference. Example: the first entry lies at offset 0 and yields "Main.frx":0000.
    std::string reference(std::uint8_t kind, std::span<const std::uint8_t> bytes) {
        // Checked before narrowing to 32 bits, since both the length field and the offset are
        // 32-bit.
        if (bytes.size() > std::numeric_limits<std::uint32_t>::max() || m_frx.size() > std::numeric_limits<std::uint32_t>::max()) {
            throw std::runtime_error("binary value too large for " + m_frxName);
        }
        const auto offset = static_cast<std::uint32_t>(m_frx.size());
        const auto n = static_cast<std::uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i) m_frx.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
        m_frx.push_back(kind);
        m_frx.insert(m_frx.end(), bytes.begin(), bytes.end());
        char buf[16];
        // Padded to at least four hex digits. Larger offsets print more, up to eight, which is
        // within the reader's limit: 70000 becomes ":11170".
        std::snprintf(buf, sizeof buf, ":%04X", offset);
        return quote(m_frxName) + buf;
    }

    const std::string& m_frxName;
    std::vector<std::uint8_t>& m_frx;
    std::string m_out;
};

// Writes a temporary beside the target and renames it over the target, so the target holds either
// its old bytes or all of the new ones.
void writeAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temp = path + ".saving";
    // O_TRUNC empties any existing file with the temporary's name before writing.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(path + ": cannot write: " + std::strerror(errno));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const auto n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // An interrupted write is retried. Short writes continue from `done` until every byte
            // is out.
            if (errno == EINTR) continue;
            const int e = errno;
            ::close(fd);
            ::unlink(temp.c_str());
            throw std::runtime_error(path + ": cannot write: " + std::strerror(e));
        }
        done += static_cast<std::size_t>(n);
    }
    // Syncing before the rename puts the data on disk before the name points to it.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        throw std::runtime_error(path + ": cannot write: " + std::strerror(e));
    }
    // On POSIX, rename replaces an existing target in one step. On failure the temporary is
    // removed and the old target stays.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        throw std::runtime_error(path + ": cannot write: " + std::strerror(e));
    }
}

// Reads a whole file of at most `limit` bytes. It fills `error` and returns false rather than
// throwing, so callers choose how to report.
bool readWholeFile(const std::string& path, std::size_t limit, std::vector<std::uint8_t>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0) {
        error = "cannot tell its size";
        return false;
    }
    // The limit is checked before resizing, so an oversized file allocates nothing.
    if (static_cast<std::uint64_t>(size) > limit) {
        error = "larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    in.seekg(0);
    out.resize(static_cast<std::size_t>(size));
    // An empty file skips the read and yields an empty vector.
    if (size > 0 && !in.read(reinterpret_cast<char*>(out.data()), size)) {
        error = "read failed";
        return false;
    }
    return true;
}

} // namespace

// Case-insensitive, first match. The parser allows each name at most once per block.
const BagValue* FormObject::find(std::string_view n) const {
    for (const auto& [key, value] : properties) {
        if (equalsIgnoreCase(key, n)) return &value;
    }
    return nullptr;
}

int FormObject::lineOf(std::string_view n) const {
    for (std::size_t i = 0; i < properties.size(); ++i) {
        // Objects built without per-property lines (propertyLines shorter) fall back to the
        // block's own Begin line.
        if (equalsIgnoreCase(properties[i].first, n)) return i < propertyLines.size() ? propertyLines[i] : line;
    }
    return line;
}

// Produces "file:line: message", dropping ":line" when line is 0 or less. Example: "Main.frm:12:
// bad value".
FormFileError::FormFileError(std::string file, int line, const std::string& message)
    : std::runtime_error(file + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message),
      m_file(std::move(file)), m_line(line) {}

FormFile parseForm(std::string_view text, const std::string& fileName, const FrxSource& frx) {
    // The Parser keeps views into `text` and a reference to `frx`. Both outlive it, since the
    // temporary dies at the end of this statement.
    return Parser(text, fileName, frx).parse();
}

FormFile readForm(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!readWholeFile(path, kMaxFormText, bytes, error)) throw FormFileError(path, 0, "cannot read: " + error);
    // Binary references are resolved against this folder.
    const auto dir = std::filesystem::path(path).parent_path();
    std::map<std::string, std::unique_ptr<std::vector<std::uint8_t>>> cache;
    std::string frxError;
    FrxSource frx = [&](const std::string& name) -> const std::vector<std::uint8_t>* {
        // cache[name] creates an empty slot. A failed read leaves it empty, so a later lookup
        // tries again. A successful read is kept, so every reference to one file reads it once.
        auto& slot = cache[name];
        if (!slot) {
            auto data = std::make_unique<std::vector<std::uint8_t>>();
            std::string e;
            if (!readWholeFile((dir / name).string(), kMaxFrxSize, *data, e)) return nullptr;
            slot = std::move(data);
        }
        return slot.get();
    };
    // The bytes are viewed as text without copying; `bytes` lives until parseForm returns.
    return parseForm({reinterpret_cast<const char*>(bytes.data()), bytes.size()}, path, frx);
}

std::string formatForm(const FormFile& form, const std::string& frxName, std::vector<std::uint8_t>& frxBytes) {
    Writer w(frxName, frxBytes);
    // The VERSION line comes first, as Parser::parse requires.
    w.out() = "VERSION " + form.version + "\n";
    w.block(form.root, 0);
    return w.take();
}

void writeForm(const FormFile& form, const std::string& path) {
    // Example: "forms/Main.frm" gives "forms/Main.frx".
    const std::string frxPath = siblingPath(path, ".frx");
    std::vector<std::uint8_t> frx;
    // Only the file name is passed, matching the reader's rule that a reference names a bare file
    // beside the form.
    const std::string text = formatForm(form, std::filesystem::path(frxPath).filename().string(), frx);
    // The binary file goes first: the text refers to it, so the text must never be newer than it.
    if (!frx.empty()) writeAtomically(frxPath, frx);
    // The text is written last and only once the binary file is in place; an empty binary table
    // writes no binary file.
    writeAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::string siblingPath(const std::string& formPath, std::string_view extension) {
    std::filesystem::path p(formPath);
    // replace_extension swaps the last extension, or appends one when there is none: "Main" gives
    // "Main.frx".
    p.replace_extension(extension);
    return p.string();
}

} // namespace host
