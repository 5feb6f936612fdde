/*
 * Implements the panel behaviour that the concrete controls share. Every property setter stores
 * its value, refreshes the design rectangles when that is needed, and reports the change under the
 * DISPID the subclass supplies. At design time windowProc tracks the mouse, picks the cursor from
 * the hit zone and feeds right-button events to the RectDrag. A finished drag comes back through
 * writeBack(), which turns pixels into inset twips through the same setters. Drawing helpers cache
 * the font and the off-screen bitmap between paints.
 */
#include "panel/panel_ctrl.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/messages.h"
#include "runtime/units.h"

#include <algorithm>

namespace panel {

using namespace plat;
using plat::com::DISPID;
using plat::com::HostError;

namespace {
// These six values follow PanelColor order, and setPanelDefaults() copies them in whole.
constexpr std::array<std::uint32_t, 6> kDefaultColors{0x80000006, 0x80000014, 0x8000000F, 0x80000010, 0x80000012, 0x8000000F};
// The signed extractors keep negative coordinates, which the mouse can report while a drag holds
// the capture.
Point pointOf(LPARAM l) { return {GET_X_LPARAM(l), GET_Y_LPARAM(l)}; }
} // namespace

CPanelCtrlBase::CPanelCtrlBase() { setPanelDefaults(); }

void CPanelCtrlBase::setPanelDefaults()
{
    // Each Insets constructor takes top, left, right, bottom in twips.
    m_pictureInsets = Insets(105, 315, 315, 450);
    m_captionInsets = Insets(705, 45, 45, 90);
    m_colors = kDefaultColors;
    m_fontStyle = 0;
    m_fontTransparent = true;
}

void CPanelCtrlBase::setInsetOf(Kind k, Side s, std::int16_t v)
{
    (k == kCaptionRect ? m_captionInsets : m_pictureInsets).set(s, v);
    // Without a window there is no client size to register against. The next WM_SIZE registers the
    // rectangles then.
    if (designMode() && m_hWnd) registerDesignRects();
    propertyChanged(insetDispid(k, s));
}

void CPanelCtrlBase::setColorOf(PanelColor c, std::uint32_t v)
{
    m_colors[static_cast<std::size_t>(c)] = v;
    propertyChanged(colorDispid(c));
}

void CPanelCtrlBase::setFontStyle(std::int16_t v)
{
    // Only values 0 to 4 are accepted; anything else raises InvalidPropertyValue.
    if (v < 0 || v > 4) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_fontStyle = v;
    propertyChanged(fontStyleDispid());
}

void CPanelCtrlBase::setFontTransparent(bool v)
{
    m_fontTransparent = v;
    propertyChanged(fontTransparentDispid());
}

void CPanelCtrlBase::exchangeInsets(plat::com::PropExchange& px)
{
    static constexpr const char* kPicture[4] = {"PictureTop", "PictureLeft", "PictureRight", "PictureBottom"};
    static constexpr const char* kCaption[4] = {"CaptionTop", "CaptionLeft", "CaptionRight", "CaptionBottom"};
    auto one = [&](Kind k, Side s, const char* name) {
        std::int16_t v = insetsOf(k).twips(s);
        // On save, v holds the current twips. On load, it holds the stored value, or 0 when that
        // value is absent, and the setter below applies it.
        px.pxShort(name, v, std::int16_t{0});
        if (px.isLoading()) setInsetOf(k, s, v);
    };
    for (int s = 0; s < 4; ++s) one(kPictureRect, static_cast<Side>(s), kPicture[s]);
    for (int s = 0; s < 4; ++s) one(kCaptionRect, static_cast<Side>(s), kCaption[s]);
}

void CPanelCtrlBase::registerDesignRects()
{
    Rect client;
    // With no window or no client rectangle, nothing is registered and the table is left as it
    // was.
    if (!m_hWnd || !getClientRect(m_hWnd, client)) return;
    auto& table = moduleDesignRects();
    table.put(m_hWnd, kCaptionRect, m_captionInsets.apply(client));
    table.put(m_hWnd, kPictureRect, m_pictureInsets.apply(client));
}

void CPanelCtrlBase::onAmbientPropertyChange(DISPID id)
{
    CSuiteCtrlBase::onAmbientPropertyChange(id);
    // DISPID_UNKNOWN means all ambients may have changed, so a change in user mode is covered
    // either way.
    if ((id == plat::com::DISPID_AMBIENT_USERMODE || id == plat::com::DISPID_UNKNOWN) && m_hWnd && designMode()) {
        registerDesignRects();
    }
}

// A finished drag moves the insets of the edges it changed: pixels back to twips at the display's
// resolution, each through its setter (so the rectangle, the modified flag and the host follow).
void CPanelCtrlBase::writeBack(const RectDrag::Result& r)
{
    Rect client;
    if (!m_hWnd || !getClientRect(m_hWnd, client)) return;
    const Kind k = r.kind == kCaptionRect ? kCaptionRect : kPictureRect;
    const Insets& now = insetsOf(k);
    // The entries follow Side order. Right and bottom are distances from the client edge: in a
    // 200x100 client, a rectangle with right = 180 gives a right inset of 20 pixels.
    const int pixels[4] = {r.rect.top, r.rect.left, client.width() - r.rect.right, client.height() - r.rect.bottom};
    for (int i = 0; i < 4; ++i) {
        const auto s = static_cast<Side>(i);
        // Unchanged edges are skipped, so their twips avoid a pixel round trip that could shift
        // them.
        if (pixels[i] == now.pixels(s)) continue;
        const int twips = (s == kTop || s == kBottom) ? rt::YPixelsToTwips(pixels[i]) : rt::XPixelsToTwips(pixels[i]);
        // The clamp keeps a drag far outside the window within the 16-bit range of the property.
        setInsetOf(k, s, static_cast<std::int16_t>(std::clamp(twips, -32768, 32767)));
    }
    // The rectangles are registered again even when no edge changed, and the repaint brings the
    // outlines into line with the drag.
    registerDesignRects();
    invalidateControl();
}

LRESULT CPanelCtrlBase::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // This branch runs in both modes, so a destroyed window never leaves slots behind in the
    // module table.
    if (msg == WM_DESTROY) {
        m_drag.abandon();
        moduleDesignRects().remove(m_hWnd);
    } else if (designMode()) {
        switch (msg) {
        case WM_SIZE: registerDesignRects(); break;
        case WM_MOUSEMOVE: {
            const Point p = pointOf(lParam);
            m_drag.mouseMove(m_hWnd, p);
            m_hitZone = hitZone(p);
            // The cached zone also serves WM_SETCURSOR until the next move.
            setCursor(designCursor(m_hitZone));
            break;
        }
        case WM_RBUTTONDOWN:
            // A second right click can end a drag already under way. Returning 0 keeps design-time
            // right clicks away from the base class.
            if (const auto done = m_drag.rightDown(m_hWnd, pointOf(lParam))) writeBack(*done);
            return 0;
        case WM_RBUTTONUP:
            if (const auto done = m_drag.finish(m_hWnd)) writeBack(*done);
            return 0;
        case WM_CAPTURECHANGED:
            // The flag tells finish() that the capture was lost. The message still reaches the
            // base class.
            if (const auto done = m_drag.finish(m_hWnd, true)) writeBack(*done);
            break;
        case WM_SETCURSOR:
            // Only the client area of this window gets a design cursor. Returning 1 tells the
            // system the cursor has been set.
            if (static_cast<HWND>(wParam) == m_hWnd && LOWORD(static_cast<DWORD>(lParam)) == HTCLIENT) {
                // The cursor is asked for before the move arrives: the zone under the pointer now.
                Point p;
                if (getCursorPos(p) && screenToClient(m_hWnd, p)) m_hitZone = hitZone(p);
                setCursor(designCursor(m_hitZone));
                return 1;
            }
            break;
        default: break;
        }
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

int CPanelCtrlBase::hitZone(Point p) const
{
    const auto hit = moduleDesignRects().hitTest(m_hWnd, p);
    return hit ? hit->code : kOutside;
}

void CPanelCtrlBase::drawDesignOutlines(Dc& dc, const Rect& bounds) const
{
    drawDesignOutline(dc, m_captionInsets.apply(bounds));
    drawDesignOutline(dc, m_pictureInsets.apply(bounds));
}

const Font& CPanelCtrlBase::captionFont()
{
    // A control without a font object compares a default description.
    const com::FontDesc desc = font() ? font()->desc() : com::FontDesc{};
    if (!m_fontMade || !(desc == m_fontDesc)) {
        m_font = frame::drawingFont(desc);
        m_fontDesc = desc;
        m_fontMade = true;
    }
    return m_font;
}

const Bitmap& CPanelCtrlBase::backBuffer(int width, int height)
{
    // The bitmap is rebuilt only when the size changes, so same-size paints reuse it.
    if (m_backBuffer.isNull() || m_backBuffer.width() != width || m_backBuffer.height() != height) m_backBuffer = Bitmap(width, height);
    return m_backBuffer;
}

COLORREF CPanelCtrlBase::disabledTextColor() const
{
    const COLORREF grey = sysColor(COLOR_GRAYTEXT);
    // When the system grey equals the caption's fill, text drawn in it would disappear, so a fixed
    // mid grey is used instead.
    return grey == translateColor(m_colors[kTextFillColor]) ? RGB(0x80, 0x80, 0x80) : grey;
}

} // namespace panel
