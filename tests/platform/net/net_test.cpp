// Network connections under a private configuration folder, with a share served by QUILLON_SHARES.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/fs/paths.h"
#include "platform/fs/volume.h"
#include "platform/net/connections.h"
#include "platform/net/net_dialogs.h"
#include "platform/sys/user_info.h"
#include "tests/platform/fs/fs_fixture.h"

using namespace plat;
using namespace plat::net;

namespace {

class Connections : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qnet-XXXXXX";
        dir = ::mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/share/docs");
        std::ofstream(dir + "/share/docs/a.txt") << "a";
        config = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", dir + "/config");
        shares = std::make_unique<ScopedEnv>("QUILLON_SHARES", "\\\\srv\\pub=" + dir + "/share");
        drives = std::make_unique<ScopedEnv>("QUILLON_DRIVES", "D=" + dir);
    }
    void TearDown() override
    {
        drives.reset();
        shares.reset();
        config.reset();
        std::filesystem::remove_all(dir);
    }

    // Runs `body` in a second process and returns what it wrote.
    static std::string inOtherProcess(const std::function<std::string()>& body)
    {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            const std::string out = body();
            const ssize_t n = ::write(fds[1], out.data(), out.size());
            ::_exit(n == static_cast<ssize_t>(out.size()) ? 0 : 1);
        }
        ::close(fds[1]);
        std::string out;
        char buffer[256];
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
        ::close(fds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return out;
    }

    std::string dir;
    std::unique_ptr<ScopedEnv> config, shares, drives;
};

} // namespace

TEST_F(Connections, AddRefusesWithThePlatformCodes)
{
    struct Case {
        const char* remote;
        const char* local;
        DWORD code;
    };
    const Case cases[] = {
        {"\\\\srv\\pub", "F:", 0},
        {"\\\\SRV\\PUB\\docs", "g:", 0},            // below a share, any case
        {"\\\\srv\\pub", "F:", ERROR_ALREADY_ASSIGNED},
        {"\\\\srv\\pub", "C:", ERROR_ALREADY_ASSIGNED}, // configured letters are in use
        {"\\\\srv\\pub", "D:", ERROR_ALREADY_ASSIGNED},
        {"\\\\srv\\none", "H:", ERROR_BAD_NET_NAME},
        {"srv\\pub", "H:", ERROR_BAD_NET_NAME},
        {"\\\\srv\\pub", "H", ERROR_BAD_DEVICE},
        {"\\\\srv\\pub", "1:", ERROR_BAD_DEVICE},
        {"\\\\srv\\pub", "", ERROR_BAD_DEVICE},
    };
    for (const auto& c : cases) EXPECT_EQ(WNetAddConnection(c.remote, "secret", c.local), c.code) << c.remote << " " << c.local;

    std::ifstream in(connectionTablePath());
    std::stringstream text;
    text << in.rdbuf();
    const std::string user = sys::userName();
    EXPECT_EQ(text.str(), "F:\t\\\\srv\\pub\t" + user + "\nG:\t\\\\SRV\\PUB\\docs\t" + user + "\n");
    EXPECT_EQ(text.str().find("secret"), std::string::npos);
    // Nothing but the table and its lock is left in the folder.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir + "/config/quillon")) ++files;
    EXPECT_EQ(files, 2u);

    std::string remote;
    EXPECT_EQ(WNetGetConnection("D:", remote), ERROR_NOT_CONNECTED); // a drive, but no connection
    EXPECT_EQ(WNetGetConnection("x", remote), ERROR_BAD_DEVICE);
    EXPECT_EQ(WNetCancelConnection("H:", false), ERROR_NOT_CONNECTED);
}

