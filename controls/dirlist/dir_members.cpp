// The directory control's identity, enumerations, member table, events and property pages.

#include "controls/dirlist/dir_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace kvdir {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKv3dDirCtrl;

// This is the one library description: kClass.typeLib points at it and typeLib() below returns it,
// so the control and its library share the identity given here.
constexpr TypeLibInfo kTypeLib{"KvgdirLib", guid("{7C763243-B7A9-11CE-9BE9-00AA00575482}"), 1, 0, "Kv3dDir control library"};

// Each value is a name, the number the BorderType property holds and the text shown for it. The
// numbers run from 0 to 4 in table order.
constexpr EnumValue kBorderTypeValues[] = {
    {"kvBorderNone", 0, "No Border"},
    {"kvBorderThin", 1, "Thin"},
    {"kvBorderSizeable", 2, "Sizeable"},
    {"kvBorderThinCaption", 3, "Thin with Caption"},
    {"kvBorderSizeableCaption", 4, "Sizeable with Caption"},
};
// Joins the values to their type name. BorderType's member entry, the bevel page's combo and
// kEnums all refer to this one object.
constexpr EnumInfo kBorderType{"BorderTypeConstants", kBorderTypeValues};
// The numbers 0 to 2 are what the MultiSelect property holds; kMultiSelect below joins them to
// their type name.
constexpr EnumValue kMultiSelectValues[] = {
    {"kvSelectNone", 0, "None"},
    {"kvSelectSimple", 1, "Simple"},
    {"kvSelectExtended", 2, "Extended"},
};
constexpr EnumInfo kMultiSelect{"MultiSelectConstants", kMultiSelectValues};
// Lists every enumeration published with the library: the control's own two, the shared ones from
// the runtime vocabulary and the frame's mouse pointers. Each enumeration that a property in
// kMembers points at directly appears in this list.
constexpr const EnumInfo* kEnums[] = {&kBorderType, &rt::vocab::kFontStyle, &rt::vocab::kWallpaper, &rt::vocab::kBevelStyleInner,
                                      &rt::vocab::kDividerStyle, &rt::vocab::kScrollBars, &kMultiSelect, &rt::vocab::kCase, &frame::kMousePointer};

// A single Short index, used as the parameter list of every indexed property below, from ListData
// through List.
constexpr ParamInfo kIndex[] = {{"iIndex", Type::Short}};
// AddItem takes the line's text and an optional Variant index.
constexpr ParamInfo kAddItemParams[] = {{"strItem", Type::String}, {"iIndex", Type::Variant, ParamOptional}};
// RemoveItem takes only the optional index.
constexpr ParamInfo kRemoveItemParams[] = {{"iIndex", Type::Variant, ParamOptional}};

// A colour property is fixed by one index: its getter and setter are the control's color and
// setColor templates instantiated with I. Every colour below, from BorderColor to
// TransparentColor, therefore shares one accessor pair and differs only in its slot constant, and
// a new colour needs only a new constant and one line in the table.
template <int I>
constexpr MemberInfo color(std::string_view name, DISPID id, std::string_view help)
{
    // Each property built here has the Color type, whatever slot it reads.
    return Member::property(name, id, Type::Color, prop<&C::color<I>, &C::setColor<I>>(), help);
}

