// The check box's identity, enumerations, member table and property pages.

#include "controls/check3d/check3d_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace kvchk {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKv3dCheckCtrl;

// Identity of the type library that describes the control, version 1.0. kClass points at it and
// typeLib() hands the same object to the module's server, so both use one library.
constexpr TypeLibInfo kTypeLib{"KvgchkLib", guid("{178761B0-65CF-44EC-B940-165817E3F1A3}"), 1, 0, "Kv3dCheck control library"};

// Each entry gives the name in the type library, the stored number and the text shown to the user.
// paintCaption reads the numbers: 1 aligns the caption right, 2 centres it, and anything else
// leaves it at the left.
constexpr EnumValue kAlignmentValues[] = {
    {"kvAlignmentLeft", 0, "Left"}, {"kvAlignmentRight", 1, "Right"}, {"kvAlignmentCenter", 2, "Center"},
};
constexpr EnumInfo kAlignment{"AlignmentConstants", kAlignmentValues};
// Only 1 puts the box at the right. paintBox and captionRect compare the alignment with 1, so any
// other stored number draws the box at the left.
constexpr EnumValue kBoxAlignValues[] = {{"_BoxAlignLeft", 0, "Left"}, {"_BoxAlignRight", 1, "Right"}};
constexpr EnumInfo kBoxAlign{"enumBoxAlignConstants", kBoxAlignValues};
// Enumeration attached to DataStyle. The member table describes DataStyle, like the three Data
// strings and DataStyleCaseSens, as stored with the form for the program's use.
constexpr EnumValue kDataStyleValues[] = {{"_Boolean", 0, "Boolean"}, {"_String", 1, "String"}, {"_Numeric", 2, "Numeric"}};
constexpr EnumInfo kDataStyle{"enumDataStyleConstants", kDataStyleValues};
// The values Value takes, for the page's list.
constexpr EnumValue kValueValues[] = {{"kvUnchecked", 0, "Unchecked"}, {"kvChecked", 1, "Checked"}, {"kvGrayed", 2, "Grayed"}};
// Attached to both Value and _Value, and to the General page's Value combo.
constexpr EnumInfo kValue{"CheckValueConstants", kValueValues};

// Every enumeration the type library publishes: the four defined above plus five shared from the
// runtime vocabulary and the frame. Each enumeration that a member below names directly is in this
// list.
constexpr const EnumInfo* kEnums[] = {&kAlignment,         &rt::vocab::kExtBevelStyle, &rt::vocab::kBorderStyle,
                                      &rt::vocab::kFontStyle, &rt::vocab::kWallpaper,  &kBoxAlign,
                                      &kDataStyle,         &frame::kMousePointer,      &kValue};

template <int I>
constexpr MemberInfo shortProp(std::string_view name, DISPID id, std::string_view help, const EnumInfo* e = nullptr)
{
    return Member::property(name, id, Type::Short, prop<&C::shortValue<I>, &C::setShortValue<I>>(), help, e);
}
// Same pattern for Boolean slots through flag<I>/setFlag<I>. The paint code reads the same slots
// as m_flags, for example kAutoSize and kCheckBox2d.
template <int I>
constexpr MemberInfo flagProp(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Bool, prop<&C::flag<I>, &C::setFlag<I>>(), help);
}
// Colour slots through color<I>/setColor<I>. The paint code passes them through translateColor
// before drawing with them.
template <int I>
constexpr MemberInfo colorProp(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Color, prop<&C::color<I>, &C::setColor<I>>(), help);
}
// String slots for the three Data texts, all with the same help string.
template <int I>
constexpr MemberInfo dataProp(std::string_view name, DISPID id)
{
    return Member::property(name, id, Type::String, prop<&C::data<I>, &C::setData<I>>(), "Stored with the form for the program's use.");
}
// Picture slots through picture<I>/setPicture<I>. The background slot feeds paintFrame and
// autoSizeToPicture, and the four state slots feed paintBox.
template <int I>
constexpr MemberInfo pictureProp(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Picture, prop<&C::picture<I>, &C::setPicture<I>>(), help);
}

