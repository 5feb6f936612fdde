// The clock's identity, member table and property pages.

#include "controls/clock/clock_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/units.h"
#include "runtime/vocabulary.h"

namespace kvclock {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvClockCtrl;

constexpr TypeLibInfo kTypeLib{"Kvcl200Lib", guid("{7C1D5E20-4A3B-4F6C-9D8E-1A2B3C4D5E60}"), 1, 0, "KvClock control library"};

// Each value encodes three choices: 0 to 3 are digital and 4 to 7 analog, odd values add seconds,
// and 2, 3, 6 and 7 are 24-hour. For example, 5 is analog, 12-hour, with seconds. The default
// m_style of 1 is digital, 12-hour, with seconds.
constexpr EnumValue kStyleValues[] = {
    {"_Digital12", 0, "Digital 12 hour"},       {"_Digital12sec", 1, "Digital 12 hour with seconds"},
    {"_Digital24", 2, "Digital 24 hour"},       {"_Digital24sec", 3, "Digital 24 hour with seconds"},
    {"_Analog12", 4, "Analog 12 hour"},         {"_Analog12sec", 5, "Analog 12 hour with seconds"},
    {"_Analog24", 6, "Analog 24 hour"},         {"_Analog24sec", 7, "Analog 24 hour with seconds"},
};
constexpr EnumInfo kStyleEnum{"StyleConstants", kStyleValues};
// Only 1 (twips) and 3 (pixels) carry meaning, and any value other than 1 is treated as pixels.
// The reserved entries fill 0 and 2 so that each constant keeps its number. The default
// m_scaleMode is 3.
constexpr EnumValue kScaleValues[] = {
    {"_KvReserved", 0, "Reserved"}, {"_KvTwips", 1, "Twips"}, {"_KvReserved2", 2, "Reserved"}, {"_KvPixels", 3, "Pixels"},
};
constexpr EnumInfo kScaleEnum{"ScaleModeConstants", kScaleValues};
// These enumerations are published with the class. The style and scale enumerations are also
// attached to their own properties below, so a property browser shows names instead of bare
// numbers.
constexpr const EnumInfo* kEnums[] = {&kStyleEnum, &kScaleEnum, &rt::vocab::kFontStyle, &frame::kMousePointer};

// Each helper fixes the part P into a getter/setter pair through prop<>. One template therefore
// yields the hour, minute and second entries, which differ only in name and DISPID.
template <Part P>
constexpr MemberInfo handLen(std::string_view name, DISPID id)
{
    return Member::property(name, id, Type::Short, prop<&C::handLen<P>, &C::setHandLen<P>>(), "Hand length, percent of the face radius (0 to 100).");
}
template <Part P>
constexpr MemberInfo handWidth(std::string_view name, DISPID id)
{
    return Member::property(name, id, Type::Short, prop<&C::handWidth<P>, &C::setHandWidth<P>>(), "Hand width in pixels.");
}
template <Part P>
constexpr MemberInfo boxTop(std::string_view name, DISPID id)
{
    return Member::property(name, id, Type::Short, prop<&C::boxTop<P>, &C::setBoxTop<P>>(), "Top of the box; keeps its height.");
}
template <Part P>
constexpr MemberInfo boxLeft(std::string_view name, DISPID id)
{
    return Member::property(name, id, Type::Short, prop<&C::boxLeft<P>, &C::setBoxLeft<P>>(), "Left of the box; keeps its width.");
}
template <Part P>
constexpr MemberInfo boxWidth(std::string_view name, DISPID id)
{
    // The width is read as right - left + 1 because a Box's edges are inclusive. For example, left
    // 10 and right 29 give a width of 20.
    return Member::property(name, id, Type::Short, prop<&C::boxWidth<P>, &C::setBoxWidth<P>>(), "Width of the box.");
}
template <Part P>
constexpr MemberInfo boxHeight(std::string_view name, DISPID id)
{
    return Member::property(name, id, Type::Short, prop<&C::boxHeight<P>, &C::setBoxHeight<P>>(), "Height of the box.");
}
template <Part P>
constexpr MemberInfo boxBottom(std::string_view name, DISPID id)
{
    // The getter returns controlExtent(false) - m_box[P].bottom, so the value changes when the
    // control is resized even if the box does not move. For example, a height of 100 and a bottom
    // of 79 read as 21.
    return Member::property(name, id, Type::Short, prop<&C::boxBottom<P>, &C::setBoxBottom<P>>(), "Distance of the box's bottom from the control's bottom.");
}
template <Part P>
constexpr MemberInfo boxRight(std::string_view name, DISPID id)
{
    return Member::property(name, id, Type::Short, prop<&C::boxRight<P>, &C::setBoxRight<P>>(), "Distance of the box's right from the control's right.");
}
template <Part P>
constexpr MemberInfo alarm(std::string_view name, DISPID id)
{
    // The default m_alarm is {-1, -1, -1}, so every field starts as "any".
    return Member::property(name, id, Type::Short, prop<&C::alarmField<P>, &C::setAlarmField<P>>(), "Alarm time field; -1 matches any value.");
}
// The index is a ColorIndex into m_colors. Unlike the other helpers, this one takes its help text
// as an argument because each color describes a different use.
template <int I>
constexpr MemberInfo color(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Color, prop<&C::color<I>, &C::setColor<I>>(), help);
}

