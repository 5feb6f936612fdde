#pragma once
// Message reflection: a container hands the messages a child sends about itself (commands,
// owner-draw requests, colour requests) back to that child as OCM__BASE + message, so a control
// that superclasses a standard window class answers them itself. One helper does it for every
// container; the parameters travel unchanged (colour messages keep wParam `WindowDc*` and a
// `const Brush*` result).
//
//   message                         the child it names
//   WM_COMMAND                      lParam (the control's window; 0 for menus and accelerators)
//   WM_DRAWITEM, WM_DELETEITEM      the structure's hwndItem
//   WM_MEASUREITEM                  the child whose id is wParam (ids must be unique)
//   WM_CTLCOLOR*                    lParam
//
// A popup that belongs to a child (a combo box's drop-down list) names it in the window property
// kReflectOwnerProp, so its colour request reaches the combo box's control.

#include "platform/types.h"
#include "platform/ui/messages.h"

#include <string_view>

namespace plat {

constexpr UINT OCM__BASE = WM_USER + 0x1C00;
constexpr UINT OCM_COMMAND = OCM__BASE + WM_COMMAND;
constexpr UINT OCM_DRAWITEM = OCM__BASE + WM_DRAWITEM;
constexpr UINT OCM_MEASUREITEM = OCM__BASE + WM_MEASUREITEM;
constexpr UINT OCM_DELETEITEM = OCM__BASE + WM_DELETEITEM;
constexpr UINT OCM_CTLCOLORMSGBOX = OCM__BASE + WM_CTLCOLORMSGBOX;
constexpr UINT OCM_CTLCOLOREDIT = OCM__BASE + WM_CTLCOLOREDIT;
constexpr UINT OCM_CTLCOLORLISTBOX = OCM__BASE + WM_CTLCOLORLISTBOX;
constexpr UINT OCM_CTLCOLORBTN = OCM__BASE + WM_CTLCOLORBTN;
constexpr UINT OCM_CTLCOLORDLG = OCM__BASE + WM_CTLCOLORDLG;
constexpr UINT OCM_CTLCOLORSCROLLBAR = OCM__BASE + WM_CTLCOLORSCROLLBAR;
constexpr UINT OCM_CTLCOLORSTATIC = OCM__BASE + WM_CTLCOLORSTATIC;

constexpr std::string_view kReflectOwnerProp = "QuillonReflectTo";

// Whether `msg` is one of the messages reflected.
bool isReflectedMessage(UINT msg);
// The direct child of `container` the message is about, or 0.
HWND reflectionTarget(HWND container, UINT msg, WPARAM wParam, LPARAM lParam);
// Sends OCM__BASE + msg to the child the message names. True (with the child's answer in `result`)
// when there was such a child; false leaves the message to the container's own handling.
bool reflectMessage(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

} // namespace plat
