// The extender's identity, member table and property page.

#include "controls/extender/extender_ctrl.h"

#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace zbext {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CZbExtenderCtrl;

// Type library description: name, identifier, major version 1, minor version 0, and help text.
// typeLib() returns this object, and kClass.typeLib points at it.
constexpr TypeLibInfo kTypeLib{"ZBEXTLib", guid("{7C21E4A0-3B5F-4D18-9E62-1A0B5C7D3F21}"), 1, 0, "ZbExtender control library"};

// Each entry gives the constant's name, its value and the text shown for it.
constexpr EnumValue kAlignmentValues[] = {
    {"zbLeftAlignment", 0, "Left"}, {"zbRightAlignment", 1, "Right"}, {"zbCenterAlignment", 2, "Center"},
};
constexpr EnumInfo kAlignmentEnum{"ZbAlignmentConstants", kAlignmentValues};
constexpr EnumValue kVAlignmentValues[] = {
    {"kvVAlignTop", 0, "Top"}, {"kvVAlignBottom", 1, "Bottom"}, {"kvVAlignCenter", 2, "Center"},
};
constexpr EnumInfo kVAlignmentEnum{"VAlignmentConstants", kVAlignmentValues};
// The LinkStyle values 0 to 5 are the range that doPropExchange clamps to. In onTick, 1 follows an
// edit child of the target, 2 to 5 hit-test list items, and 2 and 4 also copy the item's text.
constexpr EnumValue kLinkStyleValues[] = {
    {"zbNoneLinkStyle", 0, "None"},          {"zbTextLinkStyle", 1, "Text"},
    {"zbListAutoLinkStyle", 2, "List Auto Link"}, {"zbListLinkStyle", 3, "List"},
    {"zbComboAutoLinkStyle", 4, "Combo Auto Link"}, {"zbComboLinkStyle", 5, "Combo"},
};
constexpr EnumInfo kLinkStyleEnum{"ZbLinkStyleConstants", kLinkStyleValues};
// Every enum the class publishes: the three defined here and four shared vocabulary enums from the
// runtime. Member entries below refer to these same objects.
constexpr const EnumInfo* kEnums[] = {&kAlignmentEnum,          &kVAlignmentEnum,        &kLinkStyleEnum,
                                      &rt::vocab::kZbBevelStyleInner, &rt::vocab::kZbBorderStyle, &rt::vocab::kZbFontStyle,
                                      &rt::vocab::kZbWallpaper};

// Builds a property entry whose accessors are CZbExtenderCtrl::plain and setPlain, instantiated
// for the field pointer M and the id Id. The getter reads the field directly. The setter stores
// the value, calls fitDesignSize and reports propertyChanged with the same Id, so the Id passed
// here must be the property's own DISPID.
template <class T, T C::*M, DISPID Id>
constexpr MemberInfo plain(std::string_view name, Type type, std::string_view help, const EnumInfo* e = nullptr)
{
    return Member::property(name, Id, type, prop<&C::plain<T, M, Id>, &C::setPlain<T, M, Id>>(), help, e);
}

