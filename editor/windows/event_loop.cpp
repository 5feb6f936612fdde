/*
 * Runs the editor's message loop and serves a second event source on the loop's thread. wake()
 * posts kServeMessage to a hidden window, and procedure finds the loop through a window property
 * and calls serveNow(). serveNow() runs the callback that run() stored.
 */
#include "editor/windows/event_loop.h"

#include <stdexcept>
#include <string_view>

#include "platform/ui/window.h"

namespace tramlex {
namespace {

constexpr plat::UINT kServeMessage = plat::WM_APP + 1;
constexpr std::string_view kClassName = "TramlexEventLoop";
constexpr std::string_view kLoopProperty = "TramlexEventLoop";

}  // namespace

EventLoop::EventLoop() {
    plat::WNDCLASS existing;
    if (!plat::getClassInfo(kClassName, existing)) {
        plat::WNDCLASS wc;
        wc.lpfnWndProc = &EventLoop::procedure;
        wc.lpszClassName = std::string(kClassName);
        if (plat::registerClass(wc) == 0) throw std::runtime_error("cannot register the event loop's window class");
    }
    // Never shown; it only receives the wakes.
    m_hwnd = plat::createWindowEx(0, kClassName, {}, plat::WS_POPUP, 0, 0, 0, 0, 0);
    if (m_hwnd == 0) throw std::runtime_error("cannot create the event loop's window");
    plat::setProp(m_hwnd, kLoopProperty, this);
}

EventLoop::~EventLoop() {
    plat::removeProp(m_hwnd, kLoopProperty);
    plat::destroyWindow(m_hwnd);
}

void EventLoop::wake() const { plat::postMessage(m_hwnd, kServeMessage); }

void EventLoop::serveNow() {
    if (!m_serve || m_failed) return;
    // A modal loop inside serve must not enter it again: the wake is served once serve returns.
    if (m_serving) {
        m_wokenWhileServing = true;
        return;
    }
    m_serving = true;
    // Wakes that arrive while serve runs (through a nested modal loop) are only flagged. Repeating
    // here serves them once serve has returned, so no wake is lost, and several flagged wakes cost
    // one more pass.
    do {
        m_wokenWhileServing = false;
        if (!m_serve()) {
            // After a failure every later wake returns at once, and run() reports 1.
            m_failed = true;
            plat::postQuitMessage(1);
            break;
        }
    } while (m_wokenWhileServing);
    m_serving = false;
}

plat::LRESULT EventLoop::procedure(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    if (msg == kServeMessage) {
        // Messages before setProp or after removeProp find no loop and are just consumed.
        if (auto* self = static_cast<EventLoop*>(plat::getProp(hwnd, kLoopProperty))) self->serveNow();
        return 0;
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}

int EventLoop::run(std::function<bool()> serve) {
    m_serve = std::move(serve);
    m_failed = false;
    plat::MSG msg;
    int got = 0;
    // getMessage gives 0 on WM_QUIT and a negative value on error; both end the loop, and an error
    // makes run() return 1.
    while ((got = plat::getMessage(msg)) > 0) {
        if (m_preTranslate && m_preTranslate(msg)) continue;
        plat::translateMessage(msg);
        plat::dispatchMessage(msg);
    }
    m_serve = nullptr;
    if (m_failed || got < 0) return 1;
    return static_cast<int>(msg.wParam);
}

}  // namespace tramlex
