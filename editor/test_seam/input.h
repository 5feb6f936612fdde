#pragma once
// Input for a test driving the editor from outside, through the windowing layer's injection path: the
// same queue, hit testing, focus and key translation as a user's input. Nothing here waits; the input is
// handled when the message loop takes it. Bad arguments throw std::invalid_argument and inject nothing.

#include <string_view>

#include "platform/types.h"

namespace tramlex::seam {

// action "click" or "dblclick" with the left button at client pixels of hwnd (negative or past the
// client area reach the frame: caption, close box, menu bar).
void mouse(plat::HWND hwnd, std::string_view action, int x, int y);

// Modifier bits of key(): held down around the key, released after it in reverse order.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;

// One press and release of a virtual key (1 to 254) with the modifiers in `shift`.
void key(unsigned vk, unsigned shift);

// Types UTF-8 text: characters of the US layout as key presses (Shift where needed), others as
// characters.
void type(std::string_view utf8);

}  // namespace tramlex::seam
