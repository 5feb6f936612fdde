// The page classes of the modules whose pages are classes of their own: what registering the module
// puts in the registry, what each class's page object serves, and what unregistering takes away.

#include "platform/com/control/property_page.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/com/server.h"
#include "platform/res/module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace plat::com;

namespace {

struct NamedPage {
    const char* progId;
    const char* caption;
};
// One row per module: its control and each page class, with the caption that page shows.
struct ModuleCase {
    const char* module;
    const char* controlProgId;
    std::vector<NamedPage> pages;   // in the order of the control's tabs
    const char* derived;            // the class's own page class, when no page names one of its own
};

// Only the directory module names a derived page class that must stay unregistered; the others
// pass nullptr to skip that check.
const ModuleCase kCases[] = {
    {"kvflst32", "KVFL200.KvFileListCtrl.1",
     {{"KVFL200.KvFileListPropPage.1", "General"}, {"Kvfl2032.CFilePropPage", "File"}, {"Kvfl2032.CBevelPropPage", "Bevel and Border"}},
     nullptr},
    {"kvdir32", "KVGDIR.Kv3dDirCtrl.1",
     {{"Kvgdir32.CKv3dDirPropPage1", "General"}, {"Kvgdir32.CKv3dDirPropPage2", "Bevels and Borders"}},
     "KVGDIR.Kv3dDirPropPage.1"},
    {"kvdriv32", "KVGDRL.Kv3dDriveCtrl.1",
     {{"KVGDRL.Kv3dDrivePropPage.1", "General"}, {"Kvgdrl32.CKv3dDrivePropPage1", "Bevels and Borders"},
      {"Kvgdrl32.CKv3dDrivePropPage2", "Drive"}},
     nullptr},
    {"kvkey32", "KVGKEY.KvgkeyCtrl.1",
     {{"KVGKEY.KvgkeyPropPage.1", "General"}, {"Kvgkey32.CKvgkeyPropPage2", "Bevels and Borders"}},
     nullptr},
};

class PageClassesTest : public ::testing::TestWithParam<ModuleCase> {
protected:
    // Each test points the registry at a file in a new temporary directory, so leftovers from
    // another module's run cannot satisfy its checks.
    void SetUp() override {
        char tmpl[] = "/tmp/quillon-pages-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        setenv("QUILLON_REGISTRY", (std::string(tmpl) + "/registry").c_str(), 1);
        m_module = plat::res::loadLibrary(GetParam().module);
        ASSERT_NE(m_module, 0u) << GetParam().module;
    }
    // Calls a module export with the registration signature; it serves both DllRegisterServer and
    // DllUnregisterServer. A missing export counts as E_FAIL.
    HRESULT call(const char* entry) {
        auto fn = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(m_module, entry));
        return fn ? fn() : E_FAIL;
    }
    plat::res::HMODULE m_module = 0;
};

} // namespace

TEST_P(PageClassesTest, EachNamedPageIsARegisteredClassServingThatPage) {
    const ModuleCase& c = GetParam();
    ASSERT_EQ(call("DllRegisterServer"), S_OK);
    {
        const RegistryData d = Registry().read();
        std::vector<Guid> seen;
        for (const auto& p : c.pages) {
            const auto id = d.clsidFromProgId(p.progId);
            ASSERT_TRUE(id.has_value()) << p.progId << " is not registered";
            const Guid clsid = *id;
            // The progId must resolve to exactly one class entry that is recorded as a
            // non-control, served from this module's file, with a type name ending in "Property
            // Page".
            ASSERT_EQ(d.classes.count(clsid), 1u) << p.progId;
            const ClassEntry& e = d.classes.at(clsid);
            EXPECT_EQ(e.progId, p.progId);
            EXPECT_FALSE(e.control);
            EXPECT_EQ(e.path, plat::res::moduleFileName(m_module));
            EXPECT_TRUE(e.typeName.ends_with("Property Page")) << e.typeName;
            // Each identifier is compared with those already seen, so no two pages of a module can
            // share one.
            for (const Guid& g : seen) EXPECT_NE(g, clsid) << p.progId << " shares its identifier";
            seen.push_back(clsid);
        }
        if (c.derived) {
            EXPECT_FALSE(d.clsidFromProgId(c.derived).has_value()) << c.derived << " serves no page here";
        }

        RefPtr<IDispatch> control = createObject(c.controlProgId);
        ASSERT_TRUE(control);
        RefPtr<IDispatch> other = createObject(c.pages.front().progId);   // a page object is no control
        for (const auto& p : c.pages) {
            auto page = queryInterface<IPropertyPage>(createObject(p.progId));
            ASSERT_NE(page, nullptr) << p.progId;
            // A page refuses an object that is not a control with E_INVALIDARG. The first page's
            // own object serves as that non-control.
            EXPECT_EQ(page->setObject(other), E_INVALIDARG);
            ASSERT_EQ(page->setObject(control), S_OK) << p.progId;
            // Once attached to the control, each page object serves exactly one page, whose
            // caption must match the row.
            ASSERT_EQ(page->pages().size(), 1u) << p.progId;
            EXPECT_EQ(page->pages()[0].caption, p.caption) << p.progId;
        }
    }
    ASSERT_EQ(call("DllUnregisterServer"), S_OK);
    const RegistryData d = Registry().read();
    for (const auto& p : c.pages) EXPECT_FALSE(d.clsidFromProgId(p.progId).has_value()) << p.progId << " outlives its module";
    // Unregistering removes every class from the registry, the control's included.
    EXPECT_TRUE(d.classes.empty());
}

// Each instantiation is named after its module file.
INSTANTIATE_TEST_SUITE_P(Modules, PageClassesTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.module); });
