#pragma once
// Kv3dDrive: a drop-down list of the system's drives, each line with a picture for the kind of drive,
// the drive name and the volume label or network name. Lines can also be added, replaced and removed
// by the program, each with its own pictures, text colour and user value.
//
// The window is a superclass of the standard combo box (drop-down list, variable owner-drawn items,
// strings, vertical scroll bar): the combo box keeps lines, selection and its drop-down; the control
// fills it (drive_lines.*), draws its items and selection field, colours and sizes the drop-down and
// handles keys and mouse before it. The container reflects the owner-draw, command and colour
// messages back here; the drop-down's colour request arrives reflected too, naming the drop-down.
//
// Files: drive_lines.* (window-free rules), drive_ctrl.cpp (properties, fill, records, persistence),
// drive_window.cpp (window, drawing, drop-down, keys, mouse), drive_members.cpp (member table),
// drive_module.cpp (entry points).

#include "controls/drivelist/drive_lines.h"
#include "frame/font_shortcuts.h"
#include "frame/suite_ctrl_base.h"
#include "platform/gfx/brush.h"
#include "platform/gfx/font.h"
#include "runtime/picture_holder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvdrive {

using plat::HWND;

namespace dispid {
constexpr plat::com::DISPID FontBold = 2, FontItalic = 3, FontName = 4, FontSize = 5, FontStrikethru = 6, FontUnderline = 7,
                            BevelStyleInner = 8, BevelSizeInner = 9, BorderStyle = 10, BorderColor = 11, Case = 12,
                            DividerStyle = 13, FillColor = 14, FindString = 15, FindInstr = 16, FoundIndex = 17,
                            FontStyle = 18, LastAdded = 19, LastReplaced = 20, LightColor = 21, PictureHeight = 22,
                            PictureWidth = 23, Screenupdate = 24, ShadowColor = 25, WallPaper = 26, TextColor = 27,
                            ListIndex = 28, ListCount = 29, MaxDrop = 30, Drive = 31, DriveFixed = 32, DriveRemote = 33,
                            DriveRemovable = 34, HighColor = 35, SelectedColor = 36, Transparent = 37,
                            TransparentColor = 38, DriveCDRom = 39, DriveRamDisk = 40, MouseIcon = 41, DefaultPics = 42,
                            AddItem = 43, RemoveItem = 44, ListData = 45, ListPicture = 46, ListPictureSel = 47,
                            ListTextColor = 48, List = 49, MousePointer = 1;
constexpr plat::com::DISPID Change = 1, CloseUp = 2, DropDown = 3;
} // namespace dispid

const plat::com::TypeLibInfo& typeLib();

// A line's own data: user value, text colour (RGB) and its two pictures.
struct LineRecord {
    std::int32_t data = 0;
    plat::COLORREF textColor = 0;
    rt::CKvPictureHolder picture;
    rt::CKvPictureHolder pictureSel;
};

class CKv3dDriveCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKv3dDriveCtrl();
    ~CKv3dDriveCtrl() override;

    // ---- plain properties ------------------------------------------------------------------------------
    enum ColorIndex { kBorder = 0, kFill, kLight, kShadow, kText, kHigh, kSelected, kTransparent, kColorCount };
    template <int I> std::uint32_t color() { return m_colors[I]; }
    template <int I> void setColor(std::uint32_t v);
    enum Flag { fDriveFixed = 0, fDriveRemote, fDriveRemovable, fDriveCDRom, fDriveRamDisk, fDefaultPics, fTransparent, kFlagCount };
    template <int F> bool flag() { return m_flags[F]; }
    template <int F> void setFlag(bool v);

    std::string fontName() { return m_fonts.name(); }
    void setFontName(std::string v) { m_fonts.setName(std::move(v), dispid::FontName); }
    float fontSize() { return m_fonts.size(); }
    void setFontSize(float v) { m_fonts.setSize(v, dispid::FontSize); }
    bool fontBold() { return m_fonts.bold(); }
    void setFontBold(bool v) { m_fonts.setBold(v, dispid::FontBold); }
    bool fontItalic() { return m_fonts.italic(); }
    void setFontItalic(bool v) { m_fonts.setItalic(v, dispid::FontItalic); }
    bool fontStrikethru() { return m_fonts.strikethru(); }
    void setFontStrikethru(bool v) { m_fonts.setStrikethru(v, dispid::FontStrikethru); }
    bool fontUnderline() { return m_fonts.underline(); }
    void setFontUnderline(bool v) { m_fonts.setUnderline(v, dispid::FontUnderline); }

    std::int16_t bevelStyleInner() { return m_bevelStyleInner; }
    void setBevelStyleInner(std::int16_t v);
    std::int16_t bevelSizeInner() { return m_bevelSizeInner; }
    void setBevelSizeInner(std::int16_t v);
    std::int16_t borderStyleOwn() { return m_borderStyle; }
    void setBorderStyleOwn(std::int16_t v);
    std::int16_t caseMode() { return m_case; }
    void setCaseMode(std::int16_t v);
    std::int16_t dividerStyle() { return m_dividerStyle; }
    void setDividerStyle(std::int16_t v);
    std::string findString() { return {}; }
    void setFindString(std::string v);
    std::string findInstr() { return {}; }
    void setFindInstr(std::string v);
    std::int16_t foundIndex() { return static_cast<std::int16_t>(m_found); }
    void setFoundIndex(std::int16_t v);
    std::int16_t fontStyle() { return m_fontStyle; }
    void setFontStyle(std::int16_t v);
    std::int16_t lastAdded() { return static_cast<std::int16_t>(m_lastAdded); }
    std::int16_t lastReplaced() { return static_cast<std::int16_t>(m_lastReplaced); }
    void setReadOnly(std::int16_t);
    std::int16_t pictureHeight() { return m_pictureHeight; }
    void setPictureHeight(std::int16_t v);
    std::int16_t pictureWidth() { return m_pictureWidth; }
    void setPictureWidth(std::int16_t v);
    bool screenupdate() { return m_screenUpdate; }
    void setScreenupdate(bool v);
    std::int16_t wallPaper() { return m_wallPaper; }
    void setWallPaper(std::int16_t v);
    std::int16_t listIndex();
    void setListIndex(std::int16_t v);
    std::int16_t listCount() { return static_cast<std::int16_t>(count()); }
    std::int16_t maxDrop() { return m_maxDrop; }
    void setMaxDrop(std::int16_t v);
    plat::com::Variant drive();
    void setDrive(std::string v);
    bool enabledOwn() { return enabled(); }
    void setEnabledOwn(bool v);
    void refreshOwn();

    // ---- indexed properties and methods ------------------------------------------------------------
    std::int32_t listData(std::int16_t i);
    void setListData(std::int16_t i, std::int32_t v);
    plat::com::RefPtr<plat::com::IPictureDisp> listPicture(std::int16_t i);
    void setListPicture(std::int16_t i, plat::com::RefPtr<plat::com::IPictureDisp> p);
    plat::com::RefPtr<plat::com::IPictureDisp> listPictureSel(std::int16_t i);
    void setListPictureSel(std::int16_t i, plat::com::RefPtr<plat::com::IPictureDisp> p);
    std::uint32_t listTextColor(std::int16_t i);
    void setListTextColor(std::int16_t i, std::uint32_t v);
    std::string list(std::int16_t i);
    void setList(std::int16_t i, std::string v);
    std::int16_t addItem(std::string text, plat::com::Variant index);
    void removeItem(plat::com::Variant index);

    // ---- for tests ---------------------------------------------------------------------------------
    // The common item height: the larger of text and picture heights, the inner bevel twice, plus 2.
    int itemHeight() const;
    // Replaces where drives come from (tests offer kinds the machine does not have); refills.
    void setDriveSource(std::unique_ptr<DriveSource> source);

    HWND inPlaceActivate(HWND parent, const plat::Rect& rect, plat::UINT_PTR id = 0) override;

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    bool exchangesStockItself(plat::com::DISPID id) const override { return id == plat::com::DISPID_ENABLED; }
    std::string_view superclassName() const override { return "COMBOBOX"; }
    plat::DWORD windowStyle() const override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onMouseDown(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onMouseUp(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onDblClick(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    bool onKeyDown(plat::UINT vk, plat::LPARAM flags) override;
    bool onKeyUp(plat::UINT vk, plat::LPARAM flags) override;
    bool onChar(plat::UINT ch, plat::LPARAM flags) override;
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
    plat::LRESULT send(plat::UINT msg, plat::WPARAM w = 0, plat::LPARAM l = 0) const;
    int count() const;
    std::string lineText(int i) const;
    LineRecord* record(int i) const;
    void checkIndex(std::int16_t i) const;
    plat::Font makeFont() const;
    const rt::CKvPictureHolder& builtIn(int n) const { return m_builtIn[static_cast<std::size_t>(n)]; }

    // Fill (drive_ctrl.cpp)
    void fill();
    void refillIfCreated();
    void recreate();
    int insertLine(const std::string& text, int at, std::unique_ptr<LineRecord> rec);
    std::unique_ptr<LineRecord> newRecord(int picturePair) const;
    void remeasure();
    void selectQuietly(int index);
    void fireEvents(int events);
    void applyControlHeight(int pixels);
    void changed(plat::com::DISPID id, bool repaint = true);

    // Window (drive_window.cpp)
    void onMeasureItem(void* measureItem) const;
    void onDrawItem(const void* drawItem);
    void drawLine(plat::Dc& dc, plat::Rect item, int index, bool selected, bool field);
    plat::LRESULT onColorRequest(plat::WPARAM wParam, plat::LPARAM lParam);
    void fitDropDown(HWND dropDown);
    bool keepDesignHeight();
    void onCommand(plat::WORD code);

    std::int16_t m_bevelStyleInner = 0;
    std::int16_t m_bevelSizeInner = 0;
    std::int16_t m_borderStyle = 1;
    std::int16_t m_case = 0;
    std::int16_t m_dividerStyle = 0;
    std::int16_t m_fontStyle = 0;
    std::int16_t m_pictureHeight = 16;
    std::int16_t m_pictureWidth = 28;
    std::int16_t m_wallPaper = 0;
    std::int16_t m_maxDrop = 8;
    std::array<std::uint32_t, kColorCount> m_colors{};
    std::array<bool, kFlagCount> m_flags{};
    bool m_screenUpdate = true;

    frame::FontShortcuts m_fonts{*this};
    std::array<rt::CKvPictureHolder, 10> m_builtIn;
    std::unique_ptr<DriveSource> m_source;
    std::vector<std::unique_ptr<LineRecord>> m_records; // one per line of the combo box
    DriveSelection m_selection;
    int m_found = -1;
    int m_lastAdded = -1;
    int m_lastReplaced = -1;
    int m_pageDownFrom = -2;     // the selection when Page Down went down, -2 for none
    bool m_designLine = false;   // the list holds the design-mode line only
    bool m_filling = false;
    bool m_filledForRun = true; // the mode the list was filled for
    int m_designAsked = -1;      // design height last asked for, and what the host made of it
    int m_designGot = -1;
    plat::Brush m_fillBrush;     // FillColor, for the drop-down and the field
    plat::COLORREF m_fillBrushColor = 0;
};

} // namespace kvdrive
