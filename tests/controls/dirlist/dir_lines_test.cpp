// The directory control's rules: Path cleaning and checking over a scratch tree, depth and root,
// the chain and subdirectory lines, double-click paths and the wrapping searches.

#include <gtest/gtest.h>

#include "controls/dirlist/dir_lines.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace kvdir;
namespace fs = std::filesystem;

namespace {

// Collects each line's text, in order, for comparing whole lists at once.
std::vector<std::string> texts(const std::vector<DirLine>& lines)
{
    std::vector<std::string> t;
    for (const auto& l : lines) t.push_back(l.text);
    return t;
}

// "/tmp/x" as the default drive map (C: is "/") shows it.
std::string dosOf(const fs::path& p) { return "C:" + [&] { std::string s = p.string(); for (char& c : s) if (c == '/') c = '\\'; return s; }(); }

} // namespace

// From the cases: text from the first '[' is cut with the blank before it, a bare drive or a cut
// path gains a trailing backslash, a full path is left alone and empty stays empty.
TEST(DirPath, CleaningTakesDriveListTexts)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"c: [system]", "c:\\"}, // the drive list's own text: the blank is dropped
        {"c:[system]", "c:\\"},  {"d: []", "d:\\"},  {"C:", "C:\\"},
        {"C:\\A", "C:\\A"},       {"", ""},           {"ab[c", "ab\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(cleanPathText(c.in), c.out) << c.in;
}

