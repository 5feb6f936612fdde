// The odd picture's properties, persistence and the shape of its window.

#include "controls/oddpicture/oddpic_ctrl.h"

#include "platform/com/control/control_base.h"
#include "platform/ui/shape.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "runtime/frame3d.h"

#include <cmath>

namespace kvoddp {

using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

CKvOddPicCtrl::CKvOddPicCtrl() { setDefaults(); }

// Leaves in-place activation while this object's members still exist, since base-class destruction
// runs only after this body.
CKvOddPicCtrl::~CKvOddPicCtrl() { inPlaceDeactivate(); }

// Shared by the constructor and onResetState. The colour values match the member initialisers and
// the defaults in doPropExchange. Marking the images stale makes the next pictureImage() rebuild
// them from the now empty holders.
void CKvOddPicCtrl::setDefaults()
{
    m_picture.createEmpty();
    m_mask.createEmpty();
    m_autosize = m_fontTransparent = m_useBitBlt = false;
    m_shadowColor = 0x80000010;
    m_lightColor = 0x80000005;
    m_textColor = 0x80000008;
    m_fontStyle = 0;
    m_imagesStale = true;
}

// Base state comes first, then this control's defaults, then the window's shape; reshape skips the
// shape when no window exists yet.
void CKvOddPicCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
    reshape();
}

