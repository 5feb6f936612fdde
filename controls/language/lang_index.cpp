// String index scanning, index files and string text.

#include "controls/language/lang_index.h"

#include <algorithm>

namespace zblang {

namespace {

// Upper-cases ASCII letters only; bytes of 0x80 and above pass unchanged, so Windows-1252 letters
// must match exactly.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::size_t lineEnd(std::string_view bytes, std::size_t from)
{
    const std::size_t end = bytes.find_first_of("\r\n", from);
    return end == std::string_view::npos ? bytes.size() : end;
}

// A CR LF pair counts as one break, while a lone CR or LF each end a line, so "\r\r" leaves an
// empty line between them.
std::size_t nextLine(std::string_view bytes, std::size_t end)
{
    if (end >= bytes.size()) return bytes.size();
    if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') return end + 2;
    return end + 1;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to)
{
    std::size_t at = 0;
    // Searching again after the inserted text keeps a replacement from being matched again, so
    // "||" put in for "\\\\" is not touched by a later search for "\\\\".
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

} // namespace

// Case-insensitive substring test: "IDS_EN" is found in "ids_en+3 \"Hi\"". An empty key matches
// every line.
bool containsKey(std::string_view line, std::string_view key)
{
    if (key.empty()) return true;
    if (line.size() < key.size()) return false;
    const char first = fold(key[0]);
    for (std::size_t i = 0; i + key.size() <= line.size(); ++i) {
        if (fold(line[i]) != first) continue;
        std::size_t k = 1;
        while (k < key.size() && fold(line[i + k]) == fold(key[k])) ++k;
        if (k == key.size()) return true;
    }
    return false;
}

// Reads the stamp from the first line that contains FILEVERSION in any case. It keeps what follows
// the line's first comma, dropping spaces and BEL characters, so "FILEVERSION 1, 2,3,4" gives
// "2,3,4". A line with no comma, or no such line, gives an empty stamp.
std::string versionStamp(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = lineEnd(bytes, pos);
        const std::string_view line = bytes.substr(pos, end - pos);
        if (containsKey(line, "FILEVERSION")) {
            std::string stamp;
            const std::size_t comma = line.find(',');
            if (comma == std::string_view::npos) return stamp;
            for (const char c : line.substr(comma + 1))
                if (c != ' ' && c != '\a') stamp.push_back(c);
            return stamp;
        }
        pos = nextLine(bytes, end);
    }
    return {};
}

std::string_view lineAt(std::string_view bytes, std::size_t offset)
{
    if (offset >= bytes.size()) return {};
    return bytes.substr(offset, lineEnd(bytes, offset) - offset);
}

// Only the text before the first quote is read, so a '+' inside the string is never taken. For
// `IDS_EN+ 12 "Hi"` the result is 12. With no '+' the result is 0, and with no digits or a number
// above kMaxNumber it is -1.
long entryNumber(std::string_view line)
{
    const std::size_t quote = line.find('"');
    const std::string_view head = line.substr(0, quote);
    const std::size_t plus = head.find('+');
    if (plus == std::string_view::npos) return 0;
    std::size_t i = plus + 1;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
    long n = 0;
    std::size_t digits = 0;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i, ++digits) {
        n = n * 10 + (head[i] - '0');
        if (n > static_cast<long>(kMaxNumber)) return -1;
    }
    return digits == 0 ? -1 : n;
}

Index scan(std::string_view bytes, std::string_view key)
{
    Index index;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t end = lineEnd(bytes, pos);
        const std::string_view line = bytes.substr(pos, end - pos);
        if (containsKey(line, key)) {
            const long number = entryNumber(line);
            if (number >= 0) {
                const auto n = static_cast<std::size_t>(number);
                // Grows the index to the multiple of 256 that holds n + 3, capped at kMaxEntries.
                // For n = 300 this is (303 + 255) / 256 * 256 = 512 entries. When a number appears
                // on several lines, the last line wins.
                if (index.size() < n + 3) index.resize(std::min((n + 3 + 255) / 256 * 256, kMaxEntries), 0);
                index[n] = static_cast<std::uint32_t>(pos);
            }
        }
        pos = nextLine(bytes, end);
    }
    return index;
}

std::string indexFileBytes(std::string_view stamp, const Index& index)
{
    // Layout: the stamp padded with NULs to kStampField bytes and cut to kStampMax, then each
    // offset as four little-endian bytes.
    std::string out(kStampField, '\0');
    std::copy_n(stamp.begin(), std::min(stamp.size(), kStampMax), out.begin());
    out.reserve(kStampField + 4 * index.size());
    for (const std::uint32_t v : index) {
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
    }
    return out;
}

IndexFileResult readIndexFile(std::string_view bytes, std::string_view stamp, std::size_t fileSize, Index& out)
{
    // The size must be the stamp field plus whole 4-byte entries, and at most kMaxEntries of them.
    if (bytes.size() < kStampField || (bytes.size() - kStampField) % 4 != 0) return IndexFileResult::Malformed;
    const std::size_t n = (bytes.size() - kStampField) / 4;
    if (n > kMaxEntries) return IndexFileResult::Malformed;
    const std::string_view field = bytes.substr(0, kStampField);
    const std::string_view stored = field.substr(0, std::min(field.find('\0'), kStampField));
    // A stamp the field cannot hold whole was stored cut: it never proves the file unchanged.
    if (stamp.size() > kStampMax || stored != stamp) return IndexFileResult::StampDiffers;
    Index index(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t v = 0;
        // Rebuilds the little-endian value: bytes 10 00 00 00 give 16.
        for (int b = 3; b >= 0; --b) v = (v << 8) | static_cast<unsigned char>(bytes[kStampField + 4 * i + static_cast<std::size_t>(b)]);
        // A nonzero offset must fall inside the language file; zero marks a number with no string.
        if (v >= fileSize && v != 0) return IndexFileResult::Malformed;
        index[i] = v;
    }
    out = std::move(index);
    return IndexFileResult::Ok;
}

bool entryHolds(std::string_view bytes, std::size_t offset, std::string_view key, std::uint32_t number)
{
    if (offset >= bytes.size()) return false;
    // The offset must start a line and that line must still carry the key and this number, so an
    // index taken from an index file that no longer fits the edited file is caught here.
    if (offset > 0 && bytes[offset - 1] != '\n' && bytes[offset - 1] != '\r') return false;
    const std::string_view line = lineAt(bytes, offset);
    return containsKey(line, key) && entryNumber(line) == static_cast<long>(number);
}

std::string_view quotedText(std::string_view line)
{
    const std::size_t first = line.find('"');
    const std::size_t last = line.rfind('"');
    // Inner quotes are kept: for `A+1 "say "hi""` the text is `say "hi"`. A single quote gives an
    // empty result.
    if (first == std::string_view::npos || last == first) return {};
    return line.substr(first + 1, last - first - 1);
}

std::string decodeEscapes(std::string text)
{
    // "\\\\" is parked as "||" first, so its second backslash cannot join a following r, n or t.
    // That way "\\\\n" ends as a backslash and n.
    replaceAll(text, "\\\\", "||");
    replaceAll(text, "\\r", "\r");
    replaceAll(text, "\\n", "\n");
    replaceAll(text, "\\t", "\t");
    replaceAll(text, "||", "\\");
    return text;
}

} // namespace zblang
