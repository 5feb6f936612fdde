// The roll-up panel's identity, member table and property page.

#include "controls/rollup/rollup_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"

namespace kvroll {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvRollupCtrl;

// The type library's name, id, version 1.0 and description; typeLib() below returns it.
constexpr TypeLibInfo kTypeLib{"KvrollupLib", guid("{5D8E2B40-9A17-4C63-B2E5-0F4A7C1D9E30}"), 1, 0, "KvRollup control library"};

// BorderStyle lists three named values, 0 to 2; setRollBorderStyle also accepts 3.
constexpr EnumValue kBorderStyleValues[] = {
    {"noborder", 0, "No Border"}, {"thin", 1, "Thin"}, {"sizeable", 2, "Sizeable"},
};
constexpr EnumInfo kBorderStyleEnum{"BorderStyleConstants", kBorderStyleValues};
constexpr EnumValue kRedrawModeValues[] = {
    {"Normal", 0, "Normal redraw"}, {"Redraw", 1, "Redraw on move/size/activate"},
};
constexpr EnumInfo kRedrawModeEnum{"RedrawModeConstants", kRedrawModeValues};
constexpr EnumValue kWindowStateValues[] = {
    {"RolledDown", 0, "Rolled down"}, {"RolledUp", 1, "Rolled up"},
};
constexpr EnumInfo kWindowStateEnum{"WindowStateConstants", kWindowStateValues};
// Every enum the library publishes, including the shared mouse-pointer list.
constexpr const EnumInfo* kEnums[] = {&kBorderStyleEnum, &kRedrawModeEnum, &kWindowStateEnum, &frame::kMousePointer};

// Each entry ties a script name and DISPID to its getter and setter on CKvRollupCtrl, with a help
// string and, for some, the enum shown in the property browser. The stock properties and methods
// follow the panel's own.
constexpr MemberInfo kMembers[] = {
    Member::property("RedrawMode", d::RedrawMode, Type::Short, prop<&C::redrawMode, &C::setRedrawMode>(), "Bring the panel to the top on move, size and activation.", &kRedrawModeEnum),
    frame::members::mousePointer(d::MousePointer),
    Member::property("BorderStyle", d::BorderStyle, Type::Short, prop<&C::rollBorderStyle, &C::setRollBorderStyle>(), "No border, thin or sizeable.", &kBorderStyleEnum),
    Member::property("Arrange", d::Arrange, Type::Short, prop<&C::arrange, &C::setArrange>(), "Reads 0 at run time."),
    Member::property("Picture", d::Picture, Type::Picture, prop<&C::picture, &C::setPicture>(), "The panel's background."),
    Member::property("ControlBox", d::ControlBox, Type::Bool, prop<&C::controlBox, &C::setControlBox>(), "A system-menu box in the caption."),
    Member::property("ScaleHeight", d::ScaleHeight, Type::Long, prop<&C::scaleHeight, &C::setScaleHeight>(), "Client height in twips (run time)."),
    Member::property("ScaleWidth", d::ScaleWidth, Type::Long, prop<&C::scaleWidth, &C::setScaleWidth>(), "Client width in twips (run time)."),
    Member::property("Active", d::Active, Type::Bool, prop<&C::active, &C::setActive>(), "The focus is inside the panel."),
    Member::property("UseBitBlt", d::UseBitBlt, Type::Bool, prop<&C::useBitBlt, &C::setUseBitBlt>(), "The picture at its natural size."),
    Member::property("OriginalHeight", d::OriginalHeight, Type::Short, prop<&C::originalHeight, &C::setOriginalHeight>(), "Height rolled down, in pixels."),
    Member::property("OriginalWidth", d::OriginalWidth, Type::Short, prop<&C::originalWidth, &C::setOriginalWidth>(), "Width rolled down, in pixels."),
    Member::property("WindowState", d::WindowState, Type::Short, prop<&C::windowState, &C::setWindowState>(), "Rolled down or up.", &kWindowStateEnum),
    frame::members::mouseIcon(d::MouseIcon),
    stock::BackColor, stock::Enabled, stock::Caption, stock::ForeColor, stock::HWnd, stock::Refresh, stock::AboutBox,
};

// Event DISPIDs are numbered separately from the properties, since events go through their own
// interface (eventsIid). Activate, Deactivate and Resize are fired from the panel's private
// messages, and Close from the system menu.
constexpr MemberInfo kEvents[] = {
    Member::event("Activate", d::Activate, {}, "The focus came into the panel."),
    Member::event("Close", d::Close, {}, "The panel was closed from its system menu."),
    Member::event("Deactivate", d::Deactivate, {}, "The focus left the panel."),
    Member::event("Resize", d::Resize, {}, "The panel was sized, moved, rolled up or down."),
    stock::Click, stock::DblClick, stock::KeyDown, stock::KeyPress, stock::KeyUp, stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// The General page's fields: the three enum properties appear as combo boxes, the two flags as
// check boxes, and About as a button.
constexpr PageField kGeneralFields[] = {
    {"BorderStyle", d::BorderStyle, FieldKind::ComboFromEnum, {}},
    {"RedrawMode", d::RedrawMode, FieldKind::ComboFromEnum, {}},
    {"WindowState", d::WindowState, FieldKind::ComboFromEnum, {}},
    {"UseBitBlt", d::UseBitBlt, FieldKind::Check, {}},
    {"ControlBox", d::ControlBox, FieldKind::Check, {}},
    {"About", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
constexpr PageInfo kPages[] = {{"General", kGeneralFields}};

// The class record joins the library, the dispatch and event interfaces, the member and event
// tables, the enums and the page; classInfoOf returns it.
constexpr ClassInfo kClass{
    .name = "KvRollup",
    .clsid = guid("{5D8E2B43-9A17-4C63-B2E5-0F4A7C1D9E30}"),
    .progId = "KVROLLUP.KvRollupCtrl.1",
    .typeName = "KvRollup Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvRollup",
    .dispatchIid = guid("{5D8E2B41-9A17-4C63-B2E5-0F4A7C1D9E30}"),
    .eventsName = "_DKvRollupEvents",
    .eventsIid = guid("{5D8E2B42-9A17-4C63-B2E5-0F4A7C1D9E30}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x30191,
    .toolboxBitmap = 0,
    .control = true,
    .pages = kPages,
    .help = "KvRollup control: a floating panel that rolls up to its caption",
};

} // namespace

// Both accessors return the constant records above.
const plat::com::ClassInfo& CKvRollupCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvroll
