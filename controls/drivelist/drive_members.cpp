// The drive list's identity, enumerations, member table, events and property pages.

#include "controls/drivelist/drive_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace kvdrive {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKv3dDriveCtrl;

// The type library's name, identifier, version 1.0 and help string. kClass points at this object
// and typeLib() returns the same one to the module server, so the class and the server describe
// one library.
constexpr TypeLibInfo kTypeLib{"KvgdrlLib", guid("{33DFC843-BECD-11CE-9BE9-00AA00575482}"), 1, 0, "Kv3dDrive control library"};

// Enumerations published with the class through kClass.enums. The enum-valued properties in
// kMembers name these same objects, e.g. BevelStyleInner passes &rt::vocab::kBevelStyleInner.
// kMousePointer comes from the frame instead of the runtime vocabulary.
constexpr const EnumInfo* kEnums[] = {&rt::vocab::kBorderStyle,      &rt::vocab::kFontStyle,
                                      &rt::vocab::kWallpaper,        &rt::vocab::kBevelStyleInner,
                                      &rt::vocab::kDividerStyle,     &rt::vocab::kScrollBars,
                                      &rt::vocab::kCase,             &frame::kMousePointer};

// The single Short index shared by all five indexed members (ListData, ListPicture,
// ListPictureSel, ListTextColor, List), so each of them addresses one line by its position.
constexpr ParamInfo kIndex[] = {{"index", Type::Short}};
// AddItem's text is required and its index is optional. As a Variant the index may be left out,
// and C::addItem then decides where the line goes; the Short it returns is the new line's index.
constexpr ParamInfo kAddItemParams[] = {{"AddItemString", Type::String}, {"index", Type::Variant, ParamOptional}};
// RemoveItem's only parameter is an optional Variant, so a call may name no line at all;
// C::removeItem decides what is removed then.
constexpr ParamInfo kRemoveItemParams[] = {{"nIndex", Type::Variant, ParamOptional}};

// Builds a Color property whose getter and setter are the control's color<I> and setColor<I> for
// slot I. Each colour member below differs only in its slot constant, e.g. color<C::kFill> is the
// slot drawLine paints unselected lines with.
template <int I>
constexpr MemberInfo color(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Color, prop<&C::color<I>, &C::setColor<I>>(), help);
}
// The same pattern for Bool properties backed by flag F. The drive-type flags, DefaultPics and
// Transparent all go through it; fTransparent is the flag drawLine tests to draw pictures with
// Mask instead of Render.
template <int F>
constexpr MemberInfo flag(std::string_view name, DISPID id, std::string_view help)
{
    return Member::property(name, id, Type::Bool, prop<&C::flag<F>, &C::setFlag<F>>(), help);
}

