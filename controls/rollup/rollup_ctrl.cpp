// The roll-up panel's properties, persistence, window style and state, sizing, mouse and activation.

#include "controls/rollup/rollup_ctrl.h"

#include "frame/control_size.h"
#include "platform/com/dispatch.h"
#include "platform/ui/messages.h"
#include "platform/ui/metrics.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "runtime/units.h"

#include <algorithm>

namespace kvroll {

using namespace plat;
using plat::com::DISPID;
using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

namespace {

// Style bits the panel owns: visible, caption, system menu, sizing frame, minimise and maximise boxes.
constexpr DWORD kOwnedStyleMask = 0xEF32FFFF;
// One panel at a time tells the others it became active.
bool g_telling = false;

// The id is registered on the first call and kept in a function-local static, so every panel in
// the process posts and compares the same number. Registered ids are not constants, so windowProc
// tests for this one before its switch.
UINT queryActivateMessage()
{
    static const UINT id = registerWindowMessage(kQueryActivateName);
    return id;
}

} // namespace

// Button size and placement are taken from the system size-box metrics. For example, if SM_CXSIZE
// and SM_CYSIZE are both 18, the drawn button is 16 by 14. frameOffset is the gap from the window
// edge: the border width plus 2 for thin (1), the edge width plus 2 for sizeable (2), and 2 for
// everything else.
CaptionMetrics captionMetrics(int borderStyle)
{
    CaptionMetrics m;
    m.sizeWidth = getSystemMetrics(SM_CXSIZE);
    m.sizeHeight = getSystemMetrics(SM_CYSIZE);
    // Like the frame painter's own caption boxes: 2 pixels narrower and 4 lower than the size box.
    m.buttonWidth = m.sizeWidth - 2;
    m.buttonHeight = m.sizeHeight - 4;
    switch (borderStyle) {
    case 1: m.frameOffset = getSystemMetrics(SM_CXBORDER) + 2; break;
    case 2: m.frameOffset = getSystemMetrics(SM_CXEDGE) + 2; break;
    default: m.frameOffset = 2; break; // none (and 3, drawn as none)
    }
    return m;
}

// ---------------------------------------------------------------------------------------------------
// Construction, reset
// ---------------------------------------------------------------------------------------------------

CKvRollupCtrl::CKvRollupCtrl() { setDefaults(); }

// In-place activation is ended before the control goes away.
CKvRollupCtrl::~CKvRollupCtrl() { inPlaceDeactivate(); }

// Called from the constructor and from onResetState. m_pressedDrawn, m_inResize and
// m_minTrackHeight are left as they are.
void CKvRollupCtrl::setDefaults()
{
    m_redrawMode = 0;
    m_borderStyle = 0;
    m_picture = rt::CKvPictureHolder();
    m_controlBox = false;
    m_active = false;
    m_useBitBlt = false;
    m_originalHeight = 0;
    m_originalWidth = 0;
    m_windowState = 0;
    m_pressed = false;
}

// The base reset runs first, then the fields are reset, so the ambient display name becomes the
// new panel's caption last.
void CKvRollupCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
    setText(ambientDisplayName());
}

// ---------------------------------------------------------------------------------------------------
// Window style and state
// ---------------------------------------------------------------------------------------------------

void CKvRollupCtrl::applyWindowStyle()
{
    // Only at run time with a window; at design time the container keeps its own frame.
    if (!runMode()) return;
    const DWORD old = static_cast<DWORD>(getWindowLong(m_hWnd, GWL_STYLE));
    // Only the bits the mask keeps survive. Visible is carried over, the system menu follows
    // ControlBox, and a caption is always added. Only BorderStyle 2 gets a sizing frame; 0, 1 and
    // 3 do not.
    DWORD style = old & kOwnedStyleMask;
    if (old & WS_VISIBLE) style |= WS_VISIBLE;
    if (m_controlBox) style |= WS_SYSMENU;
    style |= WS_CAPTION;
    if (m_borderStyle == 2) style |= WS_THICKFRAME;
    // The panel is first raised to the top of the z-order without moving, sizing or activating it.
    setWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    setWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(style));
    // SWP_FRAMECHANGED makes the system recompute the non-client area for the new style. Without
    // it the old frame would stay until the next size change.
    setWindowPos(m_hWnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    m_minTrackHeight = -1; // the frame changed: the next question about the limit asks again
}

