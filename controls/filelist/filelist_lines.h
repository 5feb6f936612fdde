#pragma once
// The file list's text work, free of windows so tests can drive it over tables: entry names split into
// columns, the six-column lines, the attribute string, the display filter, the sort keys and the
// tab-stop arithmetic. Every line the control makes comes from here.

#include <clocale>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <locale.h>

namespace kvfilelist {

// One enumerated directory entry.
struct Entry {
    unsigned attrib = 0; // the classic bits (_A_RDONLY 0x01 … _A_ARCH 0x20)
    std::int64_t writeTime = 0;
    std::int64_t size = 0;
    std::string name;
};

// The attribute filters of the control.
struct Filters {
    bool normal = true, hidden = true, system = true, readOnly = true, archive = true;
};

// "a", "d", "s", "h", "r" for the bits the entry has, padded with "-" to six characters.
std::string attributeString(unsigned attrib);

// The name as the columns show it: trailing blanks removed; tabs, newlines and carriage returns
// (legal in Linux names, but column separators here) shown as "?".
std::string displayName(std::string_view name);

// Name and extension columns: split at the last "." that is not the first character.
struct NameParts {
    std::string name, ext;
};
NameParts splitName(std::string_view displayName);

// Formats the date ("%x") and time ("%I:%M.%S %p") columns through a locale object of its own, so the
// process's global locale (numbers in form files) is never touched. LC_TIME comes from the environment.
class DateFormat {
public:
    DateFormat();
    ~DateFormat();
    DateFormat(const DateFormat&) = delete;
    DateFormat& operator=(const DateFormat&) = delete;
    // Empty when the time cannot be converted.
    std::string date(std::int64_t t) const;
    std::string time(std::int64_t t) const;

private:
    std::string format(std::int64_t t, const char* fmt) const;
    locale_t m_locale = nullptr;
};

// The line of a directory (not ".") or file entry; `nameColumn` receives the name column's text.
std::string composeLine(const Entry& e, const DateFormat& dates, std::string* nameColumn = nullptr);
// "[-C-]" followed by five tabs.
std::string driveLine(char letter);

// Whether a file entry (never a directory) is shown under the filters.
bool passesDisplayFilter(unsigned attrib, const Filters& f);
// Whether the second collection pass takes a non-directory entry.
bool collected(unsigned attrib, bool normal);

// The 40-character sort key of an entry for `Sorted` 1 to 6 (characters not filled are 0).
std::string sortKey(const Entry& e, int sorted);
// Orders entries (pointers into a table) by key for `Sorted` 1 to 6, characters compared as signed
// bytes; equal keys go by the whole name, then by table position, so the order is always the same.
// `Sorted` 0 leaves the enumeration order.
void sortEntries(std::vector<const Entry*>& entries, int sorted);

// Tab stops from column widths in characters: `measure(i)` is the pixel width of column i. Returns the
// stops in dialog template units (for the list box) and fills `pixels` with their pixel positions.
std::vector<int> tabStops(int columns, const std::function<int(int)>& measure, int baseUnitX, std::vector<int>& pixels);

// The file-column getters on a whole line.
std::string column(std::string_view line, int index);
std::string withoutBlanks(std::string_view s);
std::string fileNameOf(std::string_view line);
std::string primaryFileNameOf(std::string_view line);
std::string fileExtensionOf(std::string_view line);

} // namespace kvfilelist
