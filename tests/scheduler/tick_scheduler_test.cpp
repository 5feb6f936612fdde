// The tick scheduler on real headless windows and virtual time: table order and growth, timer
// ownership and period, the nine-tenths rule, and handlers that leave or destroy mid-dispatch.

#include "scheduler/tick_scheduler.h"

#include "platform/res/module.h"
#include "platform/sys/clock.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

using namespace plat;
using sched::Mode;
using sched::TickScheduler;

namespace {

TickScheduler* g_sched = nullptr;
// Tick times per window, and an optional action run inside a window's tick handler.
std::map<HWND, std::vector<DWORD>> g_ticks;
std::function<void(HWND)> g_onTick;

LRESULT schedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == sched::kTimerId && g_sched) g_sched->dispatch();
    if (msg == sched::kTickMessage) {
        EXPECT_EQ(wParam, 1u);
        EXPECT_EQ(lParam, 0);
        g_ticks[hwnd].push_back(sys::getTickCount());
        if (g_onTick) g_onTick(hwnd);
        return 0;
    }
    if (msg == WM_DESTROY && g_sched) g_sched->leave(hwnd, Mode::Run);
    return defWindowProc(hwnd, msg, wParam, lParam);
}

class Scheduler : public ::testing::Test {
protected:
    void SetUp() override
    {
        sys::Clock::instance().setMode(sys::Clock::Mode::Virtual);
        static bool registered = false;
        if (!registered) {
            WNDCLASS wc;
            wc.lpfnWndProc = schedProc;
            wc.lpszClassName = "SchedTest";
            registered = registerClass(wc) != 0;
        }
        g_sched = &m_sched;
        g_ticks.clear();
        g_onTick = nullptr;
    }
    void TearDown() override
    {
        g_onTick = nullptr;
        for (HWND h : m_windows) destroyWindow(h);
        g_sched = nullptr;
    }
    HWND window()
    {
        const HWND h = createWindowEx(0, "SchedTest", "", WS_POPUP, 0, 0, 10, 10, 0);
        m_windows.push_back(h);
        return h;
    }
    static void advance(std::uint64_t ms) { sys::Clock::instance().advance(ms); }
    std::vector<std::uint16_t> intervals() const
    {
        std::vector<std::uint16_t> out;
        for (std::size_t i = 0; i < m_sched.size(); ++i) out.push_back(m_sched.slot(i)->interval);
        return out;
    }

    TickScheduler m_sched;
    std::vector<HWND> m_windows;
};

TEST_F(Scheduler, IntervalIsTakenModulo65536AndActsAsTheReducedValue)
{
    const HWND w = window();
    ASSERT_EQ(m_sched.join(w, 70000, Mode::Run), sched::kOk);
    EXPECT_EQ(m_sched.slot(0)->interval, 4464);
    EXPECT_EQ(m_sched.timerPeriod(), 446u);
    const DWORD t0 = sys::getTickCount();
    advance(3 * 4464 + 100);
    // The timer runs every 446 ms; a tick is due once 4017 ms (nine tenths) have passed, so it comes
    // on the first timer message from then on.
    ASSERT_GE(g_ticks[w].size(), 3u);
    EXPECT_EQ(g_ticks[w][0] - t0, 4014u + 446u);
    for (std::size_t i = 1; i < g_ticks[w].size(); ++i) {
        const DWORD gap = g_ticks[w][i] - g_ticks[w][i - 1];
        EXPECT_GE(gap, 4017u);
        EXPECT_LT(gap, 4017u + 446u);
    }
}

TEST_F(Scheduler, DesignTimeAndZeroIntervalDoNothing)
{
    const HWND w = window();
    EXPECT_EQ(m_sched.join(w, 1000, Mode::Design), sched::kOk);
    EXPECT_EQ(m_sched.join(w, 0, Mode::Run), sched::kOk);
    EXPECT_EQ(m_sched.join(w, 65536, Mode::Run), sched::kOk);
    EXPECT_FALSE(m_sched.contains(w));
    EXPECT_EQ(m_sched.leave(w, Mode::Run), sched::kNoTable);
    EXPECT_EQ(m_sched.leave(w, Mode::Design), sched::kOk);
    advance(5000);
    EXPECT_TRUE(g_ticks[w].empty());
}

TEST_F(Scheduler, DoubleJoinKeepsOneSlotAndLeaveOfAStrangerIsRefused)
{
    const HWND a = window(), b = window();
    EXPECT_EQ(m_sched.join(a, 1000, Mode::Run), sched::kOk);
    EXPECT_EQ(m_sched.join(a, 250, Mode::Run), sched::kAlreadyJoined);
    EXPECT_EQ(m_sched.size(), 1u);
    EXPECT_EQ(m_sched.slot(0)->interval, 1000) << "the entry stays as it was";
    EXPECT_EQ(m_sched.leave(b, Mode::Run), sched::kNotJoined);
    EXPECT_EQ(m_sched.size(), 1u);
}

