#pragma once
// CPanelCtrlBase: the part of the marquee and the animate control that is the same in both, between
// CSuiteCtrlBase and the concrete control:
//   - the caption and picture insets (twips, with pixel copies) and their setters, which at design
//     time re-register the window's design rectangles;
//   - the six panel colours, FontStyle and FontTransparent;
//   - the design-time right-button drag of the rectangles, its cursors, and the write-back of a
//     finished drag to the insets;
//   - the frame, the caption rectangle and the design outlines of the drawing.
//
// Window messages it takes before the concrete control (design time only, except WM_DESTROY):
//   WM_SIZE           design rectangles registered again (the first size included)
//   WM_MOUSEMOVE      a drag under way tracks; the hit zone under the pointer picks the cursor
//   WM_RBUTTONDOWN    starts or ends a drag
//   WM_RBUTTONUP      ends a drag
//   WM_CAPTURECHANGED ends a drag that lost the capture
//   WM_SETCURSOR      the design cursor of the zone under the pointer
//   WM_DESTROY        the window's design rectangles removed

#include "frame/font_shortcuts.h"
#include "frame/suite_ctrl_base.h"
#include "platform/gfx/bitmap.h"
#include "panel/design_rects.h"
#include "panel/insets.h"
#include "panel/panel_paint.h"
#include "panel/rect_drag.h"

#include <array>
#include <cstdint>

namespace panel {

enum PanelColor : int { kBorderColor = 0, kLightColor, kOuterFillColor, kShadowColor, kTextColor, kTextFillColor };

class CPanelCtrlBase : public frame::CSuiteCtrlBase {
public:
    CPanelCtrlBase();

    // ---- properties ------------------------------------------------------------------------------
    template <Kind K, Side S> std::int16_t inset() { return insetsOf(K).twips(S); }
    template <Kind K, Side S> void setInset(std::int16_t v) { setInsetOf(K, S, v); }
    template <PanelColor C> std::uint32_t color() { return m_colors[C]; }
    template <PanelColor C> void setColor(std::uint32_t v) { setColorOf(C, v); }
    std::int16_t fontStyle() { return m_fontStyle; }
    void setFontStyle(std::int16_t v);
    bool fontTransparent() { return m_fontTransparent; }
    void setFontTransparent(bool v);

    const Insets& insetsOf(Kind k) const { return k == kCaptionRect ? m_captionInsets : m_pictureInsets; }
    bool dragging() const { return m_drag.active(); }

protected:
    // The concrete control's DISPIDs for what this class announces.
    virtual plat::com::DISPID insetDispid(Kind k, Side s) const = 0;
    virtual plat::com::DISPID colorDispid(PanelColor c) const = 0;
    virtual plat::com::DISPID fontStyleDispid() const = 0;
    virtual plat::com::DISPID fontTransparentDispid() const = 0;

    // Defaults of the shared properties (the concrete reset calls it).
    void setPanelDefaults();
    // Insets as persisted, in the order both controls store them: the four picture insets, then the
    // four caption insets, each passed through its setter when loading.
    void exchangeInsets(plat::com::PropExchange& px);
    void setInsetOf(Kind k, Side s, std::int16_t v);
    void setColorOf(PanelColor c, std::uint32_t v);

    // Both design rectangles of the window, from the insets and the client size.
    void registerDesignRects();
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    void onAmbientPropertyChange(plat::com::DISPID id) override;
    // The whole face depends on the size: a window that only shrank must still be painted again.
    void onSize(plat::Size) override { invalidateControl(); }

    // ---- drawing helpers ---------------------------------------------------------------------------
    FrameColors frameColors() const { return {m_colors[kBorderColor], m_colors[kLightColor], m_colors[kShadowColor]}; }
    // The caption's rectangle: `bounds` shrunk by 5 pixels, then by the caption insets.
    plat::Rect captionRect(const plat::Rect& bounds) const { return m_captionInsets.apply(bounds.inflated(-5, -5)); }
    // The caption and picture rectangles outlined in black, each `bounds` inset by its insets.
    void drawDesignOutlines(plat::Dc& dc, const plat::Rect& bounds) const;
    // The text colour of a disabled control at run time: grey text, or 0x808080 when the grey is
    // the caption's background.
    plat::COLORREF disabledTextColor() const;
    // The stock font as a drawing font, made again only when the font object's description changed.
    const plat::Font& captionFont();
    // The off-screen bitmap every paint composes in, kept between paints of the same size.
    const plat::Bitmap& backBuffer(int width, int height);

    Insets m_captionInsets, m_pictureInsets;
    std::array<std::uint32_t, 6> m_colors{};
    std::int16_t m_fontStyle = 0;
    bool m_fontTransparent = true;
    frame::FontShortcuts m_fontShortcuts{*this};

private:
    void writeBack(const RectDrag::Result& r);
    // The hit code of the point against this window's design rectangles (kOutside for none).
    int hitZone(plat::Point p) const;

    RectDrag m_drag;
    int m_hitZone = kOutside;
    plat::com::FontDesc m_fontDesc;
    plat::Font m_font;
    bool m_fontMade = false;
    plat::Bitmap m_backBuffer;
};

} // namespace panel