// Value and _Value share one getter and setter, so the hidden default property reads and writes
// exactly what Value does. PictureGreyed has its own accessors and is hidden and bindable. The
// stock entries at the end take their behaviour from the platform's stock support.
constexpr MemberInfo kMembers[] = {
    flagProp<C::kDataStyleCaseSens>("DataStyleCaseSens", d::DataStyleCaseSens, "Stored with the form for the program's use."),
    frame::members::mousePointer(d::MousePointer),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold caption font (run time only)."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic caption font (run time only)."),
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the caption font (run time only)."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the caption font in points (run time only)."),
    Member::property("FontStrikethru", d::FontStrikethru, Type::Bool, prop<&C::fontStrikethru, &C::setFontStrikethru>(), "Struck-out caption font (run time only)."),
    Member::property("FontUnderline", d::FontUnderline, Type::Bool, prop<&C::fontUnderline, &C::setFontUnderline>(), "Underlined caption font (run time only)."),
    shortProp<C::kAlignment>("Alignment", d::Alignment, "Caption alignment.", &kAlignment),
    flagProp<C::kAutoSize>("AutoSize", d::AutoSize, "Take the background picture's size."),
    shortProp<C::kBevelSize>("BevelSize", d::BevelSize, "Width of the bevel in pixels."),
    shortProp<C::kBevelStyle>("BevelStyle", d::BevelStyle, "Look of the bevel.", &rt::vocab::kExtBevelStyle),
    shortProp<C::kBoxSize>("BoxSize", d::BoxSize, "Side of the 3-D box in pixels."),
    colorProp<C::kBorderColor>("BorderColor", d::BorderColor, "Border line, the box's inner line and the cross."),
    shortProp<C::kBorderStyle>("BorderStyle", d::BorderStyle, "Border line around the control.", &rt::vocab::kBorderStyle),
    colorProp<C::kFillColor>("FillColor", d::FillColor, "Face of the control; the box's interior while pressed."),
    shortProp<C::kFontStyle>("FontStyle", d::FontStyle, "Flat or 3-D caption.", &rt::vocab::kFontStyle),
    flagProp<C::kFontTransparent>("FontTransparent", d::FontTransparent, "Caption drawn without a background."),
    colorProp<C::kLightColor>("LightColor", d::LightColor, "Lit edges of the bevel, the box and 3-D text."),
    flagProp<C::kMultiline>("Multiline", d::Multiline, "Caption broken into lines."),
    colorProp<C::kShadowColor>("ShadowColor", d::ShadowColor, "Shaded edges of the bevel, the box and 3-D text; a grayed box's interior."),
    colorProp<C::kTextColor>("TextColor", d::TextColor, "Colour of the caption."),
    shortProp<C::kWallPaper>("WallPaper", d::WallPaper, "How the background picture covers the face.", &rt::vocab::kWallpaper),
    Member::property("BoxAlignment", d::BoxAlignment, Type::Short, prop<&C::boxAlignment, &C::setBoxAlignment>(), "Box at the left (0) or at the right (1).", &kBoxAlign),
    dataProp<C::kDataChecked>("DataChecked", d::DataChecked),
    dataProp<C::kDataUnchecked>("DataUnchecked", d::DataUnchecked),
    dataProp<C::kDataGrayed>("DataGrayed", d::DataGrayed),
    Member::property("DataStyle", d::DataStyle, Type::Short, prop<&C::dataStyle, &C::setDataStyle>(), "Stored with the form for the program's use.", &kDataStyle),
    flagProp<C::kCheckBox2d>("CheckBox2d", d::CheckBox2d, "The system's flat check-box images instead of the 3-D box."),
    pictureProp<C::kBackground>("Picture", d::Picture, "Background picture (wallpaper)."),
    pictureProp<C::kPicChecked>("PictureChecked", d::PictureChecked, "Box picture while checked."),
    pictureProp<C::kPicUnchecked>("PictureUnchecked", d::PictureUnchecked, "Box picture while unchecked."),
    pictureProp<C::kPicPressed>("PicturePressed", d::PicturePressed, "Box picture while the button is held down."),
    pictureProp<C::kPicGrayed>("PictureGrayed", d::PictureGrayed, "Box picture while grayed."),
    Member::property("PictureGreyed", d::PictureGreyed, Type::Picture, prop<&C::pictureGreyed, &C::setPictureGreyed>(),
                     "Another name of PictureGrayed (not readable at design time).", nullptr, MemberBindable | MemberHidden),
    frame::members::mouseIcon(d::MouseIcon),
    Member::property("Value", d::Value, Type::Short, prop<&C::value, &C::setValue>(), "0 unchecked, 1 checked, 2 grayed; fires Click.", &kValue),
    Member::property("_Value", d::DefaultValue, Type::Short, prop<&C::value, &C::setValue>(), "Value as the default property.",
                     nullptr, MemberBindable | MemberHidden | MemberDefault),
    stock::BackColor, stock::Caption, stock::Enabled, stock::Font, stock::ForeColor, stock::HWnd,
    stock::AboutBox,
};

// Only stock events: Click, which Value's help text says a change of value fires, plus the
// keyboard and mouse events.
constexpr MemberInfo kEvents[] = {
    stock::Click, stock::KeyDown, stock::KeyPress, stock::KeyUp, stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// Each ComboFromEnum field names a property that carries an enumeration in kMembers; all five here
// do. Caption and About use the standard dispids rather than the dispid namespace.
constexpr PageField kGeneralFields[] = {
    {"Alignment", d::Alignment, FieldKind::ComboFromEnum, {}},
    {"BoxAlignment", d::BoxAlignment, FieldKind::ComboFromEnum, {}},
    {"WallPaper", d::WallPaper, FieldKind::ComboFromEnum, {}},
    {"FontStyle", d::FontStyle, FieldKind::ComboFromEnum, {}},
    {"Value", d::Value, FieldKind::ComboFromEnum, {}},
    {"AutoSize", d::AutoSize, FieldKind::Check, {}},
    {"Multiline", d::Multiline, FieldKind::Check, {}},
    {"CheckBox2d", d::CheckBox2d, FieldKind::Check, {}},
    {"BoxSize", d::BoxSize, FieldKind::Edit, {}},
    {"Caption", DISPID_CAPTION, FieldKind::Edit, {}},
    {"About", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
// Second page, for the frame: the border and bevel styles that paintFrame hands to drawFrame3D,
// and the bevel width.
constexpr PageField kBevelFields[] = {
    {"BorderStyle", d::BorderStyle, FieldKind::ComboFromEnum, {}},
    {"BevelStyle", d::BevelStyle, FieldKind::ComboFromEnum, {}},
    {"BevelSize", d::BevelSize, FieldKind::Edit, {}},
};
// General comes first, then Bevel.
constexpr PageInfo kPages[] = {{"General", kGeneralFields}, {"Bevel", kBevelFields}};

// Ties the identity, the dispatch and event interfaces, the members, events, enumerations and
// pages into the one description of the class. The type library is shared by pointer with
// typeLib().
constexpr ClassInfo kClass{
    .name = "Kv3dCheck",
    .clsid = guid("{EB251CD4-B5F4-40E4-9870-B60B2E385E33}"),
    .progId = "Kv3dCheck.Kv3dCheckCtrl.1",
    .typeName = "Kv3dCheck Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvgchk",
    .dispatchIid = guid("{4175FDEA-CDA5-4005-85F6-F82B7FF32734}"),
    .eventsName = "_DKvgchkEvents",
    .eventsIid = guid("{E80A012C-61D7-4F2F-B438-021F1DF67C2E}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "Kv3dCheck control: a three-state 3-D check box",
};

} // namespace

// Both accessors return references to namespace-scope constants with static storage, so callers
// may keep them.
const plat::com::ClassInfo& CKv3dCheckCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvchk
