#pragma once
// KvFileList: the entries of one directory that match a wildcard pattern, as a multi-column list
// (name, extension, date, time, size, attributes), optionally preceded by drive and subdirectory lines.
// It is also a general tabbed list: the program adds, replaces and removes lines and reads columns.
//
// The window is a superclass of the standard list box (owner-drawn, variable height, strings, tab
// stops); the list box keeps lines, selection, scrolling and keys, the control fills and draws it and
// paints the column title strip in the non-client area above the items. The container reflects the
// owner-draw, command and colour messages back here.
//
// Files: filelist_lines.* (columns, lines, filters, keys, tab stops), filelist_ctrl.cpp (properties,
// refill, selection, persistence), filelist_window.cpp (style and frame, title strip, drawing,
// mouse, keys, sizing), filelist_members.cpp (member table), filelist_module.cpp (entry points).

#include "controls/filelist/filelist_lines.h"
#include "frame/column_list_paint.h"
#include "frame/suite_ctrl_base.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "runtime/picture_holder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvfilelist {

using plat::HWND;

namespace dispid {
constexpr plat::com::DISPID MousePointer = 1, FontName = 2, FontSize = 3, FontBold = 4, FontItalic = 5, FontStrikethru = 6,
                            FontUnderline = 7, ListCount = 8, ListIndex = 9, Sorted = 10, FindString = 11, FoundString = 12,
                            SelectedCount = 13, TopIndex = 14, ClearBox = 15, ScreenUpdate = 16, SingleSelect = 17,
                            ExtendedSelect = 18, HorizScroll = 19, Sizeable = 20, MDI = 21, MinButton = 22, ControlBox = 23,
                            Icon = 24, FileList = 25, Drive = 26, Dir = 27, Normal = 28, Hidden = 29, System = 30, ReadOnly = 31,
                            Archive = 32, Path = 33, Pattern = 34, Text = 35, ShowFDate = 36, ShowFTime = 37, ShowFSize = 38,
                            ShowFAtt = 39, Title = 40, TitleHeight = 41, TitleBold = 42, MaxButton = 43, WindowState = 44,
                            LastAdded = 45, FontStyle = 46, BevelSizeInner = 47, BevelStyleInner = 48, LightColor = 49,
                            ShadowColor = 50, BorderColor = 51, FillColor = 52, TextColor = 53, HighColor = 54,
                            SelectedColor = 55, DividerStyle = 56, VerticalDivider = 57, MouseIcon = 58, BorderSave = 59,
                            AddItem = 60, RemoveItem = 61, List = 62, Tagged = 63, ColumnWidth = 64, FileName = 65,
                            PrimaryFileName = 66, FileExtension = 67, FileDate = 68, FileTime = 69, FileSize = 70,
                            UserData = 71, FileAtt = 72, ColAlignment = 73;
constexpr plat::com::DISPID Change = 1, ChangePath = 2, ChangePattern = 3, Close = 4, Move = 5, Resize = 6, TopIndexChange = 7;
} // namespace dispid

constexpr int kColumns = 31;
// The list's 16-bit index reaches this many lines.
constexpr int kMaxLines = 32767;

const plat::com::TypeLibInfo& typeLib();

// The module-wide double-click suppression state: time, window and index of the last Click.
struct LastClick {
    plat::DWORD time = 0;
    HWND window = 0;
    int index = -1;
    bool valid = false;
};
LastClick& lastClick();

class CKvFileListCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvFileListCtrl();
    ~CKvFileListCtrl() override;

    // ---- Boolean properties share one store, by DISPID ---------------------------------------------------
    template <plat::com::DISPID Id> bool flag() { return flagOf(Id); }
    template <plat::com::DISPID Id> void setFlag(bool v) { setFlagOf(Id, v); }
    template <int I> std::uint32_t color() { return m_colors[I]; }
    template <int I> void setColor(std::uint32_t v);

    std::string fontName();
    void setFontName(std::string v);
    float fontSize();
    void setFontSize(float v);
    bool fontBold();
    void setFontBold(bool v);
    bool fontItalic();
    void setFontItalic(bool v);
    bool fontStrikethru();
    void setFontStrikethru(bool v);
    bool fontUnderline();
    void setFontUnderline(bool v);

    std::int16_t listCount();
    void setListCount(std::int16_t);
    std::int16_t listIndex();
    void setListIndex(std::int16_t v);
    std::int16_t sorted() { return m_sorted; }
    void setSorted(std::int16_t v);
    std::string findString();
    void setFindString(std::string v);
    std::int16_t foundString();
    void setFoundString(std::int16_t v);
    std::int16_t selectedCount();
    void setSelectedCount(std::int16_t);
    std::int16_t topIndex();
    void setTopIndex(std::int16_t v);
    std::int16_t clearBox() { return 0; }
    void setClearBox(std::int16_t v);
    bool screenUpdate();
    void setScreenUpdate(bool v);
    plat::com::RefPtr<plat::com::IPictureDisp> icon() { return m_icon.picture(); }
    void setIcon(plat::com::RefPtr<plat::com::IPictureDisp> p);
    std::string path() { return m_path; }
    void setPath(std::string v);
    std::string pattern() { return m_pattern; }
    void setPattern(std::string v);
    std::string text();
    void setTextProp(std::string);
    std::string title() { return m_title; }
    void setTitle(std::string v);
    std::int16_t titleHeight() { return m_titleHeight; }
    void setTitleHeight(std::int16_t v);
    std::int16_t windowState() { return m_windowState; }
    void setWindowState(std::int16_t v);
    std::int16_t lastAdded();
    void setLastAdded(std::int16_t);
    std::int16_t fontStyle() { return m_fontStyle; }
    void setFontStyle(std::int16_t v);
    std::int16_t bevelSizeInner() { return m_bevelSizeInner; }
    void setBevelSizeInner(std::int16_t v);
    std::int16_t bevelStyleInner() { return m_bevelStyleInner; }
    void setBevelStyleInner(std::int16_t v);
    std::int16_t dividerStyle() { return m_dividerStyle; }
    void setDividerStyle(std::int16_t v);
    std::int16_t borderSave();
    void setBorderSave(std::int16_t);
    void setBorderStyleProp(std::int16_t v);

    void addItem(std::string item, std::int16_t index);
    void removeItem(std::int16_t index);

    std::string list(std::int16_t i);
    void setList(std::int16_t i, std::string v);
    bool tagged(std::int16_t i);
    void setTagged(std::int16_t i, bool v);
    std::int16_t columnWidth(std::int16_t i);
    void setColumnWidth(std::int16_t i, std::int16_t v);
    std::int16_t colAlignment(std::int16_t i);
    void setColAlignment(std::int16_t i, std::int16_t v);
    std::string fileName(std::int16_t i);
    std::string primaryFileName(std::int16_t i);
    std::string fileExtension(std::int16_t i);
    std::string fileDate(std::int16_t i);
    std::string fileTime(std::int16_t i);
    std::string fileSize(std::int16_t i);
    std::string fileAtt(std::int16_t i);
    void setReadOnlyColumn(std::int16_t, std::string);
    std::int32_t userData(std::int16_t i);
    void setUserData(std::int16_t i, std::int32_t v);

    // ---- for tests and the bench ---------------------------------------------------------------------
    // The default title line (captions each followed by a tab).
    const std::string& defaultTitle() const { return m_defaultTitle; }
    const std::vector<int>& pixelStops() const { return m_pixelStops; }
    int itemHeight();
    // Refills now; false with the error number when it failed.
    int refill();

    // Creation: the list box window, then the frame and the first fill (run mode).
    HWND inPlaceActivate(HWND parent, const plat::Rect& rect, plat::UINT_PTR id = 0) override;

    enum ColorIndex { kLight = 0, kShadow, kBorder, kFill, kText, kHigh, kSelected, kColorCount };

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    std::string_view superclassName() const override { return "LISTBOX"; }
    plat::DWORD windowStyle() const override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onMouseUp(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onDblClick(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    bool onKeyDown(plat::UINT vk, plat::LPARAM flags) override;
    bool onKeyUp(plat::UINT vk, plat::LPARAM flags) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    void onFontChanged() override;
    void onEnabledChanged() override;
    void onBorderStyleChanged() override;
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    friend struct FileListWindow;
    enum Flag : int {
        fScreenUpdate, fSingleSelect, fExtendedSelect, fHorizScroll, fSizeable, fMDI, fMinButton, fControlBox, fFileList,
        fDrive, fDir, fNormal, fHidden, fSystem, fReadOnly, fArchive, fShowFDate, fShowFTime, fShowFSize, fShowFAtt,
        fTitleBold, fMaxButton, fVerticalDivider, kFlagCount
    };
    static int flagIndex(plat::com::DISPID id);
    bool flagOf(plat::com::DISPID id);
    void setFlagOf(plat::com::DISPID id, bool v);

    void setDefaults();
    [[noreturn]] void raise(int number) const { raiseError(number); }
    bool runMode() const { return ambientUserMode(); }
    bool windowExists() const;
    plat::LRESULT send(plat::UINT msg, plat::WPARAM w = 0, plat::LPARAM l = 0) const;
    int count() const;
    // Refill after a property change: the property is put back when the refill was refused before
    // the list was touched, and 7 is raised for any failure.
    template <class T>
    void refillAfter(T& member, T old);
    // Re-creates the window, rebuilds the style and refills (selection modes, Sorted, TitleHeight).
    void recreate();
    void rebuildFrame();
    void showAfterState();
    void resetColumns();
    void computeTabStops();
    void measureLine(std::string_view line, plat::Dc* measuring = nullptr);
    void applyHorizontalExtent();
    int addLine(const std::string& line, bool plainAdd);
    void selectIndex(int n, bool fireEvents);
    void changed(plat::com::DISPID id);
    void remeasureItems();
    std::string lineOf(int i) const;
    void checkColumnIndex(std::int16_t i) const;
    std::string fileColumn(std::int16_t i, int column, bool nameColumn);
    void rebuildDefaultTitle();
    plat::Font makeFont(int weight = 0) const;
    plat::com::FontDesc fontDesc();
    void setFontDesc(const plat::com::FontDesc& d, plat::com::DISPID id);
    bool extenderBool(const char* name, bool fallback) const;
    void setExtender(const char* name, bool v);
    frame::ColumnListLook look() const;

    // window half (filelist_window.cpp)
    plat::LRESULT onNcCalcSize(plat::WPARAM wParam, plat::LPARAM lParam);
    void paintTitleStrip(int itemLeft);
    void onDrawItem(const void* drawItem);
    void onMeasureItem(void* measureItem);
    void onPaintMessage();
    void onSizeMessage(plat::WPARAM wParam, plat::LPARAM lParam);
    void onCreated();

    std::array<bool, kFlagCount> m_flags{};
    std::int16_t m_sorted = 0;
    std::string m_path;
    std::string m_pattern = "*.*";
    std::int16_t m_style = 0;
    std::string m_title;
    std::int16_t m_titleHeight = 0;
    std::int16_t m_windowState = 0;
    std::int16_t m_fontStyle = 0;
    std::int16_t m_bevelSizeInner = 0;
    std::int16_t m_bevelStyleInner = 0;
    std::array<std::uint32_t, kColorCount> m_colors{};
    std::int16_t m_dividerStyle = 0;
    std::int16_t m_borderSave = 1;
    rt::CKvPictureHolder m_icon;

    std::array<std::int16_t, kColumns> m_widths{};
    std::array<std::int16_t, kColumns> m_align{};
    std::vector<int> m_stops;       // dialog template units, for the list box
    std::vector<int> m_pixelStops;  // pixels, for drawing and measuring
    std::string m_defaultTitle;
    std::array<std::string, 6> m_captions;
    int m_lastAdded = -1;
    int m_found = -1;
    int m_remembered = -1;          // current index at focus loss, keys and mouse
    int m_lastTop = -1;
    int m_widest = 0;
    std::string m_longestName;
    int m_redraw = 1;               // 0 never switched, 1 on, 2 suspended
    bool m_windowMade = false;
    bool m_newShell = false;
    bool m_recreating = false;
    std::unique_ptr<DateFormat> m_dates;
    plat::Brush m_listBrush;        // the list background, renewed when FillColor changes
    plat::COLORREF m_listBrushColor = 0;
};

} // namespace kvfilelist
