#pragma once
// What a test driving the editor from outside sees of its windows: the window tree and a menu bar, as
// JSON texts. Pure reading, except that a menu is first asked to bring its items up to date, as it is
// when the user opens it.

#include <string>

#include "platform/types.h"

namespace tramlex::seam {

// One object per window of the process, top-level windows in z-order (topmost first), each followed by
// its descendants (parents before children): hwnd, parent (0 for a top-level window, owned or not),
// class, text (caption or content), visible, enabled, state (0 normal, 1 minimized, 2 maximized),
// active (the active top-level window or the active child of its MDI client), focus, rect (screen
// [left, top, right, bottom]); list boxes and combo boxes add items and selected (-1 for none).
std::string windowsJson();

// The window's menu bar: items {text, enabled, checked, items} or {separator: true}. Each drop-down is
// sent WM_INITMENUPOPUP first (after one WM_INITMENU for the bar), so its state is what the user would
// see on opening it. Throws std::invalid_argument for a bad handle or a window without a menu bar.
std::string menuJson(plat::HWND hwnd);

}  // namespace tramlex::seam
