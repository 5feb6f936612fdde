// The marquee's identity, member table and property pages.

#include "controls/marquee/marquee_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace kvmarquee {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvMarqueCtrl;
using B = panel::CPanelCtrlBase;
using panel::Kind;
using panel::Side;

// The type library identity that typeLib() returns and the module server registers, at version
// 1.0.
constexpr TypeLibInfo kTypeLib{"Kvmq200Lib", guid("{3A61C0E0-5B2D-4E7A-8C14-6F0D2B9E7A10}"), 1, 0, "KvMarque control library"};

// These are the values setStyle and the Style combo on the General page offer. onTick repaints for
// styles 0 to 2 only.
constexpr EnumValue kStyleValues[] = {
    {"_MCapCPic", 0, "Moving caption, cycle Pic 1-3"},
    {"_MCapSPic", 1, "Moving caption, static Pic 1"},
    {"_SCapCPic", 2, "Static caption, cycle Pic 1-3"},
    {"_SCapSPic", 3, "Static caption, static Pic 1"},
};
constexpr EnumInfo kStyleEnum{"StyleConstants", kStyleValues};
// These match the range setDirection accepts and the range a load clamps to.
constexpr EnumValue kDirectionValues[] = {
    {"kvDirectionForwards", 0, "Forwards"},
    {"kvDirectionBackwards", 1, "Backwards"},
};
constexpr EnumInfo kDirectionEnum{"DirectionConstants", kDirectionValues};
// These are the enumerations the library publishes: the marquee's two, plus the shared font style
// and mouse pointer sets used by FontStyle and MousePointer.
constexpr const EnumInfo* kEnums[] = {&kStyleEnum, &kDirectionEnum, &rt::vocab::kFontStyle, &frame::kMousePointer};

// Binds the panel's inset getter and setter for one rectangle and side at compile time, so each of
// the eight inset properties is a Short with its own dispid.
template <Kind K, Side S>
constexpr MemberInfo inset(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Short, prop<&B::inset<K, S>, &B::setInset<K, S>>(), help);
}
// Binds one panel color to a Color-typed property, the same way the inset helper does.
template <panel::PanelColor P>
constexpr MemberInfo color(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Color, prop<&B::color<P>, &B::setColor<P>>(), help);
}
template <int I>
constexpr MemberInfo picture(std::string_view name, DISPID id)
{
    return Member::property(name, id, Type::Picture, prop<&C::picture<I>, &C::setPicture<I>>(), "One of the three pictures (bitmaps only).");
}

// Each entry pairs a name and dispid from the header with a getter and setter. "_Caption" takes
// dispid 0, the COM default member, so using the object alone reads or writes the caption. It is
// also bindable and hidden, alongside the stock Caption.
constexpr MemberInfo kMembers[] = {
    frame::members::mousePointer(d::MousePointer),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the font in points (run time only)."),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold font (run time only)."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic font (run time only)."),
    Member::property("FontStrikethru", d::FontStrikethru, Type::Bool, prop<&C::fontStrikethru, &C::setFontStrikethru>(), "Struck-out font (run time only)."),
    Member::property("FontUnderline", d::FontUnderline, Type::Bool, prop<&C::fontUnderline, &C::setFontUnderline>(), "Underlined font (run time only)."),
    Member::property("Autosize", d::Autosize, Type::Bool, prop<&C::autosize, &C::setAutosize>(), "The picture is drawn at its natural size."),
    Member::property("FontTransparent", d::FontTransparent, Type::Bool, prop<&B::fontTransparent, &B::setFontTransparent>(), "Caption drawn without a background."),
    inset<panel::kPictureRect, panel::kTop>("PictureTop", d::PictureTop, "Picture inset from the top, in twips."),
    inset<panel::kPictureRect, panel::kLeft>("PictureLeft", d::PictureLeft, "Picture inset from the left, in twips."),
    inset<panel::kPictureRect, panel::kRight>("PictureRight", d::PictureRight, "Picture inset from the right, in twips."),
    inset<panel::kPictureRect, panel::kBottom>("PictureBottom", d::PictureBottom, "Picture inset from the bottom, in twips."),
    inset<panel::kCaptionRect, panel::kTop>("CaptionTop", d::CaptionTop, "Caption inset from the top, in twips."),
    inset<panel::kCaptionRect, panel::kLeft>("CaptionLeft", d::CaptionLeft, "Caption inset from the left, in twips."),
    inset<panel::kCaptionRect, panel::kRight>("CaptionRight", d::CaptionRight, "Caption inset from the right, in twips."),
    inset<panel::kCaptionRect, panel::kBottom>("CaptionBottom", d::CaptionBottom, "Caption inset from the bottom, in twips."),
    color<panel::kBorderColor>("BorderColor", d::BorderColor, "Outer line."),
    color<panel::kLightColor>("LightColor", d::LightColor, "Bevel light side."),
    color<panel::kOuterFillColor>("OuterFillColor", d::OuterFillColor, "Panel background."),
    color<panel::kShadowColor>("ShadowColor", d::ShadowColor, "Bevel shadow side."),
    Member::property("Style", d::Style, Type::Short, prop<&C::style, &C::setStyle>(), "Moving or static caption, cycling or static picture.", &kStyleEnum),
    color<panel::kTextColor>("TextColor", d::TextColor, "Caption text."),
    color<panel::kTextFillColor>("TextFillColor", d::TextFillColor, "Caption background."),
    Member::property("Interval", d::Interval, Type::Long, prop<&C::interval, &C::setInterval>(), "Milliseconds per tick; 0 or less stops the marquee."),
    picture<0>("Picture1", d::Picture1),
    picture<1>("Picture2", d::Picture2),
    picture<2>("Picture3", d::Picture3),
    Member::property("FontStyle", d::FontStyle, Type::Short, prop<&B::fontStyle, &B::setFontStyle>(), "Flat or 3-D caption.", &rt::vocab::kFontStyle),
    Member::property("Direction", d::Direction, Type::Short, prop<&C::direction, &C::setDirection>(), "Forwards moves the caption left, backwards right.", &kDirectionEnum),
    frame::members::mouseIcon(d::MouseIcon),
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the font (run time only)."),
    Member::property("_Caption", d::Caption, Type::String, prop<&ControlBase::text, &ControlBase::setText>(), "The caption.", nullptr,
                     MemberBindable | MemberDefault | MemberHidden),
    stock::BackColor, stock::Enabled, stock::Caption, stock::Font, stock::ForeColor, stock::HWnd, stock::Appearance,
    stock::Refresh, stock::AboutBox,
};

