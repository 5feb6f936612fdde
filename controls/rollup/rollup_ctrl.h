#pragma once
// KvRollup: a small floating panel inside a form. At run time it has a real caption bar with the
// control's caption, an optional system-menu box and a roll button at the caption's right end; the
// user moves it by the caption, sizes it by its border, closes it from its system menu and rolls it up
// to its caption bar and down again (roll button or a double click on the caption). Several panels on
// one form take turns being active like windows. Other controls go on it (it is a simple frame).
//
// Files: rollup_ctrl.cpp (properties, persistence, window style and state, sizing, mouse,
// activation), rollup_paint.cpp (client area and roll button), rollup_members.cpp (identity, member
// table, page), rollup_module.cpp (module entry points).

#include "frame/suite_ctrl_base.h"
#include "runtime/picture_holder.h"

#include <cstdint>

namespace kvroll {

using plat::HWND;

namespace dispid {
constexpr plat::com::DISPID RedrawMode = 1, MousePointer = 2, BorderStyle = 3, Arrange = 4, Picture = 5, ControlBox = 6,
                            ScaleHeight = 7, ScaleWidth = 8, Active = 9, UseBitBlt = 10, OriginalHeight = 11,
                            OriginalWidth = 12, WindowState = 13, MouseIcon = 14;
constexpr plat::com::DISPID Activate = 1, Close = 2, Deactivate = 3, Resize = 4;
} // namespace dispid

// The private messages the panel posts to itself, so its events fire from the message loop.
constexpr plat::UINT kResizeMessage = plat::WM_USER + 44, kActivateMessage = plat::WM_USER + 45,
                     kDeactivateMessage = plat::WM_USER + 46;
// The registered message one panel posts to the others of its form when it becomes active.
constexpr const char* kQueryActivateName = "KvRollupQueryActivate";

// Caption metrics. The panel always takes the newer look: a platform without the old system versions
// has nothing to read them from.
struct CaptionMetrics {
    int buttonWidth = 0, buttonHeight = 0; // the drawn button
    int sizeWidth = 0, sizeHeight = 0;     // size-box metrics (the hit rectangle)
    int frameOffset = 0;
};
CaptionMetrics captionMetrics(int borderStyle);

const plat::com::TypeLibInfo& typeLib();

class CKvRollupCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvRollupCtrl();
    ~CKvRollupCtrl() override;

    // ---- properties ------------------------------------------------------------------------------
    std::int16_t redrawMode() { return m_redrawMode; }
    void setRedrawMode(std::int16_t v);
    std::int16_t rollBorderStyle() { return m_borderStyle; }
    void setRollBorderStyle(std::int16_t v);
    std::int16_t arrange();
    void setArrange(std::int16_t) {}
    plat::com::RefPtr<plat::com::IPictureDisp> picture();
    void setPicture(plat::com::RefPtr<plat::com::IPictureDisp> p);
    bool controlBox() { return m_controlBox; }
    void setControlBox(bool v);
    std::int32_t scaleHeight();
    void setScaleHeight(std::int32_t v);
    std::int32_t scaleWidth();
    void setScaleWidth(std::int32_t v);
    bool active();
    void setActive(bool v);
    bool useBitBlt() { return m_useBitBlt; }
    void setUseBitBlt(bool v);
    std::int16_t originalHeight() { return m_originalHeight; }
    void setOriginalHeight(std::int16_t v);
    std::int16_t originalWidth() { return m_originalWidth; }
    void setOriginalWidth(std::int16_t v);
    std::int16_t windowState() { return m_windowState; }
    void setWindowState(std::int16_t v);

    // ---- for tests and the window procedure ----------------------------------------------------------
    // The height of the panel rolled up: its caption bar with the frame around it.
    int captionHeight();
    bool pressed() const { return m_pressed; }
    // The roll button's hit rectangle in window coordinates (origin at the window's top-left).
    plat::Rect buttonHitRect();
    void paintCaption();

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onTextChanged() override;
    void onAmbientPropertyChange(plat::com::DISPID id) override;
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    bool runMode() const { return !designMode() && m_hWnd; }
    void applyWindowStyle();
    void applyWindowState();
    void onResized();
    void onMoved();
    void checkActivation();
    void tellOthers();
    void toggleWindowState();
    bool overButton(plat::Point screen);
    void resizeWindow(int width, int height);

    std::int16_t m_redrawMode = 0;
    std::int16_t m_borderStyle = 0;
    rt::CKvPictureHolder m_picture;
    bool m_controlBox = false;
    bool m_active = false;
    bool m_useBitBlt = false;
    std::int16_t m_originalHeight = 0;
    std::int16_t m_originalWidth = 0;
    std::int16_t m_windowState = 0;
    bool m_pressed = false;
    bool m_pressedDrawn = false;
    bool m_inResize = false;
    int m_minTrackHeight = -1; // from the last size-limit query; -1 before the first
};

} // namespace kvroll
