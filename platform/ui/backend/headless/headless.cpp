/*
 * Injects synthetic input and reads back drawn pixels. The mouse helpers build RawInput records
 * stamped with the current tick count and hand them to queueRawInput, so they take the same path
 * as back-end input. The HWND overloads convert client coordinates to screen first and fail for a
 * bad handle, and keys go through keybdEvent. capture copies a window's area out of its top-level
 * surface. saveScreenshot paints pending updates, captures, and writes a PNG through AtomicFile.
 */
#include "platform/ui/backend/headless/headless.h"

#include "platform/gfx/image_png.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/clock.h"
#include "platform/ui/internal.h"
#include "platform/ui/keyboard.h"

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

namespace plat::headless {

using namespace plat::ui;

namespace {

void sendMouse(RawInput::Kind kind, Point screen, Button button)
{
    RawInput in;
    in.kind = kind;
    in.screen = screen;
    in.button = static_cast<int>(button);
    in.time = sys::getTickCount();
    queueRawInput(in);
}

bool toScreen(HWND hwnd, Point client, Point& screen)
{
    screen = client;
    return clientToScreen(hwnd, screen);
}

} // namespace

// The button value is filled in but means nothing for a move.
void mouseMove(Point screen) { sendMouse(RawInput::Kind::MouseMove, screen, Button::Left); }
void mouseDown(Point screen, Button button) { sendMouse(RawInput::Kind::ButtonDown, screen, button); }
void mouseUp(Point screen, Button button) { sendMouse(RawInput::Kind::ButtonUp, screen, button); }

void click(Point screen, Button button)
{
    // The pointer moves first so the press and release land where it is.
    mouseMove(screen);
    mouseDown(screen, button);
    mouseUp(screen, button);
}

void wheel(Point screen, int delta)
{
    RawInput in;
    in.kind = RawInput::Kind::Wheel;
    in.screen = screen;
    in.wheelDelta = delta;
    in.time = sys::getTickCount();
    queueRawInput(in);
}

bool mouseMove(HWND hwnd, Point client)
{
    Point p;
    if (!toScreen(hwnd, client, p)) return false;
    mouseMove(p);
    return true;
}

bool mouseDown(HWND hwnd, Point client, Button button)
{
    Point p;
    if (!toScreen(hwnd, client, p)) return false;
    mouseDown(p, button);
    return true;
}

bool mouseUp(HWND hwnd, Point client, Button button)
{
    Point p;
    if (!toScreen(hwnd, client, p)) return false;
    mouseUp(p, button);
    return true;
}

bool click(HWND hwnd, Point client, Button button)
{
    Point p;
    if (!toScreen(hwnd, client, p)) return false;
    click(p, button);
    return true;
}

// Only the low byte of vk reaches keybdEvent.
void keyDown(UINT vk) { keybdEvent(static_cast<BYTE>(vk), 0, 0); }
void keyUp(UINT vk) { keybdEvent(static_cast<BYTE>(vk), 0, KEYEVENTF_KEYUP); }

void keyPress(UINT vk)
{
    keyDown(vk);
    keyUp(vk);
}

void typeText(std::u32string_view text)
{
    for (char32_t ch : text) {
        UINT vk = 0;
        bool shift = false;
        // Characters with no key in the US layout go straight in as character input.
        if (!usLayoutKeyFor(ch, vk, shift)) {
            injectCharacter(ch);
            continue;
        }
        // Caps Lock inverts letters; compensate so the text comes out as given.
        if (vk >= 'A' && vk <= 'Z' && (getAsyncKeyState(VK_CAPITAL) & 1)) shift = !shift;
        // Shift is held around this one key only, so each character sets its own modifier state.
        if (shift) keyDown(VK_SHIFT);
        keyPress(vk);
        if (shift) keyUp(VK_SHIFT);
    }
}

Surface capture(HWND hwnd)
{
    Window* w = state().find(hwnd);
    Window* top = topLevelOf(w);
    // Either lookup failing gives an empty surface.
    if (!w || !top) return {};
    ensureSurface(*top);
    // Clipping to the surface bounds keeps every pixel read below in range.
    const Rect area = surfaceRect(*w).intersected(top->surface->bounds());
    Surface out(area.width(), area.height());
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) out.setPixel(x, y, top->surface->pixel(area.left + x, area.top + y));
    return out;
}

bool saveScreenshot(HWND hwnd, const std::string& path, std::string* error)
{
    if (!isWindow(hwnd)) {
        if (error) *error = "not a window";
        return false;
    }
    // Pending painting happens first, so the picture shows the window's current state.
    updateWindow(hwnd);
    const Surface s = capture(hwnd);
    try {
        const std::vector<std::uint8_t> bytes = encodePng(s);
        // Written beside and renamed over: a reader never sees half a picture, a failure keeps the old one.
        sys::AtomicFile file(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        file.commit();
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

} // namespace plat::headless