// Stock members come first. The font shortcuts and Picture, Interval, ListIndex and LinkAutohWnd
// have hand-written accessors: Interval rejoins the scheduler, ListIndex rejects writes, and
// LinkAutohWnd checks the handle. Every other entry binds a public field through plain. TipVisible
// is only stored, and nothing in the tick reads it.
constexpr MemberInfo kMembers[] = {
    stock::Refresh, stock::AboutBox, stock::BackColor, stock::Enabled, stock::Caption, stock::ForeColor, stock::Font,
    stock::Appearance,
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the tip's font (run time only for reading)."),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold font (run time only for reading)."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Font size in points (run time only for reading)."),
    Member::property("FontStrike", d::FontStrike, Type::Bool, prop<&C::fontStrike, &C::setFontStrike>(), "Struck-out font (run time only for reading)."),
    Member::property("FontUnder", d::FontUnder, Type::Bool, prop<&C::fontUnder, &C::setFontUnder>(), "Underlined font (run time only for reading)."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic font (run time only for reading)."),
    plain<std::int16_t, &C::m_bevelStyle, d::BevelStyle>("BevelStyle", Type::Short, "Lowered or raised bevel.", &rt::vocab::kZbBevelStyleInner),
    plain<std::int16_t, &C::m_bevelSize, d::BevelSize>("BevelSize", Type::Short, "Bevel width in pixels."),
    plain<std::uint32_t, &C::m_borderColor, d::BorderColor>("BorderColor", Type::Color, "Border line."),
    plain<std::uint32_t, &C::m_fillColor, d::FillColor>("FillColor", Type::Color, "Tip background."),
    plain<std::uint32_t, &C::m_lightColor, d::LightColor>("LightColor", Type::Color, "Bevel light side."),
    plain<bool, &C::m_multiline, d::Multiline>("Multiline", Type::Bool, "The caption wraps at words."),
    plain<bool, &C::m_noPrefix, d::NoPrefix>("NoPrefix", Type::Bool, "An ampersand is shown as it is."),
    plain<std::uint32_t, &C::m_shadowColor, d::ShadowColor>("ShadowColor", Type::Color, "Bevel shadow side."),
    plain<std::uint32_t, &C::m_textColor, d::TextColor>("TextColor", Type::Color, "Caption text."),
    plain<std::int16_t, &C::m_vAlignment, d::VAlignment>("VAlignment", Type::Short, "Vertical placement of the caption.", &kVAlignmentEnum),
    plain<std::int16_t, &C::m_wallpaper, d::Wallpaper>("Wallpaper", Type::Short, "How the picture covers the face.", &rt::vocab::kZbWallpaper),
    plain<std::int16_t, &C::m_alignment, d::Alignment>("Alignment", Type::Short, "Horizontal placement of the caption.", &kAlignmentEnum),
    plain<std::int16_t, &C::m_fontStyle, d::FontStyle>("FontStyle", Type::Short, "Flat or 3-D caption.", &rt::vocab::kZbFontStyle),
    plain<bool, &C::m_autosize, d::Autosize>("Autosize", Type::Bool, "The tip takes the picture's size."),
    plain<bool, &C::m_autosizeToText, d::AutosizetoText>("AutosizetoText", Type::Bool, "The tip's width follows its caption."),
    plain<bool, &C::m_noCapture, d::NoCapture>("NoCapture", Type::Bool, "The tip never takes the mouse capture."),
    plain<std::int16_t, &C::m_linkStyle, d::LinkStyle>("LinkStyle", Type::Short, "What the tip follows on the linked window.", &kLinkStyleEnum),
    plain<std::int32_t, &C::m_delayTime, d::DelayTime>("DelayTime", Type::Long, "Milliseconds of rest before the tip shows."),
    plain<std::int32_t, &C::m_displayTime, d::DisplayTime>("DisplayTime", Type::Long, "Milliseconds the tip stays; 0 for as long as the mouse rests."),
    Member::property("Picture", d::Picture, Type::Picture, prop<&C::picture, &C::setPicture>(), "Wallpaper of the tip (not saved)."),
    plain<bool, &C::m_fontTransparent, d::FontTransparent>("FontTransparent", Type::Bool, "Caption drawn without a background."),
    Member::property("Interval", d::Interval, Type::Long, prop<&C::interval, &C::setInterval>(), "Milliseconds between two looks at the cursor."),
    plain<bool, &C::m_tipVisible, d::TipVisible>("TipVisible", Type::Bool, "Stored only."),
    Member::property("ListIndex", d::ListIndex, Type::Short, prop<&C::listIndex, &C::setListIndex>(), "The hovered list item (read only)."),
    Member::property("LinkAutohWnd", d::LinkAutohWnd, Type::Handle, prop<&C::linkAutohWnd, &C::setLinkAutohWnd>(), "Window the tip belongs to."),
    plain<std::int16_t, &C::m_offsetLeft, d::TipOffsetLeft>("TipOffsetLeft", Type::Short, "Tip offset from the anchor's left, in pixels."),
    plain<std::int16_t, &C::m_offsetTop, d::TipOffsetTop>("TipOffsetTop", Type::Short, "Tip offset from the anchor's top, in pixels."),
    plain<std::int16_t, &C::m_borderStyle, d::BorderStyle>("BorderStyle", Type::Short, "Border line around the tip.", &rt::vocab::kZbBorderStyle),
};

// The five parameters are by reference and come in the order showTip passes its pointers: caption
// name, window handle, make-visible flag, mouse x, mouse y. A handler that sets MakeVisible to 0
// refuses the tip until the cursor moves on.
constexpr ParamInfo kSetCaptionParams[] = {
    {"ControlName", Type::String, ParamByRef}, {"hWnd", Type::Long, ParamByRef}, {"MakeVisible", Type::Short, ParamByRef},
    {"MouseX", Type::Short, ParamByRef},      {"MouseY", Type::Short, ParamByRef},
};
// showTip fires SetCaption before it sizes and places the popup. hideTip fires HideTip only when a
// tip was showing or the popup was visible.
constexpr MemberInfo kEvents[] = {
    Member::event("SetCaption", d::SetCaption, kSetCaptionParams, "The tip is about to show; the handler may set Caption."),
    Member::event("HideTip", d::HideTip, {}, "A showing tip was hidden."),
};

// Fields of the General property page, each tied to a DISPID. ComboFromEnum fields list the values
// of the enum attached to that member in kMembers, and About is a button bound to the stock
// AboutBox member.
constexpr PageField kGeneralFields[] = {
    {"Caption", DISPID_CAPTION, FieldKind::Edit, {}},
    {"LinkStyle", d::LinkStyle, FieldKind::ComboFromEnum, {}},
    {"DelayTime", d::DelayTime, FieldKind::Edit, {}},
    {"DisplayTime", d::DisplayTime, FieldKind::Edit, {}},
    {"Interval", d::Interval, FieldKind::Edit, {}},
    {"BevelStyle", d::BevelStyle, FieldKind::ComboFromEnum, {}},
    {"BevelSize", d::BevelSize, FieldKind::Edit, {}},
    {"BorderStyle", d::BorderStyle, FieldKind::ComboFromEnum, {}},
    {"FontStyle", d::FontStyle, FieldKind::ComboFromEnum, {}},
    {"Alignment", d::Alignment, FieldKind::ComboFromEnum, {}},
    {"VAlignment", d::VAlignment, FieldKind::ComboFromEnum, {}},
    {"Wallpaper", d::Wallpaper, FieldKind::ComboFromEnum, {}},
    {"About", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
// The General page is the only property page the class declares.
constexpr PageInfo kPages[] = {{"General", kGeneralFields}};

// Class registration data: identity, dispatch and event interface names and identifiers, and the
// member, event, enum and page tables above.
constexpr ClassInfo kClass{
    .name = "ZbExtender",
    .clsid = guid("{7C21E4A3-3B5F-4D18-9E62-1A0B5C7D3F21}"),
    .progId = "ZBEXT.ZbExtCtrl.1",
    .typeName = "ZbExtender Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DZbExt",
    .dispatchIid = guid("{7C21E4A1-3B5F-4D18-9E62-1A0B5C7D3F21}"),
    .eventsName = "_DZbExtEvents",
    .eventsIid = guid("{7C21E4A2-3B5F-4D18-9E62-1A0B5C7D3F21}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 0,
    .control = true,
    .pages = kPages,
    .help = "ZbExtender control: a tooltip for another window of the form",
};

} // namespace

// Returns the static class description that classInfo() also returns for each control.
const plat::com::ClassInfo& CZbExtenderCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace zbext
