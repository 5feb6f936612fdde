#pragma once
// Kv3dKeyStat: a 3-D button showing and switching one toggle key of the keyboard (Caps Lock, Num Lock,
// Insert or Scroll Lock). Value follows the key through one timer shared by every instance of the
// process; clicking the button presses the key for the user. An owner-drawn platform "BUTTON".
//
// Files: keystate_ctrl.cpp (properties, the key, the process timer, input, persistence),
// keystate_paint.cpp (owner-draw painting), keystate_members.cpp (identity, member table, pages),
// keystate_module.cpp (entry points, the exported timer procedure, the timer's end at unload).

#include "frame/font_shortcuts.h"
#include "frame/suite_ctrl_base.h"
#include "platform/gfx/geometry.h"
#include "runtime/picture_holder.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvkey {

namespace dispid {
constexpr plat::com::DISPID MousePointer = 1, FontBold = 2, FontItalic = 3, FontName = 4, FontSize = 5,
                            FontStrikethru = 6, FontUnderline = 7, Alignment = 8, AutoSize = 9, BevelSize = 10,
                            BorderColor = 11, BorderStyle = 12, FillColor = 13, FontStyle = 14, FontTransparent = 15,
                            LightColor = 16, Multiline = 17, PictureDown = 18, PictureUp = 19, ShadowColor = 20,
                            TextColor = 21, WallPaper = 22, Value = 23, BevelStyle = 24, Interval = 25, KeyStyle = 26,
                            CaptionOn = 27, CaptionOff = 28, MouseIcon = 29, Change = 1;
} // namespace dispid

// The virtual key of each KeyStyle: Caps Lock, Num Lock, Insert, Scroll Lock.
inline constexpr std::array<plat::UINT, 4> kKeys{0x14, 0x90, 0x2D, 0x91};
// The caption pair a KeyStyle brings.
struct Captions {
    const char* on;
    const char* off;
};
inline constexpr std::array<Captions, 4> kCaptions{{{"Caps Lock On", "Caps Lock Off"},
                                                    {"Num Lock On", "Num Lock Off"},
                                                    {"Insert On", "Insert Off"},
                                                    {"Scroll Lock On", "Scroll Lock Off"}}};

// The frame style of the button for a bevel style and value (0 released, 3 pressed, 2 chiselled
// pressed), before a picture changes it.
int frameStyle(int bevelStyle, bool value);

// The process timer: its procedure (exported as KeyStatUpDate), and for tests its period.
extern "C" void KeyStatUpDate(plat::HWND hwnd, plat::UINT msg, plat::UINT_PTR id, plat::DWORD timeMs);
plat::UINT timerPeriod();
// Kills the process timer (module unload).
void endProcessTimer();

const plat::com::TypeLibInfo& typeLib();

class CKvKeyCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvKeyCtrl();
    ~CKvKeyCtrl() override;

    // ---- properties ----------------------------------------------------------------------------------
    bool value() { return m_value; }
    void setValue(bool v);
    std::int16_t keyStyle() { return m_keyStyle; }
    void setKeyStyle(std::int16_t k);
    std::int32_t interval() { return m_interval; }
    void setInterval(std::int32_t v);
    std::string captionOn() { return m_captionOn; }
    void setCaptionOn(std::string v);
    std::string captionOff() { return m_captionOff; }
    void setCaptionOff(std::string v);

    enum ShortIndex { kAlignment, kBevelSize, kBorderStyle, kFontStyle, kWallPaper, kBevelStyle, kShortCount };
    template <int I> std::int16_t shortValue() { return m_shorts[I]; }
    template <int I> void setShortValue(std::int16_t v) { setShortOf(I, v); }
    enum BoolIndex { kAutoSize, kFontTransparent, kMultiline, kBoolCount };
    template <int I> bool flag() { return m_flags[I]; }
    template <int I> void setFlag(bool v) { setFlagOf(I, v); }
    enum ColorIndex { kBorderColor, kFillColor, kLightColor, kShadowColor, kTextColor, kColorCount };
    template <int I> std::uint32_t color() { return m_colors[I]; }
    template <int I> void setColor(std::uint32_t v) { setColorOf(I, v); }
    enum PictureIndex { kPictureUp, kPictureDown, kPictureCount };
    template <int I> plat::com::RefPtr<plat::com::IPictureDisp> picture() { return pictureOf(I); }
    template <int I> void setPicture(plat::com::RefPtr<plat::com::IPictureDisp> p) { setPictureOf(I, std::move(p)); }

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

    // ---- the key -------------------------------------------------------------------------------------
    // Reads the key's toggle into Value, through the set steps (so a change fires Click and Change).
    void poll();
    plat::UINT virtualKey() const { return kKeys[static_cast<std::size_t>(m_keyStyle)]; }

    // ---- painting (keystate_paint.cpp) -----------------------------------------------------------------
    struct ItemPaint {
        bool entire = true, selection = false, focusChange = false, pressed = false, focus = false;
    };
    void paintItem(plat::Dc& dc, const plat::Rect& item, const ItemPaint& what);

protected:
    std::string_view superclassName() const override { return "BUTTON"; }
    plat::DWORD windowStyle() const override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onMouseDown(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onMouseUp(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onDblClick(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    void onEnabledChanged() override { invalidateControl(); }
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    void changed(plat::com::DISPID id) { propertyChanged(id); }
    void setShortOf(int i, std::int16_t v);
    void setFlagOf(int i, bool v);
    void setColorOf(int i, std::uint32_t v);
    plat::com::RefPtr<plat::com::IPictureDisp> pictureOf(int i);
    void setPictureOf(int i, plat::com::RefPtr<plat::com::IPictureDisp> p);
    frame::FontShortcuts m_fontShortcuts{*this};
    [[noreturn]] void invalid() const;
    // Writes Value into the key's toggle state.
    void writeKey();
    // Presses and releases the key for the user (the lock changes system-wide).
    void pressKey();
    // The button's click: Value into the key, Click, and Change when Value changed since the last one.
    void onButtonClicked();

    bool m_value = false;
    std::int16_t m_keyStyle = 0;
    std::int32_t m_interval = 1000;
    std::string m_captionOn = kCaptions[0].on, m_captionOff = kCaptions[0].off;
    std::array<std::int16_t, kShortCount> m_shorts{};
    std::array<bool, kBoolCount> m_flags{};
    std::array<std::uint32_t, kColorCount> m_colors{};
    std::array<rt::CKvPictureHolder, kPictureCount> m_pictures;
    // Set after the control sized itself to its picture (the paint that follows only clears it).
    bool m_sized = false;
    // Set between a space release the control took and the button's click from that release.
    bool m_spaceClick = false;
    // Value when the last Change fired from a click notification.
    bool m_clickedValue = false;
};

} // namespace kvkey
