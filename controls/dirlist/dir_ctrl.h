#pragma once
// Kv3dDir: a directory as an indented list. First the chain from the drive's root down to the
// current directory, each one step further in, then the current directory's subdirectories one step
// more. Every line carries a small picture pair, its own text colour and a user value, and is drawn
// with a bevelled 3-D face. Double-clicking a line makes that directory the current one.
//
// The window is a superclass of the standard list box (owner-drawn fixed, strings, sorted); the list
// box keeps lines, selection, scrolling and keys, the control fills and draws it. Each line's record
// travels as the list box item's data and is owned by the control (m_records), so no path of the
// list box can leave one behind or free one twice.
//
// Files: dir_lines.* (the window-free rules), dir_ctrl.cpp (properties, building the list, records,
// persistence), dir_window.cpp (style, caption, item drawing, clicks, double-click, sizing, design
// paint), dir_members.cpp (member table), dir_module.cpp (entry points).

#include "controls/dirlist/dir_lines.h"
#include "frame/font_shortcuts.h"
#include "frame/suite_ctrl_base.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "runtime/picture_holder.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kvdir {

using plat::HWND;

namespace dispid {
constexpr plat::com::DISPID MousePointer = 1, FontBold = 2, FontItalic = 3, FontName = 4, FontSize = 5, FontStrikethru = 6,
                            FontUnderline = 7, BevelStyleInner = 8, BevelSizeInner = 9, BorderType = 10, BorderColor = 11,
                            Case = 12, ClearBox = 13, DividerStyle = 14, FillColor = 15, FindString = 16, FindInstr = 17,
                            FoundIndex = 18, FontStyle = 19, LastAdded = 20, LastReplaced = 21, LightColor = 22,
                            MultiSelect = 23, PictureHeight = 24, PictureWidth = 25, Screenupdate = 26, ScrollBars = 27,
                            SelectedCount = 28, ShadowColor = 29, WallPaper = 30, TextColor = 31, TopIndex = 32,
                            ListIndex = 33, ListCount = 34, DefaultPics = 35, Path = 36, FocusColor = 37, HighColor = 38,
                            Transparent = 39, TransparentColor = 40, MouseIcon = 41, AddItem = 42, RemoveItem = 43,
                            ListData = 44, ListPicture = 45, ListPictureSel = 46, ListTextColor = 47, Tagged = 48, List = 49;
constexpr plat::com::DISPID Change = 1, ReSize = 2, TopIndexChange = 3;
} // namespace dispid

// The private message a size change posts; ReSize fires when it arrives.
constexpr plat::UINT kResizeMessage = 0x0400 + 44; // WM_USER + 44
// The first of the six built-in bitmaps (closed, open, current folder; normal and selected each).
constexpr int kFirstPictureResource = 10300;
constexpr int kBuiltInPictures = 6;

const plat::com::TypeLibInfo& typeLib();

// What the control keeps for each line.
struct LineRecord {
    std::int32_t data = 0;           // ListData
    plat::COLORREF textColor = 0;    // ListTextColor, translated
    rt::CKvPictureHolder picture;    // ListPicture
    rt::CKvPictureHolder pictureSel; // ListPictureSel
};

