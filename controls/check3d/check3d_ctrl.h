#pragma once
// Kv3dCheck: a three-state check box (unchecked, checked, grayed) on an owner-drawn platform button.
// It draws a sunken 3-D box with a cross, the system's flat check-box images, or a picture per state,
// inside a bevelled frame with a wallpaper, and its caption in 3-D text. A click, a space release or
// the caption's mnemonic toggles the value; setting Value fires Click as well.
//
// Files: check3d_ctrl.cpp (properties, value rules, persistence), check3d_paint.cpp (owner-draw
// painting), check3d_members.cpp (identity, member table, pages), check3d_module.cpp (entry points).

#include "frame/font_shortcuts.h"
#include "frame/suite_ctrl_base.h"
#include "platform/gfx/geometry.h"
#include "runtime/picture_holder.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvchk {

namespace dispid {
constexpr plat::com::DISPID DataStyleCaseSens = 1, MousePointer = 2, FontBold = 3, FontItalic = 4, FontName = 5,
                            FontSize = 6, FontStrikethru = 7, FontUnderline = 8, Alignment = 9, AutoSize = 10,
                            BevelSize = 11, BevelStyle = 12, BoxSize = 13, BorderColor = 14, BorderStyle = 15,
                            FillColor = 16, FontStyle = 17, FontTransparent = 18, LightColor = 19, Multiline = 20,
                            ShadowColor = 21, TextColor = 22, WallPaper = 23, BoxAlignment = 24, DataChecked = 25,
                            DataUnchecked = 26, DataGrayed = 27, DataStyle = 28, CheckBox2d = 29, Picture = 30,
                            PictureChecked = 31, PictureUnchecked = 32, PicturePressed = 33, PictureGrayed = 34,
                            PictureGreyed = 35, MouseIcon = 36, Value = 37, DefaultValue = 0;
} // namespace dispid

enum CheckValue : std::int16_t { kUnchecked = 0, kChecked = 1, kGrayed = 2 };
// The value a click or a space release turns `v` into: checked from unchecked, unchecked otherwise.
constexpr std::int16_t toggled(std::int16_t v) { return v == kUnchecked ? kChecked : kUnchecked; }

// What the button asks to have drawn, and how it is.
struct ItemPaint {
    bool entire = true;        // the whole item
    bool selection = false;    // the pressed state changed
    bool focusChange = false;  // the focus came or went
    bool pressed = false;
    bool focus = false;
};

// Where the box goes in an item of size `item`, for box side `s`.
plat::Point boxOrigin(plat::Size item, int s, int bevelSize, int bevelStyle, bool bordered, bool boxRight);

const plat::com::TypeLibInfo& typeLib();

