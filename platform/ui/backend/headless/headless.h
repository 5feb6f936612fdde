#pragma once
// The headless back end's own API: input injection (through the same path as real input) and
// access to what windows have drawn. Tests and the form renderer use it.

#include "platform/gfx/geometry.h"
#include "platform/gfx/surface.h"
#include "platform/types.h"

#include <string>
#include <string_view>

namespace plat::headless {

enum class Button { Left = 0, Right = 1, Middle = 2 };

// Screen coordinates.
void mouseMove(Point screen);
void mouseDown(Point screen, Button button = Button::Left);
void mouseUp(Point screen, Button button = Button::Left);
void click(Point screen, Button button = Button::Left);
void wheel(Point screen, int delta);
// Client coordinates of a window (converted to screen now); false for a bad handle.
bool mouseMove(HWND hwnd, Point client);
bool mouseDown(HWND hwnd, Point client, Button button = Button::Left);
bool mouseUp(HWND hwnd, Point client, Button button = Button::Left);
bool click(HWND hwnd, Point client, Button button = Button::Left);

void keyDown(UINT vk);
void keyUp(UINT vk);
void keyPress(UINT vk);
// Types text: characters a US layout has go as key presses (with Shift where needed), others as
// character messages.
void typeText(std::u32string_view text);

// The pixels of a window (its part of the top-level window's surface, frame included). A null
// surface for a bad handle.
Surface capture(HWND hwnd);
// Paints what is pending, then writes capture(hwnd) as a PNG file; false with a message when it
// cannot.
bool saveScreenshot(HWND hwnd, const std::string& path, std::string* error = nullptr);

} // namespace plat::headless