class CKv3dDirCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKv3dDirCtrl();
    ~CKv3dDirCtrl() override;

    enum ColorIndex { kBorder = 0, kFill, kLight, kShadow, kText, kFocus, kHigh, kTransparent, kColorCount };
    template <int I> std::uint32_t color() { return m_colors[I]; }
    template <int I> void setColor(std::uint32_t v);

    std::string fontName() { return m_fontShortcuts.name(); }
    void setFontName(std::string v) { m_fontShortcuts.setName(std::move(v), dispid::FontName); }
    float fontSize() { return m_fontShortcuts.size(); }
    void setFontSize(float v) { m_fontShortcuts.setSize(v, dispid::FontSize); }
    bool fontBold() { return m_fontShortcuts.bold(); }
    void setFontBold(bool v) { m_fontShortcuts.setBold(v, dispid::FontBold); }
    bool fontItalic() { return m_fontShortcuts.italic(); }
    void setFontItalic(bool v) { m_fontShortcuts.setItalic(v, dispid::FontItalic); }
    bool fontStrikethru() { return m_fontShortcuts.strikethru(); }
    void setFontStrikethru(bool v) { m_fontShortcuts.setStrikethru(v, dispid::FontStrikethru); }
    bool fontUnderline() { return m_fontShortcuts.underline(); }
    void setFontUnderline(bool v) { m_fontShortcuts.setUnderline(v, dispid::FontUnderline); }

    std::int16_t bevelStyleInner() { return m_bevelStyleInner; }
    void setBevelStyleInner(std::int16_t v);
    std::int16_t bevelSizeInner() { return m_bevelSizeInner; }
    void setBevelSizeInner(std::int16_t v);
    std::int16_t borderType() { return m_borderType; }
    void setBorderType(std::int16_t v);
    std::int16_t caseMode() { return m_case; }
    void setCaseMode(std::int16_t v);
    std::int16_t clearBox();
    void setClearBox(std::int16_t v);
    std::int16_t dividerStyle() { return m_dividerStyle; }
    void setDividerStyle(std::int16_t v);
    std::string findString();
    void setFindString(std::string v);
    std::string findInstr();
    void setFindInstr(std::string v);
    std::int16_t foundIndex();
    void setFoundIndex(std::int16_t v);
    std::int16_t fontStyle() { return m_fontStyle; }
    void setFontStyle(std::int16_t v);
    std::int16_t lastAdded();
    void setLastAdded(std::int16_t);
    std::int16_t lastReplaced();
    void setLastReplaced(std::int16_t);
    std::int16_t multiSelect() { return m_multiSelect; }
    void setMultiSelect(std::int16_t v);
    std::int16_t pictureHeight() { return m_pictureHeight; }
    void setPictureHeight(std::int16_t v);
    std::int16_t pictureWidth() { return m_pictureWidth; }
    void setPictureWidth(std::int16_t v);
    bool screenUpdate();
    void setScreenUpdate(bool v);
    std::int16_t scrollBars() { return m_scrollBars; }
    void setScrollBars(std::int16_t v);
    std::int16_t selectedCount();
    void setSelectedCount(std::int16_t);
    std::int16_t wallPaper() { return m_wallPaper; }
    void setWallPaper(std::int16_t v);
    std::int16_t topIndex();
    void setTopIndex(std::int16_t v);
    std::int16_t listIndex();
    void setListIndex(std::int16_t v);
    std::int16_t listCount();
    void setListCount(std::int16_t);
    bool defaultPics() { return m_defaultPics; }
    void setDefaultPics(bool v);
    std::string path();
    void setPath(std::string v);
    bool transparent() { return m_transparent; }
    void setTransparent(bool v);
    std::string textProp() { return m_selectedText; }
    void setTextProp(std::string v) { m_selectedText = std::move(v); }
    std::string caption();
    void setCaption(std::string v);

    std::int16_t addItem(std::string item, plat::com::Variant index);
    void removeItem(plat::com::Variant index);
    void refreshList();

    std::int32_t listData(std::int16_t i);
    void setListData(std::int16_t i, std::int32_t v);
    plat::com::RefPtr<plat::com::IPictureDisp> listPicture(std::int16_t i);
    void setListPicture(std::int16_t i, plat::com::RefPtr<plat::com::IPictureDisp> p);
    plat::com::RefPtr<plat::com::IPictureDisp> listPictureSel(std::int16_t i);
    void setListPictureSel(std::int16_t i, plat::com::RefPtr<plat::com::IPictureDisp> p);
    std::uint32_t listTextColor(std::int16_t i);
    void setListTextColor(std::int16_t i, std::uint32_t v);
    bool tagged(std::int16_t i);
    void setTagged(std::int16_t i, bool v);
    std::string list(std::int16_t i);
    void setList(std::int16_t i, std::string v);

    // ---- for tests -----------------------------------------------------------------------------------
    int depth() const { return m_depth; }
    std::size_t recordCount() const { return m_records.size(); }
    int itemHeight();

    HWND inPlaceActivate(HWND parent, const plat::Rect& rect, plat::UINT_PTR id = 0) override;

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    std::string_view superclassName() const override { return "LISTBOX"; }
    plat::DWORD windowStyle() const override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    void onFontChanged() override;
    void onEnabledChanged() override;
    void onAmbientPropertyChange(plat::com::DISPID id) override;
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    [[noreturn]] void raise(int number) const { raiseError(number); }
    bool runMode() const { return ambientUserMode(); }
    void runTimeOnly() const;
    bool hasWindow() const;
    plat::LRESULT send(plat::UINT msg, plat::WPARAM w = 0, plat::LPARAM l = 0) const;
    int count() const;
    std::string lineOf(int i) const;
    std::vector<std::string> allLines() const;
    int currentIndex() const;

    // Records: made for a line, found from a line, freed with it.
    LineRecord* newRecord(int picturePair);
    LineRecord* recordOf(int i) const;
    // The record of line `i`; 381 when no line has that index.
    LineRecord& lineRecord(int i) const;
    void freeRecord(int i);
    void freeAllRecords();
    void applyDefaultPictures(LineRecord& r, int picturePair) const;

    // Building the list and its pieces.
    void buildList();
    int insertLine(int at, const std::string& text, int picturePair);
    void measureAll();
    void applyHorizontalExtent(std::size_t longest);
    void redrawOn();
    void selectWithoutClick(int index);
    void select(int index, bool fireClickAfter);
    void restyle();
    void setWindowCaption();
    plat::Font makeFont() const;
    plat::COLORREF translated(int colorIndex) const;

    // Window half (dir_window.cpp).
    void onCreated();
    void onDrawItem(const void* drawItem);
    void drawLine(plat::Dc& dc, int index, const plat::Rect& rect, bool selected, bool focus);
    void onFocusOnly(plat::Dc& dc, int index, const plat::Rect& rect, bool focus);
    void paintCaption();
    void onDoubleClick(plat::WPARAM wParam, plat::LPARAM lParam);
    void onSelectionChange();
    void checkTopIndex();
    void designPaint();

    frame::FontShortcuts m_fontShortcuts{*this};
    std::int16_t m_bevelStyleInner = 0;
    std::int16_t m_bevelSizeInner = 0;
    std::int16_t m_borderType = 1;
    std::int16_t m_case = 0;
    std::int16_t m_dividerStyle = 0;
    std::int16_t m_fontStyle = 0;
    std::int16_t m_multiSelect = 0;
    std::int16_t m_pictureHeight = 16;
    std::int16_t m_pictureWidth = 16;
    std::int16_t m_scrollBars = 0;
    std::int16_t m_wallPaper = 0;
    std::array<std::uint32_t, kColorCount> m_colors{};
    bool m_defaultPics = true;
    bool m_transparent = false;
    bool m_screenUpdate = true;
    std::string m_path;
    std::string m_selectedText;

    std::map<const LineRecord*, std::unique_ptr<LineRecord>> m_records;
    std::array<rt::CKvPictureHolder, kBuiltInPictures> m_builtIn;
    int m_depth = 0;
    int m_found = -1;
    int m_lastAdded = -1;
    int m_lastReplaced = -1;
    int m_lastTop = 0;
    int m_focusLine = -1;       // the line that last showed the focus colour
    int m_remembered = -1;      // the current line, for selection changes
    bool m_hasFocus = false;
    bool m_skipClick = false;   // the selection change a left-button release brings fires no Click
    bool m_firstDesignPaint = true;
    bool m_windowMade = false;
    bool m_recreating = false;
    bool m_resizePosted = false; // a kResizeMessage is on its way
    plat::Brush m_fillBrush;    // the list background in FillColor
    plat::COLORREF m_fillBrushColor = 0;
};

} // namespace kvdir
