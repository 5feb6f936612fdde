// Enumeration, attributes, wildcards, listings, drive kinds and temporary files over a tree made by
// each test.

#include <sys/wait.h>
#include <sys/xattr.h>

#include <algorithm>
#include <cerrno>
#include <map>

#include "platform/fs/attributes.h"
#include "platform/fs/errors.h"
#include "platform/fs/find.h"
#include "platform/fs/listing.h"
#include "platform/fs/mounts.h"
#include "platform/fs/temp.h"
#include "platform/fs/volume.h"
#include "platform/fs/wildcard.h"
#include "tests/platform/fs/fs_fixture.h"

using namespace plat;
using namespace plat::fs;
using namespace std::literals;

namespace {

using Found = std::vector<_finddata_t>;

// Collects every entry a _findfirst spec matches, and returns an empty list when the first call
// finds nothing. The loop ends when _findnext fails, which must be the normal end of the listing
// (ENOENT), and the handle must then close with 0.
Found findAll(const std::string& spec)
{
    Found out;
    _finddata_t d;
    const auto h = _findfirst(spec, &d);
    if (h == -1) return out;
    do {
        out.push_back(d);
    } while (_findnext(h, &d) == 0);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_findclose(h), 0);
    return out;
}

std::vector<std::string> names(const Found& found)
{
    std::vector<std::string> out;
    for (const auto& f : found) out.push_back(f.name);
    return out;
}

} // namespace

