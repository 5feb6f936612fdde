/*
 * Creates the MDI frame and its client area, keeps the real window in step with the shared
 * EditorWindow state, and hands frame messages on to the owner's handlers. The constructor stores
 * the object under a window property so the static procedure can find it. follow() applies the
 * state and sets m_following, so the WM_SIZE it causes updates windowState without reporting a
 * user change. WM_DESTROY, from follow() on a closed state or from the user, clears both handles,
 * marks the state closed and hidden, and posts the quit that ends the loop.
 */
#include "editor/windows/main_window.h"

#include <stdexcept>

#include "platform/ui/mdi.h"
#include "platform/ui/messages.h"
#include "platform/ui/metrics.h"
#include "platform/ui/window.h"

namespace tramlex {
namespace {

constexpr std::string_view kStateProperty = "TramlexEditorWindow";

bool registerOnce(plat::WNDPROC proc) {
    plat::WNDCLASS existing;
    // The class is registered once per process; a later MainWindow reuses it.
    if (plat::getClassInfo(MainWindow::kClassName, existing)) return true;
    plat::WNDCLASS wc;
    wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
    wc.lpfnWndProc = proc;
    // The class brush takes a system colour index plus one, as COLOR_APPWORKSPACE + 1 here.
    wc.hbrBackground = plat::ClassBackground::systemColor(plat::COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = std::string(MainWindow::kClassName);
    return plat::registerClass(wc) != 0;
}

// Maps the window's real show state onto the EditorWindow codes: 1 minimized, 2 maximized, 0
// otherwise.
std::int16_t realState(plat::HWND hwnd) {
    if (plat::isIconic(hwnd)) return 1;
    if (plat::isZoomed(hwnd)) return 2;
    return 0;
}

int showCommand(std::int16_t state) {
    switch (state) {
        case 1: return plat::SW_SHOWMINIMIZED;
        case 2: return plat::SW_SHOWMAXIMIZED;
        default: return plat::SW_SHOWNORMAL;
    }
}

}  // namespace

MainWindow::MainWindow(EditorWindow& state) : m_state(state) {
    if (!registerOnce(&MainWindow::procedure)) throw std::runtime_error("cannot register the main window class");
    m_hwnd = plat::createWindowEx(0, kClassName, kCaption, plat::WS_OVERLAPPEDWINDOW | plat::WS_CLIPCHILDREN,
                                  plat::CW_USEDEFAULT, plat::CW_USEDEFAULT, 720, 520, 0);
    if (m_hwnd == 0) throw std::runtime_error("cannot create the main window");
    plat::setMenu(m_hwnd, m_menu.bar());
    plat::CLIENTCREATESTRUCT ccs{};
    plat::Rect area;
    plat::getClientRect(m_hwnd, area);
    // The MDI client is sized to the frame's client area as it is at creation.
    m_client = plat::createWindowEx(plat::WS_EX_CLIENTEDGE, "MDIClient", {},
                                    plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_CLIPCHILDREN, 0, 0, area.width(),
                                    area.height(), m_hwnd, 0, &ccs);
    if (m_client == 0) {
        // A throwing constructor never runs the destructor, so the frame is destroyed here before
        // the throw.
        plat::destroyWindow(m_hwnd);
        throw std::runtime_error("cannot create the main window's MDI client");
    }
    // The property is set only after both windows exist; messages during creation find no object
    // and go to defFrameProc with a client of 0.
    plat::setProp(m_hwnd, kStateProperty, this);
    // Takes over the state's changed hook; the destructor clears it again so nothing calls into a
    // destroyed window.
    m_state.changed = [this] { follow(); };
    follow();
}

MainWindow::~MainWindow() {
    m_state.changed = nullptr;
    if (m_hwnd != 0) {
        plat::removeProp(m_hwnd, kStateProperty);
        plat::setMenu(m_hwnd, 0);
        plat::destroyWindow(m_hwnd);
    }
}

void MainWindow::follow() {
    if (m_hwnd == 0) return;
    m_following = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_following};
    if (m_state.closed) {
        // WM_DESTROY clears m_hwnd and ends the message loop.
        plat::destroyWindow(m_hwnd);
        return;
    }
    if (!m_state.visible) {
        if (plat::isWindowVisible(m_hwnd)) plat::showWindow(m_hwnd, plat::SW_HIDE);
        return;
    }
    // Nothing to do when the window already shows the wanted state, e.g. visible and zoomed while
    // windowState is 2.
    if (plat::isWindowVisible(m_hwnd) && realState(m_hwnd) == m_state.windowState) return;
    // A hidden window takes the state it is meant to have as it shows.
    const std::int16_t wanted = m_state.windowState;
    // A hidden window already minimized or maximized as wanted is shown with SW_SHOWNA, which
    // keeps that state and does not activate it.
    if (!plat::isWindowVisible(m_hwnd) && realState(m_hwnd) != 0 && wanted == realState(m_hwnd)) {
        plat::showWindow(m_hwnd, plat::SW_SHOWNA);
    } else {
        plat::showWindow(m_hwnd, showCommand(wanted));
    }
    // Restoring a window that was maximised before it was minimised brings it back maximised; the
    // client asked for normal, so restore once more.
    if (wanted == 0 && realState(m_hwnd) != 0) plat::showWindow(m_hwnd, plat::SW_SHOWNORMAL);
}

plat::LRESULT MainWindow::procedure(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
    auto* self = static_cast<MainWindow*>(plat::getProp(hwnd, kStateProperty));
    if (self != nullptr) {
        switch (msg) {
            case plat::WM_SIZE: {
                // Minimised, maximised or restored: by a client (follow) or by the user through the frame.
                std::int16_t now = self->m_state.windowState;
                // Other size kinds leave windowState as it was, so only these three change it.
                if (wParam == plat::SIZE_MINIMIZED) now = 1;
                else if (wParam == plat::SIZE_MAXIMIZED) now = 2;
                else if (wParam == plat::SIZE_RESTORED) now = 0;
                if (now != self->m_state.windowState) {
                    self->m_state.windowState = now;
                    // Changes made inside follow() only record the state; only changes by the user
                    // fire changedByUser.
                    if (!self->m_following) self->m_state.notifyUserChange();
                }
                break;
            }
            case plat::WM_CLOSE:
                // A false answer swallows WM_CLOSE, so the frame procedure never destroys the
                // window.
                if (self->m_closeQuery && !self->m_closeQuery()) return 0;
                break;
            case plat::WM_COMMAND:
                // Menu commands (lParam 0); the MDI client's own window-menu ids go on to it.
                if (lParam == 0 && self->m_command) {
                    self->m_command(plat::LOWORD(static_cast<plat::DWORD>(wParam)));
                    return 0;
                }
                break;
            case plat::WM_INITMENUPOPUP:
                if (self->m_menuOpening) self->m_menuOpening(static_cast<plat::HMENU>(wParam));
                break;
            case plat::WM_DESTROY:
                // Closed by the user or unloaded by a client: the editor ends with its main window.
                plat::removeProp(hwnd, kStateProperty);
                plat::setMenu(hwnd, 0);
                self->m_hwnd = 0;
                self->m_client = 0;
                self->m_state.closed = true;
                self->m_state.visible = false;
                plat::postQuitMessage(0);
                return 0;
            default: break;
        }
    }
    // Unhandled messages go to the frame procedure together with the MDI client, so the client's
    // own commands still reach it.
    return plat::defFrameProc(hwnd, self != nullptr ? self->m_client : 0, msg, wParam, lParam);
}

}  // namespace tramlex