// The dispatch table: each entry ties a name and DISPID to a type, accessors and help text, plus a
// vocabulary for enum-valued properties. LastAdded, LastReplaced and ListCount pair their getter
// with the shared C::setReadOnly, so a set on any of them goes through that one setter.
// BorderStyle, Enabled and Refresh use the control's own *Own accessors; the stock entries at the
// end supply the standard members.
constexpr MemberInfo kMembers[] = {
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold font."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic font."),
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the font."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the font in points."),
    Member::property("FontStrikethru", d::FontStrikethru, Type::Bool, prop<&C::fontStrikethru, &C::setFontStrikethru>(), "Struck-out font."),
    Member::property("FontUnderline", d::FontUnderline, Type::Bool, prop<&C::fontUnderline, &C::setFontUnderline>(), "Underlined font."),
    Member::property("BevelStyleInner", d::BevelStyleInner, Type::Short, prop<&C::bevelStyleInner, &C::setBevelStyleInner>(),
                     "Bevel of the selected line and the selection field.", &rt::vocab::kBevelStyleInner),
    Member::property("BevelSizeInner", d::BevelSizeInner, Type::Short, prop<&C::bevelSizeInner, &C::setBevelSizeInner>(), "Width of the inner bevel."),
    Member::property("BorderStyle", d::BorderStyle, Type::Short, prop<&C::borderStyleOwn, &C::setBorderStyleOwn>(),
                     "Border of the selection field.", &rt::vocab::kBorderStyle),
    color<C::kBorder>("BorderColor", d::BorderColor, "Border line and single dividers."),
    Member::property("Case", d::Case, Type::Short, prop<&C::caseMode, &C::setCaseMode>(), "Case of the lines' text.", &rt::vocab::kCase),
    Member::property("DividerStyle", d::DividerStyle, Type::Short, prop<&C::dividerStyle, &C::setDividerStyle>(), "Lines between items.", &rt::vocab::kDividerStyle),
    color<C::kFill>("FillColor", d::FillColor, "Background of the lines."),
    Member::property("FindString", d::FindString, Type::String, prop<&C::findString, &C::setFindString>(), "Finds the next line beginning with the text."),
    Member::property("FindInstr", d::FindInstr, Type::String, prop<&C::findInstr, &C::setFindInstr>(), "Finds the next line containing the text."),
    Member::property("FoundIndex", d::FoundIndex, Type::Short, prop<&C::foundIndex, &C::setFoundIndex>(), "Line the last search found, -1 for none."),
    Member::property("FontStyle", d::FontStyle, Type::Short, prop<&C::fontStyle, &C::setFontStyle>(), "3-D look of the text.", &rt::vocab::kFontStyle),
    Member::property("LastAdded", d::LastAdded, Type::Short, prop<&C::lastAdded, &C::setReadOnly>(), "Index of the line added last."),
    Member::property("LastReplaced", d::LastReplaced, Type::Short, prop<&C::lastReplaced, &C::setReadOnly>(), "Index of the line replaced last."),
    color<C::kLight>("LightColor", d::LightColor, "Lit edges of bevels and text."),
    Member::property("PictureHeight", d::PictureHeight, Type::Short, prop<&C::pictureHeight, &C::setPictureHeight>(), "Picture height; 0 makes the picture fill the line."),
    Member::property("PictureWidth", d::PictureWidth, Type::Short, prop<&C::pictureWidth, &C::setPictureWidth>(), "Picture width."),
    Member::property("Screenupdate", d::Screenupdate, Type::Bool, prop<&C::screenupdate, &C::setScreenupdate>(), "False suspends redrawing the list."),
    color<C::kShadow>("ShadowColor", d::ShadowColor, "Shaded edges of bevels and text."),
    Member::property("WallPaper", d::WallPaper, Type::Short, prop<&C::wallPaper, &C::setWallPaper>(), "Mode of a picture that fills its line.", &rt::vocab::kWallpaper),
    color<C::kText>("TextColor", d::TextColor, "Text of the lines (each line keeps the colour it was added with)."),
    Member::property("ListIndex", d::ListIndex, Type::Short, prop<&C::listIndex, &C::setListIndex>(), "The selected line, -1 for none."),
    Member::property("ListCount", d::ListCount, Type::Short, prop<&C::listCount, &C::setReadOnly>(), "Number of lines."),
    Member::property("MaxDrop", d::MaxDrop, Type::Short, prop<&C::maxDrop, &C::setMaxDrop>(), "Most lines the drop-down shows."),
    Member::property("Drive", d::Drive, Type::String, prop<&C::drive, &C::setDrive>(), "The selected drive (c:\\); set selects the drive of that letter."),
    flag<C::fDriveFixed>("DriveFixed", d::DriveFixed, "List fixed disks."),
    flag<C::fDriveRemote>("DriveRemote", d::DriveRemote, "List network drives."),
    flag<C::fDriveRemovable>("DriveRemovable", d::DriveRemovable, "List removable drives."),
    color<C::kHigh>("HighColor", d::HighColor, "Text of the selected line."),
    color<C::kSelected>("SelectedColor", d::SelectedColor, "Fill of the selected line."),
    flag<C::fTransparent>("Transparent", d::Transparent, "Leave TransparentColor out of the pictures."),
    color<C::kTransparent>("TransparentColor", d::TransparentColor, "Colour left out of the pictures."),
    flag<C::fDriveCDRom>("DriveCDRom", d::DriveCDRom, "List CD-ROM drives."),
    flag<C::fDriveRamDisk>("DriveRamDisk", d::DriveRamDisk, "List RAM disks."),
    frame::members::mousePointer(d::MousePointer),
    frame::members::mouseIcon(d::MouseIcon),
    flag<C::fDefaultPics>("DefaultPics", d::DefaultPics, "Built-in pictures for drive lines."),
    Member::method("AddItem", d::AddItem, Type::Short, kAddItemParams, call<&C::addItem>(), "Adds a line; returns its index."),
    Member::method("RemoveItem", d::RemoveItem, Type::Void, kRemoveItemParams, call<&C::removeItem>(), "Removes a line."),
    Member::indexed("ListData", d::ListData, Type::Long, kIndex, prop<&C::listData, &C::setListData>(), "The program's value of a line."),
    Member::indexed("ListPicture", d::ListPicture, Type::Picture, kIndex, prop<&C::listPicture, &C::setListPicture>(), "Picture of a line."),
    Member::indexed("ListPictureSel", d::ListPictureSel, Type::Picture, kIndex, prop<&C::listPictureSel, &C::setListPictureSel>(), "Picture of a selected line."),
    Member::indexed("ListTextColor", d::ListTextColor, Type::Color, kIndex, prop<&C::listTextColor, &C::setListTextColor>(), "Text colour of a line."),
    Member::indexed("List", d::List, Type::String, kIndex, prop<&C::list, &C::setList>(), "Text of a line."),
    Member::method("Refresh", DISPID_REFRESH, Type::Void, {}, call<&C::refreshOwn>(), "Makes the window again and refills the list."),
    Member::property("Enabled", DISPID_ENABLED, Type::Bool, prop<&C::enabledOwn, &C::setEnabledOwn>(), "Whether the control answers mouse and keyboard."),
    stock::BackColor, stock::Font, stock::ForeColor, stock::HWnd, stock::Appearance, stock::AboutBox,
};

