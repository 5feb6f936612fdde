// The file list's text work: columns, lines, filters, keys, getters and tab stops.

#include <gtest/gtest.h>

#include "controls/filelist/filelist_lines.h"

#include <cstdlib>

using namespace kvfilelist;

namespace {

// Single-bit attribute flags for building Entry values; attributeString renders A, D, S, H and R
// as the letters a, d, s, h and r, in that order. The bit 0x40 used further down has no name here.
constexpr unsigned R = 0x01, H = 0x02, S = 0x04, V = 0x08, D = 0x10, A = 0x20;

// The entries vector is a by-value copy that lives until the function returns, so the pointers
// taken into it stay valid while sortEntries reorders them. Only the pointers move, never the
// Entry objects, and the names come back in the order the given sort mode picked.
std::vector<std::string> order(std::vector<Entry> entries, int sorted)
{
    std::vector<const Entry*> p;
    for (const auto& e : entries) p.push_back(&e);
    sortEntries(p, sorted);
    std::vector<std::string> names;
    for (const Entry* e : p) names.push_back(e->name);
    return names;
}

} // namespace

TEST(FileListLines, NamesSplitAtTheLastDotThatIsNotTheFirst)
{
    struct Case {
        const char* name;
        const char* base;
        const char* ext;
    } cases[] = {
        {"a.txt", "a", "txt"},       {"readme", "readme", ""},       {".profile", ".profile", ""},
        {"archive.tar.gz", "archive.tar", "gz"}, {"trail.", "trail", ""}, {"x.longext", "x", "longext"},
    };
    // Each name splits at its last dot unless that dot is the first character, so ".profile" has
    // no extension and "archive.tar.gz" keeps "archive.tar". A dot at the end, as in "trail.",
    // gives an empty extension.
    for (const auto& c : cases) {
        const NameParts p = splitName(c.name);
        EXPECT_EQ(p.name, c.base) << c.name;
        EXPECT_EQ(p.ext, c.ext) << c.name;
    }
    // Tab and newline become '?' and the trailing blanks are dropped.
    EXPECT_EQ(displayName("tab\there\nnl  "), "tab?here?nl");
}

