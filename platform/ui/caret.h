#pragma once
// The text caret: one per process (the platform's rule), owned by a window, drawn by inverting a
// rectangle of its client area and blinking on a timer (so it blinks exactly on virtual time).

#include "platform/gfx/geometry.h"
#include "platform/types.h"

namespace plat {

// Creates the caret for hwnd (any previous caret is destroyed); it starts hidden.
bool createCaret(HWND hwnd, int width, int height);
bool destroyCaret();
// Show and hide nest: a caret hidden twice needs two shows. hwnd 0 means the caret's owner.
bool showCaret(HWND hwnd);
bool hideCaret(HWND hwnd);
// Client coordinates of the caret's owner.
bool setCaretPos(int x, int y);
bool getCaretPos(Point& pt);
UINT getCaretBlinkTime();
bool setCaretBlinkTime(UINT ms);

} // namespace plat
