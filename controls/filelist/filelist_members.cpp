// The file list's identity, enumerations, member table, events and property pages.

#include "controls/filelist/filelist_ctrl.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace kvfilelist {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CKvFileListCtrl;

// Type library identity, version 1.0. kClass points at this same object through .typeLib, and
// typeLib() hands it to the module server, so the registered class and its type library always
// carry the same name and GUID.
constexpr TypeLibInfo kTypeLib{"Kvfl200Lib", guid("{6C26F263-CC1E-11CE-A0B7-00AA00575482}"), 1, 0, "KvFileList control library"};

// Values 0 to 2 match m_windowState in the window code. showAfterState shows 1 minimised and 2
// maximised, and anything else as normal. onSizeMessage writes the state back from WM_SIZE in the
// same numbering.
constexpr EnumValue kWindowStyleValues[] = {
    {"kvWindowStyleNormal", 0, "Normal"},
    {"kvWindowStyleMinimized", 1, "Minimized"},
    {"kvWindowStyleMaximized", 2, "Maximized"},
};
// Named so the WindowState member can point at it and kEnums can publish it.
constexpr EnumInfo kWindowStyle{"WindowStyleConstants", kWindowStyleValues};
// Sorted 1 to 6 select a key in sortKey and sortEntries, while 0 keeps the enumeration order. For
// value 1, windowStyle also adds LBS_SORT, so the list box orders lines that are added later as
// well.
constexpr EnumValue kSortedValues[] = {
    {"kvSortNone", 0, "None"},          {"kvSortSorted", 1, "Sorted"},        {"kvSortFileName", 2, "FileName"},
    {"kvSortExtension", 3, "Extention"}, {"kvSortDateTime", 4, "Date/Time"},  {"kvSortSize", 5, "Size"},
    {"kvSortAttributes", 6, "Attributes"},
};
// The Sorted member and the File page combo draw their choices from this.
constexpr EnumInfo kSorted{"SortedStyleConstants", kSortedValues};
// Every enumeration the members below reference through their last argument is listed here. There
// are seven in all: five come from the shared vocabulary and frame, and two are defined in this
// file.
constexpr const EnumInfo* kEnums[] = {&rt::vocab::kBorderStyle, &rt::vocab::kBevelStyleInnerTwo, &kWindowStyle, &rt::vocab::kFontStyle,
                                      &rt::vocab::kDividerStyle, &kSorted, &frame::kMousePointer};

// The single Short parameter shared by RemoveItem and every indexed property (List, Tagged,
// ColumnWidth, ColAlignment, UserData and the file columns).
constexpr ParamInfo kIndex[] = {{"index", Type::Short}};
// AddItem takes the line text first and the position second.
constexpr ParamInfo kAddItemParams[] = {{"szItem", Type::String}, {"index", Type::Short}};

// The DISPID is the only template argument, and it also instantiates C::flag and C::setFlag. A
// Boolean entry therefore cannot pair one flag's id with another flag's accessors.
template <DISPID Id>
constexpr MemberInfo flag(std::string_view name, std::string_view help)
{
    // The getter and setter are the same template specialised on Id, so each flag reads and writes
    // the slot its dispatch id selects.
    return Member::property(name, Id, Type::Bool, prop<&C::flag<Id>, &C::setFlag<Id>>(), help);
}
template <int I>
constexpr MemberInfo color(std::string_view name, DISPID id, std::string_view help)
{
    // The getter and setter are both specialised on the same slot I.
    return Member::property(name, id, Type::Color, prop<&C::color<I>, &C::setColor<I>>(), help);
}
// Builds an indexed String property over one line's column. Only the getter varies.
template <auto Getter>
constexpr MemberInfo column(std::string_view name, DISPID id, std::string_view help)
{
    // Every column property shares C::setReadOnlyColumn as its setter, so a write to any of them
    // goes to that one function.
    return Member::indexed(name, id, Type::String, kIndex, prop<Getter, &C::setReadOnlyColumn>(), help);
}

