#pragma once
// Multiple-document windows: the "MDIClient" class inside a frame window, its child windows
// (created with WM_MDICREATE, extended style WS_EX_MDICHILD), the WM_MDI* messages, and the default
// procedures the frame and the children pass their messages to.
//
// A maximised child fills the client with its frame outside it; its title joins the frame's
// ("Frame - [Child]") and its boxes go to the frame's menu bar: its system menu first, minimise,
// restore and close at the right end. Ctrl+F4 closes the active child and Ctrl+F6 (Shift: back)
// activates the next, through translateMDISysAccel in the program's loop; Alt+- opens the active
// child's system menu. A window menu given to the client lists the children ("&1 Title" …, ids
// from idFirstChild, the active one checked); choosing one activates it.

#include "platform/types.h"
#include "platform/ui/menu.h"
#include "platform/ui/window.h"

#include <string>

namespace plat {

constexpr UINT WM_MDISETMENU = 0x0230;
constexpr UINT WM_MDIREFRESHMENU = 0x0234;

constexpr WPARAM MDITILE_VERTICAL = 0x0000;
constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;

// lpCreateParams of the "MDIClient" window.
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu = 0;
    UINT idFirstChild = 0;
};

// lParam of WM_MDICREATE; the child gets it as its CREATESTRUCT's lpCreateParams. CW_USEDEFAULT
// places and sizes the child in cascade.
struct MDICREATESTRUCT {
    std::string szClass;
    std::string szTitle;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int cy = CW_USEDEFAULT;
    DWORD style = 0;
    LPARAM lParam = 0;
};

LRESULT defFrameProc(HWND frame, HWND client, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT defMDIChildProc(HWND child, UINT msg, WPARAM wParam, LPARAM lParam);
// Ctrl+F4 and Ctrl+F6 / Ctrl+Shift+F6 for the active child; true when msg was one of them.
bool translateMDISysAccel(HWND client, const MSG& msg);

namespace ui::controls {
bool registerMdiClientClass();
}

} // namespace plat
