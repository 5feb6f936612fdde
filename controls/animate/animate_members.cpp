// The animate control's identity, member table and property pages.

#include "controls/animate/animate_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace kvanimate {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvAnimatCtrl;
using B = panel::CPanelCtrlBase;
using panel::Kind;
using panel::Side;

constexpr TypeLibInfo kTypeLib{"Kvan200Lib", guid("{3A61C0F0-5B2D-4E7A-8C14-6F0D2B9E7A10}"), 1, 0, "KvAnimat control library"};

// Alignment's values for the caption. setDefaults starts a new control at 2, which this table
// shows as Center, although a load that finds no stored Alignment falls back to 0.
constexpr EnumValue kAlignValues[] = {{"_AlignToLeft", 0, "Left"}, {"_AlignToRight", 1, "Right"}, {"_AlignToCenter", 2, "Center"}};
constexpr EnumInfo kAlignEnum{"AlignConstants", kAlignValues};
// ColorDepth allows only 0 and 1, the same range that setColorDepth checks and that the load
// clamps to.
constexpr EnumValue kColorDepthValues[] = {{"_16Color", 0, "Mono or 16 color"}, {"_256Color", 1, "256 color"}};
constexpr EnumInfo kColorDepthEnum{"ColorDepthConstants", kColorDepthValues};
// Play is 1 for playing. onTick advances frames only when Play equals exactly 1. Any other value
// leaves the tick doing nothing except keeping Value inside Min..Max.
constexpr EnumValue kPlayValues[] = {{"_Stop", 0, "Stop"}, {"_Start", 1, "Start"}};
constexpr EnumInfo kPlayEnum{"PlayConstants", kPlayValues};
// backward() is true only for 1. setPlayDirection then moves Value to Max, and any other value
// moves it to Min. For example, with Min 2 and Max 7, choosing backwards puts Value at 7, and the
// next tick shows frame 6.
constexpr EnumValue kPlayDirectionValues[] = {{"_Forward", 0, "Forwards, Min to Max"}, {"_Backward", 1, "Backwards, Max to Min"}};
constexpr EnumInfo kPlayDirectionEnum{"PlayDirectionConstants", kPlayDirectionValues};
// Carried by the type library though no property of this control uses them.
constexpr EnumValue kBevelStyleValues[] = {
    {"kvBevelStyleLowered", 0, "Lowered"},          {"kvBevelStyleRaised", 1, "Raised"},
    {"kvBevelStyleChisled", 2, "Chiseled"},         {"kvBevelStyleShadowedRight", 3, "Shadowed right"},
    {"kvBevelStyleShadowedLeft", 4, "Shadowed left"},
};
constexpr EnumInfo kBevelStyleEnum{"BevelStyleConstants", kBevelStyleValues};
constexpr EnumValue kBorderStyleValues[] = {
    {"kvBorderStyleNone", 0, "No Border"},
    {"kvBorderSingleLine", 1, "Single Line"},
    {"kvBorderRoundedCorners", 2, "Single Line with Rounded Corners"},
};
constexpr EnumInfo kBorderStyleEnum{"BorderStyleConstants", kBorderStyleValues};
// These are the enums the type library publishes. Two of them are shared vocabularies from the
// runtime and frame code, and the two bevel and border enums are included even though no property
// here refers to them.
constexpr const EnumInfo* kEnums[] = {&kAlignEnum,      &kColorDepthEnum,  &kPlayEnum,            &kPlayDirectionEnum,
                                      &kBevelStyleEnum, &kBorderStyleEnum, &rt::vocab::kFontStyle, &frame::kMousePointer};

// This is the one Short parameter of the indexed Picture property. It reaches picture and
// setPicture as the index, which they accept from 0 through Pictures inclusive. With Pictures 10,
// indices 0 to 10 are valid, which is why the frame table holds Pictures + 1 slots.
constexpr ParamInfo kFrameIndex[] = {{"Index", Type::Short}};

// Binds one inset property to the base class's inset getter and setter, instantiated for a single
// Kind and Side, so all eight inset entries share one template. insetDispid builds its id as
// PictureTop or CaptionTop plus the Side's integer value. The id passed here must equal that sum
// for the same Kind and Side.
template <Kind K, Side S>
constexpr MemberInfo inset(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Short, prop<&B::inset<K, S>, &B::setInset<K, S>>(), help);
}
// Binds one colour property to the base's colour accessors for a single PanelColor. colorDispid
// maps the same PanelColor through its own six-entry table, so the two mappings must name the same
// dispid.
template <panel::PanelColor P>
constexpr MemberInfo color(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Color, prop<&B::color<P>, &B::setColor<P>>(), help);
}

// This is the dispatch member table. Picture is the only indexed member, and its flags are
// MemberNone. "_Value" uses the default id 0 and the same value and setValue pair as Value. Reads
// and writes through the default member therefore get the same range checks and posted Change as
// Value. The stock members come last, after the control's own.
constexpr MemberInfo kMembers[] = {
    Member::indexed("Picture", d::Picture, Type::Picture, kFrameIndex, prop<&C::picture, &C::setPicture>(),
                    "Frame Index, 0 to Pictures (run time only).", MemberNone),
    Member::property("AutoRepeat", d::AutoRepeat, Type::Bool, prop<&C::autoRepeat, &C::setAutoRepeat>(), "Play on from the start after the end."),
    Member::property("Play", d::Play, Type::Short, prop<&C::play, &C::setPlay>(), "1 plays, 0 stops.", &kPlayEnum),
    Member::property("PlayDirection", d::PlayDirection, Type::Short, prop<&C::playDirection, &C::setPlayDirection>(),
                     "Forwards (Min to Max) or backwards; moves Value to the start.", &kPlayDirectionEnum),
    frame::members::mousePointer(d::MousePointer),
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the font (run time only)."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the font in points (run time only)."),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold font (run time only)."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic font (run time only)."),
    Member::property("FontStrikethru", d::FontStrikethru, Type::Bool, prop<&C::fontStrikethru, &C::setFontStrikethru>(), "Struck-out font (run time only)."),
    Member::property("FontUnderline", d::FontUnderline, Type::Bool, prop<&C::fontUnderline, &C::setFontUnderline>(), "Underlined font (run time only)."),
    Member::property("PictureUp", d::PictureUp, Type::Picture, prop<&C::pictureUp, &C::setPictureUp>(), "Stored with the control (design time only)."),
    Member::property("Autosize", d::Autosize, Type::Bool, prop<&C::autosize, &C::setAutosize>(), "The control takes the size of its frames."),
    Member::property("Alignment", d::Alignment, Type::Short, prop<&C::alignment, &C::setAlignment>(), "Caption alignment.", &kAlignEnum),
    Member::property("MultiLine", d::MultiLine, Type::Bool, prop<&C::multiLine, &C::setMultiLine>(), "Caption word-wrapped instead of single-line."),
    Member::property("Value", d::Value, Type::Short, prop<&C::value, &C::setValue>(), "The frame shown."),
    inset<panel::kPictureRect, panel::kTop>("PictureTop", d::PictureTop, "Frame inset from the top, in twips."),
    inset<panel::kPictureRect, panel::kLeft>("PictureLeft", d::PictureLeft, "Frame inset from the left, in twips."),
    inset<panel::kPictureRect, panel::kRight>("PictureRight", d::PictureRight, "Frame inset from the right, in twips."),
    inset<panel::kPictureRect, panel::kBottom>("PictureBottom", d::PictureBottom, "Frame inset from the bottom, in twips."),
    inset<panel::kCaptionRect, panel::kTop>("CaptionTop", d::CaptionTop, "Caption inset from the top, in twips."),
    inset<panel::kCaptionRect, panel::kLeft>("CaptionLeft", d::CaptionLeft, "Caption inset from the left, in twips."),
    inset<panel::kCaptionRect, panel::kRight>("CaptionRight", d::CaptionRight, "Caption inset from the right, in twips."),
    inset<panel::kCaptionRect, panel::kBottom>("CaptionBottom", d::CaptionBottom, "Caption inset from the bottom, in twips."),
    color<panel::kBorderColor>("BorderColor", d::BorderColor, "Outer line."),
    color<panel::kLightColor>("LightColor", d::LightColor, "Bevel light side."),
    color<panel::kOuterFillColor>("OuterFillColor", d::OuterFillColor, "Panel background."),
    color<panel::kShadowColor>("ShadowColor", d::ShadowColor, "Bevel shadow side."),
    Member::property("Style", d::Style, Type::Short, prop<&C::style, &C::setStyle>(), "Stored with the control (design time only)."),
    color<panel::kTextColor>("TextColor", d::TextColor, "Caption text."),
    color<panel::kTextFillColor>("TextFillColor", d::TextFillColor, "Caption background."),
    Member::property("Pictures", d::Pictures, Type::Short, prop<&C::pictures, &C::setPictures>(), "Number of frames, 1 to 5000."),
    Member::property("Interval", d::Interval, Type::Long, prop<&C::interval, &C::setInterval>(), "Milliseconds per frame."),
    Member::property("Min", d::Min, Type::Short, prop<&C::min, &C::setMin>(), "First frame of the playing range."),
    Member::property("Max", d::Max, Type::Short, prop<&C::max, &C::setMax>(), "Last frame of the playing range."),
    Member::property("WindowState", d::WindowState, Type::Short, prop<&C::windowState, &C::setWindowState>(), "Stored with the control (design time only)."),
    Member::property("ColorDepth", d::ColorDepth, Type::Short, prop<&C::colorDepth, &C::setColorDepth>(), "Stored with the control.", &kColorDepthEnum),
    Member::property("FontStyle", d::FontStyle, Type::Short, prop<&B::fontStyle, &B::setFontStyle>(), "Flat or 3-D caption.", &rt::vocab::kFontStyle),
    Member::property("FontTransparent", d::FontTransparent, Type::Bool, prop<&B::fontTransparent, &B::setFontTransparent>(), "Caption drawn without a background."),
    frame::members::mouseIcon(d::MouseIcon),
    Member::property("_Value", d::DefaultValue, Type::Short, prop<&C::value, &C::setValue>(), "The frame shown.", nullptr,
                     MemberBindable | MemberDefault | MemberHidden),
    stock::BackColor, stock::Enabled, stock::Caption, stock::Font, stock::ForeColor, stock::HWnd, stock::Appearance,
    stock::Refresh, stock::AboutBox,
};

