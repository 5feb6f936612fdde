#include "platform/gfx/syscolor.h"

#include "platform/gfx/color.h"

#include <array>

namespace plat {

namespace {

constexpr int kCount = 31;

constexpr std::array<COLORREF, kCount> kClassic = {
    RGB(192, 192, 192), // COLOR_SCROLLBAR
    RGB(0, 128, 128),   // COLOR_BACKGROUND
    RGB(0, 0, 128),     // COLOR_ACTIVECAPTION
    RGB(128, 128, 128), // COLOR_INACTIVECAPTION
    RGB(192, 192, 192), // COLOR_MENU
    RGB(255, 255, 255), // COLOR_WINDOW
    RGB(0, 0, 0),       // COLOR_WINDOWFRAME
    RGB(0, 0, 0),       // COLOR_MENUTEXT
    RGB(0, 0, 0),       // COLOR_WINDOWTEXT
    RGB(255, 255, 255), // COLOR_CAPTIONTEXT
    RGB(192, 192, 192), // COLOR_ACTIVEBORDER
    RGB(192, 192, 192), // COLOR_INACTIVEBORDER
    RGB(128, 128, 128), // COLOR_APPWORKSPACE
    RGB(0, 0, 128),     // COLOR_HIGHLIGHT
    RGB(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192), // COLOR_BTNFACE
    RGB(128, 128, 128), // COLOR_BTNSHADOW
    RGB(128, 128, 128), // COLOR_GRAYTEXT
    RGB(0, 0, 0),       // COLOR_BTNTEXT
    RGB(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255), // COLOR_BTNHIGHLIGHT
    RGB(0, 0, 0),       // COLOR_3DDKSHADOW
    RGB(223, 223, 223), // COLOR_3DLIGHT
    RGB(0, 0, 0),       // COLOR_INFOTEXT
    RGB(255, 255, 225), // COLOR_INFOBK
    RGB(192, 192, 192), // 25: unused slot, kept as the face colour
    RGB(0, 0, 255),     // COLOR_HOTLIGHT
    RGB(16, 132, 208),  // COLOR_GRADIENTACTIVECAPTION
    RGB(181, 181, 181), // COLOR_GRADIENTINACTIVECAPTION
    RGB(0, 0, 128),     // COLOR_MENUHILIGHT
    RGB(192, 192, 192), // COLOR_MENUBAR
};

// The one process-wide colour scheme; every window and control reads the same table.
std::array<COLORREF, kCount> g_colors = kClassic;

} // namespace

COLORREF sysColor(int index)
{
    if (index < 0 || index >= kCount) return 0;
    return g_colors[static_cast<std::size_t>(index)];
}

void setSysColor(int index, COLORREF color)
{
    if (index < 0 || index >= kCount) return;
    g_colors[static_cast<std::size_t>(index)] = color & 0xFFFFFF;
}

void resetSysColors() { g_colors = kClassic; }

COLORREF translateColor(OLE_COLOR color)
{
    if (color & 0x80000000u) return sysColor(static_cast<int>(color & 0xFFFF));
    return color & 0xFFFFFF;
}

} // namespace plat