TEST_F(Connections, SecondProcessSeesTheLettersAndItsOpenFilesHoldThem)
{
    ASSERT_EQ(WNetAddConnection("\\\\srv\\pub", "", "F:"), 0u);
    const std::string seen = inOtherProcess([&] {
        std::string remote, user;
        std::ostringstream out;
        out << WNetGetConnection("f:", remote) << " " << remote << " ";
        out << WNetGetUser("F:", user) << " " << (user == sys::userName()) << " ";
        out << fs::GetDriveType("F:\\") << " " << fs::nativePath("F:\\DOCS\\A.TXT").path.substr(dir.size()) << " ";
        out << fs::dosPath(dir + "/share/docs").path << " ";
        const int fd = ::open((dir + "/share/docs/a.txt").c_str(), O_RDONLY);
        out << WNetCancelConnection("F:", false) << " ";
        ::close(fd);
        out << WNetCancelConnection("F:", false);
        return out.str();
    });
    EXPECT_EQ(seen, "0 \\\\srv\\pub 0 1 4 /share/docs/a.txt F:\\docs 2401 0");
    std::string remote;
    EXPECT_EQ(WNetGetConnection("F:", remote), ERROR_NOT_CONNECTED);
    EXPECT_TRUE(remote.empty());
    EXPECT_EQ(fs::GetDriveType("F:\\"), DRIVE_NO_ROOT_DIR);

    // A share reached through a link still sees the files open below it; forcing cancels anyway.
    std::filesystem::create_directory_symlink(dir + "/share", dir + "/alias");
    ScopedEnv linked("QUILLON_SHARES", "\\\\srv\\pub=" + dir + "/alias");
    ASSERT_EQ(WNetAddConnection("\\\\srv\\pub", "", "F:"), 0u);
    const int fd = ::open((dir + "/share/docs/a.txt").c_str(), O_RDONLY);
    EXPECT_EQ(WNetCancelConnection("F:", false), ERROR_OPEN_FILES);
    EXPECT_EQ(WNetCancelConnection("F:", true), 0u);
    ::close(fd);
}

TEST_F(Connections, BadTableLinesAreSkipped)
{
    std::filesystem::create_directories(dir + "/config/quillon");
    std::ofstream(connectionTablePath()) << "F:\t\\\\srv\\pub\tann\r\n"
                                            "garbage\n"
                                            "G:\tnot-unc\tann\n"
                                            "F:\t\\\\srv\\other\tbob\n"
                                            "GG:\t\\\\srv\\pub\tann\n"
                                            "h:\t\\\\srv\\pub\\docs\t\n";
    const std::vector<ConnectionEntry> expected{{'F', "\\\\srv\\pub", "ann"}, {'H', "\\\\srv\\pub\\docs", ""}};
    EXPECT_EQ(readConnections(), expected);
    // Writing keeps only what was good, and adds the new letter.
    EXPECT_EQ(WNetAddConnection("\\\\srv\\pub", "", "K:"), 0u);
    EXPECT_EQ(readConnections().size(), 3u);
}

TEST_F(Connections, DialogsAnsweredThroughTheirFields)
{
    ASSERT_EQ(WNetAddConnection("\\\\srv\\pub", "", "F:"), 0u);
    std::vector<DialogFields> shown;
    DialogFields answer;
    bool ok = true;
    auto previous = setNetDialogHandler([&](std::string_view, DialogFields& fields) {
        shown.push_back(fields);
        for (const auto& [k, v] : answer) fields[k] = v;
        return ok;
    });

    ok = false;
    EXPECT_EQ(WNetConnectionDialog(0, RESOURCETYPE_DISK), ERROR_CANCELLED);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["Drive"], "A:");
    EXPECT_EQ(shown[0]["FreeDrives"].substr(0, 12), "A:;B:;E:;G:;"); // C, D configured; F connected
    EXPECT_EQ(shown[0]["Path"], "");

    ok = true;
    answer = {{"Drive", "G:"}, {"Path", "\\\\srv\\pub\\docs"}};
    EXPECT_EQ(WNetConnectionDialog(0, RESOURCETYPE_DISK), 0u);
    std::string remote;
    EXPECT_EQ(WNetGetConnection("G:", remote), 0u);
    EXPECT_EQ(remote, "\\\\srv\\pub\\docs");
    answer = {{"Drive", "C:"}, {"Path", "\\\\srv\\pub"}};
    EXPECT_EQ(WNetConnectionDialog(0, RESOURCETYPE_DISK), ERROR_ALREADY_ASSIGNED);
    EXPECT_EQ(WNetConnectionDialog(0, 2), ERROR_INVALID_PARAMETER);

    answer = {{"Drive", "G:"}};
    shown.clear();
    EXPECT_EQ(WNetDisconnectDialog(0, RESOURCETYPE_DISK), 0u);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["Connected"], "F: \\\\srv\\pub;G: \\\\srv\\pub\\docs");
    EXPECT_EQ(WNetGetConnection("G:", remote), ERROR_NOT_CONNECTED);
    ok = false;
    EXPECT_EQ(WNetDisconnectDialog(0, RESOURCETYPE_DISK), ERROR_CANCELLED);
    EXPECT_EQ(WNetGetConnection("F:", remote), 0u);

    setNetDialogHandler(std::move(previous));
    EXPECT_EQ(WNetConnectionDialog(0, RESOURCETYPE_DISK), ERROR_CANCELLED); // nobody answers
}