// Three events of the control's own plus the stock mouse and key events. drive_window.cpp fires
// DropDown and CloseUp on CBN_DROPDOWN and CBN_CLOSEUP, and Change through the event mask the
// selection tracker fills.
constexpr MemberInfo kEvents[] = {
    Member::event("Change", d::Change, {}, "The selected line changed."),
    Member::event("CloseUp", d::CloseUp, {}, "The drop-down list closed."),
    Member::event("DropDown", d::DropDown, {}, "The drop-down list opens."),
    stock::Click, stock::DblClick, stock::KeyDown, stock::KeyPress, stock::KeyUp,
    stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// All four fields are combo boxes filled from the vocabulary of the property with the same DISPID.
// Each of these properties (Case, DividerStyle, FontStyle, WallPaper) carries its EnumInfo in
// kMembers.
constexpr PageField kGeneralFields[] = {
    {"Case", d::Case, FieldKind::ComboFromEnum, {}},
    {"DividerStyle", d::DividerStyle, FieldKind::ComboFromEnum, {}},
    {"FontStyle", d::FontStyle, FieldKind::ComboFromEnum, {}},
    {"WallPaper", d::WallPaper, FieldKind::ComboFromEnum, {}},
};
// BevelSizeInner is a plain edit field. The two style fields are combos whose choices come from
// kBevelStyleInner and kBorderStyle through their members.
constexpr PageField kBevelFields[] = {
    {"BevelSizeInner", d::BevelSizeInner, FieldKind::Edit, {}},
    {"BevelStyleInner", d::BevelStyleInner, FieldKind::ComboFromEnum, {}},
    {"BorderStyle", d::BorderStyle, FieldKind::ComboFromEnum, {}},
};
// The three size properties are edit fields, followed by one check box per Bool flag. All seven
// check boxes are properties built by flag<F>, so their values are read from and written to
// m_flags.
constexpr PageField kDriveFields[] = {
    {"MaxDrop", d::MaxDrop, FieldKind::Edit, {}},
    {"PictureHeight", d::PictureHeight, FieldKind::Edit, {}},
    {"PictureWidth", d::PictureWidth, FieldKind::Edit, {}},
    {"DefaultPics", d::DefaultPics, FieldKind::Check, {}},
    {"DriveFixed", d::DriveFixed, FieldKind::Check, {}},
    {"DriveRemote", d::DriveRemote, FieldKind::Check, {}},
    {"DriveRemovable", d::DriveRemovable, FieldKind::Check, {}},
    {"DriveCDRom", d::DriveCDRom, FieldKind::Check, {}},
    {"DriveRamDisk", d::DriveRamDisk, FieldKind::Check, {}},
    {"Transparent", d::Transparent, FieldKind::Check, {}},
};
// The three pages in display order, each pairing a caption with its field table and an identifying
// string.
constexpr PageInfo kPages[] = {
    {"General", kGeneralFields, "KVGDRL.Kv3dDrivePropPage.1"},
    {"Bevels and Borders", kBevelFields, "Kvgdrl32.CKv3dDrivePropPage1"},
    {"Drive", kDriveFields, "Kvgdrl32.CKv3dDrivePropPage2"},
};

// The class description the COM server works from: the class's name and identifiers, the dispatch
// and event interfaces, the member, event and enum tables above, the pages and the type library.
// The numeric fields are passed through as given.
constexpr ClassInfo kClass{
    .name = "Kv3dDrive",
    .clsid = guid("{33DFC840-BECD-11CE-9BE9-00AA00575482}"),
    .progId = "KVGDRL.Kv3dDriveCtrl.1",
    .typeName = "Kv3dDrive Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKv3dDrive",
    .dispatchIid = guid("{33DFC841-BECD-11CE-9BE9-00AA00575482}"),
    .eventsName = "_DKv3dDriveEvents",
    .eventsIid = guid("{33DFC842-BECD-11CE-9BE9-00AA00575482}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "Kv3dDrive control: a drop-down list of the system's drives",
};

} // namespace

// Returns the file-scope constant, so every call and every instance share one ClassInfo that lives
// for the whole program.
const plat::com::ClassInfo& CKv3dDriveCtrl::classInfoOf() { return kClass; }
// drive_module.cpp hands this to its ModuleServer together with the server class for
// CKv3dDriveCtrl, so registration uses the same library object that kClass.typeLib points to.
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvdrive
