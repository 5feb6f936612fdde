// The 2-D slider module as a host meets it: registration, creation by programmatic identifier, the
// member and event identifiers its type library fixes, enumerations, the one page, the defaults of a
// new control, and the built-in bitmaps standing in for the pictures.

#include "controls/slider2d/slider_ctrl.h"
#include "platform/com/control/control_base.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/com/server.h"
#include "platform/gfx/picture.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace plat::com;
namespace fs = std::filesystem;

// Loads, registers and inspects the slider module in one pass, then unregisters it and removes its
// temporary registry directory.
TEST(SliderModule, RegistersAndDescribesTheControl)
{
    // The headless backend is chosen before the module loads.
    setenv("QUILLON_BACKEND", "headless", 1);
    char tmpl[] = "/tmp/quillon-slider-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    // Registration lands in a registry file inside the new temporary directory.
    setenv("QUILLON_REGISTRY", (dir + "/registry").c_str(), 1);

    const auto module = plat::res::loadLibrary("zbslid32");
    ASSERT_NE(module, 0u);
    auto reg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllRegisterServer"));
    ASSERT_NE(reg, nullptr);
    // DllRegisterServer must succeed before the control can be created by its programmatic
    // identifier.
    ASSERT_EQ(reg(), S_OK);

    // The built-in pictures: a slide, and a button with a mask of the button's size.
    const auto picture = [&](std::uint16_t id) { return plat::Picture::load(plat::res::loadBitmapBytes(module, id)); };
    // The module's bitmap resources load as pictures, and the slide must load as a bitmap picture.
    EXPECT_EQ(picture(zbslider::kSlideBitmap).type(), plat::PICTYPE_BITMAP);
    EXPECT_EQ(picture(zbslider::kButtonBitmap).pixelSize(), picture(zbslider::kMaskBitmap).pixelSize());
    {
        RefPtr<IDispatch> slider = createObject("ZB2SLID.ZB2SlidCtrl.1");
        ASSERT_TRUE(slider);
        const ClassInfo* info = slider->typeInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, "Zb2DSlide");
        EXPECT_EQ(info->dispatchName, "_DZb2Slid");
        EXPECT_EQ(info->eventsName, "_DZb2SlidEvents");
        EXPECT_EQ(info->typeLib->name, "ZB2SLIDLib");
        // The negative DISPIDs are the stock ones for BackColor, ForeColor, Enabled, Appearance
        // and AboutBox; the type library numbers the rest.
        const std::pair<const char*, DISPID> members[] = {
            {"MousePointer", 1}, {"Autosize", 2},    {"WallPaper", 3},    {"MouseAction", 4},     {"XMin", 5},
            {"YMax", 8},         {"PictureSlide", 9}, {"PictureMask", 11}, {"XLargeUp", 12},      {"YLargeDown", 15},
            {"XSmallUp", 16},    {"YSmallDown", 19}, {"XValue", 20},      {"YValue", 21},         {"MouseIcon", 22},
            {"BackColor", -501}, {"ForeColor", -513}, {"Enabled", -514},  {"Appearance", -520},   {"AboutBox", -552}};
        for (const auto& [name, id] : members) {
            const MemberInfo* m = info->findMember(name);
            ASSERT_NE(m, nullptr) << name;
            EXPECT_EQ(m->id, id) << name;
        }
        const std::pair<const char*, DISPID> events[] = {{"Change", 1}, {"Click", -600}, {"KeyDown", -602}, {"MouseMove", -606}};
        for (const auto& [name, id] : events) {
            const MemberInfo* e = info->findEvent(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->id, id) << name;
        }
        // Constants come from the control's enumerations and are found by name in the type
        // information.
        const std::pair<const char*, int> constants[] = {{"zbPositionMouseAction", 1}, {"zbDisableMouseAction", 2},
                                                         {"kvWallPaperReplicate", 2}, {"zbDefaultMousePointer", 0}, {"zbCustomMousePointer", 99}};
        for (const auto& [name, value] : constants) {
            const auto* c = info->findConstant(name);
            ASSERT_NE(c, nullptr) << name;
            EXPECT_EQ(c->value, value) << name;
        }
        ASSERT_EQ(info->pages.size(), 1u);
        // The single page carries no fields of its own.
        EXPECT_TRUE(info->pages[0].fields.empty());

        // initNew applies the defaults of a new control, and the values below are read only after
        // it.
        queryInterface<IControlObject>(slider)->initNew();
        const std::pair<const char*, std::int32_t> initial[] = {
            {"Autosize", -1}, {"WallPaper", 0}, {"MouseAction", 0}, {"XMin", 0}, {"YMin", 0}, {"XMax", 100}, {"YMax", 100},
            {"XLargeUp", 10}, {"YLargeDown", 10}, {"XSmallDown", 1}, {"YSmallUp", 1}, {"XValue", 0}, {"YValue", 0}};
        // Each default is read through dispatch and converted to VT_I4, so every value, including
        // Autosize's -1, compares as a 4-byte integer.
        for (const auto& [name, value] : initial) {
            Variant l;
            ASSERT_TRUE(SUCCEEDED(dispGet(*slider, name).tryChangeType(VT_I4, l))) << name;
            EXPECT_EQ(l.i4(), value) << name;
        }
    }
    // DllUnregisterServer is looked up with the same function type as DllRegisterServer, since
    // both take no arguments and return an HRESULT.
    auto unreg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllUnregisterServer"));
    EXPECT_EQ(unreg(), S_OK);
    // Unused libraries are freed before the module itself. Then the environment variable and the
    // temporary directory are cleared.
    freeUnusedLibraries();
    plat::res::freeLibrary(module);
    unsetenv("QUILLON_REGISTRY");
    fs::remove_all(dir);
}
