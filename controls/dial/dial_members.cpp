// The dial's identity, enumerations, member table, events and property pages.

#include "controls/dial/dial_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace kvdial {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvDialCtrl;

// The type library record, shared by reference: kClass points at it through .typeLib and typeLib()
// hands it out, so both name the same library.
constexpr TypeLibInfo kTypeLib{"KvdialLib", guid("{3B6E1A40-9C2D-4E71-8F05-6D4A2C9B7E10}"), 1, 0, "KvDial control library"};

// Each entry pairs a published constant name with the stored number and the text a property page
// shows; the numbers are what the IndicatorStyle member holds, so the default m_indicatorStyle of
// 1 reads as "Circle".
constexpr EnumValue kIndicatorStyleValues[] = {
    {"kvIndicatorLine", 0, "Line"}, {"kvIndicatorCircle", 1, "Circle"}, {"kvIndicatorTriangle", 2, "Triangle"}};
// Bound to the IndicatorStyle member entry below and listed in kEnums, so hosts offer these names
// instead of bare numbers.
constexpr EnumInfo kIndicatorStyle{"enumIndicatorStyle", kIndicatorStyleValues};
// Only 0 and 1 are named; the default m_dialBorderStyle of 0 means a new dial draws its disc
// without an outline.
constexpr EnumValue kDialBorderStyleValues[] = {{"kvBorderNone", 0, "None"}, {"kvBorderLine", 1, "Single Line"}};
constexpr EnumInfo kDialBorderStyle{"enumDialBorderStyle", kDialBorderStyleValues};
// The clockwise case is the one mirrored() turns around: on a 0 to 100 range a value of 30 is
// drawn at the angle that 70 takes counter-clockwise, because max + min - v = 100 + 0 - 30.
constexpr EnumValue kDirectionValues[] = {{"kvCounterClockwise", 0, "Counter-Clockwise"}, {"kvClockwise", 1, "Clockwise"}};
constexpr EnumInfo kDirection{"enumDirection", kDirectionValues};
// Horizontal placement; the member help ties it to a picture drawn in the BitBlt wallpaper mode.
constexpr EnumValue kPicAlignmentValues[] = {
    {"kvPicAlignmentLeft", 0, "Left"}, {"kvPicAlignmentRight", 1, "Right"}, {"kvPicAlignmentCenter", 2, "Center"}};
constexpr EnumInfo kPicAlignment{"enumPicAlignment", kPicAlignmentValues};
// Vertical counterpart of the table above, with Center as 2 in both so the two alignments read
// alike.
constexpr EnumValue kPicVAlignmentValues[] = {
    {"kvPicVAlignmentTop", 0, "Top"}, {"kvPicVAlignmentBottom", 1, "Bottom"}, {"kvPicVAlignmentCenter", 2, "Center"}};
constexpr EnumInfo kPicVAlignment{"enumPicVAlignment", kPicVAlignmentValues};

// Every enumeration the class record publishes: the five defined in this file plus the shared
// border style, wallpaper and mouse pointer tables that other members refer to.
constexpr const EnumInfo* kEnums[] = {&rt::vocab::kEnumBorderStyle, &kIndicatorStyle, &kDialBorderStyle, &kDirection,
                                      &rt::vocab::kEnumWallpaper, &kPicAlignment, &kPicVAlignment, &frame::kEnumMousePointer};

template <int I>
constexpr MemberInfo color(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Color, prop<&C::color<I>, &C::setColor<I>>(), help);
}