TEST_F(Scheduler, TableGrowsByTwentyKeepingOrderAndAFreeSlot)
{
    // Intervals in a scrambled order, some equal: the table must stay sorted, later equal ones first
    // (a new window goes before the first slot whose interval is >= its own).
    std::vector<HWND> ws;
    for (int i = 0; i < 21; ++i) {
        const HWND w = window();
        ws.push_back(w);
        ASSERT_EQ(m_sched.join(w, 100 + (i * 37) % 11 * 50, Mode::Run), sched::kOk);
        EXPECT_LT(m_sched.size(), m_sched.capacity()) << "a free slot always ends the table";
    }
    EXPECT_EQ(m_sched.capacity(), 40u);
    EXPECT_EQ(m_sched.size(), 21u);
    const auto iv = intervals();
    EXPECT_TRUE(std::is_sorted(iv.begin(), iv.end()));
    // Equal intervals: the later join sits before the earlier one.
    EXPECT_EQ(m_sched.slot(0)->interval, 100);
    EXPECT_EQ(m_sched.slot(0)->window, ws[11]);
    EXPECT_EQ(m_sched.slot(1)->window, ws[0]);
    EXPECT_EQ(m_sched.timerOwner(), ws[11]);
    EXPECT_EQ(m_sched.timerPeriod(), 10u);
    // The ordering holds after removals from the middle, too.
    for (int i = 3; i < 21; i += 4) ASSERT_EQ(m_sched.leave(ws[static_cast<std::size_t>(i)], Mode::Run), sched::kOk);
    const auto after = intervals();
    EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
    EXPECT_EQ(m_sched.size(), 16u);
}

TEST_F(Scheduler, TimerMovesToTheNextWindowAtItsOwnPeriod)
{
    const HWND slow = window(), fast = window();
    m_sched.join(slow, 3000, Mode::Run);
    EXPECT_EQ(m_sched.timerOwner(), slow);
    EXPECT_EQ(m_sched.timerPeriod(), 300u);
    m_sched.join(fast, 1000, Mode::Run);
    EXPECT_EQ(m_sched.timerOwner(), fast);
    EXPECT_EQ(m_sched.timerPeriod(), 100u);

    advance(3000);
    // Both are served from the fast window's timer: 1000 ms ticks, and 3000 ms ones.
    EXPECT_EQ(g_ticks[fast].size(), 3u);
    EXPECT_EQ(g_ticks[slow].size(), 1u);

    EXPECT_EQ(m_sched.leave(fast, Mode::Run), sched::kOk);
    EXPECT_EQ(m_sched.timerOwner(), slow);
    EXPECT_EQ(m_sched.timerPeriod(), 300u);
    g_ticks.clear();
    advance(6000);
    EXPECT_TRUE(g_ticks[fast].empty());
    EXPECT_EQ(g_ticks[slow].size(), 2u);
    // The old owner's timer is gone: the timer messages come to the new owner only, 300 ms apart.
    const DWORD gap = g_ticks[slow][1] - g_ticks[slow][0];
    EXPECT_EQ(gap % 300u, 0u);
}

TEST_F(Scheduler, LeavingTheLastWindowFreesTheTableAndStopsTheTimer)
{
    const HWND a = window(), b = window();
    m_sched.join(a, 500, Mode::Run);
    m_sched.join(b, 700, Mode::Run);
    EXPECT_EQ(m_sched.leave(a, Mode::Run), sched::kOk);
    EXPECT_TRUE(m_sched.hasTable());
    EXPECT_EQ(m_sched.leave(b, Mode::Run), sched::kOk);
    EXPECT_FALSE(m_sched.hasTable());
    EXPECT_EQ(m_sched.timerOwner(), 0u);
    EXPECT_EQ(m_sched.leave(b, Mode::Run), sched::kNoTable);
    advance(3000);
    EXPECT_TRUE(g_ticks.empty());
    // The next join creates it again.
    EXPECT_EQ(m_sched.join(b, 700, Mode::Run), sched::kOk);
    EXPECT_EQ(m_sched.capacity(), 20u);
    advance(700);
    EXPECT_EQ(g_ticks[b].size(), 1u);
}

TEST_F(Scheduler, NestedDispatchFromATickHandlerIsIgnored)
{
    const HWND a = window();
    m_sched.join(a, 1000, Mode::Run);
    int nested = 0;
    g_onTick = [&](HWND) {
        ++nested;
        // A message loop inside a handler: the timer message arrives again while we dispatch.
        m_sched.dispatch();
    };
    advance(1000);
    EXPECT_EQ(nested, 1);
}

TEST_F(Scheduler, HandlerThatLeavesSkipsTheShiftedSlotAndTheOthersGoOn)
{
    const HWND a = window(), b = window(), c = window();
    m_sched.join(a, 1000, Mode::Run);
    m_sched.join(b, 1000, Mode::Run);
    m_sched.join(c, 1000, Mode::Run);
    // Table order: c, b, a (later equal joins go first). c leaves on its tick: b shifts into c's slot
    // and is skipped this round (its last tick is not touched), a still gets its tick. All three are
    // due at 900 ms (nine tenths of the interval).
    g_onTick = [&](HWND h) {
        if (h == c) m_sched.leave(c, Mode::Run);
    };
    advance(900);
    EXPECT_EQ(g_ticks[c].size(), 1u);
    EXPECT_EQ(g_ticks[b].size(), 0u);
    EXPECT_EQ(g_ticks[a].size(), 1u);
    EXPECT_FALSE(m_sched.contains(c));
    // b is overdue, so the very next timer message (b's own now, 100 ms after c left) serves it.
    const DWORD t = sys::getTickCount();
    advance(100);
    ASSERT_EQ(g_ticks[b].size(), 1u);
    EXPECT_EQ(g_ticks[b][0], t + 100);
}

TEST_F(Scheduler, HandlerThatDestroysItsWindowStopsSafely)
{
    // The only window destroys itself on its tick: its leave frees the table inside the send, the
    // dispatch notices and stops.
    const HWND a = window();
    m_sched.join(a, 1000, Mode::Run);
    g_onTick = [](HWND h) { destroyWindow(h); };
    advance(1000);
    EXPECT_EQ(g_ticks[a].size(), 1u);
    EXPECT_FALSE(m_sched.hasTable());

    // With two windows the table survives; the destroyed one is gone, the other keeps ticking.
    const HWND b = window(), c = window();
    g_onTick = [b](HWND h) {
        if (h == b) destroyWindow(h);
    };
    m_sched.join(b, 1000, Mode::Run);
    m_sched.join(c, 2000, Mode::Run);
    g_ticks.clear();
    advance(4000);
    EXPECT_EQ(g_ticks[b].size(), 1u);
    EXPECT_FALSE(isWindow(b));
    EXPECT_EQ(g_ticks[c].size(), 2u);
    EXPECT_EQ(m_sched.timerOwner(), c);
}

TEST_F(Scheduler, HandlerThatRecreatesTheTableEndsTheRound)
{
    const HWND a = window(), b = window();
    m_sched.join(a, 1000, Mode::Run);
    m_sched.join(b, 1000, Mode::Run);
    // b (first) leaves and joins again after a left too: a fresh table, so the old walk must stop
    // instead of reading slots of the new one.
    bool done = false;
    g_onTick = [&](HWND h) {
        if (h != b || done) return;
        done = true;
        m_sched.leave(a, Mode::Run);
        m_sched.leave(b, Mode::Run);
        m_sched.join(b, 1000, Mode::Run);
    };
    advance(1000);
    EXPECT_EQ(g_ticks[b].size(), 1u);
    EXPECT_TRUE(g_ticks[a].empty());
    ASSERT_TRUE(m_sched.hasTable());
    EXPECT_EQ(m_sched.size(), 1u);
}

TEST_F(Scheduler, ModuleSchedulerIsOnePerProcessImage)
{
    EXPECT_EQ(&sched::moduleScheduler(), &sched::moduleScheduler());
}

} // namespace

namespace {

using JoinFn = int (*)(HWND, DWORD);
using LeaveFn = int (*)(HWND);
using SizeFn = unsigned (*)();

} // namespace

TEST_F(Scheduler, EachDeliverableKeepsItsOwnTable)
{
    const auto a = res::loadLibrary("schedtable_a");
    const auto b = res::loadLibrary("schedtable_b");
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    auto joinA = reinterpret_cast<JoinFn>(res::getProcAddress(a, "schedJoin"));
    auto leaveA = reinterpret_cast<LeaveFn>(res::getProcAddress(a, "schedLeave"));
    auto sizeA = reinterpret_cast<SizeFn>(res::getProcAddress(a, "schedSize"));
    auto sizeB = reinterpret_cast<SizeFn>(res::getProcAddress(b, "schedSize"));
    ASSERT_TRUE(joinA && leaveA && sizeA && sizeB);

    const HWND w = window();
    EXPECT_EQ(joinA(w, 1000), sched::kOk);
    EXPECT_EQ(sizeA(), 1u);
    EXPECT_EQ(sizeB(), 0u) << "the other module's table is untouched";
    EXPECT_FALSE(sched::moduleScheduler().contains(w)) << "and so is this program's";
    EXPECT_EQ(leaveA(w), sched::kOk);
    res::freeLibrary(a);
    res::freeLibrary(b);
}
