// The window half of ControlBase: in-place window, message cracking into typed handlers, stock events
// from mouse and keyboard messages, key pre-translation.

#include "platform/com/control/control_base.h"

#include "platform/ui/keyboard.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"
#include "platform/ui/vkeys.h"

#include <cctype>
#include <string>
#include <vector>

namespace plat::com {

namespace {
// Class name of the plain control window, registered once by registerControlClass.
constexpr std::string_view kWindowClass = "QuillonControl";

// Gives the stock Button value: left 1, right 2, and anything else, including middle, 4. These are
// the same bits buttonsFromKeys produces.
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

namespace {
// Declared ahead because controlWindowProc needs it for windows whose control has let go.
WNDPROC superclassBaseOf(HWND hwnd);
} // namespace

// The one window procedure of every control window; the control travels in the window's user data.
LRESULT controlWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // The create parameters carry the control pointer passed by inPlaceActivate; storing it
        // lets this and every later message find the control.
        setWindowLongPtr(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* control = reinterpret_cast<ControlBase*>(getWindowLongPtr(hwnd, GWLP_USERDATA));
    if (!control) {
        // A window whose control let go of it (the control is being destroyed) still ends through
        // its standard class, which frees what it holds.
        const WNDPROC base = superclassBaseOf(hwnd);
        return base ? callWindowProc(base, hwnd, msg, wParam, lParam) : defWindowProc(hwnd, msg, wParam, lParam);
    }
    if (msg == WM_NCDESTROY) {
        // The superclassed class frees its own state last.
        const WNDPROC base = control->m_superProc;
        // User data is cleared before the standard procedure runs, so anything it sends during
        // teardown takes the control-less path above.
        setWindowLongPtr(hwnd, GWLP_USERDATA, 0);
        return base ? callWindowProc(base, hwnd, msg, wParam, lParam) : defWindowProc(hwnd, msg, wParam, lParam);
    }
    // The control learns its handle during creation, before createWindowEx returns, so handlers
    // run during creation can use m_hWnd.
    if (msg == WM_NCCREATE) control->m_hWnd = hwnd;
    // A handler may release the last reference to the control while its window is still busy.
    RefPtr<ControlBase> keep(control);
    return control->windowProc(msg, wParam, lParam);
}

namespace {
bool registerControlClass() {
    // The function-local static registers the class once per process; a failed registration stays
    // false and is not retried.
    static const bool registered = [] {
        WNDCLASS wc;
        // CS_DBLCLKS makes the window receive the double-click messages onDblClick handles. No
        // class background is set because onDraw paints the whole face.
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = &controlWindowProc;
        wc.hCursor = nullptr;
        wc.hbrBackground = ClassBackground::none();
        wc.lpszClassName = std::string(kWindowClass);
        return registerClass(wc) != 0;
    }();
    return registered;
}

// One superclass per standard class: its behaviour, our procedure. The standard procedure is kept
// for default handling.
struct Superclass {
    std::string name;
    WNDPROC base = nullptr;
};

std::vector<Superclass>& knownSuperclasses() {
    // Registered superclasses, searched by name both on activation and by superclassBaseOf.
    static std::vector<Superclass> known;
    return known;
}

bool registerSuperclass(std::string_view standard, Superclass& out) {
    auto& known = knownSuperclasses();
    std::string name = "Quillon.";
    // The lowercased standard name makes "LISTBOX" and "ListBox" share one registration.
    for (char c : standard) name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Superclass& s : known)
        if (s.name == name) {
            out = s;
            return true;
        }
    WNDCLASS wc;
    // Only the procedure and name are replaced, so the superclass keeps the standard class's
    // styles, cursor and background.
    if (!getClassInfo(standard, wc)) return false;
    Superclass s{name, wc.lpfnWndProc};
    wc.lpfnWndProc = &controlWindowProc;
    wc.lpszClassName = s.name;
    // A failed registration is not recorded, so a later activation tries again.
    if (!registerClass(wc)) return false;
    known.push_back(s);
    out = s;
    return true;
}
} // namespace

namespace {
WNDPROC superclassBaseOf(HWND hwnd) {
    // Looks up by class name because the control, and with it m_superProc, may already be gone.
    const std::string name = getClassName(hwnd);
    for (const Superclass& s : knownSuperclasses())
        if (s.name == name) return s.base;
    return nullptr;
}
} // namespace

LRESULT ControlBase::defaultProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    return m_superProc ? callWindowProc(m_superProc, m_hWnd, msg, wParam, lParam) : defWindowProc(m_hWnd, msg, wParam, lParam);
}

DWORD ControlBase::windowStyle() const {
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (m_borderStyle == 1) style |= WS_BORDER;
    return style;
}

HWND ControlBase::inPlaceActivate(HWND parent, const Rect& rect, UINT_PTR id) {
    // An already active control returns its window and ignores rect and id.
    if (m_hWnd) return m_hWnd;
    std::string className(kWindowClass);
    m_superProc = nullptr;
    if (const std::string_view standard = superclassName(); !standard.empty()) {
        Superclass s;
        if (!registerSuperclass(standard, s)) return 0;
        className = s.name;
        m_superProc = s.base; // before creation: the standard class sees WM_NCCREATE too
    } else if (!registerControlClass()) {
        return 0;
    }
    // An id of 0 keeps the previous one; recreateControlWindow relies on this to give the new
    // window the old id.
    if (id) m_windowId = id;
    // The create parameter carries this, which WM_NCCREATE stores in the window's user data.
    const HWND h = createWindowEx(0, className, m_text, windowStyle(), rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, m_windowId, this);
    if (!h) {
        m_hWnd = 0;
        return 0;
    }
    m_hWnd = h;
    // setEnabled only touches an existing window, so a disabled control starts with a disabled
    // one.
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
    // The window rect is in screen coordinates. For example, a window at (300,200)-(400,230) under
    // a parent client origin of (250,150) is recreated at (50,50)-(150,80).
    screenToClient(parent, topLeft);
    const Rect place{topLeft.x, topLeft.y, topLeft.x + (r.right - r.left), topLeft.y + (r.bottom - r.top)};
    // The new window always gets WS_VISIBLE from windowStyle(), so hidden state is restored after
    // creation.
    const bool visible = isWindowVisible(m_hWnd);
    m_windowId = static_cast<UINT_PTR>(getDlgCtrlID(m_hWnd)); // the new window keeps its id
    inPlaceDeactivate();
    const HWND h = inPlaceActivate(parent, place);
    if (h && !visible) showWindow(h, SW_HIDE);
    return h != 0;
}

void ControlBase::onBorderStyleChanged() {
    // A windowed control gets a new window, whose style is read from windowStyle() at creation; a
    // windowless one just repaints.
    if (!recreateControlWindow()) invalidateControl();
}

void ControlBase::refresh() {
    invalidateControl();
    // updateWindow paints the invalidated area at once; a windowless control only gets the site's
    // invalidation.
    if (m_hWnd) updateWindow(m_hWnd);
}

bool ControlBase::preTranslateMessage(const MSG& msg) {
    if (!m_hWnd || (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP)) return false;
    // Keys for the control's window or any of its descendants qualify.
    if (msg.hwnd != m_hWnd && !isChild(m_hWnd, msg.hwnd)) return false;
    // Page keys, arrows, Insert and Delete belong to the control rather than to focus movement.
    const auto vk = static_cast<UINT>(msg.wParam);
    // VK_PRIOR through VK_DOWN is the contiguous block of Page Up, Page Down, End, Home and the
    // four arrows.
    const bool navigation = (vk >= VK_PRIOR && vk <= VK_DOWN) || vk == VK_INSERT || vk == VK_DELETE;
    if (!navigation) return false;
    // Delivered straight to its target and reported as taken, so the host's dialog manager never
    // treats it as focus movement.
    sendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    return true;
}

std::int16_t ControlBase::buttonsFromKeys(WPARAM keys) {
    std::int16_t b = 0;
    // Left and right held together give 3.
    if (keys & MK_LBUTTON) b |= 1;
    if (keys & MK_RBUTTON) b |= 2;
    if (keys & MK_MBUTTON) b |= 4;
    return b;
}

std::int16_t ControlBase::shiftState() {
    std::int16_t s = 0;
    // A negative key state means the key is held; Ctrl+Alt gives 6.
    if (getKeyState(VK_SHIFT) < 0) s |= 1;
    if (getKeyState(VK_CONTROL) < 0) s |= 2;
    if (getKeyState(VK_MENU) < 0) s |= 4;
    return s;
}

void ControlBase::onMouseDown(std::int16_t button, Point p, WPARAM) {
    if (button == 1) {
        m_leftPressed = true;
        // Capture keeps the release coming here even when the pointer leaves, so onMouseUp can
        // decide the click.
        setCapture(m_hWnd);
    }
    fireMouseDown(button, shiftState(), p.x, p.y);
}

void ControlBase::onMouseMove(Point p, WPARAM keys) { fireMouseMove(buttonsFromKeys(keys), shiftState(), p.x, p.y); }

void ControlBase::onMouseUp(std::int16_t button, Point p, WPARAM) {
    // A Click needs a left press that began here and a release inside the client rect. A release
    // at x equal to client.right fires MouseUp only.
    const bool click = button == 1 && m_leftPressed;
    if (button == 1) {
        m_leftPressed = false;
        // A standard class under us takes losing capture as a cancelled press: it sees the release
        // first, and capture goes after it (windowProc).
        if (!m_superProc && getCapture() == m_hWnd) releaseCapture();
    }
    fireMouseUp(button, shiftState(), p.x, p.y);
    // A MouseUp handler may have destroyed the window, which zeroes m_hWnd.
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
    // Clearing the press flag stops the following release from firing Click, while capture still
    // routes that release here.
    m_leftPressed = false;
    setCapture(m_hWnd);
    fireDblClick();
}

bool ControlBase::onKeyDown(UINT vk, LPARAM) {
    auto code = static_cast<std::int16_t>(vk);
    fireKeyDown(&code, shiftState());
    // A handler that set KeyCode to 0 makes this false, and windowProc then returns without
    // default handling.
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
        // A superclassed control leaves painting and erasing to the standard class.
        if (m_superProc) break;
        PAINTSTRUCT ps;
        if (beginPaint(h, ps)) {
            Rect client;
            getClientRect(h, client);
            // bounds is the whole client area and invalid is the update rect from beginPaint.
            onDraw(ps.hdc.dc(), client, ps.rcPaint);
            endPaint(h, ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        if (m_superProc) break;
        return 1; // onDraw paints the whole face
    case WM_SIZE:
        // onSize runs for every control; a superclassed one then lets the standard class size
        // itself too.
        onSize(Size{static_cast<int>(LOWORD(static_cast<DWORD>(lParam))), static_cast<int>(HIWORD(static_cast<DWORD>(lParam)))});
        if (m_superProc) break;
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        onMouseDown(buttonNumber(msg), pointOf(lParam), wParam);
        // If a handler destroyed the window, WM_DESTROY zeroed m_hWnd and the standard procedure
        // is skipped.
        if (m_superProc && m_hWnd == h) break;
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        onMouseUp(buttonNumber(msg), pointOf(lParam), wParam);
        if (m_superProc && m_hWnd == h) {
            const LRESULT r = defaultProc(msg, wParam, lParam);
            // The standard procedure sees the release before capture goes. isWindow covers that
            // procedure having destroyed the window.
            if (msg == WM_LBUTTONUP && getCapture() == h && isWindow(h)) releaseCapture();
            return r;
        }
        return 0;
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        onDblClick(buttonNumber(msg), pointOf(lParam), wParam);
        if (m_superProc && m_hWnd == h) break;
        return 0;
    case WM_MOUSEMOVE:
        onMouseMove(pointOf(lParam), wParam);
        if (m_superProc && m_hWnd == h) break;
        return 0;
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
        // The hit test is the low word read as a signed 16-bit value, since some hit-test codes
        // are negative.
        if (onSetCursor(static_cast<HWND>(wParam), static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(lParam))))) return 1;
        break;
    case WM_DESTROY: {
        // Default handling runs while m_hWnd is still set; zeroing it afterwards is what hWnd and
        // the m_hWnd == h checks read.
        const LRESULT r = defaultProc(msg, wParam, lParam);
        m_hWnd = 0;
        return r;
    }
    default: break;
    }
    // Keys not swallowed and every unlisted message reach the standard procedure or defWindowProc.
    return m_superProc ? callWindowProc(m_superProc, h, msg, wParam, lParam) : defWindowProc(h, msg, wParam, lParam);
}

} // namespace plat::com