// The dispatch interface: each entry joins a published name, its DISPID from the dispid namespace,
// a type, the accessor pair bound through prop<> and help text; Short properties with a fixed set
// of values also pass their EnumInfo. The stock entries at the end carry their own ids, apart from
// the 1 to 40 used here.
constexpr MemberInfo kMembers[] = {
    frame::members::mousePointer(d::MousePointer, &frame::kEnumMousePointer),
    color<C::kBorder>("BorderColor", d::BorderColor, "Colour of the control's border line."),
    Member::property("BorderStyle", d::BorderStyle, Type::Short, prop<&C::borderStyle, &C::setBorderStyle>(), "Border around the control.", &rt::vocab::kEnumBorderStyle),
    color<C::kDialBorder>("DialBorderColor", d::DialBorderColor, "Colour of the disc's outline."),
    Member::property("DialBorderStyle", d::DialBorderStyle, Type::Short, prop<&C::dialBorderStyle, &C::setDialBorderStyle>(), "Outline of the disc.", &kDialBorderStyle),
    color<C::kDial>("DialColor", d::DialColor, "Colour of the disc."),
    Member::property("DialRadius", d::DialRadius, Type::Short, prop<&C::dialRadius, &C::setDialRadius>(), "Radius of the disc, percent of half the smaller side (0 to 100)."),
    Member::property("DialVisible", d::DialVisible, Type::Bool, prop<&C::dialVisible, &C::setDialVisible>(), "Whether the disc is drawn."),
    Member::property("Direction", d::Direction, Type::Short, prop<&C::direction, &C::setDirection>(), "Which way rising values turn.", &kDirection),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold caption font (run time only)."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic caption font (run time only)."),
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the caption font (run time only)."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the caption font in points (run time only)."),
    Member::property("FontStrikethru", d::FontStrikethru, Type::Bool, prop<&C::fontStrikethru, &C::setFontStrikethru>(), "Struck-out caption font (run time only)."),
    Member::property("FontUnderline", d::FontUnderline, Type::Bool, prop<&C::fontUnderline, &C::setFontUnderline>(), "Underlined caption font (run time only)."),
    color<C::kIndicator>("IndicatorColor", d::IndicatorColor, "Colour of the indicator."),
    Member::property("IndicatorInner", d::IndicatorInner, Type::Short, prop<&C::indicatorInner, &C::setIndicatorInner>(), "Inner end of the indicator, percent of the radius (0 to 100)."),
    Member::property("IndicatorOuter", d::IndicatorOuter, Type::Short, prop<&C::indicatorOuter, &C::setIndicatorOuter>(), "Outer end of the indicator, percent of the radius (0 to 100)."),
    Member::property("IndicatorStyle", d::IndicatorStyle, Type::Short, prop<&C::indicatorStyle, &C::setIndicatorStyle>(), "Line, circle or triangle.", &kIndicatorStyle),
    Member::property("MaxDegrees", d::MaxDegrees, Type::Long, prop<&C::maxDegrees, &C::setMaxDegrees>(), "Angle of MaxValue in degrees (0 points right, counter-clockwise); negative values are ignored."),
    Member::property("MaxValue", d::MaxValue, Type::Long, prop<&C::maxValue, &C::setMaxValue>(), "Highest value."),
    Member::property("MinDegrees", d::MinDegrees, Type::Long, prop<&C::minDegrees, &C::setMinDegrees>(), "Angle of MinValue in degrees; negative values are ignored."),
    Member::property("MinValue", d::MinValue, Type::Long, prop<&C::minValue, &C::setMinValue>(), "Lowest value."),
    Member::property("NeedleWidth", d::NeedleWidth, Type::Short, prop<&C::needleWidth, &C::setNeedleWidth>(), "Pen width of the line indicator; 0 or less is ignored."),
    Member::property("Picture", d::Picture, Type::Picture, prop<&C::picture, &C::setPicture>(), "Bitmap behind the dial."),
    Member::property("ReadOnly", d::ReadOnly, Type::Bool, prop<&C::readOnly, &C::setReadOnly>(), "Mouse and keys do not change the value."),
    Member::property("Steps", d::Steps, Type::Long, prop<&C::steps, &C::setSteps>(), "Positions the mouse can select."),
    color<C::kText>("TextColor", d::TextColor, "Colour of the caption."),
    color<C::kTickMark>("TickMarkColor", d::TickMarkColor, "Colour of the tick marks."),
    Member::property("TickMarkInner", d::TickMarkInner, Type::Short, prop<&C::tickMarkInner, &C::setTickMarkInner>(), "Inner end of the tick marks, percent of the radius (0 to 100)."),
    Member::property("TickMarkOuter", d::TickMarkOuter, Type::Short, prop<&C::tickMarkOuter, &C::setTickMarkOuter>(), "Outer end of the tick marks, percent of the radius (0 to 100)."),
    Member::property("TickMarkWidth", d::TickMarkWidth, Type::Short, prop<&C::tickMarkWidth, &C::setTickMarkWidth>(), "Pen width of the tick marks."),
    Member::property("Ticks", d::Ticks, Type::Short, prop<&C::ticks, &C::setTicks>(), "Number of tick marks."),
    Member::property("Value", d::Value, Type::Long, prop<&C::value, &C::setValue>(), "Current value, MinValue to MaxValue."),
    Member::property("WallPaper", d::WallPaper, Type::Short, prop<&C::wallPaper, &C::setWallPaper>(), "How the picture covers the control.", &rt::vocab::kEnumWallpaper),
    Member::property("PicAlignment", d::PicAlignment, Type::Short, prop<&C::picAlignment, &C::setPicAlignment>(), "Horizontal place of a BitBlt picture.", &kPicAlignment),
    Member::property("PicVAlignment", d::PicVAlignment, Type::Short, prop<&C::picVAlignment, &C::setPicVAlignment>(), "Vertical place of a BitBlt picture.", &kPicVAlignment),
    frame::members::mouseIcon(d::MouseIcon),
    Member::property("AutoSize", d::AutoSize, Type::Bool, prop<&C::autoSize, &C::setAutoSize>(), "The control takes the picture's size."),
    Member::property("WrapAround", d::WrapAround, Type::Bool, prop<&C::wrapAround, &C::setWrapAround>(), "Keys and mouse wrap from one end to the other."),
    stock::BackColor, stock::Caption, stock::Enabled, stock::Font, stock::HWnd,
    stock::Refresh, stock::AboutBox,
};

