#pragma once
// The editor's message loop, shared with one other event source (the automation bus). The source waits
// for its own events on a thread of its own and calls wake(); the loop then calls `serve` on the loop's
// thread, between window messages, so the project and the windows are only ever touched by one thread.
// Nothing polls: the loop sleeps in the windowing layer until a window event or a wake arrives.

#include <functional>

#include "platform/types.h"

namespace tramlex {

class EventLoop {
public:
    // Must be constructed on the thread that owns the windows and will call run().
    EventLoop();

    // Any thread: asks the loop to call `serve` once more.
    void wake() const;
    // Runs until the main window is gone (WM_QUIT), or `serve` returns false (the other source failed
    // for good). Returns the quit code, or 1 after a failed source.
    int run(const std::function<bool()>& serve);

private:
    plat::DWORD m_thread;
};

}  // namespace tramlex
