// The 2-D slider's identity, enumerations, member table, events and its one (empty) page.

#include "controls/slider2d/slider_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace zbslider {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CZb2DSlideCtrl;

// This one library record is referenced by kClass.typeLib and returned by the free typeLib()
// below.
constexpr TypeLibInfo kTypeLib{"ZB2SLIDLib", guid("{8D2F4C60-1A7B-4B39-A6E2-5C0D9F3E8B20}"), 1, 0, "Zb2DSlide control library"};

// The numbers match MouseActionValue in slider_ctrl.h. setMouseAction stores any short, but
// onMouseUp acts only on 0 (page) and 1 (position), so 2 or any other value leaves a click beside
// the button without effect.
constexpr EnumValue kMouseActionValues[] = {
    {"zbPageMouseAction", 0, "Page"}, {"zbPositionMouseAction", 1, "Position"}, {"zbDisableMouseAction", 2, "Disable"}};
// This is attached to the MouseAction property below and also listed in kEnums.
constexpr EnumInfo kMouseAction{"ZbMouseActionConstants", kMouseActionValues};

// Every enumeration the library exposes is listed here, and each is also attached to a member:
// WallPaper, MouseAction and the mouse pointer.
constexpr const EnumInfo* kEnums[] = {&rt::vocab::kWallpaper, &kMouseAction, &frame::kZbMousePointer};

template <int I>
constexpr MemberInfo step(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Short, prop<&C::step<I>, &C::setStep<I>>(), help);
}

// Properties reach the control through prop<getter, setter>, so the rules quoted in these help
// strings are enforced by the setters. For example, setMax returns early for a max not above min,
// and setValueOf clamps into the range.
constexpr MemberInfo kMembers[] = {
    frame::members::mousePointer(d::MousePointer, &frame::kZbMousePointer),
    Member::property("Autosize", d::Autosize, Type::Bool, prop<&C::autosize, &C::setAutosize>(), "With BitBlt wallpaper, the control takes the slide's size once."),
    Member::property("WallPaper", d::WallPaper, Type::Short, prop<&C::wallPaper, &C::setWallPaper>(), "How the slide fills the area.", &rt::vocab::kWallpaper),
    Member::property("MouseAction", d::MouseAction, Type::Short, prop<&C::mouseAction, &C::setMouseAction>(), "What a click beside the button does.", &kMouseAction),
    Member::property("XMin", d::XMin, Type::Short, prop<&C::xMin, &C::setXMin>(), "Lowest horizontal value."),
    Member::property("YMin", d::YMin, Type::Short, prop<&C::yMin, &C::setYMin>(), "Lowest vertical value."),
    Member::property("XMax", d::XMax, Type::Short, prop<&C::xMax, &C::setXMax>(), "Highest horizontal value; one not above XMin is ignored."),
    Member::property("YMax", d::YMax, Type::Short, prop<&C::yMax, &C::setYMax>(), "Highest vertical value; one not above YMin is ignored."),
    Member::property("PictureSlide", d::PictureSlide, Type::Picture, prop<&C::pictureSlide, &C::setPictureSlide>(), "Bitmap the button moves over."),
    Member::property("PictureButton", d::PictureButton, Type::Picture, prop<&C::pictureButton, &C::setPictureButton>(), "Bitmap of the button (black where the slide shows)."),
    Member::property("PictureMask", d::PictureMask, Type::Picture, prop<&C::pictureMask, &C::setPictureMask>(), "Mask of the button: black where the button shows, white where the slide does."),
    step<C::kXLargeUp>("XLargeUp", d::XLargeUp, "Horizontal page towards XMax."),
    step<C::kYLargeUp>("YLargeUp", d::YLargeUp, "Vertical page towards YMax."),
    step<C::kXLargeDown>("XLargeDown", d::XLargeDown, "Horizontal page towards XMin."),
    step<C::kYLargeDown>("YLargeDown", d::YLargeDown, "Vertical page towards YMin."),
    step<C::kXSmallUp>("XSmallUp", d::XSmallUp, "Right arrow step."),
    step<C::kYSmallUp>("YSmallUp", d::YSmallUp, "Down arrow step."),
    step<C::kXSmallDown>("XSmallDown", d::XSmallDown, "Left arrow step."),
    step<C::kYSmallDown>("YSmallDown", d::YSmallDown, "Up arrow step."),
    Member::property("XValue", d::XValue, Type::Short, prop<&C::xValue, &C::setXValue>(), "Horizontal value, clamped into XMin..XMax."),
    Member::property("YValue", d::YValue, Type::Short, prop<&C::yValue, &C::setYValue>(), "Vertical value, clamped into YMin..YMax."),
    frame::members::mouseIcon(d::MouseIcon),
    stock::BackColor, stock::ForeColor, stock::Enabled, stock::Appearance,
    stock::AboutBox,
};

// place() fires Change only when the pair differs from m_lastX/m_lastY; loading sets both to the
// stored values, so restoring a saved slider fires nothing.
constexpr MemberInfo kEvents[] = {
    Member::event("Change", d::Change, {}, "XValue or YValue changed."),
    stock::Click, stock::DblClick, stock::KeyDown, stock::KeyPress, stock::KeyUp,
    stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// The control has a single page, named General, with an empty second field.
constexpr PageInfo kPages[] = {{"General", {}}};

// This ties the tables above to the class identity, the dispatch interface and the events
// interface; classInfoOf returns it for the classInfo() override.
constexpr ClassInfo kClass{
    .name = "Zb2DSlide",
    .clsid = guid("{8D2F4C63-1A7B-4B39-A6E2-5C0D9F3E8B20}"),
    .progId = "ZB2SLID.ZB2SlidCtrl.1",
    .typeName = "Zb2DSlide Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DZb2Slid",
    .dispatchIid = guid("{8D2F4C61-1A7B-4B39-A6E2-5C0D9F3E8B20}"),
    .eventsName = "_DZb2SlidEvents",
    .eventsIid = guid("{8D2F4C62-1A7B-4B39-A6E2-5C0D9F3E8B20}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "Zb2DSlide control: a button moved over a picture in two dimensions",
};

} // namespace

// Both return references to namespace-scope constexpr objects, which live as long as the program,
// so callers may keep them.
const plat::com::ClassInfo& CZb2DSlideCtrl::classInfoOf() { return kClass; }
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace zbslider
