// The flowchart's identity and its one member table: enumerations, control properties, chart members,
// current-segment properties, methods and events.

#include "controls/flowchart/flow_props.h"

#include "frame/pointers.h"
#include "frame/suite_members.h"
#include "platform/com/binding.h"
#include "platform/com/control/stock.h"
#include "runtime/vocabulary.h"

namespace zbflow {

namespace {

using namespace plat::com;
namespace d = dispid;
using C = CZbFlowCtrl;
using S = Segment;

// Type library record: library name, identifier, version 1.0 and help string. kClass points at it
// through its typeLib field, and the module server in flow_module.cpp gets the same object through
// typeLib() below.
constexpr TypeLibInfo kTypeLib{"ZBFLOWLib", guid("{5C90BBC4-84F8-11D1-8D97-58A405C10000}"), 1, 0, "ZbFlowChart control library"};

// Caption alignment for SegAlignment. When painting an object, 1 adds right alignment and 2 adds
// centring to the text format; 0, and any other value, leaves the text left-aligned.
constexpr EnumValue kAlignmentValues[] = {
    {"zbLeftAlignment", 0, "Left"}, {"zbRightAlignment", 1, "Right"}, {"zbCenterAlignment", 2, "Center"}};
constexpr EnumInfo kAlignment{"ZbAlignmentConstants", kAlignmentValues};
// Values for GridLines. paintGrid returns early below 1, draws the ruled lines only for 1, and
// sets the dot at each crossing for every value from 1 up, so Lines draws both lines and dots.
constexpr EnumValue kGridlinesValues[] = {
    {"zbNoneGridLines", 0, "None"}, {"zbLineGridLines", 1, "Lines"}, {"zbDotsGridLines", 2, "Dots"}};
constexpr EnumInfo kGridlines{"ZbGridlinesConstants", kGridlinesValues};
// A style's number is the mouse button it names. onMouseDown and onMouseUp start or end a drag
// only when m_mouseControlStyle equals the button (1 or 2), so None (0) never drags.
constexpr EnumValue kMouseStyleValues[] = {
    {"zbNoneMouseStyle", 0, "None"}, {"zbLeftMouseStyle", 1, "Left Button"}, {"zbRightMouseStyle", 2, "Right Button"}};
constexpr EnumInfo kMouseStyle{"ZbMouseControlStyleConstants", kMouseStyleValues};
// Values published for ScrollBars only; the property's description says the chart shows none.
constexpr EnumValue kScrollBarsValues[] = {{"zbNoneScrollBars", 0, "None"}, {"zbVertScrollBars", 1, "Vertical"},
                                           {"zbHorizScrollBars", 2, "Horizontal"}, {"zbBothScrollBars", 3, "Both"}};
constexpr EnumInfo kScrollBars{"ZbScrollBarsConstants", kScrollBarsValues};
// The numbers match the cases of paintConnectionPoint's switch: 1 dot, 2 outline, 3 filled
// concentric, 4 dot in outline, 5 concentric, 6 framed rectangle, 7 filled rectangle. 0 reaches
// the default and draws nothing. SegConnectionStyle's range 0..7 spans exactly this table.
constexpr EnumValue kConnectPointValues[] = {
    {"zbInvisibleConnectPoint", 0, "Invisible"},   {"zbDotConnectPoint", 1, "Dot"},
    {"zbCircleConnectPoint", 2, "Circle"},         {"zbFilledCircleConnectPoint", 3, "Filled Circle"},
    {"zbCircleDotConnectPoint", 4, "Circle / Dot"}, {"zbInverseDotConnectPoint", 5, "Inverse Dot"},
    {"zbRectangleConnectPoint", 6, "Rectangle"},   {"zbFilledRectangleConnectPoint", 7, "Filled Rectangle"}};
constexpr EnumInfo kConnectPoint{"ZbConnectPointConstants", kConnectPointValues};
// Arrowhead kinds for either end of a line, 0..8. Both SegLineConnection styles check the same
// 0..8 range, and paintLine passes the value to arrowhead() for each end.
constexpr EnumValue kLineConnectValues[] = {
    {"zbNoneLineConnect", 0, "None"},
    {"zbInSmallLineConnect", 1, "In Small"},
    {"zbOutSmallLineConnect", 2, "Out Small"},
    {"zbInSmallFillLineConnect", 3, "In Small Filled"},
    {"zbOutSmallFillLineConnect", 4, "Out Small Filled"},
    {"zbInLargeLineConnect", 5, "In Large"},
    {"zbOutLargeLineConnect", 6, "Out Large"},
    {"zbInLargeFilledLineConnect", 7, "In Large Filled"},
    {"zbOutLargeFilledLineConnect", 8, "Out Large Filled"}};
constexpr EnumInfo kLineConnect{"ZbLineConnectConstants", kLineConnectValues};
// SegLineStyle is handed to paintLine as the pen style. The shaft between the two anchors is drawn
// only while the value is below PS_NULL; the arrowheads are drawn either way.
constexpr EnumValue kLineStyleValues[] = {{"zbSolidLine", 0, "Solid"},          {"zbDashLine", 1, "Dash"},
                                          {"zbDotLine", 2, "Dot"},              {"zbDashDotLine", 3, "Dash Dot"},
                                          {"zbDashDotDotLine", 4, "Dash Dot Dot"}, {"zbBorderLine", 5, "Border"}};
constexpr EnumInfo kLineStyle{"ZbSegLineStyleConstants", kLineStyleValues};
// Lock kinds for SegLock, 0..2. dragEnd catches the DispException from the SegLeft setter, which
// the comment there ties to a lock.
constexpr EnumValue kLockValues[] = {
    {"zbNoneLock", 0, "None"}, {"zbSizeLock", 1, "Size"}, {"zbSizePositionLock", 2, "Size and Position"}};
constexpr EnumInfo kLock{"ZbSegLockConstants", kLockValues};
// Segment kinds. paintChart paints every object first, then every connection point, then every
// line, so lines end up over objects. SegStyle's range 0..2 keeps a segment to one of these three.
constexpr EnumValue kSegStyleValues[] = {
    {"zbObjectStyle", 0, "Flow Chart Object"}, {"zbConnectionStyle", 1, "Connection Point"}, {"zbLineStyle", 2, "Line"}};
constexpr EnumInfo kSegStyle{"ZbSegStyleConstants", kSegStyleValues};

// Every enumeration the type library publishes: the nine defined above, then the shared tables
// from the runtime vocabulary and the frame. The members below point at these objects through
// their optional EnumInfo argument.
constexpr const EnumInfo* kEnums[] = {
    &kAlignment, &kGridlines, &kMouseStyle, &kScrollBars, &kConnectPoint, &kLineConnect, &kLineStyle, &kLock, &kSegStyle,
    &rt::vocab::kZbBevelStyle, &rt::vocab::kZbBevelStyleInner, &rt::vocab::kZbBorderStyle, &rt::vocab::kZbFontStyle,
    &rt::vocab::kZbWallpaper, &rt::vocab::kZb3D, &frame::kZbMousePointer,
};

// Default bounds for segShort: any property that does not pass a range gets Lo 1, Hi 0 and is not
// checked. SegLineConnection1 passes the pair explicitly only so that it can give After::Tracked
// as the later template argument.
constexpr int kNoRange = 1, kNoRangeHi = 0; // Lo > Hi: no check

template <int I>
constexpr MemberInfo color(std::string_view name, DISPID id, std::string_view help)
{
    // The getter and setter are picked at compile time by prop<>, so each slot gets its own
    // instantiated accessor pair.
    return Member::property(name, id, Type::Color, prop<&C::color<I>, &C::setColor<I>>(), help);
}

// Short property of the current segment (the one SegxIndexMain names). F is the Segment field,
// Lo..Hi the accepted range and A what follows a write, Repaint unless given. For example,
// segShort<&S::lineStyle, d::SegLineStyle, 0, 5> checks the range 0..5, while SegBevelSize keeps
// the defaults and is unchecked.
template <auto F, DISPID Id, int Lo = kNoRange, int Hi = kNoRangeHi, After A = After::Repaint>
constexpr MemberInfo segShort(std::string_view name, std::string_view help, const EnumInfo* e = nullptr)
{
    // Id is forwarded to the accessor templates as well as to the member record, so the same
    // dispatch id reaches both the record and the accessors.
    return Member::property(name, Id, Type::Short, prop<&C::segShort<F, Id, Lo, Hi, A>, &C::setSegShort<F, Id, Lo, Hi, A>>(), help, e);
}
// Boolean field of the current segment, with no range. Most use Repaint; SegEnabled and SegVisible
// pass After::Enabled and After::Visible instead.
template <auto F, DISPID Id, After A = After::Repaint>
constexpr MemberInfo segBool(std::string_view name, std::string_view help)
{
    return Member::property(name, Id, Type::Bool, prop<&C::segBool<F, Id, A>, &C::setSegBool<F, Id, A>>(), help);
}
// Colour field of the current segment. There is no range or After argument, so what follows a
// write is whatever setSegColor does.
template <auto F, DISPID Id>
constexpr MemberInfo segColor(std::string_view name, std::string_view help)
{
    return Member::property(name, Id, Type::Color, prop<&C::segColor<F, Id>, &C::setSegColor<F, Id>>(), help);
}
// P selects the edge of the segment rectangle in twips: 0 left, 1 top, 2 width, 3 height, as the
// SegLeft, SegTop, SegWidth and SegHeight entries use it. dragEnd calls setSegPosition<0> so that
// a dropped segment passes through the SegLeft path.
template <int P>
constexpr MemberInfo segPosition(std::string_view name, DISPID id, std::string_view help)
{
    // Long values carry twips; dragEnd converts pixels with XPixelsToTwips before calling the
    // setter.
    return Member::property(name, id, Type::Long, prop<&C::segPosition<P>, &C::setSegPosition<P>>(), help);
}

// AddItem takes the control name and the new segment's type. The AddItem event that follows
// reports the segment's index and type through kAddItemEventParams.
constexpr ParamInfo kAddItemParams[] = {{"ctlName", Type::String}, {"iType", Type::Short}};
// Position of the segment to remove; the method's description says later positions then move down
// one place.
constexpr ParamInfo kRemoveItemParams[] = {{"Index", Type::Short}};

// The dispatch member list. The control-property block keeps its order because it is the save
// order; the Font block mirrors the stock Font; every Seg entry acts on the SegxIndexMain segment.
// Templated entries share one accessor pattern. Caption, names, font name and size, selection,
// data, pictures and the second line connection use dedicated accessors instead. The stock members
// close the list. FileWrite, FileRead and the other file and print actions are property writes
// that take a number or handle.
constexpr MemberInfo kMembers[] = {
    // ---- control properties, in the order they are saved ----
    frame::members::mousePointer(d::MousePointer, &frame::kZbMousePointer),
    Member::property("AutoSize", d::AutoSize, Type::Bool, prop<&C::autoSize, &C::setAutoSize>(), "Auto-size rule of the face's wallpaper."),
    Member::property("BevelSize", d::BevelSize, Type::Short, prop<&C::bevelSize, &C::setBevelSize>(), "Width of the face's bevel in pixels."),
    Member::property("BevelStyle", d::BevelStyle, Type::Short, prop<&C::bevelStyle, &C::setBevelStyle>(), "Look of the face's bevel.", &rt::vocab::kZbBevelStyleInner),
    color<C::kBorder>("BorderColor", d::BorderColor, "Border of the face and of every segment."),
    color<C::kFill>("FillColor", d::FillColor, "Colour of the face."),
    Member::property("FontStyle", d::FontStyle, Type::Short, prop<&C::fontStyle, &C::setFontStyle>(), "Kept for the form; captions use their segments' font style.", &rt::vocab::kZbFontStyle),
    Member::property("FontTransparent", d::FontTransparent, Type::Bool, prop<&C::fontTransparent, &C::setFontTransparent>(), "Kept for the form; captions are always transparent."),
    color<C::kLight>("LightColor", d::LightColor, "Lit edges of the face's bevel."),
    color<C::kShadow>("ShadowColor", d::ShadowColor, "Shaded edges of the face's bevel."),
    Member::property("WallPaper", d::WallPaper, Type::Short, prop<&C::wallPaper, &C::setWallPaper>(), "Wallpaper mode of the face.", &rt::vocab::kZbWallpaper),
    color<C::kGrid>("GridColor", d::GridColor, "Colour of the grid."),
    Member::property("GridLines", d::GridLines, Type::Short, prop<&C::gridLines, &C::setGridLines>(), "Grid drawn over the chart: none, lines or dots.", &kGridlines),
    Member::property("GridSnap", d::GridSnap, Type::Bool, prop<&C::gridSnap, &C::setGridSnap>(), "Positions snap to the grid."),
    Member::property("GridHeight", d::GridHeight, Type::Long, prop<&C::gridHeight, &C::setGridHeight>(), "Vertical grid step in twips."),
    Member::property("GridWidth", d::GridWidth, Type::Long, prop<&C::gridWidth, &C::setGridWidth>(), "Horizontal grid step in twips."),
    Member::property("ScrollBars", d::ScrollBars, Type::Short, prop<&C::scrollBars, &C::setScrollBars>(), "Kept for the form; the chart shows no scroll bars.", &kScrollBars),
    Member::property("MouseControlStyle", d::MouseControlStyle, Type::Short, prop<&C::mouseControlStyle, &C::setMouseControlStyle>(), "Button that moves and sizes selected segments.", &kMouseStyle),
    Member::property("ScreenUpdate", d::ScreenUpdate, Type::Bool, prop<&C::screenUpdate, &C::setScreenUpdate>(), "While false nothing is painted."),
    color<C::kText>("TextColor", d::TextColor, "Kept for the form; captions use their segments' text colour."),
    Member::property("Picture", d::Picture, Type::Picture, prop<&C::picture, &C::setPicture>(), "Kept for the form; never drawn."),
    Member::property("BorderStyle", DISPID_BORDERSTYLE, Type::Short, prop<&C::flowBorderStyle, &C::setFlowBorderStyle>(), "Border of the face.", &rt::vocab::kZbBorderStyle),
    frame::members::mouseIcon(d::MouseIcon),
    // ---- the stock Font's attributes (run time only for reading) ----
    Member::property("FontName", d::FontName, Type::String, prop<&C::fontName, &C::setFontName>(), "Face of the caption font."),
    Member::property("FontSize", d::FontSize, Type::Single, prop<&C::fontSize, &C::setFontSize>(), "Size of the caption font in points."),
    Member::property("FontBold", d::FontBold, Type::Bool, prop<&C::fontBold, &C::setFontBold>(), "Bold caption font."),
    Member::property("FontItalic", d::FontItalic, Type::Bool, prop<&C::fontItalic, &C::setFontItalic>(), "Italic caption font."),
    Member::property("FontStrikeThru", d::FontStrikeThru, Type::Bool, prop<&C::fontStrikeThru, &C::setFontStrikeThru>(), "Struck-out caption font."),
    Member::property("FontUnderLine", d::FontUnderLine, Type::Bool, prop<&C::fontUnderLine, &C::setFontUnderLine>(), "Underlined caption font."),
    // ---- the chart ----
    Member::property("SegxCount", d::SegxCount, Type::Short, prop<&C::segxCount, &C::setSegxCount>(), "Number of segments."),
    Member::property("SegxIndexMain", d::SegxIndexMain, Type::Short, prop<&C::segxIndexMain, &C::setSegxIndexMain>(), "The current segment, which every Seg property reads and writes."),
    Member::property("SegxName", d::SegxName, Type::String, prop<&C::segxName, &C::setSegxName>(), "Name of the current segment."),
    frame::members::action<&C::setFileWrite>("FileWrite", d::FileWrite, Type::Long, "Writes the chart to the program's open file of this number."),
    frame::members::action<&C::setFileRead>("FileRead", d::FileRead, Type::Long, "Replaces the chart by the one in the program's open file of this number."),
    frame::members::action<&C::setChartPrint>("ChartPrint", d::ChartPrint, Type::Long, "Prints the chart on the device context of this handle, 7.5 inches wide."),
    frame::members::action<&C::setFileWriteSelected>("FileWriteSelected", d::FileWriteSelected, Type::Long, "Writes the selected segments as a chart of their own."),
    frame::members::action<&C::setFileReadAdd>("FileReadAdd", d::FileReadAdd, Type::Long, "Appends the chart in the file under the first selected segment."),
    // ---- the current segment ----
    segShort<&S::bevelStyle, d::SegBevelStyle>("SegBevelStyle", "Look of the segment's bevel.", &rt::vocab::kZbBevelStyle),
    segShort<&S::bevelSize, d::SegBevelSize>("SegBevelSize", "Width of the segment's bevel in pixels."),
    segColor<&S::lightColor, d::SegLightColor>("SegLightColor", "Lit edges of bevel and 3-D caption."),
    segColor<&S::shadowColor, d::SegShadowColor>("SegShadowColor", "Shaded edges of bevel and 3-D caption."),
    segColor<&S::fillColor, d::SegFillColor>("SegFillColor", "Face of an object; fill of filled arrowheads."),
    segColor<&S::textColor, d::SegTextColor>("SegTextColor", "Caption, connection point glyph and line colour."),
    segShort<&S::alignment, d::SegAlignment>("SegAlignment", "Alignment of the caption.", &kAlignment),
    segBool<&S::autoSize, d::SegAutoSize>("SegAutoSize", "Kept with the segment; segments are never resized."),
    Member::property("SegCaption", d::SegCaption, Type::String, prop<&C::segCaption, &C::setSegCaption>(), "Caption of an object."),
    segBool<&S::multiline, d::SegMultiline>("SegMultiline", "Caption wraps at word breaks."),
    segShort<&S::fontStyle, d::SegFontStyle>("SegFontStyle", "Flat or 3-D caption.", &rt::vocab::kZbFontStyle),
    segBool<&S::fontTransparent, d::SegFontTransparent>("SegFontTransparent", "Kept with the segment; captions are always transparent."),
    Member::property("SegPicture1", d::SegPicture1, Type::Picture, prop<&C::segPicture<1>, &C::setSegPicture<1>>(), "Picture laid over an object's face."),
    Member::property("SegPicture2", d::SegPicture2, Type::Picture, prop<&C::segPicture<2>, &C::setSegPicture<2>>(), "Second picture, kept with the segment."),
    segShort<&S::wallPaper, d::SegWallPaper, 0, 2>("SegWallPaper", "How the picture covers the face.", &rt::vocab::kZbWallpaper),
    segColor<&S::borderColor, d::SegBorderColor>("SegBorderColor", "Kept with the segment; borders use the control's BorderColor."),
    segShort<&S::connectionStyle, d::SegConnectionStyle, 0, 7>("SegConnectionStyle", "Glyph of a connection point.", &kConnectPoint),
    segBool<&S::enabled, d::SegEnabled, After::Enabled>("SegEnabled", "The segment can be hit by the mouse."),
    segShort<&S::lineConnection1Style, d::SegLineConnection1Style, 0, 8, After::Tracked>("SegLineConnection1Style", "Arrowhead at the line's start.", &kLineConnect),
    segShort<&S::lineConnection2Style, d::SegLineConnection2Style, 0, 8, After::Tracked>("SegLineConnection2Style", "Arrowhead at the line's end.", &kLineConnect),
    segShort<&S::lineStyle, d::SegLineStyle, 0, 5>("SegLineStyle", "Pen of a line; Border draws only the arrowheads.", &kLineStyle),
    segShort<&S::lineWidth, d::SegLineWidth>("SegLineWidth", "Pen width of lines and connection points in pixels."),
    Member::property("SegName", d::SegName, Type::String, prop<&C::segName, &C::setSegName>(), "Name of the segment (fewer than 45 bytes)."),
    Member::property("SegSelected", d::SegSelected, Type::Bool, prop<&C::segSelected, &C::setSegSelected>(), "The segment is selected for mouse editing."),
    segShort<&S::style, d::SegStyle, 0, 2, After::Tracked>("SegStyle", "Object, connection point or line.", &kSegStyle),
    segShort<&S::borderStyle, d::SegBorderStyle, 0, 2>("SegBorderStyle", "Border of an object.", &rt::vocab::kZbBorderStyle),
    Member::property("SegData", d::SegData, Type::Long, prop<&C::segData, &C::setSegData>(), "Free for the application."),
    segBool<&S::visible, d::SegVisible, After::Visible>("SegVisible", "The segment is shown."),
    segShort<&S::lock, d::SegLock, 0, 2, After::Tracked>("SegLock", "Size, or size and position, locked.", &kLock),
    segBool<&S::transparent, d::SegTransparent>("SegTransparent", "The object's face is not filled."),
    segBool<&S::fontBold, d::SegFontBold>("SegFontBold", "Bold segment font."),
    segBool<&S::fontItalic, d::SegFontItalic>("SegFontItalic", "Italic segment font."),
    Member::property("SegFontName", d::SegFontName, Type::String, prop<&C::segFontName, &C::setSegFontName>(), "Face of the segment font (at most 30 bytes)."),
    Member::property("SegFontSize", d::SegFontSize, Type::Single, prop<&C::segFontSize, &C::setSegFontSize>(), "Size of the segment font in points; 0 uses the control's Font."),
    segBool<&S::fontStrikeThru, d::SegFontStrikeThru>("SegFontStrikeThru", "Struck-out segment font."),
    segBool<&S::fontUnderLine, d::SegFontUnderLine>("SegFontUnderLine", "Underlined segment font."),
    segShort<&S::index, d::SegIndex>("SegIndex", "Free for the application."),
    segPosition<1>("SegTop", d::SegTop, "Top in twips, from the parent's top."),
    segPosition<0>("SegLeft", d::SegLeft, "Left in twips, from the parent's left."),
    segPosition<3>("SegHeight", d::SegHeight, "Height in twips."),
    segPosition<2>("SegWidth", d::SegWidth, "Width in twips."),
    segShort<&S::parent, d::SegParent>("SegParent", "Segment whose top-left corner the position is relative to; -1 none."),
    segShort<&S::lineConnection1, d::SegLineConnection1, kNoRange, kNoRangeHi, After::Tracked>("SegLineConnection1", "Segment where the line starts; -1 none."),
    Member::property("SegLineConnection2", d::SegLineConnection2, Type::Short, prop<&C::segLineConnection2, &C::setSegLineConnection2>(), "Segment where the line ends."),
    // ---- methods ----
    Member::method("AddItem", d::AddItem, Type::Void, kAddItemParams, call<&C::addItem>(), "Appends a segment and fires AddItem for it."),
    Member::method("RemoveItem", d::RemoveItem, Type::Void, kRemoveItemParams, call<&C::removeItem>(), "Removes a segment; later positions move down one place."),
    Member::method("Clear", d::Clear, Type::Void, {}, call<&C::clear>(), "Removes every segment."),
    stock::BackColor, stock::ForeColor, stock::Enabled, stock::Font, stock::HWnd, stock::Appearance,
    stock::Refresh, stock::AboutBox,
};

// Event parameters all go by reference. The segment index is -1 when the hit test finds no
// segment, as segmentAt returns for a missing window too.
constexpr ParamInfo kIndexParam[] = {{"MainSegIndex", Type::Short, ParamByRef}};
// Parameters of SegDragDrop, which its description says is never fired.
constexpr ParamInfo kDropParams[] = {{"MainSegIndex", Type::Short, ParamByRef}, {"x", Type::Single, ParamByRef}, {"y", Type::Single, ParamByRef}};
// Parameters of SegDragOver, which is likewise declared but never fired.
constexpr ParamInfo kOverParams[] = {{"MainSegIndex", Type::Short, ParamByRef}, {"x", Type::Single, ParamByRef},
                                     {"y", Type::Single, ParamByRef}, {"State", Type::Short, ParamByRef}};
// Order and types match fireSegMouse. It passes a short index, the short button (1, 2, or the held
// button or 0 on a move), Shift as 1 when MK_SHIFT is down and otherwise 0, and x and y as floats
// in twips.
constexpr ParamInfo kSegMouseParams[] = {{"MainSegIndex", Type::Short, ParamByRef}, {"Button", Type::Short, ParamByRef},
                                         {"Shift", Type::Short, ParamByRef}, {"x", Type::Single, ParamByRef},
                                         {"y", Type::Single, ParamByRef}};
// Filled for the segment that AddItem has just appended.
constexpr ParamInfo kAddItemEventParams[] = {{"MainSegIndex", Type::Short, ParamByRef}, {"NewType", Type::Short, ParamByRef}};

// Stock mouse events come first, then the segment events. For each message, flow_mouse.cpp fires
// the segment events before the stock handling runs; a right press and both releases add a
// SegClick after the SegMouse event.
constexpr MemberInfo kEvents[] = {
    stock::Click, stock::DblClick, stock::MouseDown, stock::MouseMove, stock::MouseUp,
    Member::event("SegClick", d::SegClick, kIndexParam, "A segment (or -1) was clicked."),
    Member::event("SegDblClick", d::SegDblClick, kIndexParam, "A segment (or -1) was double-clicked."),
    Member::event("SegDragDrop", d::SegDragDrop, kDropParams, "Declared for dragging between controls; never fired."),
    Member::event("SegDragOver", d::SegDragOver, kOverParams, "Declared for dragging between controls; never fired."),
    Member::event("SegMouseDown", d::SegMouseDown, kSegMouseParams, "A mouse button went down over a segment (or -1)."),
    Member::event("SegMouseMove", d::SegMouseMove, kSegMouseParams, "The mouse moved over a segment (or -1)."),
    Member::event("SegMouseUp", d::SegMouseUp, kSegMouseParams, "A mouse button went up over a segment (or -1)."),
    Member::event("AddItem", d::AddItemEvent, kAddItemEventParams, "AddItem appended a segment; set it up here."),
};

// A single property page named General, with an empty list.
constexpr PageInfo kPages[] = {{"General", {}}};

// Joins the type library, both interfaces, the member, event and enumeration tables and the page
// into the class that classInfoOf() hands out. control marks it as a control and toolboxBitmap
// selects its toolbox image.
constexpr ClassInfo kClass{
    .name = "ZbFlowChart",
    .clsid = guid("{5C90BBC7-84F8-11D1-8D97-58A405C10000}"),
    .progId = "ZBFLOW.ZbFlowCtrl.1",
    .typeName = "ZbFlowChart Control",
    .typeLib = &kTypeLib,
    .dispatchName = "_DZbFlow",
    .dispatchIid = guid("{5C90BBC5-84F8-11D1-8D97-58A405C10000}"),
    .eventsName = "_DZbFlowEvents",
    .eventsIid = guid("{5C90BBC6-84F8-11D1-8D97-58A405C10000}"),
    .members = kMembers,
    .events = kEvents,
    .enums = kEnums,
    .miscStatus = 0x30191,
    .toolboxBitmap = 1,
    .control = true,
    .pages = kPages,
    .help = "ZbFlowChart control: objects, connection points and lines edited with the mouse",
    // The page class has a fixed identifier of its own, beside the control's.
    .pageClsid = guid("{5C90BBC8-84F8-11D1-8D97-58A405C10000}"),
};

} // namespace

// Gives out the one static record, so every caller sees the same tables.
const ClassInfo& CZbFlowCtrl::classInfoOf() { return kClass; }
// Read by quillonModuleServer, which builds the module's server from this library and
// serverClass<CZbFlowCtrl>().
const TypeLibInfo& typeLib() { return kTypeLib; }

} // namespace zbflow
