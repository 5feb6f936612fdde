/*
 * Defines constexpr member-table rows for the stock properties, methods and events. Each row pairs
 * a name, a standard dispatch id and a type with ControlBase accessors bound through prop, propGet
 * or call, plus a help string. Event rows carry parameter tables instead of bindings. Because
 * these are inline constexpr variables in a header, every translation unit that includes it shares
 * one definition of each row.
 */
#pragma once
// Member-table rows of the stock properties, methods and events. A control lists the ones its type
// library has, followed by its own:
//   constexpr MemberInfo kMembers[] = {stock::BackColor, stock::Font, …, Member::property(…)};

#include "platform/com/binding.h"
#include "platform/com/control/control_base.h"

namespace plat::com::stock {

inline constexpr MemberInfo BackColor = Member::property("BackColor", DISPID_BACKCOLOR, Type::Color,
    prop<&ControlBase::backColor, &ControlBase::setBackColor>(), "Colour behind the control's text and drawing.");
inline constexpr MemberInfo ForeColor = Member::property("ForeColor", DISPID_FORECOLOR, Type::Color,
    prop<&ControlBase::foreColor, &ControlBase::setForeColor>(), "Colour of the control's text and lines.");
// Font and hWnd pass explicit flags; Font's mark it bindable and not displayed.
inline constexpr MemberInfo Font = Member::property("Font", DISPID_FONT, Type::Font,
    prop<&ControlBase::font, &ControlBase::setFont>(), "Font of the control's text.", nullptr, MemberBindable | MemberNoDisplay);
inline constexpr MemberInfo Enabled = Member::property("Enabled", DISPID_ENABLED, Type::Bool,
    prop<&ControlBase::enabled, &ControlBase::setEnabled>(), "Whether the control answers mouse and keyboard.");
inline constexpr MemberInfo BorderStyle = Member::property("BorderStyle", DISPID_BORDERSTYLE, Type::Short,
    prop<&ControlBase::borderStyle, &ControlBase::setBorderStyle>(), "0 no border, 1 single line.");
inline constexpr MemberInfo Appearance = Member::property("Appearance", DISPID_APPEARANCE, Type::Short,
    prop<&ControlBase::appearance, &ControlBase::setAppearance>(), "0 flat, 1 three-dimensional.");
// Caption and Text bind the same accessors, so both read and write the one string the control
// holds.
inline constexpr MemberInfo Caption = Member::property("Caption", DISPID_CAPTION, Type::String,
    prop<&ControlBase::text, &ControlBase::setText>(), "Text shown by the control.");
inline constexpr MemberInfo Text = Member::property("Text", DISPID_TEXT, Type::String,
    prop<&ControlBase::text, &ControlBase::setText>(), "Text held by the control.");
// Only a getter is bound, so a put reaches invokeMember's missing-put branch and fails as
// read-only.
inline constexpr MemberInfo HWnd = Member::property("hWnd", DISPID_HWND, Type::Handle,
    propGet<&ControlBase::hWndProp>(), "Handle of the control's window (0 when it has none).", nullptr, MemberNone);
// Methods declare an empty parameter list, so prepareArguments refuses any argument passed to
// them.
inline constexpr MemberInfo Refresh = Member::method("Refresh", DISPID_REFRESH, Type::Void, {},
    call<&ControlBase::refresh>(), "Repaints the whole control now.");
inline constexpr MemberInfo AboutBox = Member::method("AboutBox", DISPID_ABOUTBOX, Type::Void, {},
    call<&ControlBase::aboutBox>(), "Shows the about dialog.");

// KeyCode is marked by reference and Shift by value; KeyDown and KeyUp share this table.
inline constexpr ParamInfo kKeyParams[] = {{"KeyCode", Type::Short, ParamByRef}, {"Shift", Type::Short}};
inline constexpr ParamInfo kKeyPressParams[] = {{"KeyAscii", Type::Short, ParamByRef}};
// Button and Shift are short and the coordinates long; the three mouse events share this table.
inline constexpr ParamInfo kMouseParams[] = {
    {"Button", Type::Short}, {"Shift", Type::Short}, {"x", Type::Long}, {"y", Type::Long}};

// Event rows have no binding: invokeMember rejects them as not supported, and getIDsOfNames does
// not resolve their names.
inline constexpr MemberInfo Click = Member::event("Click", DISPID_CLICK, {}, "Mouse button pressed and released over the control.");
inline constexpr MemberInfo DblClick = Member::event("DblClick", DISPID_DBLCLICK, {}, "Two clicks in quick succession.");
inline constexpr MemberInfo KeyDown = Member::event("KeyDown", DISPID_KEYDOWN, kKeyParams, "Key pressed while the control has the focus.");
inline constexpr MemberInfo KeyPress = Member::event("KeyPress", DISPID_KEYPRESS, kKeyPressParams, "Character typed while the control has the focus.");
inline constexpr MemberInfo KeyUp = Member::event("KeyUp", DISPID_KEYUP, kKeyParams, "Key released while the control has the focus.");
inline constexpr MemberInfo MouseDown = Member::event("MouseDown", DISPID_MOUSEDOWN, kMouseParams, "Mouse button pressed over the control.");
inline constexpr MemberInfo MouseMove = Member::event("MouseMove", DISPID_MOUSEMOVE, kMouseParams, "Mouse moved over the control.");
inline constexpr MemberInfo MouseUp = Member::event("MouseUp", DISPID_MOUSEUP, kMouseParams, "Mouse button released over the control.");

} // namespace plat::com::stock
