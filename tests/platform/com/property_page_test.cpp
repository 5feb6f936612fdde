// Which property-page classes a control class has: its own one for the pages that name none, one
// per page that names a class of its own. (The page objects they make: the controls' module tests.)

#include <gtest/gtest.h>

#include "platform/com/control/property_page.h"

using namespace plat::com;

namespace {

constexpr PageInfo kMixedPages[] = {
    {"General", {}},                                          // the class's own page class
    {"File", {}, "Lib32.CFilePropPage"},                      // a class of its own, identifier derived
    {"Bevel", {}, "Lib32.CBevelPropPage", guid("{0BE0E100-0000-4000-8000-000000000001}")},
    {"Extra", {}, "LIB.MixedPropPage.1"},                     // names the class's own: served by it
};
constexpr ClassInfo kMixed{.name = "Mixed", .clsid = guid("{0BE0E100-0000-4000-8000-0000000000AA}"),
                           .progId = "LIB.MixedCtrl.1", .typeName = "Mixed Control", .pages = kMixedPages};

constexpr PageInfo kNamedPages[] = {{"General", {}, "Lib32.CNamedPropPage1"}, {"Borders", {}, "Lib32.CNamedPropPage2"}};
constexpr ClassInfo kNamed{.name = "Named", .clsid = guid("{0BE0E100-0000-4000-8000-0000000000BB}"),
                           .progId = "LIB.NamedCtrl.1", .pages = kNamedPages};

} // namespace

TEST(PropertyPageClasses, OwnClassForUnnamedPagesAndOneClassPerNamedPage) {
    const auto classes = pageClassesOf(kMixed);
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(classes[0].progId, "LIB.MixedPropPage.1");
    EXPECT_EQ(classes[0].typeName, "Mixed Property Page");
    EXPECT_EQ(classes[0].pages, (std::vector<std::size_t>{0, 3}));
    EXPECT_EQ(classes[0].clsid, pageClassOf(kMixed)->clsid);
    EXPECT_EQ(classes[1].progId, "Lib32.CFilePropPage");
    EXPECT_EQ(classes[1].typeName, "Mixed File Property Page");
    EXPECT_EQ(classes[1].pages, std::vector<std::size_t>{1});
    EXPECT_EQ(classes[2].clsid, guid("{0BE0E100-0000-4000-8000-000000000001}")) << "a page's own identifier is kept";
    EXPECT_EQ(classes[2].pages, std::vector<std::size_t>{2});
    EXPECT_NE(classes[1].clsid, classes[0].clsid);
    EXPECT_NE(classes[1].clsid, Guid{});
    EXPECT_EQ(pageClassesOf(kMixed)[1].clsid, classes[1].clsid) << "the same name, the same identifier";

    // Every page named: no class of the class's own, and pageClassOf says so.
    const auto named = pageClassesOf(kNamed);
    ASSERT_EQ(named.size(), 2u);
    EXPECT_EQ(named[0].progId, "Lib32.CNamedPropPage1");
    EXPECT_NE(named[0].clsid, named[1].clsid);
    EXPECT_FALSE(pageClassOf(kNamed).has_value());
    EXPECT_TRUE(pageClassesOf(ClassInfo{.progId = "LIB.NoneCtrl.1"}).empty());
}

TEST(PropertyPageClasses, VersionIndependentIdentifier) {
    const std::pair<const char*, const char*> cases[] = {
        {"LIB.NamePropPage.1", "LIB.NamePropPage"},
        {"Kvfl2032.CFilePropPage", "Kvfl2032.CFilePropPage"},
        {"Kvgdir32.CKv3dDirPropPage1", "Kvgdir32.CKv3dDirPropPage1"},
        {"LIB.NamePropPage.x1", "LIB.NamePropPage.x1"},
        {"LIB.NamePropPage.", "LIB.NamePropPage."},
    };
    for (const auto& [progId, expected] : cases) {
        PageClass p;
        p.progId = progId;
        EXPECT_EQ(p.versionIndependentProgId(), expected) << progId;
    }
}
