/*
 * Gives the windowing tests a shared harness. recordingProc appends every message sent to a window
 * of the two test classes to g_log, stamped with its virtual tick. It then lets g_hook answer the
 * message if it wants to, and otherwise falls back to defWindowProc. The query helpers filter that
 * log by window and message. UiTest::SetUp puts the clock on virtual time, registers the classes
 * once per process and empties the log. TearDown destroys every top-level window, releases keys
 * and buttons and moves the clock on, so no capture, held key or double-click carries over into
 * the next test.
 */
#include "ui_fixture.h"

namespace uitest {

std::vector<Rec> g_log;
std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> g_hook;

LRESULT recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The record is appended before the hook runs, so messages the hook answers are logged too.
    g_log.push_back({hwnd, msg, wParam, lParam, sys::getTickCount()});
    if (g_hook)
        if (auto r = g_hook(hwnd, msg, wParam, lParam)) return *r;
    return defWindowProc(hwnd, msg, wParam, lParam);
}

void registerClasses()
{
    // The classes stay registered for the whole process; the flag turns every later call into a
    // no-op.
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = recordingProc;
    wc.cbWndExtra = 16;
    wc.cbClsExtra = 8;
    wc.hCursor = loadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = ClassBackground::solid(0xFFFFFF);
    wc.lpszClassName = "Rec";
    registerClass(wc);
    // RecPlain reuses wc, so it shares the procedure and extra byte counts; only the style (no
    // CS_DBLCLKS) and the background change.
    wc.style = 0;
    wc.hbrBackground = ClassBackground::systemColor(15);
    wc.lpszClassName = "RecPlain";
    registerClass(wc);
}

std::vector<UINT> messagesOf(HWND hwnd, const std::vector<UINT>& only)
{
    std::vector<UINT> out;
    for (const Rec& r : g_log)
        if (r.hwnd == hwnd && (only.empty() || std::find(only.begin(), only.end(), r.msg) != only.end()))
            out.push_back(r.msg);
    return out;
}

std::vector<Rec> recordsOf(HWND hwnd, UINT msg)
{
    std::vector<Rec> out;
    for (const Rec& r : g_log)
        if (r.hwnd == hwnd && r.msg == msg) out.push_back(r);
    return out;
}

bool inOrder(const std::vector<UINT>& seq, const std::vector<UINT>& expected)
{
    std::size_t i = 0;
    for (UINT m : seq)
        if (i < expected.size() && m == expected[i]) ++i;
    return i == expected.size();
}

void UiTest::SetUp()
{
    sys::Clock::instance().setMode(sys::Clock::Mode::Virtual);
    registerClasses();
    g_hook = nullptr;
    processPendingMessages();
    g_log.clear();
}

void UiTest::TearDown()
{
    g_hook = nullptr;
    releaseCapture();
    std::vector<HWND> tops;
    enumWindows([&](HWND h) {
        tops.push_back(h);
        return true;
    });
    // Handles are gathered first and destroyed afterwards, so no window is destroyed while the
    // enumeration runs.
    for (HWND h : tops) destroyWindow(h);
    // Leave no key held for the next test.
    for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU}) keybdEvent(static_cast<BYTE>(vk), 0, KEYEVENTF_KEYUP);
    for (int b = 0; b < 3; ++b) headless::mouseUp({1000, 700}, static_cast<headless::Button>(b));
    processPendingMessages();
    // 1000 ms exceeds the 500 ms double-click time.
    sys::Clock::instance().advance(1000); // no double-click spans two tests
    g_log.clear();
}

HWND UiTest::topLevel(DWORD style, Rect r, const char* cls)
{
    return createWindowEx(0, cls, "Top", style, r.left, r.top, r.width(), r.height(), 0);
}

HWND UiTest::child(HWND parent, Rect r, DWORD style, const char* cls, UINT_PTR id)
{
    return createWindowEx(0, cls, "Child", style, r.left, r.top, r.width(), r.height(), parent, id);
}

} // namespace uitest
