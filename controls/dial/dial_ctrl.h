#pragma once
// KvDial: a rotary knob. A range of integer values (MinValue..MaxValue) lies on an arc of angles
// (MinDegrees..MaxDegrees) that may span several turns; an indicator (line, circle or triangle) shows
// the value among tick marks, over an optional picture, disc, border and centred caption. The user
// turns it with the mouse or the keys; the program sets Value. ChangeValue follows every change and
// may change the value again through its by-reference parameter.
//
// Files: dial_geometry.* (angles, turns, indicator, hit test, mouse positioning), dial_ctrl.cpp
// (properties, value setter, persistence, mouse and keys), dial_paint.cpp (drawing), dial_members.cpp
// (identity, member table, pages), dial_module.cpp (module entry points).

#include "controls/dial/dial_geometry.h"
#include "frame/font_shortcuts.h"
#include "frame/suite_ctrl_base.h"
#include "runtime/picture_holder.h"

#include <array>
#include <cstdint>
#include <string>

namespace kvdial {

namespace dispid {
constexpr plat::com::DISPID MousePointer = 1, BorderColor = 2, BorderStyle = 3, DialBorderColor = 4, DialBorderStyle = 5,
                            DialColor = 6, DialRadius = 7, DialVisible = 8, Direction = 9, FontBold = 10, FontItalic = 11,
                            FontName = 12, FontSize = 13, FontStrikethru = 14, FontUnderline = 15, IndicatorColor = 16,
                            IndicatorInner = 17, IndicatorOuter = 18, IndicatorStyle = 19, MaxDegrees = 20, MaxValue = 21,
                            MinDegrees = 22, MinValue = 23, NeedleWidth = 24, Picture = 25, ReadOnly = 26, Steps = 27,
                            TextColor = 28, TickMarkColor = 29, TickMarkInner = 30, TickMarkOuter = 31, TickMarkWidth = 32,
                            Ticks = 33, Value = 34, WallPaper = 35, PicAlignment = 36, PicVAlignment = 37, MouseIcon = 38,
                            AutoSize = 39, WrapAround = 40;
constexpr plat::com::DISPID ChangeValue = 1, ClickOut = 2, MaxLimit = 3, MinLimit = 4, ClickIn = 5;
} // namespace dispid

const plat::com::TypeLibInfo& typeLib();

class CKvDialCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvDialCtrl();
    ~CKvDialCtrl() override;

    // ---- properties ----------------------------------------------------------------------------------
    // Colours (plain OLE_COLOR members: any value is taken).
    enum ColorIndex { kBorder = 0, kDialBorder, kDial, kIndicator, kText, kTickMark, kColorCount };
    template <int I> std::uint32_t color() { return m_colors[I]; }
    template <int I> void setColor(std::uint32_t v);

    std::int16_t borderStyle() { return m_borderStyle; }
    void setBorderStyle(std::int16_t v);
    std::int16_t dialBorderStyle() { return m_dialBorderStyle; }
    void setDialBorderStyle(std::int16_t v);
    std::int16_t dialRadius() { return m_dialRadius; }
    void setDialRadius(std::int16_t v);
    bool dialVisible() { return m_dialVisible; }
    void setDialVisible(bool v);
    std::int16_t direction() { return m_direction; }
    void setDirection(std::int16_t v);
    std::int16_t indicatorInner() { return m_indicatorInner; }
    void setIndicatorInner(std::int16_t v);
    std::int16_t indicatorOuter() { return m_indicatorOuter; }
    void setIndicatorOuter(std::int16_t v);
    std::int16_t indicatorStyle() { return m_indicatorStyle; }
    void setIndicatorStyle(std::int16_t v);
    std::int32_t maxDegrees() { return m_range.maxDegrees; }
    void setMaxDegrees(std::int32_t v);
    std::int32_t minDegrees() { return m_range.minDegrees; }
    void setMinDegrees(std::int32_t v);
    std::int32_t maxValue() { return m_range.maxValue; }
    void setMaxValue(std::int32_t v);
    std::int32_t minValue() { return m_range.minValue; }
    void setMinValue(std::int32_t v);
    std::int16_t needleWidth() { return m_needleWidth; }
    void setNeedleWidth(std::int16_t v);
    plat::com::RefPtr<plat::com::IPictureDisp> picture() { return m_picture.picture(); }
    void setPicture(plat::com::RefPtr<plat::com::IPictureDisp> p);
    bool readOnly() { return m_readOnly; }
    void setReadOnly(bool v);
    std::int32_t steps() { return m_steps; }
    void setSteps(std::int32_t v);
    std::int16_t tickMarkInner() { return m_tickInner; }
    void setTickMarkInner(std::int16_t v);
    std::int16_t tickMarkOuter() { return m_tickOuter; }
    void setTickMarkOuter(std::int16_t v);
    std::int16_t tickMarkWidth() { return m_tickWidth; }
    void setTickMarkWidth(std::int16_t v);
    std::int16_t ticks() { return m_ticks; }
    void setTicks(std::int16_t v);
    std::int32_t value() { return m_value; }
    void setValue(std::int32_t v) { runValueSetter(v, false); }
    std::int16_t wallPaper() { return m_wallPaper; }
    void setWallPaper(std::int16_t v);
    std::int16_t picAlignment() { return m_picAlign; }
    void setPicAlignment(std::int16_t v);
    std::int16_t picVAlignment() { return m_picVAlign; }
    void setPicVAlignment(std::int16_t v);
    bool autoSize() { return m_autoSize; }
    void setAutoSize(bool v);
    bool wrapAround() { return m_wrapAround; }
    void setWrapAround(bool v);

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

    // ---- for tests -----------------------------------------------------------------------------------
    const Range& range() const { return m_range; }
    Turns turns() const { return m_turns; }
    const TurnState& turnState() const { return m_turnState; }
    const Indicator& indicator() const { return m_indicator; }
    // Mouse positioning to a client point, as a press or a drag does it.
    void positionTo(plat::Point p);
    // Paints the dial into `dc` at `bounds` (what WM_PAINT and the host's draw call do).
    void paint(plat::Dc& dc, const plat::Rect& bounds);

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onSize(plat::Size size) override;
    void onMouseDown(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onMouseMove(plat::Point p, plat::WPARAM keys) override;
    void onMouseUp(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    bool onKeyDown(plat::UINT vk, plat::LPARAM flags) override;
    bool onKeyUp(plat::UINT vk, plat::LPARAM flags) override;
    void onEnabledChanged() override { invalidateControl(); }
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    [[noreturn]] void invalid() const;
    void changed(plat::com::DISPID id) { propertyChanged(id); }
    void setPercent(std::int16_t& member, std::int16_t v, plat::com::DISPID id);
    void setChoice(std::int16_t& member, std::int16_t v, int last, plat::com::DISPID id);

    // Sweep, start angle and turns after a change of MinDegrees or MaxDegrees (current turn to 0).
    void degreesChanged();
    // The value setter: `internal` runs are the control's own (keys, mouse, range coupling, loading):
    // they raise no range error and may wrap.
    void runValueSetter(std::int64_t v, bool internal);
    void limitStep(std::int64_t a, bool internal);
    // ChangeValue with the value by reference; whatever the handler leaves is brought into range.
    void fireChangeValue();
    void placeIndicator(std::int64_t v);
    bool clientRect(plat::Rect& r) const;
    bool hasWindow() const;
    std::int16_t keyShift() const;

    frame::FontShortcuts m_fontShortcuts{*this};

    // paint helpers (dial_paint.cpp)
    bool autoSizeToPicture(const plat::Rect& bounds);
    void resizeTo(plat::Size size);
    void drawTicks(plat::Dc& dc, int w, int h) const;
    void drawIndicator(plat::Dc& dc, const plat::Rect& face) const;

    std::array<std::uint32_t, kColorCount> m_colors{};
    std::int16_t m_borderStyle = 0;
    std::int16_t m_dialBorderStyle = 0;
    std::int16_t m_dialRadius = 90;
    bool m_dialVisible = true;
    std::int16_t m_direction = 0;
    std::int16_t m_indicatorInner = 65;
    std::int16_t m_indicatorOuter = 80;
    std::int16_t m_indicatorStyle = 1;
    Range m_range;
    std::int16_t m_needleWidth = 1;
    rt::CKvPictureHolder m_picture;
    bool m_readOnly = false;
    std::int32_t m_steps = 101;
    std::int16_t m_tickInner = 90;
    std::int16_t m_tickOuter = 100;
    std::int16_t m_tickWidth = 1;
    std::int16_t m_ticks = 11;
    std::int32_t m_value = 0;
    std::int16_t m_wallPaper = 0;
    std::int16_t m_picAlign = 0;
    std::int16_t m_picVAlign = 0;
    bool m_autoSize = false;
    bool m_wrapAround = false;

    double m_start = 0, m_sweep = 0;
    Turns m_turns;
    TurnState m_turnState;
    Indicator m_indicator;
    std::int32_t m_valueAtPress = 0;
    bool m_dragging = false;
    bool m_forceUpdate = false;
};

} // namespace kvdial
