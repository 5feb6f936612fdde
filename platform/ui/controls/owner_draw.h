#pragma once
// Owner drawing: what WM_DRAWITEM and WM_MEASUREITEM carry. The numbers are the platform's; the
// context is the window context the control paints with (the shape colour messages use too).

#include "platform/gfx/geometry.h"
#include "platform/types.h"
#include "platform/ui/window_dc.h"

#include <cstdint>

namespace plat {

constexpr UINT ODT_MENU = 1;
constexpr UINT ODT_LISTBOX = 2;
constexpr UINT ODT_COMBOBOX = 3;
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODT_STATIC = 5;

constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;

constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
constexpr UINT ODS_DEFAULT = 0x0020;
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

// lParam of WM_DRAWITEM (wParam is the control id).
struct DRAWITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemAction = 0;
    UINT itemState = 0;
    HWND hwndItem = 0;
    WindowDc* hDC = nullptr;
    Rect rcItem;
    std::uintptr_t itemData = 0;
};

// lParam of WM_MEASUREITEM (wParam is the control id).
struct MEASUREITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    UINT itemWidth = 0;
    UINT itemHeight = 0;
    std::uintptr_t itemData = 0;
};

// lParam of WM_DELETEITEM (wParam is the control id): an item leaves a list, its data with it.
struct DELETEITEMSTRUCT {
    UINT CtlType = 0;
    UINT CtlID = 0;
    UINT itemID = 0;
    HWND hwndItem = 0;
    std::uintptr_t itemData = 0;
};

} // namespace plat
