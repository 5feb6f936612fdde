// Object creation through the registry when no module is involved: local servers through the
// connector, and the failures a host must be able to tell apart.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/com/server.h"
#include "sink.h"

using namespace plat::com;
namespace fs = std::filesystem;

namespace {

// Seeded into each test's registry: kEditor has a local server entry and no module path, while
// kBroken names a module file that does not exist.
constexpr Guid kEditor = guid("{7A1B2C3D-0000-4000-8000-000000000001}");
constexpr Guid kBroken = guid("{7A1B2C3D-0000-4000-8000-000000000002}");

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/quillon-server-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        // Pointing QUILLON_REGISTRY at the temporary directory makes the default Registry, and so
        // createObject, use this test's file.
        setenv("QUILLON_REGISTRY", (m_dir + "/registry").c_str(), 1);
        Registry().update([](RegistryData& d) {
            ClassEntry editor;
            editor.clsid = kEditor;
            editor.progId = "Tramlex.RCInterface";
            d.classes[kEditor] = editor;
            d.progIds["Tramlex.RCInterface"] = kEditor;
            d.servers[kEditor] = LocalServerEntry{kEditor, "/usr/bin/tramlex --automation", "org.quillon.Tramlex"};
            ClassEntry broken;
            broken.clsid = kBroken;
            broken.path = "/nonexistent/module.so";
            d.classes[kBroken] = broken;
            d.progIds["Broken.Thing.1"] = kBroken;
        });
    }
    void TearDown() override {
        // The connector is global, so it is cleared after each test along with the environment
        // variable.
        setLocalServerConnector(nullptr);
        unsetenv("QUILLON_REGISTRY");
        fs::remove_all(m_dir);
    }
    std::string m_dir;
};

} // namespace

TEST_F(ServerTest, LocalServersGoThroughTheConnector) {
    RefPtr<IDispatch> obj;
    EXPECT_EQ(createObject("Tramlex.RCInterface", obj), REGDB_E_CLASSNOTREG) << "no connector installed";

    std::string seenBus;
    // The connector receives the class and server entries and supplies the object through out.
    setLocalServerConnector([&](const ClassEntry& c, const LocalServerEntry& s, RefPtr<IDispatch>& out) {
        EXPECT_EQ(c.clsid, kEditor);
        seenBus = s.busName;
        out = makeRef<testing_com::RecordingSink>();
        return S_OK;
    });
    // The lower-case program identifier still resolves to kEditor.
    ASSERT_EQ(createObject("tramlex.rcinterface", obj), S_OK);
    EXPECT_TRUE(obj);
    EXPECT_EQ(seenBus, "org.quillon.Tramlex");
}

TEST_F(ServerTest, FailuresAreDistinct) {
    RefPtr<IDispatch> obj;
    // An unknown name, a registered class whose module is missing and an unknown identifier each
    // give a different code, and obj stays null throughout.
    EXPECT_EQ(createObject("No.Such.Class", obj), CO_E_CLASSSTRING);
    EXPECT_EQ(createObject("Broken.Thing.1", obj), CO_E_DLLNOTFOUND);
    EXPECT_EQ(createObject(guid("{7A1B2C3D-0000-4000-8000-0000000000FF}"), obj), REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(obj);
    try {
        (void)createObject("Broken.Thing.1");
        FAIL();
    } catch (const DispException& e) {
        // The throwing overload reports error 429 with both the program identifier and the module
        // path in its description.
        EXPECT_EQ(e.number(), 429);
        EXPECT_NE(e.description().find("Broken.Thing.1"), std::string::npos);
        EXPECT_NE(e.description().find("/nonexistent/module.so"), std::string::npos) << e.description();
    }
    // A damaged registry is an error, not a crash, and the message says where the damage is.
    std::ofstream(m_dir + "/registry") << "garbage";
    EXPECT_EQ(createObject("Broken.Thing.1", obj), CO_E_CLASSSTRING);
    try {
        (void)createObject("Broken.Thing.1");
        FAIL();
    } catch (const DispException& e) {
        EXPECT_NE(e.description().find(m_dir + "/registry, line 1"), std::string::npos) << e.description();
    }
}