// For a sizeable border the rolled-up height is the minimum tracking height the system allows,
// since a smaller height would be refused. For other borders it is the caption plus two dialog
// frames, e.g. 18 + 2 × 3 = 24.
int CKvRollupCtrl::captionHeight()
{
    if (m_borderStyle == 2) {
        // Asked before any size-limit query had come in, the panel asks for one itself: otherwise a
        // rolled-up panel would shrink to nothing.
        if (m_minTrackHeight < 0 && m_hWnd) {
            Rect wr, cr;
            getWindowRect(m_hWnd, wr);
            getClientRect(m_hWnd, cr);
            MINMAXINFO mmi{};
            // The query is pre-filled the way the system fills it, with a minimum height no
            // smaller than the frame (window height less client height). The WM_GETMINMAXINFO case
            // in windowProc records m_minTrackHeight from it.
            mmi.ptMinTrackSize = {getSystemMetrics(SM_CXMINTRACK), std::max(getSystemMetrics(SM_CYMINTRACK), wr.height() - cr.height())};
            mmi.ptMaxTrackSize = {getSystemMetrics(SM_CXMAXTRACK), getSystemMetrics(SM_CYMAXTRACK)};
            sendMessage(m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        }
        // If the value is still -1 (no window, or nothing recorded), the system minimum tracking
        // height is used.
        if (m_minTrackHeight >= 0) return m_minTrackHeight;
        return getSystemMetrics(SM_CYMINTRACK);
    }
    return getSystemMetrics(SM_CYCAPTION) + 2 * getSystemMetrics(SM_CYDLGFRAME);
}

// The container is asked for the size first. The window is then moved only if it did not end up at
// that size, which avoids an extra WM_SIZE when it already matches.
void CKvRollupCtrl::resizeWindow(int width, int height)
{
    if (!m_hWnd) return;
    frame::requestControlSize(*this, Size{width, height});
    Rect r;
    getWindowRect(m_hWnd, r);
    if (r.width() != width || r.height() != height)
        setWindowPos(m_hWnd, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Rolled up uses OriginalWidth (or the current width while that is 0) and the caption height.
// Rolled down uses the current width and OriginalHeight.
void CKvRollupCtrl::applyWindowState()
{
    if (!runMode()) return;
    Rect r;
    getWindowRect(m_hWnd, r);
    const int width = m_originalWidth > 0 ? m_originalWidth : r.width();
    // m_inResize makes onResized ignore the WM_SIZE this causes, so the caption height is never
    // stored as OriginalHeight. The old value is restored rather than cleared, so an outer resize
    // keeps its guard.
    const bool wasInResize = m_inResize;
    m_inResize = true;
    if (m_windowState == 1) resizeWindow(width, captionHeight());
    else resizeWindow(r.width(), m_originalHeight);
    m_inResize = wasInResize;
}

void CKvRollupCtrl::setWindowState(std::int16_t v)
{
    // Values outside 0..1 are rejected with InvalidPropertyValue.
    if (v < 0 || v > 1) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    // A rolled-down height no larger than the caption would roll straight back up: stay up.
    if (v == 0 && runMode() && m_originalHeight <= captionHeight()) v = 1;
    m_windowState = v;
    applyWindowState();
    propertyChanged(dispid::WindowState);
    if (m_hWnd) {
        // Forcing a frame change repaints the non-client area, and paintCaption then draws the
        // button for the new state.
        setWindowPos(m_hWnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        paintCaption();
    }
}

void CKvRollupCtrl::toggleWindowState() { setWindowState(m_windowState == 0 ? 1 : 0); }

// The window was sized (by the user's drag, a property or the container).
void CKvRollupCtrl::onResized()
{
    // The guard stops re-entry from applyWindowState and from sizes that requestControlSize below
    // may cause.
    if (m_inResize || !m_hWnd) return;
    m_inResize = true;
    Rect r;
    getWindowRect(m_hWnd, r);
    bool changed = false;
    // At run time and design time alike, the width is always recorded as OriginalWidth.
    if (r.width() != m_originalWidth) {
        m_originalWidth = static_cast<std::int16_t>(r.width());
        boundPropertyChanged(dispid::OriginalWidth);
        changed = true;
    }
    // At run time only heights above the caption count as the rolled-down height. With a caption
    // of 24, dragging to 120 stores OriginalHeight 120. Dragging down to 24 while rolled down
    // switches WindowState to 1 and keeps the old OriginalHeight.
    if (runMode()) {
        const int caption = captionHeight();
        if (r.height() > caption) {
            if (r.height() != m_originalHeight) {
                m_originalHeight = static_cast<std::int16_t>(r.height());
                boundPropertyChanged(dispid::OriginalHeight);
                changed = true;
            }
        } else if (m_windowState == 0) {
            m_windowState = 1;
            boundPropertyChanged(dispid::WindowState);
            changed = true;
        }
    } else if (r.height() != m_originalHeight) {
        m_originalHeight = static_cast<std::int16_t>(r.height());
        boundPropertyChanged(dispid::OriginalHeight);
        changed = true;
    }
    frame::requestControlSize(*this, Size{r.width(), r.height()});
    if (changed) {
        setModifiedFlag();
        // Resize is posted, not fired, so the event runs from the message loop through
        // kResizeMessage.
        if (runMode()) postMessage(m_hWnd, kResizeMessage);
    }
    m_inResize = false;
    // The button is redrawn because its position follows the window width.
    paintCaption();
}

void CKvRollupCtrl::onMoved()
{
    if (!m_hWnd) return;
    const HWND parent = getParent(m_hWnd);
    Rect r;
    getWindowRect(m_hWnd, r);
    Point tl = r.topLeft();
    // The top-left corner is converted to the parent's client coordinates, since the container's
    // Left and Top are relative to it.
    if (parent) screenToClient(parent, tl);
    // The container keeps the panel where the user dropped it.
    if (runMode()) {
        if (const auto site = clientSite()) {
            if (const auto ext = site->extender()) {
                try {
                    // Pixels are converted to twips for the extender. A dispatch failure is
                    // swallowed and the move still stands.
                    plat::com::dispPut(*ext, "Left", plat::com::Variant(static_cast<float>(rt::XPixelsToTwips(tl.x))));
                    plat::com::dispPut(*ext, "Top", plat::com::Variant(static_cast<float>(rt::YPixelsToTwips(tl.y))));
                } catch (const plat::com::DispException&) {
                }
            }
        }
        // RedrawMode 1 raises a visible panel on every move.
        if (m_redrawMode == 1 && isWindowVisible(m_hWnd)) bringWindowToTop(m_hWnd);
        postMessage(m_hWnd, kResizeMessage);
    }
}

// ---------------------------------------------------------------------------------------------------
// Activation
// ---------------------------------------------------------------------------------------------------

void CKvRollupCtrl::checkActivation()
{
    if (!runMode()) return;
    const HWND focus = getFocus();
    // The panel counts as active when the focus is on it or on any window inside it.
    const bool now = focus && (focus == m_hWnd || isChild(m_hWnd, focus));
    if (now && !m_active) {
        m_active = true;
        // Messages are posted, so the caption repaint and the Activate or Deactivate event run
        // from the message loop, not inside focus handling.
        postMessage(m_hWnd, WM_NCACTIVATE, TRUE);
        postMessage(m_hWnd, kActivateMessage);
        tellOthers();
        bringWindowToTop(m_hWnd);
    } else if (!now && m_active) {
        m_active = false;
        postMessage(m_hWnd, WM_NCACTIVATE, FALSE);
        postMessage(m_hWnd, kDeactivateMessage);
    } else if (!now) {
        postMessage(m_hWnd, WM_NCACTIVATE, FALSE);
    }
}

void CKvRollupCtrl::tellOthers()
{
    // g_telling makes a call made while another is still enumerating return at once.
    if (g_telling) return;
    g_telling = true;
    // Up to three levels of parents to the form.
    HWND form = m_hWnd;
    // At most three parent levels are climbed, stopping early at a window without a parent. The
    // enumeration then covers every descendant of that window.
    for (int i = 0; i < 3; ++i) {
        const HWND p = getParent(form);
        if (!p) break;
        form = p;
    }
    const std::string myClass = getClassName(m_hWnd);
    const UINT query = queryActivateMessage();
    enumChildWindows(form, [&](HWND w) {
        // Only windows of the panel's own class, other than itself, get the query, with the
        // sender's handle in wParam. Each receiver checks its own focus, so the one that lost it
        // deactivates.
        if (w != m_hWnd && getClassName(w) == myClass) postMessage(w, query, static_cast<WPARAM>(m_hWnd));
        return true;
    });
    g_telling = false;
}

bool CKvRollupCtrl::active()
{
    // Active can be read only at run time.
    if (designMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
    return m_active;
}

void CKvRollupCtrl::setActive(bool v)
{
    // Active can be set only at design time, and then only the stored flag changes; focus is not
    // moved.
    if (!designMode()) raiseError(static_cast<int>(HostError::SetNotSupportedAtRuntime));
    m_active = v;
    propertyChanged(dispid::Active);
}

// ---------------------------------------------------------------------------------------------------
// The window procedure
// ---------------------------------------------------------------------------------------------------

bool CKvRollupCtrl::overButton(Point screen)
{
    Rect wr;
    getWindowRect(m_hWnd, wr);
    // The screen point is made relative to the window's top-left, the origin buttonHitRect uses.
    return buttonHitRect().contains(Point{screen.x - wr.left, screen.y - wr.top});
}

Rect CKvRollupCtrl::buttonHitRect()
{
    Rect wr{0, 0, 0, 0};
    if (m_hWnd) getWindowRect(m_hWnd, wr);
    const CaptionMetrics m = captionMetrics(m_borderStyle);
    // The rectangle is right-aligned. For a 200-pixel-wide window with sizeWidth 18 and
    // frameOffset 3: left 178, right 198, top 3, bottom 21. Without a window it is measured from a
    // zero-width rectangle.
    const int left = wr.width() - m.sizeWidth - m.frameOffset - 1;
    return Rect{left, m.frameOffset, left + m.sizeWidth + 2, m.frameOffset + m.sizeHeight};
}

//   message                    what the panel does
//   WM_CREATE                  run time: style applied, caption set, state applied
//   WM_SIZE / WM_MOVE          size and place kept in step with the container; Resize posted
//   WM_GETMINMAXINFO           minimum tracking height recorded; rolled up, no stretching open
//   WM_NCPAINT / WM_NCACTIVATE default frame, then the roll button over it
//   WM_NCLBUTTONDOWN           focus, Click, activation query; on the button: press and capture
//   WM_MOUSEMOVE / WM_LBUTTONUP  the pressed button follows the pointer; release toggles the state
//   WM_NCLBUTTONDBLCLK         focus, DblClick, toggle the state
//   WM_SYSCOMMAND SC_CLOSE     Close: the panel is disabled and hidden
//   activation triggers        checkActivation()
//   private messages           Resize, Activate, Deactivate events
//   WM_SYSCHAR                 passed to the parent, so the form's menus work from the panel
LRESULT CKvRollupCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Any message with the registered id starts an activation check, whatever its wParam.
    if (msg == queryActivateMessage()) {
        checkActivation();
        return 0;
    }
    switch (msg) {
    case WM_CREATE: {
        // The base handler runs first so the window exists fully. Only a rolled-up state needs
        // applying here.
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        if (!designMode()) {
            setWindowText(m_hWnd, text());
            applyWindowStyle();
            if (m_windowState == 1) applyWindowState();
        }
        return r;
    }
    case WM_SIZE: {
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        onResized();
        return r;
    }
    case WM_MOVE: onMoved(); break;
    case WM_GETMINMAXINFO: {
        // The base fills the limits first. The minimum height is recorded before it is overridden,
        // so captionHeight sees the frame minimum and, with the value now set, sends no nested
        // query. Rolled up at run time, the minimum and maximum heights both become the caption
        // height, so the border cannot drag it open.
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
        if (mmi) {
            m_minTrackHeight = mmi->ptMinTrackSize.y;
            if (m_windowState == 1 && runMode()) {
                const int caption = captionHeight();
                mmi->ptMinTrackSize.y = caption;
                mmi->ptMaxTrackSize.y = caption;
            }
        }
        return r;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE: {
        // The base draws the frame, then the roll button is drawn over it.
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        paintCaption();
        return r;
    }
    case WM_NCLBUTTONDOWN: {
        if (!runMode()) break;
        // The handle is kept because the Click handler may destroy the panel; the code stops if it
        // did.
        const HWND self = m_hWnd;
        setFocus(self);
        fireClick();
        if (!isWindow(self) || !m_hWnd) return 0;
        // The query is posted to itself so activation is checked after the focus has settled.
        postMessage(self, queryActivateMessage(), static_cast<WPARAM>(self));
        const Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A press on the button takes capture and returns without the base handler, so no system
        // caption drag starts.
        if (overButton(p)) {
            m_pressed = true;
            setCapture(m_hWnd);
            m_pressedDrawn = true;
            paintCaption();
            return 0;
        }
        paintCaption();
        // Elsewhere on the caption the base handler may run a move loop. The caption is repainted
        // before and after it, but only if the window still exists.
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        if (isWindow(self)) paintCaption();
        return r;
    }
    case WM_MOUSEMOVE:
        if (m_pressed) {
            // The client coordinates from lParam are converted to screen ones for overButton. The
            // button is repainted only when the over state changes.
            Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            clientToScreen(m_hWnd, p);
            const bool over = overButton(p);
            if (over != m_pressedDrawn) {
                m_pressedDrawn = over;
                paintCaption();
            }
            return 0;
        }
        break;
    case WM_LBUTTONUP:
        if (m_pressed) {
            // The press is cleared before painting so the button draws released. The state toggles
            // only if the button is released over it.
            m_pressed = false;
            m_pressedDrawn = false;
            releaseCapture();
            Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            clientToScreen(m_hWnd, p);
            paintCaption();
            if (overButton(p)) toggleWindowState();
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        // Losing capture to another window cancels the press without toggling. The release in
        // WM_LBUTTONUP has already cleared m_pressed, so it is not handled twice.
        if (m_pressed && static_cast<HWND>(lParam) != m_hWnd) {
            m_pressed = m_pressedDrawn = false;
            paintCaption();
        }
        break;
    case WM_NCLBUTTONDBLCLK: {
        if (!runMode()) break;
        const HWND self = m_hWnd;
        setFocus(self);
        // A double click also fires Click first, through the button-down message. A panel
        // destroyed by DblClick is left alone.
        fireDblClick();
        if (!isWindow(self) || !m_hWnd) return 0;
        toggleWindowState();
        return 0;
    }
    case WM_SYSCOMMAND:
        // The low four bits of a system command are masked off before comparing with SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            if (m_pressed) {
                m_pressed = m_pressedDrawn = false;
                if (getCapture() == m_hWnd) releaseCapture();
            }
            const HWND self = m_hWnd;
            fire(dispid::Close);
            if (!isWindow(self) || !m_hWnd) return 0;
            // The panel is disabled before it is hidden.
            setEnabled(false);
            // Hidden through the container, so the program reads Visible False and can show it again.
            bool hidden = false;
            if (const auto site = clientSite()) {
                if (const auto ext = site->extender()) {
                    try {
                        plat::com::dispPut(*ext, "Visible", plat::com::Variant(false));
                        hidden = true;
                    } catch (const plat::com::DispException&) {
                    }
                }
            }
            // showWindow is the fallback when the extender is missing or refused, or when the
            // window is still visible.
            if (!hidden || isWindowVisible(m_hWnd)) showWindow(m_hWnd, SW_HIDE);
            paintCaption();
            return 0;
        }
        break;
    case WM_MOUSEACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_PARENTNOTIFY:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
        // Each of these focus and activation messages leads to an activation check once the base
        // handler has run.
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        // The focus moves after the activation messages: look once it has.
        if (msg == WM_MOUSEACTIVATE || msg == WM_PARENTNOTIFY) postMessage(m_hWnd, queryActivateMessage(), static_cast<WPARAM>(m_hWnd));
        else checkActivation();
        return r;
    }
    // The private messages posted above fire their events here.
    case kResizeMessage: fire(dispid::Resize); return 0;
    case kActivateMessage:
        fire(dispid::Activate);
        if (m_redrawMode == 1 && m_hWnd) bringWindowToTop(m_hWnd);
        return 0;
    case kDeactivateMessage: fire(dispid::Deactivate); return 0;
    case WM_SYSCHAR:
        if (const HWND parent = m_hWnd ? getParent(m_hWnd) : 0) {
            // Bit 29 of lParam is the context code (Alt held), so the parent handles the key as an
            // Alt combination.
            postMessage(parent, WM_SYSCHAR, wParam, lParam | (1 << 29));
            return 0;
        }
        break;
    default: break;
    }
    // Everything not handled above goes to the base procedure.
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

void CKvRollupCtrl::onAmbientPropertyChange(DISPID id)
{
    CSuiteCtrlBase::onAmbientPropertyChange(id);
    // When UserMode changes, or all ambients change (DISPID_UNKNOWN), and the panel is at run
    // time, its caption, style and state are applied again.
    if ((id == plat::com::DISPID_AMBIENT_USERMODE || id == plat::com::DISPID_UNKNOWN) && m_hWnd && !designMode()) {
        setWindowText(m_hWnd, text());
        applyWindowStyle();
        applyWindowState();
    }
}

void CKvRollupCtrl::onTextChanged()
{
    if (m_hWnd) setWindowText(m_hWnd, text());
    invalidateControl();
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CKvRollupCtrl::setRedrawMode(std::int16_t v)
{
    // Any value is stored. Only 1 has an effect here (raising on move and activation), and no
    // property-change notice is sent.
    m_redrawMode = v;
    setModifiedFlag();
}

void CKvRollupCtrl::setRollBorderStyle(std::int16_t v)
{
    // Values 0..3 are accepted; 3 is treated like 0 by captionMetrics and applyWindowStyle.
    if (v < 0 || v > 3) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_borderStyle = v;
    applyWindowStyle();
    propertyChanged(dispid::BorderStyle);
}

std::int16_t CKvRollupCtrl::arrange()
{
    // Arrange always reads 0 at run time, and setArrange ignores what it is given.
    if (designMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
    return 0;
}

RefPtr<IPictureDisp> CKvRollupCtrl::picture()
{
    // The holder is asked to make an empty picture when it holds none.
    if (!m_picture.picture()) m_picture.createEmpty();
    return m_picture.picture();
}

void CKvRollupCtrl::setPicture(RefPtr<IPictureDisp> p)
{
    // A null picture is stored as an empty picture.
    m_picture.setPicture(p ? p : plat::com::emptyPicture());
    propertyChanged(dispid::Picture);
}

void CKvRollupCtrl::setControlBox(bool v)
{
    m_controlBox = v;
    applyWindowStyle();
    propertyChanged(dispid::ControlBox);
}

std::int32_t CKvRollupCtrl::scaleHeight()
{
    if (designMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
    // Without a window the client size reads as 0 twips.
    Rect c{0, 0, 0, 0};
    if (m_hWnd) getClientRect(m_hWnd, c);
    return rt::YPixelsToTwips(c.height());
}

std::int32_t CKvRollupCtrl::scaleWidth()
{
    if (designMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));
    Rect c{0, 0, 0, 0};
    if (m_hWnd) getClientRect(m_hWnd, c);
    return rt::XPixelsToTwips(c.width());
}

// The new window height is the frame plus the client height. For example, a 150-pixel window with
// a 120-pixel client has a 30-pixel frame, so a client of 200 pixels gives 230.
void CKvRollupCtrl::setScaleHeight(std::int32_t v)
{
    if (v < 0) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    if (!m_hWnd) return;
    Rect wr, cr;
    getWindowRect(m_hWnd, wr);
    getClientRect(m_hWnd, cr);
    // Rolled up, the client area is empty: the frame around it is the window less the client.
    const int height = wr.height() - cr.height() + rt::YTwipsToPixels(v);
    // The height is capped at 32767 to fit the 16-bit field. Rolled up, rolling down applies the
    // new height; rolled down, it applies at once.
    m_originalHeight = static_cast<std::int16_t>(std::min(height, 32767));
    if (m_windowState == 1) setWindowState(0);
    else resizeWindow(wr.width(), height);
}

void CKvRollupCtrl::setScaleWidth(std::int32_t v)
{
    if (v < 0) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    if (!m_hWnd) return;
    Rect wr, cr;
    getWindowRect(m_hWnd, wr);
    getClientRect(m_hWnd, cr);
    // The frame width is kept. OriginalWidth then follows through onResized.
    resizeWindow(wr.width() - cr.width() + rt::XTwipsToPixels(v), wr.height());
}

void CKvRollupCtrl::setUseBitBlt(bool v)
{
    m_useBitBlt = v;
    propertyChanged(dispid::UseBitBlt);
}

void CKvRollupCtrl::setOriginalHeight(std::int16_t v)
{
    if (v < 0) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    // Only the stored value changes. The window takes it the next time the state is applied.
    m_originalHeight = v;
    propertyChanged(dispid::OriginalHeight, false);
}

void CKvRollupCtrl::setOriginalWidth(std::int16_t v)
{
    if (v < 0) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    m_originalWidth = v;
    propertyChanged(dispid::OriginalWidth, false);
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CKvRollupCtrl::doPropExchange(plat::com::PropExchange& px)
{
    // The stock exchange carries Caption (once); it is applied to the caption bar below.
    CSuiteCtrlBase::doPropExchange(px);
    const bool loading = px.isLoading();
    // After loading, the loaded caption is put on the caption bar at run time.
    if (loading && m_hWnd && !designMode()) setWindowText(m_hWnd, text());
    // The getter makes sure there is a picture to save. On load a null result is stored as an
    // empty picture.
    RefPtr<IPictureDisp> p = picture();
    px.pxPicture("Picture", p);
    if (loading) m_picture.setPicture(p ? p : plat::com::emptyPicture());
    px.pxBool("ControlBox", m_controlBox, false);
    px.pxShort("BorderStyle", m_borderStyle, std::int16_t{0});
    px.pxShort("RedrawMode", m_redrawMode, std::int16_t{0});
    px.pxBool("UseBitBlt", m_useBitBlt, false);
    px.pxShort("OriginalHeight", m_originalHeight, std::int16_t{0});
    px.pxShort("OriginalWidth", m_originalWidth, std::int16_t{0});
    // WindowState is exchanged through a local so it is clamped before being stored.
    std::int16_t state = m_windowState;
    px.pxShort("WindowState", state, std::int16_t{0});
    if (loading) {
        // Values the setters would refuse come back in range.
        m_borderStyle = std::clamp<std::int16_t>(m_borderStyle, 0, 3);
        m_originalHeight = std::max<std::int16_t>(m_originalHeight, 0);
        m_originalWidth = std::max<std::int16_t>(m_originalWidth, 0);
        m_windowState = std::clamp<std::int16_t>(state, 0, 1);
        // The window is kept rather than made again: controls may already sit on it, and a new
        // window would take them down with the old one. The new style and frame apply in place.
        applyWindowStyle();
        // The loaded state goes through setWindowState, so a rolled-down height no taller than the
        // caption loads rolled up at run time.
        setWindowState(m_windowState);
    }
    exchangeMousePointer(px);
    exchangeMouseIcon(px);
}

} // namespace kvroll
