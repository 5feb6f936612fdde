// The marquee and animate modules as a host meets them: registration, creation by programmatic
// identifier, identity, DISPIDs and initial values, the exported twips conversions and the cursor
// resources of the design-time drag.

#include "platform/com/control/control_base.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/com/server.h"
#include "platform/res/module.h"
#include "platform/res/resources.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace plat::com;

namespace {

// One row per module: the file to load, the programmatic identifier to create, and the class,
// dispatch interface and type library names that the created object must report.
struct Expected {
    const char* module;
    const char* progId;
    const char* name;
    const char* dispatchName;
    const char* library;
    bool exportsX; // the animate module exports only the vertical conversion
};

class PanelModules : public ::testing::TestWithParam<Expected> {
protected:
    static void SetUpTestSuite()
    {
        // Selects the headless backend through the environment before any module is loaded.
        setenv("QUILLON_BACKEND", "headless", 1);
        // One registry for the whole program (the suite is set up once per instantiation).
        static const std::string dir = [] {
            // mkdtemp fills in the XXXXXX in place and returns null on failure. In that case the
            // lambda yields an empty string, which the next assertion rejects.
            char tmpl[] = "/tmp/quillon-panel-XXXXXX";
            return std::string(mkdtemp(tmpl) ? tmpl : "");
        }();
        ASSERT_FALSE(dir.empty());
        // Points QUILLON_REGISTRY at a file inside the temporary directory, so registrations land
        // there.
        setenv("QUILLON_REGISTRY", (dir + "/registry").c_str(), 1);
    }
};

// The module loaded and registered; 0 when either fails.
plat::res::HMODULE registered(const char* name)
{
    const auto module = plat::res::loadLibrary(name);
    if (!module) return 0;
    auto reg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllRegisterServer"));
    // A module with no DllRegisterServer export counts as a failure, as does any result other than
    // S_OK.
    return reg && reg() == S_OK ? module : 0;
}

int toInt(const Variant& v)
{
    Variant l;
    // -12345 is returned when the value does not convert to VT_I4. No row expects that value, so a
    // failed conversion fails the comparison.
    if (FAILED(v.tryChangeType(VT_I4, l))) return -12345;
    return l.i4();
}

} // namespace

TEST_P(PanelModules, RegistersCreatesAndExports)
{
    const Expected& e = GetParam();
    const auto module = registered(e.module);
    ASSERT_NE(module, 0u);

    using Conv = int (*)(int, const plat::Dc*);
    auto y = reinterpret_cast<Conv>(plat::res::getProcAddress(module, "YTwipsToPixels"));
    ASSERT_NE(y, nullptr);
    // With no device context, both conversions work out to 15 twips per pixel: 150 twips give 10
    // pixels, and 1440 give 96 below.
    EXPECT_EQ(y(150, nullptr), 10);
    if (e.exportsX) {
        auto x = reinterpret_cast<Conv>(plat::res::getProcAddress(module, "XTwipsToPixels"));
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(x(1440, nullptr), 96);
    }
    // Cursor resources 201, 202 and 203 must each be present and non-empty.
    for (int id : {201, 202, 203}) EXPECT_FALSE(plat::res::loadCursorBytes(module, static_cast<plat::res::WORD>(id)).empty()) << id;

    RefPtr<IDispatch> ctl = createObject(e.progId);
    ASSERT_TRUE(ctl);
    const ClassInfo* info = ctl->typeInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, e.name);
    EXPECT_EQ(info->dispatchName, e.dispatchName);
    EXPECT_EQ(info->typeLib->name, e.library);
    ASSERT_EQ(info->pages.size(), 2u);
    EXPECT_EQ(info->pages[0].caption, "General");
}

// Both modules run the same test; the animate row skips the horizontal conversion export.
INSTANTIATE_TEST_SUITE_P(Both, PanelModules,
                         ::testing::Values(Expected{"kvmarq32", "KVMQ200.KvMarqueeCtrl.1", "KvMarque", "_DKvMarquee", "Kvmq200Lib", true},
                                           Expected{"kvanim32", "KvAnimat.KvAnimateCtrl.1", "KvAnimat", "_DKvAnimate", "Kvan200Lib", false}));