TEST(Wildcards, DosRulesIgnoringCase)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*", "anything.at.all", true},      {"*.*", "readme", true},        {"*.*", ".hidden", true},
        {"*.txt", "A.TXT", true},            {"*.txt", "a.txt.bak", false},  {"*.txt", "txt", false},
        {"a?c", "abc", true},                {"a?c", "ac", false},           {"a?", "a", true},
        {"a??.txt", "a.txt", true},          {"a??.txt", "ab.txt", true},    {"a??.txt", "abcd.txt", false},
        {"readme.", "readme", true},         {"readme.", "readme.txt", false}, {"*.", "noext", true},
        {"*.", "has.ext", false},            {"r*.*", "readme", true},       {"*b*", "ABC", true},
        {"ÄRGER.*", "ärger.doc", true},      {"ПРИВЕТ", "привет", true},      {"*.t?t", "x.tt", false},
        {"a*b*c*d*e*f*g", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
    };
    for (const auto& c : cases) EXPECT_EQ(matchWildcard(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}

TEST(Wildcards, SortNoCaseKeepsTheComparisonOrder)
{
    // The list mixes bytes that are not valid UTF-8, an empty string, bracketed names and names
    // that differ only in case, so the sort must order them all.
    std::vector<std::string> texts = {"b", "B", "[Zeta]", "a.txt", "A.TXT", "Ärger", "ärger", "zz", "\xff", "\xc3",
                                      "[-c-]", "[..]", "abc", "ab", "", "Привет", "привет", "z"};
    auto expected = texts;
    // A stable sort keeps pairs equal apart from case, such as "b"/"B", in their input order, so
    // sortNoCase must be stable and use the same comparison.
    std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    sortNoCase(texts);
    EXPECT_EQ(texts, expected);
}

TEST(Attributes, DosAttribHexValueAddsBitsAndDecidesArchive)
{
    struct Case {
        std::string_view value;
        bool parsed;
        DWORD fromStat;
        DWORD result;
    };
    // Only text with a 0x prefix parses. The parsed bits replace read-only, hidden, system and
    // archive, while the directory bit comes from stat. 0x2A is 0x20|0x08|0x02, and the 0x08 is
    // dropped, leaving 0x22. Anything after a NUL is ignored.
    const Case cases[] = {
        {"0x20"sv, true, FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_ARCHIVE},
        {"0x0"sv, true, FILE_ATTRIBUTE_ARCHIVE, 0},                            // archive cleared
        {"0x7"sv, true, FILE_ATTRIBUTE_ARCHIVE, 0x7},                          // R, H, S added
        {"0X2A"sv, true, FILE_ATTRIBUTE_ARCHIVE, 0x22},                        // volume bit 8 never shown
        {"0x11"sv, true, FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY | 1},
        {"0x20\0\x01\x02"sv, true, 0, FILE_ATTRIBUTE_ARCHIVE},                // binary tail ignored
        {"32"sv, false, 0, 0},
        {"0x"sv, false, 0, 0},
    };
    for (const auto& c : cases) {
        DWORD bits = 0;
        EXPECT_EQ(parseDosAttrib(c.value, bits), c.parsed) << c.value;
        if (c.parsed) {
            EXPECT_EQ(applyDosAttrib(c.fromStat, bits), c.result) << c.value;
        }
    }
}

TEST_F(FsTree, EnumerationGivesAttributesSizesAndTimes)
{
    // setxattr can fail where user attributes are unsupported, and my.dir's expected attributes
    // follow its result; 0x12 turns into directory plus hidden.
    const bool xattrs = ::setxattr((root + "/my.dir").c_str(), "user.DOSATTRIB", "0x12", 4, 0) == 0;
    std::map<std::string, _finddata_t> byName;
    for (const auto& f : findAll("D:\\*.*")) byName[f.name] = f;

    struct Case {
        const char* name;
        unsigned attrib;
    };
    // A leading dot makes a name hidden, mode 0444 makes it read-only, a fifo is system without
    // archive, and a link reports its target's attributes.
    const Case cases[] = {
        {"readme", _A_ARCH},
        {".hidden", _A_ARCH | _A_HIDDEN},
        {"ro.txt", _A_ARCH | _A_RDONLY},
        {"pipe", _A_SYSTEM},
        {"link", _A_ARCH}, // the link's target
        {"Sub", _A_SUBDIR},
        {"my.dir", xattrs ? (_A_SUBDIR | _A_HIDDEN) : _A_SUBDIR},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(byName.count(c.name)) << c.name;
        EXPECT_EQ(byName[c.name].attrib, c.attrib) << c.name;
    }
    // Dangling links and loops are skipped; the drive's root lists no "." or "..".
    for (const char* absent : {"dangling", "loop", ".", ".."}) EXPECT_FALSE(byName.count(absent)) << absent;
    // 5 GiB does not fit in 32 bits, so the size field must hold it whole.
    EXPECT_EQ(byName["big"].size, 5LL << 30);
    EXPECT_EQ(byName["readme"].size, 5);
    struct stat st {};
    ASSERT_EQ(::stat((root + "/readme").c_str(), &st), 0);
    // time_write is the modification time in seconds, the same value that stat gives.
    EXPECT_EQ(byName["readme"].time_write, st.st_mtime);

    // Below the root "." and ".." come first, then the matches of the pattern only.
    const auto sub = names(findAll("D:\\sub\\*"));
    ASSERT_EQ(sub.size(), 4u);
    EXPECT_EQ(sub[0], ".");
    EXPECT_EQ(sub[1], "..");
    // "*.txt" keeps Inner.TXT and drops b, ignoring case.
    EXPECT_EQ(names(findAll("d:\\SUB\\*.txt")), std::vector<std::string>{"Inner.TXT"});
}

TEST_F(FsTree, FindFailuresSetErrnoAndTheLastError)
{
    struct Case {
        std::string spec;
        int err;
        DWORD code;
    };
    // No match in an existing folder gives file not found. A missing folder gives path not found.
    // The unmapped drive Q: gives invalid drive, and a byte that is not valid UTF-8 gives invalid
    // name; these last two set EINVAL rather than ENOENT.
    const Case cases[] = {
        {"D:\\*.none", ENOENT, ERROR_FILE_NOT_FOUND},
        {"D:\\missing\\*.*", ENOENT, ERROR_PATH_NOT_FOUND},
        {"Q:\\*.*", EINVAL, ERROR_INVALID_DRIVE},
        {"D:\\\xff*", EINVAL, ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        _finddata_t d;
        errno = 0;
        EXPECT_EQ(_findfirst(c.spec, &d), -1) << c.spec;
        EXPECT_EQ(errno, c.err) << c.spec;
        EXPECT_EQ(GetLastError(), c.code) << c.spec;
    }
    _finddata_t d;
    // A handle that was never issued fails with EINVAL in both _findnext and _findclose.
    EXPECT_EQ(_findnext(12345, &d), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(_findclose(12345), -1);
}

TEST_F(FsTree, ListingFollowsTheDdlFlags)
{
    using Items = std::vector<std::string>;
    // Drives: C: always, D: the fixture; E: configured onto a missing folder still shows.
    ScopedEnv env("QUILLON_DRIVES", "D=" + root + ";E=" + root + "/none");
    struct Case {
        std::string spec;
        UINT flags;
        Items items;
    };
    // Plain listings leave out hidden and system entries (.hidden, pipe), and dangling links and
    // loops never appear. DDL_DIRECTORY adds folders in brackets, and DDL_EXCLUSIVE drops the
    // files. Below the root "[..]" appears but "[.]" does not. Drives appear as "[-x-]" in lower
    // case, E: included.
    const Case cases[] = {
        {"D:\\*.*", DDL_READWRITE, {"big", "link", "readme", "ro.txt"}},
        {"D:\\*.*", DDL_HIDDEN | DDL_SYSTEM, {".hidden", "big", "link", "pipe", "readme", "ro.txt"}},
        {"D:\\*.*", DDL_DIRECTORY, {"[Case]", "[case]", "[my.dir]", "[Sub]", "big", "link", "readme", "ro.txt"}},
        {"D:\\*.*", DDL_DIRECTORY | DDL_EXCLUSIVE, {"[Case]", "[case]", "[my.dir]", "[Sub]"}},
        {"D:\\*.*", DDL_READONLY | DDL_EXCLUSIVE, {"ro.txt"}},
        {"D:\\sub\\*.*", DDL_DIRECTORY, {"[..]", "b", "Inner.TXT"}},
        {"D:\\Sub", DDL_DIRECTORY | DDL_EXCLUSIVE, {"[..]"}},
        {"*", DDL_DRIVES | DDL_EXCLUSIVE, {"[-c-]", "[-d-]", "[-e-]"}},
        {"D:\\sub\\*.txt", DDL_DRIVES, {"[-c-]", "[-d-]", "[-e-]", "Inner.TXT"}},
    };
    for (const auto& c : cases) {
        const auto listing = dirListing(c.spec, c.flags);
        EXPECT_EQ(listing.error, 0u) << c.spec << " " << c.flags;
        EXPECT_EQ(listing.items, c.items) << c.spec << " " << c.flags;
    }
    // A missing folder reports path not found and lists nothing.
    const auto missing = dirListing("D:\\missing\\*.*", DDL_DIRECTORY);
    EXPECT_EQ(missing.error, ERROR_PATH_NOT_FOUND);
    EXPECT_TRUE(missing.items.empty());
}

// A folders-only listing skips files by the folder's own entry types and stats no folder; it must
// still follow links to folders, pass over dangling ones and loops, honour user.DOSATTRIB and give
// exactly what the full walk gives.
TEST_F(FsTree, FoldersOnlyListingMatchesTheFullWalk)
{
    namespace sfs = std::filesystem;
    // to-sub is a link to a folder and counts as one, while to-file does not. .dotdir is hidden by
    // its name. ro-dir is read-only but still listed. secret (hidden, 0x12) and sys-dir (system,
    // 0x14) drop out only when the attributes were stored.
    sfs::create_symlink("Sub", root + "/to-sub");
    sfs::create_symlink("readme", root + "/to-file");
    sfs::create_directory(root + "/.dotdir");
    sfs::create_directory(root + "/ro-dir");
    ::chmod((root + "/ro-dir").c_str(), 0555);
    sfs::create_directory(root + "/secret");
    sfs::create_directory(root + "/sys-dir");
    const bool xattrs = ::setxattr((root + "/secret").c_str(), "user.DOSATTRIB", "0x12", 4, 0) == 0 &&
                        ::setxattr((root + "/sys-dir").c_str(), "user.DOSATTRIB", "0x14", 4, 0) == 0;
    using Items = std::vector<std::string>;
    Items expected = {"[Case]", "[case]", "[my.dir]", "[ro-dir]", "[Sub]", "[to-sub]"};
    if (!xattrs) {
        expected.insert(expected.end(), {"[secret]", "[sys-dir]"});
        // Without stored attributes they are plain folders and must be sorted into place.
        sortNoCase(expected);
    }
    const auto listing = dirListing("D:\\*.*", DDL_DIRECTORY | DDL_EXCLUSIVE);
    EXPECT_EQ(listing.error, 0u);
    EXPECT_EQ(listing.items, expected);
    // The same folders as a walk that stats every entry.
    Items walked;
    for (const auto& f : findAll("D:\\*.*")) {
        // The walk's filter is folders that are not "." and not hidden or system, which is what a
        // folders-only listing must give.
        if ((f.attrib & _A_SUBDIR) && f.name != "." && !(f.attrib & (_A_HIDDEN | _A_SYSTEM))) walked.push_back("[" + f.name + "]");
    }
    sortNoCase(walked);
    EXPECT_EQ(walked, expected);
    ::chmod((root + "/ro-dir").c_str(), 0755);
}

// A folder that may be read but not searched: no entry in it can be looked at, so a folders-only
// listing gives none of them, as the full walk does.
TEST_F(FsTree, FolderWithoutSearchRightListsNoFolders)
{
    // nosearch gets mode 0444: its names can be read, but with no search right none of its entries
    // can be stat'd. The root gets 0755 because mkdtemp makes it 0700, which the unprivileged
    // child could not enter.
    std::filesystem::create_directories(root + "/nosearch/inner");
    ::chmod(root.c_str(), 0755);
    ::chmod((root + "/nosearch").c_str(), 0444);
    // The listing runs in a child process. Switching it to user 65534 stops root from passing the
    // permission checks without touching the test process. Exit code 2 means setuid failed and 1
    // means a wrong result.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
        // The folders-only listing must succeed with no items, and the full listing must also list
        // nothing.
        const auto folders = dirListing("D:\\nosearch\\*.*", DDL_DIRECTORY | DDL_EXCLUSIVE);
        const auto all = dirListing("D:\\nosearch\\*.*", DDL_DIRECTORY);
        ::_exit(folders.error == 0 && folders.items.empty() && all.items.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::chmod((root + "/nosearch").c_str(), 0700);
}

TEST_F(FsTree, UnreadableFolderListsNothing)
{
    std::filesystem::create_directory(root + "/closed");
    ::chmod(root.c_str(), 0755);
    ::chmod((root + "/closed").c_str(), 0);
    // Root reads every folder: the listing runs in a child that gave up root.
    const pid_t child = ::fork();
    // With mode 0 the folder cannot be read, so the child must see access denied and no items.
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && ::setuid(65534) != 0) ::_exit(2);
        const auto listing = dirListing("D:\\closed\\*.*", DDL_DIRECTORY);
        ::_exit(listing.error == ERROR_ACCESS_DENIED && listing.items.empty() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ::chmod((root + "/closed").c_str(), 0700);
}

TEST_F(FsTree, DriveKindsFromASampleMountTable)
{
    namespace sfs = std::filesystem;
    // These folders act as mount points. The fake sysfs marks sdb as removable (1) and sda as not
    // (0).
    for (const char* d : {"net", "sshfs", "cd", "ram", "usb", "disk", "sys/class/block/sdb", "sys/class/block/sda"})
        sfs::create_directories(root + "/" + std::string(d));
    std::ofstream(root + "/sys/class/block/sdb/removable") << "1\n";
    std::ofstream(root + "/sys/class/block/sda/removable") << "0\n";
    const std::string r = root;
    // mountinfo lines: the fields before " - " are followed by the file-system type and the
    // source. "\\040" is an escaped space in the mount point, and the garbage line is skipped, so
    // ten lines give nine entries.
    const std::string table =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 22 0:40 / " + r + "/net rw shared:2 - nfs4 srv:/export rw\n"
        "41 22 0:41 / " + r + "/sshfs rw - fuse.sshfs ann@host:work rw\n"
        "42 22 11:0 / " + r + "/cd ro - iso9660 /dev/sr0 ro\n"
        "43 22 0:43 / " + r + "/ram rw - tmpfs tmpfs rw\n"
        "44 22 8:17 / " + r + "/usb rw - vfat /dev/sdb1 rw\n"
        "45 22 8:2 / " + r + "/disk rw - ext4 /dev/sda2 rw\n"
        "46 22 0:46 / " + r + "/gone rw - cifs //srv/pub rw\n"
        "garbage line\n"
        "47 22 0:47 / " + r + "/cd\\040rom rw - udf /dev/sr1 rw\n";
    const auto mounts = MountTable::parse(table);
    ASSERT_EQ(mounts.entries().size(), 9u);
    EXPECT_EQ(mounts.entries().back().mountPoint, r + "/cd rom");
    struct Case {
        std::string folder;
        UINT type;
    };
    // nfs4, sshfs and cifs mounts are remote, decided from the table without looking at the
    // folder, which is why the uncreated sshfs/sub and gone still count. A folder gets its kind
    // from the mount it lies under. iso9660 is a CD and tmpfs a RAM disk. vfat on the disk flagged
    // removable is removable, and ext4 on sda is fixed. A folder that does not exist and is under
    // no such mount gives no root dir.
    const Case cases[] = {
        {r + "/net", DRIVE_REMOTE},     {r + "/sshfs/sub", DRIVE_REMOTE}, {r + "/cd", DRIVE_CDROM},
        {r + "/ram", DRIVE_RAMDISK},    {r + "/usb", DRIVE_REMOVABLE},    {r + "/disk", DRIVE_FIXED},
        {r + "/gone", DRIVE_REMOTE},    // never looked at: a dead server cannot hang this
        {r + "/missing", DRIVE_NO_ROOT_DIR},
    };
    for (const auto& c : cases) EXPECT_EQ(driveTypeOfFolder(c.folder, mounts, r + "/sys"), c.type) << c.folder;
    // nfs "srv:/export" becomes \\srv\export, for sshfs the user part before @ is dropped, and
    // cifs "//srv/pub" becomes \\srv\pub.
    EXPECT_EQ(uncNameOfMount(mounts.entries()[1]), "\\\\srv\\export");
    EXPECT_EQ(uncNameOfMount(mounts.entries()[2]), "\\\\host\\work");
    EXPECT_EQ(uncNameOfMount(mounts.entries()[7]), "\\\\srv\\pub");
}

TEST_F(FsTree, DriveTypesAndVolumesOfTheDriveMap)
{
    ScopedEnv env("QUILLON_DRIVES", "D=" + root + ";E=" + root + "/none");
    // The expected type comes from the same function over the live mount table, because the file
    // system under /tmp differs from machine to machine.
    const UINT expected = driveTypeOfFolder(root, MountTable::current());
    EXPECT_EQ(GetDriveType("D:\\"), expected);
    EXPECT_EQ(GetDriveType("d:"), expected);
    // A drive mapped onto a missing folder and an unmapped drive both give no root dir;
    // GetVolumeInformation tells them apart by error code.
    EXPECT_EQ(GetDriveType("E:\\"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(GetDriveType("Z:\\"), DRIVE_NO_ROOT_DIR);
    VolumeInfo info;
    EXPECT_TRUE(GetVolumeInformation("D:\\", info));
    EXPECT_FALSE(info.fileSystemName.empty());
    EXPECT_FALSE(GetVolumeInformation("E:\\", info));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(GetVolumeInformation("Z:\\", info));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_DRIVE);

    // Labels: the by-label link whose device is the mount's source.
    std::filesystem::create_directory(root + "/by-label");
    // The escaped "\x20" in a link name is decoded to a space. A label is found by matching the
    // link's target to the device. /dev/full has no link and "tmpfs" is not a device, so both give
    // an empty label.
    std::filesystem::create_symlink("/dev/null", root + "/by-label/My\\x20Disk");
    std::filesystem::create_symlink("/dev/zero", root + "/by-label/Other");
    EXPECT_EQ(volumeLabelOf("/dev/null", root + "/by-label"), "My Disk");
    EXPECT_EQ(volumeLabelOf("/dev/full", root + "/by-label"), "");
    EXPECT_EQ(volumeLabelOf("tmpfs", root + "/by-label"), "");
}

TEST_F(FsTree, ExistenceTests)
{
    // README finds readme because case is ignored, and _access also succeeds on a folder.
    EXPECT_EQ(_access("D:\\README", 0), 0);
    EXPECT_EQ(_access("D:\\nothing", 0), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_access("D:\\my.dir", 0), 0);
    OFSTRUCT of;
    // OF_EXIST returns 1 and fills pathName with the case found on disk. A bare name that does not
    // exist fails with HFILE_ERROR and file not found.
    EXPECT_EQ(OpenFile("d:\\sub\\inner.txt", of, OF_EXIST), 1);
    EXPECT_EQ(of.pathName, "D:\\Sub\\Inner.TXT");
    EXPECT_EQ(OpenFile("EXPLORER.EXE", of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, ERROR_FILE_NOT_FOUND);
}

TEST_F(FsTree, TemporaryFilesAreNewPrivateAndRemovedByTheGuard)
{
    // With TMPDIR inside the tree, GetTempPath answers in drive form with a trailing backslash.
    ScopedEnv tmp("TMPDIR", root + "/Sub");
    EXPECT_EQ(GetTempPath(), "D:\\Sub\\");
    // The prefix is cut to three characters, so "mfx-long" becomes "mfx".
    const std::string a = GetTempFileName("D:\\Sub", "mfx-long");
    const std::string b = GetTempFileName("D:\\Sub", "mf");
    // Folder, three prefix characters (or fewer), four upper-case hex digits, ".tmp".
    auto shaped = [](const std::string& path, const std::string& prefix) {
        const std::string head = "D:\\Sub\\" + prefix;
        if (path.size() != head.size() + 8 || path.compare(0, head.size(), head) != 0) return false;
        if (path.compare(path.size() - 4, 4, ".tmp") != 0) return false;
        return path.find_first_not_of("0123456789ABCDEF", head.size()) == path.size() - 4;
    };
    // shaped checks that the length is the head plus 8 (four hex digits and ".tmp"), that the name
    // starts with the head and ends with ".tmp", and that the four middle characters are
    // upper-case hex.
    EXPECT_TRUE(shaped(a, "mfx")) << a;
    EXPECT_TRUE(shaped(b, "mf")) << b;
    EXPECT_NE(a, b);
    struct stat st {};
    // substr(7) drops "D:\Sub\", which is 7 characters, leaving the file name.
    ASSERT_EQ(::stat((root + "/Sub/" + a.substr(7)).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A non-zero unique number is used as given, written as four hex digits: 0x1F becomes 001F.
    EXPECT_EQ(GetTempFileName("D:\\Sub", "abc", 0x1F), "D:\\Sub\\abc001F.tmp");
    EXPECT_EQ(GetTempFileName("D:\\missing", "mf"), "");
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);

    std::string kept;
    try {
        // The throw leaves the block early, which checks that TempFile's destructor deletes the
        // file during unwinding.
        TempFile guard("mf");
        ASSERT_TRUE(guard.ok());
        kept = guard.nativePath();
        ASSERT_EQ(::access(kept.c_str(), F_OK), 0);
        throw std::runtime_error("leaving early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_NE(::access(kept.c_str(), F_OK), 0);
}
