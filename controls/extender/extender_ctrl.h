#pragma once
// ZbExtender: a tooltip for another window of the form. While the mouse rests on the linked window
// (or on an item of a linked list or combo box) a borderless popup shows the control's caption with
// the suite's bevel, 3-D text and wallpaper face. The control itself is invisible at run time: its
// hidden window takes the module scheduler's ticks (which poll the cursor) and, while a tip shows,
// the mouse capture. At design time it is drawn like the tip, and its size gives the tip's height.
//
// Files: extender_ctrl.cpp (properties, persistence, window, tick, popup), extender_paint.cpp
// (layout and face), extender_members.cpp (identity, member table, pages), extender_module.cpp
// (module entry points and the C-linkage window procedures).

#include "frame/suite_ctrl_base.h"
#include "runtime/picture_holder.h"

#include <cstdint>
#include <string>

namespace zbext {

using plat::HWND;

namespace dispid {
constexpr plat::com::DISPID BevelStyle = 1, BevelSize = 2, BorderColor = 3, FillColor = 4, LightColor = 5, Multiline = 6,
                            NoPrefix = 7, ShadowColor = 8, TextColor = 9, VAlignment = 10, Wallpaper = 11, Alignment = 12,
                            FontStyle = 13, Autosize = 14, AutosizetoText = 15, NoCapture = 16, LinkStyle = 17,
                            DelayTime = 18, DisplayTime = 19, FontName = 20, FontBold = 21, FontSize = 22, FontStrike = 23,
                            FontUnder = 24, FontItalic = 25, Picture = 26, FontTransparent = 27, Interval = 28,
                            TipVisible = 29, ListIndex = 30, LinkAutohWnd = 31, TipOffsetLeft = 32, TipOffsetTop = 33,
                            BorderStyle = 34;
constexpr plat::com::DISPID SetCaption = 1, HideTip = 2;
} // namespace dispid

// Colours a new control starts with (tooltip background and text); the exchange defaults stay the
// plain face colours, so stored controls without these values read as they always did.
constexpr std::uint32_t kNewFillColor = 0x80000018, kNewTextColor = 0x80000017;
constexpr std::uint32_t kFillColorDefault = 0x8000000F, kTextColorDefault = 0x80000008;
// Name of the popup window class and of the window property SubClassProc finds the control by.
constexpr const char* kPopupClass = "ZbTipPopup";
constexpr const char* kControlProp = "ZbTipControl";
// Byte offset of the control pointer in the popup's window extra bytes.
constexpr int kPopupControlOffset = 8;
// Width of the box the caption is measured in when the tip sizes itself to its text.
constexpr int kMeasureWidth = 150;
// How far (in either direction) the cursor must move before a tip hidden after DisplayTime may show again.
constexpr int kRearmDistance = 15;

enum TipState : int { kIdle = 0, kShown = 1, kHiddenUntilMoved = 2 };

const plat::com::TypeLibInfo& typeLib();

// Number of live controls holding the popup class (for tests of the class's life).
int popupClassUsers();

class CZbExtenderCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CZbExtenderCtrl();
    ~CZbExtenderCtrl() override;

    // ---- properties ------------------------------------------------------------------------------
    template <class T, T CZbExtenderCtrl::*M, plat::com::DISPID Id>
    T plain() { return this->*M; }
    template <class T, T CZbExtenderCtrl::*M, plat::com::DISPID Id>
    void setPlain(T v) { this->*M = v; fitDesignSize(); propertyChanged(Id); }

    std::int32_t interval() { return m_interval; }
    void setInterval(std::int32_t v);
    plat::com::RefPtr<plat::com::IPictureDisp> picture();
    void setPicture(plat::com::RefPtr<plat::com::IPictureDisp> p);
    std::int16_t listIndex() { return m_listIndex; }
    void setListIndex(std::int16_t);
    std::int32_t linkAutohWnd() { return static_cast<std::int32_t>(m_target); }
    void setLinkAutohWnd(std::int32_t v);

    std::string fontName();
    void setFontName(std::string v);
    float fontSize();
    void setFontSize(float v);
    bool fontBold();
    void setFontBold(bool v);
    bool fontItalic();
    void setFontItalic(bool v);
    bool fontStrike();
    void setFontStrike(bool v);
    bool fontUnder();
    void setFontUnder(bool v);

    // ---- for tests, the popup and the window procedure ----------------------------------------------
    int tipState() const { return m_state; }
    HWND popup() const { return m_popup; }
    HWND linkedWindow() const { return m_linked; }
    void onTick();
    // At design time the control takes the tip's size when it differs by more than 4 pixels.
    void fitDesignSize();
    // The popup's size for the current caption and picture.
    plat::Size tipSize();
    // Draws the face (bevel, wallpaper, caption) into `bounds`.
    void paintFace(plat::Dc& dc, const plat::Rect& bounds);
    // The mouse reached the popup: it hides as after DisplayTime.
    void popupMouseMove();

    // Members the member table binds directly (public so the table can point at them).
    std::int16_t m_bevelStyle = 0, m_bevelSize = 0, m_vAlignment = 0, m_wallpaper = 2, m_alignment = 0, m_fontStyle = 0;
    std::int16_t m_offsetTop = 0, m_offsetLeft = 0, m_linkStyle = 0, m_borderStyle = 0;
    std::uint32_t m_borderColor = 0x80000006, m_fillColor = kNewFillColor, m_lightColor = 0x80000005,
                  m_shadowColor = 0x80000010, m_textColor = kNewTextColor;
    std::int32_t m_delayTime = 500, m_displayTime = 6000;
    bool m_multiline = false, m_noPrefix = true, m_autosize = false, m_autosizeToText = true, m_noCapture = false,
         m_fontTransparent = false, m_tipVisible = false;

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onAmbientPropertyChange(plat::com::DISPID id) override;
    void onTextChanged() override;

private:
    void setDefaults();
    bool createPopup();
    void destroyPopup();
    void joinScheduler();
    void leaveScheduler();
    void showTip(HWND under, const plat::Rect& anchor, plat::Point cursor);
    void hideTip(TipState next);
    bool forwardClick(plat::UINT msg, plat::WPARAM wParam);
    plat::com::FontDesc fontDesc();
    void setFontDesc(const plat::com::FontDesc& d, plat::com::DISPID id);

    std::int32_t m_interval = 1000;
    rt::CKvPictureHolder m_picture;
    HWND m_popup = 0;
    HWND m_linked = 0;
    HWND m_target = 0;
    HWND m_tipFor = 0;
    int m_state = kIdle;
    bool m_hoverSet = false;
    plat::DWORD m_hoverStart = 0;
    plat::DWORD m_showTime = 0;
    plat::Point m_shownAt{};
    std::int16_t m_listIndex = -1;
    bool m_holdsClass = false;
};

} // namespace zbext
