#pragma once
// KvAnimat: plays a sequence of pictures (frames) in a framed panel, one frame per tick, forwards or
// backwards between Min and Max, once or over and over, with a caption over the frame. The program
// fills the frames at run time through the indexed Picture property; they are not persisted. Insets,
// the panel frame and the design-time rectangles are the panel's (panel/); ticks come from the
// module's tick scheduler. Change and PlayEnd are posted to the control's own window and fire from
// the message loop, never inside the setter or tick that caused them.
//
// Files: animate_ctrl.cpp (properties, frames, persistence, window, tick), animate_paint.cpp
// (drawing, Autosize), animate_members.cpp (identity, member table, pages), animate_module.cpp
// (module entry points).

#include "panel/panel_ctrl.h"
#include "runtime/picture_holder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvanimate {

namespace dispid {
constexpr plat::com::DISPID Picture = 40, AutoRepeat = 1, Play = 2, PlayDirection = 3, MousePointer = 4, FontName = 5,
                            FontSize = 6, FontBold = 7, FontItalic = 8, FontStrikethru = 9, FontUnderline = 10,
                            PictureUp = 11, Autosize = 12, Alignment = 13, MultiLine = 14, Value = 15, PictureTop = 16,
                            PictureLeft = 17, PictureRight = 18, PictureBottom = 19, CaptionTop = 20, CaptionLeft = 21,
                            CaptionRight = 22, CaptionBottom = 23, BorderColor = 24, LightColor = 25,
                            OuterFillColor = 26, ShadowColor = 27, Style = 28, TextColor = 29, TextFillColor = 30,
                            Pictures = 31, Interval = 32, Min = 33, Max = 34, WindowState = 35, ColorDepth = 36,
                            FontStyle = 37, FontTransparent = 38, MouseIcon = 39, DefaultValue = 0;
constexpr plat::com::DISPID Change = 1, PlayEnd = 2;
} // namespace dispid

// The private messages that carry the two events from a setter or tick to the message loop.
constexpr plat::UINT kChangeMessage = plat::WM_USER + 51;
constexpr plat::UINT kPlayEndMessage = plat::WM_USER + 52;
constexpr std::int16_t kMaxPictures = 5000;

const plat::com::TypeLibInfo& typeLib();

class CKvAnimatCtrl : public panel::CPanelCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvAnimatCtrl();
    ~CKvAnimatCtrl() override;

    // ---- frames ----------------------------------------------------------------------------------
    plat::com::RefPtr<plat::com::IPictureDisp> picture(std::int16_t index);
    void setPicture(std::int16_t index, plat::com::RefPtr<plat::com::IPictureDisp> p);
    std::int16_t pictures() { return m_pictures; }
    void setPictures(std::int16_t v);

    // ---- playing ---------------------------------------------------------------------------------
    bool autoRepeat() { return m_autoRepeat; }
    void setAutoRepeat(bool v);
    std::int16_t play() { return m_play; }
    void setPlay(std::int16_t v);
    std::int16_t playDirection() { return m_playDirection; }
    void setPlayDirection(std::int16_t v);
    std::int16_t value() { return m_value; }
    void setValue(std::int16_t v);
    std::int16_t min() { return m_min; }
    void setMin(std::int16_t v);
    std::int16_t max() { return m_max; }
    void setMax(std::int16_t v);
    std::int32_t interval() { return m_interval; }
    void setInterval(std::int32_t v);

    // ---- look and stored-only properties -----------------------------------------------------------
    bool autosize() { return m_autosize; }
    void setAutosize(bool v);
    std::int16_t alignment() { return m_alignment; }
    void setAlignment(std::int16_t v);
    bool multiLine() { return m_multiLine; }
    void setMultiLine(bool v);
    plat::com::RefPtr<plat::com::IPictureDisp> pictureUp();
    void setPictureUp(plat::com::RefPtr<plat::com::IPictureDisp> p);
    std::int16_t style() { return m_style; }
    void setStyle(std::int16_t v);
    std::int16_t windowState() { return m_windowState; }
    void setWindowState(std::int16_t v);
    std::int16_t colorDepth() { return m_colorDepth; }
    void setColorDepth(std::int16_t v);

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
    // Slots of the frame table (Pictures + 1 once allocated).
    std::size_t frameSlots() const { return m_frames.size(); }
    // The frame at `index`; null for an empty slot or an index past the table.
    plat::com::IPictureDisp* frameAt(int index) const;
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
    bool backward() const { return m_playDirection == 1; }
    // A Value outside Min..Max goes to the end the direction starts from.
    void bringValueIntoRange();
    void resizeTable(std::size_t slots);
    void rejoinScheduler();
    void leaveScheduler();
    void post(plat::UINT message);
    [[noreturn]] void invalid() const;
    [[noreturn]] void outOfRange() const;
    void refuseAtRunTime() const;

    std::vector<plat::com::RefPtr<plat::com::IPictureDisp>> m_frames;
    std::int16_t m_pictures = 10;
    std::int16_t m_value = 0, m_min = 0, m_max = 9;
    std::int16_t m_play = 0, m_playDirection = 0;
    bool m_autoRepeat = false;
    std::int32_t m_interval = 1000;
    bool m_autosize = false;
    std::int16_t m_alignment = 2;
    bool m_multiLine = false;
    rt::CKvPictureHolder m_pictureUp;
    std::int16_t m_style = 0, m_windowState = 0, m_colorDepth = 0;
    // Properties loaded before the window existed: the load's scheduler join waits for the window.
    bool m_joinWhenCreated = false;
};

} // namespace kvanimate