// Change and PlayEnd carry the ids that windowProc fires when kChangeMessage and kPlayEndMessage
// arrive. Their numbers 1 and 2 also appear among the property ids, but they belong to the
// separate event interface named in kClass.
constexpr MemberInfo kEvents[] = {
    Member::event("Change", d::Change, {}, "A frame holding a picture is shown (posted: fires from the message loop)."),
    Member::event("PlayEnd", d::PlayEnd, {}, "Playing ran past the end of the range (posted likewise)."),
    stock::Click, stock::KeyDown, stock::KeyPress, stock::KeyUp, stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// This is the General page. Properties that carry an enum appear as combo boxes filled from that
// enum. The four caption insets are plain edits grouped under the label "Caption". About is a
// button bound to the stock AboutBox id.
constexpr PageField kGeneralFields[] = {
    {"ColorDepth", d::ColorDepth, FieldKind::ComboFromEnum, {}},
    {"FontStyle", d::FontStyle, FieldKind::ComboFromEnum, {}},
    {"Alignment", d::Alignment, FieldKind::ComboFromEnum, {}},
    {"MultiLine", d::MultiLine, FieldKind::Check, {}},
    {"Top", d::CaptionTop, FieldKind::Edit, "Caption"},
    {"Left", d::CaptionLeft, FieldKind::Edit, "Caption"},
    {"Right", d::CaptionRight, FieldKind::Edit, "Caption"},
    {"Bottom", d::CaptionBottom, FieldKind::Edit, "Caption"},
    {"About", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
// This is the Play page: playing, range and frame-count fields, plus the four picture insets
// grouped under "Picture". Each field names the dispid of the property it edits, so the page reads
// and writes through the same setters and range checks as the dispatch interface.
constexpr PageField kPlayFields[] = {
    {"Play", d::Play, FieldKind::ComboFromEnum, {}},
    {"PlayDirection", d::PlayDirection, FieldKind::ComboFromEnum, {}},
    {"Pictures", d::Pictures, FieldKind::Edit, {}},
    {"Value", d::Value, FieldKind::Edit, {}},
    {"Interval", d::Interval, FieldKind::Edit, {}},
    {"AutoRepeat", d::AutoRepeat, FieldKind::Check, {}},
    {"Top", d::PictureTop, FieldKind::Edit, "Picture"},
    {"Left", d::PictureLeft, FieldKind::Edit, "Picture"},
    {"Right", d::PictureRight, FieldKind::Edit, "Picture"},
    {"Bottom", d::PictureBottom, FieldKind::Edit, "Picture"},
    {"Min", d::Min, FieldKind::Edit, {}},
    {"Max", d::Max, FieldKind::Edit, {}},
};
// There are two property pages, shown under the names General and Play, and each holds one of the
// field arrays above.
constexpr PageInfo kPages[] = {{"General", kGeneralFields}, {"Play", kPlayFields}};

// This ties the member, event, enum and page tables together with the library and the interface
// identities. classInfoOf returns this description, and the classInfo override of every control
// instance forwards to it.
constexpr ClassInfo kClass{
    .name = "KvAnimat",
    .clsid = guid("{3A61C0F3-5B2D-4E7A-8C14-6F0D2B9E7A10}"),
    .progId = "KvAnimat.KvAnimateCtrl.1",
    .typeName = "KvAnimat Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvAnimate",
    .dispatchIid = guid("{3A61C0F1-5B2D-4E7A-8C14-6F0D2B9E7A10}"),
    .eventsName = "_DKvAnimateEvents",
    .eventsIid = guid("{3A61C0F2-5B2D-4E7A-8C14-6F0D2B9E7A10}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "KvAnimat control: plays a sequence of pictures",
};

} // namespace

// This returns a reference to the one constexpr description in this file, so no per-instance copy
// is made.
const plat::com::ClassInfo& CKvAnimatCtrl::classInfoOf() { return kClass; }
// This returns the same library record that kClass points to, so the class and the library always
// report one identity.
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvanimate
