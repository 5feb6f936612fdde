// A stand-in deliverable that carries the tick scheduler: two modules are built from this file, so a
// test can see that each keeps a table of its own.

#include "scheduler/tick_scheduler.h"

extern "C" __attribute__((visibility("default"))) int schedJoin(plat::HWND window, plat::DWORD interval)
{
    return sched::moduleScheduler().join(window, interval, sched::Mode::Run);
}

extern "C" __attribute__((visibility("default"))) int schedLeave(plat::HWND window)
{
    return sched::moduleScheduler().leave(window, sched::Mode::Run);
}

extern "C" __attribute__((visibility("default"))) unsigned schedSize()
{
    return static_cast<unsigned>(sched::moduleScheduler().size());
}