// Every entry names its DISPID explicitly. The table order is not DISPID order: the bottom and
// right properties (38 to 43) come after BestFit (37). The stock members are appended at the end.
constexpr MemberInfo kMembers[] = {
    frame::members::mousePointer(d::MousePointer),
    Member::property("Style", d::Style, Type::Short, prop<&C::style, &C::setStyle>(), "Digital or analog, 12 or 24 hours, with or without seconds.", &kStyleEnum),
    Member::property("PictureAClock", d::PictureAClock, Type::Picture, prop<&C::pictureAClock, &C::setPictureAClock>(), "Face of the analog clock."),
    Member::property("PictureDClock", d::PictureDClock, Type::Picture, prop<&C::pictureDClock, &C::setPictureDClock>(), "Background of the digital clock."),
    Member::property("Hour", d::Hour, Type::Short, prop<&C::hour, &C::setHour>(), "Shown hour; -1 follows the system clock."),
    Member::property("Minute", d::Minute, Type::Short, prop<&C::minute, &C::setMinute>(), "Shown minute; -1 follows the system clock."),
    Member::property("Second", d::Second, Type::Short, prop<&C::second, &C::setSecond>(), "Shown second; -1 follows the system clock."),
    Member::property("ShowMinimized", d::ShowMinimized, Type::Bool, prop<&C::showMinimized, &C::setShowMinimized>(), "Time in the form's caption while the form is minimised."),
    handLen<kHour>("HourHandLen", d::HourHandLen),
    handWidth<kHour>("HourHandWidth", d::HourHandWidth),
    handLen<kMinute>("MinuteHandLen", d::MinuteHandLen),
    handWidth<kMinute>("MinuteHandWidth", d::MinuteHandWidth),
    handLen<kSecond>("SecondHandLen", d::SecondHandLen),
    handWidth<kSecond>("SecondHandWidth", d::SecondHandWidth),
    boxTop<kHour>("HourTop", d::HourTop),
    boxLeft<kHour>("HourLeft", d::HourLeft),
    boxTop<kMinute>("MinuteTop", d::MinuteTop),
    boxLeft<kMinute>("MinuteLeft", d::MinuteLeft),
    boxTop<kSecond>("SecondTop", d::SecondTop),
    boxLeft<kSecond>("SecondLeft", d::SecondLeft),
    alarm<kHour>("AlarmHour", d::AlarmHour),
    alarm<kMinute>("AlarmMinute", d::AlarmMinute),
    alarm<kSecond>("AlarmSecond", d::AlarmSecond),
    boxWidth<kHour>("HourWidth", d::HourWidth),
    boxHeight<kHour>("HourHeight", d::HourHeight),
    boxWidth<kMinute>("MinuteWidth", d::MinuteWidth),
    boxHeight<kMinute>("MinuteHeight", d::MinuteHeight),
    boxWidth<kSecond>("SecondWidth", d::SecondWidth),
    boxHeight<kSecond>("SecondHeight", d::SecondHeight),
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the font (run time only)."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the font in points (run time only)."),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold font (run time only)."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic font (run time only)."),
    Member::property("FontStrikethru", d::FontStrikethru, Type::Bool, prop<&C::fontStrikethru, &C::setFontStrikethru>(), "Struck-out font (run time only)."),
    Member::property("FontUnderline", d::FontUnderline, Type::Bool, prop<&C::fontUnderline, &C::setFontUnderline>(), "Underlined font (run time only)."),
    Member::property("Interval", d::Interval, Type::Long, prop<&C::interval, &C::setInterval>(), "Milliseconds per tick; 0 stops the clock."),
    Member::property("BestFit", d::BestFit, Type::Bool, prop<&C::bestFit, &C::setBestFit>(), "Lay the boxes out from the control's size."),
    boxBottom<kHour>("HourBottom", d::HourBottom),
    boxRight<kHour>("HourRight", d::HourRight),
    boxBottom<kMinute>("MinuteBottom", d::MinuteBottom),
    boxRight<kMinute>("MinuteRight", d::MinuteRight),
    boxBottom<kSecond>("SecondBottom", d::SecondBottom),
    boxRight<kSecond>("SecondRight", d::SecondRight),
    Member::property("ScaleMode", d::ScaleMode, Type::Short, prop<&C::scaleMode, &C::setScaleMode>(), "Units of the boxes: 1 twips, otherwise pixels.", &kScaleEnum),
    color<C::kText>("TextColor", d::TextColor, "Hands, tick marks and digits."),
    color<C::kLight>("LightColor", d::LightColor, "3-D light edge."),
    color<C::kShadow>("ShadowColor", d::ShadowColor, "3-D shadow edge."),
    color<C::kFill>("FillColor", d::FillColor, "Background."),
    color<C::kBorder>("BorderColor", d::BorderColor, "Frames of the digital boxes."),
    Member::property("FontStyle", d::FontStyle, Type::Short, prop<&C::fontStyle, &C::setFontStyle>(), "3-D look of digits, hands and tick marks.", &rt::vocab::kFontStyle),
    frame::members::mouseIcon(d::MouseIcon),
    stock::BackColor, stock::ForeColor, stock::Enabled, stock::Font, stock::HWnd, stock::Appearance,
    stock::Refresh, stock::AboutBox,
};

