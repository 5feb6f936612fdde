// The key state control's identity, enumerations, member table and pages.

#include "controls/keystate/keystate_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace kvkey {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvKeyCtrl;

// The type library record, with version 1.0. kClass points at it, and typeLib() below returns it
// to the module server.
constexpr TypeLibInfo kTypeLib{"KvgkeyLib", guid("{AC83EDA3-D14A-101B-AD03-00AA00575482}"), 1, 0, "Kv3dKeyStat control library"};

// paintItem turns Alignment 1 into DT_RIGHT and 2 into DT_CENTER. Value 0 adds no flag, so the
// caption keeps the default left placement.
constexpr EnumValue kAlignmentValues[] = {{"kvAlignmentLeft", 0, "Left"}, {"kvAlignmentRight", 1, "Right"}, {"kvAlignmentCenter", 2, "Center"}};
constexpr EnumInfo kAlignment{"AlignmentConstants", kAlignmentValues};
// These four values are what the KeyStyle member offers. Its help says choosing a key also sets
// both captions.
constexpr EnumValue kKeyStyleValues[] = {{"kvKeyStyleCapsLock", 0, "Caps Lock"},
                                         {"kvKeyStyleNumLock", 1, "Num Lock"},
                                         {"kvKeyStyleInsertState", 2, "Insert"},
                                         {"kvKeyStyleScrollLock", 3, "Scroll Lock"}};
constexpr EnumInfo kKeyStyle{"KeyStyleConstants", kKeyStyleValues};

// Every enumeration the class publishes, local and shared. Each property below that names an enum
// also needs it listed here.
constexpr const EnumInfo* kEnums[] = {&kAlignment, &rt::vocab::kBorderStyle, &rt::vocab::kFontStyle, &rt::vocab::kWallpaper,
                                      &rt::vocab::kExtBevelStyle, &kKeyStyle, &frame::kMousePointer};

template <int I>
constexpr MemberInfo shortProp(std::string_view name, DISPID id, std::string_view help, const EnumInfo* e = nullptr)
{
    return Member::property(name, id, Type::Short, prop<&C::shortValue<I>, &C::setShortValue<I>>(), help, e);
}
// Like shortProp, but for a Bool bound to flag<I>/setFlag<I>, with no enumeration.
template <int I>
constexpr MemberInfo flagProp(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Bool, prop<&C::flag<I>, &C::setFlag<I>>(), help);
}
template <int I>
constexpr MemberInfo colorProp(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Color, prop<&C::color<I>, &C::setColor<I>>(), help);
}
template <int I>
constexpr MemberInfo pictureProp(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Picture, prop<&C::picture<I>, &C::setPicture<I>>(), help);
}

// The dispatch interface: each entry pairs a name and a dispid with its getter and setter. The
// Font* entries are single font attributes marked run time only. Value and Interval reach the key
// itself rather than the drawing. The shared stock members close the table.
constexpr MemberInfo kMembers[] = {
    frame::members::mousePointer(d::MousePointer),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold caption font (run time only)."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic caption font (run time only)."),
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the caption font (run time only)."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the caption font in points (run time only)."),
    Member::property("FontStrikethru", d::FontStrikethru, Type::Bool, prop<&C::fontStrikethru, &C::setFontStrikethru>(), "Struck-out caption font (run time only)."),
    Member::property("FontUnderline", d::FontUnderline, Type::Bool, prop<&C::fontUnderline, &C::setFontUnderline>(), "Underlined caption font (run time only)."),
    shortProp<C::kAlignment>("Alignment", d::Alignment, "Caption alignment.", &kAlignment),
    flagProp<C::kAutoSize>("AutoSize", d::AutoSize, "Take the bitmap picture's size."),
    shortProp<C::kBevelSize>("BevelSize", d::BevelSize, "Width of the bevel in pixels."),
    colorProp<C::kBorderColor>("BorderColor", d::BorderColor, "Border line."),
    shortProp<C::kBorderStyle>("BorderStyle", d::BorderStyle, "Border line around the button.", &rt::vocab::kBorderStyle),
    colorProp<C::kFillColor>("FillColor", d::FillColor, "Face of the button."),
    shortProp<C::kFontStyle>("FontStyle", d::FontStyle, "Flat or 3-D caption.", &rt::vocab::kFontStyle),
    flagProp<C::kFontTransparent>("FontTransparent", d::FontTransparent, "Caption drawn without a background."),
    colorProp<C::kLightColor>("LightColor", d::LightColor, "Lit edges of the bevel and 3-D text."),
    flagProp<C::kMultiline>("Multiline", d::Multiline, "Caption broken into lines."),
    pictureProp<C::kPictureDown>("PictureDown", d::PictureDown, "Picture while Value is True."),
    pictureProp<C::kPictureUp>("PictureUp", d::PictureUp, "Picture otherwise and while pressed."),
    colorProp<C::kShadowColor>("ShadowColor", d::ShadowColor, "Shaded edges of the bevel and 3-D text."),
    colorProp<C::kTextColor>("TextColor", d::TextColor, "Colour of the caption."),
    shortProp<C::kWallPaper>("WallPaper", d::WallPaper, "How the picture covers the face.", &rt::vocab::kWallpaper),
    Member::property("Value", d::Value, Type::Bool, prop<&C::value, &C::setValue>(), "True while the key's toggle is on; setting it sets the key."),
    shortProp<C::kBevelStyle>("BevelStyle", d::BevelStyle, "Look of the bevel.", &rt::vocab::kExtBevelStyle),
    Member::property("Interval", d::Interval, Type::Long, prop<&C::interval, &C::setInterval>(),
                     "Period of the process's key timer in ms; 0 leaves it as it is. Keys are read at most once a second."),
    Member::property("KeyStyle", d::KeyStyle, Type::Short, prop<&C::keyStyle, &C::setKeyStyle>(), "The key watched; sets both captions.", &kKeyStyle),
    Member::property("CaptionOn", d::CaptionOn, Type::String, prop<&C::captionOn, &C::setCaptionOn>(), "Caption while Value is True."),
    Member::property("CaptionOff", d::CaptionOff, Type::String, prop<&C::captionOff, &C::setCaptionOff>(), "Caption while Value is False."),
    frame::members::mouseIcon(d::MouseIcon),
    stock::BackColor, stock::Enabled, stock::Font, stock::ForeColor, stock::HWnd, stock::Appearance, stock::Refresh, stock::AboutBox,
};

// The event interface: one custom Change event with no parameters, then the stock click and key
// events.
constexpr MemberInfo kEvents[] = {
    Member::event("Change", d::Change, {}, "Value changed (after Click)."),
    stock::Click, stock::KeyDown, stock::KeyPress, stock::KeyUp,
};

// Fields of the first property page. Each field refers to its property by dispid, so a field whose
// dispid has no entry in kMembers would show nothing. Every ComboFromEnum field here names a
// member that carries an enumeration, and Check fields name Bool members.
constexpr PageField kGeneralFields[] = {
    {"CaptionOff", d::CaptionOff, FieldKind::Edit, {}},
    {"Alignment", d::Alignment, FieldKind::ComboFromEnum, {}},
    {"AutoSize", d::AutoSize, FieldKind::Check, {}},
    {"CaptionOn", d::CaptionOn, FieldKind::Edit, {}},
    {"FontTransparent", d::FontTransparent, FieldKind::Check, {}},
    {"KeyStyle", d::KeyStyle, FieldKind::ComboFromEnum, {}},
    {"Multiline", d::Multiline, FieldKind::Check, {}},
    {"WallPaper", d::WallPaper, FieldKind::ComboFromEnum, {}},
    {"Interval", d::Interval, FieldKind::Edit, {}},
    {"FontStyle", d::FontStyle, FieldKind::ComboFromEnum, {}},
    {"Value", d::Value, FieldKind::Check, {}},
};
// Fields of the second page: bevel width and the two style lists, each combo again drawing its
// items from the member's enumeration.
constexpr PageField kBevelFields[] = {
    {"BevelSize", d::BevelSize, FieldKind::Edit, {}},
    {"BevelStyle", d::BevelStyle, FieldKind::ComboFromEnum, {}},
    {"BorderStyle", d::BorderStyle, FieldKind::ComboFromEnum, {}},
};
// Each page has a caption, its fields, and an identifier string under which the page is published.
constexpr PageInfo kPages[] = {
    {"General", kGeneralFields, "KVGKEY.KvgkeyPropPage.1"},
    {"Bevels and Borders", kBevelFields, "Kvgkey32.CKvgkeyPropPage2"},
};

// The class description that ties the type library, the dispatch and event interfaces, the
// enumerations and the pages together under one class id and prog id. miscStatus is passed through
// as it stands.
constexpr ClassInfo kClass{
    .name = "Kv3dKeyStat",
    .clsid = guid("{AC83EDA0-D14A-101B-AD03-00AA00575482}"),
    .progId = "KVGKEY.KvgkeyCtrl.1",
    .typeName = "Kv3dKeyStat Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvgkey",
    .dispatchIid = guid("{AC83EDA1-D14A-101B-AD03-00AA00575482}"),
    .eventsName = "_DKvgkeyEvents",
    .eventsIid = guid("{AC83EDA2-D14A-101B-AD03-00AA00575482}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "Kv3dKeyStat control: shows and switches Caps Lock, Num Lock, Insert or Scroll Lock",
};

} // namespace

// Returns the same static record on every call; it lives for the whole program.
const plat::com::ClassInfo& CKvKeyCtrl::classInfoOf() { return kClass; }
// This is the type library the module server is built with in keystate_module.cpp.
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvkey
