#pragma once
// KvOddPic: a picture of any outline. The picture is combined with a mask (white where what lies
// behind shows, black where the picture covers it) over a copy of what lies behind the control, and
// a caption may be written over it in 3-D text. The control's window is transparent (its parent
// paints beneath it first, so the copy is always fresh) and shaped like the mask's black pixels plus
// the caption, so clicks where the background shows reach what lies beneath.
//
// Files: oddpic_ctrl.cpp (properties, persistence, the window's shape), oddpic_paint.cpp (painting
// steps, the mask image), oddpic_members.cpp (identity, member table, page), oddpic_module.cpp.

#include "frame/suite_ctrl_base.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/geometry.h"
#include "platform/gfx/region.h"
#include "platform/ui/messages.h"
#include "runtime/picture_holder.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kvoddp {

namespace dispid {
constexpr plat::com::DISPID MousePointer = 1, Picture = 2, PictureMask = 3, Autosize = 4, FontName = 5, FontSize = 6,
                            FontBold = 7, FontItalic = 8, FontStrikethru = 9, FontUnderline = 10, FontTransparent = 11,
                            UseBitBlt = 12, ShadowColor = 13, LightColor = 14, TextColor = 15, FontStyle = 16,
                            MouseIcon = 17;
} // namespace dispid

// The caption's text format: centred on one line, vertically centred.
inline constexpr plat::UINT kCaptionFormat = 37; // DT_CENTER | DT_VCENTER | DT_SINGLELINE
// The control keeps its size under Autosize unless it differs from the picture's by more than this.
inline constexpr int kAutosizeSlack = 3;

// A picture as a 32-bit bitmap of its own pixel size (icons and metafiles drawn onto `under` first);
// null for an empty picture.
plat::Bitmap pictureBitmap(const rt::CKvPictureHolder& holder, plat::COLORREF under);
// Region of the black pixels of `image` (run by run, row by row).
plat::Region blackRegion(const plat::Bitmap& image);

const plat::com::TypeLibInfo& typeLib();

class CKvOddPicCtrl : public frame::CSuiteCtrlBase {
public:
    static const plat::com::ClassInfo& classInfoOf();
    const plat::com::ClassInfo& classInfo() const override { return classInfoOf(); }

    CKvOddPicCtrl();
    ~CKvOddPicCtrl() override;

    // ---- properties ----------------------------------------------------------------------------------
    plat::com::RefPtr<plat::com::IPictureDisp> picture() { return pictureOf(m_picture); }
    void setPicture(plat::com::RefPtr<plat::com::IPictureDisp> p);
    plat::com::RefPtr<plat::com::IPictureDisp> pictureMask() { return pictureOf(m_mask); }
    void setPictureMask(plat::com::RefPtr<plat::com::IPictureDisp> p);
    bool autosize() { return m_autosize; }
    void setAutosize(bool v);
    bool fontTransparent() { return m_fontTransparent; }
    void setFontTransparent(bool v);
    bool useBitBlt() { return m_useBitBlt; }
    void setUseBitBlt(bool v);
    std::uint32_t shadowColor() { return m_shadowColor; }
    void setShadowColor(std::uint32_t v);
    std::uint32_t lightColor() { return m_lightColor; }
    void setLightColor(std::uint32_t v);
    std::uint32_t textColor() { return m_textColor; }
    void setTextColor(std::uint32_t v);
    std::int16_t fontStyle() { return m_fontStyle; }
    void setFontStyle(std::int16_t v);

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

    plat::HWND inPlaceActivate(plat::HWND parent, const plat::Rect& rect, plat::UINT_PTR id = 0) override;

    // ---- for tests -----------------------------------------------------------------------------------
    // The shape the window takes at a client size: the mask's black pixels as drawn plus the caption's
    // text box; nullopt without a mask (the window stays rectangular).
    std::optional<plat::Region> shapeFor(plat::Size size);

protected:
    void onResetState() override;
    void doPropExchange(plat::com::PropExchange& px) override;
    void onDraw(plat::Dc& dc, const plat::Rect& bounds, const plat::Rect& invalid) override;
    void onSize(plat::Size size) override;
    void onTextChanged() override;
    void onFontChanged() override;
    plat::LRESULT windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
    plat::com::DISPID mouseIconDispid() const override { return dispid::MouseIcon; }
    plat::com::DISPID mousePointerDispid() const override { return dispid::MousePointer; }

private:
    void setDefaults();
    static plat::com::RefPtr<plat::com::IPictureDisp> pictureOf(rt::CKvPictureHolder& holder);
    // A change that alters the outline: repainted, and the window reshaped.
    void outlineChanged(plat::com::DISPID id);
    void reshape();
    plat::com::FontDesc fontDesc();
    void setFontDesc(const plat::com::FontDesc& d, plat::com::DISPID id);
    void runTimeOnly() const;
    // The text the caption shows: Caption, or at design time the display name for an empty one.
    std::string captionText();
    // Where the caption's text lies in a control of `size`, or an empty rectangle for no caption.
    plat::Rect captionBox(plat::Size size);
    void drawCaption(plat::Dc& dc, const plat::Rect& area);
    // The picture's and mask's bitmaps, made once per change of picture.
    const plat::Bitmap& pictureImage();
    const plat::Bitmap& maskImage();
    // The mask as the combination uses it: a control-sized image, white where no mask pixel lands.
    plat::Bitmap maskAt(plat::Size size, plat::Size pictureSize);

    rt::CKvPictureHolder m_picture;
    rt::CKvPictureHolder m_mask;
    bool m_autosize = false;
    bool m_fontTransparent = false;
    bool m_useBitBlt = false;
    std::uint32_t m_shadowColor = 0x80000010;
    std::uint32_t m_lightColor = 0x80000005;
    std::uint32_t m_textColor = 0x80000008;
    std::int16_t m_fontStyle = 0;
    plat::Bitmap m_pictureImage;
    plat::Bitmap m_maskImage;
    bool m_imagesStale = true;
    bool m_sizing = false;
};

} // namespace kvoddp