// These DISPIDs (1 to 4) repeat those of the first properties. They do not clash because events
// belong to the separate events interface declared in kClass. None of the events carries
// parameters.
constexpr MemberInfo kEvents[] = {
    Member::event("Alarm", d::Alarm, {}, "The shown time came into the alarm time."),
    Member::event("ChangeHour", d::ChangeHour, {}, "The shown hour changed."),
    Member::event("ChangeMinute", d::ChangeMinute, {}, "The shown minute changed."),
    Member::event("ChangeSecond", d::ChangeSecond, {}, "The shown second changed."),
};

// The labels Hour, Minute and Second appear twice. They are told apart by their group ("Time" or
// "Alarm") and by their DISPIDs. The About button is bound to the stock AboutBox DISPID, not to
// one from the dispid namespace.
constexpr PageField kGeneralFields[] = {
    {"Hour", d::Hour, FieldKind::Edit, "Time"},
    {"Minute", d::Minute, FieldKind::Edit, "Time"},
    {"Second", d::Second, FieldKind::Edit, "Time"},
    {"Hour", d::AlarmHour, FieldKind::Edit, "Alarm"},
    {"Minute", d::AlarmMinute, FieldKind::Edit, "Alarm"},
    {"Second", d::AlarmSecond, FieldKind::Edit, "Alarm"},
    {"FontStyle", d::FontStyle, FieldKind::ComboFromEnum, {}},
    {"ScaleMode", d::ScaleMode, FieldKind::ComboFromEnum, {}},
    {"BestFit", d::BestFit, FieldKind::Check, {}},
    {"About", DISPID_ABOUTBOX, FieldKind::Button, {}},
};

// The field DISPIDs are derived from the hour DISPIDs plus 2 * P. This relies on every per-part
// property being numbered with a stride of 2 across hour, minute and second. For example, for
// kSecond (2), HourTop + 4 = 19 = SecondTop, and HourHeight + 4 = 29 = SecondHeight. Renumbering
// any of these DISPIDs without keeping the stride would bind the page edits to the wrong
// properties.
template <Part P>
constexpr std::array<PageField, 8> partFields()
{
    // "Width" appears twice. The "Size" group holds the box width and the "Clock Hand Size" group
    // holds the hand width in pixels.
    return {{
        {"Top", d::HourTop + 2 * P, FieldKind::Edit, "Rectangle"},
        {"Left", d::HourLeft + 2 * P, FieldKind::Edit, "Rectangle"},
        {"Bottom", d::HourBottom + 2 * P, FieldKind::Edit, "Rectangle"},
        {"Right", d::HourRight + 2 * P, FieldKind::Edit, "Rectangle"},
        {"Height", d::HourHeight + 2 * P, FieldKind::Edit, "Size"},
        {"Width", d::HourWidth + 2 * P, FieldKind::Edit, "Size"},
        {"Length", d::HourHandLen + 2 * P, FieldKind::Edit, "Clock Hand Size"},
        {"Width", d::HourHandWidth + 2 * P, FieldKind::Edit, "Clock Hand Size"},
    }};
}
// These arrays are built once at namespace scope, so the pages below refer to storage that lasts
// as long as the program.
constexpr auto kHourFields = partFields<kHour>();
constexpr auto kMinuteFields = partFields<kMinute>();
constexpr auto kSecondFields = partFields<kSecond>();

// The General page comes first, then one page per part in the order hour, minute, second.
constexpr PageInfo kPages[] = {
    {"General", kGeneralFields},
    {"Hour", kHourFields},
    {"Minute", kMinuteFields},
    {"Second", kSecondFields},
};

// This object ties together the type library, the two interfaces, the members, events,
// enumerations and pages, and it is what classInfoOf hands out. The dispatch and events interfaces
// each have their own name and GUID, separate from the class GUID.
constexpr ClassInfo kClass{
    .name = "KvClock",
    .clsid = guid("{7C1D5E23-4A3B-4F6C-9D8E-1A2B3C4D5E60}"),
    .progId = "KVCL200.KvClockCtrl.1",
    .typeName = "KvClock Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvClock",
    .dispatchIid = guid("{7C1D5E21-4A3B-4F6C-9D8E-1A2B3C4D5E60}"),
    .eventsName = "_DKvClockEvents",
    .eventsIid = guid("{7C1D5E22-4A3B-4F6C-9D8E-1A2B3C4D5E60}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "KvClock control: digital or analog time of day with alarm",
};

} // namespace

// kClass is a constexpr object at namespace scope, so the returned reference stays valid for the
// program's lifetime. The classInfo() override in the header forwards here.
const plat::com::ClassInfo& CKvClockCtrl::classInfoOf() { return kClass; }
// This is the definition the header refers to. kClass.typeLib points to the same object.
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvclock

