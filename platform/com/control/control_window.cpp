// The window half of ControlBase: in-place window, message cracking into typed handlers, stock events
// from mouse and keyboard messages, key pre-translation.

#include "platform/com/control/control_base.h"

#include "platform/ui/keyboard.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/vkeys.h"

namespace plat::com {

namespace {
constexpr std::string_view kWindowClass = "QuillonControl";

std::int16_t buttonNumber(UINT msg) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: return 1;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: return 2;
    default: return 4;
    }
}

Point pointOf(LPARAM lParam) { return {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
} // namespace

// The one window procedure of every control window; the control travels in the window's user data.
LRESULT controlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        setWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* control = reinterpret_cast<ControlBase*>(getWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!control) return defWindowProc(hwnd, msg, wParam, lParam);
    if (msg == WM_NCDESTROY) {
        setWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        return defWindowProc(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCCREATE) control->m_hWnd = hwnd;
    // A handler may release the last reference to the control while its window is still busy.
    RefPtr<ControlBase> keep(control);
    return control->windowProc(msg, wParam, lParam);
}

namespace {
bool registerControlClass() {
    static const bool registered = [] {
        WNDCLASS wc;
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &controlWindowProc;
        wc.hCursor = nullptr;
        wc.hbrBackground = ClassBackground::none();
        wc.lpszClassName = std::string(kWindowClass);
        return registerClass(wc) != 0;
    }();
    return registered;
}
} // namespace

DWORD ControlBase::windowStyle() const {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (m_borderStyle == 1) style |= WS_BORDER;
    return style;
}

HWND ControlBase::inPlaceActivate(HWND parent, const Rect& rect) {
    if (m_hWnd) return m_hWnd;
    if (!registerControlClass()) return 0;
    const HWND h = createWindowEx(0, kWindowClass, m_text, windowStyle(), rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, 0, this);
    if (!h) {
        m_hWnd = 0;
        return 0;
    }
    m_hWnd = h;
    if (!m_enabled) enableWindow(h, false);
    return h;
}

void ControlBase::inPlaceDeactivate() {
    if (const HWND h = m_hWnd) {
        destroyWindow(h);
        m_hWnd = 0;
    }
}

void ControlBase::setObjectRect(const Rect& rect) {
    if (m_hWnd) moveWindow(m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, true);
}

bool ControlBase::recreateControlWindow() {
    if (!m_hWnd) return false;
    const HWND parent = getParent(m_hWnd);
    Rect r;
    getWindowRect(m_hWnd, r);
    Point topLeft{r.left, r.top};
    screenToClient(parent, topLeft);
    const Rect place{topLeft.x, topLeft.y, topLeft.x + (r.right - r.left), topLeft.y + (r.bottom - r.top)};
    const bool visible = isWindowVisible(m_hWnd);
    inPlaceDeactivate();
    const HWND h = inPlaceActivate(parent, place);
    if (h && !visible) showWindow(h, SW_HIDE);
    return h != 0;
}

void ControlBase::onBorderStyleChanged() {
    if (!recreateControlWindow()) invalidateControl();
}

void ControlBase::refresh() {
    invalidateControl();
    if (m_hWnd) updateWindow(m_hWnd);
}

bool ControlBase::preTranslateMessage(const MSG& msg) {
    if (!m_hWnd || (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP)) return false;
    if (msg.hwnd != m_hWnd && !isChild(m_hWnd, msg.hwnd)) return false;
    // Page keys, arrows, Insert and Delete belong to the control rather than to focus movement.
    const auto vk = static_cast<UINT>(msg.wParam);
    const bool navigation = (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE;
    if (!navigation) return false;
    sendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return true;
}

std::int16_t ControlBase::buttonsFromKeys(WPARAM keys) {
    std::int16_t b = 0;
    if (keys & MK_LBUTTON) b |= 1;
    if (keys & MK_RBUTTON) b |= 2;
    if (keys & MK_MBUTTON) b |= 4;
    return b;
}

std::int16_t ControlBase::shiftState() {
    std::int16_t s = 0;
    if (getKeyState(VK_SHIFT) < 0) s |= 1;
    if (getKeyState(VK_CONTROL) < 0) s |= 2;
    if (getKeyState(VK_MENU) < 0) s |= 4;
    return s;
}

void ControlBase::onMouseDown(std::int16_t button, Point p, WPARAM) {
    if (button == 1) {
        m_leftPressed = true;
        setCapture(m_hWnd);
    }
    fireMouseDown(button, shiftState(), p.x, p.y);
}

void ControlBase::onMouseMove(Point p, WPARAM keys) { fireMouseMove(buttonsFromKeys(keys), shiftState(), p.x, p.y); }

void ControlBase::onMouseUp(std::int16_t button, Point p, WPARAM) {
    const bool click = button == 1 && m_leftPressed;
    if (button == 1) {
        m_leftPressed = false;
        if (getCapture() == m_hWnd) releaseCapture();
    }
    fireMouseUp(button, shiftState(), p.x, p.y);
    if (click && m_hWnd) {
        Rect client;
        getClientRect(m_hWnd, client);
        if (p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom) fireClick();
    }
}

void ControlBase::onDblClick(std::int16_t button, Point p, WPARAM keys) {
    // A left double click reads MouseDown, MouseUp, Click, DblClick, MouseUp: the second press is the
    // DblClick and its release clicks no more. Other buttons' second presses are plain presses.
    if (button != 1) {
        onMouseDown(button, p, keys);
        return;
    }
    m_leftPressed = false;
    setCapture(m_hWnd);
    fireDblClick();
}

bool ControlBase::onKeyDown(UINT vk, LPARAM) {
    auto code = static_cast<std::int16_t>(vk);
    fireKeyDown(&code, shiftState());
    return code != 0;
}

bool ControlBase::onKeyUp(UINT vk, LPARAM) {
    auto code = static_cast<std::int16_t>(vk);
    fireKeyUp(&code, shiftState());
    return code != 0;
}

bool ControlBase::onChar(UINT ch, LPARAM) {
    auto ascii = static_cast<std::int16_t>(ch);
    fireKeyPress(&ascii);
    return ascii != 0;
}

LRESULT ControlBase::windowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND h = m_hWnd;
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        if (beginPaint(h, ps)) {
            Rect client;
            getClientRect(h, client);
            onDraw(ps.hdc.dc(), client, ps.rcPaint);
            endPaint(h, ps);
        }
        return 0;
    }
    case WM_ERASEBKGND: return 1; // onDraw paints the whole face
    case WM_SIZE: onSize(Size{static_cast<int>(LOWORD(static_cast<DWORD>(lParam))), static_cast<int>(HIWORD(static_cast<DWORD>(lParam)))}); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: onMouseDown(buttonNumber(msg), pointOf(lParam), wParam); return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: onMouseUp(buttonNumber(msg), pointOf(lParam), wParam); return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: onDblClick(buttonNumber(msg), pointOf(lParam), wParam); return 0;
    case WM_MOUSEMOVE: onMouseMove(pointOf(lParam), wParam); return 0;
    case WM_KEYDOWN:
        if (!onKeyDown(static_cast<UINT>(wParam), lParam)) return 0;
        break;
    case WM_KEYUP:
        if (!onKeyUp(static_cast<UINT>(wParam), lParam)) return 0;
        break;
    case WM_CHAR:
        if (!onChar(static_cast<UINT>(wParam), lParam)) return 0;
        break;
    case WM_SETCURSOR:
        if (onSetCursor(static_cast<HWND>(wParam), static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))))) return 1;
        break;
    case WM_DESTROY: {
        const LRESULT r = defWindowProc(h, msg, wParam, lParam);
        m_hWnd = 0;
        return r;
    }
    default: break;
    }
    return defWindowProc(h, msg, wParam, lParam);
}

} // namespace plat::com
