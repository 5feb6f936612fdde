// The dial module as a host meets it: registration, creation by programmatic identifier, the member
// and event identifiers its type library fixes, enumerations, pages and the defaults of a new control.

#include "platform/com/control/control_base.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/com/server.h"
#include "platform/res/module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace plat::com;
namespace fs = std::filesystem;

// Loads the dial module, registers it, creates a control by programmatic identifier and checks its
// type information and the defaults after initNew, then unregisters and removes the scratch
// registry; registration has to come before createObject, and unregistering comes only after the
// control is gone.
TEST(DialModule, RegistersAndDescribesTheControl)
{
    // Both variables are set before the library is loaded and registered, so registration,
    // creation and unregistration all run under these settings.
    setenv("QUILLON_BACKEND", "headless", 1);
    // mkdtemp replaces the trailing XXXXXX in place with a unique name, so each run gets its own
    // directory; the directory is removed at the end with whatever registration wrote there.
    char tmpl[] = "/tmp/quillon-dial-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    setenv("QUILLON_REGISTRY", (dir + "/registry").c_str(), 1);

    const auto module = plat::res::loadLibrary("kvdial32");
    ASSERT_NE(module, 0u);
    // The entry point is found by name and cast to the registration signature; it must return S_OK
    // before the identifier below can be resolved.
    auto reg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllRegisterServer"));
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg(), S_OK);
    {
        // The inner block ends before DllUnregisterServer, so the last reference to the control is
        // released before the module is unregistered and unloaded.
        RefPtr<IDispatch> dial = createObject("KVDIAL.KvDialCtrl.1");
        ASSERT_TRUE(dial);
        const ClassInfo* info = dial->typeInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, "KvDial");
        EXPECT_EQ(info->dispatchName, "_DKvDial");
        EXPECT_EQ(info->eventsName, "_DKvDialEvents");
        EXPECT_EQ(info->typeLib->name, "KvdialLib");
        // Ids the type library fixes; the negative ones are the standard stock property and method
        // ids (-501 BackColor, -512 Font, -550 Refresh, -552 AboutBox).
        const std::pair<const char*, DISPID> members[] = {
            {"MousePointer", 1},   {"BorderColor", 2},   {"DialVisible", 8},  {"FontBold", 10},    {"FontName", 12},
            {"FontSize", 13},      {"FontUnderline", 15}, {"IndicatorColor", 16}, {"MaxDegrees", 20}, {"MinValue", 23},
            {"Picture", 25},       {"Steps", 27},        {"Ticks", 33},       {"Value", 34},       {"PicVAlignment", 37},
            {"MouseIcon", 38},     {"AutoSize", 39},     {"WrapAround", 40},  {"BackColor", -501}, {"Caption", -518},
            {"Enabled", -514},     {"Font", -512},       {"hWnd", -515},      {"Refresh", -550},   {"AboutBox", -552}};
        for (const auto& [name, id] : members) {
            const MemberInfo* m = info->findMember(name);
            ASSERT_NE(m, nullptr) << name;
            EXPECT_EQ(m->id, id) << name;
        }
        // Custom events number from 1; DblClick, KeyUp and MouseUp carry the standard stock event
        // ids.
        const std::pair<const char*, DISPID> events[] = {{"ChangeValue", 1}, {"ClickOut", 2}, {"MaxLimit", 3}, {"MinLimit", 4},
                                                         {"ClickIn", 5},     {"DblClick", -601}, {"KeyUp", -604}, {"MouseUp", -607}};
        for (const auto& [name, id] : events) {
            const MemberInfo* e = info->findEvent(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->id, id) << name;
        }
        // Click is absent from the events: clicks come out only as ClickIn and ClickOut.
        EXPECT_EQ(info->findEvent("Click"), nullptr);
        const std::pair<const char*, int> constants[] = {{"kvSingleRoundedCorners", 2}, {"kvIndicatorTriangle", 2}, {"kvBorderLine", 1},
                                                         {"kvClockwise", 1}, {"kvWallpaperStretchBlt", 0}, {"kvPicAlignmentCenter", 2},
                                                         {"kvPicVAlignmentBottom", 1}, {"kvCustom", 99}};
        for (const auto& [name, value] : constants) {
            const auto* c = info->findConstant(name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_EQ(c->value, value) << name;
        }
        // Four property pages; only the first and last captions are checked.
        ASSERT_EQ(info->pages.size(), 4u);
        EXPECT_EQ(info->pages[0].caption, "Degrees/Values");
        EXPECT_EQ(info->pages[3].caption, "Picture Alignment");

        // initNew fills in the defaults of a new control; the values below hold only after it.
        queryInterface<IControlObject>(dial)->initNew();
        // Colours are 0x00BBGGRR, so 0xFF is red and 0xC0C0C0 light grey; DialVisible -1 is a true
        // boolean once changed to a 32-bit integer.
        const std::pair<const char*, std::int32_t> initial[] = {
            {"BorderColor", 0}, {"DialColor", 0xC0C0C0}, {"DialRadius", 90}, {"IndicatorColor", 0xFF}, {"IndicatorInner", 65},
            {"IndicatorOuter", 80}, {"IndicatorStyle", 1}, {"MaxDegrees", 585}, {"MaxValue", 100}, {"MinDegrees", 315},
            {"MinValue", 0}, {"NeedleWidth", 1}, {"Steps", 101}, {"TickMarkInner", 90}, {"TickMarkOuter", 100},
            {"TickMarkWidth", 1}, {"Ticks", 11}, {"Value", 0}, {"DialVisible", -1}, {"AutoSize", 0}, {"WrapAround", 0}};
        for (const auto& [name, value] : initial) {
            Variant l;
            // Each property is converted to VT_I4 first, so booleans, colours and shorts all
            // compare as plain integers.
            ASSERT_TRUE(SUCCEEDED(dispGet(*dial, name).tryChangeType(VT_I4, l))) << name;
            EXPECT_EQ(l.i4(), value) << name;
        }
    }
    auto unreg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllUnregisterServer"));
    EXPECT_EQ(unreg(), S_OK);
    // freeUnusedLibraries runs before freeLibrary, and the registry variable is cleared before its
    // directory is removed.
    freeUnusedLibraries();
    plat::res::freeLibrary(module);
    unsetenv("QUILLON_REGISTRY");
    fs::remove_all(dir);
}
