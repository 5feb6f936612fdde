#pragma once
// Zb2DSlide: a button that moves over a background picture (the slide) in two dimensions. Its
// horizontal place stands for XValue in XMin..XMax, its vertical place for YValue in YMin..YMax. The
// user drags the button, clicks beside it to page (or to put it there), or uses the page and arrow
// keys; every change of either value fires Change. The slide, the button and the button's mask are
// pictures the developer may replace; built-in bitmaps stand in for the ones not set.
//
// Files: slider_layout.* (one axis: positions, values, snapping), slider_ctrl.cpp (properties,
// persistence, layout, placement, mouse and keys), slider_paint.cpp (drawing and the off-screen
// repaint of a move), slider_members.cpp (identity, member table, page), slider_module.cpp (entry
// points).

#include "controls/slider2d/slider_layout.h"
#include "frame/suite_ctrl_base.h"
#include "platform/gfx/picture.h"
#include "runtime/picture_holder.h"

#include <cstdint>

namespace zbslider {

namespace dispid {
constexpr plat::com::DISPID MousePointer = 1, Autosize = 2, WallPaper = 3, MouseAction = 4, XMin = 5, YMin = 6, XMax = 7,
                            YMax = 8, PictureSlide = 9, PictureButton = 10, PictureMask = 11, XLargeUp = 12,
                            YLargeUp = 13, XLargeDown = 14, YLargeDown = 15, XSmallUp = 16, YSmallUp = 17,
                            XSmallDown = 18, YSmallDown = 19, XValue = 20, YValue = 21, MouseIcon = 22;
constexpr plat::com::DISPID Change = 1;
} // namespace dispid

// The built-in bitmaps' resource numbers.
constexpr std::uint16_t kSlideBitmap = 204, kMaskBitmap = 205, kButtonBitmap = 206;

// What a click beside the button does.
enum MouseActionValue : std::int16_t { kPage = 0, kPosition = 1, kDisable = 2 };

const plat::com::TypeLibInfo& typeLib();

class CZb2DSlideCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CZb2DSlideCtrl();
    ~CZb2DSlideCtrl() override;

    // ---- properties ----------------------------------------------------------------------------------
    bool autosize() { return m_autosize; }
    void setAutosize(bool v);
    std::int16_t wallPaper() { return m_wallPaper; }
    void setWallPaper(std::int16_t v);
    std::int16_t mouseAction() { return m_mouseAction; }
    void setMouseAction(std::int16_t v);
    std::int16_t xMin() { return m_x.min; }
    void setXMin(std::int16_t v) { setMin(false, v); }
    std::int16_t yMin() { return m_y.min; }
    void setYMin(std::int16_t v) { setMin(true, v); }
    std::int16_t xMax() { return m_x.max; }
    void setXMax(std::int16_t v) { setMax(false, v); }
    std::int16_t yMax() { return m_y.max; }
    void setYMax(std::int16_t v) { setMax(true, v); }
    plat::com::RefPtr<plat::com::IPictureDisp> pictureSlide() { return m_pictures[kSlide].picture(); }
    void setPictureSlide(plat::com::RefPtr<plat::com::IPictureDisp> p) { setPictureOf(kSlide, std::move(p)); }
    plat::com::RefPtr<plat::com::IPictureDisp> pictureButton() { return m_pictures[kButton].picture(); }
    void setPictureButton(plat::com::RefPtr<plat::com::IPictureDisp> p) { setPictureOf(kButton, std::move(p)); }
    plat::com::RefPtr<plat::com::IPictureDisp> pictureMask() { return m_pictures[kMask].picture(); }
    void setPictureMask(plat::com::RefPtr<plat::com::IPictureDisp> p) { setPictureOf(kMask, std::move(p)); }
    template <int I> std::int16_t step() { return m_steps[I]; }
    template <int I> void setStep(std::int16_t v) { setStepOf(I, v); }
    std::int16_t xValue() { return m_xValue; }
    void setXValue(std::int16_t v) { setValueOf(false, v); }
    std::int16_t yValue() { return m_yValue; }
    void setYValue(std::int16_t v) { setValueOf(true, v); }

    // Paging and arrow-key amounts, in DISPID order.
    enum StepIndex { kXLargeUp = 0, kYLargeUp, kXLargeDown, kYLargeDown, kXSmallUp, kYSmallUp, kXSmallDown, kYSmallDown, kStepCount };
    enum PictureIndex { kSlide = 0, kButton, kMask, kPictureCount };

    // ---- for tests -----------------------------------------------------------------------------------
    const plat::Rect& buttonRect() const { return m_buttonRect; }
    plat::Size buttonSize() const { return m_buttonSize; }
    plat::Size slideSize() const { return m_slideSize; }
    // Paints the whole control into `dc` (WM_PAINT, the host's draw and the off-screen move repaint).
    void paint(plat::Dc& dc);

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    void onSize(plat::Size size) override;
    void onMouseDown(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    void onMouseMove(plat::Point p, plat::WPARAM keys) override;
    void onMouseUp(std::int16_t button, plat::Point p, plat::WPARAM keys) override;
    bool onKeyDown(plat::UINT vk, plat::LPARAM flags) override;
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    [[noreturn]] void invalid() const;
    void setMin(bool vertical, std::int16_t v);
    void setMax(bool vertical, std::int16_t v);
    void setPictureOf(int which, plat::com::RefPtr<plat::com::IPictureDisp> p);
    void setStepOf(int which, std::int16_t v);
    void setValueOf(bool vertical, std::int16_t v);

    bool hasWindow() const;
    Axis axis(bool vertical) const;
    // Working pictures, sizes and the button's first place.
    void layout();
    plat::Picture workingPicture(int which) const;
    // The placement step: the button's rectangle from the values or from a position (snapping), then
    // Change when the pair differs from the one last reported.
    void place(plat::Point at, bool fromPosition);
    // A move as the user sees it: placed, then the old and new rectangles repainted off screen.
    void moveButton(plat::Point at, bool fromPosition);
    void repaintUnion(const plat::Rect& before);
    // Both values into their ranges, then the button placed from them (keys and page clicks).
    void clampAndPlace(int x, int y);
    const plat::Brush* parentBrush(plat::Dc& dc) const;

    bool m_autosize = true;
    std::int16_t m_wallPaper = 0;
    std::int16_t m_mouseAction = kPage;
    struct Range {
        std::int16_t min, max;
    };
    Range m_x{0, 100}, m_y{0, 100};
    std::int16_t m_xValue = 0, m_yValue = 0;
    std::int16_t m_steps[kStepCount] = {10, 10, 10, 10, 1, 1, 1, 1};
    std::int16_t m_lastX = 0, m_lastY = 0;
    plat::Size m_controlSize{};
    plat::Size m_slideSize{}, m_buttonSize{};
    plat::Rect m_buttonRect{};
    plat::Point m_grab{};
    bool m_dragging = false;
    bool m_needsLayout = true;
    bool m_autosized = false;
    rt::CKvPictureHolder m_pictures[kPictureCount];
    plat::Picture m_working[kPictureCount];
};

} // namespace zbslider
