/*
 * Answers system-metric queries and holds the double-click time. Each getSystemMetrics call first
 * reads the back end's current screen size; screen-derived metrics are computed from it, and every
 * other index maps to a fixed number. The DPI also comes from the back end. The double-click time
 * lives in one file-level value that the getter reads and the setter writes.
 */
#include "platform/ui/metrics.h"

#include "platform/ui/internal.h"

namespace plat {

namespace {
// Starts at 500 ms and is restored to 500 whenever it is set to 0.
UINT g_doubleClickTime = 500;
}

int screenDpi()
{
    return ui::state().backend().dpi();
}

int getSystemMetrics(int index)
{
    // The screen size is read on every call, even for indices that return a constant.
    const Size screen = ui::state().backend().screenSize();
    switch (index) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: case SM_CXVIRTUALSCREEN: return screen.cx;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return screen.cy;
    // Leaves room for one caption bar: the screen height minus the 19 of SM_CYCAPTION, so a
    // 768-pixel-high screen gives 749. The width counterpart returns the full screen width.
    case SM_CYFULLSCREEN: return screen.cy - 19;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 16;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19; // 18-pixel bar plus the line under it
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    case SM_CYKANJIWINDOW: return 0;
    case SM_MOUSEPRESENT: return 1;
    case SM_DEBUG: case SM_SWAPBUTTON: return 0;
    case SM_CXMIN: case SM_CXMINTRACK: return 112;
    case SM_CYMIN: case SM_CYMINTRACK: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING: case SM_CYICONSPACING: return 75;
    case SM_MENUDROPALIGNMENT: return 0;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXMINSPACING: return 160;
    case SM_CYMINSPACING: return 24;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYSMCAPTION: return 15;
    case SM_CXSMSIZE: case SM_CYSMSIZE: return 15;
    case SM_CXMENUSIZE: case SM_CYMENUSIZE: return 18;
    case SM_ARRANGE: return 8; // bottom-left, rightwards
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 24;
    // Derived from the current screen: for a 1024-pixel-wide screen the largest tracking width is
    // 1036 and the maximized width is 1032.
    case SM_CXMAXTRACK: return screen.cx + 12;
    case SM_CYMAXTRACK: return screen.cy + 12;
    case SM_CXMAXIMIZED: return screen.cx + 8;
    case SM_CYMAXIMIZED: return screen.cy + 8;
    case SM_NETWORK: return 1;
    case SM_CLEANBOOT: return 0;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_SHOWSOUNDS: return 0;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMONITORS: return 1;
    // Any index without a case, including those in the gaps of the numbering, answers 0.
    default: return 0;
    }
}

UINT getDoubleClickTime()
{
    return g_doubleClickTime;
}

bool setDoubleClickTime(UINT ms)
{
    // A zero request restores the 500 ms default instead of being stored; any other value is kept
    // as given, and the call always reports success.
    g_doubleClickTime = ms == 0 ? 500 : ms;
    return true;
}

} // namespace plat
