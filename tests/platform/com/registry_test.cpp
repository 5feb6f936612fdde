/*
 * Checks the text registry file that maps class identifiers, program identifiers, type libraries
 * and local servers: round trips through update and read, errors that name the file and line for
 * damaged input, refusal to overwrite a damaged file or write a result that would not read back,
 * concurrent writers in several processes, and the default path chosen from the environment. The
 * fixture gives each test a fresh temporary directory and a file path two directories below it
 * that does not exist yet, so the first update must create the parents; TearDown removes the whole
 * directory.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/com/registry.h"

using namespace plat::com;
namespace fs = std::filesystem;

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quillon-registry-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_path = m_dir + "/sub/dir/registry";
    }
    void TearDown() override { fs::remove_all(m_dir); }
    void writeFile(const std::string& text) {
        fs::create_directories(fs::path(m_path).parent_path());
        std::ofstream(m_path) << text;
    }

    std::string m_dir;
    std::string m_path;
};

// typeName holds a tab, a backslash and a newline, characters the tab-separated line format must
// escape for the entry to read back equal.
ClassEntry sampleClass() {
    ClassEntry c;
    c.clsid = guid("{5C90BBC7-84F8-11D1-8D97-58A405C10000}");
    c.path = "/opt/q/zbflow32.so";
    c.progId = "ZBFLOW.ZbFlowCtrl.1";
    c.viProgId = "ZBFLOW.ZbFlowCtrl";
    c.typeName = "Flow\tChart\\Control\nline two";
    c.toolboxBitmap = 1;
    c.miscStatus = 0x30191;
    c.typeLib = guid("{5C90BBC4-84F8-11D1-8D97-58A405C10000}");
    c.libMajor = 1;
    c.control = true;
    return c;
}

} // namespace

TEST_F(RegistryTest, UpdatesRoundTripThroughTheFile) {
    Registry reg(m_path);
    EXPECT_TRUE(reg.read().empty()) << "a missing file is an empty registry";
    const ClassEntry c = sampleClass();
    reg.update([&](RegistryData& d) {
        d.typeLibs[{c.typeLib, 1, 0}] = TypeLibEntry{c.typeLib, 1, 0, "ZBFLOWLib", "help", c.path};
        d.classes[c.clsid] = c;
        d.progIds[c.progId] = c.clsid;
        d.servers[c.clsid] = LocalServerEntry{c.clsid, "/usr/bin/x --serve", "org.example.X"};
    });
    // A new Registry object reads the file, so the check does not depend on anything held by reg.
    const RegistryData d = Registry(m_path).read();
    ASSERT_EQ(d.classes.size(), 1u);
    EXPECT_EQ(d.classes.at(c.clsid), c);
    EXPECT_EQ(d.typeLibs.begin()->second.name, "ZBFLOWLib");
    // The program identifier is looked up in lower case and still found, so lookups ignore case.
    EXPECT_EQ(d.clsidFromProgId("zbflow.zbflowctrl.1"), c.clsid);
    EXPECT_EQ(d.servers.at(c.clsid).busName, "org.example.X");
    // No file whose name contains ".tmp." may remain beside the registry after an update.
    for (const auto& e : fs::directory_iterator(fs::path(m_path).parent_path())) {
        EXPECT_EQ(e.path().filename().string().find(".tmp."), std::string::npos) << "temporary file left behind";
    }
}

TEST_F(RegistryTest, DamagedFilesNameTheFileAndLine) {
    const std::string header = "quillon-registry\t1\n";
    const std::string id = "{5C90BBC7-84F8-11D1-8D97-58A405C10000}";
    struct Case {
        std::string text;
        int line;
    };
    const Case cases[] = {
        {"not a registry\n", 1},
        {"quillon-registry\t2\n", 1},
        {header + "# comment\n\nwidget\t" + id + "\n", 4},
        {header + "class\t{5C90BBC7-84F8-11D1-8D97}\n", 2},
        {header + "class\t" + id + "\tpath\n", 2},
        {header + "class\t" + id + "\tcolour=red\n", 2},
        {header + "class\t" + id + "\tmisc=0xZZ\n", 2},
        {header + "class\t" + id + "\tcontrol=2\n", 2},
        {header + "class\t" + id + "\tpath=a\tpath=b\n", 2},
        {header + "class\t" + id + "\ttypename=bad\\q\n", 2},
        {header + "class\t" + id + "\n" + "class\t" + id + "\n", 3},
        {header + "typelib\t" + id + "\t1\n", 2},
        {header + "typelib\t" + id + "\t1.0x\n", 2},
        {header + "progid\tA.B.1\n", 2},
        {header + "progid\tA.B.1\t" + id + "\nprogid\ta.b.1\t" + id + "\n", 3},
        {header + "server\t" + id + "\tcommand=a\\\n", 2},
        {header + std::string("class\t\0x", 8) + "\n", 2},
    };
    for (const auto& c : cases) {
        writeFile(c.text);
        try {
            (void)Registry(m_path).read();
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const RegistryError& e) {
            EXPECT_EQ(e.line(), c.line) << e.what();
            EXPECT_EQ(e.file(), m_path);
            EXPECT_NE(std::string(e.what()).find(m_path), std::string::npos);
        }
    }
}

TEST_F(RegistryTest, DamagedFileIsNotOverwrittenByAnUpdate) {
    writeFile("garbage\n");
    // Update throws on the damaged contents before writing anything, so the garbage bytes stay
    // exactly as they were.
    EXPECT_THROW(Registry(m_path).update([](RegistryData&) {}), RegistryError);
    std::ifstream in(m_path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text, "garbage\n");
}

TEST_F(RegistryTest, AChangeThatWouldNotReadBackIsRefused) {
    Registry reg(m_path);
    reg.update([](RegistryData& d) { d.progIds["Good.One.1"] = guid("{00000000-0000-0000-0000-000000000001}"); });
    // An empty program identifier would not read back, so the whole update is refused and the
    // earlier entry is all that remains.
    EXPECT_THROW(reg.update([](RegistryData& d) { d.progIds[""] = guid("{00000000-0000-0000-0000-000000000002}"); }),
                 RegistryError);
    const RegistryData d = reg.read();
    EXPECT_EQ(d.progIds.size(), 1u);
    EXPECT_TRUE(d.clsidFromProgId("good.one.1"));
}

// Three forked processes each make 15 separate updates with distinct names, so the final count of
// 45 holds only if no update overwrote another process's entries.
TEST_F(RegistryTest, ConcurrentWritersKeepEachOthersEntries) {
    constexpr int kWriters = 3, kEach = 15;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int status = 0;
            try {
                Registry reg(m_path);
                for (int i = 0; i < kEach; ++i) {
                    reg.update([&](RegistryData& d) {
                        Guid g{};
                        // data1 is w*1000+i+1, distinct across writers; writer 2's fifteenth entry
                        // gets 2015.
                        g.data1 = static_cast<std::uint32_t>(w * 1000 + i + 1);
                        d.progIds["W" + std::to_string(w) + ".P" + std::to_string(i)] = g;
                    });
                }
            } catch (...) {
                status = 1;
            }
            // _exit ends the child without running the exit handlers and test teardown inherited
            // from the parent; any exception becomes status 1, which the parent's check reports.
            _exit(status);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    EXPECT_EQ(Registry(m_path).read().progIds.size(), static_cast<std::size_t>(kWriters * kEach));
}

TEST(RegistryPath, EnvironmentChoosesTheFile) {
    const char* oldReg = std::getenv("QUILLON_REGISTRY");
    const std::string saved = oldReg ? oldReg : "";
    unsetenv("QUILLON_REGISTRY");
    // QUILLON_REGISTRY wins outright; without it an absolute XDG_DATA_HOME is used, and a relative
    // one is ignored in favour of HOME with .local/share.
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(Registry::defaultPath(), "/data/home/quillon/registry");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    setenv("HOME", "/home/ann", 1);
    EXPECT_EQ(Registry::defaultPath(), "/home/ann/.local/share/quillon/registry");
    setenv("QUILLON_REGISTRY", "/tmp/r", 1);
    EXPECT_EQ(Registry::defaultPath(), "/tmp/r");
    if (oldReg) setenv("QUILLON_REGISTRY", saved.c_str(), 1); else unsetenv("QUILLON_REGISTRY");
}