// Passed by reference so a ChangeValue handler can write a new value back; the control brings
// whatever it leaves into MinValue..MaxValue before keeping it.
constexpr ParamInfo kChangeValueParams[] = {{"NewValue", Type::Long, ParamByRef}};
// The point of the press that raised ClickIn, given as two Long parameters.
constexpr ParamInfo kClickInParams[] = {{"X", Type::Long}, {"Y", Type::Long}};

// The events interface has its own DISPID numbering, so ChangeValue being 1 here does not clash
// with MousePointer being 1 among the properties.
constexpr MemberInfo kEvents[] = {
    Member::event("ChangeValue", d::ChangeValue, kChangeValueParams, "The value changed; the handler may change it again."),
    Member::event("ClickOut", d::ClickOut, {}, "Left button pressed outside the dial."),
    Member::event("MaxLimit", d::MaxLimit, {}, "The value reached MaxValue or was set above it."),
    Member::event("MinLimit", d::MinLimit, {}, "The value reached MinValue or was set below it."),
    Member::event("ClickIn", d::ClickIn, kClickInParams, "Left button pressed inside the dial, after the value moved there."),
    stock::DblClick, stock::KeyDown, stock::KeyPress, stock::KeyUp, stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// Each field names a member by DISPID, the kind of editor the page uses for it and the group it is
// shown under; an empty group leaves the field outside any group, as WrapAround is here.
constexpr PageField kDegreesFields[] = {
    {"MinDegrees", d::MinDegrees, FieldKind::Edit, "Degrees"},
    {"MaxDegrees", d::MaxDegrees, FieldKind::Edit, "Degrees"},
    {"MinValue", d::MinValue, FieldKind::Edit, "Values"},
    {"MaxValue", d::MaxValue, FieldKind::Edit, "Values"},
    {"Value", d::Value, FieldKind::Edit, "Values"},
    {"WrapAround", d::WrapAround, FieldKind::Check, {}},
};
// Indicator and tick mark geometry, all plain edits except IndicatorStyle, whose combo is filled
// from the enum bound to that member.
constexpr PageField kIndicatorFields[] = {
    {"IndicatorInner", d::IndicatorInner, FieldKind::Edit, "Indicator"},
    {"IndicatorOuter", d::IndicatorOuter, FieldKind::Edit, "Indicator"},
    {"IndicatorStyle", d::IndicatorStyle, FieldKind::ComboFromEnum, "Indicator"},
    {"NeedleWidth", d::NeedleWidth, FieldKind::Edit, "Indicator"},
    {"Steps", d::Steps, FieldKind::Edit, "Indicator"},
    {"TickMarkInner", d::TickMarkInner, FieldKind::Edit, "Tick Marks"},
    {"TickMarkOuter", d::TickMarkOuter, FieldKind::Edit, "Tick Marks"},
    {"TickMarkWidth", d::TickMarkWidth, FieldKind::Edit, "Tick Marks"},
    {"Ticks", d::Ticks, FieldKind::Edit, "Tick Marks"},
};
// AutoSize sits here and again on the picture alignment page, so the same DISPID is edited from
// two pages.
constexpr PageField kDialFields[] = {
    {"BorderStyle", d::BorderStyle, FieldKind::ComboFromEnum, "Borders"},
    {"DialBorderStyle", d::DialBorderStyle, FieldKind::ComboFromEnum, "Borders"},
    {"DialRadius", d::DialRadius, FieldKind::Edit, "Dial"},
    {"DialVisible", d::DialVisible, FieldKind::Check, "Dial"},
    {"Direction", d::Direction, FieldKind::ComboFromEnum, "Dial"},
    {"ReadOnly", d::ReadOnly, FieldKind::Check, "Dial"},
    {"AutoSize", d::AutoSize, FieldKind::Check, "Picture"},
    {"WallPaper", d::WallPaper, FieldKind::ComboFromEnum, "Picture"},
};
// Only the picture placement members, all without a group label.
constexpr PageField kPictureFields[] = {
    {"PicAlignment", d::PicAlignment, FieldKind::ComboFromEnum, {}},
    {"PicVAlignment", d::PicVAlignment, FieldKind::ComboFromEnum, {}},
    {"AutoSize", d::AutoSize, FieldKind::Check, {}},
};
// The pages in the order they are listed, each pairing a title with one of the field tables above.
constexpr PageInfo kPages[] = {
    {"Degrees/Values", kDegreesFields},
    {"Indicator/Tick Marks", kIndicatorFields},
    {"Dial/Borders", kDialFields},
    {"Picture Alignment", kPictureFields},
};

// The single class record that ties the library, members, events, enums and pages together;
// miscStatus and toolboxBitmap are handed on as given.
constexpr ClassInfo kClass{
    .name = "KvDial",
    .clsid = guid("{3B6E1A43-9C2D-4E71-8F05-6D4A2C9B7E10}"),
    .progId = "KVDIAL.KvDialCtrl.1",
    .typeName = "KvDial Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvDial",
    .dispatchIid = guid("{3B6E1A41-9C2D-4E71-8F05-6D4A2C9B7E10}"),
    .eventsName = "_DKvDialEvents",
    .eventsIid = guid("{3B6E1A42-9C2D-4E71-8F05-6D4A2C9B7E10}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "KvDial control: a rotary knob over a range of values",
};

} // namespace

// Returns the namespace-scope constexpr record, which has static storage, so the reference stays
// valid for the whole program and every instance shares it through classInfo().
const plat::com::ClassInfo& CKvDialCtrl::classInfoOf() { return kClass; }
// The same kTypeLib object kClass refers to, so both paths agree.
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvdial
