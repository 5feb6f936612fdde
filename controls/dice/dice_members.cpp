// The dice control's identity, member table and property page.

#include "controls/dice/dice_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"

namespace kvdice {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvDiceCtrl;

// Names the type library that classInfoOf and typeLib both hand out; the class record below points
// at it.
constexpr TypeLibInfo kTypeLib{"KvdiceLib", guid("{2A7EBD0C-E084-426C-A159-0BF861D59E42}"), 1, 0, "KvDice control library"};

// The only enumeration the library publishes is the suite's mouse-pointer list.
constexpr const EnumInfo* kEnums[] = {&frame::kMousePointer};

// Builds the PictureN member. The dispid is Picture1 + N − 1, so face<1> gets 3 and face<6> gets
// 8. The getter and setter are the pictureOf and setPictureOf wrappers for that face.
template <int N>
constexpr MemberInfo face(std::string_view name)
{
    return Member::property(name, d::Picture1 + N - 1, Type::Picture, prop<&C::picture<N>, &C::setPicture<N>>(),
                            "Face picture for this value: a bitmap, or nothing for the built-in face.");
}
template <int I>
constexpr MemberInfo color(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Color, prop<&C::color<I>, &C::setColor<I>>(), help);
}

// Properties and methods in the order the library lists them. Each dispid comes from the dispid
// namespace, so it has to match the ones imageChanged announces.
constexpr MemberInfo kMembers[] = {
    frame::members::mousePointer(d::MousePointer),
    Member::property("Value", d::Value, Type::Short, prop<&C::value, &C::setValue>(), "Number on the top face (1 to 6)."),
    face<1>("Picture1"),
    face<2>("Picture2"),
    face<3>("Picture3"),
    face<4>("Picture4"),
    face<5>("Picture5"),
    face<6>("Picture6"),
    Member::property("AutoSize", d::AutoSize, Type::Bool, prop<&C::autoSize, &C::setAutoSize>(),
                     "Keep the control at the die's 64 x 64 pixels; otherwise stretch the die to the control."),
    color<C::kTop>("TopSideColor", d::TopSideColor, "Colour of the top face (built-in faces only)."),
    color<C::kRight>("RightSideColor", d::RightSideColor, "Colour of the right face (built-in faces only)."),
    color<C::kLeft>("LeftSideColor", d::LeftSideColor, "Colour of the left face (built-in faces only)."),
    color<C::kFill>("FillColor", d::FillColor, "Ground around the die."),
    frame::members::mouseIcon(d::MouseIcon),
    stock::BackColor, stock::Enabled, stock::HWnd, stock::Refresh, stock::AboutBox,
};

// Only stock events appear here; the control defines none of its own.
constexpr MemberInfo kEvents[] = {
    stock::Click, stock::KeyDown, stock::KeyPress, stock::KeyUp, stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// The General page holds an edit box for Value, a check box for AutoSize and the About button. In
// each label, & marks the letter that serves as the keyboard shortcut.
constexpr PageField kGeneralFields[] = {
    {"Value", d::Value, FieldKind::Edit, {}},
    {"A&utosize", d::AutoSize, FieldKind::Check, {}},
    {"A&bout...", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
// A single property page.
constexpr PageInfo kPages[] = {{"General", kGeneralFields}};

// The identity the server registers. The dispatch and events interface names and ids tie this
// member and event table to the type library.
constexpr ClassInfo kClass{
    .name = "KvDice",
    .clsid = guid("{C70EB360-F78A-11CE-A0DD-00AA0062530E}"),
    .progId = "KVDICE.KvdiceCtrl.1",
    .typeName = "KvDice Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvdice",
    .dispatchIid = guid("{C70EB361-F78A-11CE-A0DD-00AA0062530E}"),
    .eventsName = "_DKvdiceEvents",
    .eventsIid = guid("{C70EB362-F78A-11CE-A0DD-00AA0062530E}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "KvDice control: a die showing the value the program sets",
};

} // namespace

// Each accessor returns the same constant record every time it is called.
const plat::com::ClassInfo& CKvDiceCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvdice
