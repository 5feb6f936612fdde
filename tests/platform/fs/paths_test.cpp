// DOS paths both ways over the fixture tree mapped as D: and shared as \\srv\pub.

#include "platform/fs/errors.h"
#include "platform/fs/paths.h"
#include "tests/platform/fs/fs_fixture.h"

using namespace plat;
using namespace plat::fs;

namespace {

class Paths : public FsTree {
protected:
    void SetUp() override
    {
        FsTree::SetUp();
        shares = std::make_unique<ScopedEnv>("QUILLON_SHARES", "\\\\srv\\pub=" + root + "/Sub");
    }
    void TearDown() override
    {
        shares.reset();
        FsTree::TearDown();
    }
    std::unique_ptr<ScopedEnv> shares;
};

} // namespace

TEST_F(Paths, DosTextReachesNativeFolders)
{
    ASSERT_EQ(::chdir((root + "/Sub").c_str()), 0);
    struct Case {
        std::string dos;
        std::string native; // "" when an error is expected
        DWORD error;
    };
    const Case cases[] = {
        {"D:\\Sub\\Inner.TXT", root + "/Sub/Inner.TXT", 0},
        {"d:\\SUB\\inner.txt", root + "/Sub/Inner.TXT", 0},        // missing as written: matched ignoring case
        {"D:/Sub/../readme", root + "/readme", 0},                 // either separator, ".." on the text
        {"D:\\..\\..\\readme", root + "/readme", 0},               // never above the drive's root
        {"D:Sub", root + "/Sub", 0},                               // "X:name" from X's root
        {"D:\\case", root + "/case", 0},                           // the exact name first
        {"D:\\CASE", root + "/Case", 0},                           // then the first in byte order
        {"D:\\new\\file.txt", root + "/new/file.txt", 0},          // a name still to be made
        {"D:\\", root, 0},
        {"\\\\srv\\pub\\inner.txt", root + "/Sub/Inner.TXT", 0},   // UNC through QUILLON_SHARES
        {"//SRV/PUB", root + "/Sub", 0},
        {"Inner.txt", root + "/Sub/Inner.TXT", 0},                 // relative to the current folder
        {"..\\readme", root + "/readme", 0},
        {"\\readme", root + "/readme", 0},                         // root of the current drive
        {"/etc/../etc", "/etc/../etc", 0},                         // native, as it stands
        {"Q:\\x", "", ERROR_INVALID_DRIVE},
        {"\\\\nobody\\none\\x", "", ERROR_BAD_NET_NAME},
        {"D:\\bad\xff", "", ERROR_INVALID_NAME},
        {"D:\\tab\there", "", ERROR_INVALID_NAME},
        {"", "", ERROR_PATH_NOT_FOUND},
    };
    for (const auto& c : cases) {
        const auto r = nativePath(c.dos);
        EXPECT_EQ(r.error, c.error) << c.dos;
        if (c.error == 0) {
            EXPECT_EQ(r.path, c.native) << c.dos;
        } else {
            EXPECT_EQ(GetLastError(), c.error) << c.dos;
        }
    }
}

TEST_F(Paths, NativeFoldersShowAsDosPaths)
{
    const std::string bad = root + "/back\\slash";
    struct Case {
        std::string native;
        std::string dos;
        DWORD error;
    };
    const Case cases[] = {
        {root + "/Sub/Inner.TXT", "D:\\Sub\\Inner.TXT", 0}, // D's root is longer than C's "/"
        {root + "//Sub/", "D:\\Sub", 0},
        {root, "D:\\", 0},
        {"/etc", "C:\\etc", 0},
        {"/", "C:\\", 0},
        {bad, "", ERROR_INVALID_NAME},
        {root + "/\xc3\x28", "", ERROR_INVALID_NAME},
    };
    for (const auto& c : cases) {
        const auto r = dosPath(c.native);
        EXPECT_EQ(r.error, c.error) << c.native;
        if (c.error == 0) {
            EXPECT_EQ(r.path, c.dos) << c.native;
        }
    }

    ASSERT_EQ(::chdir((root + "/Sub").c_str()), 0);
    EXPECT_EQ(_getcwd(), "D:\\Sub");
    EXPECT_EQ(_getdrive(), 4);
    ASSERT_EQ(::chdir("/"), 0);
    EXPECT_EQ(_getcwd(), "C:\\");
    EXPECT_EQ(_getdrive(), 3);
}

TEST_F(Paths, ConfigurationDecidesTheDrivesAndBadEntriesAreSkipped)
{
    // C: moved, a bad entry in the middle, a later entry for a letter winning.
    ScopedEnv env("QUILLON_DRIVES", "C=" + root + ";nonsense;E=relative;D=/nowhere;D=" + root + "/Sub/");
    EXPECT_EQ(nativePath("C:\\readme").path, root + "/readme");
    EXPECT_EQ(nativePath("D:\\b").path, root + "/Sub/b");
    EXPECT_EQ(nativePath("E:\\x").error, ERROR_INVALID_DRIVE);
    // Outside every drive and share a native path comes back as it is.
    EXPECT_EQ(dosPath("/usr").path, "/usr");
    EXPECT_EQ(dosPath(root + "/Sub/b").path, "D:\\b");
}
