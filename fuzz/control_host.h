#pragma once
// Around a control under fuzzing: a client site that says "run mode" and reflects notifications, and
// one hidden headless form window whose procedure hands the notifications back to the control.

#include <cstdlib>
#include <string>

#include "platform/com/site.h"
#include "platform/ui/reflect.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"

namespace fuzz {

class RunSite : public plat::com::Object<plat::com::IControlSite> {
public:
    bool ambient(plat::com::DISPID id, plat::com::Variant& out) override
    {
        if (id != plat::com::DISPID_AMBIENT_USERMODE && id != plat::com::DISPID_AMBIENT_MESSAGEREFLECT) return false;
        out = plat::com::Variant(true);
        return true;
    }
    plat::com::RefPtr<plat::com::IDispatch> extender() override { return nullptr; }
    plat::com::RefPtr<plat::com::IUnknown> container() override { return nullptr; }
    void invalidate(const plat::Rect*, bool) override {}
    void onModalDialog(bool) override {}
};

inline plat::LRESULT reflectingProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l)
{
    if (plat::LRESULT r = 0; plat::reflectMessage(h, m, w, l, r)) return r;
    return plat::defWindowProc(h, m, w, l);
}

// The form, made on first use under the headless backend; `className` names its window class.
inline plat::HWND parentWindow(const char* className)
{
    static const plat::HWND parent = [className] {
        setenv("QUILLON_BACKEND", "headless", 0);
        plat::WNDCLASS wc;
        wc.lpfnWndProc = &reflectingProc;
        wc.lpszClassName = className;
        plat::registerClass(wc);
        return plat::createWindowEx(0, className, "", plat::WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, 0, 0, nullptr);
    }();
    return parent;
}

} // namespace fuzz
