#pragma once
// A recording window class and a fixture on virtual time for the windowing tests.

#include "platform/sys/clock.h"
#include "platform/ui/backend/headless/headless.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/metrics.h"
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace uitest {

using namespace plat;

struct Rec {
    HWND hwnd;
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    DWORD tick;
};

// Every message to a window of the recording classes, in order.
extern std::vector<Rec> g_log;
// Optional override: return a value to answer the message instead of defWindowProc.
extern std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> g_hook;

LRESULT recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// "Rec" (CS_DBLCLKS, white background) and "RecPlain" (no double-clicks, grey background).
void registerClasses();

// Messages of one window from the log, optionally only those in the given set.
std::vector<UINT> messagesOf(HWND hwnd, const std::vector<UINT>& only = {});
std::vector<Rec> recordsOf(HWND hwnd, UINT msg);
// True when expected appears in seq in this order (other messages may lie between).
bool inOrder(const std::vector<UINT>& seq, const std::vector<UINT>& expected);

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HWND topLevel(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, Rect r = {100, 100, 400, 300}, const char* cls = "Rec");
    HWND child(HWND parent, Rect r, DWORD style = WS_CHILD | WS_VISIBLE, const char* cls = "Rec", UINT_PTR id = 0);
    void pump() { processPendingMessages(); }
    void advance(std::uint64_t ms) { sys::Clock::instance().advance(ms); }
};

} // namespace uitest
