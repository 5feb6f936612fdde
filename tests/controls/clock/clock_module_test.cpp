// The clock module as a host meets it: registration, creation by programmatic identifier, the member
// table and pages, and the exported twips conversion.

#include "platform/com/control/control_base.h"
#include "platform/com/dispatch.h"
#include "platform/com/registry.h"
#include "platform/com/server.h"
#include "platform/gfx/dc.h"
#include "platform/res/module.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace plat::com;
namespace fs = std::filesystem;

// The environment picks the headless backend and a registry path inside a fresh temporary
// directory, which is removed at the end of the test.
TEST(ClockModule, RegistersCreatesAndExportsTheConversion)
{
    setenv("QUILLON_BACKEND", "headless", 1);
    char tmpl[] = "/tmp/quillon-clock-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    setenv("QUILLON_REGISTRY", (dir + "/registry").c_str(), 1);

    // The server is found only by its library name; registration must succeed before the ProgID
    // below can create the control.
    const auto module = plat::res::loadLibrary("kvclck32");
    ASSERT_NE(module, 0u);
    auto reg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllRegisterServer"));
    ASSERT_NE(reg, nullptr);
    ASSERT_EQ(reg(), S_OK);

    using Conv = int (*)(int, const plat::Dc*);
    auto yTwips = reinterpret_cast<Conv>(plat::res::getProcAddress(module, "YTwipsToPixels"));
    ASSERT_NE(yTwips, nullptr);
    EXPECT_EQ(yTwips(1440, nullptr), 96);
    EXPECT_EQ(yTwips(15, nullptr), 1);

    {
        // Inside this block the clock is the only reference, and the block ends before the server
        // is unregistered and the library is freed.
        RefPtr<IDispatch> clock = createObject("KVCL200.KvClockCtrl.1");
        ASSERT_TRUE(clock);
        const ClassInfo* info = clock->typeInfo();
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->name, "KvClock");
        EXPECT_EQ(info->dispatchName, "_DKvClock");
        EXPECT_EQ(info->eventsName, "_DKvClockEvents");
        EXPECT_EQ(info->typeLib->name, "Kvcl200Lib");
        // A sample of member names with their dispatch ids; -550, -552 and -515 are the standard
        // ids for Refresh, AboutBox and hWnd.
        struct Row {
            const char* name;
            DISPID id;
        } rows[] = {{"MousePointer", 1}, {"Style", 2},        {"Hour", 5},       {"ShowMinimized", 8},
                    {"SecondHandWidth", 14}, {"SecondLeft", 20}, {"AlarmHour", 21}, {"SecondHeight", 29},
                    {"FontName", 30},    {"Interval", 36},     {"BestFit", 37},    {"SecondRight", 43},
                    {"ScaleMode", 44},   {"BorderColor", 49},  {"FontStyle", 50},  {"MouseIcon", 51},
                    {"Refresh", -550},   {"AboutBox", -552},   {"hWnd", -515}};
        for (const auto& r : rows) {
            const MemberInfo* m = info->findMember(r.name);
            ASSERT_NE(m, nullptr) << r.name;
            EXPECT_EQ(m->id, r.id) << r.name;
        }
        for (auto [name, id] : {std::pair{"Alarm", 1}, {"ChangeHour", 2}, {"ChangeMinute", 3}, {"ChangeSecond", 4}}) {
            const MemberInfo* e = info->findEvent(name);
            ASSERT_NE(e, nullptr) << name;
            EXPECT_EQ(e->id, id);
        }
        ASSERT_EQ(info->pages.size(), 4u);
        EXPECT_EQ(info->pages[0].caption, "General");
        EXPECT_EQ(info->pages[3].caption, "Second");
        EXPECT_NE(info->findConstant("_Analog24sec"), nullptr);
        EXPECT_EQ(info->findConstant("_KvTwips")->value, 1);

        // Initial values of a new control.
        queryInterface<IControlObject>(clock)->initNew();
        struct Initial {
            const char* name;
            std::int32_t value;
        } initial[] = {{"Style", 1},         {"HourHandLen", 50},     {"MinuteHandLen", 90},  {"SecondHandLen", 100},
                       {"HourHandWidth", 4}, {"MinuteHandWidth", 2},  {"SecondHandWidth", 1}, {"Interval", 1000},
                       {"ScaleMode", 3},     {"AlarmHour", -1},       {"FontStyle", 0},       {"Hour", -1},
                       {"TextColor", static_cast<std::int32_t>(0x80000012)}, {"FillColor", static_cast<std::int32_t>(0x8000000F)},
                       {"BorderColor", static_cast<std::int32_t>(0x80000006)}};
        for (const auto& r : initial) {
            Variant l;
            ASSERT_TRUE(SUCCEEDED(dispGet(*clock, r.name).tryChangeType(VT_I4, l))) << r.name;
            EXPECT_EQ(l.i4(), r.value) << r.name;
        }
    }

    // DllUnregisterServer has the same signature, so the register function type is reused; unused
    // libraries are released before the module itself is freed.
    auto unreg = reinterpret_cast<DllRegisterServerFn>(plat::res::getProcAddress(module, "DllUnregisterServer"));
    EXPECT_EQ(unreg(), S_OK);
    freeUnusedLibraries();
    plat::res::freeLibrary(module);
    unsetenv("QUILLON_REGISTRY");
    fs::remove_all(dir);
}