// Custom members take their ids from the dispid namespace and standard ones take the DISPID_
// constants, while the stock entries come ready-made. Properties bind through prop and methods
// through call, so every entry names the control's member functions at compile time, and a
// misspelt one does not build. "Text" and the hidden "_Text" use the same accessor pair; with
// DISPID_VALUE and MemberDefault, the second makes the text the control's default value.
constexpr MemberInfo kMembers[] = {
    frame::members::mousePointer(d::MousePointer),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold font (run time)."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic font (run time)."),
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the font (run time)."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the font in points (run time)."),
    Member::property("FontStrikethru", d::FontStrikethru, Type::Bool, prop<&C::fontStrikethru, &C::setFontStrikethru>(), "Struck-out font (run time)."),
    Member::property("FontUnderline", d::FontUnderline, Type::Bool, prop<&C::fontUnderline, &C::setFontUnderline>(), "Underlined font (run time)."),
    Member::property("BevelStyleInner", d::BevelStyleInner, Type::Short, prop<&C::bevelStyleInner, &C::setBevelStyleInner>(), "Bevel of the selected line: lowered, raised or chiseled.", &rt::vocab::kBevelStyleInner),
    Member::property("BevelSizeInner", d::BevelSizeInner, Type::Short, prop<&C::bevelSizeInner, &C::setBevelSizeInner>(), "Bevel width of the selected line."),
    Member::property("BorderType", d::BorderType, Type::Short, prop<&C::borderType, &C::setBorderType>(), "Border and caption of the control.", &kBorderType),
    color<C::kBorder>("BorderColor", d::BorderColor, "Shadow of the selected line's bevel."),
    Member::property("Case", d::Case, Type::Short, prop<&C::caseMode, &C::setCaseMode>(), "Lines as listed, in lower case or in upper case.", &rt::vocab::kCase),
    Member::property("ClearBox", d::ClearBox, Type::Short, prop<&C::clearBox, &C::setClearBox>(), "Setting any value empties the list and Path (run time)."),
    Member::property("DividerStyle", d::DividerStyle, Type::Short, prop<&C::dividerStyle, &C::setDividerStyle>(), "Line between the lines.", &rt::vocab::kDividerStyle),
    color<C::kFill>("FillColor", d::FillColor, "Background of the lines."),
    Member::property("FindString", d::FindString, Type::String, prop<&C::findString, &C::setFindString>(), "Finds the next line beginning with the text (write-only)."),
    Member::property("FindInstr", d::FindInstr, Type::String, prop<&C::findInstr, &C::setFindInstr>(), "Finds the next line containing the text (write-only)."),
    Member::property("FoundIndex", d::FoundIndex, Type::Short, prop<&C::foundIndex, &C::setFoundIndex>(), "Line the last search found, -1 for none (run time)."),
    Member::property("FontStyle", d::FontStyle, Type::Short, prop<&C::fontStyle, &C::setFontStyle>(), "3-D look of the text.", &rt::vocab::kFontStyle),
    Member::property("LastAdded", d::LastAdded, Type::Short, prop<&C::lastAdded, &C::setLastAdded>(), "Index of the line AddItem added last (run time, read-only)."),
    Member::property("LastReplaced", d::LastReplaced, Type::Short, prop<&C::lastReplaced, &C::setLastReplaced>(), "Index of the line List replaced last (run time, read-only)."),
    color<C::kLight>("LightColor", d::LightColor, "Lit edges of bevels and text."),
    Member::property("MultiSelect", d::MultiSelect, Type::Short, prop<&C::multiSelect, &C::setMultiSelect>(), "One line, several, or ranges selected.", &kMultiSelect),
    Member::property("PictureHeight", d::PictureHeight, Type::Short, prop<&C::pictureHeight, &C::setPictureHeight>(), "Height of a line's picture; 0 makes it fill the line."),
    Member::property("PictureWidth", d::PictureWidth, Type::Short, prop<&C::pictureWidth, &C::setPictureWidth>(), "Width of a line's picture."),
    Member::property("Screenupdate", d::Screenupdate, Type::Bool, prop<&C::screenUpdate, &C::setScreenUpdate>(), "False suspends redrawing the list (run time)."),
    Member::property("ScrollBars", d::ScrollBars, Type::Short, prop<&C::scrollBars, &C::setScrollBars>(), "Scroll bars of the list.", &rt::vocab::kScrollBars),
    Member::property("SelectedCount", d::SelectedCount, Type::Short, prop<&C::selectedCount, &C::setSelectedCount>(), "Number of selected lines (run time, read-only)."),
    color<C::kShadow>("ShadowColor", d::ShadowColor, "Shaded edges; face of the selected line."),
    Member::property("WallPaper", d::WallPaper, Type::Short, prop<&C::wallPaper, &C::setWallPaper>(), "How a picture that fills its line is laid.", &rt::vocab::kWallpaper),
    color<C::kText>("TextColor", d::TextColor, "Text of the lines and the caption."),
    Member::property("TopIndex", d::TopIndex, Type::Short, prop<&C::topIndex, &C::setTopIndex>(), "First visible line (run time)."),
    Member::property("ListIndex", d::ListIndex, Type::Short, prop<&C::listIndex, &C::setListIndex>(), "Current line, -1 for none (run time)."),
    Member::property("ListCount", d::ListCount, Type::Short, prop<&C::listCount, &C::setListCount>(), "Number of lines (run time, read-only)."),
    Member::property("DefaultPics", d::DefaultPics, Type::Bool, prop<&C::defaultPics, &C::setDefaultPics>(), "Folder pictures on every line; True also makes them 16 x 16."),
    Member::property("Path", d::Path, Type::String, prop<&C::path, &C::setPath>(), "The current directory (run time)."),
    color<C::kFocus>("FocusColor", d::FocusColor, "Text of the focused line; 0 draws a focus rectangle instead."),
    color<C::kHigh>("HighColor", d::HighColor, "Text of a selected line in the default colour."),
    Member::property("Transparent", d::Transparent, Type::Bool, prop<&C::transparent, &C::setTransparent>(), "Draw pictures with TransparentColor left out."),
    color<C::kTransparent>("TransparentColor", d::TransparentColor, "Colour of the pictures left out when Transparent."),
    frame::members::mouseIcon(d::MouseIcon),
    Member::method("AddItem", d::AddItem, Type::Short, kAddItemParams, call<&C::addItem>(), "Adds a line; returns its index."),
    Member::method("RemoveItem", d::RemoveItem, Type::Void, kRemoveItemParams, call<&C::removeItem>(), "Removes a line."),
    Member::indexed("ListData", d::ListData, Type::Long, kIndex, prop<&C::listData, &C::setListData>(), "The program's value of a line (run time)."),
    Member::indexed("ListPicture", d::ListPicture, Type::Picture, kIndex, prop<&C::listPicture, &C::setListPicture>(), "A line's picture (run time)."),
    Member::indexed("ListPictureSel", d::ListPictureSel, Type::Picture, kIndex, prop<&C::listPictureSel, &C::setListPictureSel>(), "A line's picture when selected (run time)."),
    Member::indexed("ListTextColor", d::ListTextColor, Type::Color, kIndex, prop<&C::listTextColor, &C::setListTextColor>(), "A line's text colour (run time)."),
    Member::indexed("Tagged", d::Tagged, Type::Bool, kIndex, prop<&C::tagged, &C::setTagged>(), "Whether a line is selected (run time)."),
    Member::indexed("List", d::List, Type::String, kIndex, prop<&C::list, &C::setList>(), "A line's text (run time)."),
    Member::method("Refresh", DISPID_REFRESH, Type::Void, {}, call<&C::refreshList>(), "Re-creates the window and builds the list again."),
    stock::AboutBox,
    Member::property("Text", DISPID_TEXT, Type::String, prop<&C::textProp, &C::setTextProp>(), "Text of the line last drawn selected."),
    Member::property("_Text", DISPID_VALUE, Type::String, prop<&C::textProp, &C::setTextProp>(), "Text of the line last drawn selected.",
                     nullptr, MemberHidden | MemberDefault),
    Member::property("Caption", DISPID_CAPTION, Type::String, prop<&C::caption, &C::setCaption>(), "Caption of BorderType 3 and 4."),
    stock::BackColor, stock::Enabled, stock::Font, stock::ForeColor, stock::HWnd, stock::Appearance,
};

