// The extender's properties, persistence, window, popup and tick.

#include "controls/extender/extender_ctrl.h"

#include "frame/control_size.h"
#include "platform/sys/clock.h"
#include "platform/ui/controls/combo_box.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "scheduler/tick_scheduler.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// Window procedure that createPopup installs for the popup class. createPopup also stores the
// owning control's pointer at kPopupControlOffset in each popup's extra bytes, and destroyPopup
// sets that slot to 0 before it destroys the popup.
extern "C" plat::LRESULT ZbTipPopupWndProc(plat::HWND, plat::UINT, plat::WPARAM, plat::LPARAM);

namespace zbext {

using namespace plat;
using plat::com::DISPID;
using plat::com::HostError;
using plat::com::IPictureDisp;
using plat::com::RefPtr;

namespace {

// Posted to the control's own window at run-time creation.
constexpr UINT kHideSelfMessage = WM_USER + 60;

// Controls of this module that hold the popup class: the first registers it, the last unregisters it.
int g_classUsers = 0;

// Compares a window's class name with `name`, ignoring case, so "combolbox" and "ComboLBox" both
// match. The lengths are compared first, which keeps std::equal from reading past the end of
// `name`.
bool classIs(HWND w, std::string_view name)
{
    const std::string c = getClassName(w);
    return c.size() == name.size() && std::equal(c.begin(), c.end(), name.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

// Reads the shared count of controls that hold the popup class. It is 0 once the last holder has
// run destroyPopup.
int popupClassUsers() { return g_classUsers; }

// ---------------------------------------------------------------------------------------------------
// Construction, reset
// ---------------------------------------------------------------------------------------------------

CZbExtenderCtrl::CZbExtenderCtrl() { setDefaults(); }

// destroyPopup may run here a second time, after WM_DESTROY has already run it. In that case
// m_popup is 0 and m_holdsClass is false, so the call only resets m_state and cannot unregister
// the class twice.
CZbExtenderCtrl::~CZbExtenderCtrl()
{
    inPlaceDeactivate();
    destroyPopup();
}

// These values match the member initialisers and the doPropExchange defaults, with one exception.
// Fill and text colours start at kNewFillColor and kNewTextColor, while the exchange defaults are
// kFillColorDefault and kTextColorDefault. m_interval is reset here without leaving or rejoining
// the scheduler.
void CZbExtenderCtrl::setDefaults()
{
    m_bevelStyle = 0;
    m_bevelSize = 0;
    m_vAlignment = 0;
    m_wallpaper = 2;
    m_alignment = 0;
    m_fontStyle = 0;
    m_offsetTop = m_offsetLeft = 0;
    m_linkStyle = 0;
    m_borderStyle = 0;
    m_borderColor = 0x80000006;
    m_fillColor = kNewFillColor;
    m_lightColor = 0x80000005;
    m_shadowColor = 0x80000010;
    m_textColor = kNewTextColor;
    m_delayTime = 500;
    m_displayTime = 6000;
    m_interval = 1000;
    m_multiline = false;
    m_noPrefix = true;
    m_autosize = false;
    m_autosizeToText = true;
    m_noCapture = false;
    m_fontTransparent = false;
    m_tipVisible = false;
    m_picture = rt::CKvPictureHolder();
}

// The caption is set after setDefaults so that the stock caption reset is replaced by
// "ZbExtender".
void CZbExtenderCtrl::onResetState()
{
    CSuiteCtrlBase::onResetState();
    setDefaults();
    setText("ZbExtender");
}

// ---------------------------------------------------------------------------------------------------
// Window and popup
// ---------------------------------------------------------------------------------------------------

//   message                what the extender does
//   WM_CREATE              run time: popup made (creation fails without its class), tip hidden,
//                          scheduler joined with Interval
//   WM_WINDOWPOSCHANGING   run time: never shown (the host shows every visible control)
//   WM_TIMER (id 1)        the scheduler's dispatch
//   tick message           onTick()
//   WM_L/RBUTTONDOWN       while holding the capture: tip hidden, press re-posted under the cursor
//   WM_MOUSEMOVE           while holding the capture: the tip hides when the cursor reaches it
//   WM_DESTROY             scheduler left, popup destroyed
LRESULT CZbExtenderCtrl::windowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Messages that this switch does not return from also reach CSuiteCtrlBase::windowProc. At
    // design time every case below except the timer and tick cases leaves the message to the base.
    switch (msg) {
    case WM_CREATE:
        if (!designMode()) {
            // Invisible at run time: the window is made visible, so it hides once creation is over.
            postMessage(m_hWnd, kHideSelfMessage);
            // Returning -1 from WM_CREATE makes window creation fail. The self-hide message has
            // already been posted by this point.
            if (!createPopup()) return -1;
            // Puts the control into kIdle, clears m_tipFor and releases any capture this window
            // holds, before the first tick arrives.
            hideTip(kIdle);
            joinScheduler();
        }
        break;
    case WM_WINDOWPOSCHANGING:
        // Clears SWP_SHOWWINDOW on every position change at run time, so the host cannot make the
        // control's window visible.
        if (!designMode()) reinterpret_cast<WINDOWPOS*>(lParam)->flags &= ~SWP_SHOWWINDOW;
        break;
    case WM_TIMER:
        // Only the scheduler's own timer id is dispatched here; other timers go to the base.
        if (wParam == sched::kTimerId) sched::moduleScheduler().dispatch();
        break;
    // A tick is handled here and returns 0 without reaching the base.
    case sched::kTickMessage: onTick(); return 0;
    case kHideSelfMessage:
        if (!designMode()) showWindow(m_hWnd, SW_HIDE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // forwardClick always returns true, so a press taken while this window holds the capture
        // is consumed here. Without the capture, the press goes to the base.
        if (getCapture() == m_hWnd && !designMode() && forwardClick(msg, wParam)) return 0;
        break;
    case WM_MOUSEMOVE:
        if (getCapture() == m_hWnd && !designMode()) {
            Point cur;
            getCursorPos(cur);
            // While this window holds the capture, every move arrives here, wherever the cursor
            // is. Only a move over the popup has an effect, and the message is swallowed either
            // way.
            if (m_popup && windowFromPoint(cur) == m_popup) popupMouseMove();
            return 0;
        }
        break;
    // The scheduler is left first, while m_hWnd still identifies this window to it, so no tick
    // arrives during teardown. The popup is destroyed only after the base has handled WM_DESTROY.
    case WM_DESTROY: {
        leaveScheduler();
        const LRESULT r = CSuiteCtrlBase::windowProc(msg, wParam, lParam);
        destroyPopup();
        return r;
    }
    default: break;
    }
    return CSuiteCtrlBase::windowProc(msg, wParam, lParam);
}

// Repeated calls return true at once while a popup exists. m_holdsClass makes each control count
// itself in g_classUsers at most once. If a class of this name already exists, it is reused rather
// than registered. When createWindowEx fails, the class reference is kept until destroyPopup
// releases it.
bool CZbExtenderCtrl::createPopup()
{
    if (m_popup) return true;
    if (!m_holdsClass) {
        if (g_classUsers == 0) {
            WNDCLASS wc;
            wc.style = CS_HREDRAW | CS_VREDRAW;
            wc.lpfnWndProc = &ZbTipPopupWndProc;
            // The 30 extra bytes hold the pointer stored at offset 8 (bytes 8 to 15).
            wc.cbClsExtra = 30;
            wc.cbWndExtra = 30;
            wc.hbrBackground = ClassBackground::none();
            wc.lpszClassName = kPopupClass;
            WNDCLASS existing;
            if (!getClassInfo(kPopupClass, existing) && !registerClass(wc)) return false;
        }
        ++g_classUsers;
        m_holdsClass = true;
    }
    // The popup starts hidden as a 5×5 popup at 0,0; showTip later gives it its position and size.
    m_popup = createWindowEx(0, kPopupClass, "", WS_POPUP, 0, 0, 5, 5, 0, 0, nullptr);
    if (!m_popup) return false;
    setWindowLongPtr(m_popup, kPopupControlOffset, reinterpret_cast<LONG_PTR>(this));
    return true;
}

// m_popup is cleared before the window is destroyed, and the stored control pointer is zeroed. Any
// call made while destroyWindow runs therefore finds neither the popup nor the control. The last
// holder of the class unregisters it.
void CZbExtenderCtrl::destroyPopup()
{
    if (m_popup) {
        const HWND p = m_popup;
        m_popup = 0;
        if (isWindow(p)) {
            setWindowLongPtr(p, kPopupControlOffset, 0);
            destroyWindow(p);
        }
    }
    if (m_holdsClass) {
        m_holdsClass = false;
        if (--g_classUsers == 0) unregisterClass(kPopupClass);
    }
    m_state = kIdle;
}

// Joining is skipped when there is no window, when Interval is 0 or negative, or in design mode.
// An Interval of 0 therefore stops all cursor polling.
void CZbExtenderCtrl::joinScheduler()
{
    if (!m_hWnd || m_interval <= 0 || designMode()) return;
    sched::moduleScheduler().join(m_hWnd, static_cast<DWORD>(m_interval), sched::Mode::Run);
}

void CZbExtenderCtrl::leaveScheduler()
{
    if (m_hWnd) sched::moduleScheduler().leave(m_hWnd, sched::Mode::Run);
}

void CZbExtenderCtrl::onAmbientPropertyChange(DISPID id)
{
    CSuiteCtrlBase::onAmbientPropertyChange(id);
    // DISPID_UNKNOWN means that any ambient property may have changed, so user mode is rechecked.
    // The scheduler is always left first, so the rejoin below cannot join twice. At run time,
    // creating the popup again does nothing if it already exists.
    if ((id == plat::com::DISPID_AMBIENT_USERMODE || id == plat::com::DISPID_UNKNOWN) && m_hWnd) {
        leaveScheduler();
        if (designMode()) {
            hideTip(kIdle);
        } else {
            createPopup();
            joinScheduler();
            showWindow(m_hWnd, SW_HIDE);
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// The tip
// ---------------------------------------------------------------------------------------------------

void CZbExtenderCtrl::hideTip(TipState next)
{
    // The tip counts as showing if the state says so or the popup is still visible. HideTip fires
    // only in that case, so hiding an already hidden tip raises no event.
    const bool wasShowing = m_state == kShown || (m_popup && isWindowVisible(m_popup));
    if (m_popup) showWindow(m_popup, SW_HIDE);
    // The capture only serves the tip: a hidden tip must not keep the form's mouse.
    if (m_hWnd && getCapture() == m_hWnd) releaseCapture();
    // The caller chooses the next state: kIdle lets the tip show again at once, while
    // kHiddenUntilMoved waits for the cursor to travel kRearmDistance.
    m_state = next;
    m_tipFor = 0;
    if (wasShowing) fire(dispid::HideTip);
}

void CZbExtenderCtrl::popupMouseMove()
{
    // Works only while the tip shows. The cursor position is recorded as the point the rearm
    // distance is measured from, so the tip does not reappear at once under the cursor.
    if (m_state != kShown) return;
    Point cur;
    getCursorPos(cur);
    m_shownAt = cur;
    hideTip(kHiddenUntilMoved);
}

void CZbExtenderCtrl::showTip(HWND under, const Rect& anchor, Point cursor)
{
    std::string name;
    // These locals are passed by address to the SetCaption handler, which may change them. The
    // mouse position is converted to `under`'s client coordinates and truncated to 16 bits.
    std::int32_t hwnd = static_cast<std::int32_t>(under);
    std::int16_t makeVisible = 1;
    Point local = cursor;
    screenToClient(under, local);
    std::int16_t mx = static_cast<std::int16_t>(local.x), my = static_cast<std::int16_t>(local.y);
    fire(dispid::SetCaption, &name, &hwnd, &makeVisible, &mx, &my);
    // The event handler can run arbitrary code, so the windows are checked again before they are
    // used.
    if (!m_hWnd || !m_popup || !isWindow(m_popup)) return; // the handler closed the form
    // Recorded even when the tip is refused, so the rearm distance is measured from here.
    m_shownAt = cursor;
    // A handler that says no (or empties the caption) gets no tip until the cursor moves on, as after
    // DisplayTime: asking again on every tick would fire the event once a tick.
    if (makeVisible == 0 || text().empty()) {
        m_state = kHiddenUntilMoved;
        return;
    }
    // The popup is placed at the anchor's top-left plus the offsets; for example, anchor.left 100
    // with TipOffsetLeft 5 gives x 105. It is topmost and not activated, so focus stays on the
    // form. While the form is minimised the popup is moved without being shown, yet the state
    // still becomes kShown.
    const Size size = tipSize();
    const HWND form = getAncestorTopLevel(m_hWnd);
    UINT flags = SWP_NOACTIVATE;
    if (!form || !isIconic(form)) flags |= SWP_SHOWWINDOW;
    setWindowPos(m_popup, HWND_TOPMOST, anchor.left + m_offsetLeft, anchor.top + m_offsetTop, size.cx, size.cy, flags);
    invalidateRect(m_popup, nullptr, false);
    m_showTime = sys::getTickCount();
    m_state = kShown;
    m_tipFor = under;
    // The capture is taken only if no window holds it and NoCapture is off. Clicks are then routed
    // through forwardClick and moves through the WM_MOUSEMOVE case.
    if (!m_noCapture && !getCapture()) setCapture(m_hWnd);
}

void CZbExtenderCtrl::onTick()
{
    // A disabled control does nothing at all, not even hide a tip that is showing.
    if (designMode() || !m_hWnd || !isWindowEnabled(m_hWnd) || !m_popup) return;
    const DWORD now = sys::getTickCount();
    Point cur;
    getCursorPos(cur);

    // A linked window that went away is dropped (its handle could come back for another window).
    if (m_target && !isWindow(m_target)) m_target = 0;
    // A linked list or edit that is gone falls back to the target, which is itself 0 when the
    // target is gone too.
    if (m_linked && !isWindow(m_linked)) m_linked = m_target;

    // 1. Shown long enough.
    if (m_state == kShown && m_displayTime != 0 && static_cast<std::int32_t>(now - m_showTime) > m_displayTime) {
        hideTip(kHiddenUntilMoved);
        return;
    }
    // 2. Moved far enough from where a tip was refused or timed out.
    if (m_state == kHiddenUntilMoved && (std::abs(cur.x - m_shownAt.x) > kRearmDistance || std::abs(cur.y - m_shownAt.y) > kRearmDistance)) {
        m_state = kIdle;
        m_hoverStart = now;
        m_hoverSet = true;
    }
    // 3. The window under the cursor, when it is one of the form's (or a combo box's drop-down list).
    HWND under = windowFromPoint(cur);
    const HWND parent = getParent(m_hWnd);
    const bool dropList = under && classIs(under, "ComboLBox");
    // A combo box's drop-down list is a popup of class ComboLBox and not a child of the form, so
    // it is let through by class. Any other window outside the parent's descendants counts as
    // nothing under the cursor.
    if (under && !dropList && !(parent && isChild(parent, under))) under = 0;

    // 4. Links that move with the cursor.
    if (m_target) {
        // Styles 4 and 5 point m_linked at the drop-down list only while the combo box is dropped.
        if ((m_linkStyle == 4 || m_linkStyle == 5) && m_linked != m_target && !sendMessage(m_target, CB_GETDROPPEDSTATE))
            m_linked = m_target; // the list closed: back to the combo box itself
        if (m_linked == m_target) {
            // Style 1 follows an Edit child of the target, such as a combo box's edit field.
            // Styles 4 and 5 move to the list once it is dropped and under the cursor.
            if (m_linkStyle == 1 && under && classIs(under, "Edit") && getParent(under) == m_target) m_linked = under;
            else if ((m_linkStyle == 4 || m_linkStyle == 5) && dropList && sendMessage(m_target, CB_GETDROPPEDSTATE)) m_linked = under;
        }
    }

    // 5. On the linked window.
    if (under && under == m_linked) {
        // The first tick on the linked window only starts the hover clock.
        if (!m_hoverSet) {
            m_hoverStart = now;
            m_hoverSet = true;
            return;
        }
        // With DelayTime 500 and Interval 1000, the second tick on the window passes this check,
        // since 1000 is not below 500.
        if (static_cast<std::int32_t>(now - m_hoverStart) < m_delayTime || !isWindowVisible(m_linked)) return;
        Rect anchor;
        getWindowRect(m_linked, anchor);
        if (m_linkStyle == 1) {
            setText(getWindowText(m_linked));
        } else if (m_linkStyle >= 2) {
            const int count = static_cast<int>(sendMessage(m_linked, LB_GETCOUNT));
            int item = static_cast<int>(sendMessage(m_linked, LB_GETTOPINDEX));
            Point local = cur;
            screenToClient(m_linked, local);
            int y = 0;
            for (; item >= 0 && item < count; ++item) {
                const int h = static_cast<int>(sendMessage(m_linked, LB_GETITEMHEIGHT, static_cast<WPARAM>(item)));
                if (local.y < y + h) break;
                y += h;
            }
            const bool hit = item >= 0 && item < count;
            // A miss sets ListIndex to -1 and keeps the anchor at the whole window's rectangle.
            m_listIndex = static_cast<std::int16_t>(hit ? item : -1);
            if (hit) {
                Rect client;
                getClientRect(m_linked, client);
                Point tl{0, y};
                clientToScreen(m_linked, tl);
                const int h = static_cast<int>(sendMessage(m_linked, LB_GETITEMHEIGHT, static_cast<WPARAM>(item)));
                // The anchor becomes the hit item's row in screen coordinates, as wide as the
                // list's client area.
                anchor = Rect{tl.x, tl.y, tl.x + client.width(), tl.y + h};
            }
            // Only the auto-link styles 2 and 4 copy the item's text into the caption; styles 3
            // and 5 leave the caption to the SetCaption handler. On a miss the caption becomes
            // empty, so no tip shows.
            if (m_linkStyle == 2 || m_linkStyle == 4) {
                std::string itemText;
                if (hit) {
                    const auto len = sendMessage(m_linked, LB_GETTEXTLEN, static_cast<WPARAM>(item));
                    if (len >= 0) {
                        // LB_GETTEXTLEN gives the length without the terminator, so one more byte
                        // is allocated. A negative result leaves the item text empty.
                        std::vector<char> buf(static_cast<std::size_t>(len) + 1, '\0');
                        sendMessage(m_linked, LB_GETTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(buf.data()));
                        itemText.assign(buf.data());
                    }
                }
                setText(itemText);
            }
        }
        // An empty caption hides the tip with kIdle rather than kHiddenUntilMoved, so the tip
        // shows again as soon as a caption appears.
        if (text().empty()) {
            // Hidden because there is nothing to say: shows again as soon as there is.
            if (m_state == kShown) hideTip(kIdle);
            return;
        }
        // A tip is shown only from kIdle. A showing tip stays where it is, and after a refusal or
        // timeout the cursor must move on first.
        if (m_state == kIdle) showTip(under, anchor, cur);
        return;
    }
    // 6. Anywhere else but on the tip itself: the tip goes and the hover starts over.
    if (m_popup && under == m_popup) return;
    if (m_state == kShown) hideTip(kIdle);
    else if (m_popup && isWindowVisible(m_popup)) showWindow(m_popup, SW_HIDE);
    m_hoverSet = false;
}

bool CZbExtenderCtrl::forwardClick(UINT msg, WPARAM wParam)
{
    Point cur;
    getCursorPos(cur);
    // The tip is hidden first, which also releases the capture. The click point becomes the rearm
    // point, so the tip does not come back at once.
    hideTip(kHiddenUntilMoved);
    m_shownAt = cur;
    const HWND target = windowFromPoint(cur);
    // A press on the control's own window or on the popup is dropped; it is still reported as
    // handled.
    if (!target || target == m_hWnd || target == m_popup) return true;
    Point local = cur;
    screenToClient(target, local);
    // The press is posted, not sent, to the window under the cursor, in that window's client
    // coordinates, with the original key state.
    postMessage(target, msg, wParam, MAKELPARAM(local.x, local.y));
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------------------------------

void CZbExtenderCtrl::onTextChanged()
{
    fitDesignSize();
    invalidateControl();
}

void CZbExtenderCtrl::setInterval(std::int32_t v)
{
    // At run time the scheduler is left and rejoined so that the new Interval takes effect. A
    // value of 0 or less leaves the control out of the scheduler.
    m_interval = v;
    if (!designMode()) {
        leaveScheduler();
        joinScheduler();
    }
    propertyChanged(dispid::Interval);
}

RefPtr<IPictureDisp> CZbExtenderCtrl::picture()
{
    // An empty picture is created on the first read when the holder has none.
    if (!m_picture.picture()) m_picture.createEmpty();
    return m_picture.picture();
}

void CZbExtenderCtrl::setPicture(RefPtr<IPictureDisp> p)
{
    // A null picture is stored as the platform's empty picture rather than as null.
    m_picture.setPicture(p ? p : plat::com::emptyPicture());
    fitDesignSize();
    propertyChanged(dispid::Picture);
}

// ListIndex is set only by the tick's list-item hit test; writing it raises PropertyReadOnly.
void CZbExtenderCtrl::setListIndex(std::int16_t) { raiseError(static_cast<int>(HostError::PropertyReadOnly)); }

void CZbExtenderCtrl::setLinkAutohWnd(std::int32_t v)
{
    const HWND w = static_cast<HWND>(v);
    // A handle that is not a window, or the one already linked, is ignored. Otherwise both the
    // target and the linked window change, and the hover clock restarts.
    if (!isWindow(w) || w == m_linked) return;
    m_linked = m_target = w;
    m_hoverSet = false;
}

plat::com::FontDesc CZbExtenderCtrl::fontDesc()
{
    const auto f = font();
    // Without a font object, the default FontDesc is returned.
    return f ? f->desc() : plat::com::FontDesc{};
}

void CZbExtenderCtrl::setFontDesc(const plat::com::FontDesc& d, DISPID id)
{
    // The existing font object is changed in place, and a new one is created only when there is
    // none.
    if (auto f = font()) f->setDesc(d);
    else setFont(plat::com::createFont(d));
    propertyChanged(id);
}

// The font getters below raise GetNotSupportedAtDesignTime in design mode; their setters have no
// such check.
#define ZBEXT_RUN_ONLY()                                                                                     \
    do {                                                                                                     \
        if (designMode()) raiseError(static_cast<int>(HostError::GetNotSupportedAtDesignTime));            \
    } while (0)

std::string CZbExtenderCtrl::fontName() { ZBEXT_RUN_ONLY(); return fontDesc().name; }
// The size is kept in ten-thousandths of a point: 82500 reads as 8.25.
float CZbExtenderCtrl::fontSize() { ZBEXT_RUN_ONLY(); return static_cast<float>(fontDesc().size.scaled) / 10000.0f; }
bool CZbExtenderCtrl::fontBold() { ZBEXT_RUN_ONLY(); return fontDesc().bold(); }
bool CZbExtenderCtrl::fontItalic() { ZBEXT_RUN_ONLY(); return fontDesc().italic; }
bool CZbExtenderCtrl::fontStrike() { ZBEXT_RUN_ONLY(); return fontDesc().strikethrough; }
bool CZbExtenderCtrl::fontUnder() { ZBEXT_RUN_ONLY(); return fontDesc().underline; }
#undef ZBEXT_RUN_ONLY

void CZbExtenderCtrl::setFontName(std::string v) { auto d = fontDesc(); d.name = std::move(v); setFontDesc(d, dispid::FontName); }
void CZbExtenderCtrl::setFontSize(float v)
{
    // Accepts sizes above 0 and up to 2048; !(v > 0) also rejects NaN.
    if (!(v > 0) || v > 2048) raiseError(static_cast<int>(HostError::InvalidPropertyValue));
    auto d = fontDesc();
    // Rounded to the nearest ten-thousandth: 9.5 is stored as 95000.
    d.size.scaled = std::llround(static_cast<double>(v) * 10000.0);
    setFontDesc(d, dispid::FontSize);
}
// Bold is written as weight 700 and plain as 400.
void CZbExtenderCtrl::setFontBold(bool v) { auto d = fontDesc(); d.weight = v ? 700 : 400; setFontDesc(d, dispid::FontBold); }
void CZbExtenderCtrl::setFontItalic(bool v) { auto d = fontDesc(); d.italic = v; setFontDesc(d, dispid::FontItalic); }
void CZbExtenderCtrl::setFontStrike(bool v) { auto d = fontDesc(); d.strikethrough = v; setFontDesc(d, dispid::FontStrike); }
void CZbExtenderCtrl::setFontUnder(bool v) { auto d = fontDesc(); d.underline = v; setFontDesc(d, dispid::FontUnder); }

// At design time the control shows the tip's own size (its width; the height is the developer's).
void CZbExtenderCtrl::fitDesignSize()
{
    // Sizes within 4 pixels on both axes are left alone: a width of 120 against a wanted 123 asks
    // for no resize.
    if (!designMode() || !m_hWnd) return;
    Rect r;
    getClientRect(m_hWnd, r);
    const Size want = tipSize();
    if (std::abs(want.cx - r.width()) > 4 || std::abs(want.cy - r.height()) > 4) frame::requestControlSize(*this, want);
}

// ---------------------------------------------------------------------------------------------------
// Persistence
// ---------------------------------------------------------------------------------------------------

void CZbExtenderCtrl::doPropExchange(plat::com::PropExchange& px)
{
    // The stock exchange writes Caption (default "ZbExtender") and Font; the picture is never saved.
    CSuiteCtrlBase::doPropExchange(px);
    // Each call reads or writes under the quoted name, and the last argument is the default used
    // when the name is absent.
    const bool loading = px.isLoading();
    px.pxShort("BevelStyle", m_bevelStyle, std::int16_t{0});
    px.pxShort("BevelSize", m_bevelSize, std::int16_t{0});
    px.pxShort("VAlignment", m_vAlignment, std::int16_t{0});
    px.pxShort("Wallpaper", m_wallpaper, std::int16_t{2});
    px.pxShort("Alignment", m_alignment, std::int16_t{0});
    px.pxShort("FontStyle", m_fontStyle, std::int16_t{0});
    px.pxShort("OffsetTop", m_offsetTop, std::int16_t{0});
    px.pxShort("OffsetLeft", m_offsetLeft, std::int16_t{0});
    px.pxShort("LinkStyle", m_linkStyle, std::int16_t{0});
    px.pxShort("BorderStyle", m_borderStyle, std::int16_t{0});
    px.pxColor("BorderColor", m_borderColor, 0x80000006u);
    px.pxColor("FillColor", m_fillColor, kFillColorDefault);
    px.pxColor("LightColor", m_lightColor, 0x80000005u);
    px.pxColor("ShadowColor", m_shadowColor, 0x80000010u);
    px.pxColor("TextColor", m_textColor, kTextColorDefault);
    px.pxLong("DelayTime", m_delayTime, std::int32_t{500});
    px.pxLong("DisplayTime", m_displayTime, std::int32_t{6000});
    px.pxLong("Interval", m_interval, std::int32_t{1000});
    px.pxBool("Multiline", m_multiline, false);
    px.pxBool("NoPrefix", m_noPrefix, true);
    px.pxBool("Autosize", m_autosize, false);
    px.pxBool("AutosizetoText", m_autosizeToText, true);
    px.pxBool("NoCapture", m_noCapture, false);
    px.pxBool("FontTransparent", m_fontTransparent, false);
    if (loading) {
        // Loaded values are bounded: LinkStyle is clamped to 0–5 (9 becomes 5) and a negative
        // BevelSize becomes 0. The other shorts are taken as stored.
        m_linkStyle = std::clamp<std::int16_t>(m_linkStyle, 0, 5);
        m_bevelSize = std::max<std::int16_t>(m_bevelSize, 0);
        // At run time a loaded Interval replaces the scheduler interval straight away.
        if (m_hWnd && !designMode()) {
            leaveScheduler();
            joinScheduler();
        }
        invalidateControl();
    }
}

} // namespace zbext
