#pragma once
// KvMarque: a framed panel whose caption scrolls sideways like a ticker, one step per paint at run
// time, over one of three pictures that cycle one per tick or stay fixed. The caption and the picture
// each sit in a rectangle given by four insets; at design time the developer drags those rectangles
// with the right mouse button (panel/). Ticks come from the module's tick scheduler.
//
// Files: marquee_ctrl.cpp (properties, persistence, window, tick), marquee_paint.cpp (drawing),
// marquee_members.cpp (identity, member table, pages), marquee_module.cpp (module entry points).

#include "panel/panel_ctrl.h"
#include "runtime/picture_holder.h"

#include <array>
#include <cstdint>
#include <string>

namespace kvmarquee {

namespace dispid {
constexpr plat::com::DISPID MousePointer = 1, FontSize = 2, FontBold = 3, FontItalic = 4, FontStrikethru = 5,
                            FontUnderline = 6, Autosize = 7, FontTransparent = 8, PictureTop = 9, PictureLeft = 10,
                            PictureRight = 11, PictureBottom = 12, CaptionTop = 13, CaptionLeft = 14, CaptionRight = 15,
                            CaptionBottom = 16, BorderColor = 17, LightColor = 18, OuterFillColor = 19, ShadowColor = 20,
                            Style = 21, TextColor = 22, TextFillColor = 23, Interval = 24, Picture1 = 25, Picture2 = 26,
                            Picture3 = 27, FontStyle = 28, Direction = 29, MouseIcon = 30, FontName = 31, Caption = 0;
} // namespace dispid

// Where the caption starts before its first run-time paint: far enough out that the first step
// wraps it to the edge it enters from.
constexpr std::int32_t kOffsetStart = -100000;

const plat::com::TypeLibInfo& typeLib();

class CKvMarqueCtrl : public panel::CPanelCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvMarqueCtrl();
    ~CKvMarqueCtrl() override;

    // ---- properties ------------------------------------------------------------------------------
    bool autosize() { return m_autosize; }
    void setAutosize(bool v);
    std::int16_t style() { return m_style; }
    void setStyle(std::int16_t v);
    std::int32_t interval() { return m_interval; }
    void setInterval(std::int32_t v);
    template <int I> plat::com::RefPtr<plat::com::IPictureDisp> picture() { return pictureOf(I); }
    template <int I> void setPicture(plat::com::RefPtr<plat::com::IPictureDisp> p) { setPictureOf(I, std::move(p)); }
    std::int16_t direction() { return m_direction; }
    void setDirection(std::int16_t v);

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

    // ---- for tests and the window procedure ------------------------------------------------------
    std::int32_t scrollOffset() const { return m_offset; }
    std::int16_t pictureIndex() const { return m_pictureIndex; }
    void onTick();
    void paint(plat::Dc& target, const plat::Rect& bounds);

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onAmbientPropertyChange(plat::com::DISPID id) override;
    void onTextChanged() override { invalidateControl(); }
    void onEnabledChanged() override { invalidateControl(); }
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }
    plat::com::DISPID insetDispid(panel::Kind k, panel::Side s) const override;
    plat::com::DISPID colorDispid(panel::PanelColor c) const override;
    plat::com::DISPID fontStyleDispid() const override { return dispid::FontStyle; }
    plat::com::DISPID fontTransparentDispid() const override { return dispid::FontTransparent; }

private:
    void setDefaults();
    plat::com::RefPtr<plat::com::IPictureDisp> pictureOf(int i);
    void setPictureOf(int i, plat::com::RefPtr<plat::com::IPictureDisp> p);
    void joinScheduler();
    void leaveScheduler();

    bool m_autosize = true;
    std::int16_t m_style = 0;
    std::int32_t m_interval = 1000;
    std::array<rt::CKvPictureHolder, 3> m_pictures;
    std::int16_t m_direction = 0;
    std::int32_t m_offset = kOffsetStart;
    std::int16_t m_pictureIndex = 0;
};

} // namespace kvmarquee
