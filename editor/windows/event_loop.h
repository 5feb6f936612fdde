#pragma once
// The editor's message loop, shared with one other event source (the automation bus). The source waits
// for its own events on a thread of its own and calls wake(); the loop then calls `serve` on the loop's
// thread, between window messages, so the project and the windows are only ever touched by one thread.
// Nothing polls: the loop sleeps in the windowing layer until a window event or a wake arrives.
//
// A wake is a message to a hidden window of the loop's own, not a thread message: a modal loop (a
// message box asking about unsaved changes) dispatches window messages, so the bus is still served
// while it is up, where a thread message would be dropped and the bus would never be heard again.

#include <functional>

#include "platform/types.h"
#include "platform/ui/window.h"

namespace tramlex {

class EventLoop {
public:
    // Must be constructed on the thread that owns the windows and will call run().
    EventLoop();
    ~EventLoop();
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // Offered every message run() takes before it is dispatched (the program's keyboard: MDI keys,
    // dialog keys); true means handled, not to be dispatched.
    void setPreTranslate(std::function<bool(plat::MSG&)> preTranslate) { m_preTranslate = std::move(preTranslate); }
    // Any thread: asks the loop to call `serve` once more.
    void wake() const;
    // Runs until the main window is gone (WM_QUIT), or `serve` returns false (the other source failed
    // for good). Returns the quit code, or 1 after a failed source.
    int run(std::function<bool()> serve);

private:
    static plat::LRESULT procedure(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
    void serveNow();

    plat::HWND m_hwnd = 0;
    std::function<bool()> m_serve;
    std::function<bool(plat::MSG&)> m_preTranslate;
    bool m_serving = false;
    bool m_wokenWhileServing = false;
    bool m_failed = false;
};

}  // namespace tramlex
