// The tick scheduler's table, timer aiming and dispatch.

#include "scheduler/tick_scheduler.h"

#include "platform/sys/clock.h"
#include "platform/ui/window.h"

namespace sched {

namespace {

// The timer runs ten times per shortest interval, so a window is served at most a tenth late.
DWORD periodFor(std::uint16_t interval) { return interval / 10u; }

} // namespace

std::size_t TickScheduler::size() const
{
    if (!m_table) return 0;
    std::size_t n = 0;
    while (n < m_table->size() && (*m_table)[n].window) ++n;
    return n;
}

std::ptrdiff_t TickScheduler::find(HWND window) const
{
    if (!m_table || !window) return -1;
    for (std::size_t i = 0; i < m_table->size() && (*m_table)[i].window; ++i) {
        if ((*m_table)[i].window == window) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

void TickScheduler::createTable()
{
    m_table = std::make_unique<Table>(kGrowBy);
    m_recreated = true;
}

void TickScheduler::freeTable()
{
    m_table.reset();
}

int TickScheduler::join(HWND window, DWORD intervalMs, Mode mode)
{
    const auto interval = static_cast<std::uint16_t>(intervalMs % 65536u);
    // An interval that wraps to 0 would tick on every timer message; it means "no ticks" like 0.
    if (mode == Mode::Design || interval == 0 || !window) return kOk;
    if (!m_table) createTable();
    if (contains(window)) return kAlreadyJoined;

    Table& t = *m_table;
    // Growing before the second-to-last slot is taken keeps one free slot at the end, which is
    // what ends every walk of the table.
    if (t[t.size() - 2].window) t.resize(t.size() + kGrowBy);

    std::size_t at = 0;
    while (at < t.size() && t[at].window && t[at].interval < interval) ++at;
    for (std::size_t i = t.size() - 1; i > at; --i) t[i] = t[i - 1];
    t[at] = Slot{window, interval, plat::sys::getTickCount()};

    // Re-aim: the first slot's window owns the timer.
    if (m_owner && m_owner != t[0].window) {
        plat::killTimer(m_owner, kTimerId);
        m_owner = 0;
    }
    return aimTimerAtFirst();
}

int TickScheduler::aimTimerAtFirst()
{
    const Slot& first = (*m_table)[0];
    if (!m_owner) m_owner = first.window;
    m_period = periodFor(first.interval);
    return plat::setTimer(m_owner, kTimerId, m_period) ? kOk : kTimerFailed;
}

int TickScheduler::leave(HWND window, Mode mode)
{
    if (mode == Mode::Design) return kOk;
    if (!m_table) return kNoTable;
    const std::ptrdiff_t at = find(window);
    if (at < 0) return kNotJoined;

    Table& t = *m_table;
    for (auto i = static_cast<std::size_t>(at); i + 1 < t.size(); ++i) t[i] = t[i + 1];
    t.back() = Slot{};

    if (m_owner == window) {
        plat::killTimer(m_owner, kTimerId);
        m_owner = 0;
    }
    if (t[0].window) return aimTimerAtFirst();

    // The owner left with the last slot, so no timer runs any more.
    m_owner = 0;
    m_period = 0;
    freeTable();
    return kOk;
}

void TickScheduler::dispatch()
{
    if (!m_table || m_dispatching) return;
    m_dispatching = true;
    for (std::size_t i = 0; m_table && i < m_table->size(); ++i) {
        const Slot s = (*m_table)[i];
        if (!s.window) break;
        const DWORD now = plat::sys::getTickCount();
        // Unsigned difference: correct across the wrap of the 32-bit tick count.
        const DWORD elapsed = now - s.lastTick;
        if (elapsed < static_cast<DWORD>(s.interval * 9u / 10u)) continue;

        m_recreated = false;
        plat::sendMessage(s.window, kTickMessage, 1, 0);
        // The handler may have left (shifting the table), freed it, or freed and re-created it.
        if (m_recreated || !m_table) break;
        Slot& after = (*m_table)[i];
        if (after.window == s.window) after.lastTick = now;
    }
    m_dispatching = false;
}

__attribute__((visibility("hidden"))) TickScheduler& moduleScheduler()
{
    static TickScheduler scheduler;
    return scheduler;
}

} // namespace sched
