/*
 * Tests the module table and the resources read through it: a library is found by its bare name in
 * any case, each load adds a reference to one handle and each free drops one, and a handle whose
 * module is gone is still told apart from its slot's next owner. QUILLON_MODULE_PATH adds folders
 * to search, and system library names resolve to the platform library itself. EnvGuard and Loaded
 * restore the environment and the reference count at scope end, even when an assertion leaves a
 * test early. ResourceSourceGuard switches the module that handle 0 reads resources from.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/res/module.h"
#include "platform/res/resources.h"

using namespace plat::res;
namespace fs = std::filesystem;

namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // Records whether the variable existed at all, so the destructor can remove it again instead
    // of leaving it set to an empty string.
    explicit EnvGuard(const char* name) : m_name(name) {
        const char* v = std::getenv(name);
        if (v) m_old = v;
        m_had = v != nullptr;
    }
    ~EnvGuard() {
        if (m_had) setenv(m_name, m_old.c_str(), 1);
        else unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the guard; a string literal
    // does.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// Holds one reference on testctl for the enclosing scope; if loading fails, h is 0 and the
// destructor passes 0 to freeLibrary.
struct Loaded {
    HMODULE h = loadLibrary("testctl");
    ~Loaded() { freeLibrary(h); }
};

} // namespace

TEST(Modules, LoadFindAndFreeByHandle) {
    HMODULE h = loadLibrary("TestCtl"); // name without extension, any case
    ASSERT_NE(h, 0u) << lastLoadError();
    // moduleFileName gives the full path, so loading by that path must land on the same handle as
    // loading by bare name.
    EXPECT_EQ(loadLibrary(moduleFileName(h)), h) << "loading the same file again counts a reference";
    EXPECT_EQ(getModuleHandle("TESTCTL.SO"), h);
    EXPECT_EQ(getModuleHandle(moduleFileName(h)), h);
    EXPECT_NE(getProcAddress(h, "DllGetClassObject"), nullptr);
    EXPECT_EQ(getProcAddress(h, "NoSuchExport"), nullptr);
    EXPECT_TRUE(freeLibrary(h));
    EXPECT_EQ(getModuleHandle("testctl"), h) << "still loaded: one reference left";
    EXPECT_TRUE(freeLibrary(h));
    EXPECT_EQ(getModuleHandle("testctl"), 0u);
    // The stale handle is recognised, even after its slot is reused.
    EXPECT_FALSE(freeLibrary(h));
    EXPECT_EQ(getProcAddress(h, "DllGetClassObject"), nullptr);
    EXPECT_TRUE(moduleFileName(h).empty());
    Loaded again;
    // A new load may reuse the table slot, but it gets a different handle value, so the old one
    // still fails to free below.
    EXPECT_NE(again.h, h);
    EXPECT_FALSE(freeLibrary(h));
}

TEST(Modules, SearchPathAndFailures) {
    EnvGuard guard("QUILLON_MODULE_PATH");
    char tmpl[] = "/tmp/quillon-modules-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    Loaded built;
    ASSERT_NE(built.h, 0u);
    fs::copy_file(moduleFileName(built.h), dir + "/other.so");
    std::ofstream(dir + "/broken.so") << "not an ELF file";
    // Folders are searched in list order; the missing first folder is passed over and the copy is
    // found in the second.
    setenv("QUILLON_MODULE_PATH", ("/nonexistent:" + dir).c_str(), 1);

    HMODULE other = loadLibrary("OTHER");
    ASSERT_NE(other, 0u) << lastLoadError();
    // The reported file name is the canonical path, with any symlinks in the temporary folder
    // resolved.
    EXPECT_EQ(moduleFileName(other), fs::canonical(dir + "/other.so").string());
    EXPECT_TRUE(freeLibrary(other));

    EXPECT_EQ(loadLibrary("missing"), 0u);
    EXPECT_NE(lastLoadError().find("missing"), std::string::npos);
    EXPECT_EQ(loadLibrary("broken"), 0u);
    EXPECT_FALSE(lastLoadError().empty());
    fs::remove_all(dir);
}

TEST(Modules, SystemLibraryNamesAnswerWithThePlatformLibrary) {
    const HMODULE user32 = loadLibrary("USER32.DLL");
    ASSERT_NE(user32, 0u) << lastLoadError();
    EXPECT_EQ(loadLibrary("mpr"), user32);
    // loadLibrary's own code lies in the platform library, so its address maps back to the handle
    // that USER32.DLL named.
    EXPECT_EQ(moduleFromAddress(reinterpret_cast<const void*>(&loadLibrary)), user32);
    // Two frees for the two loads, USER32.DLL and mpr, which returned the same handle.
    EXPECT_TRUE(freeLibrary(user32));
    EXPECT_TRUE(freeLibrary(user32));
    EXPECT_EQ(loadLibrary("USER33.DLL"), 0u);
}

TEST(Resources, StringsAndBitmapsFromTheModuleTable) {
    Loaded m;
    ASSERT_NE(m.h, 0u);
    EXPECT_EQ(loadString(m.h, 1), "TestCtl Control");
    EXPECT_EQ(loadString(m.h, 200), "General");
    EXPECT_EQ(loadString(m.h, 300), "Text with; a semicolon and \"quotes\"");
    EXPECT_EQ(loadString(m.h, 3), std::nullopt);
    EXPECT_EQ(loadString(m.h, 70000), std::nullopt);
    const auto bmp = loadBitmapBytes(m.h, 1);
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    // The bitmap file header keeps the file size little-endian at bytes 2 to 5; only the low three
    // bytes are assembled here, which covers any bitmap under 16 MiB.
    EXPECT_EQ(bmp.size(), std::size_t(bmp[2] | bmp[3] << 8 | bmp[4] << 16)) << "file size field matches the bytes";
    EXPECT_TRUE(loadBitmapBytes(m.h, 2).empty());
    EXPECT_TRUE(loadIconBytes(m.h, 1).empty());
    // A handle that was never issued yields no string instead of failing.
    EXPECT_EQ(loadString(0x7FFF0001u, 1), std::nullopt) << "unknown handle";
}

TEST(Resources, CurrentSourceSwitchesAndComesBack) {
    Loaded m;
    ASSERT_EQ(resourceSource(), 0u);
    EXPECT_EQ(loadString(0, 1), std::nullopt);
    {
        ResourceSourceGuard guard(m.h);
        EXPECT_EQ(loadString(0, 1), "TestCtl Control");
        try {
            // Setting 0 inside the outer guard and then throwing checks that the inner guard's
            // destructor puts m.h back during unwinding.
            ResourceSourceGuard inner(0);
            EXPECT_EQ(loadString(0, 1), std::nullopt);
            throw std::runtime_error("leaves the scope early");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(resourceSource(), m.h);
    }
    EXPECT_EQ(resourceSource(), 0u);
}

TEST(Modules, ModuleFromAddressFindsTheHoldingModule) {
    Loaded m;
    void* fn = getProcAddress(m.h, "DllCanUnloadNow");
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(moduleFromAddress(fn), m.h);
}