plat::HWND CKvOddPicCtrl::inPlaceActivate(plat::HWND parent, const plat::Rect& rect, plat::UINT_PTR id)
{
    const plat::HWND h = CSuiteCtrlBase::inPlaceActivate(parent, rect, id);
    // With no window there is nothing to restyle or shape, and shaping waits until here because
    // reshape needs m_hWnd.
    if (!h) return h;
    // The window lies over what is behind it: its parent paints there first, and painting copies it.
    const auto ex = static_cast<plat::DWORD>(plat::getWindowLong(h, plat::GWL_EXSTYLE));
    plat::setWindowLong(h, plat::GWL_EXSTYLE, static_cast<plat::LONG>(ex | plat::WS_EX_TRANSPARENT));
    reshape();
    return h;
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

RefPtr<IPictureDisp> CKvOddPicCtrl::pictureOf(rt::CKvPictureHolder& holder)
{
    // Callers get a picture object rather than null: an empty holder is given an empty picture
    // first.
    if (!holder.picture()) holder.createEmpty();
    return holder.picture();
}

void CKvOddPicCtrl::setPicture(RefPtr<IPictureDisp> p)
{
    // A null argument stores the empty picture instead. The stale flag makes the bitmaps be
    // rebuilt, and the outline follows because the shape depends on both images.
    m_picture.setPicture(p ? std::move(p) : plat::com::emptyPicture());
    m_imagesStale = true;
    outlineChanged(dispid::Picture);
}

void CKvOddPicCtrl::setPictureMask(RefPtr<IPictureDisp> p)
{
    m_mask.setPicture(p ? std::move(p) : plat::com::emptyPicture());
    m_imagesStale = true;
    outlineChanged(dispid::PictureMask);
}

// Autosize and UseBitBlt decide whether maskAt copies the mask 1:1 or stretches it, so both change
// the outline.
void CKvOddPicCtrl::setAutosize(bool v)
{
    m_autosize = v;
    outlineChanged(dispid::Autosize);
}

void CKvOddPicCtrl::setUseBitBlt(bool v)
{
    m_useBitBlt = v;
    outlineChanged(dispid::UseBitBlt);
}

void CKvOddPicCtrl::setFontTransparent(bool v)
{
    // Opacity affects only painting; shapeFor uses the caption box either way, so there is no
    // reshape.
    m_fontTransparent = v;
    propertyChanged(dispid::FontTransparent);
}

void CKvOddPicCtrl::setShadowColor(std::uint32_t v)
{
    m_shadowColor = v;
    propertyChanged(dispid::ShadowColor);
}

void CKvOddPicCtrl::setLightColor(std::uint32_t v)
{
    m_lightColor = v;
    propertyChanged(dispid::LightColor);
}

void CKvOddPicCtrl::setTextColor(std::uint32_t v)
{
    m_textColor = v;
    propertyChanged(dispid::TextColor);
}

void CKvOddPicCtrl::setFontStyle(std::int16_t v)
{
    // Styles 0 to 4 are accepted, the same range doPropExchange enforces on load.
    if (v < 0 || v > 4) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_fontStyle = v;
    propertyChanged(dispid::FontStyle);
}

void CKvOddPicCtrl::outlineChanged(plat::com::DISPID id)
{
    propertyChanged(id);
    reshape();
}

// The caption text and font move the caption box, and a new size rescales the mask, so each of
// them reshapes the window.
void CKvOddPicCtrl::onTextChanged() { reshape(); }
void CKvOddPicCtrl::onFontChanged() { reshape(); }
void CKvOddPicCtrl::onSize(plat::Size) { reshape(); }

void CKvOddPicCtrl::reshape()
{
    // Before activation there is no window; inPlaceActivate shapes it once the window exists.
    if (!m_hWnd) return;
    plat::Rect client;
    plat::getClientRect(m_hWnd, client);
    // The shape is computed for the client area, the area the mask is drawn over when painting.
    plat::setWindowRgn(m_hWnd, shapeFor(client.size()), true);
}

// ---- font shortcuts (readable at run time only) -------------------------------------------------------

plat::com::FontDesc CKvOddPicCtrl::fontDesc()
{
    const auto f = font();
    // With no font, a default-constructed description is returned, which the setters then fill.
    return f ? f->desc() : plat::com::FontDesc{};
}

void CKvOddPicCtrl::setFontDesc(const plat::com::FontDesc& d, plat::com::DISPID id)
{
    // Edits the existing font in place, or creates one from d when there is none; the caption box
    // depends on the font, hence the reshape.
    if (auto f = font()) f->setDesc(d);
    else setFont(plat::com::createFont(d));
    propertyChanged(id);
    reshape();
}

void CKvOddPicCtrl::runTimeOnly() const
{
    // Only the getters call this; the setters go through fontDesc() and work at design time too.
    if (designMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
}

std::string CKvOddPicCtrl::fontName() { runTimeOnly(); return fontDesc().name; }
// Converts currency to points: a scaled value of 120000 reads as 12.0.
float CKvOddPicCtrl::fontSize() { runTimeOnly(); return static_cast<float>(fontDesc().size.scaled) / 10000.0f; }
bool CKvOddPicCtrl::fontBold() { runTimeOnly(); return fontDesc().bold(); }
bool CKvOddPicCtrl::fontItalic() { runTimeOnly(); return fontDesc().italic; }
bool CKvOddPicCtrl::fontStrikethru() { runTimeOnly(); return fontDesc().strikethrough; }
bool CKvOddPicCtrl::fontUnderline() { runTimeOnly(); return fontDesc().underline; }

// Each setter reads the whole description, changes one field and writes it back, keeping the other
// attributes.
void CKvOddPicCtrl::setFontName(std::string v) { auto d = fontDesc(); d.name = std::move(v); setFontDesc(d, dispid::FontName); }
void CKvOddPicCtrl::setFontSize(float v)
{
    // The font holds its size as currency (points scaled by 10000).
    if (!(v > 0) || v > 2048) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    auto d = fontDesc();
    // Rounded to the nearest unit: 10.5 points is stored as 105000.
    d.size.scaled = std::llround(static_cast<double>(v) * 10000.0);
    setFontDesc(d, dispid::FontSize);
}
void CKvOddPicCtrl::setFontBold(bool v) { auto d = fontDesc(); d.weight = v ? 700 : 400; setFontDesc(d, dispid::FontBold); }
void CKvOddPicCtrl::setFontItalic(bool v) { auto d = fontDesc(); d.italic = v; setFontDesc(d, dispid::FontItalic); }
void CKvOddPicCtrl::setFontStrikethru(bool v) { auto d = fontDesc(); d.strikethrough = v; setFontDesc(d, dispid::FontStrikethru); }
void CKvOddPicCtrl::setFontUnderline(bool v) { auto d = fontDesc(); d.underline = v; setFontDesc(d, dispid::FontUnderline); }

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKvOddPicCtrl::doPropExchange(plat::com::PropExchange& px)
{
    // The stock exchange (Caption, Font, Enabled, ForeColor) runs first.
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    // On save, pictureOf supplies a non-null picture to write; on load, the holder takes what
    // pxPicture produced.
    auto picture = [&](const char* name, rt::CKvPictureHolder& holder) {
        RefPtr<IPictureDisp> p = pictureOf(holder);
        const bool present = px.pxPicture(name, p);
        // A picture that is absent or cannot be read is empty.
        if (loading) holder.setPicture(present && p ? p : plat::com::emptyPicture());
    };
    picture("Picture", m_picture);
    picture("PictureMask", m_mask);
    // Each default here equals the value set by setDefaults.
    px.pxBool("Autosize", m_autosize, false);
    px.pxBool("FontTransparent", m_fontTransparent, false);
    px.pxBool("UseBitBlt", m_useBitBlt, false);
    px.pxColor("ShadowColor", m_shadowColor, 0x80000010);
    px.pxColor("LightColor", m_lightColor, 0x80000005);
    px.pxColor("TextColor", m_textColor, 0x80000008);
    // Read without going through setFontStyle, hence the range check below.
    px.pxShort("FontStyle", m_fontStyle, 0);
    if (loading) {
        // A stored style outside the range would be refused by the setter: it loads as flat text.
        if (m_fontStyle < 0 || m_fontStyle > 4) m_fontStyle = 0;
        // After loading, the images are rebuilt on next use from the loaded pictures, and the
        // window is recreated and then reshaped for the new state.
        m_imagesStale = true;
        recreateControlWindow();
        reshape();
    }
    exchangeMousePointer(px);
    exchangeMouseIcon(px);
}

// ---------------------------------------------------------------------------------------------------
// Messages: palettes and the colour query
// ---------------------------------------------------------------------------------------------------

plat::LRESULT CKvOddPicCtrl::windowProc(plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam)
{
    // Pictures here are held at 32 bits per pixel and carry no palette of their own, so realising one
    // changes no colour: nothing to repaint, and the foreground case reports no change.
    if (msg == plat::WM_PALETTECHANGED || msg == plat::WM_QUERYNEWPALETTE) return 0;
    // The base handles the message first, so the text colour it set is replaced afterwards.
    const plat::LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
    // The colour query answers with TextColor as the text colour (the base set ForeColor).
    const plat::UINT colorMsg = msg >= 0x2000 ? msg - 0x2000 : msg; // as sent, or reflected back
    // Reflected messages arrive 0x2000 above the original, so subtracting maps both forms onto the
    // WM_CTLCOLOR range; a zero wParam is skipped.
    if (colorMsg >= plat::WM_CTLCOLORMSGBOX && colorMsg <= plat::WM_CTLCOLORSTATIC && wParam) {
        auto* windowDc = reinterpret_cast<plat::WindowDc*>(wParam);
        // TranslateColor3D turns the stored TextColor value into the colour set on the device
        // context.
        windowDc->dc().setTextColor(rt::TranslateColor3D(m_textColor));
    }
    return r;
}

} // namespace kvoddp
