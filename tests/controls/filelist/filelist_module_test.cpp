// The file list module as a host meets it (registration, the identifiers its type library fixes,
// enumerations, pages), and the control class without a window: column widths spreading into the
// tab stops, and run-time members refused at design time.

#include "controls/filelist/filelist_ctrl.h"
#include "platform/com/control/control_base.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/com/server.h"
#include "platform/com/site.h"
#include "platform/gfx/text.h"
#include "platform/res/module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace plat::com;
namespace fs = std::filesystem;

namespace {

// A client site that answers only the user-mode ambient, with the value given to the constructor:
// true puts the control at run time, false at design time. Its other members do nothing and return
// null.
class ModeSite : public Object<IControlSite> {
public:
    explicit ModeSite(bool run) : m_run(run) {}
    bool ambient(DISPID id, Variant& out) override
    {
        // Any other ambient id is reported as not answered.
        if (id != DISPID_AMBIENT_USERMODE) return false;
        out = Variant(m_run);
        return true;
    }
    RefPtr<IDispatch> extender() override { return nullptr; }
    RefPtr<IUnknown> container() override { return nullptr; }
    void invalidate(const plat::Rect*, bool) override {}
    void onModalDialog(bool) override {}

private:
    bool m_run;
};

// Runs f and returns the number of the DispException it throws, or 0 when it returns normally.
// Exceptions of any other type propagate.
int errorOf(auto&& f)
{
    try {
        f();
    } catch (const DispException& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(FileListModule, RegistersAndDescribesTheControl)
{
    // Uses the headless backend and puts the registry under a fresh temporary directory, which the
    // test removes at the end.
    setenv("QUILLON_BACKEND", "headless", 1);
    char tmpl[] = "/tmp/quillon-filelist-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    setenv("QUILLON_REGISTRY", (dir + "/registry").c_str(), 1);

    const auto module = plat::res::loadLibrary("kvflst32");
    ASSERT_NE(module, 0u);
    auto reg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllRegisterServer"));
    ASSERT_NE(reg, nullptr);
    // Registration comes before createObject, which looks the control up by its prog id.
    ASSERT_EQ(reg(), S_OK);
    {
        RefPtr<IDispatch> list = createObject("KVFL200.KvFileListCtrl.1");
        ASSERT_TRUE(list);
        const ClassInfo* info = list->typeInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, "KvFileList");
        EXPECT_EQ(info->typeLib->name, "Kvfl200Lib");
        EXPECT_EQ(info->clsid, guid("{6C26F260-CC1E-11CE-A0B7-00AA00575482}"));
        // The dispatch ids fixed by the type library. The negative ones are the standard COM ids
        // for border style, caption and refresh, and the events below use the standard click and
        // key-press ids.
        const std::pair<const char*, DISPID> members[] = {
            {"MousePointer", 1}, {"FontUnderline", 7}, {"ListCount", 8}, {"Sorted", 10}, {"ClearBox", 15},
            {"ControlBox", 23}, {"Archive", 32}, {"Path", 33}, {"Text", 35}, {"ShowFAtt", 39}, {"MaxButton", 43},
            {"BevelStyleInner", 48}, {"SelectedColor", 55}, {"BorderSave", 59}, {"AddItem", 60}, {"RemoveItem", 61},
            {"List", 62}, {"FileName", 65}, {"UserData", 71}, {"FileAtt", 72}, {"ColAlignment", 73},
            {"BorderStyle", -504}, {"Caption", -518}, {"Refresh", -550}};
        for (const auto& [name, id] : members) {
            const MemberInfo* m = info->findMember(name);
            ASSERT_NE(m, nullptr) << name;
            EXPECT_EQ(m->id, id) << name;
        }
        const std::pair<const char*, DISPID> events[] = {{"Change", 1}, {"ChangePath", 2}, {"Close", 4}, {"TopIndexChange", 7},
                                                         {"Click", -600}, {"KeyPress", -603}};
        for (const auto& [name, id] : events) {
            const MemberInfo* e = info->findEvent(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->id, id) << name;
        }
        const std::pair<const char*, int> constants[] = {{"kvBorderRoundedCorners", 2}, {"kvBevelStyleInnerRaised", 1},
                                                         {"kvWindowStyleMaximized", 2}, {"kvFontStyleLoweredShading", 4},
                                                         {"kvDividerStyleRaised", 4}, {"kvSortAttributes", 6}, {"kvCustom", 99}};
        for (const auto& [name, value] : constants) {
            const auto* c = info->findConstant(name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_EQ(c->value, value) << name;
        }
        // Three property pages; only the captions of the second and third are checked.
        ASSERT_EQ(info->pages.size(), 3u);
        EXPECT_EQ(info->pages[1].caption, "File");
        EXPECT_EQ(info->pages[2].caption, "Bevel and Border");
    }
    // The inner block has already released the control. Unregistering, releasing unused class
    // objects and then freeing the module happen in that order, before the temporary registry is
    // removed.
    auto unreg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllUnregisterServer"));
    EXPECT_EQ(unreg(), S_OK);
    freeUnusedLibraries();
    plat::res::freeLibrary(module);
    unsetenv("QUILLON_REGISTRY");
    fs::remove_all(dir);
}

TEST(FileListControl, ColumnWidthSpreadsToTheColumnsBefore)
{
    auto list = makeRef<kvfilelist::CKvFileListCtrl>();
    list->setClientSite(makeRef<ModeSite>(true));
    // A run-time site and initNew come first; the control is then set up with 31 columns, all of
    // width 0.
    list->initNew();
    list->setColumnWidth(10, 5);
    const auto& px = list->pixelStops();
    ASSERT_EQ(px.size(), 31u);
    // Columns 0 to 9 were 0 and became 8 letters wide; column 10 is 5; the rest stay without width.
    // Stops fall on whole dialog base units, so a column may gain or lose one.
    const int base = plat::LOWORD(static_cast<plat::DWORD>(plat::getDialogBaseUnits()));
    // The first ten columns share one width, so a tenth of the stop after column 9 gives the width
    // of eight letters in pixels.
    const int eight = px[9] / 10;
    EXPECT_GT(eight, 0);
    for (int i = 1; i < 10; ++i) EXPECT_NEAR(px[static_cast<std::size_t>(i)] - px[static_cast<std::size_t>(i - 1)], eight, base) << i;
    // Column 10 was set to 5 letters, which is five eighths of the eight-letter width.
    EXPECT_NEAR(px[10] - px[9], eight * 5 / 8, base);
    // Columns 11 to 30 have no width, so the last stop equals the stop after column 10.
    EXPECT_EQ(px[30], px[10]);
    EXPECT_EQ(list->columnWidth(20), 8); // a width of 0 reads as 8
    EXPECT_EQ(list->defaultTitle(), "File Name\tExt\tDate\tTime\tSize\tAttributes\t");
    // The site is released before the control goes.
    list->setClientSite(nullptr);
}

TEST(FileListControl, RunTimeMembersAtDesignTime)
{
    auto list = makeRef<kvfilelist::CKvFileListCtrl>();
    // At design time each of these run-time reads raises a DispException with the same number,
    // 394.
    list->setClientSite(makeRef<ModeSite>(false));
    list->initNew();
    EXPECT_EQ(errorOf([&] { (void)list->listCount(); }), 394);
    EXPECT_EQ(errorOf([&] { (void)list->listIndex(); }), 394);
    EXPECT_EQ(errorOf([&] { (void)list->list(0); }), 394);
    EXPECT_EQ(errorOf([&] { (void)list->fileName(0); }), 394);
    EXPECT_EQ(errorOf([&] { (void)list->findString(); }), 394);
    // Design time never enumerates: a refill does nothing and succeeds.
    EXPECT_EQ(list->refill(), 0);
    list->setClientSite(nullptr);
}
