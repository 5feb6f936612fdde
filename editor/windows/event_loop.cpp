#include "editor/windows/event_loop.h"

#include "platform/ui/window.h"

namespace tramlex {
namespace {

// A thread message: it belongs to no window.
constexpr plat::UINT kServeMessage = plat::WM_APP + 1;

}  // namespace

EventLoop::EventLoop() : m_thread(plat::getCurrentThreadId()) {}

void EventLoop::wake() const { plat::postThreadMessage(m_thread, kServeMessage); }

int EventLoop::run(const std::function<bool()>& serve) {
    plat::MSG msg;
    for (;;) {
        const int got = plat::getMessage(msg);
        if (got <= 0) return got == 0 ? static_cast<int>(msg.wParam) : 1;
        if (msg.hwnd == 0 && msg.message == kServeMessage) {
            if (!serve()) return 1;
            continue;
        }
        plat::translateMessage(msg);
        plat::dispatchMessage(msg);
    }
}

}  // namespace tramlex
