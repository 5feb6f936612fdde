/*
 * Resizes a control in pixels. When the client site offers an extender, the size is converted to
 * twips and written to the extender's Width and Height properties; otherwise the control's window
 * is resized directly. A DispException from the extender returns false without falling back to the
 * window, and a control with neither an extender nor a window also gets false.
 */
#include "frame/control_size.h"

#include "platform/com/dispatch.h"
#include "runtime/units.h"
#include "runtime/wallpaper.h"

namespace frame {

bool requestControlSize(plat::com::ControlBase& control, plat::Size pixels)
{
    const auto site = control.clientSite();
    const auto extender = site ? site->extender() : nullptr;
    try {
        if (extender) {
            // Width is written before Height, so a refusal of Height can come after Width has
            // already been set.
            plat::com::dispPut(*extender, "Width", plat::com::Variant(static_cast<float>(rt::XPixelsToTwips(pixels.cx))));
            plat::com::dispPut(*extender, "Height", plat::com::Variant(static_cast<float>(rt::YPixelsToTwips(pixels.cy))));
            return true;
        }
    } catch (const plat::com::DispException&) {
        // A container that refuses the size keeps its own.
        return false;
    }
    if (!control.hWnd()) return false;
    rt::windowResizer(control.hWnd())(pixels);
    return true;
}

bool requestControlHeight(plat::com::ControlBase& control, int pixels)
{
    const auto site = control.clientSite();
    const auto extender = site ? site->extender() : nullptr;
    try {
        if (extender) {
            plat::com::dispPut(*extender, "Height", plat::com::Variant(static_cast<float>(rt::YPixelsToTwips(pixels))));
            return true;
        }
    } catch (const plat::com::DispException&) {
        return false;
    }
    if (!control.hWnd()) return false;
    plat::Rect r;
    // The current window rect supplies the width to keep; if that lookup fails, the call returns
    // false.
    if (!plat::getWindowRect(control.hWnd(), r)) return false;
    rt::windowResizer(control.hWnd())(plat::Size{r.right - r.left, pixels});
    return true;
}

} // namespace frame