TEST_F(PanelModules, DispidsAndInitialValues)
{
    // Both modules must be registered so that either control can be created by its identifier.
    ASSERT_NE(registered("kvmarq32"), 0u);
    ASSERT_NE(registered("kvanim32"), 0u);
    // Each row names a member, its DISPID and its value after initNew. Color values are cast to
    // std::int32_t so they compare as the signed numbers a VT_I4 conversion gives.
    struct Row {
        const char* progId;
        const char* name;
        DISPID id;
        std::int64_t initial; // -99999: not read (no initial value to compare)
    } rows[] = {
        {"KVMQ200.KvMarqueeCtrl.1", "Autosize", 7, -1},      {"KVMQ200.KvMarqueeCtrl.1", "FontTransparent", 8, -1},
        {"KVMQ200.KvMarqueeCtrl.1", "PictureTop", 9, 105},   {"KVMQ200.KvMarqueeCtrl.1", "PictureBottom", 12, 450},
        {"KVMQ200.KvMarqueeCtrl.1", "CaptionTop", 13, 705},  {"KVMQ200.KvMarqueeCtrl.1", "CaptionBottom", 16, 90},
        {"KVMQ200.KvMarqueeCtrl.1", "LightColor", 18, static_cast<std::int32_t>(0x80000014)},
        {"KVMQ200.KvMarqueeCtrl.1", "TextColor", 22, static_cast<std::int32_t>(0x80000012)},
        {"KVMQ200.KvMarqueeCtrl.1", "Interval", 24, 1000},   {"KVMQ200.KvMarqueeCtrl.1", "Picture3", 27, -99999},
        {"KVMQ200.KvMarqueeCtrl.1", "Direction", 29, 0},     {"KVMQ200.KvMarqueeCtrl.1", "MouseIcon", 30, -99999},
        {"KVMQ200.KvMarqueeCtrl.1", "FontName", 31, -99999}, {"KVMQ200.KvMarqueeCtrl.1", "_Caption", 0, -99999},
        {"KvAnimat.KvAnimateCtrl.1", "Picture", 40, -99999}, {"KvAnimat.KvAnimateCtrl.1", "PlayDirection", 3, 0},
        {"KvAnimat.KvAnimateCtrl.1", "PictureUp", 11, -99999}, {"KvAnimat.KvAnimateCtrl.1", "Alignment", 13, 2},
        {"KvAnimat.KvAnimateCtrl.1", "Value", 15, 0},        {"KvAnimat.KvAnimateCtrl.1", "CaptionBottom", 23, 90},
        {"KvAnimat.KvAnimateCtrl.1", "TextFillColor", 30, static_cast<std::int32_t>(0x8000000F)},
        {"KvAnimat.KvAnimateCtrl.1", "Pictures", 31, 10},    {"KvAnimat.KvAnimateCtrl.1", "Max", 34, 9},
        {"KvAnimat.KvAnimateCtrl.1", "ColorDepth", 36, 0},   {"KvAnimat.KvAnimateCtrl.1", "FontTransparent", 38, -1},
        {"KvAnimat.KvAnimateCtrl.1", "MouseIcon", 39, -99999}, {"KvAnimat.KvAnimateCtrl.1", "Autosize", 12, 0},
    };
    for (const auto& r : rows) {
        RefPtr<IDispatch> ctl = createObject(r.progId);
        ASSERT_TRUE(ctl) << r.progId;
        // Each row creates a fresh control, and initNew sets its initial property values before
        // any of them is read.
        queryInterface<IControlObject>(ctl)->initNew();
        // Members are looked up by name in the class's type information, including _Caption, whose
        // DISPID is 0.
        const MemberInfo* m = ctl->typeInfo()->findMember(r.name);
        ASSERT_NE(m, nullptr) << r.name;
        EXPECT_EQ(m->id, r.id) << r.name;
        if (r.initial != -99999) {
            EXPECT_EQ(toInt(dispGet(*ctl, r.name)), r.initial) << r.name;
        }
    }
    RefPtr<IDispatch> anim = createObject("KvAnimat.KvAnimateCtrl.1");
    // Events have their own table. Change and PlayEnd carry the control's own numbers, while Click
    // and MouseUp carry the negative stock ones.
    for (auto [name, id] : {std::pair{"Change", 1}, {"PlayEnd", 2}, {"Click", -600}, {"MouseUp", -607}}) {
        const MemberInfo* e = anim->typeInfo()->findEvent(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->id, id);
    }
    // Enumeration constants are found by name through the same type information.
    EXPECT_EQ(anim->typeInfo()->findConstant("kvBorderRoundedCorners")->value, 2);
    EXPECT_EQ(anim->typeInfo()->findConstant("_256Color")->value, 1);
    RefPtr<IDispatch> marq = createObject("KVMQ200.KvMarqueeCtrl.1");
    EXPECT_EQ(marq->typeInfo()->findConstant("_SCapSPic")->value, 3);
    EXPECT_EQ(marq->typeInfo()->findConstant("kvDirectionBackwards")->value, 1);
}