// The root counts as depth 1 and each folder below adds one; a UNC share is its own root, a
// trailing backslash adds no depth, a path without a drive takes the given default drive "D:" as
// its root, and the listing request is the path with one backslash and *.* appended.
TEST(DirPath, DepthRootAndListingRequest)
{
    struct Case {
        const char* path;
        int depth;
        const char* root;
        const char* spec;
    } cases[] = {
        {"C:\\", 1, "C:\\", "C:\\*.*"},
        {"C:\\A\\B", 3, "C:\\", "C:\\A\\B\\*.*"},
        {"C:\\A\\B\\", 3, "C:\\", "C:\\A\\B\\*.*"},
        {"\\\\srv\\pub\\", 1, "\\\\srv\\pub\\", "\\\\srv\\pub\\*.*"},
        {"\\\\srv\\pub", 1, "\\\\srv\\pub\\", "\\\\srv\\pub\\*.*"},
        {"\\\\srv\\pub\\x\\y", 3, "\\\\srv\\pub\\", "\\\\srv\\pub\\x\\y\\*.*"},
        {"\\A", 2, "D:\\", "\\A\\*.*"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(depthOf(c.path), c.depth) << c.path;
        EXPECT_EQ(rootOf(c.path, "D:"), c.root) << c.path;
        EXPECT_EQ(listingSpec(c.path), c.spec) << c.path;
    }
}

// Only bracketed directory names become subdirectory lines; "[..]", "[.]", "[-c-]" and plain file
// names give none.
TEST(DirLines, ChainThenSubdirectoriesWithTheirPictures)
{
    const std::vector<std::string> listing{"[..]", "[.]", "[Docs]", "[src]", "file.txt", "[-c-]"};
    const auto deep = buildLines("C:\\A\\B", listing, 0);
    EXPECT_EQ(texts(deep), (std::vector<std::string>{"C:\\", "A", "B", "Docs", "src"}));
    std::vector<int> pictures;
    for (const auto& l : deep) pictures.push_back(l.picture);
    // Ancestors of the current folder take picture 2, the current folder 4 and its subdirectories
    // 0.
    EXPECT_EQ(pictures, (std::vector<int>{2, 2, 4, 0, 0}));

    const auto root = buildLines("C:\\", {"[home]"}, 0);
    ASSERT_EQ(root.size(), 2u);
    EXPECT_EQ(root[0].text, "C:\\");
    EXPECT_EQ(root[0].picture, 4); // the root is the current directory here
    EXPECT_EQ(root[1].picture, 0);

    EXPECT_EQ(texts(buildLines("\\\\srv\\pub\\x", {"[y]"}, 0)),
              (std::vector<std::string>{"\\\\srv\\pub\\", "x", "y"}));
    // Case mode 2 upper-cases every line and 1 lower-cases them, the drive root included.
    EXPECT_EQ(texts(buildLines("C:\\A", {"[Docs]"}, 2)), (std::vector<std::string>{"C:\\", "A", "DOCS"}));
    EXPECT_EQ(texts(buildLines("C:\\A", {"[Docs]"}, 1)), (std::vector<std::string>{"c:\\", "a", "docs"}));
    // An empty path yields no lines at all, not even from the listing.
    EXPECT_TRUE(buildLines("", {"[x]"}, 0).empty());
}

// The second argument is the number of chain lines: a chain line's path is the chain down to it, a
// later line is a subdirectory appended to the last chain path, and an index outside the lines
// gives "".
TEST(DirLines, DoubleClickPaths)
{
    const std::vector<std::string> lines{"C:\\", "A", "B", "sub"};
    struct Case {
        int index;
        const char* path;
    } cases[] = {{0, "C:\\"}, {1, "C:\\A"}, {2, "C:\\A\\B"}, {3, "C:\\A\\B\\sub"}, {4, ""}, {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(pathOfLine(lines, 3, c.index), c.path) << c.index;
    EXPECT_EQ(pathOfLine({"C:\\", "home"}, 1, 1), "C:\\home");
    EXPECT_EQ(pathOfLine({"\\\\srv\\pub\\", "x"}, 1, 1), "\\\\srv\\pub\\x");
}

TEST(DirLines, SearchesWrapOnce)
{
    const std::vector<std::string> lines{"C:\\", "SYSTEM", "users", "sysadmin"};
    struct Case {
        int found;
        const char* text;
        int prefix, containing;
    } cases[] = {
        {-1, "sys", 1, 1}, {1, "sys", 3, 3},   {3, "sys", 1, 1},     {2, "system", 1, 1},
        {1, "system", 1, -1},  // the substring search skips the start line; the prefix search ends on it
        {-5, "users", 2, 2},   {99, "c:", 0, 0}, {0, "nothing", -1, -1}, {0, "ERS", -1, 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(findPrefix(lines, c.found, c.text), c.prefix) << c.found << " " << c.text;
        EXPECT_EQ(findContaining(lines, c.found, c.text), c.containing) << c.found << " " << c.text;
    }
    EXPECT_EQ(findContaining({}, 0, "x"), -1);
}

// Indent is 6 per level up to the level given second: level 2 gives 12, and level 7 capped at 3
// gives 18.
TEST(DirLines, Geometry)
{
    EXPECT_EQ(indentOf(0, 3), 0);
    EXPECT_EQ(indentOf(2, 3), 12);
    EXPECT_EQ(indentOf(7, 3), 18);
    EXPECT_EQ(horizontalExtent(7, 10, 3, 16), 70 + 18 + 20);
    EXPECT_EQ(horizontalExtent(7, 10, 3, 15), 70 + 18 + 18);
    // Item height is the larger of font and picture heights plus twice the padding: max(20, 16) +
    // 2 * 2 = 24.
    EXPECT_EQ(itemHeight(13, 16, 0), 16);
    EXPECT_EQ(itemHeight(20, 16, 2), 24);
}

// Each test gets a scratch tree holding a/b and a plain file, removed again in TearDown.
class DirPathCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::temp_directory_path() / ("dirlist-" + std::to_string(::getpid()));
        fs::create_directories(root / "a" / "b");
        std::ofstream(root / "file.txt") << "x";
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path root;
};

// Trailing backslashes are dropped, "." and ".." resolved, native slashes accepted and drive list
// text reduced to its root; a missing path or a file gives error 76, and an overlong path gives
// 380 before any lookup.
TEST_F(DirPathCheck, ResolvesCleansAndRefuses)
{
    // The temp directory is canonicalised first so that symlinks in it do not make the expected
    // text differ from what checkPath resolves.
    const std::string base = dosOf(fs::canonical(root));
    struct Case {
        std::string in;
        std::string out;
        int error;
    } cases[] = {
        {base + "\\a\\b", base + "\\a\\b", 0},
        {base + "\\a\\b\\", base + "\\a\\b", 0},
        {base + "\\a\\.\\b\\..", base + "\\a", 0},
        {fs::canonical(root).string() + "/a", base + "\\a", 0}, // native text
        {"c: [label]", "C:\\", 0},
        {base + "\\missing", "", 76},
        {base + "\\file.txt", "", 76},
        {base + "\\" + std::string(300, 'x'), "", 380}, // too long, whether it exists or not
    };
    for (const auto& c : cases) {
        const PathCheck r = checkPath(c.in);
        EXPECT_EQ(r.error, c.error) << c.in;
        EXPECT_EQ(r.path, c.out) << c.in;
    }
}

TEST_F(DirPathCheck, LinuxFoldersPastSixtySevenCharactersAreTaken)
{
    // The path grows to 200 characters, well past 67 yet below kMaxPath, and is still accepted;
    // once longer than kMaxPath it gives 380.
    fs::path deep = root;
    while (dosOf(deep).size() < 200) deep /= "a-rather-long-folder-name";
    fs::create_directories(deep);
    EXPECT_EQ(checkPath(dosOf(deep)).error, 0);
    while (dosOf(deep).size() <= kMaxPath) deep /= "a-rather-long-folder-name";
    fs::create_directories(deep);
    EXPECT_EQ(checkPath(dosOf(deep)).error, 380);
}

// The working directory is restored before the checks, so a failing check leaves later tests in
// the original folder.
TEST_F(DirPathCheck, EmptyTakesTheCurrentFolder)
{
    const fs::path before = fs::current_path();
    fs::current_path(root / "a");
    const PathCheck r = checkPath("");
    fs::current_path(before);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.path, dosOf(fs::canonical(root / "a")));
}

// A selected line in the default text colour takes the highlight colour, while a line with its own
// colour keeps it whether selected or not.
TEST(DirLines, TextColourOfALine)
{
    constexpr std::uint32_t text = 0x000000, high = 0xFFFFFF, own = 0x0000FF, focus = 0x00FF00;
    auto base = [&](bool selected, std::uint32_t colour) {
        LineColours c;
        c.selected = selected;
        c.own = colour;
        c.textColor = text;
        c.highColor = high;
        c.background = 0xFFFFFF;
        return c;
    };
    struct Case {
        const char* what;
        LineColours c;
        std::uint32_t colour;
    } cases[] = {
        {"selected default", base(true, text), high},
        {"selected own", base(true, own), own},
        {"unselected", base(false, own), own},
        {"unselected default", base(false, text), text},
    };
    for (const auto& c : cases) EXPECT_EQ(textColourOf(c.c), c.colour) << c.what;

    // The focus colour needs focus and the current line; an unselected line with its own colour
    // also needs to be the focus-colour line, while a selected default line takes it without that.
    LineColours f = base(false, own);
    f.focusColor = focus;
    f.hasFocus = f.isCurrent = true;
    EXPECT_EQ(textColourOf(f), own); // not the line that showed the focus colour last
    f.isFocusColourLine = true;
    EXPECT_EQ(textColourOf(f), focus);
    f.hasFocus = false;
    EXPECT_EQ(textColourOf(f), own);
    LineColours fs = base(true, text);
    fs.focusColor = focus;
    fs.hasFocus = fs.isCurrent = true;
    EXPECT_EQ(textColourOf(fs), focus);

    // Disabled lines in the default colour take a grey chosen against the background; a grey that
    // would match a light grey background is darkened to 0x808080.
    struct Grey {
        std::uint32_t background, grayText, colour;
    } greys[] = {
        {0xFFFFFF, 0x808080, 0xC0C0C0},
        {0x808080, 0x808080, 0xC0C0C0},
        {0x6D6D6D, 0x6D6D6D, 0x808080},
        {0xC0C0C0, 0x808080, 0x808080}, // light grey on light grey would vanish
    };
    for (const auto& g : greys) {
        LineColours d = base(false, text);
        d.enabled = false;
        d.background = g.background;
        d.grayText = g.grayText;
        EXPECT_EQ(textColourOf(d), g.colour) << std::hex << g.background;
    }
    LineColours d = base(false, own);
    d.enabled = false;
    EXPECT_EQ(textColourOf(d), own); // a colour of its own stays
}