// Lists the events the control can raise: its three own events, each without parameters, followed
// by the stock mouse, key and click events.
constexpr MemberInfo kEvents[] = {
    Member::event("Change", d::Change, {}, "Path changed and the list was built again."),
    Member::event("ReSize", d::ReSize, {}, "The control's size changed."),
    Member::event("TopIndexChange", d::TopIndexChange, {}, "The first visible line changed."),
    stock::Click, stock::DblClick, stock::KeyDown, stock::KeyPress, stock::KeyUp,
    stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// Each field on the General page shows a property by name and binds to it by dispid, as a combo,
// edit box, check box or button. Every ComboFromEnum field, on this page and the bevel page, names
// a property whose kMembers entry points at an enumeration. The "&" before "b" marks the button's
// keyboard accelerator.
constexpr PageField kGeneralFields[] = {
    {"ScrollBars", d::ScrollBars, FieldKind::ComboFromEnum, {}},
    {"MultiSelect", d::MultiSelect, FieldKind::ComboFromEnum, {}},
    {"Case", d::Case, FieldKind::ComboFromEnum, {}},
    {"DividerStyle", d::DividerStyle, FieldKind::ComboFromEnum, {}},
    {"FontStyle", d::FontStyle, FieldKind::ComboFromEnum, {}},
    {"WallPaper", d::WallPaper, FieldKind::ComboFromEnum, {}},
    {"PictureHeight", d::PictureHeight, FieldKind::Edit, {}},
    {"PictureWidth", d::PictureWidth, FieldKind::Edit, {}},
    {"DefaultPics", d::DefaultPics, FieldKind::Check, {}},
    {"Transparent", d::Transparent, FieldKind::Check, {}},
    {"A&bout...", DISPID_ABOUTBOX, FieldKind::Button, {}},
};
// The second page holds the bevel and border settings. Both of its combos belong to properties
// that carry an enumeration, BevelStyleInner and BorderType.
constexpr PageField kBevelFields[] = {
    {"BevelSizeInner", d::BevelSizeInner, FieldKind::Edit, {}},
    {"BevelStyleInner", d::BevelStyleInner, FieldKind::ComboFromEnum, {}},
    {"BorderType", d::BorderType, FieldKind::ComboFromEnum, {}},
};
// Each page is a title, its field table and a name string, shown in the order listed here.
constexpr PageInfo kPages[] = {
    {"General", kGeneralFields, "Kvgdir32.CKv3dDirPropPage1"},
    {"Bevels and Borders", kBevelFields, "Kvgdir32.CKv3dDirPropPage2"},
};

// Gathers everything above into the class description. The dispatch and event interfaces each
// carry their own name and identifier, next to the class's own and the library's. The member,
// event, enum and page tables are handed in whole, and miscStatus and toolboxBitmap are passed
// exactly as given.
constexpr ClassInfo kClass{
    .name = "Kv3dDir",
    .clsid = guid("{7C763240-B7A9-11CE-9BE9-00AA00575482}"),
    .progId = "KVGDIR.Kv3dDirCtrl.1",
    .typeName = "Kv3dDir Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKv3dDir",
    .dispatchIid = guid("{7C763241-B7A9-11CE-9BE9-00AA00575482}"),
    .eventsName = "_DKv3dDirEvents",
    .eventsIid = guid("{7C763242-B7A9-11CE-9BE9-00AA00575482}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "Kv3dDir control: a directory as an indented list of folders",
};

} // namespace

// Returns the one constexpr object, which lives for the whole program, so callers may keep the
// reference.
const plat::com::ClassInfo& CKv3dDirCtrl::classInfoOf() { return kClass; }
// Returns the library description in the same way; it is the object that kClass.typeLib points at.
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvdir
