// The drive list's rules over a fake drive source: kinds, labels, filters, current drive, heights,
// keys and the drop-down match of EnumChildProc.

#include <gtest/gtest.h>

#include "controls/drivelist/drive_lines.h"
#include "platform/net/connections.h"
#include "platform/ui/controls/standard_classes.h"
#include "platform/ui/styles.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/window.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <unistd.h>

using namespace kvdrive;

namespace {

// A drive that is not ready makes both volumeLabel and networkName fail.
struct FakeDrive {
    UINT kind;
    bool ready = true;      // label or network name can be had
    std::string label;
};

class FakeSource final : public DriveSource {
public:
    std::map<char, FakeDrive> drives;
    int current = 0;
    std::vector<std::string> extraItems;

    // Drive entries come in map order, that is by letter. extraItems are appended after them so
    // that tests can feed entries the fill must skip.
    std::vector<std::string> listing() override
    {
        std::vector<std::string> items;
        for (const auto& [letter, d] : drives) items.push_back(std::string{"[-"} + letter + "-]");
        items.insert(items.end(), extraItems.begin(), extraItems.end());
        return items;
    }
    UINT driveType(const std::string& root) override
    {
        // Roots reach driveType and volumeLabel as three characters, "x:\\". networkName instead
        // gets the two-character "x:", as checked below.
        EXPECT_EQ(root.size(), 3u);
        EXPECT_EQ(root.substr(1), ":\\");
        return drives.at(root[0]).kind;
    }
    bool volumeLabel(const std::string& root, std::string& label) override
    {
        const FakeDrive& d = drives.at(root[0]);
        if (!d.ready) return false;
        label = d.label;
        return true;
    }
    bool networkName(const std::string& localName, std::string& name) override
    {
        EXPECT_EQ(localName.size(), 2u);
        const FakeDrive& d = drives.at(localName[0]);
        if (!d.ready) return false;
        name = d.label;
        return true;
    }
    int currentDrive() override { return current; }
};

// Seven drives: one of each kind the fill knows, plus a CD-ROM and a remote drive that are not
// ready, and 'h' of the no-root-dir kind.
FakeSource everyKind()
{
    FakeSource s;
    s.drives = {
        {'a', {DRIVE_REMOVABLE, true, "ignored"}}, {'c', {DRIVE_FIXED, true, "system"}},
        {'d', {DRIVE_CDROM, false, ""}},           {'e', {DRIVE_RAMDISK, true, ""}},
        {'f', {DRIVE_REMOTE, true, "\\\\srv\\pub"}}, {'g', {DRIVE_REMOTE, false, ""}},
        {'h', {DRIVE_NO_ROOT_DIR, true, ""}},
    };
    s.current = 3; // C:
    return s;
}

std::vector<std::string> texts(const DriveFill& f)
{
    std::vector<std::string> t;
    for (const auto& l : f.lines) t.push_back(l.text);
    return t;
}

} // namespace

TEST(DriveListFill, EveryKindReadsWithItsSuffixAndPicture)
{
    FakeSource s = everyKind();
    // The default KindFilter keeps every kind. The last argument selects the case: 0 leaves the
    // text as read, 1 lowers it and 2 raises it, as the case test shows.
    const DriveFill f = fillDrives(s, {}, 0);
    // Removable: nothing more; fixed, CD-ROM and RAM disk: label in brackets, empty when not ready;
    // remote: the network name, or the letter alone when it cannot be had; other kinds stay, bare.
    EXPECT_EQ(texts(f), (std::vector<std::string>{"a:", "c: [system]", "d: []", "e: []", "f: [\\\\srv\\pub]", "g:", "h:"}));
    std::vector<int> pictures;
    for (const auto& l : f.lines) pictures.push_back(l.picture);
    // Each picture number is paired with its drive's kind: removable 0, fixed 2, CD-ROM 6, RAM
    // disk 8, both remote drives 4, and -1 for the no-root-dir drive.
    EXPECT_EQ(pictures, (std::vector<int>{0, 2, 6, 8, 4, 4, -1}));
    EXPECT_EQ(f.selected, 1);
}

