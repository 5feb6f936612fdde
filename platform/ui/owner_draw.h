#pragma once
// Owner-drawn items: the structures WM_DRAWITEM, WM_MEASUREITEM and WM_DELETEITEM carry, with the
// platform's numbers. List boxes, combo boxes, buttons and menus share them.
//
// The drawing context of WM_DRAWITEM is the window context the item lives in (`WindowDc*`, clipped
// to the control), the same shape as the colour messages' wParam.

#include "platform/gfx/geometry.h"
#include "platform/types.h"
#include "platform/ui/window_dc.h"

#include <cstdint>

namespace plat {

// Control types.
constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;

// What to draw.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;

// The item's state.
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0; // (UINT)-1 for an empty list or field
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = 0;
    WindowDc* hDC = nullptr;
    Rect rcItem;
    std::uintptr_t itemData = 0;
};

struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0; // (UINT)-1 for a combo box's selection field
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    std::uintptr_t itemData = 0;
};

struct DELETEITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    HWND hwndItem = 0;
    std::uintptr_t itemData = 0;
};

} // namespace plat
