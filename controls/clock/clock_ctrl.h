#pragma once
// KvClock: a running time of day, digital (two-digit boxes) or analog (hands on a face), 12 or 24
// hours, with or without seconds. The shown time is the system time minus a fixed offset, so a
// program can set the clock to any time and let it run. Ticks come from the module's tick
// scheduler; the control fires ChangeHour/ChangeMinute/ChangeSecond and Alarm from them, and can
// write the time into its form's caption while the form is minimised.
//
// Files: clock_ctrl.cpp (properties, persistence, time arithmetic, window and tick),
// clock_paint.cpp (back buffer, digital boxes, captions, face, hands), clock_module.cpp (member
// table, identity), clock_module.cpp (module entry points).

#include "frame/font_shortcuts.h"
#include "frame/suite_ctrl_base.h"
#include "platform/gfx/bitmap.h"
#include "platform/sys/clock.h"
#include "runtime/picture_holder.h"

#include <array>
#include <cstdint>
#include <string>

namespace kvclock {

using plat::HWND;

// DISPIDs of the dispatch interface.
namespace dispid {
constexpr plat::com::DISPID MousePointer = 1, Style = 2, PictureAClock = 3, PictureDClock = 4, Hour = 5, Minute = 6,
                            Second = 7, ShowMinimized = 8, HourHandLen = 9, HourHandWidth = 10, MinuteHandLen = 11,
                            MinuteHandWidth = 12, SecondHandLen = 13, SecondHandWidth = 14, HourTop = 15, HourLeft = 16,
                            MinuteTop = 17, MinuteLeft = 18, SecondTop = 19, SecondLeft = 20, AlarmHour = 21,
                            AlarmMinute = 22, AlarmSecond = 23, HourWidth = 24, HourHeight = 25, MinuteWidth = 26,
                            MinuteHeight = 27, SecondWidth = 28, SecondHeight = 29, FontName = 30, FontSize = 31,
                            FontBold = 32, FontItalic = 33, FontStrikethru = 34, FontUnderline = 35, Interval = 36,
                            BestFit = 37, HourBottom = 38, HourRight = 39, MinuteBottom = 40, MinuteRight = 41,
                            SecondBottom = 42, SecondRight = 43, ScaleMode = 44, TextColor = 45, LightColor = 46,
                            ShadowColor = 47, FillColor = 48, BorderColor = 49, FontStyle = 50, MouseIcon = 51;
constexpr plat::com::DISPID Alarm = 1, ChangeHour = 2, ChangeMinute = 3, ChangeSecond = 4;
} // namespace dispid

enum Part : int { kHour = 0, kMinute = 1, kSecond = 2 };
enum PartMask : unsigned { kMaskHour = 1, kMaskMinute = 2, kMaskSecond = 4, kMaskAll = 7 };

// A box in control client coordinates and ScaleMode units; right and bottom are inclusive.
struct Box {
    std::int16_t top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const Box&) const = default;
};

// Offset in seconds from the system time to a shown time: hours, then minutes and seconds with their
// borrows. Shown fields that are negative count as the system's own field.
std::int32_t clockOffset(const plat::sys::SystemTime& system, int hour, int minute, int second);
// The system time minus the offset, wrapped into one day.
void shownTime(const plat::sys::SystemTime& system, std::int32_t offset, int& hour, int& minute, int& second);
// The hour as a 12-hour display shows it: 13..23 -> 1..11, 0 -> 12.
int hour12(int hour);
// The caption text of a digital style (0 to 3).
std::string captionText(int digitalStyle, int hour, int minute, int second);
// End point of a hand for value v on a scale of n, in a box, with a length in percent of the radius.
plat::Point handEnd(const Box& pixels, int percent, int v, int n);

// The type library the class belongs to (clock_members.cpp).
const plat::com::TypeLibInfo& typeLib();

class CKvClockCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvClockCtrl();
    ~CKvClockCtrl() override;

    // ---- properties ----------------------------------------------------------------------------------
    std::int16_t style() { return m_style; }
    void setStyle(std::int16_t v);
    plat::com::RefPtr<plat::com::IPictureDisp> pictureAClock() { return m_pictureA.picture(); }
    void setPictureAClock(plat::com::RefPtr<plat::com::IPictureDisp> p);
    plat::com::RefPtr<plat::com::IPictureDisp> pictureDClock() { return m_pictureD.picture(); }
    void setPictureDClock(plat::com::RefPtr<plat::com::IPictureDisp> p);
    std::int16_t hour() { return timeField(kHour); }
    void setHour(std::int16_t v) { setTimeField(kHour, v); }
    std::int16_t minute() { return timeField(kMinute); }
    void setMinute(std::int16_t v) { setTimeField(kMinute, v); }
    std::int16_t second() { return timeField(kSecond); }
    void setSecond(std::int16_t v) { setTimeField(kSecond, v); }
    bool showMinimized() { return m_showMinimized; }
    void setShowMinimized(bool v);

    template <Part P> std::int16_t handLen() { return m_handLen[P]; }
    template <Part P> void setHandLen(std::int16_t v) { setHandLenOf(P, v); }
    template <Part P> std::int16_t handWidth() { return m_handWidth[P]; }
    template <Part P> void setHandWidth(std::int16_t v) { setHandWidthOf(P, v); }
    template <Part P> std::int16_t boxTop() { return boxTopOf(P); }
    template <Part P> void setBoxTop(std::int16_t v) { setBoxTopOf(P, v); }
    template <Part P> std::int16_t boxLeft() { return boxLeftOf(P); }
    template <Part P> void setBoxLeft(std::int16_t v) { setBoxLeftOf(P, v); }
    template <Part P> std::int16_t boxWidth() { return static_cast<std::int16_t>(m_box[P].right - m_box[P].left + 1); }
    template <Part P> void setBoxWidth(std::int16_t v) { setBoxWidthOf(P, v); }
    template <Part P> std::int16_t boxHeight() { return static_cast<std::int16_t>(m_box[P].bottom - m_box[P].top + 1); }
    template <Part P> void setBoxHeight(std::int16_t v) { setBoxHeightOf(P, v); }
    template <Part P> std::int16_t boxBottom() { return static_cast<std::int16_t>(controlExtent(false) - m_box[P].bottom); }
    template <Part P> void setBoxBottom(std::int16_t v) { setBoxBottomOf(P, v); }
    template <Part P> std::int16_t boxRight() { return static_cast<std::int16_t>(controlExtent(true) - m_box[P].right); }
    template <Part P> void setBoxRight(std::int16_t v) { setBoxRightOf(P, v); }

    template <Part P> std::int16_t alarmField() { return m_alarm[P]; }
    template <Part P> void setAlarmField(std::int16_t v) { setAlarmOf(P, v); }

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

    std::int32_t interval() { return m_interval; }
    void setInterval(std::int32_t v);
    bool bestFit() { return m_bestFit; }
    void setBestFit(bool v);
    std::int16_t scaleMode() { return m_scaleMode; }
    void setScaleMode(std::int16_t v);

    template <int I> std::uint32_t color() { return m_colors[I]; }
    template <int I> void setColor(std::uint32_t v) { setColorOf(I, v); }
    std::int16_t fontStyle() { return m_fontStyle; }
    void setFontStyle(std::int16_t v);

    // ---- for tests and the window procedure ------------------------------------------------------------
    enum ColorIndex { kText = 0, kLight = 1, kShadow = 2, kFill = 3, kBorder = 4 };
    const Box& box(Part p) const { return m_box[p]; }
    std::int32_t offset() const { return m_offset; }
    HWND formWindow() const { return m_formWindow; }
    // What a tick does: the shown time, the draw, the change events, the alarm.
    void onTick();
    // Paints the clock into `dc` at `bounds`; all-zero bounds mean caption mode.
    void paint(plat::Dc& dc, const plat::Rect& bounds, unsigned mask);

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    void onEnabledChanged() override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onSize(plat::Size size) override;
    void onAmbientPropertyChange(plat::com::DISPID id) override;
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    std::int16_t timeField(Part p);
    void setTimeField(Part p, std::int16_t v);
    void setHandLenOf(Part p, std::int16_t v);
    void setHandWidthOf(Part p, std::int16_t v);
    std::int16_t boxTopOf(Part p);
    std::int16_t boxLeftOf(Part p);
    void setBoxTopOf(Part p, std::int16_t v);
    void setBoxLeftOf(Part p, std::int16_t v);
    void setBoxWidthOf(Part p, std::int16_t v);
    void setBoxHeightOf(Part p, std::int16_t v);
    void setBoxBottomOf(Part p, std::int16_t v);
    void setBoxRightOf(Part p, std::int16_t v);
    void setAlarmOf(Part p, std::int16_t v);
    void setColorOf(int i, std::uint32_t v);
    void boxChanged(plat::com::DISPID id);
    frame::FontShortcuts m_fontShortcuts{*this};
    [[noreturn]] void invalid() const;

    // The control's width (or height) in ScaleMode units.
    int controlExtent(bool horizontal) const;
    void layoutBoxes();
    void convertBoxes(bool toTwips);
    Box pixelBox(Part p) const;

    bool runMode() const { return ambientUserMode(); }
    void ensureWindow();
    void joinScheduler();
    void leaveScheduler();
    void findFormWindow();
    void readShownTime();
    void restoreCaption();
    void writeCaption(const std::string& timeText);

    // paint helpers (clock_paint.cpp)
    plat::COLORREF handColor() const;
    void drawHand(plat::Dc& dc, const Box& box, int percent, int width, int v, int n) const;
    void drawTicks(plat::Dc& dc, const Box& box, int n) const;

    std::int16_t m_style = 1;
    rt::CKvPictureHolder m_pictureA, m_pictureD;
    std::array<std::int16_t, 3> m_shown{-1, -1, -1};
    std::array<std::int16_t, 3> m_design{-1, -1, -1};
    std::int32_t m_offset = 0;
    std::array<std::int16_t, 3> m_previous{-99, -99, -99};
    std::uint32_t m_alarmState = 0;
    std::array<std::int16_t, 3> m_alarm{-1, -1, -1};
    std::array<std::int16_t, 3> m_handLen{50, 90, 100};
    std::array<std::int16_t, 3> m_handWidth{4, 2, 1};
    std::array<Box, 3> m_box{};
    std::int16_t m_scaleMode = 3;
    std::int32_t m_interval = 1000;
    bool m_bestFit = true;
    bool m_showMinimized = false;
    std::array<std::uint32_t, 5> m_colors{0x80000012, 0x80000014, 0x80000010, 0x8000000F, 0x80000006};
    std::int16_t m_fontStyle = 0;
    plat::Bitmap m_backBuffer;
    HWND m_formWindow = 0;
    std::string m_savedCaption;
    bool m_captionSaved = false;
    bool m_windowCreated = false;
    bool m_drawnMinimised = false;
};

} // namespace kvclock