// The dispatch member table. Each entry binds a name and DISPID to the control's accessors through
// prop<>, or to a method through call<>, with a help string. BorderStyle uses the standard
// DISPID_BORDERSTYLE and pairs ControlBase's getter with the control's own setBorderStyleProp.
// BorderSave is marked MemberHidden. The stock entries at the end add the standard members.
// Enum-typed properties pass their EnumInfo as the sixth argument.
constexpr MemberInfo kMembers[] = {
    frame::members::mousePointer(d::MousePointer),
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Name of the font."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the font in points."),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold font."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic font."),
    Member::property("FontStrikethru", d::FontStrikethru, Type::Bool, prop<&C::fontStrikethru, &C::setFontStrikethru>(), "Struck-out font."),
    Member::property("FontUnderline", d::FontUnderline, Type::Bool, prop<&C::fontUnderline, &C::setFontUnderline>(), "Underlined font."),
    Member::property("ListCount", d::ListCount, Type::Short, prop<&C::listCount, &C::setListCount>(), "Number of lines (run time, read-only)."),
    Member::property("ListIndex", d::ListIndex, Type::Short, prop<&C::listIndex, &C::setListIndex>(), "Current line, -1 for none (run time)."),
    Member::property("Sorted", d::Sorted, Type::Short, prop<&C::sorted, &C::setSorted>(), "Order of the lines.", &kSorted),
    Member::property("FindString", d::FindString, Type::String, prop<&C::findString, &C::setFindString>(), "Finds the next line beginning with the text (write-only)."),
    Member::property("FoundString", d::FoundString, Type::Short, prop<&C::foundString, &C::setFoundString>(), "Line the last search found, -1 for none."),
    Member::property("SelectedCount", d::SelectedCount, Type::Short, prop<&C::selectedCount, &C::setSelectedCount>(), "Number of selected lines (run time, read-only)."),
    Member::property("TopIndex", d::TopIndex, Type::Short, prop<&C::topIndex, &C::setTopIndex>(), "First visible line (run time)."),
    Member::property("ClearBox", d::ClearBox, Type::Short, prop<&C::clearBox, &C::setClearBox>(), "Setting any value empties the list."),
    flag<d::ScreenUpdate>("ScreenUpdate", "False suspends redrawing the list."),
    flag<d::SingleSelect>("SingleSelect", "One line selected at a time."),
    flag<d::ExtendedSelect>("ExtendedSelect", "Shift and Ctrl extend the selection."),
    flag<d::HorizScroll>("HorizScroll", "Scroll sideways over the widest line."),
    flag<d::Sizeable>("Sizeable", "Sizing border."),
    flag<d::MDI>("MDI", "Caption bar on the control."),
    flag<d::MinButton>("MinButton", "Minimise button."),
    flag<d::ControlBox>("ControlBox", "System menu box."),
    Member::property("Icon", d::Icon, Type::Picture, prop<&C::icon, &C::setIcon>(), "Icon shown while the control is minimised."),
    flag<d::FileList>("FileList", "Fill the list from the directory."),
    flag<d::Drive>("Drive", "List the drives."),
    flag<d::Dir>("Dir", "List the subdirectories."),
    flag<d::Normal>("Normal", "List files without attributes."),
    flag<d::Hidden>("Hidden", "List hidden files."),
    flag<d::System>("System", "List system files."),
    flag<d::ReadOnly>("ReadOnly", "List read-only files."),
    flag<d::Archive>("Archive", "List archived files."),
    Member::property("Path", d::Path, Type::String, prop<&C::path, &C::setPath>(), "Directory listed."),
    Member::property("Pattern", d::Pattern, Type::String, prop<&C::pattern, &C::setPattern>(), "Wildcard pattern of the listed names."),
    Member::property("Text", d::Text, Type::String, prop<&C::text, &C::setTextProp>(), "The current line (run time, read-only)."),
    flag<d::ShowFDate>("ShowFDate", "Show the date column."),
    flag<d::ShowFTime>("ShowFTime", "Show the time column."),
    flag<d::ShowFSize>("ShowFSize", "Show the size column."),
    flag<d::ShowFAtt>("ShowFAtt", "Show the attribute column."),
    Member::property("Title", d::Title, Type::String, prop<&C::title, &C::setTitle>(), "Column captions separated by tabs; empty for the default."),
    Member::property("TitleHeight", d::TitleHeight, Type::Short, prop<&C::titleHeight, &C::setTitleHeight>(), "Height of the title strip in pixels."),
    flag<d::TitleBold>("TitleBold", "Title in bold."),
    flag<d::MaxButton>("MaxButton", "Maximise button (shares its bit with the tab stop)."),
    Member::property("WindowState", d::WindowState, Type::Short, prop<&C::windowState, &C::setWindowState>(), "Normal, minimised or maximised.", &kWindowStyle),
    Member::property("LastAdded", d::LastAdded, Type::Short, prop<&C::lastAdded, &C::setLastAdded>(), "Index of the line AddItem added last."),
    Member::property("FontStyle", d::FontStyle, Type::Short, prop<&C::fontStyle, &C::setFontStyle>(), "3-D look of the text.", &rt::vocab::kFontStyle),
    Member::property("BevelSizeInner", d::BevelSizeInner, Type::Short, prop<&C::bevelSizeInner, &C::setBevelSizeInner>(), "Bevel of the selected line and the title strip."),
    Member::property("BevelStyleInner", d::BevelStyleInner, Type::Short, prop<&C::bevelStyleInner, &C::setBevelStyleInner>(), "Lowered or raised inner bevel.", &rt::vocab::kBevelStyleInnerTwo),
    color<C::kLight>("LightColor", d::LightColor, "Lit edges."),
    color<C::kShadow>("ShadowColor", d::ShadowColor, "Shaded edges."),
    color<C::kBorder>("BorderColor", d::BorderColor, "Border lines and dividers."),
    color<C::kFill>("FillColor", d::FillColor, "Background of lines and title."),
    color<C::kText>("TextColor", d::TextColor, "Text of lines and title."),
    color<C::kHigh>("HighColor", d::HighColor, "Text of selected lines."),
    color<C::kSelected>("SelectedColor", d::SelectedColor, "Background of selected lines."),
    Member::property("DividerStyle", d::DividerStyle, Type::Short, prop<&C::dividerStyle, &C::setDividerStyle>(), "Lines between items.", &rt::vocab::kDividerStyle),
    flag<d::VerticalDivider>("VerticalDivider", "Dividers between columns too."),
    frame::members::mouseIcon(d::MouseIcon),
    Member::property("BorderSave", d::BorderSave, Type::Short, prop<&C::borderSave, &C::setBorderSave>(), "Kept with the form only.", nullptr, MemberHidden),
    Member::method("AddItem", d::AddItem, Type::Void, kAddItemParams, call<&C::addItem>(), "Adds a line."),
    Member::method("RemoveItem", d::RemoveItem, Type::Void, kIndex, call<&C::removeItem>(), "Removes a line."),
    Member::indexed("List", d::List, Type::String, kIndex, prop<&C::list, &C::setList>(), "A whole line, tabs included."),
    Member::indexed("Tagged", d::Tagged, Type::Bool, kIndex, prop<&C::tagged, &C::setTagged>(), "Whether a line is selected."),
    Member::indexed("ColumnWidth", d::ColumnWidth, Type::Short, kIndex, prop<&C::columnWidth, &C::setColumnWidth>(), "Column width in characters."),
    column<&C::fileName>("FileName", d::FileName, "Name and extension of a line."),
    column<&C::primaryFileName>("PrimaryFileName", d::PrimaryFileName, "Name column of a line."),
    column<&C::fileExtension>("FileExtension", d::FileExtension, "Extension of a line."),
    column<&C::fileDate>("FileDate", d::FileDate, "Date column of a line."),
    column<&C::fileTime>("FileTime", d::FileTime, "Time column of a line."),
    column<&C::fileSize>("FileSize", d::FileSize, "Size column of a line."),
    Member::indexed("UserData", d::UserData, Type::Long, kIndex, prop<&C::userData, &C::setUserData>(), "The program's value of a line."),
    column<&C::fileAtt>("FileAtt", d::FileAtt, "Attribute column of a line."),
    Member::indexed("ColAlignment", d::ColAlignment, Type::Short, kIndex, prop<&C::colAlignment, &C::setColAlignment>(), "0 left, 1 right, 2 centred."),
    Member::property("BorderStyle", DISPID_BORDERSTYLE, Type::Short, prop<&ControlBase::borderStyle, &C::setBorderStyleProp>(), "0 no border, 1 single line.", &rt::vocab::kBorderStyle),
    stock::Enabled, stock::Font, stock::BackColor, stock::ForeColor, stock::Caption, stock::HWnd, stock::Appearance,
    stock::Refresh, stock::AboutBox,
};

// The first seven events take no parameters ({}). The stock mouse, key and click events follow
// them. The window code raises Move, Resize, TopIndexChange and Close by these DISPIDs through
// fire().
constexpr MemberInfo kEvents[] = {
    Member::event("Change", d::Change, {}, "ListIndex or Tagged was set."),
    Member::event("ChangePath", d::ChangePath, {}, "Path was set and the list refilled."),
    Member::event("ChangePattern", d::ChangePattern, {}, "Pattern was set and the list refilled."),
    Member::event("Close", d::Close, {}, "The window was closed; the control hides itself."),
    Member::event("Move", d::Move, {}, "The window moved."),
    Member::event("Resize", d::Resize, {}, "The window was resized."),
    Member::event("TopIndexChange", d::TopIndexChange, {}, "The first visible line changed."),
    stock::Click, stock::DblClick, stock::KeyDown, stock::KeyPress, stock::KeyUp,
    stock::MouseDown, stock::MouseMove, stock::MouseUp,
};

// Fields of the General page, each bound to a member's DISPID and given an editor kind. The three
// ComboFromEnum fields are exactly members that carry an EnumInfo in kMembers. The About button
// binds DISPID_ABOUTBOX, which stock::AboutBox supplies.
constexpr PageField kGeneralFields[] = {
    {"Title", d::Title, FieldKind::Edit, {}},
    {"DividerStyle", d::DividerStyle, FieldKind::ComboFromEnum, {}},
    {"FontStyle", d::FontStyle, FieldKind::ComboFromEnum, {}},
    {"WindowState", d::WindowState, FieldKind::ComboFromEnum, {}},
    {"TitleHeight", d::TitleHeight, FieldKind::Edit, {}},
    {"&About...", DISPID_ABOUTBOX, FieldKind::Button, {}},
    {"ControlBox", d::ControlBox, FieldKind::Check, {}},
    {"HorizScroll", d::HorizScroll, FieldKind::Check, {}},
    {"MaxButton", d::MaxButton, FieldKind::Check, {}},
    {"MDI", d::MDI, FieldKind::Check, {}},
    {"MinButton", d::MinButton, FieldKind::Check, {}},
    {"Normal", d::Normal, FieldKind::Check, {}},
    {"ScreenUpdate", d::ScreenUpdate, FieldKind::Check, {}},
    {"Sizeable", d::Sizeable, FieldKind::Check, {}},
    {"TitleBold", d::TitleBold, FieldKind::Check, {}},
    {"VerticalDivider", d::VerticalDivider, FieldKind::Check, {}},
};
// The File page: directory, pattern, sort order, selection mode and the attribute and column
// flags. Sorted is the combo here and takes its choices from kSorted.
constexpr PageField kFileFields[] = {
    {"Path", d::Path, FieldKind::Edit, {}},
    {"Pattern", d::Pattern, FieldKind::Edit, {}},
    {"Sorted", d::Sorted, FieldKind::ComboFromEnum, {}},
    {"ExtendedSelect", d::ExtendedSelect, FieldKind::Check, {}},
    {"SingleSelect", d::SingleSelect, FieldKind::Check, {}},
    {"Archive", d::Archive, FieldKind::Check, {}},
    {"Dir", d::Dir, FieldKind::Check, {}},
    {"FileList", d::FileList, FieldKind::Check, {}},
    {"Hidden", d::Hidden, FieldKind::Check, {}},
    {"ReadOnly", d::ReadOnly, FieldKind::Check, {}},
    {"ShowFAtt", d::ShowFAtt, FieldKind::Check, {}},
    {"ShowFDate", d::ShowFDate, FieldKind::Check, {}},
    {"ShowFTime", d::ShowFTime, FieldKind::Check, {}},
    {"System", d::System, FieldKind::Check, {}},
};
// The Bevel and Border page. Both combos rely on BorderStyle and BevelStyleInner carrying
// kBorderStyle and kBevelStyleInnerTwo in kMembers.
constexpr PageField kBevelFields[] = {
    {"BorderStyle", DISPID_BORDERSTYLE, FieldKind::ComboFromEnum, {}},
    {"BevelStyleInner", d::BevelStyleInner, FieldKind::ComboFromEnum, {}},
    {"BevelSizeInner", d::BevelSizeInner, FieldKind::Edit, {}},
};
// Each page has a caption, its field list and an identifier string given as written.
constexpr PageInfo kPages[] = {
    {"General", kGeneralFields, "KVFL200.KvFileListPropPage.1"},
    {"File", kFileFields, "Kvfl2032.CFilePropPage"},
    {"Bevel and Border", kBevelFields, "Kvfl2032.CBevelPropPage"},
};

// Gathers the identity, the dispatch and event interfaces with their own IIDs, and the member,
// event, enum and page tables. The COM layer reads everything it needs for this class from this
// one object. The type library is the same kTypeLib returned by typeLib().
constexpr ClassInfo kClass{
    .name = "KvFileList",
    .clsid = guid("{6C26F260-CC1E-11CE-A0B7-00AA00575482}"),
    .progId = "KVFL200.KvFileListCtrl.1",
    .typeName = "KvFileList Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DKvFileList",
    .dispatchIid = guid("{6C26F261-CC1E-11CE-A0B7-00AA00575482}"),
    .eventsName = "_DKvFileListEvents",
    .eventsIid = guid("{6C26F262-CC1E-11CE-A0B7-00AA00575482}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x20191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "KvFileList control: a directory's entries as a multi-column list",
};

} // namespace

// Returns a reference to a namespace-scope constexpr object with static storage, so the reference
// stays valid for the life of the program.
const plat::com::ClassInfo& CKvFileListCtrl::classInfoOf() { return kClass; }
// filelist_module.cpp builds its ModuleServer from this and from the server class of
// CKvFileListCtrl. Both read the kTypeLib defined here.
const plat::com::TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace kvfilelist
