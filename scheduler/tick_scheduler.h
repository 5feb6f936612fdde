#pragma once
// The tick scheduler: one platform timer serving every control window of a module that wants
// periodic work, each at its own interval.
//
// The table holds (window, interval, last tick) slots sorted by ascending interval, free slots at
// the end. The window of the first slot (the shortest interval) owns the single platform timer
// (identifier 1) at a tenth of its interval; each timer message it gets is handed to dispatch(),
// which sends the tick message to every window whose interval has nearly (nine tenths) elapsed.
//
// Status codes of join and leave, which callers may test:
//   0  done (or nothing to do: design time, interval 0)
//   1  join: the window is already in the table / leave: the window is not in the table
//   2  the platform timer could not be set
//   3  leave: there is no table

#include "platform/types.h"
#include "platform/ui/messages.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sched {

using plat::DWORD;
using plat::HWND;

// Sent with wParam 1 and lParam 0 to a window whose interval has elapsed.
constexpr plat::UINT kTickMessage = plat::WM_USER + 41;
constexpr plat::UINT kTimerId = 1;

enum class Mode { Design, Run };

enum Status : int {
    kOk = 0,
    kAlreadyJoined = 1,
    kNotJoined = 1,
    kTimerFailed = 2,
    kNoTable = 3,
};

class TickScheduler {
public:
    struct Slot {
        HWND window = 0; // 0: free
        std::uint16_t interval = 0;
        DWORD lastTick = 0;
    };

    static constexpr std::size_t kGrowBy = 20;

    // Controls leave before their windows go, so the table is empty (and no timer runs) by the
    // time a scheduler is destroyed.
    TickScheduler() = default;
    TickScheduler(const TickScheduler&) = delete;
    TickScheduler& operator=(const TickScheduler&) = delete;

    // The interval is taken modulo 65536. A window already in the table keeps its entry, so a caller
    // that changes its interval leaves first.
    int join(HWND window, DWORD intervalMs, Mode mode);
    int leave(HWND window, Mode mode);
    // Called by the timer owner's handler of timer 1, before its default handling.
    void dispatch();

    // ---- state, for the controls' checks and for tests ------------------------------------------
    bool hasTable() const { return m_table != nullptr; }
    // Slots including the free ones (0 when there is no table).
    std::size_t capacity() const { return m_table ? m_table->size() : 0; }
    std::size_t size() const;
    const Slot* slot(std::size_t i) const { return m_table && i < m_table->size() ? &(*m_table)[i] : nullptr; }
    bool contains(HWND window) const { return find(window) >= 0; }
    HWND timerOwner() const { return m_owner; }
    // The platform timer's period in milliseconds (0 when no timer runs).
    DWORD timerPeriod() const { return m_owner ? m_period : 0; }

private:
    using Table = std::vector<Slot>;

    std::ptrdiff_t find(HWND window) const;
    void createTable();
    void freeTable();
    int aimTimerAtFirst();

    std::unique_ptr<Table> m_table;
    HWND m_owner = 0;
    DWORD m_period = 0;
    bool m_dispatching = false;
    bool m_recreated = false;
};

// The scheduler of the module this code is linked into. Every deliverable that needs ticks links
// the scheduler library and so gets a table of its own: the symbol is hidden, so the dynamic linker
// never merges two modules' copies.
__attribute__((visibility("hidden"))) TickScheduler& moduleScheduler();

} // namespace sched
