// The odd picture's identity, member table and property page.

#include "controls/oddpicture/oddpic_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace kvoddp {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvOddPicCtrl;

// The type library record; kClass refers to it, and typeLib() below returns it to the module
// server in oddpic_module.cpp.
constexpr TypeLibInfo kTypeLib{"KvoddpicLib", guid("{7E3B2A51-94C6-4F0D-B2E8-5A1C9D3F6B72}"), 1, 0, "KvOddPic control library"};

// Both value sets are shared definitions from frame and runtime; FontStyle also names its set in
// kMembers.
constexpr const EnumInfo* kEnums[] = {&frame::kMousePointer, &rt::vocab::kFontStyle};

// MousePointer and MouseIcon come from frame helpers given the same dispids that
// mousePointerDispid() and mouseIconDispid() return, so the base's pointer handling and this table
// agree. The six Font properties read at run time only, because their getters call runTimeOnly;
// their setters have no such check. FontStyle's values come from rt::vocab::kFontStyle, and
// setFontStyle refuses anything outside 0 to 4.
constexpr MemberInfo kMembers[] = {
    frame::members::mousePointer(d::MousePointer),
    Member::property("Picture", d::Picture, Type::Picture, prop<&C::picture, &C::setPicture>(),
                     "The image; black outside its shape."),
    Member::property("PictureMask", d::PictureMask, Type::Picture, prop<&C::pictureMask, &C::setPictureMask>(),
                     "The mask: black where the picture covers, white where the background shows."),
    Member::property("Autosize", d::Autosize, Type::Bool, prop<&C::autosize, &C::setAutosize>(),
                     "The control takes the picture's size."),
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the caption font (run time only)."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the caption font in points (run time only)."),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold caption font (run time only)."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic caption font (run time only)."),
    Member::property("FontStrikethru", d::FontStrikethru, Type::Bool, prop<&C::fontStrikethru, &C::setFontStrikethru>(), "Struck-out caption font (run time only)."),
    Member::property("FontUnderline", d::FontUnderline, Type::Bool, prop<&C::fontUnderline, &C::setFontUnderline>(), "Underlined caption font (run time only)."),
    Member::property("FontTransparent", d::FontTransparent, Type::Bool, prop<&C::fontTransparent, &C::setFontTransparent>(),
                     "Caption without a background; otherwise on the container's back colour."),
    Member::property("UseBitBlt", d::UseBitBlt, Type::Bool, prop<&C::useBitBlt, &C::setUseBitBlt>(),
                     "Draw the picture 1:1 instead of stretching it."),
    Member::property("ShadowColor", d::ShadowColor, Type::Color, prop<&C::shadowColor, &C::setShadowColor>(), "Shaded edges of 3-D text."),
    Member::property("LightColor", d::LightColor, Type::Color, prop<&C::lightColor, &C::setLightColor>(), "Lit edges of 3-D text."),
    Member::property("TextColor", d::TextColor, Type::Color, prop<&C::textColor, &C::setTextColor>(), "Colour of the caption."),
    Member::property("FontStyle", d::FontStyle, Type::Short, prop<&C::fontStyle, &C::setFontStyle>(), "Flat or 3-D caption.",
                     &rt::vocab::kFontStyle),
    frame::members::mouseIcon(d::MouseIcon),
    stock::Enabled, stock::Caption, stock::Font, stock::ForeColor, stock::HWnd, stock::Refresh, stock::AboutBox,
};

// Only stock events; the control adds none of its own.
constexpr MemberInfo kEvents[] = {
    stock::Click, stock::KeyDown, stock::KeyPress, stock::KeyUp, stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// The page holds FontStyle, the two drawing switches and the About button, but no pictures,
// colours or font shortcuts; the & in a label marks its access key.
constexpr PageField kGeneralFields[] = {
    {"FontStyle", d::FontStyle, FieldKind::ComboFromEnum, {}},
    {"&UseBitBlt", d::UseBitBlt, FieldKind::Check, {}},
    {"Autosi&ze", d::Autosize, FieldKind::Check, {}},
    {"A&bout...", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
// One page, General, holding the fields above.
constexpr PageInfo kPages[] = {{"General", kGeneralFields}};

// Joins the member, event and enum tables, the page and the type library with the class
// identifiers and names; classInfoOf() returns it.
constexpr ClassInfo kClass{
    .name = "KvOddPic",
    .clsid = guid("{459A6EC0-F274-11CE-9577-0020AF039CA3}"),
    .progId = "KVODDPIC.KvoddpicCtrl.1",
    .typeName = "KvOddPic Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvoddpic",
    .dispatchIid = guid("{459A6EC1-F274-11CE-9577-0020AF039CA3}"),
    .eventsName = "_DKvoddpicEvents",
    .eventsIid = guid("{459A6EC2-F274-11CE-9577-0020AF039CA3}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "KvOddPic control: a picture of any outline with a 3-D caption",
};

} // namespace

// Both accessors return file-local constexpr objects that live for the whole program.
const plat::com::ClassInfo& CKvOddPicCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvoddp
