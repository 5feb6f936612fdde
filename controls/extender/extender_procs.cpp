// The two window procedures callers reach by name: the subclassing procedure and the popup class's.

#include "controls/extender/extender_ctrl.h"

#include "platform/gfx/dc.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"
#include "platform/ui/window_dc.h"

namespace {
// The procedure SubClassProc replaced, kept beside the control's property.
constexpr const char* kPreviousProcProp = "ZbTipPrevProc";
} // namespace

// A window procedure the control can put on a window: everything goes on to the window's previous
// procedure, which comes back when the window is destroyed. The control is the window's
// "ZbTipControl" property.
extern "C" __attribute__((visibility("default"))) plat::LRESULT SubClassProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam,
                                                                           plat::LPARAM lParam)
{
    const auto previous = reinterpret_cast<plat::WNDPROC>(plat::getProp(hwnd, kPreviousProcProp));
    if (msg == plat::WM_DESTROY && previous) {
        plat::setWindowProc(hwnd, previous);
        plat::removeProp(hwnd, kPreviousProcProp);
        plat::removeProp(hwnd, zbext::kControlProp);
    }
    return previous ? plat::callWindowProc(previous, hwnd, msg, wParam, lParam) : plat::defWindowProc(hwnd, msg, wParam, lParam);
}

// The popup class's procedure: the control's face in the client area, no background erase, and the
// tip goes away when the mouse reaches it.
extern "C" __attribute__((visibility("default"))) plat::LRESULT ZbTipPopupWndProc(plat::HWND hwnd, plat::UINT msg, plat::WPARAM wParam,
                                                                                plat::LPARAM lParam)
{
    auto* control = reinterpret_cast<zbext::CZbExtenderCtrl*>(plat::getWindowLongPtr(hwnd, zbext::kPopupControlOffset));
    switch (msg) {
    case plat::WM_ERASEBKGND: return 1;
    case plat::WM_PAINT: {
        plat::PAINTSTRUCT ps;
        if (plat::beginPaint(hwnd, ps)) {
            plat::Rect client;
            plat::getClientRect(hwnd, client);
            if (control) control->paintFace(ps.hdc.dc(), client);
            plat::endPaint(hwnd, ps);
        }
        return 0;
    }
    case plat::WM_MOUSEMOVE:
        if (control) control->popupMouseMove();
        return 0;
    default: break;
    }
    return plat::defWindowProc(hwnd, msg, wParam, lParam);
}
