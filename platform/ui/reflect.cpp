// Message reflection from a container to the child a message is about (see reflect.h).

#include "platform/ui/reflect.h"

#include "platform/ui/controls/owner_draw.h"
#include "platform/ui/window.h"

namespace plat {

namespace {

// Climbs from a window to the container's direct child that holds it; popups that belong to a
// child say so in their property.
HWND directChild(HWND container, HWND h)
{
    for (int guard = 0; h && guard < 64; ++guard) {
        if (!isWindow(h) || h == container) return 0;
        if (getWindowLong(h, GWL_STYLE) & WS_CHILD) {
            const HWND parent = getParent(h);
            if (parent == container) return h;
            h = parent;
        } else {
            h = static_cast<HWND>(reinterpret_cast<std::uintptr_t>(getProp(h, kReflectOwnerProp)));
        }
    }
    return 0;
}

} // namespace

bool isReflectedMessage(UINT msg)
{
    return msg == WM_COMMAND || msg == WM_DRAWITEM || msg == WM_MEASUREITEM || msg == WM_DELETEITEM
           || (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC);
}

HWND reflectionTarget(HWND container, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!isReflectedMessage(msg) || !isWindow(container)) return 0;
    switch (msg) {
    case WM_DRAWITEM: {
        const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return d ? directChild(container, d->hwndItem) : 0;
    }
    case WM_DELETEITEM: {
        const auto* d = reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
        return d ? directChild(container, d->hwndItem) : 0;
    }
    case WM_MEASUREITEM: {
        // Only the id names the child here.
        if (!wParam) return 0;
        HWND found = 0;
        enumChildWindows(container, [&](HWND h) {
            if (getParent(h) == container && static_cast<WPARAM>(getDlgCtrlID(h)) == wParam) found = h;
            return found == 0;
        });
        return found;
    }
    default: return directChild(container, static_cast<HWND>(lParam));
    }
}

bool reflectMessage(HWND container, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    const HWND child = reflectionTarget(container, msg, wParam, lParam);
    if (!child) return false;
    result = sendMessage(child, OCM__BASE + msg, wParam, lParam);
    return true;
}

} // namespace plat
