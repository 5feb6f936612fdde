#pragma once
// ZbFlowChart: a chart of objects, connection points and lines that a program builds segment by
// segment. Every Seg property reads and writes the segment that SegxIndexMain names; AddItem appends
// a segment and lets the AddItem event set it up; the control paints objects off-screen (frame,
// picture, caption), then connection points, lines with arrowheads and the grid.
//
// Files: flow_segment.* (records, table, snapping, arrowheads), flow_ctrl.cpp (properties, methods,
// persistence), flow_paint.cpp (painting and the two exported enumeration callbacks),
// flow_tracking.* (the module-wide table of shown segments, hit testing), flow_mouse.cpp (events,
// cursors, dragging), flow_file.* and flow_ctrl_file.cpp (chart files), flow_print.cpp (ChartPrint),
// flow_members.cpp (identity and member table), flow_module.cpp (module entry points).

#include "controls/flowchart/flow_segment.h"

#include "frame/suite_ctrl_base.h"
#include "platform/gfx/font.h"

#include <cstdint>
#include <string>

namespace plat {
class HandleTable;
struct MetaRecord;
struct TextMetrics;
} // namespace plat

// The callbacks the module exports for the platform's enumerations (flow_paint.cpp). Painting looks
// them up by name among the exports of the module that holds it.
extern "C" {
int ZbEnumMetaProc(plat::Dc* dc, plat::HandleTable* table, const plat::MetaRecord* record, int objects, plat::LPARAM data);
int EnumFontforFlow(const plat::LogFont* logFont, const plat::TextMetrics* metrics, int fontType, plat::LPARAM buffer);
}

namespace zbflow {

namespace dispid {
using plat::com::DISPID;
constexpr DISPID MousePointer = 1, AutoSize = 2, BevelSize = 3, BevelStyle = 4, BorderColor = 5, FillColor = 6,
                 FontStyle = 7, LightColor = 8, ShadowColor = 9, WallPaper = 10, GridColor = 11, GridLines = 12,
                 GridSnap = 13, MouseControlStyle = 14, TextColor = 15, FontTransparent = 16, GridHeight = 17,
                 GridWidth = 18, Picture = 19, ScrollBars = 20, SegxName = 21, FileWrite = 22, FileRead = 23,
                 ChartPrint = 24, ScreenUpdate = 25, FileWriteSelected = 26, FileReadAdd = 27, SegBevelStyle = 28,
                 SegBevelSize = 29, SegLightColor = 30, SegShadowColor = 31, SegFillColor = 32, SegTextColor = 33,
                 SegAlignment = 34, SegAutoSize = 35, SegCaption = 36, SegMultiline = 37, SegFontStyle = 38,
                 SegFontTransparent = 39, SegPicture1 = 40, SegPicture2 = 41, SegWallPaper = 42, SegBorderColor = 43,
                 SegConnectionStyle = 44, SegEnabled = 45, SegLineConnection1Style = 46, SegLineConnection2Style = 47,
                 SegLineStyle = 48, SegLineWidth = 49, SegName = 50, SegSelected = 51, SegStyle = 52,
                 SegBorderStyle = 53, SegData = 54, SegVisible = 55, SegLock = 56, SegTransparent = 57,
                 SegFontBold = 58, SegFontItalic = 59, SegFontName = 60, FontSize = 61, SegFontSize = 62,
                 SegFontStrikeThru = 63, SegFontUnderLine = 64, FontBold = 65, FontItalic = 66, FontName = 67,
                 FontStrikeThru = 68, FontUnderLine = 69, SegIndex = 70, SegxCount = 71, SegxIndexMain = 72,
                 SegTop = 73, SegLeft = 74, SegHeight = 75, SegWidth = 76, SegParent = 77, SegLineConnection1 = 78,
                 SegLineConnection2 = 79, MouseIcon = 80, RemoveItem = 81, Clear = 82, AddItem = 83;
// Events.
constexpr DISPID SegClick = 1, SegDblClick = 2, SegDragDrop = 3, SegDragOver = 4, SegMouseDown = 5, SegMouseMove = 6,
                 SegMouseUp = 7, AddItemEvent = 8;
} // namespace dispid

// Error numbers of the chart.
constexpr int kErrParentOfOther = 32850;
constexpr int kErrEndOfLine = 32851;
constexpr int kErrLocked = 32852;

// What a current-segment setter does after storing.
enum class After { Repaint, NotifyOnly, Enabled, Selected, Visible, Tracked };

// The identity the module registers (flow_members.cpp).
const plat::com::TypeLibInfo& typeLib();

class CZbFlowCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CZbFlowCtrl();
    ~CZbFlowCtrl() override;

    // ---- control properties --------------------------------------------------------------------
    bool autoSize() { return m_autoSize; }
    void setAutoSize(bool v) { m_autoSize = v; propertyChanged(dispid::AutoSize); }
    std::int16_t bevelSize() { return m_bevelSize; }
    void setBevelSize(std::int16_t v) { m_bevelSize = v; propertyChanged(dispid::BevelSize); }
    std::int16_t bevelStyle() { return m_bevelStyle; }
    void setBevelStyle(std::int16_t v) { m_bevelStyle = v; propertyChanged(dispid::BevelStyle); }
    std::int16_t fontStyle() { return m_fontStyle; }
    void setFontStyle(std::int16_t v) { m_fontStyle = v; propertyChanged(dispid::FontStyle); }
    bool fontTransparent() { return m_fontTransparent; }
    void setFontTransparent(bool v) { m_fontTransparent = v; propertyChanged(dispid::FontTransparent); }
    std::int16_t wallPaper() { return m_wallPaper; }
    void setWallPaper(std::int16_t v) { m_wallPaper = v; propertyChanged(dispid::WallPaper); }
    std::int16_t gridLines() { return m_gridLines; }
    void setGridLines(std::int16_t v) { m_gridLines = v; propertyChanged(dispid::GridLines); }
    bool gridSnap() { return m_gridSnap; }
    void setGridSnap(bool v) { m_gridSnap = v; propertyChanged(dispid::GridSnap, false); }
    std::int32_t gridHeight() { return m_gridHeight; }
    void setGridHeight(std::int32_t v) { m_gridHeight = v; propertyChanged(dispid::GridHeight); }
    std::int32_t gridWidth() { return m_gridWidth; }
    void setGridWidth(std::int32_t v) { m_gridWidth = v; propertyChanged(dispid::GridWidth); }
    std::int16_t scrollBars() { return m_scrollBars; }
    void setScrollBars(std::int16_t v) { m_scrollBars = v; propertyChanged(dispid::ScrollBars); }
    std::int16_t mouseControlStyle() { return m_mouseControlStyle; }
    void setMouseControlStyle(std::int16_t v) { m_mouseControlStyle = v; setModifiedFlag(); }
    bool screenUpdate() { return m_screenUpdate; }
    // Turning painting back on does not repaint by itself.
    void setScreenUpdate(bool v) { m_screenUpdate = v; propertyChanged(dispid::ScreenUpdate, false); }
    plat::com::RefPtr<plat::com::IPictureDisp> picture() { return m_picture; }
    void setPicture(plat::com::RefPtr<plat::com::IPictureDisp> p);
    template <int I> std::uint32_t color() { return m_colors[I]; }
    template <int I> void setColor(std::uint32_t v) { setColorOf(I, v); }
    std::int16_t flowBorderStyle() { return m_borderStyle; }
    void setFlowBorderStyle(std::int16_t v);

    // The stock Font's attributes, readable only at run time.
    std::string fontName();
    void setFontName(std::string v);
    float fontSize();
    void setFontSize(float v);
    bool fontBold();
    void setFontBold(bool v);
    bool fontItalic();
    void setFontItalic(bool v);
    bool fontStrikeThru();
    void setFontStrikeThru(bool v);
    bool fontUnderLine();
    void setFontUnderLine(bool v);

    // ---- chart ----------------------------------------------------------------------------------
    std::int16_t segxCount() { return static_cast<std::int16_t>(m_table.count()); }
    void setSegxCount(std::int16_t) { raiseError(static_cast<int>(plat::com::HostError::PropertyReadOnly)); }
    std::int16_t segxIndexMain() { return m_current; }
    void setSegxIndexMain(std::int16_t v) { m_current = v; setModifiedFlag(); }
    std::string segxName() { return segName(); }
    void setSegxName(std::string v) { setNameOf(std::move(v), dispid::SegxName); }

    // Chart files (flow_ctrl_file.cpp): the value is the host's number of a file the program opened.
    void setFileWrite(std::int32_t fileNumber);
    void setFileRead(std::int32_t fileNumber);
    void setFileWriteSelected(std::int32_t fileNumber);
    void setFileReadAdd(std::int32_t fileNumber);
    // Prints the chart on the device context this handle names (flow_print.cpp).
    void setChartPrint(std::int32_t deviceContext);
    // The printing itself, on a context in hand.
    void printChart(plat::Dc& dc);

    void addItem(std::string ctlName, std::int16_t iType);
    void removeItem(std::int16_t index);
    void clear();

    // ---- current segment --------------------------------------------------------------------------
    // Numbers of the record; `Lo > Hi` means no range check.
    template <auto Field, plat::com::DISPID Id, int Lo, int Hi, After A = After::Repaint>
    std::int16_t segShort();
    template <auto Field, plat::com::DISPID Id, int Lo, int Hi, After A = After::Repaint>
    void setSegShort(std::int16_t v);
    template <auto Field, plat::com::DISPID Id, After A = After::Repaint>
    bool segBool();
    template <auto Field, plat::com::DISPID Id, After A = After::Repaint>
    void setSegBool(bool v);
    template <auto Field, plat::com::DISPID Id>
    std::uint32_t segColor();
    template <auto Field, plat::com::DISPID Id>
    void setSegColor(std::uint32_t v);
    std::int32_t segData();
    void setSegData(std::int32_t v);
    bool segSelected();
    void setSegSelected(bool v);
    float segFontSize();
    void setSegFontSize(float v);
    std::string segName();
    void setSegName(std::string v) { setNameOf(std::move(v), dispid::SegName); }
    std::string segFontName();
    void setSegFontName(std::string v);
    std::string segCaption();
    void setSegCaption(std::string v);
    template <int N> plat::com::RefPtr<plat::com::IPictureDisp> segPicture();
    template <int N> void setSegPicture(plat::com::RefPtr<plat::com::IPictureDisp> p);
    std::int16_t segLineConnection2();
    void setSegLineConnection2(std::int16_t v);
    // Positions in twips: 0 left, 1 top, 2 width, 3 height.
    template <int P> std::int32_t segPosition();
    template <int P> void setSegPosition(std::int32_t v);

    // ---- for tests, painting and printing -----------------------------------------------------
    enum ColorIndex { kBorder = 0, kFill = 1, kLight = 2, kShadow = 3, kGrid = 4, kText = 5 };
    const SegmentTable& table() const { return m_table; }
    // Paints segment i into `target`. With `offscreen` an object is composed in a bitmap of its own
    // and copied in one transfer; without it everything goes straight to the target (printing).
    void paintSegment(int i, plat::Dc& target, bool offscreen, const plat::Rect& clip);
    // The whole chart into `dc` over `bounds`: face, objects, connection points, lines, grid.
    void paintChart(plat::Dc& dc, const plat::Rect& bounds);
    void paintGrid(plat::Dc& dc, const plat::Rect& client);
    // The font a segment's caption is drawn in on `dc`: the caption font, or its own.
    plat::Font segmentFont(const Segment& s, const plat::Dc& dc) const;
    const plat::Font& captionFont() const { return m_captionFont; }
    // Grid steps in pixels.
    int gridStepX() const;
    int gridStepY() const;

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    void onFontChanged() override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onMouseDown(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onMouseUp(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onMouseMove(plat::Point p, plat::WPARAM keys) override;
    void onDblClick(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onAmbientPropertyChange(plat::com::DISPID id) override;
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    // Empties the table (one zero record) and forgets this control's tracking entries.
    void clearTable();
    int gridOrigin() const;
    void setColorOf(int i, std::uint32_t v);
    plat::com::FontDesc fontDesc() const;
    void setFontDesc(const plat::com::FontDesc& d, plat::com::DISPID id);
    void requireRunMode() const;
    void refreshCaptionFont();
    [[noreturn]] void invalid() const;
    Segment* current();
    // What a setter does once the value is stored.
    void afterSet(After a, plat::com::DISPID id);
    void setNameOf(std::string v, plat::com::DISPID id);
    plat::Rect clientRect() const;
    // Repaint of the current segment alone (marks, segment, marks, grid), straight to the window.
    void repaintSegment();
    // Tracking entries (flow_tracking.cpp): one segment registered anew, the lines that end on it,
    // every entry of this control dropped and registered from the visible segments.
    void trackSegment(int i);
    void trackLinesEndingOn(int i);
    void rebuildTracking();
    void untrackSegment(int i);
    void dropTracking(plat::HWND window);
    // The chart changed under whatever the mouse was doing: drag state and entries start again.
    void chartReplaced();
    // SegSelected changed: the entry follows and the segment's marks are inverted at once.
    void selectionChanged(int i);
    // Draws the inverted selection marks of this control's entries.
    void drawMarks(plat::Dc& dc);

    // Mouse (flow_mouse.cpp).
    void fireSegMouse(plat::com::DISPID id, int segment, int button, plat::WPARAM keys, plat::Point p);
    void fireSegClick(plat::com::DISPID id, int segment);
    int segmentAt(plat::Point p) const;
    // The handle code under p in handle mode, else -1.
    int zoneAt(plat::Point p) const;
    void cursorFeedback(plat::Point p);
    bool setZoneCursor();
    void drawFocusRects();
    void dragStart(plat::Point p);
    void dragStep(plat::Point p);
    void dragEnd();
    // A drag of this control ends without moving anything (the chart changed under it).
    void cancelDrag();

    void paintObject(int i, const Segment& s, plat::Dc& target, bool offscreen, const plat::Rect& clip);
    void paintConnectionPoint(plat::Rect r, const Segment& s, plat::Dc& target, const plat::Rect& clip);
    void paintLine(const Segment& s, plat::Dc& target);
    void drawFace(plat::Dc& dc, const plat::Rect& bounds);

    SegmentTable m_table;
    std::uint64_t m_generation = 0; // counts changes of the table's shape
    std::int16_t m_current = 0;
    bool m_screenUpdate = true;
    std::int16_t m_heldButton = 0;        // 1 left, 2 right, 0 none
    int m_cursorCode = -1;                // handle code whose cursor is shown, -1 none
    plat::HCURSOR m_cursorBefore = nullptr; // the cursor before the first zone
    plat::Font m_captionFont;

    bool m_autoSize = true;
    std::int16_t m_bevelSize = 0;
    std::int16_t m_bevelStyle = 0;
    std::int16_t m_fontStyle = 0;
    bool m_fontTransparent = false;
    std::int16_t m_wallPaper = 0;
    std::int16_t m_gridLines = 0;
    bool m_gridSnap = true;
    std::int32_t m_gridHeight = 150;
    std::int32_t m_gridWidth = 150;
    std::int16_t m_scrollBars = 0;
    std::int16_t m_mouseControlStyle = 0;
    std::int16_t m_borderStyle = 0;
    std::array<std::uint32_t, 6> m_colors{0x80000006, 0x8000000F, 0x80000005, 0x80000010, 0x80000006, 0x80000008};
    plat::com::RefPtr<plat::com::IPictureDisp> m_picture;
};

} // namespace zbflow
