// The file list's text work: columns, lines, filters, keys and tab stops.

#include "controls/filelist/filelist_lines.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace kvfilelist {

namespace {

// Attribute bits tested by attributeString, the filters and composeLine; kVolume is checked only
// in the archive branch of passesDisplayFilter.
constexpr unsigned kReadOnly = 0x01, kHidden = 0x02, kSystem = 0x04, kVolume = 0x08, kDirectory = 0x10, kArchive = 0x20;
// Every sort key is padded or cut to exactly kKeyLength bytes; the name part takes at most
// kKeyNameLength bytes, except in the extension sort.
constexpr std::size_t kKeyLength = 40;
constexpr std::size_t kKeyNameLength = 13;

// Keys and names compare as signed bytes: upper case before lower case, bytes above 127 first.
int compareSigned(std::string_view a, std::string_view b)
{
    // The common prefix is compared byte by byte; when it matches, the shorter string sorts first,
    // so "AB" comes before "ABC".
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The cast to signed char makes bytes above 127 negative, which puts them ahead of every
        // ASCII byte.
        const auto x = static_cast<signed char>(a[i]);
        const auto y = static_cast<signed char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

std::string rightAligned(std::int64_t v, int width)
{
    char buf[32];
    // Pads with leading spaces to the given width, so non-negative values of the same width
    // compare as text in numeric order, e.g. 42 at width 5 gives "   42".
    std::snprintf(buf, sizeof buf, "%*lld", width, static_cast<long long>(v));
    return buf;
}

} // namespace

std::string attributeString(unsigned attrib)
{
    std::string s;
    // Letters are appended in the order a, d, s, h, r and then padded with '-' to six, so a
    // read-only archive file gives "ar----"; a letter's position depends on which others are set.
    if (attrib & kArchive) s += 'a';
    if (attrib & kDirectory) s += 'd';
    if (attrib & kSystem) s += 's';
    if (attrib & kHidden) s += 'h';
    if (attrib & kReadOnly) s += 'r';
    s.resize(6, '-');
    return s;
}

std::string displayName(std::string_view name)
{
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    std::string s(name);
    for (char& c : s) {
        if (c == '\t' || c == '\n' || c == '\r') c = '?';
    }
    return s;
}

NameParts splitName(std::string_view name)
{
    // Splits at the last dot; a dot at position 0 means no extension, so ".profile" stays whole,
    // while "a.tar.gz" gives "a.tar" and "gz".
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {std::string(name), {}};
    return {std::string(name.substr(0, dot)), std::string(name.substr(dot + 1))};
}

// ---------------------------------------------------------------------------------------------------
// Dates
// ---------------------------------------------------------------------------------------------------

DateFormat::DateFormat()
{
    // The environment's time locale is used, with the C locale when that cannot be created; the
    // destructor frees whichever was made.
    m_locale = newlocale(LC_TIME_MASK, "", nullptr);
    if (!m_locale) m_locale = newlocale(LC_TIME_MASK, "C", nullptr);
}

DateFormat::~DateFormat()
{
    if (m_locale) freelocale(m_locale);
}

std::string DateFormat::format(std::int64_t t, const char* fmt) const
{
    const auto tt = static_cast<std::time_t>(t);
    std::tm tm{};
    // A time that localtime_r cannot convert, or a missing locale, gives an empty column.
    if (!localtime_r(&tt, &tm) || !m_locale) return {};
    // strftime_l returns 0 when the text does not fit, so a date longer than 24 characters comes
    // back empty.
    char buf[25]; // the column holds at most 24 characters
    const std::size_t n = strftime_l(buf, sizeof buf, fmt, &tm, m_locale);
    return std::string(buf, n);
}

std::string DateFormat::date(std::int64_t t) const { return format(t, "%x"); }
// A 12-hour clock with a dot before the seconds: 14:05:09 becomes "02:05.09" followed by the
// locale's AM/PM marker.
std::string DateFormat::time(std::int64_t t) const { return format(t, "%I:%M.%S %p"); }

// ---------------------------------------------------------------------------------------------------
// Lines
// ---------------------------------------------------------------------------------------------------

std::string composeLine(const Entry& e, const DateFormat& dates, std::string* nameColumn)
{
    const bool directory = (e.attrib & kDirectory) != 0;
    const std::string shown = displayName(e.name);
    // ".." is kept whole, because splitName would split it at its last dot into "." and an empty
    // extension.
    NameParts parts = shown == ".." ? NameParts{"..", {}} : splitName(shown);
    std::string line;
    line.reserve(shown.size() + 48);
    // Directory names are bracketed across both columns: "[src]\t" with no extension, "[lib\told]"
    // with one.
    if (directory) {
        line += '[';
        line += parts.name;
        if (parts.ext.empty()) {
            line += "]\t";
        } else {
            line += '\t';
            line += parts.ext;
            line += ']';
        }
    } else {
        line += parts.name;
        line += '\t';
        line += parts.ext;
    }
    // The caller gets the text before the first tab, e.g. "[lib" for a directory with an extension
    // and "[src]" without.
    if (nameColumn) *nameColumn = line.substr(0, line.find('\t'));
    line += '\t';
    line += dates.date(e.writeTime);
    line += '\t';
    line += dates.time(e.writeTime);
    line += '\t';
    // Directories show "-----" in the size column instead of a number.
    line += directory ? std::string("-----") : std::to_string(e.size);
    line += '\t';
    line += attributeString(e.attrib);
    return line;
}

std::string driveLine(char letter)
{
    std::string s = "[-";
    // A lower-case letter is upper-cased, so 'c' gives "[-C-]", followed by five tabs so the line
    // has as many columns as a file line.
    s += static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
    s += "-]\t\t\t\t\t";
    return s;
}

// ---------------------------------------------------------------------------------------------------
// Filters
// ---------------------------------------------------------------------------------------------------

bool passesDisplayFilter(unsigned attrib, const Filters& f)
{
    // Directories never pass this filter; it applies only to files.
    if (attrib & kDirectory) return false;
    const auto value = static_cast<std::int16_t>(attrib);
    // Normal admits values that read as 0 or lie outside 1..63 when taken as a signed 16-bit
    // number.
    if (f.normal && (value == 0 || value >= 64 || value < 0)) return true;
    // One enabled read-only, hidden or system bit admits the file whatever its other bits are.
    if ((f.readOnly && (attrib & kReadOnly)) || (f.hidden && (attrib & kHidden)) || (f.system && (attrib & kSystem))) return true;
    // An archive file passes only if each other bit it has is also enabled and it is not a volume
    // entry; for example, archive plus hidden is rejected while Hidden is off.
    if (f.archive && (attrib & kArchive)) {
        if (attrib & kVolume) return false;
        if ((attrib & kHidden) && !f.hidden) return false;
        if ((attrib & kReadOnly) && !f.readOnly) return false;
        if ((attrib & kSystem) && !f.system) return false;
        return true;
    }
    return false;
}

bool collected(unsigned attrib, bool normal)
{
    if (attrib & kDirectory) return false;
    // A file with no attributes is collected only when normal is set; any of the four other bits
    // collects it regardless.
    if (attrib == 0) return normal;
    return (attrib & (kArchive | kHidden | kReadOnly | kSystem)) != 0;
}

// ---------------------------------------------------------------------------------------------------
// Sort keys
// ---------------------------------------------------------------------------------------------------

std::string sortKey(const Entry& e, int sorted)
{
    const std::string_view name13 = std::string_view(e.name).substr(0, kKeyNameLength);
    std::string key;
    switch (sorted) {
    // Extension sort: "." plus up to three characters, zero-padded to 4, then the name up to its
    // first dot, e.g. "report.final.txt" gives ".txt" then "report"; a name without a dot
    // contributes up to 36 characters.
    case 3: {
        // The extension comes from the whole name's last dot (a 13-character window would take it
        // from the middle of a long name); the name part is what precedes the first dot.
        const auto last = e.name.rfind('.');
        if (last != std::string::npos) key = e.name.substr(last, 4);
        key.resize(4, '\0');
        key += e.name.substr(0, std::min(e.name.find('.'), kKeyLength - 4));
        break;
    }
    case 4: {
        // The modification time is written twice in 12-wide fields, 24 bytes in all, before the
        // name.
        const std::string t = rightAligned(e.writeTime, 12);
        key = t + t;
        key += name13;
        break;
    }
    case 5:
        key = rightAligned(e.size, 19);
        key += name13;
        break;
    case 6:
        // The attribute string sorts by its letter layout; '-' is below every letter, so "a-----"
        // precedes "ar----".
        key = attributeString(e.attrib);
        key += name13;
        break;
    default: key = name13; break;
    }
    // Pads with NUL bytes or truncates to 40; entries whose keys match after this fall to the
    // full-name comparison in sortEntries.
    key.resize(kKeyLength, '\0');
    return key;
}

void sortEntries(std::vector<const Entry*>& entries, int sorted)
{
    // Values 0 and outside 1..6 leave the order unchanged; 1 and 2 both use the plain name key.
    if (sorted <= 0 || sorted > 6 || entries.size() < 2) return;
    struct Keyed {
        std::string key;
        const Entry* entry;
        std::size_t position;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) keyed.push_back({sortKey(*entries[i], sorted), entries[i], i});
    // Ties on the key are broken by the full name and then by the original position, so equal
    // entries keep their input order.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (const int c = compareSigned(a.key, b.key)) return c < 0;
        if (const int c = compareSigned(a.entry->name, b.entry->name)) return c < 0;
        return a.position < b.position;
    });
    for (std::size_t i = 0; i < keyed.size(); ++i) entries[i] = keyed[i].entry;
}