// Only stock events are listed; the marquee declares none of its own.
constexpr MemberInfo kEvents[] = {
    stock::Click, stock::KeyDown, stock::KeyPress, stock::KeyUp, stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// The combo fields fill from the enum attached to the member of the same dispid. The About button
// invokes the stock AboutBox member.
constexpr PageField kGeneralFields[] = {
    {"FontStyle", d::FontStyle, FieldKind::ComboFromEnum, {}},
    {"Style", d::Style, FieldKind::ComboFromEnum, {}},
    {"Interval", d::Interval, FieldKind::Edit, {}},
    {"About", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
// Two groups of four fields. The labels repeat, so the group name and dispid tell the picture
// insets apart from the caption insets.
constexpr PageField kMarqueFields[] = {
    {"Top", d::PictureTop, FieldKind::Edit, "Picture"},
    {"Left", d::PictureLeft, FieldKind::Edit, "Picture"},
    {"Right", d::PictureRight, FieldKind::Edit, "Picture"},
    {"Bottom", d::PictureBottom, FieldKind::Edit, "Picture"},
    {"Top", d::CaptionTop, FieldKind::Edit, "Caption"},
    {"Left", d::CaptionLeft, FieldKind::Edit, "Caption"},
    {"Right", d::CaptionRight, FieldKind::Edit, "Caption"},
    {"Bottom", d::CaptionBottom, FieldKind::Edit, "Caption"},
};
// Two pages: the General page and the Marque page.
constexpr PageInfo kPages[] = {{"General", kGeneralFields}, {"Marque", kMarqueFields}};

// Ties the member, event, enum and page tables to the class's identity. classInfoOf hands this
// out, and the module server registers the class through it.
constexpr ClassInfo kClass{
    .name = "KvMarque",
    .clsid = guid("{3A61C0E3-5B2D-4E7A-8C14-6F0D2B9E7A10}"),
    .progId = "KVMQ200.KvMarqueeCtrl.1",
    .typeName = "KvMarque Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvMarquee",
    .dispatchIid = guid("{3A61C0E1-5B2D-4E7A-8C14-6F0D2B9E7A10}"),
    .eventsName = "_DKvMarqueeEvents",
    .eventsIid = guid("{3A61C0E2-5B2D-4E7A-8C14-6F0D2B9E7A10}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "KvMarque control: a caption scrolling over cycling pictures",
};

} // namespace

// Both return the constant tables above, so every caller sees the same instances.
const plat::com::ClassInfo& CKvMarqueCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvmarquee
