// The headless back end: no display. Every top-level window's surface is the output; input comes
// from the injection API; lock keys are kept here.

#include "platform/ui/backend/backend.h"

#include "platform/ui/driver.h"

#include "platform/ui/vkeys.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstdio>
#include <mutex>

namespace plat::ui {

namespace {

class HeadlessBackend final : public Backend {
public:
    HeadlessBackend()
    {
        // QUILLON_SCREEN=WIDTHxHEIGHT and QUILLON_DPI configure the pretend display.
        if (const char* s = std::getenv("QUILLON_SCREEN")) {
            int w = 0;
            int h = 0;
            if (std::sscanf(s, "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 16384 && h <= 16384) m_screen = {w, h};
        }
        if (const char* d = std::getenv("QUILLON_DPI")) {
            const int v = std::atoi(d);
            if (v >= 48 && v <= 480) m_dpi = v;
        }
    }

    std::string name() const override { return "headless"; }
    // Nobody answers a box here, unless a test drives the program and plays the person.
    bool interactive() const override { return drivenByTest(); }
    Size screenSize() const override { return m_screen; }
    int dpi() const override { return m_dpi; }
    void windowCreated(HWND, const Rect&, bool) override {}
    void windowDestroyed(HWND) override {}
    void windowMoved(HWND, const Rect&) override {}
    void windowShown(HWND, bool) override {}
    void windowRaised(HWND) override {}
    void windowActivated(HWND) override {}
    void windowTitle(HWND, const std::string&) override {}
    void present(HWND, const Surface&, const Rect&) override {}
    void setCursor(HCURSOR) override {}
    void warpPointer(Point) override {}
    void captureChanged(HWND) override {}

    bool readLockKey(UINT vk, bool& on) override
    {
        const int i = index(vk);
        if (i < 0) return false;
        on = m_locks[i];
        return true;
    }
    void writeLockKey(UINT vk, bool on) override
    {
        if (const int i = index(vk); i >= 0) m_locks[i] = on;
    }

    void waitForEvents(int timeoutMs) override
    {
        // Only another thread posting can end the wait; without a timeout and without other threads
        // this is a real hang, as it would be on any display.
        std::unique_lock lock(m_mutex);
        if (timeoutMs < 0) m_signal.wait(lock, [&] { return m_woken; });
        else m_signal.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_woken; });
        m_woken = false;
    }
    void wake() override
    {
        {
            std::lock_guard lock(m_mutex);
            m_woken = true;
        }
        m_signal.notify_all();
    }

private:
    static int index(UINT vk) { return vk == VK_CAPITAL ? 0 : vk == VK_NUMLOCK ? 1 : vk == VK_SCROLL ? 2 : -1; }

    Size m_screen{1024, 768};
    int m_dpi = 96;
    bool m_locks[3] = {false, false, false};
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_woken = false;
};

} // namespace

std::unique_ptr<Backend> createHeadlessBackend()
{
    return std::make_unique<HeadlessBackend>();
}

} // namespace plat::ui