// ---------------------------------------------------------------------------------------------------
// Tab stops
// ---------------------------------------------------------------------------------------------------

std::vector<int> tabStops(int columns, const std::function<int(int)>& measure, int baseUnitX, std::vector<int>& pixels)
{
    // Each stop is the running width total converted to dialog units: pixels divided by the base
    // unit, truncated, times 4. Widths 50 and 30 with base 8 give 24 and 40, i.e. 48 and 80
    // pixels.
    std::vector<int> stops(static_cast<std::size_t>(columns));
    pixels.assign(static_cast<std::size_t>(columns), 0);
    // A base unit of zero or less is treated as 1 so the division cannot fail.
    if (baseUnitX <= 0) baseUnitX = 1;
    long long sum = 0;
    for (int i = 0; i < columns; ++i) {
        sum += measure(i);
        const auto stop = static_cast<int>((sum / baseUnitX) * 4);
        stops[static_cast<std::size_t>(i)] = stop;
        pixels[static_cast<std::size_t>(i)] = baseUnitX * stop / 4;
    }
    return stops;
}

// ---------------------------------------------------------------------------------------------------
// Column getters
// ---------------------------------------------------------------------------------------------------

std::string column(std::string_view line, int index)
{
    // Skips index tabs; a line with fewer columns gives an empty string, and the last column runs
    // to the end of the line.
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const auto tab = line.find('\t', start);
        if (tab == std::string_view::npos) return {};
        start = tab + 1;
    }
    const auto end = line.find('\t', start);
    return std::string(line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string withoutBlanks(std::string_view s)
{
    std::string out;
    for (char c : s) {
        // Only spaces are removed; tabs and other blanks stay.
        if (c != ' ') out += c;
    }
    return out;
}

namespace {

bool bracketed(std::string_view name) { return !name.empty() && name.front() == '['; }

std::string_view stripBrackets(std::string_view s)
{
    if (!s.empty() && s.front() == '[') s.remove_prefix(1);
    if (!s.empty() && s.back() == ']') s.remove_suffix(1);
    return s;
}

} // namespace

std::string fileNameOf(std::string_view line)
{
    const std::string name = column(line, 0);
    const std::string ext = column(line, 1);
    // Files always get a dot, so "README" with no extension gives "README."; directories are
    // rebuilt, "[lib" and "old]" giving "[lib.old]" and "[src]" staying "[src]".
    if (!bracketed(name)) return name + "." + ext;
    std::string whole = "[";
    whole += stripBrackets(name);
    if (const std::string_view e = stripBrackets(ext); !e.empty()) {
        whole += '.';
        whole += e;
    }
    whole += ']';
    return whole;
}

std::string primaryFileNameOf(std::string_view line)
{
    std::string name = column(line, 0);
    // A directory name cut at its extension tab, such as "[lib", gets its closing bracket back.
    if (bracketed(name) && name.back() != ']') name += ']';
    return name;
}

std::string fileExtensionOf(std::string_view line)
{
    const std::string name = column(line, 0);
    std::string ext = column(line, 1);
    // Extensions are cut to three characters; a directory's is re-bracketed, so "[lib\told]" gives
    // "[old]" and "[src]" gives "[]".
    if (!bracketed(name)) return ext.substr(0, 3);
    return "[" + std::string(stripBrackets(ext)).substr(0, 3) + "]";
}

} // namespace kvfilelist
