#pragma once
// Member-table rows for what CSuiteCtrlBase carries. Each control gives its own DISPIDs and the
// pointer enumeration its type library names:
//   constexpr MemberInfo kMembers[] = {
//       frame::members::mousePointer(78, &frame::kZbMousePointer),
//       frame::members::mouseIcon(80),
//       frame::members::borderStyle(),
//       frame::members::action<&CZbFlowCtrl::setFileWrite>("FileWrite", 90, Type::Short, "…"),
//   };

#include "platform/com/binding.h"

#include "frame/pointers.h"
#include "frame/suite_ctrl_base.h"

namespace frame::members {

using plat::com::Binding;
using plat::com::DISPID;
using plat::com::Member;
using plat::com::MemberInfo;
using plat::com::Type;

constexpr MemberInfo mousePointer(DISPID id, const plat::com::EnumInfo* enumeration = &kMousePointer)
{
    return Member::property("MousePointer", id, Type::Short,
                            plat::com::prop<&CSuiteCtrlBase::mousePointer, &CSuiteCtrlBase::setMousePointer>(),
                            "Mouse pointer shown over the control at run time.", enumeration);
}

constexpr MemberInfo mouseIcon(DISPID id)
{
    return Member::property("MouseIcon", id, Type::Picture,
                            plat::com::prop<&CSuiteCtrlBase::mouseIcon, &CSuiteCtrlBase::setMouseIcon>(),
                            "Icon shown as the mouse pointer when MousePointer is 99.");
}

constexpr MemberInfo borderStyle()
{
    return Member::property("BorderStyle", plat::com::DISPID_BORDERSTYLE, Type::Short,
                            plat::com::prop<&plat::com::ControlBase::borderStyle, &CSuiteCtrlBase::setSuiteBorderStyle>(),
                            "0 no border, 1 single line.");
}

// Reading an action property raises the error for a write-only property, with the message library's
// text.
void readWriteOnly(plat::com::DispatchObject& self, plat::com::Call& call);

template <auto Setter>
constexpr MemberInfo action(std::string_view name, DISPID id, Type type, std::string_view help = {})
{
    return Member::property(name, id, type, Binding{&readWriteOnly, plat::com::propPut<Setter>().put, nullptr}, help);
}

} // namespace frame::members
