/*
 * Tests the process-wide clock in virtual mode, which moves only when the test advances it: time
 * never runs backwards, a stepper callback receives each target, and setting the local date leaves
 * the tick count untouched. Further tests cover converting milliseconds since 1970 to SystemTime
 * and back, keyboard toggle state and the user-information helpers. Clock is one shared instance,
 * so the VirtualClock fixture switches it to virtual mode and clears the stepper before each test,
 * then returns it to real mode, which the RealClock test asserts.
 */
#include "platform/sys/clock.h"
#include "platform/sys/keyboard_state.h"
#include "platform/sys/user_info.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace plat;
using namespace plat::sys;

namespace {

struct VirtualClock : ::testing::Test {
    void SetUp() override
    {
        Clock::instance().setMode(Clock::Mode::Virtual);
        // A stepper left over from an earlier test would otherwise be called with this test's
        // targets.
        Clock::instance().setStepper(nullptr);
    }
    void TearDown() override { Clock::instance().setMode(Clock::Mode::Real); }
};

} // namespace

TEST_F(VirtualClock, AdvanceMovesTicksExactlyAndOnlyForward)
{
    Clock& c = Clock::instance();
    const std::uint64_t start = c.now();
    c.advance(250);
    EXPECT_EQ(c.now(), start + 250);
    // A target earlier than the present is ignored, so the clock stays at start + 250.
    c.setVirtualNow(start); // never backwards
    EXPECT_EQ(c.now(), start + 250);
    // getTickCount reports the same count truncated to the 32-bit DWORD.
    EXPECT_EQ(getTickCount(), static_cast<DWORD>(start + 250));
}

TEST_F(VirtualClock, StepperReceivesTargetAndNestedAdvanceOnlyMovesTime)
{
    Clock& c = Clock::instance();
    std::vector<std::uint64_t> targets;
    c.setStepper([&](std::uint64_t target) {
        targets.push_back(target);
        c.advance(500); // a handler advancing time inside delivery must not recurse into the stepper
    });
    const std::uint64_t start = c.now();
    c.advance(100);
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0], start + 100);
    // The stepper was handed start + 100, but its nested advance of 500 moved time to start + 500,
    // and the outer call does not wind it back to its own target.
    EXPECT_EQ(c.now(), start + 500); // time never goes back to the outer target
    c.setStepper(nullptr);
}

TEST_F(VirtualClock, SettingLocalTimeKeepsTheTickCountRunning)
{
    Clock& c = Clock::instance();
    const DWORD ticks = getTickCount();
    SystemTime t{};
    t.wYear = 2024;
    t.wMonth = 2;
    t.wDay = 29;
    t.wHour = 23;
    t.wMinute = 59;
    t.wSecond = 59;
    t.wMilliseconds = 500;
    // 23:59:59.500 on a leap day; the 600 ms advance below rolls it over to 1 March 00:00:00.100.
    ASSERT_TRUE(c.setLocalTime(t));
    EXPECT_EQ(getTickCount(), ticks);
    c.advance(600);
    const SystemTime later = getLocalTime();
    EXPECT_EQ(later.wYear, 2024);
    EXPECT_EQ(later.wMonth, 3);
    EXPECT_EQ(later.wDay, 1);
    EXPECT_EQ(later.wHour, 0);
    EXPECT_EQ(later.wSecond, 0);
    EXPECT_EQ(later.wMilliseconds, 100);
    EXPECT_EQ(later.wDayOfWeek, 5); // 1 March 2024 was a Friday
    EXPECT_EQ(getTickCount(), ticks + 600);
}

TEST_F(VirtualClock, ImpossibleDatesAreRejected)
{
    struct Case {
        WORD y, m, d, h;
    };
    // Rejected in turn: 29 February in a non-leap year, month 13, 31 April, day 0, hour 24 and the
    // year 1500.
    for (const Case& k : {Case{2023, 2, 29, 0}, Case{2024, 13, 1, 0}, Case{2024, 4, 31, 0}, Case{2024, 1, 0, 0},
                          Case{2024, 1, 1, 24}, Case{1500, 1, 1, 0}}) {
        SystemTime t{};
        t.wYear = k.y;
        t.wMonth = k.m;
        t.wDay = k.d;
        t.wHour = k.h;
        EXPECT_FALSE(Clock::instance().setLocalTime(t)) << k.y << "-" << k.m << "-" << k.d << " " << k.h;
    }
}

TEST(SystemTimeConversion, RoundTripsAcrossCenturiesAndBeforeTheEpoch)
{
    // The last value is 1 January 1601; negative values must round-trip like positive ones.
    for (std::int64_t ms : {0LL, -1LL, 951782400000LL /* 2000-02-29 */, 4102444799999LL, -11644473600000LL /* 1601 */}) {
        const SystemTime t = msToSystemTime(ms);
        std::int64_t back = 0;
        ASSERT_TRUE(systemTimeToMs(t, back)) << ms;
        EXPECT_EQ(back, ms);
    }
    const SystemTime t = msToSystemTime(-1);
    EXPECT_EQ(t.wYear, 1969);
    EXPECT_EQ(t.wMonth, 12);
    EXPECT_EQ(t.wDay, 31);
    EXPECT_EQ(t.wMilliseconds, 999);
}

TEST(RealClock, LocalTimeIsPlausibleAndSetFails)
{
    Clock& c = Clock::instance();
    ASSERT_EQ(c.mode(), Clock::Mode::Real);
    const SystemTime t = c.localTime();
    EXPECT_GE(t.wYear, 2020);
    EXPECT_FALSE(c.setLocalTime(t)); // the machine's clock is not ours to set
}

TEST(KeyboardStateStore, PressTogglesOnceAndRepeatDoesNot)
{
    KeyboardState k;
    k.press(0x14);
    // Pressing again without a release counts as auto-repeat and does not flip the toggle a second
    // time.
    k.press(0x14); // auto-repeat
    EXPECT_TRUE(k.isToggled(0x14));
    EXPECT_LT(k.keyState(0x14), 0);
    k.release(0x14);
    // While the key is down the state is negative; after release the low bit carries the toggle, 1
    // after the first full press and 0 after the second.
    EXPECT_EQ(k.keyState(0x14), 1);
    k.press(0x14);
    k.release(0x14);
    EXPECT_EQ(k.keyState(0x14), 0);
    // Code 300 lies beyond the key table; reading it gives 0 and pressing it has no effect to
    // check.
    EXPECT_EQ(k.keyState(300), 0); // out of range is harmless
    k.press(300);
}

TEST(UserInfo, XdgFoldersHonourAbsoluteValuesOnly)
{
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldConfig ? oldConfig : "";
    setenv("XDG_CONFIG_HOME", "/tmp/qcfg", 1);
    EXPECT_EQ(configHome(), "/tmp/qcfg");
    EXPECT_EQ(appConfigDir(), "/tmp/qcfg/quillon");
    setenv("XDG_CONFIG_HOME", "relative/path", 1);
    // A relative value is ignored and an absolute default is used instead.
    EXPECT_EQ(configHome().front(), '/');
    EXPECT_NE(configHome(), "relative/path");
    if (oldConfig) setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    EXPECT_FALSE(userName().empty());
    EXPECT_FALSE(computerName().empty());
    EXPECT_GT(processId(), 0);
    EXPECT_NE(executablePath().find("test_platform_sys"), std::string::npos);
}