TEST(DriveListFill, KindFiltersDropTheirDrivesOnly)
{
    // Each case turns off one kind and drops only its drives. The last case turns off all five
    // filters, leaving 'h', whose kind has no filter.
    struct Case {
        KindFilter filter;
        std::vector<std::string> letters;
    } cases[] = {
        {{.removable = false}, {"c", "d", "e", "f", "g", "h"}},
        {{.fixed = false}, {"a", "d", "e", "f", "g", "h"}},
        {{.remote = false}, {"a", "c", "d", "e", "h"}},
        {{.cdRom = false}, {"a", "c", "e", "f", "g", "h"}},
        {{.ramDisk = false}, {"a", "c", "d", "f", "g", "h"}},
        {{false, false, false, false, false}, {"h"}},
    };
    for (const auto& c : cases) {
        FakeSource s = everyKind();
        const DriveFill f = fillDrives(s, c.filter, 0);
        std::vector<std::string> letters;
        // The first character of every line is its drive letter.
        for (const auto& l : f.lines) letters.push_back(l.text.substr(0, 1));
        EXPECT_EQ(letters, c.letters);
    }
}

TEST(DriveListFill, CurrentDriveOrFirstLineIsSelected)
{
    FakeSource s = everyKind();
    s.current = 6; // F:, the remote one
    EXPECT_EQ(fillDrives(s, {}, 0).selected, 4);
    s.current = 0; // no lettered drive holds the current folder
    EXPECT_EQ(fillDrives(s, {}, 0).selected, 0);
    s.current = 3;
    EXPECT_EQ(fillDrives(s, {.fixed = false}, 0).selected, 0); // the current drive is filtered out
    s.drives.clear();
    // With no drives at all there is no line to select, so the result is -1.
    EXPECT_EQ(fillDrives(s, {}, 0).selected, -1);
}

TEST(DriveListFill, CaseAppliesToTheWholeLineAndStrayItemsAreSkipped)
{
    FakeSource s;
    s.drives = {{'c', {DRIVE_FIXED, true, "Data"}}};
    // A non-letter drive, a bracket without the dashes, a plain name and an unclosed "[-c-" each
    // yield no line.
    s.extraItems = {"[src]", "[-1-]", "file.txt", "[-c-"};
    EXPECT_EQ(texts(fillDrives(s, {}, 0)), (std::vector<std::string>{"c: [Data]"}));
    // The case setting covers the label as well as the letter: "Data" becomes "data", or "DATA"
    // along with "C:".
    EXPECT_EQ(texts(fillDrives(s, {}, 1)), (std::vector<std::string>{"c: [data]"}));
    EXPECT_EQ(texts(fillDrives(s, {}, 2)), (std::vector<std::string>{"C: [DATA]"}));
}

TEST(DriveListFill, LongLabelsAreCutAt260)
{
    FakeSource s;
    s.drives = {{'c', {DRIVE_FIXED, true, std::string(300, 'x')}}};
    // "c: " is 3 characters and the brackets add 2, so the 300-character label keeps only its
    // first 260.
    EXPECT_EQ(fillDrives(s, {}, 0).lines.at(0).text.size(), 3u + 260u + 2u);
}

TEST(DriveListLines, DriveReadsAndFindsByFirstLetter)
{
    const std::vector<DriveLine> lines{{"a:"}, {"c: [system]"}, {"D: [cd]"}};
    // The letter plus ":\\" makes the root. An empty line gives an empty root.
    EXPECT_EQ(driveOfLine("c: [system]"), "c:\\");
    EXPECT_EQ(driveOfLine(""), "");
    struct Case {
        const char* value;
        int index;
    } cases[] = {{"c", 1}, {"C:\\", 1}, {"d", 2}, {"d:\\anything", 2}, {"a", 0}, {"z", -1}, {"", -1}, {"[", -1}};
    for (const auto& c : cases) EXPECT_EQ(findDriveLine(lines, c.value), c.index) << c.value;
}