class CKv3dCheckCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKv3dCheckCtrl();
    ~CKv3dCheckCtrl() override;

    // ---- properties ----------------------------------------------------------------------------------
    std::int16_t value() { return m_value; }
    void setValue(std::int16_t v);

    // 16-bit properties without a range check (Alignment, BevelSize, BevelStyle, BoxSize, BorderStyle,
    // FontStyle, WallPaper) and the two that have one.
    enum ShortIndex { kAlignment, kBevelSize, kBevelStyle, kBoxSize, kBorderStyle, kFontStyle, kWallPaper, kShortCount };
    template <int I> std::int16_t shortValue() { return m_shorts[I]; }
    template <int I> void setShortValue(std::int16_t v) { setShortOf(I, v); }
    std::int16_t boxAlignment() { return m_boxAlignment; }
    void setBoxAlignment(std::int16_t v);
    std::int16_t dataStyle() { return m_dataStyle; }
    void setDataStyle(std::int16_t v);

    enum BoolIndex { kAutoSize, kFontTransparent, kMultiline, kCheckBox2d, kDataStyleCaseSens, kBoolCount };
    template <int I> bool flag() { return m_flags[I]; }
    template <int I> void setFlag(bool v) { setFlagOf(I, v); }

    enum ColorIndex { kBorderColor, kFillColor, kLightColor, kShadowColor, kTextColor, kColorCount };
    template <int I> std::uint32_t color() { return m_colors[I]; }
    template <int I> void setColor(std::uint32_t v) { setColorOf(I, v); }

    enum DataIndex { kDataChecked, kDataUnchecked, kDataGrayed, kDataCount };
    template <int I> std::string data() { return m_data[I]; }
    template <int I> void setData(std::string v) { setDataOf(I, std::move(v)); }

    enum PictureIndex { kBackground, kPicChecked, kPicUnchecked, kPicPressed, kPicGrayed, kPictureCount };
    template <int I> plat::com::RefPtr<plat::com::IPictureDisp> picture() { return pictureOf(I); }
    template <int I> void setPicture(plat::com::RefPtr<plat::com::IPictureDisp> p) { setPictureOf(I, std::move(p)); }
    // The second name of PictureGrayed: not readable at design time.
    plat::com::RefPtr<plat::com::IPictureDisp> pictureGreyed();
    void setPictureGreyed(plat::com::RefPtr<plat::com::IPictureDisp> p) { setPictureOf(kPicGrayed, std::move(p)); }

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

    // ---- value rules ---------------------------------------------------------------------------------
    // The button was clicked (mouse, mnemonic): toggle and fire Click once.
    void onButtonClicked();
    // The space bar was released over the control: toggle and fire Click once; the click the button
    // makes of the same release is not taken again.
    void onSpaceReleased();
    bool clicked() const { return m_clicked; }

    // ---- painting (check3d_paint.cpp) ----------------------------------------------------------------
    // Paints the owner-drawn item `item` of the button into `dc`.
    void paintItem(plat::Dc& dc, const plat::Rect& item, const ItemPaint& what);
    // The side of the box: BoxSize, or the system image's cell with CheckBox2d.
    plat::Size boxSize() const;
    // The caption's rectangle inside `item`.
    plat::Rect captionRect(const plat::Rect& item) const;
    // The caption's mnemonic letter (upper case), 0 for none.
    char mnemonic();

    // Alt plus the caption's mnemonic letter: a click.
    bool onMnemonic(const plat::MSG& msg) override;

protected:
    // The control's window is an owner-drawn platform button: it paints by asking for its item
    // (WM_DRAWITEM, reflected back here) and clicks by BN_CLICKED (reflected too).
    std::string_view superclassName() const override { return "BUTTON"; }
    plat::DWORD windowStyle() const override;
    // Reflected owner-draw and click messages, the space release and the palette messages, then the
    // framework's handling.
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    // The mouse messages fire their stock events only: pressing, capturing and clicking are the
    // button's, and its click (BN_CLICKED) is the control's Click.
    void onMouseDown(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onMouseUp(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onDblClick(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    void onTextChanged() override { invalidateControl(); }
    void onEnabledChanged() override { invalidateControl(); }
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    void changed(plat::com::DISPID id) { propertyChanged(id); }
    void setShortOf(int i, std::int16_t v);
    void setFlagOf(int i, bool v);
    void setColorOf(int i, std::uint32_t v);
    void setDataOf(int i, std::string v);
    plat::com::RefPtr<plat::com::IPictureDisp> pictureOf(int i);
    void setPictureOf(int i, plat::com::RefPtr<plat::com::IPictureDisp> p);
    frame::FontShortcuts m_fontShortcuts{*this};
    [[noreturn]] void invalid() const;

    // painting helpers
    void paintFrame(plat::Dc& dc, const plat::Rect& item);
    void paintBox(plat::Dc& dc, const plat::Rect& item, bool pressed);
    void paintCaption(plat::Dc& dc, const plat::Rect& item, bool focus);
    void autoSizeToPicture(const plat::Rect& item);

    std::int16_t m_value = kUnchecked;
    std::array<std::int16_t, kShortCount> m_shorts{};
    std::int16_t m_boxAlignment = 0;
    std::int16_t m_dataStyle = 0;
    std::array<bool, kBoolCount> m_flags{};
    std::array<std::uint32_t, kColorCount> m_colors{};
    std::array<std::string, kDataCount> m_data;
    std::array<rt::CKvPictureHolder, kPictureCount> m_pictures;
    bool m_clicked = false;
    // Set between a space release the control took and the button's click from that release.
    bool m_spaceClick = false;
};

} // namespace kvchk