TEST(FileListLines, LinesOfFilesDirectoriesAndDrives)
{
    // With TZ fixed to UTC and no locale overrides for time, 1709647629 always formats as 03/05/24
    // and 02:07.09 PM.
    setenv("TZ", "UTC", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_TIME");
    DateFormat dates;
    // 2024-03-05 14:07:09 UTC.
    const std::int64_t t = 1709647629;
    // nameColumn is what composeLine writes through its out-parameter: the text of the first
    // column. A directory's brackets wrap the split name, so "my.dir" becomes "[my" and "dir]". A
    // directory's size column reads "-----".
    struct Case {
        Entry entry;
        const char* line;
        const char* nameColumn;
    } cases[] = {
        {{A, t, 42, "a.txt"}, "a\ttxt\t03/05/24\t02:07.09 PM\t42\ta-----", "a"},
        {{A | R, t, 0, "readme"}, "readme\t\t03/05/24\t02:07.09 PM\t0\tar----", "readme"},
        {{D, t, 0, "src"}, "[src]\t\t03/05/24\t02:07.09 PM\t-----\td-----", "[src]"},
        {{D, t, 0, "my.dir"}, "[my\tdir]\t03/05/24\t02:07.09 PM\t-----\td-----", "[my"},
        {{D, t, 0, ".."}, "[..]\t\t03/05/24\t02:07.09 PM\t-----\td-----", "[..]"},
        {{A | H, t, 7, "bad\tname.txt"}, "bad?name\ttxt\t03/05/24\t02:07.09 PM\t7\tah----", "bad?name"},
        {{S, t, 0, "fifo"}, "fifo\t\t03/05/24\t02:07.09 PM\t0\ts-----", "fifo"},
    };
    for (const auto& c : cases) {
        std::string nameColumn;
        EXPECT_EQ(composeLine(c.entry, dates, &nameColumn), c.line) << c.entry.name;
        EXPECT_EQ(nameColumn, c.nameColumn) << c.entry.name;
    }
    // The drive letter is shown upper case between "[-" and "-]", followed by five empty columns.
    EXPECT_EQ(driveLine('c'), "[-C-]\t\t\t\t\t");
    EXPECT_EQ(attributeString(A | D | S | H | R), "adshr-");
}

TEST(FileListLines, DisplayFilterAndCollection)
{
    struct Case {
        unsigned attrib;
        Filters filters;
        bool shown;
    } cases[] = {
        {0, {}, true},
        {0, {.normal = false}, false},
        {A, {}, true},
        {A, {.archive = false}, false},
        {A | H, {.hidden = false}, false},               // archived but hidden, hidden files off
        {A | R, {.readOnly = false}, false},
        {A | S, {.system = false}, false},
        {H, {.normal = false, .hidden = true, .system = false, .readOnly = false, .archive = false}, true},
        {A | V, {.normal = false}, false},               // a volume label never passes as archived
        {0x40, {.normal = true, .hidden = false, .system = false, .readOnly = false, .archive = false}, true},
        {D, {}, false},                                  // directories never pass
    };
    // The case with only 0x40 set is shown while normal files are on, even with every other filter
    // off.
    for (const auto& c : cases) EXPECT_EQ(passesDisplayFilter(c.attrib, c.filters), c.shown) << std::hex << c.attrib;
    // The second argument lets an attribute of 0 through only when it is true. An S entry is
    // collected even when it is false, and D | A is refused even when it is true.
    EXPECT_TRUE(collected(0, true));
    EXPECT_FALSE(collected(0, false));
    EXPECT_TRUE(collected(S, false));
    EXPECT_FALSE(collected(D | A, true));
}

TEST(FileListLines, SortOrders)
{
    const std::vector<Entry> names{{A, 0, 0, "a.txt"}, {A, 0, 0, "B.TXT"}, {A, 0, 0, "b"}, {A, 0, 0, ".profile"}};
    // Mode 0 keeps the order in which the entries were given.
    EXPECT_EQ(order(names, 0), (std::vector<std::string>{"a.txt", "B.TXT", "b", ".profile"}));
    // Mode 2 compares names byte by byte, so '.' sorts before 'B' and 'B' before 'a'.
    EXPECT_EQ(order(names, 2), (std::vector<std::string>{".profile", "B.TXT", "a.txt", "b"}));
    // By extension, names without one first; a leading dot counts here (".pro"), and upper case
    // sorts before lower case.
    EXPECT_EQ(order(names, 3), (std::vector<std::string>{"b", "B.TXT", ".profile", "a.txt"}));

    const std::vector<Entry> sizes{{A, 0, 10, "ten"}, {A, 0, 9, "nine"}, {A, 0, 100, "hundred"}, {A, 0, 9, "also9"}};
    // Mode 5 sorts by size ascending. The two size-9 entries tie and fall back to the name, so
    // "also9" comes before "nine".
    EXPECT_EQ(order(sizes, 5), (std::vector<std::string>{"also9", "nine", "ten", "hundred"}));

    const std::vector<Entry> times{{A, 200, 0, "late"}, {A, 30, 0, "early"}, {A, 1000, 0, "latest"}};
    EXPECT_EQ(order(times, 4), (std::vector<std::string>{"early", "late", "latest"}));

    const std::vector<Entry> attrs{{A | R, 0, 0, "ro"}, {A, 0, 0, "plain"}, {A | H, 0, 0, "hid"}};
    // Mode 6 sorts by attributes: the entry with only A comes first, then the one with H, then the
    // one with R.
    EXPECT_EQ(order(attrs, 6), (std::vector<std::string>{"plain", "hid", "ro"}));
}

TEST(FileListLines, LongNamesTieOnTheWholeName)
{
    // The first 13 characters tie; the whole name decides, and the extension is the whole name's.
    const std::vector<Entry> reports{{A, 5, 5, "report-2024-12.txt"}, {A, 5, 5, "report-2024-01.txt"}};
    // Time and size are equal for both entries, and the first 13 characters are the same, so in
    // modes 2, 4, 5 and 6 only the rest of the name separates them ("01" before "12").
    for (int sorted : {2, 4, 5, 6}) {
        EXPECT_EQ(order(reports, sorted), (std::vector<std::string>{"report-2024-01.txt", "report-2024-12.txt"})) << sorted;
    }
    const std::vector<Entry> exts{{A, 0, 0, "a-very-long-name.zip"}, {A, 0, 0, "a-very-long-name.abc"}};
    EXPECT_EQ(order(exts, 3), (std::vector<std::string>{"a-very-long-name.abc", "a-very-long-name.zip"}));
    // Keys compare as signed bytes: a byte above 127 sorts first.
    const std::vector<Entry> bytes{{A, 0, 0, "z"}, {A, 0, 0, "\xc3\xa9t\xc3\xa9"}};
    // 0xC3 read as a signed char is negative, so it sorts ahead of 'z'.
    EXPECT_EQ(order(bytes, 2).front(), "\xc3\xa9t\xc3\xa9");
}

TEST(FileListLines, ColumnGetters)
{
    // fileNameOf rejoins the first two columns with a dot, adding the dot even when the extension
    // is empty, as in "readme.". Inside brackets it moves the bracket, so "[my" and "dir]" give
    // "[my.dir]", "[my]" and "[dir]". The extension getter keeps three characters ("lon"), and a
    // line with no tab is all name.
    struct Case {
        const char* line;
        const char* fileName;
        const char* primary;
        const char* ext;
    } cases[] = {
        {"a\ttxt\td\tt\t1\ta-----", "a.txt", "a", "txt"},
        {"readme\t\td\tt\t1\ta-----", "readme.", "readme", ""},
        {"[src]\t\td\tt\t-----\td-----", "[src]", "[src]", "[]"},
        {"[my\tdir]\td\tt\t-----\td-----", "[my.dir]", "[my]", "[dir]"},
        {"[-C-]\t\t\t\t\t", "[-C-]", "[-C-]", "[]"},
        {"x\tlongext\t", "x.longext", "x", "lon"},
        {"no tabs at all", "no tabs at all.", "no tabs at all", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileNameOf(c.line), c.fileName) << c.line;
        EXPECT_EQ(primaryFileNameOf(c.line), c.primary) << c.line;
        EXPECT_EQ(fileExtensionOf(c.line), c.ext) << c.line;
    }
    // column counts from zero, so index 2 is " 1 2 ", and withoutBlanks strips its spaces. An
    // index past the last column gives an empty string.
    EXPECT_EQ(withoutBlanks(column("a\tb\t 1 2 \t", 2)), "12");
    EXPECT_EQ(column("a\tb", 5), "");
}

TEST(FileListLines, TabStopsRoundDownToDialogUnits)
{
    // Widths 10, 7, 0 pixels with a base unit of 6: running sums 10, 17, 17 -> 1, 2, 2 base units.
    const int widths[] = {10, 7, 0};
    std::vector<int> pixels;
    // The running pixel sums 10, 17 and 17 divided by 6 round down to 1, 2 and 2 base units. Each
    // unit is 4 stop units, giving 4, 8, 8, and pixels gets the rounded value back: 6, 12, 12.
    const auto stops = tabStops(3, [&](int i) { return widths[i]; }, 6, pixels);
    EXPECT_EQ(stops, (std::vector<int>{4, 8, 8}));
    EXPECT_EQ(pixels, (std::vector<int>{6, 12, 12}));
}