TEST(DriveListGeometry, HeightsKeepAtLeastOneLine)
{
    EXPECT_EQ(itemHeight(13, 16, 0), 18);
    EXPECT_EQ(itemHeight(20, 16, 2), 26);
    EXPECT_EQ(itemHeight(13, 0, 1), 17);
    struct Case {
        int count, maxDrop, lines;
    } cases[] = {{12, 8, 8}, {3, 8, 3}, {8, 8, 8}, {0, 8, 1}, {1, 8, 1}};
    // The list shows min(count, maxDrop) lines, but never fewer than one: 12 lines with a drop of
    // 8 gives 8 × 18, and an empty list still gives 18.
    for (const auto& c : cases) EXPECT_EQ(linesHeight(18, c.count, c.maxDrop), 18 * c.lines) << c.count;
    EXPECT_EQ(designHeight(18, 1), 22);
    EXPECT_EQ(designHeight(24, 1), 26);
}

TEST(DriveListKeys, ArrowsStopAtTheEndsAndPageDownClamps)
{
    struct Case {
        int current, count;
        UINT vk;
        int target;
    } cases[] = {
        {0, 3, plat::VK_UP, 0},   {2, 3, plat::VK_UP, 1},    {2, 3, plat::VK_DOWN, 2}, {0, 3, plat::VK_DOWN, 1},
        {1, 3, plat::VK_LEFT, 1}, {1, 3, plat::VK_RIGHT, 1}, {-1, 0, plat::VK_DOWN, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(arrowTarget(c.current, c.count, c.vk), c.target) << c.current << " " << c.vk;
    // Paging down from 15 of 20 lines stops at the last line, 19. With no lines the result is -1.
    EXPECT_EQ(pageDownTarget(0, 8, 20), 9);
    EXPECT_EQ(pageDownTarget(15, 8, 20), 19);
    EXPECT_EQ(pageDownTarget(0, 8, 0), -1);
}

TEST(DriveListKeys, EscapesPassEverySecondInARow)
{
    // Only every second escape in a row passes. Any other character restarts the run, so the
    // escape after it is held back again.
    EscapeCounter e;
    EXPECT_FALSE(e.passEscape());
    EXPECT_TRUE(e.passEscape());
    EXPECT_FALSE(e.passEscape());
    e.otherCharacter();
    EXPECT_FALSE(e.passEscape());
    EXPECT_TRUE(e.passEscape());
    // moduleEscapeCounter hands out the same counter each time.
    EXPECT_EQ(&moduleEscapeCounter(), &moduleEscapeCounter());
}

TEST(DriveListDropDown, MatchingRuleByVariant)
{
    struct Case {
        const char* cls;
        int width, top;
        DropDownSearch search;
        bool match;
    } cases[] = {
        {"ComboLBox", 100, 50, {0, 100, 50, 1}, true},
        {"COMBOLBOX", 90, 0, {0, 100, 999, 1}, true},   // variant 1 ignores the top
        {"combolbox", 92, 0, {0, 100, 0, 1}, true},
        {"ComboLBox", 98, 0, {0, 100, 0, 1}, false},    // +2 only for other variants
        {"ComboLBox", 98, 50, {0, 100, 50, 0}, true},
        {"ComboLBox", 98, 49, {0, 100, 50, 2}, true},   // expected top one below
        {"ComboLBox", 98, 51, {0, 100, 50, 2}, false},
        {"ComboLBox", 100, 40, {0, 100, 50, 0}, false},
        {"ComboBox", 100, 50, {0, 100, 50, 1}, false},
        {"ComboLBoxX", 100, 50, {0, 100, 50, 1}, false},
        {"ComboLBox", 95, 50, {0, 100, 50, 1}, false},
    };
    // The search fields are found window, width, top and variant. The class name must equal
    // "ComboLBox" apart from case, and width and top must fit the variant's rule as each row
    // shows.
    for (const auto& c : cases)
        EXPECT_EQ(matchesDropDown(c.cls, c.width, c.top, c.search), c.match) << c.cls << " " << c.width << " " << c.top;
}

TEST(DriveListDropDown, EnumChildProcClearsOnMissAndStopsOnMatch)
{
    // Window 0 exists nowhere: the record's window is cleared and the enumeration goes on.
    DropDownSearch search{1234, 100, 50, 1};
    // Window 0 exists nowhere, so the procedure clears found and returns 1 to go on. With a null
    // search it returns 0.
    EXPECT_EQ(EnumChildProc(0, reinterpret_cast<plat::LPARAM>(&search)), 1);
    EXPECT_EQ(search.found, 0u);
    EXPECT_EQ(EnumChildProc(0, 0), 0);
}

namespace {

// Sets an environment variable for the scope, restoring the old value.
class ScopedEnv {
public:
    // The old value is kept only if the variable was set. The destructor then either restores it
    // or unsets the variable.
    ScopedEnv(const char* name, const std::string& value) : name_(name)
    {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() { old_ ? (void)::setenv(name_, old_->c_str(), 1) : (void)::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

const DriveLine* lineOf(const DriveFill& f, char letter)
{
    for (const auto& l : f.lines)
        if (std::tolower(static_cast<unsigned char>(l.text[0])) == letter) return &l;
    return nullptr;
}

} // namespace

TEST(DriveListPlatform, RamDiskAndConnectedLetterComeFromThePlatform)
{
    // The directory is named after the process id, so parallel runs get separate trees.
    const std::string dir = std::filesystem::temp_directory_path() / ("drivelist-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir + "/config");
    std::filesystem::create_directories(dir + "/share");
    {
        // The standard config home is redirected into the temp tree for the scope. The share name
        // is mapped to a temp folder, and R: is mapped to /dev/shm.
        ScopedEnv config("XDG_CONFIG_HOME", dir + "/config");
        ScopedEnv shares("QUILLON_SHARES", "\\\\srv\\pub=" + dir + "/share");
        ScopedEnv drives("QUILLON_DRIVES", "R=/dev/shm");
        // The call returns 0 when it succeeds. The connection is what gives S: its remote line
        // below.
        ASSERT_EQ(plat::net::WNetAddConnection("\\\\srv\\pub", "", "S:"), 0u);

        auto source = platformDriveSource();
        DriveFill f = fillDrives(*source, {}, 0);
        const DriveLine* ram = lineOf(f, 'r');
        ASSERT_NE(ram, nullptr);
        // R:, defined through QUILLON_DRIVES, comes out as a RAM disk with picture 8 and a
        // bracketed label.
        EXPECT_EQ(ram->kind, DRIVE_RAMDISK);
        EXPECT_EQ(ram->picture, 8);
        EXPECT_EQ(ram->text.substr(0, 4), "r: [");
        const DriveLine* share = lineOf(f, 's');
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(share->kind, DRIVE_REMOTE);
        // The remote line shows the share's network name in brackets.
        EXPECT_EQ(share->text, "s: [\\\\srv\\pub]");
        ASSERT_NE(lineOf(f, 'c'), nullptr);
        EXPECT_EQ(f.lines.front().text.substr(0, 2), "c:"); // letter order, C: first here

        // Turning off the remote kind drops S:.
        EXPECT_EQ(lineOf(fillDrives(*source, {.remote = false, .ramDisk = false}, 0), 's'), nullptr);

        ASSERT_EQ(plat::net::WNetCancelConnection("S:", true), 0u);
        // After the connection is cancelled, a fresh fill no longer lists S:, so each fill reads
        // the platform anew.
        EXPECT_EQ(lineOf(fillDrives(*source, {}, 0), 's'), nullptr);
    }
    // The scope has closed by this point, so every variable is restored before the tree is
    // removed.
    std::filesystem::remove_all(dir);
}

TEST(DriveListDropDown, EnumChildProcFindsARealDropDownWindow)
{
    plat::ui::controls::registerStandardClasses();
    // A real drop-down list at top 50 and 100 wide. The Edit window has the same geometry but the
    // wrong class.
    const plat::HWND list = plat::createWindowEx(0, "ComboLBox", "", plat::WS_POPUP, 10, 50, 100, 80, 0);
    const plat::HWND edit = plat::createWindowEx(0, "Edit", "", plat::WS_POPUP, 10, 50, 100, 80, 0);
    ASSERT_NE(list, 0u);
    ASSERT_NE(edit, 0u);
    struct Case {
        plat::HWND hwnd;
        DropDownSearch search;
        plat::BOOL result;
    } cases[] = {
        {list, {0, 100, 50, 0}, 0}, {list, {0, 110, 51, 2}, 0}, {list, {0, 108, 0, 1}, 0},
        {list, {0, 300, 50, 0}, 1}, {list, {0, 100, 60, 0}, 1}, {edit, {0, 100, 50, 0}, 1},
    };
    for (auto& c : cases) {
        // found is preset to 99 so the check below shows the procedure overwrites it. A match
        // returns 0 and stores the window; a miss returns 1 and clears it to 0.
        c.search.found = 99;
        EXPECT_EQ(EnumChildProc(c.hwnd, reinterpret_cast<plat::LPARAM>(&c.search)), c.result);
        EXPECT_EQ(c.search.found, c.result == 0 ? c.hwnd : 0u);
    }
    plat::destroyWindow(edit);
    plat::destroyWindow(list);
}

TEST(DriveListSelection, EachChangeFiresOnce)
{
    const std::vector<DriveLine> lines{{"a:"}, {"c: [system]"}, {"d: [cd]"}};
    DriveSelection s;
    s.filled(1, 3);
    int events = 0;

    // setDrive returns 0 when it succeeds and sets the Change bit when the selection moved. An
    // empty or unknown drive returns 380, and an out-of-range index returns 381; neither alters
    // the selection, which stays at 2.
    EXPECT_EQ(s.setDrive(lines, "d", events), 0);
    EXPECT_EQ(events, DriveSelection::Change);
    events = 0;
    EXPECT_EQ(s.setDrive(lines, "D:\\", events), 0); // the same drive again
    EXPECT_EQ(events, 0);
    EXPECT_EQ(s.setDrive(lines, "", events), 380);
    EXPECT_EQ(s.setDrive(lines, "z", events), 380);
    EXPECT_EQ(s.setListIndex(3, events), 381);
    EXPECT_EQ(s.selected(), 2);
    EXPECT_EQ(events, 0);

    // Down on the last line keeps it and reports nothing at key up.
    s.arrow(plat::VK_DOWN);
    // An arrow only moves the selection. Change is reported at key up, and only if the line
    // actually changed.
    s.keyUp(events);
    EXPECT_EQ(s.selected(), 2);
    EXPECT_EQ(events, 0);
    s.arrow(plat::VK_UP);
    s.keyUp(events);
    EXPECT_EQ(s.selected(), 1);
    EXPECT_EQ(events, DriveSelection::Change);

    // The user picks in the open list: Click at once, Change only after the list has closed.
    events = 0;
    s.setDropped(true);
    s.selectionChanged(0, events);
    EXPECT_EQ(events, DriveSelection::Click);
    s.setDropped(false);
    events = 0;
    // The pick made while the list was open has not reported Change yet, so the first notice after
    // closing carries it along with Click. A repeat on the same line then carries Click alone.
    s.selectionChanged(0, events);
    EXPECT_EQ(events, DriveSelection::Click | DriveSelection::Change);
    events = 0;
    s.selectionChanged(0, events);
    EXPECT_EQ(events, DriveSelection::Click);
}
