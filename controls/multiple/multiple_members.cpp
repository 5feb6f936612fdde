// The multiple control's identity, enumerations, member table and property page.

#include "controls/multiple/multiple_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"

namespace kvmulti {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvMultiCtrl;

// The library record handed to the module server through typeLib(), holding the library's name,
// identifier and description text.
constexpr TypeLibInfo kTypeLib{"KvmultiLib", guid("{6B0E4F52-93A1-4C57-8E0D-2F4C1D7A9B31}"), 1, 0, "KvMultiple control library"};

// AutoSwitch choices 0 to 3, the same range setAutoSwitch accepts and doPropExchange clamps to;
// nextValue picks its table row with autoSwitch - 1, so a value of 1 selects row 0.
constexpr EnumValue kAutoSwitchValues[] = {{"NoAutoSwitching", 0, "No 'Auto' Switching"},
                                           {"TwoWaySwitching", 1, "Two Way Switching"},
                                           {"ThreeWaySwitching", 2, "Three Way Switching"},
                                           {"FourWaySwitching", 3, "Four Way Switching"}};
constexpr EnumInfo kAutoSwitch{"AutoSwitchConstants", kAutoSwitchValues};
// Style choices 0 to 4, in the order of kStyleSizes and of the bitmap groups; style 2 uses the
// state bitmaps from kFirstStateBitmap + 8 to + 11.
constexpr EnumValue kStyleValues[] = {{"Stoplight", 0, "Stoplight"},
                                      {"LargeColoredButtons", 1, "Large Colored Buttons"},
                                      {"SmallColoredButtons", 2, "Small Colored Buttons"},
                                      {"ElectricSwitch", 3, "Electric Switch"},
                                      {"Faces", 4, "Faces"}};
constexpr EnumInfo kStyle{"StyleConstants", kStyleValues};
// Value choices 0 to 3; 3 is kGreyed, the state shownState also reports while the control is
// disabled.
constexpr EnumValue kValueValues[] = {{"StopRed", 0, "Stop (Red)"},
                                      {"WarningYellow", 1, "Warning (Yellow)"},
                                      {"GoGreen", 2, "Go (Green)"},
                                      {"GreyedOut", 3, "'Grayed' Out"}};
constexpr EnumInfo kValue{"ValueConstants", kValueValues};

// Every enumeration published with the library, including the frame's shared mouse pointer list.
constexpr const EnumInfo* kEnums[] = {&kAutoSwitch, &kStyle, &kValue, &frame::kMousePointer};

// The dispatch members; each property reaches the control through prop<getter, setter>, so a value
// set from the host passes the setter's range check and change notification.
constexpr MemberInfo kMembers[] = {
    frame::members::mousePointer(d::MousePointer),
    Member::property("Value", d::Value, Type::Short, prop<&C::value, &C::setValue>(),
                     "State shown: 0 stop, 1 warning, 2 go, 3 greyed out; a change fires Change.", &kValue),
    Member::property("Style", d::Style, Type::Short, prop<&C::style, &C::setStyle>(), "Look of the indicator.", &kStyle),
    Member::property("Autosize", d::Autosize, Type::Bool, prop<&C::autosize, &C::setAutosize>(),
                     "Keep the control at its picture's size; otherwise stretch the picture."),
    Member::property("AutoSwitch", d::AutoSwitch, Type::Short, prop<&C::autoSwitch, &C::setAutoSwitch>(),
                     "How a click, Enter or space steps the state at run time.", &kAutoSwitch),
    Member::property("Edges", d::Edges, Type::Bool, prop<&C::edges, &C::setEdges>(), "Stored with the form; not drawn."),
    frame::members::mouseIcon(d::MouseIcon),
    stock::Enabled, stock::BackColor, stock::HWnd, stock::Appearance, stock::Refresh, stock::AboutBox,
};

// Change is raised only by setValue, and only when the new value differs from the stored one.
constexpr MemberInfo kEvents[] = {
    Member::event("Change", d::Change, {}, "Value changed (by the program or by a step)."),
    stock::Click, stock::KeyDown, stock::KeyPress, stock::KeyUp,
};

// The General page; combo fields take their choices from the enumeration attached to the member.
// Edges has no field here.
constexpr PageField kGeneralFields[] = {
    {"Style", d::Style, FieldKind::ComboFromEnum, {}},
    {"Value", d::Value, FieldKind::ComboFromEnum, {}},
    {"AutoSwitch", d::AutoSwitch, FieldKind::ComboFromEnum, {}},
    {"Autosize", d::Autosize, FieldKind::Check, {}},
    {"A&bout...", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
// The control's only property page.
constexpr PageInfo kPages[] = {{"General", kGeneralFields}};

// The class identity the module server registers and the host sees; the dispatch and events names
// and identifiers must match the type library.
constexpr ClassInfo kClass{
    .name = "KvMultiple",
    .clsid = guid("{D293AD00-F297-11CE-A0DD-00AA0062530E}"),
    .progId = "KVMULTI.KvmultiCtrl.1",
    .typeName = "KvMultiple Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvmulti",
    .dispatchIid = guid("{D293AD01-F297-11CE-A0DD-00AA0062530E}"),
    .eventsName = "_DKvmultiEvents",
    .eventsIid = guid("{D293AD02-F297-11CE-A0DD-00AA0062530E}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "KvMultiple control: a stop, warning, go or greyed indicator",
};

} // namespace

// Both accessors return namespace-scope constexpr objects, so the references stay valid for the
// whole life of the module.
const plat::com::ClassInfo& CKvMultiCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvmulti
