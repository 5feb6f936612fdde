// Timers on virtual time: exact firing times, procedures, killing, ordering with posted messages.

#include "ui_fixture.h"

using namespace plat;
using namespace uitest;

namespace {

using Timers = UiTest;

// Collects (id, time) for each WM_TIMER that reaches timerProc; it is shared across tests, so each
// test that reads it clears it first.
std::vector<std::pair<UINT_PTR, DWORD>> g_procCalls;
void timerProc(HWND, UINT msg, UINT_PTR id, DWORD time)
{
    // Any message other than WM_TIMER is ignored.
    if (msg == WM_TIMER) g_procCalls.emplace_back(id, time);
}

// Returns, in log order, the virtual tick of each logged WM_TIMER for h whose wParam equals id.
std::vector<DWORD> ticksOf(HWND h, UINT_PTR id)
{
    std::vector<DWORD> out;
    for (const Rec& r : recordsOf(h, WM_TIMER))
        if (r.wParam == id) out.push_back(r.tick);
    return out;
}

} // namespace

// Periods count from the setTimer call. Advancing 99 and then 451 ms reaches t0 + 550, which gives
// five firings for the 100 ms timer and two (250 and 500) for the 250 ms one.
TEST_F(Timers, WindowTimersFireAtExactVirtualTimes)
{
    const HWND h = topLevel(WS_POPUP);
    const DWORD t0 = sys::getTickCount();
    // With a window given, setTimer returns the id it was passed.
    EXPECT_EQ(setTimer(h, 7, 100), 7u);
    EXPECT_EQ(setTimer(h, 8, 250), 8u);
    advance(99);
    EXPECT_TRUE(recordsOf(h, WM_TIMER).empty());
    advance(451); // to 550
    EXPECT_EQ(ticksOf(h, 7), (std::vector<DWORD>{t0 + 100, t0 + 200, t0 + 300, t0 + 400, t0 + 500}));
    EXPECT_EQ(ticksOf(h, 8), (std::vector<DWORD>{t0 + 250, t0 + 500}));
    // At 500 both are due: the one armed first (7) comes first.
    std::vector<UINT_PTR> at500;
    for (const Rec& r : recordsOf(h, WM_TIMER))
        if (r.tick == t0 + 500) at500.push_back(r.wParam);
    EXPECT_EQ(at500, (std::vector<UINT_PTR>{7, 8}));
    // Re-setting the same id restarts its period.
    setTimer(h, 8, 1000);
    g_log.clear();
    advance(999);
    EXPECT_TRUE(ticksOf(h, 8).empty());
}

TEST_F(Timers, KilledInsideItsOwnHandlerFiresOnce)
{
    const HWND h = topLevel(WS_POPUP);
    // The hook kills the timer inside its first WM_TIMER. Of the ten periods in 500 ms only the
    // first arrives, and the later kill fails because the id is already gone.
    g_hook = [&](HWND w, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER) {
            EXPECT_TRUE(killTimer(w, id));
        }
        return std::nullopt;
    };
    setTimer(h, 1, 50);
    advance(500);
    EXPECT_EQ(recordsOf(h, WM_TIMER).size(), 1u);
    EXPECT_FALSE(killTimer(h, 1));
}

TEST_F(Timers, TimerOfADestroyedWindowDies)
{
    const HWND h = topLevel(WS_POPUP);
    setTimer(h, 1, 50);
    // Destroying the window inside its first WM_TIMER ends the timer as well: no further firings
    // are logged and killTimer finds nothing to kill.
    g_hook = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER) destroyWindow(w);
        return std::nullopt;
    };
    advance(500);
    EXPECT_EQ(recordsOf(h, WM_TIMER).size(), 1u);
    EXPECT_FALSE(killTimer(h, 1));
}

TEST_F(Timers, ProcedureTimersWithoutAWindow)
{
    g_procCalls.clear();
    const DWORD t0 = sys::getTickCount();
    // Without a window, setTimer hands out ids of its own; both must be non-zero and distinct.
    const UINT_PTR a = setTimer(0, 0, 1000, &timerProc);
    const UINT_PTR b = setTimer(0, 0, 300, &timerProc);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    advance(1000);
    // Calls follow virtual time across both timers: the 300 ms one fires at 300, 600 and 900,
    // before the 1000 ms one fires for the first time.
    EXPECT_EQ(g_procCalls, (std::vector<std::pair<UINT_PTR, DWORD>>{{b, t0 + 300}, {b, t0 + 600}, {b, t0 + 900}, {a, t0 + 1000}}));
    EXPECT_TRUE(killTimer(0, a));
    EXPECT_TRUE(killTimer(0, b));
    // A forged WM_TIMER naming a procedure that no timer registered is not called.
    g_procCalls.clear();
    MSG m;
    m.message = WM_TIMER;
    m.wParam = a;
    m.lParam = reinterpret_cast<LPARAM>(&timerProc);
    dispatchMessage(m);
    EXPECT_TRUE(g_procCalls.empty());
}

TEST_F(Timers, WindowTimerWithProcedureCallsTheProcedure)
{
    const HWND h = topLevel(WS_POPUP);
    g_procCalls.clear();
    // After exactly one period the procedure has been called once.
    setTimer(h, 5, 100, &timerProc);
    advance(100);
    EXPECT_EQ(g_procCalls.size(), 1u);
    EXPECT_TRUE(recordsOf(h, WM_TIMER).empty()) << "the procedure replaces the window's WM_TIMER";
    killTimer(h, 5);
}

// The hook posts WM_USER on every second firing. Each posted message is handled before the next
// firing and is logged at the tick of the timer that posted it, so the log interleaves as the
// expected list shows.
TEST_F(Timers, PostedMessagesAndTimersInterleaveInTimeOrder)
{
    const HWND h = topLevel(WS_POPUP);
    setTimer(h, 1, 100);
    int ticks = 0;
    g_hook = [&](HWND w, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_TIMER && ++ticks % 2 == 0) postMessage(w, WM_USER);
        return std::nullopt;
    };
    const DWORD t0 = sys::getTickCount();
    advance(400);
    std::vector<std::pair<UINT, DWORD>> seen;
    for (const Rec& r : g_log)
        if (r.hwnd == h && (r.msg == WM_TIMER || r.msg == WM_USER)) seen.emplace_back(r.msg, r.tick - t0);
    EXPECT_EQ(seen, (std::vector<std::pair<UINT, DWORD>>{{WM_TIMER, 100}, {WM_TIMER, 200}, {WM_USER, 200}, {WM_TIMER, 300},
                                                         {WM_TIMER, 400}, {WM_USER, 400}}));
    killTimer(h, 1);
}

TEST_F(Timers, GetMessageOnVirtualTimeSkipsToTheNextDeadline)
{
    const HWND a = topLevel(WS_POPUP);
    const HWND b = topLevel(WS_POPUP);
    const DWORD t0 = sys::getTickCount();
    setTimer(a, 1, 30); // due, but filtered out below: must not stall the wait
    setTimer(b, 2, 100);
    MSG m;
    // getMessage, filtered to window b, jumps the virtual clock straight to b's deadline at t0 +
    // 100 instead of stopping at a's due timer, which the filter excludes.
    ASSERT_EQ(getMessage(m, b), 1);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.hwnd, b);
    EXPECT_EQ(sys::getTickCount(), t0 + 100);
    killTimer(a, 1);
    killTimer(b, 2);
}
