// The caret is inverted onto the window's pixels; it is taken off before the window paints and
// put back after, so painting never leaves half a caret behind.

#include "platform/ui/caret.h"

#include "platform/ui/internal.h"

#include <algorithm>

namespace plat {

using namespace ui;

namespace {

struct Caret {
    HWND hwnd = 0;
    Size size;
    Point pos;
    int hidden = 1;     // show/hide nesting: drawn only at 0
    bool on = false;    // currently inverted onto the window
    UINT_PTR timer = 0;
};

Caret g_caret;
UINT g_blinkMs = 530;

void invert()
{
    WindowDc dc = getDC(g_caret.hwnd);
    if (dc.isNull()) return;
    dc.invertRect(Rect::fromSize(g_caret.pos, g_caret.size));
}

void setOn(bool on)
{
    if (g_caret.on == on) return;
    g_caret.on = on;
    invert();
}

void blink(HWND, UINT, UINT_PTR id, DWORD)
{
    if (id != g_caret.timer || !isWindow(g_caret.hwnd) || g_caret.hidden > 0) return;
    setOn(!g_caret.on);
}

void restartBlink()
{
    if (g_caret.timer) killTimer(0, g_caret.timer);
    g_caret.timer = setTimer(0, 0, g_blinkMs, &blink);
}

} // namespace

namespace ui {

// Called around painting and before a window goes: the caret comes off first.
void caretBeforePaint(HWND hwnd)
{
    if (g_caret.hwnd == hwnd && g_caret.on) {
        setOn(false);
        g_caret.on = false;
    }
}

void caretAfterPaint(HWND hwnd)
{
    if (g_caret.hwnd == hwnd && g_caret.hidden == 0 && !g_caret.on) setOn(true);
}

void caretWindowGone(HWND hwnd)
{
    if (g_caret.hwnd != hwnd) return;
    if (g_caret.timer) killTimer(0, g_caret.timer);
    g_caret = {};
}

} // namespace ui

bool createCaret(HWND hwnd, int width, int height)
{
    if (!isWindow(hwnd)) return false;
    destroyCaret();
    g_caret.hwnd = hwnd;
    g_caret.size = {std::max(width, 1), std::max(height, 1)};
    g_caret.pos = {0, 0};
    g_caret.hidden = 1;
    g_caret.on = false;
    return true;
}

bool destroyCaret()
{
    if (!g_caret.hwnd) return false;
    if (isWindow(g_caret.hwnd)) setOn(false);
    if (g_caret.timer) killTimer(0, g_caret.timer);
    g_caret = {};
    return true;
}

bool showCaret(HWND hwnd)
{
    if (!g_caret.hwnd || (hwnd && hwnd != g_caret.hwnd) || g_caret.hidden == 0) return false;
    if (--g_caret.hidden == 0) {
        setOn(true);
        restartBlink();
    }
    return true;
}

bool hideCaret(HWND hwnd)
{
    if (!g_caret.hwnd || (hwnd && hwnd != g_caret.hwnd)) return false;
    ++g_caret.hidden;
    setOn(false);
    return true;
}

bool setCaretPos(int x, int y)
{
    if (!g_caret.hwnd) return false;
    const bool wasOn = g_caret.on;
    setOn(false);
    g_caret.pos = {x, y};
    // A moved caret shows at once and blinks anew, so typing never catches it in its off phase.
    if (g_caret.hidden == 0) {
        setOn(true);
        restartBlink();
    } else if (wasOn) {
        setOn(true);
    }
    return true;
}

bool getCaretPos(Point& pt)
{
    if (!g_caret.hwnd) return false;
    pt = g_caret.pos;
    return true;
}

UINT getCaretBlinkTime()
{
    return g_blinkMs;
}

bool setCaretBlinkTime(UINT ms)
{
    if (ms == 0) return false;
    g_blinkMs = ms;
    if (g_caret.timer) restartBlink();
    return true;
}

} // namespace plat
